// Reading taxpayers and their change records from query rows.
#include "subapp/services/payerforge/nsr_row.h"

#include "platform/winsys/text.h"
#include "subapp/services/payerforge/nsr_bd_item.h"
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
                Kind kind = Kind::Number;
                if (p.typeName == "TDate" || p.typeName == "TDateTime")
                    kind = Kind::Date;
                else if (p.typeName == "Currency")
                    kind = Kind::Money;
                else if (p.kind == svcbase::TypeKind::WString)
                    kind = Kind::Text;
                columns_.push_back({i, &p, kind});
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
        // A NULL reads as an empty text or 0, as the database service gives it.
        if (c.kind == Kind::Date && v->IsNull()) continue;   // the new record's unset date stays
        const auto& p = *c.prop;
        svcbase::PropValue value;
        switch (c.kind) {
            case Kind::Date: {
                std::string text = v->AsString();
                if (text.empty()) continue;
                double d = 0;
                if (!svcbase::TryStrToDateTime(text, '-', d))
                    d = svcbase::StrToDateTimeDefEx(text, svcbase::kMinDateTime);
                value = d;
                break;
            }
            case Kind::Money:
                value = v->IsNull() ? winsys::Currency() : v->AsCurrency();
                break;
            case Kind::Text:
                value = v->AsString();
                break;
            case Kind::Number:
                value = static_cast<int64_t>(winsys::StrToInt64Def(v->AsString(), 0));
                break;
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

TNsrBDRowReader::TNsrBDRowReader(dormath::IDBQuery* query) : query_(query) {
    auto defs = query_->GetFieldDefs();
    auto at = [&](const char* n) {
        int i = defs->IndexOf(n);
        if (i < 0) throw dormath::Error(std::string("Field '") + n + "' not found");
        return i;
    };
    nsrid_ = at("NSRID");
    sdyf_ = at("SDYF");
    bdyf_ = at("BDYF");
    sfcjlsgl_ = at("SFCJLSGL");
    sfgd_ = at("SFGD");
    sfgy_ = at("SFGY");
    nsrzt_ = at("NSRZT");
    sfwzs_ = at("SFWZS");
}

std::string TNsrBDRowReader::NSRID() { return query_->GetFields()->GetField(nsrid_)->AsString(); }

svc::Ref<svc::INsrBDItem> TNsrBDRowReader::Read() {
    auto f = query_->GetFields();
    auto num = [&](int i, int def) {
        return static_cast<int>(winsys::StrToInt64Def(f->GetField(i)->AsString(), def));
    };
    svc::Ref<TNsrBDItem> item(new TNsrBDItem(f->GetField(sdyf_)->AsString()));
    item->BDYF = f->GetField(bdyf_)->AsString();
    item->SFCJLSGL = num(sfcjlsgl_, 0) != 0;
    item->SFGD = num(sfgd_, 0) != 0;
    item->SFGY = num(sfgy_, 0) != 0;
    item->NSRZT = num(nsrzt_, 0);
    item->SFWZS = num(sfwzs_, -1);
    return svc::Ref<svc::INsrBDItem>(item.get());
}

}  // namespace payerforge
