// TTaxItemKJSB: the report row's columns, its copy from the income items it
// is made from, and the operations that leave its figures as given.
#include "subapp/services/tallyforge/kjsb_item.h"

#include <exception>

#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/prop_helpers.h"
#include "subapp/services/svcbase/service_module.h"

namespace tallyforge {

// Publishes the report row's columns and lets a row take over figures from an income item without
// computing any. The property list binds column names to the row's fields, with SQKCXMHJ and BZ
// going to rowSQKCXMHJ and rowBZ. AssignFrom fills some of those same fields, and the check and
// tax calculation report success without changing them, so the figures stay as given.
const svcbase::PropList& TTaxItemKJSB::StaticProps() {
    static const svcbase::PropList props = [] {
        // The row declares SQKCXMHJ and BZ again: its own fields replace the
        // tax item's under the same names.
        svcbase::PropList base = TTaxItem::StaticProps();
        std::erase_if(base, [](const svcbase::PropInfo& p) { return p.name == "SQKCXMHJ" || p.name == "BZ"; });
        return svcbase::DeriveProps<TTaxItemKJSB>(base, [](svcbase::PropBuilder<TTaxItemKJSB>& b) {
            b.Money("YLBX", &TTaxItemKJSB::YLBX)
                .Money("YLOBX", &TTaxItemKJSB::YLOBX)
                .Money("SYBX", &TTaxItemKJSB::SYBX)
                .Money("ZFGJJ", &TTaxItemKJSB::ZFGJJ)
                .Money("ZYKCZFGJJ", &TTaxItemKJSB::ZYKCZFGJJ)
                .Money("QT", &TTaxItemKJSB::QT)
                .Money("SQKCXMHJ", &TTaxItemKJSB::rowSQKCXMHJ)
                .Money("YXKCSF", &TTaxItemKJSB::YXKCSF)
                .Money("CCYZ", &TTaxItemKJSB::CCYZ)
                .String("BZ", &TTaxItemKJSB::rowBZ)
                .Integer("SFDY", &TTaxItemKJSB::SFDY)
                .Money("QTNJ", &TTaxItemKJSB::QTNJ)
                .Money("QTSYJKBX", &TTaxItemKJSB::QTSYJKBX)
                .Money("QTTXF", &TTaxItemKJSB::QTTXF)
                .Money("QTTZDK", &TTaxItemKJSB::QTTZDK)
                .Money("QTQTFY", &TTaxItemKJSB::QTQTFY)
                .Money("QTSYYLBX", &TTaxItemKJSB::QTSYYLBX);
        });
    }();
    return props;
}

void TTaxItemKJSB::AssignFrom(svc::IBusinessObject* source) {
    // The base copy has to come first, because the branches below overwrite parts of the row, such
    // as YNSSDE. At most one branch runs; a source of neither kind gets just the base copy.
    TTaxItem::AssignFrom(source);
    if (auto xsg = svc::QueryIntf<svc::ITaxItemXSG>(source)) {
        CCYZ = xsg->GetXSGYZ();
        YXKCSF = xsg->GetHLSF();
        rowSQKCXMHJ = xsg->GetYZSFHJ();
    } else if (auto tdhy = svc::QueryIntf<svc::ITaxItemTDHY>(source)) {
        YNSSDE = tdhy->GetYYNSSDE();
    }
}

// Person, item code and both period ends make the key, so rows that differ only in amounts share
// one. Person 17 with code 0103 gives "17_0103_" followed by two eight-digit days joined by an
// underscore.
std::string TTaxItemKJSB::GetUniqueKey() {
    return GetNSRID() + "_" + SDXM + "_" + svcbase::FormatDateTime("yyyymmdd", QSRQ) + "_" +
           svcbase::FormatDateTime("yyyymmdd", ZZRQ);
}

int TTaxItemKJSB::Verify(std::string&, const std::string&) {
    svcbase::MethodTrace trace("TTaxItemKJSB.Verify");
    return 0;
}

int TTaxItemKJSB::CalcTax_HS(const std::string&) {
    svcbase::MethodTrace trace("TTaxItemKJSB.CalcTax_HS");
    return 0;
}

int TTaxItemKJSB::GetSLList(std::string& list, int& selected) {
    svcbase::MethodTrace trace("TTaxItemKJSB.GetSLList");
    // Clearing drops whatever the caller had in the list, and -1 tells it that no entry is
    // selected.
    list.clear();
    selected = -1;
    return 0;
}

}  // namespace tallyforge
