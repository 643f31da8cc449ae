// The cloud account operations the account dialogs call: finding a lost
// password by SMS code, the mobile number, changing the mobile number and
// the password. They go to the account store of the company's first bound
// record (CloudAccountStore), show their outcome in information boxes and
// answer whether they succeeded.
// The program's cloud wiring installs the provider of the first bound
// record's store (portal/shell/app/cloud_wiring.cpp); tests install their
// own. Without a bound record every operation reports its system error.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace cloudstore {
class TCorvaneCloudBackup;
}

namespace harrowport::cloud {

// What the store answered: ok, or the error class (3 no such account, 4
// wrong account or password, 5 wrong SMS code, 2 anything else) and the
// store's message ("[code]text").
struct StoreAnswer {
    bool ok = false;
    int errorClass = 2;
    std::string message;
};

class CloudAccountStore {
public:
    virtual ~CloudAccountStore() = default;
    virtual StoreAnswer GetCloudMobileNo(const std::string& account, std::string& mobile) = 0;
    virtual StoreAnswer GetFindPwdCode(const std::string& account) = 0;
    virtual StoreAnswer ResetPassword(const std::string& account, const std::string& code,
                                      const std::string& newPassword) = 0;
    virtual StoreAnswer SendMobileCode(const std::string& account, const std::string& mobile) = 0;
    virtual StoreAnswer ModifyMobile(const std::string& account, const std::string& password,
                                     const std::string& mobile, const std::string& code) = 0;
    virtual StoreAnswer ModifyPassword(const std::string& account, const std::string& oldPassword,
                                       const std::string& newPassword) = 0;
};

// A company's account store over the cloud account client: taxpayer number,
// registration number and area code identify the company. A seam for tests:
// the program's dialogs go through the first record's interface
// (harrowport::WireCloudDialogs).
std::unique_ptr<CloudAccountStore> MakeCloudAccountStore(cloudstore::TCorvaneCloudBackup& client, std::string taxNumber,
                                                         std::string djxh, std::string areaCode);

// The error class of a store message.
int AccountErrorClass(const std::string& message);

// The store the operations use: the first bound record's (installed by the
// cloud run state); none means the operations report a system error.
void SetAccountStoreProvider(std::function<CloudAccountStore*()> provider);
CloudAccountStore* CurrentAccountStore();

// The operations (messages shown in information boxes).
bool FindCloudPassword(CloudAccountStore* record, const std::string& account, std::string& message);
std::string GetCloudMobile(const std::string& account);
bool SendCloudVerifyCode(const std::string& account, const std::string& mobile);
bool ModifyCloudMobile(const std::string& account, const std::string& password, const std::string& mobile,
                       const std::string& code);
bool ModifyCloudPassword(const std::string& account, const std::string& oldPassword, const std::string& newPassword);
bool OnSendFindPwdCode(const std::string& account);
bool OnResetPassword(const std::string& account, const std::string& code, const std::string& newPassword);

// An 11-digit mobile shown masked: its first three digits, "****" and its
// last five (twelve characters); "无" when there is no number.
std::string MaskMobile(const std::string& mobile);

}  // namespace harrowport::cloud
