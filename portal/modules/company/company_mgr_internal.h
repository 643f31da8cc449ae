// Pieces the company area's units share: today's date text, the portal
// database transaction guard, owned objects of the company bag and small
// JSON list readers of account-service answers.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "contracts/values/data_vo.h"

namespace keelhub {

// Today's local date in strftime form ("%Y-%m-%d", "%Y%m%d").
std::string CompanyToday(const char* format);

// An explicit transaction on the portal connection "MainAppCon", rolled
// back unless committed.
class TPortalTransaction {
public:
    TPortalTransaction();
    ~TPortalTransaction();
    TPortalTransaction(const TPortalTransaction&) = delete;
    TPortalTransaction& operator=(const TPortalTransaction&) = delete;
    bool IsOpen() const { return open_; }
    const std::string& Error() const { return error_; }
    // False (and rolled back) when the commit fails.
    bool Commit();
    void Rollback();

private:
    bool open_ = false;
    std::string error_;
};

// A new value bag kept alive for the process, for entries of the company bag.
portal::TDataVO* NewCompanyBagObject();
void KeepCompanyBagObject(std::unique_ptr<portal::TObject> object);

// Objects of a JSON array text; empty for text that is not an array.
// Each object is a flat map of its members as texts.
using TJsonRow = std::vector<std::pair<std::string, std::string>>;
std::vector<TJsonRow> JsonArrayRows(const std::string& json);
std::string JsonRowValue(const TJsonRow& row, const std::string& key);
// The member of the array's first object; empty when none.
std::string FirstJsonArrayMember(const std::string& json, const std::string& key);

// Tells a generation-4 companion device about a tax-number change; the
// change goes on whatever the device answers.
bool NotifyTavrinTaxNumberChange(const std::string& changeText, const std::string& oldNumber,
                                 const std::string& newNumber);

}  // namespace keelhub
