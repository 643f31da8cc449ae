// Services that the view modules reach by GUID but that no module of this
// system implements (voucher records of foreign persons, data maintenance,
// statistics by item and rate): their accessors fail cleanly while nothing
// is registered under these GUIDs.
#pragma once

#include "contracts/services/interface.h"

namespace svc {

class IErrorInfo;
class ITaxItem;

class ICqwjrPzxxManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{83611DD0-DC6C-4766-9618-7C5AA392495D}";
    // Removes the vouchers of a deleted foreign employees' wage row: 0, or
    // -1 with the reason in GetLastError.
    virtual int DeleteTaxItemPzxx(ITaxItem* item) = 0;
    virtual Ref<IErrorInfo> GetLastError() = 0;
};

class IDataMaintainManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{D48C9EC7-3E2F-4710-AC92-4D37788DC830}";
};

class ITaxRateStatManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{8F571D5F-C2EB-49C6-93B2-78FD96355178}";
};

}  // namespace svc
