// The database-upgrade service of the sub-application: brings the database
// behind a connection to the schema of this program (missing tables,
// columns and indexes, data steps, version) and runs an upgrade script's
// statements, all in one transaction.
#pragma once
#include <string>

#include "contracts/services/db_upgrade_service.h"
#include "subapp/services/svcbase/business_object.h"

namespace helmforge {

class TDBUpgradeService : public svcbase::TBusinessObject, public virtual svc::IDBUpgradeService {
    SVC_CLASS(TDBUpgradeService, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IDBUpgradeService)
public:
    int Execute(const std::string& scriptFile, svc::IInterface* connection) override;
    std::string GetLastErrorMsg() override { return lastError_; }

private:
    std::string lastError_;
};

}  // namespace helmforge
