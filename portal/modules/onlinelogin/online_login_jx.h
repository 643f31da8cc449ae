// TOnlineLogin_JX, login type 4: the Jiangxi declaration-password check. A
// request file "LOGIN_VALIDATE" goes to the tax server through function
// "56001-06"; the result file's "jybz" says whether the password is right.
#pragma once
#include <atomic>

#include "portal/modules/onlinelogin/online_login_http.h"

namespace keelhub {

class TOnlineLogin_JX : public THttpOnlineLogin, public IOnlineLoginParams {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return THttpOnlineLogin::AddRef(); }
    int32_t Release() override { return THttpOnlineLogin::Release(); }

    // 0 password accepted, else -1 with the error text.
    int Login(const std::string& taxNumber, const std::string& password) override;
    uint8_t GetLoginType() override { return kLoginTypeJX; }
    bool OpenRegisterPage() override { return false; }
    // The find-password dialog for the stored tax number, unless busy.
    bool OpenFindPwdPage() override;

    bool SetLoginParams(const std::string& taxNumber, const std::string& password,
                        TLoginParamsCallback callback) override;

    // The request file's one line for the tax number and enciphered password.
    static std::string LoginValidateRequest(const std::string& taxNumber, const std::string& cipheredPassword);
    bool BuildLoginValidateInFileReq(std::string& envelope, std::string& requestFile, std::string& error);
    bool parseLoginValidateResponse(const std::string& outFiles, bool& accepted, std::string& error);

    const std::string& TaxNumber() const { return fTaxNumber; }
    bool Busy() const { return fBusy; }

private:
    std::string fTaxNumber;
    std::string fPassword;
    std::atomic<bool> fBusy{false};
};

// Replaces the Jiangxi find-password dialog for the tax number (none set:
// the dialogs' own); a seam only tests need.
void SetJxFindPasswordDialog(std::function<void(const std::string& taxNumber)> dialog);

}  // namespace keelhub
