// Pre-login variants: fill a registration request from how the
// sub-application was started (shortcut, portal, another program), check it
// and hand it to the matching system-login helper.
#pragma once
#include <memory>
#include <string>

#include "contracts/services/dkdj_company_manager.h"
#include "contracts/services/ui_service.h"

namespace helmforge {

class TDKDJSystemLoginHelperBase;

enum TPreLoginType { ptShortcut = 0, ptOrvixportal = 1, ptThird = 2, ptValueAdd = 3 };
const char* PreLoginTypeName(TPreLoginType type);

class TDKDJPreLoginBase {
public:
    explicit TDKDJPreLoginBase(TPreLoginType type);
    virtual ~TDKDJPreLoginBase();

    svc::Ref<svc::IErrorInfo> GetLastError() { return error_; }
    TPreLoginType GetLoginType() const { return type_; }
    std::string GetXZQHDM() const { return xzqhdm_; }
    svc::Ref<svc::IDKDJRegisteInfo> GetRegisteInfo() { return regInfo_; }
    // The company of the start; empty with the reason in GetLastError.
    void PreLoginProcess(svc::IProgressView* view, svc::Ref<svc::IKjywrInfo>& company);

protected:
    virtual bool Init() { return inited_; }
    virtual bool Verify();

    bool inited_ = false;
    svc::Ref<svc::IErrorInfo> error_;
    TPreLoginType type_;
    std::unique_ptr<TDKDJSystemLoginHelperBase> helper_;
    svc::Ref<svc::IDKDJRegisteInfo> regInfo_;
    std::string xzqhdm_;
};

class TDKDJPreLoginShortCut final : public TDKDJPreLoginBase {
public:
    TDKDJPreLoginShortCut() : TDKDJPreLoginBase(ptShortcut) {}

protected:
    bool Init() override;
    bool Verify() override { return true; }
};

class TDKDJPreLoginOrvixportal final : public TDKDJPreLoginBase {
public:
    TDKDJPreLoginOrvixportal() : TDKDJPreLoginBase(ptOrvixportal) {}

protected:
    bool Init() override;
};

class TDKDJPreLoginThird final : public TDKDJPreLoginBase {
public:
    TDKDJPreLoginThird() : TDKDJPreLoginBase(ptThird) {}

protected:
    bool Init() override;
};

}  // namespace helmforge
