// Reading taxpayers and their change records from query rows.
#include "subapp/services/payerforge/nsr_row.h"

#include <algorithm>

#include "platform/dormath/dormath_cells.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_bd_item.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/svcbase/date_time.h"

namespace payerforge {


// Turns the rows of load statements into taxpayer and change records, finding the columns once and
// then reading cells row by row. For taxpayers, MapColumns settles which property takes each
// column and by which route; Fill follows that, writing a TNsrItem's fields directly where it can
// and going through the property setter otherwise. TextOf, IntegerOf and DateOf use the same
// mapping to answer for single values without a record. A reader built from field definitions
// alone has no query, so its rows go through Fill or Make, not Read.
TNsrRowReader::TNsrRowReader(dormath::IDBQuery* query) : query_(query) { MapColumns(query_->GetFieldDefs().get()); }

TNsrRowReader::TNsrRowReader(dormath::IDBFieldDefs* defs) { MapColumns(defs); }

namespace {
// The overseas persons' side-table (NSRJCXXFB) properties the load
// statements join in; a domestic person's record keeps a new record's values
// of them, whatever row of the side table is left of him or none.
bool NsrOverseasOnly(std::string_view prop) {
    static constexpr std::string_view kSide[] = {
        "XMZW",     "LHSJ",        "RZQX",     "YJLJSJ",   "YJLJDD",      "JNZW",     "JWZW",     "ZFD",
        "JWZFDGJ",  "JNRZDWMC",    "JNRZKJYWRBM", "JNRZDWDZ", "JNRZYZBM", "JNSPDWMC", "JNSPKJYWRBM", "JNSPDWDZ",
        "JNSPYZBM", "JWPQDWMC",    "JWPQDWDZ", "JWZFFMC",  "JWZFFDZ",     "JWZFFYZBM", "JWNSRSBH", "CSD",
        "SCRJSJ"};
    for (std::string_view p : kSide)
        if (winsys::SameText(p, prop)) return true;
    return false;
}

// The staff fields only the tax-management software keeps; elsewhere a
// record keeps a new record's values of them, as the start's load, which
// does not select them, gives.
bool NsrManagementOnly(std::string_view prop) {
    static constexpr std::string_view kManagement[] = {"RYLB", "JRDWSJ", "CJGZSJ", "SJHM", "ZDY1", "ZDY2", "ZDY3",
                                                       "ZDY4", "ZDY5",   "ZDY6",   "ZDY7", "ZDY8", "ZDY9", "ZDY10"};
    for (std::string_view p : kManagement)
        if (winsys::SameText(p, prop)) return true;
    return false;
}

// A missing application object or a standard exception counts as "not the management software", so
// the staff columns are then left out and the load goes on.
bool NsrManagementSoftware() {
    try {
        auto app = globalvars::GetSubAppInfo();
        return app && app->GetSFNSGLRJ();
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

// Names are compared in upper case, and the first writable property with a setter takes the
// column. A column that matches none is dropped without an error, so a statement may select more
// than the record holds.
void TNsrRowReader::MapColumns(dormath::IDBFieldDefs* defs) {
    const auto& props = TNsrItem::StaticProps();
    const bool management = NsrManagementSoftware();
    for (int i = 0; i < defs->Count(); ++i) {
        std::string name = winsys::AsciiUpper(defs->Name(i));
        for (const auto& p : props) {
            if (p.writable && p.set && winsys::AsciiUpper(p.name) == name) {
                // The column is dropped from the mapping altogether, so ColumnFor finds none for
                // it either.
                if (!management && NsrManagementOnly(p.name)) break;
                // Number is the starting kind: a property that fits none of the branches below
                // keeps it, with no direct field, and so goes through its setter.
                Column c{i, &p, Kind::Number};
                if (p.typeName == "TDate" || p.typeName == "TDateTime") {
                    c.kind = Kind::Date;
                    c.date = TNsrItem::DateField(p.name);
                } else if (p.typeName == "Currency") {
                    c.kind = Kind::Money;
                    c.money = TNsrItem::MoneyField(p.name);
                } else if (p.kind == svcbase::TypeKind::WString) {
                    // The assignments inside the conditions are meant: the first look-up that
                    // yields a pointer picks the kind, in the order plain, trimmed, ruled. When
                    // all three yield null the kind is Text, and the property's setter gets the
                    // text.
                    c.kind = (c.member = TNsrItem::PlainTextField(p.name))     ? Kind::Field
                             : (c.member = TNsrItem::TrimmedTextField(p.name)) ? Kind::Trimmed
                             : (c.put = TNsrItem::RuledTextSetter(p.name))     ? Kind::Ruled
                                                                                : Kind::Text;
                } else if (p.kind == svcbase::TypeKind::Integer && p.typeName == "Integer") {
                    c.integer = TNsrItem::IntegerField(p.name);
                } else if (p.kind == svcbase::TypeKind::Enumeration && p.typeName == "Boolean") {
                    c.flag = TNsrItem::FlagField(p.name);
                }
                c.overseasOnly = NsrOverseasOnly(p.name);
                // Remembered for the whole statement, so that Fill looks at SFJWRY only when there
                // is a side-table column to decide about.
                anyOverseasOnly_ = anyOverseasOnly_ || c.overseasOnly;
                if (winsys::SameText(p.name, "SFJWRY")) sfjwry_ = i;
                // ColumnFor hands out pointers into this vector. It is filled during construction
                // only; an entry added later could move the others and leave those pointers
                // dangling.
                columns_.push_back(c);
                break;
            }
        }
    }
}

void TNsrRowReader::Read(svc::INsrItem* item) {
    // The fields are passed on beside the cells because the amounts are taken from the field
    // values; they have to belong to the row just read.
    auto fields = query_->GetFields();
    cells_.Read(fields.get());
    Fill(item, cells_, fields.get());
}

void TNsrRowReader::Fill(svc::INsrItem* item, dormath::RowCells& cells) { Fill(item, cells, nullptr); }

double TNsrRowReader::DateText(std::string_view text) {
    double d = 0;
    // The first attempt reads the text with '-' as the date separator; only when that fails does
    // the second parser run, with kMinDateTime as its default.
    if (!svcbase::TryStrToDateTime(text, '-', d)) d = svcbase::StrToDateTimeDefEx(text, svcbase::kMinDateTime);
    return d;
}

// fields: the query's fields the cells were read from, whose values give
// the amounts; without them the cells do, as the values would.
void TNsrRowReader::Fill(svc::INsrItem* item, dormath::RowCells& cells, dormath::IDBFields* fields) {
    auto* obj = item->GetObject();
    // The fields of this module's record are written directly; any other
    // item's through its properties.
    TNsrItem* record =
        obj->ClassName() == TNsrItem::StaticClassName() ? static_cast<TNsrItem*>(obj) : nullptr;
    const bool overseas = anyOverseasOnly_ && Overseas(cells);
    for (const auto& c : columns_) {
        // Skipping leaves what the item already holds. Fill resets nothing, so the defaults come
        // out right only on a newly made item.
        if (c.overseasOnly && !overseas) continue;
        // A NULL reads as an empty text or 0, as the database service gives it.
        // The new record's unset date stays.
        if (c.kind == Kind::Date && cells.IsNull(c.field)) continue;
        const auto& p = *c.prop;
        svcbase::PropValue value;
        // In the cases below, continue ends a column that was written directly or needs no write,
        // while break carries value on to the property setter after the switch. A new case has to
        // set value before it breaks.
        switch (c.kind) {
            case Kind::Field:
            case Kind::Trimmed: {
                std::string_view text = cells.Text(c.field);
                if (record) {
                    record->*c.member = c.kind == Kind::Trimmed ? NsrTrimmedView(text) : text;
                    continue;
                }
                value = std::string(text);   // the item's setter trims
                break;
            }
            case Kind::Date: {
                std::string_view text = cells.Text(c.field);
                // An empty date text is treated like NULL; parsing it would replace the new
                // record's unset date.
                if (text.empty()) continue;
                const double d = DateText(text);
                if (record && c.date) {
                    record->*c.date = d;
                    continue;
                }
                value = d;
                break;
            }
            case Kind::Money: {
                winsys::Currency amount;
                // A NULL field leaves the amount as constructed, and that is still written to the
                // record.
                if (!fields) {
                    amount = cells.Currency(c.field);
                } else if (auto v = fields->GetField(c.field); !v->IsNull()) {
                    amount = v->AsCurrency();
                }
                if (record && c.money) {
                    record->*c.money = amount;
                    continue;
                }
                value = amount;
                break;
            }
            case Kind::Ruled:
                if (record) {
                    (record->*c.put)(cells.Text(c.field));
                    continue;
                }
                value = std::string(cells.Text(c.field));
                break;
            case Kind::Text:
                value = std::string(cells.Text(c.field));
                break;
            case Kind::Number: {
                int64_t n = 0;
                // A cell that does not give an integer is parsed as text, and text that is no
                // number counts as 0.
                if (!cells.Integer(c.field, n)) n = winsys::StrToInt64Def(cells.Text(c.field), 0);
                // A number the property cannot hold goes through its setter,
                // which refuses it.
                if (record && c.integer && n >= p.minValue && n <= p.maxValue) {
                    record->*c.integer = static_cast<int>(n);
                    continue;
                }
                // Only 0 and 1 are written straight to the flag; a 2 goes to the setter as the
                // number 2 and is not turned into true here.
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

bool TNsrRowReader::Overseas(dormath::RowCells& cells) const {
    // No column or a NULL means a domestic person; otherwise a nonzero number means overseas, so a
    // 2 counts here as well as a 1.
    if (sfjwry_ < 0 || cells.IsNull(sfjwry_)) return false;
    int64_t n = 0;
    if (!cells.Integer(sfjwry_, n)) n = winsys::StrToInt64Def(cells.Text(sfjwry_), 0);
    return n != 0;
}

// The pointer belongs to this reader's mapping: use it only with cells laid out in the same column
// order, and not after the reader is gone.
TNsrRowReader::PropColumn TNsrRowReader::ColumnFor(std::string_view prop) const {
    for (const auto& c : columns_)
        if (winsys::SameText(c.prop->name, prop)) return &c;
    return nullptr;
}

int TNsrRowReader::ColumnIndex(PropColumn c) { return c ? c->field : -1; }

// The result is a view that owns nothing, so copy it before the cells take another row. On false,
// out is left as it was.
bool TNsrRowReader::TextOf(dormath::RowCells& cells, PropColumn c, std::string_view& out) const {
    if (!c) return false;
    switch (c->kind) {
        case Kind::Field: out = cells.Text(c->field); return true;
        case Kind::Trimmed: out = NsrTrimmedView(cells.Text(c->field)); return true;
        case Kind::Ruled:
            // The document number's and NSRID's rules keep the trimmed text
            // (the number's forms aside); the staff number's drops blanks too.
            if (!winsys::SameText(c->prop->name, "ZZHM") && !winsys::SameText(c->prop->name, "NSRID")) return false;
            out = NsrTrimmedView(cells.Text(c->field));
            return true;
        default: return false;
    }
}

bool TNsrRowReader::TextOf(dormath::RowCells& cells, PropColumn c, std::string& out) const {
    std::string_view text;
    if (c && c->kind == Kind::Ruled && winsys::SameText(c->prop->name, "GH")) {
        // As TNsrItem::PutGH.
        text = NsrTrimmedView(cells.Text(c->field));
        out.assign(text);
        // remove moves the kept characters to the front and erase cuts off the rest, so "A 01"
        // becomes "A01".
        out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
        return true;
    }
    // The string_view argument selects the other overload, so this is no recursion; out is changed
    // only once that has succeeded.
    if (!TextOf(cells, c, text)) return false;
    out.assign(text);
    return true;
}

// Answers only where Fill would write the number directly, with the same bounds. A 2 in a flag
// column gives false, because there the setter decides, and out stays untouched.
bool TNsrRowReader::IntegerOf(dormath::RowCells& cells, PropColumn c, int& out) const {
    if (!c || c->kind != Kind::Number) return false;
    int64_t n = 0;
    if (!cells.Integer(c->field, n)) n = winsys::StrToInt64Def(cells.Text(c->field), 0);
    if (c->integer && n >= c->prop->minValue && n <= c->prop->maxValue) {
        out = static_cast<int>(n);
        return true;
    }
    if (c->flag && (n == 0 || n == 1)) {
        out = static_cast<int>(n);
        return true;
    }
    return false;
}

bool TNsrRowReader::DateOf(dormath::RowCells& cells, PropColumn c, double& out, bool& unset) const {
    // The result and unset say different things: a missing column or an empty cell is a full
    // answer, true with unset set and out untouched. False means that the column is not a date
    // with a direct field.
    unset = true;
    if (!c) return true;
    if (c->kind != Kind::Date || !c->date) return false;
    unset = cells.IsNull(c->field) || cells.Text(c->field).empty();
    if (!unset) out = DateText(cells.Text(c->field));
    return true;
}

// Finds each field by name on every call and goes through the item's setters, so it suits single
// rows; TNsrBDRowReader looks the columns up once.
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
    // The default is -1 and not 0, so that an empty or unreadable text stays distinct from a
    // stored 0.
    item->SetSFWZS(static_cast<int>(winsys::StrToInt64Def(text("SFWZS"), -1)));
}

TNsrBDRowReader::TNsrBDRowReader(dormath::IDBQuery* query) : query_(query) {
    MapColumns(query_->GetFieldDefs().get());
}

TNsrBDRowReader::TNsrBDRowReader(dormath::IDBFieldDefs* defs) { MapColumns(defs); }

void TNsrBDRowReader::MapColumns(dormath::IDBFieldDefs* defs) {
    auto at = [&](const char* n) {
        int i = defs->IndexOf(n);
        // All eight columns are required, unlike in the taxpayer mapping. The indexes have no
        // initial value, so a missing column has to stop construction before one of them is used.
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
    // A number cell's text is put into scratch_, so the next call may overwrite what an earlier
    // view shows. NSRID returns a copy for callers that keep it.
    return dormath::FieldText(query_->GetFields().get(), nsrid_, scratch_);
}

svc::Ref<svc::INsrBDItem> TNsrBDRowReader::Read() {
    cells_.Read(query_->GetFields().get());
    return Make(cells_);
}

int TNsrBDRowReader::Number(dormath::RowCells& cells, int column, int def) {
    int64_t n = 0;
    // def counts only when the cell gives no integer and its text does not parse: an empty text
    // then gives -1 for SFWZS and 0 for NSRZT.
    if (!cells.Integer(column, n)) n = winsys::StrToInt64Def(cells.Text(column), def);
    return static_cast<int>(n);
}

// Uses only the column indexes and the given cells, not cells_ or the query, so a const reader can
// serve rows held elsewhere. SDYF goes in through the constructor and the others straight into the
// fields.
svc::Ref<svc::INsrBDItem> TNsrBDRowReader::Make(dormath::RowCells& cells) const {
    svc::Ref<TNsrBDItem> item(new TNsrBDItem(std::string(cells.Text(sdyf_))));
    item->BDYF = cells.Text(bdyf_);
    item->SFCJLSGL = Number(cells, sfcjlsgl_, 0) != 0;
    item->SFGD = Number(cells, sfgd_, 0) != 0;
    item->SFGY = Number(cells, sfgy_, 0) != 0;
    item->NSRZT = Number(cells, nsrzt_, 0);
    item->SFWZS = Number(cells, sfwzs_, -1);
    return svc::Ref<svc::INsrBDItem>(item.get());
}

}  // namespace payerforge
