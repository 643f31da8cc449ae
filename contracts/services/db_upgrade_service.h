// IDBUpgradeService: runs a deciphered upgrade script on the sub-application
// database, bringing its schema up to the running version in place.
#pragma once
#include <string>

#include "contracts/services/interface.h"

namespace svc {

class IDBUpgradeService : public virtual IInterface {
public:
    static constexpr const char* kIID = "{DCF6BA48-7A22-409A-9E72-954E7B1BC88D}";
    // Runs the script file (see contracts/services/README.md for its form)
    // on the database connection `connection` (the hub's withholding
    // connection; nullptr: the hub's current one). 0 on success, -1 on
    // failure with the reason in GetLastErrorMsg; a failed run changes
    // nothing.
    virtual int Execute(const std::string& scriptFile, IInterface* connection) = 0;
    virtual std::string GetLastErrorMsg() = 0;
};

}  // namespace svc
