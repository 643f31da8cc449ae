// Column texts of taxpayer values: a record's stored values as the texts a
// user reads in the grid, the export and the print (names of codes, dates
// "YYYY-MM-DD", 是/否), and those texts turned back into stored values for
// the import, column by column of a column list.
#pragma once
#include <functional>
#include <string>

#include "contracts/services/column_infos.h"
#include "contracts/services/nsr_item.h"
#include "subapp/services/svcbase/business_object.h"

namespace payerforge {

// Names of the submission and identity-verification states; empty, with a
// log line, for any other code.
std::string GetSBZTNameByCode(int code);
std::string GetRZZTNameByCode(int code);

// Where department and person-category names come from (the taxpayer
// manager's department and category managers); unset, each falls back to the
// registered manager through the service factory.
struct NsrNameSources {
    std::function<std::string(const std::string&)> departmentName;   // by code
    std::function<std::string(const std::string&)> departmentCode;   // by name
    std::function<std::string(const std::string&)> categoryName;     // by number
};

// A column's way from a file's text to a record's value, found once for the
// many records an import fills: the rule its property name and type choose,
// and that property in the record class's list (found with the first
// record). Made from the column as it is now: a changed column list needs
// targets made anew.
class NsrColumnTarget {
public:
    NsrColumnTarget() = default;
    explicit NsrColumnTarget(svc::IColumnInfo* c);
    // False for a missing column: nothing is stored through it.
    bool Valid() const { return valid_; }
    const std::string& PropName() const { return prop_; }

private:
    friend class TNsrColumnTexts;
    enum class Rule { ZZLX, XB, GJ, NSRZT, BMID, Office, YesNo, ZFD, Flag, SFTSTZR, XL, Address, DZTXFS, ZY, KHYH,
                      SFWZS, Text };
    bool valid_ = false;
    std::string prop_, name_;   // name_: the property name in upper case
    Rule rule_ = Rule::Text;    // for a date column, when its text is not "yyyymmdd"
    bool date8_ = false;        // a date column: a text of 8 characters is "yyyymmdd"
    std::string addressBase_, addressPart_;
    // The property of the record class seen last (kept with the list's
    // storage, so a list of another class is searched anew).
    const svcbase::PropInfo* listData_ = nullptr;
    size_t listSize_ = 0;
    int propAt_ = -1;
};

class TNsrColumnTexts {
public:
    explicit TNsrColumnTexts(NsrNameSources sources = {}) : sources_(std::move(sources)) {}

    // The display text of the record's value in that column.
    void GetColumnDisplayText(svc::INsrItem* r, svc::IColumnInfo* c, std::string& text);
    // Stores the value the text names; false when the caller must store the
    // text itself. Raises std::invalid_argument for a document type that is
    // empty or refused.
    bool ApplyColumnText(svc::INsrItem* r, svc::IColumnInfo* c, const std::string& text);
    // The same through a column's target.
    bool ApplyColumnText(svc::INsrItem* r, NsrColumnTarget& target, const std::string& text);
    // Stores the text as SetValueByColumn does with the target's column.
    void SetValue(svc::INsrItem* r, NsrColumnTarget& target, const std::string& text);

    // Routing over a column list: empty texts, and nothing stored, for a
    // missing record, column, caption or property name.
    void GetTextByCaption(svc::IColumnInfos* cols, svc::INsrItem* r, const std::string& caption, std::string& text);
    void GetTextByColumn(svc::IColumnInfos* cols, svc::INsrItem* r, int index, std::string& text);
    void GetTextByPropName(svc::IColumnInfos* cols, svc::INsrItem* r, const std::string& name, std::string& text);
    void SetValueByCaption(svc::IColumnInfos* cols, svc::INsrItem* r, const std::string& caption,
                           const std::string& text);
    void SetValueByColumn(svc::IColumnInfos* cols, svc::INsrItem* r, int index, const std::string& text);
    void SetValueByPropName(svc::IColumnInfos* cols, svc::INsrItem* r, const std::string& name,
                            const std::string& text);

private:
    // The value into the target's property of the record.
    void Store(svc::INsrItem* r, NsrColumnTarget& target, const std::string& value);
    NsrNameSources sources_;
};

}  // namespace payerforge
