// Reading taxpayers and their change records from query rows.
#include "subapp/services/payerforge/nsr_row.h"

#include "platform/dormath/dormath_cells.h"
#include "platform/winsys/text.h"
#include "subapp/services/payerforge/nsr_bd_item.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/svcbase/date_time.h"

namespace payerforge {

namespace {
// The text without the bytes up to blank at either end, as winsys::Trim
// makes it.
std::string_view NsrRowTrimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return s.substr(b, e - b);
}
}  // namespace

TNsrRowReader::TNsrRowReader(dormath::IDBQuery* query) : query_(query) {
    auto defs = query_->GetFieldDefs();
    const auto& props = TNsrItem::StaticProps();
    for (int i = 0; i < defs->Count(); ++i) {
        std::string name = winsys::AsciiUpper(defs->Name(i));
        for (const auto& p : props) {
            if (p.writable && p.set && winsys::AsciiUpper(p.name) == name) {
                Kind kind = Kind::Number;
                NsrTextField TNsrItem::*member = nullptr;
                if (p.typeName == "TDate" || p.typeName == "TDateTime")
                    kind = Kind::Date;
                else if (p.typeName == "Currency")
                    kind = Kind::Money;
                else if (p.kind == svcbase::TypeKind::WString)
                    kind = (member = TNsrItem::PlainTextField(p.name))     ? Kind::Field
                           : (member = TNsrItem::TrimmedTextField(p.name)) ? Kind::Trimmed
                                                                            : Kind::Text;
                columns_.push_back({i, &p, kind, member});
                break;
            }
        }
    }
}

void TNsrRowReader::Read(svc::INsrItem* item) {
    auto* obj = item->GetObject();
    // The fields of this module's record are written directly; any other
    // item's through its properties.
    TNsrItem* record =
        obj->ClassName() == TNsrItem::StaticClassName() ? static_cast<TNsrItem*>(obj) : nullptr;
    auto fields = query_->GetFields();
    for (const auto& c : columns_) {
        // A NULL reads as an empty text or 0, as the database service gives it.
        // The new record's unset date stays.
        if (c.kind == Kind::Date && dormath::FieldIsNull(fields.get(), c.field)) continue;
        const auto& p = *c.prop;
        svcbase::PropValue value;
        switch (c.kind) {
            case Kind::Field:
            case Kind::Trimmed: {
                std::string_view text = dormath::FieldText(fields.get(), c.field, scratch_);
                if (record) {
                    record->*c.member = c.kind == Kind::Trimmed ? NsrRowTrimmed(text) : text;
                    continue;
                }
                value = std::string(text);   // the item's setter trims
                break;
            }
            case Kind::Date: {
                std::string_view text = dormath::FieldText(fields.get(), c.field, scratch_);
                if (text.empty()) continue;
                double d = 0;
                if (!svcbase::TryStrToDateTime(text, '-', d))
                    d = svcbase::StrToDateTimeDefEx(text, svcbase::kMinDateTime);
                value = d;
                break;
            }
            case Kind::Money: {
                auto v = fields->GetField(c.field);
                value = v->IsNull() ? winsys::Currency() : v->AsCurrency();
                break;
            }
            case Kind::Text:
                value = std::string(dormath::FieldText(fields.get(), c.field, scratch_));
                break;
            case Kind::Number: {
                int64_t n = 0;
                if (!dormath::FieldInteger(fields.get(), c.field, n))
                    n = winsys::StrToInt64Def(dormath::FieldText(fields.get(), c.field, scratch_), 0);
                value = n;
                break;
            }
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

std::string TNsrBDRowReader::NSRID() { return std::string(NSRIDText()); }

std::string_view TNsrBDRowReader::NSRIDText() {
    return dormath::FieldText(query_->GetFields().get(), nsrid_, scratch_);
}

svc::Ref<svc::INsrBDItem> TNsrBDRowReader::Read() {
    auto f = query_->GetFields();
    auto num = [&](int i, int def) {
        int64_t n = 0;
        if (!dormath::FieldInteger(f.get(), i, n)) n = winsys::StrToInt64Def(dormath::FieldText(f.get(), i, scratch_), def);
        return static_cast<int>(n);
    };
    svc::Ref<TNsrBDItem> item(new TNsrBDItem(std::string(dormath::FieldText(f.get(), sdyf_, scratch_))));
    item->BDYF = dormath::FieldText(f.get(), bdyf_, scratch_);
    item->SFCJLSGL = num(sfcjlsgl_, 0) != 0;
    item->SFGD = num(sfgd_, 0) != 0;
    item->SFGY = num(sfgy_, 0) != 0;
    item->NSRZT = num(nsrzt_, 0);
    item->SFWZS = num(sfwzs_, -1);
    return svc::Ref<svc::INsrBDItem>(item.get());
}

}  // namespace payerforge
