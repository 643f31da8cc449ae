// The online login to a provincial tax-authority server: one interface for
// every variant (login, company list, SMS code, web pages), the CA-device
// and login-parameter interfaces two variants add, and the company list JSON.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "contracts/services/interface.h"
#include "contracts/values/company_records.h"

namespace keelhub {

// Login-type numbers of the variants.
enum TOnlineLoginType : uint8_t {
    kLoginTypeCQ = 0,      // Chongqing token login (default)
    kLoginTypeGanS = 1,    // Gansu SMS-code login
    kLoginTypeDSGRCQ = 2,  // Chongqing personal-user login (factory only)
    kLoginTypeCACQ = 3,    // Chongqing CA-device login (factory only)
    kLoginTypeJX = 4,      // Jiangxi declaration-password login
};

// The companies of the logged-in account, shared with the login object.
using TSharedCompanyList = std::shared_ptr<const portal::TCompanyAllInfoList>;

// Operations in slot order. Texts are UTF-8. No operation raises.
class IOnlineLogin : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{C592FD90-1F67-469B-A2D6-28C5DF1EE024}";

    // 0 = logged in; otherwise a number of the variant, the error text set.
    virtual int Login(const std::string& userName, const std::string& password) = 0;
    virtual std::string GetErrMsg() = 0;
    // The server's company array as received; empty before a login.
    virtual std::string GetNsrInfoList() = 0;
    // The company list as a JSON array of objects with the ten keys of
    // CompanyListToJson; "[]" when empty.
    virtual std::string GetCompanyListJson() = 0;
    virtual TSharedCompanyList GetCompanyList() = 0;
    virtual int GetCompanyCount() = 0;
    // True when an SMS verification code was sent.
    virtual bool GetYZM(const std::string& userName, const std::string& password) = 0;
    // The code the next Login sends.
    virtual void SetYZM(const std::string& code) = 0;
    virtual bool IsYZMSent() = 0;
    // Whether the user may receive a dynamic SMS code (flag).
    virtual bool QueryYZMChannel(const std::string& userName, int kind, const std::string& unused,
                                 bool& flag) = 0;
    virtual uint8_t GetLoginType() = 0;
    virtual bool OpenUnlockPage() = 0;
    virtual bool OpenResetPwdPage() = 0;
    // True when ready to log in.
    virtual bool initLogin() = 0;
    virtual bool OpenChangeCAPwdPage() = 0;
    virtual bool OpenRegisterPage() = 0;
    virtual bool OpenCAHelpPage() = 0;
    virtual std::string GetLoginUserName() = 0;
    virtual bool doBeforeLogin() = 0;
    virtual void NoOperation() = 0;
    virtual bool OpenFindUserPage() = 0;
    virtual bool OpenFindPwdPage() = 0;

protected:
    ~IOnlineLogin() = default;
};

// The CA-device login's device events: the handlers run on the thread that
// pumps the main-thread queue (vcl::RunOnMainThread), once per plug-in or
// pull-out.
class ICAOnlineLogin : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{6F88C561-1005-4208-9FE1-32C93DE21ADC}";
    virtual void SetCAEvents(std::function<void()> onDeviceIn, std::function<void()> onDeviceOut) = 0;
    virtual void GetCANsrmc(std::string& taxpayerName) = 0;

protected:
    ~ICAOnlineLogin() = default;
};

// The Jiangxi login's parameters: tax number and declaration password. The
// callback receives (kind, message, 0) for a refused call.
using TLoginParamsCallback = std::function<void(int kind, const std::string& message, int extra)>;
class IOnlineLoginParams : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{0A1729E1-E84F-4844-A608-5E9F1A5A5BA4}";
    virtual bool SetLoginParams(const std::string& taxNumber, const std::string& password,
                                TLoginParamsCallback callback) = 0;

protected:
    ~IOnlineLoginParams() = default;
};

// A JSON array with one object per record in list order, each with the ten
// string members "sQYSBH", "sQYDJXH", "sQYMC", "sFDDBRMC", "sHYDM",
// "sJYDXZQHDM", "sBSY", "sBSYLXHM", "sYYDZ", "sZONECODE" ("[]" when empty).
// portal::JsonToCompanyAllInfoList reads it back.
std::string CompanyListToJson(const portal::TCompanyAllInfoList& list);

}  // namespace keelhub
