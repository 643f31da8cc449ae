// Reading taxpayers and their change records from query rows.
#include "subapp/services/payerforge/nsr_row.h"

#include "platform/dormath/dormath_cells.h"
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
                Column c{i, &p, Kind::Number};
                if (p.typeName == "TDate" || p.typeName == "TDateTime") {
                    c.kind = Kind::Date;
                    c.date = TNsrItem::DateField(p.name);
                } else if (p.typeName == "Currency") {
                    c.kind = Kind::Money;
                    c.money = TNsrItem::MoneyField(p.name);
                } else if (p.kind == svcbase::TypeKind::WString) {
                    c.kind = (c.member = TNsrItem::PlainTextField(p.name))     ? Kind::Field
                             : (c.member = TNsrItem::TrimmedTextField(p.name)) ? Kind::Trimmed
                             : (c.put = TNsrItem::RuledTextSetter(p.name))     ? Kind::Ruled
                                                                                : Kind::Text;
                } else if (p.kind == svcbase::TypeKind::Integer && p.typeName == "Integer") {
                    c.integer = TNsrItem::IntegerField(p.name);
                } else if (p.kind == svcbase::TypeKind::Enumeration && p.typeName == "Boolean") {
                    c.flag = TNsrItem::FlagField(p.name);
                }
                columns_.push_back(c);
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
    cells_.Read(fields.get());
    for (const auto& c : columns_) {
        // A NULL reads as an empty text or 0, as the database service gives it.
        // The new record's unset date stays.
        if (c.kind == Kind::Date && cells_.IsNull(c.field)) continue;
        const auto& p = *c.prop;
        svcbase::PropValue value;
        switch (c.kind) {
            case Kind::Field:
            case Kind::Trimmed: {
                std::string_view text = cells_.Text(c.field);
                if (record) {
                    record->*c.member = c.kind == Kind::Trimmed ? NsrTrimmedView(text) : text;
                    continue;
                }
                value = std::string(text);   // the item's setter trims
                break;
            }
            case Kind::Date: {
                std::string_view text = cells_.Text(c.field);
                if (text.empty()) continue;
                double d = 0;
                if (!svcbase::TryStrToDateTime(text, '-', d))
                    d = svcbase::StrToDateTimeDefEx(text, svcbase::kMinDateTime);
                if (record && c.date) {
                    record->*c.date = d;
                    continue;
                }
                value = d;
                break;
            }
            case Kind::Money: {
                auto v = fields->GetField(c.field);
                winsys::Currency amount = v->IsNull() ? winsys::Currency() : v->AsCurrency();
                if (record && c.money) {
                    record->*c.money = amount;
                    continue;
                }
                value = amount;
                break;
            }
            case Kind::Ruled:
                if (record) {
                    (record->*c.put)(cells_.Text(c.field));
                    continue;
                }
                value = std::string(cells_.Text(c.field));
                break;
            case Kind::Text:
                value = std::string(cells_.Text(c.field));
                break;
            case Kind::Number: {
                int64_t n = 0;
                if (!cells_.Integer(c.field, n)) n = winsys::StrToInt64Def(cells_.Text(c.field), 0);
                // A number the property cannot hold goes through its setter,
                // which refuses it.
                if (record && c.integer && n >= p.minValue && n <= p.maxValue) {
                    record->*c.integer = static_cast<int>(n);
                    continue;
                }
                if (record && c.flag && (n == 0 || n == 1)) {
                    record->*c.flag = n != 0;
                    continue;
                }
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
    cells_.Read(query_->GetFields().get());
    auto num = [&](int i, int def) {
        int64_t n = 0;
        if (!cells_.Integer(i, n)) n = winsys::StrToInt64Def(cells_.Text(i), def);
        return static_cast<int>(n);
    };
    svc::Ref<TNsrBDItem> item(new TNsrBDItem(std::string(cells_.Text(sdyf_))));
    item->BDYF = cells_.Text(bdyf_);
    item->SFCJLSGL = num(sfcjlsgl_, 0) != 0;
    item->SFGD = num(sfgd_, 0) != 0;
    item->SFGY = num(sfgy_, 0) != 0;
    item->NSRZT = num(nsrzt_, 0);
    item->SFWZS = num(sfwzs_, -1);
    return svc::Ref<svc::INsrBDItem>(item.get());
}

}  // namespace payerforge
