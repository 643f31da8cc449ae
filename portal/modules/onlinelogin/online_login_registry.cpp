// Maps the login-type numbers to their classes.
#include "portal/modules/onlinelogin/online_login_registry.h"

#include "portal/modules/onlinelogin/ca_login_cq.h"
#include "portal/modules/onlinelogin/online_login_cq.h"
#include "portal/modules/onlinelogin/online_login_dsgr.h"
#include "portal/modules/onlinelogin/online_login_gans.h"
#include "portal/modules/onlinelogin/online_login_jx.h"

namespace keelhub {

svc::Ref<IOnlineLogin> NewOnlineLogin(uint8_t loginType) {
    switch (loginType) {
        case kLoginTypeCQ:
            return svc::Ref<IOnlineLogin>(new TOnlineLogin_CQ);
        case kLoginTypeGanS:
            return svc::Ref<IOnlineLogin>(new TOnlineLogin_GanS);
        case kLoginTypeDSGRCQ:
            return svc::Ref<IOnlineLogin>(new TOnlineLoginDSGR_CQ);
        case kLoginTypeCACQ:
            return svc::Ref<IOnlineLogin>(new TCALogin_CQ);
        case kLoginTypeJX:
            return svc::Ref<IOnlineLogin>(new TOnlineLogin_JX);
        default:
            return nullptr;
    }
}

}  // namespace keelhub
