// TAppManager: base of the withholding-system manager. Gives the manager an
// error list and the three entry operations of the sub-application (which do
// nothing here and report success), and the access to the database-upgrade
// service.
#pragma once
#include "contracts/services/app_manager.h"
#include "contracts/services/db_upgrade_service.h"
#include "contracts/services/error_info.h"
#include "subapp/services/svcbase/business_object.h"

namespace helmforge {

class TAppManager : public svcbase::TBusinessObject, public virtual svc::IAppManager {
    SVC_CLASS(TAppManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IAppManager)
public:
    TAppManager();

    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    int InitSubApp() override { return DoInitSubApp(); }
    int ShowFrmView() override { return DoShowFrmView(); }
    int FreeDLLProc() override { return DoFreeDLLProc(); }
    bool GetFlag() override { return flag_; }
    void SetFlag(bool value) override { flag_ = value; }

protected:
    virtual int DoInitSubApp();
    virtual int DoShowFrmView();
    virtual int DoFreeDLLProc();

private:
    bool flag_ = true;
    svc::Ref<svc::IErrorInfo> error_;
};

// The database-upgrade service, made on first use and kept (uncounted) for
// the module's life; raises svcbase::ServiceError "创建数据库升级接口失败！"
// when it cannot be made, and then tries again on the next call.
svc::Ref<svc::IDBUpgradeService> GetDBUpgradeService();

}  // namespace helmforge
