// Reading taxpayers and their change records from query rows.
#include "subapp/services/payerforge/nsr_row.h"

#include "platform/winsys/text.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/svcbase/date_time.h"

namespace payerforge {

TNsrRowReader::TNsrRowReader(dormath::IDBQuery* query) : query_(query) {
    auto defs = query_->GetFieldDefs();
    const auto& props = TNsrItem::StaticProps();
    for (int i = 0; i < defs->Count(); ++i) {
        std::string name = winsys::AsciiUpper(defs->Name(i));
        for (const auto& p : props) {
            if (p.writable && p.set && winsys::AsciiUpper(p.name) == name) {
                columns_.push_back({i, &p});
                break;
            }
        }
    }
}

void TNsrRowReader::Read(svc::INsrItem* item) {
    auto* obj = item->GetObject();
    auto fields = query_->GetFields();
    for (const auto& c : columns_) {
        auto v = fields->GetField(c.field);
        if (v->IsNull()) continue;   // the new record's default stays
        const auto& p = *c.prop;
        svcbase::PropValue value;
        if (p.typeName == "TDate" || p.typeName == "TDateTime") {
            std::string text = v->AsString();
            if (text.empty()) continue;
            double d = 0;
            if (!svcbase::TryStrToDateTime(text, '-', d)) d = svcbase::StrToDateTimeDefEx(text, svcbase::kMinDateTime);
            value = d;
        } else if (p.typeName == "Currency") {
            value = v->AsCurrency();
        } else if (p.kind == svcbase::TypeKind::WString) {
            value = v->AsString();
        } else {
            value = static_cast<int64_t>(winsys::StrToInt64Def(v->AsString(), 0));
        }
        obj->SetPropVariant(p, value);
    }
}

void NsrReadBDRow(dormath::IDBQuery* query, svc::INsrBDItem* item) {
    auto f = query->GetFields();
    auto text = [&](const char* n) { return f->FieldByName(n)->AsString(); };
    auto num = [&](const char* n) { return static_cast<int>(winsys::StrToInt64Def(text(n), 0)); };
    item->SetSDYF(text("SDYF"));
    item->SetBDYF(text("BDYF"));
    item->SetSFCJLSGL(num("SFCJLSGL") != 0);
    item->SetSFGD(num("SFGD") != 0);
    item->SetSFGY(num("SFGY") != 0);
    item->SetNSRZT(num("NSRZT"));
    item->SetSFWZS(static_cast<int>(winsys::StrToInt64Def(text("SFWZS"), -1)));
}

}  // namespace payerforge
