// Routines of other Keelhub areas that the company selection calls without
// linking them: company synchronisation, the upgrade component, the portable
// device and the declaration-password login. Each area installs its routine
// when the module loads; an empty slot fails with a clear "…未提供" text.
#pragma once
#include <functional>
#include <string>

namespace keelhub {

struct TCompanySelOutside {
    // The company-business synchronisation; false with the reason.
    std::function<bool(std::string& message)> syncCompanyData;
    // The update component's check for the request's products (SWJG_DM,
    // nsrsbhlist, cpxllx, gdsVer; empty: the installation's own): 0 with the
    // answer JSON ({"urls":[...]}), else a failure code with the reason.
    std::function<int(const std::string& request, std::string& answer, std::string& message)> checkUpgrade;
    // The update component's check for exactly the given taxpayer number and
    // product list ("code=version;" each) with the parameter string: 0 with
    // the answer JSON, else a failure code (-1: no component) with the reason.
    std::function<int(const std::string& nsrsbh, const std::string& products, const std::string& params,
                      std::string& answer, std::string& message)>
        checkUpdateInfo;
    // Starts the upgrade with "LoginQysbh=...;LoginQyId=..."; 0 on success,
    // else a failure code with the reason the upgrade gave (may be empty).
    std::function<int(const std::string& params, std::string& message)> upgradeApp;
    // Synchronisation with the portable device is switched on.
    std::function<bool()> isTavrinCompanySyncEnabled;
    // The device's taxpayer query: the request in params ("IsReadMHDB=0"),
    // the answer (its "taxpayerfile") back in them; 0 on success.
    std::function<int(std::string& params)> tavrinGetTaxpayer;
    // The login form's declaration-password login for the main-frame value
    // SelectQYSBH; false when the user did not log in.
    std::function<bool()> sbmmLogin;
};

// Replaces the whole set (an area keeps the slots of the others it read).
void SetCompanySelOutside(TCompanySelOutside outside);
TCompanySelOutside GetCompanySelOutside();

// The calls with their fallbacks: the upgrade calls go to the module
// library's exports CheckUpgrade and UpgradeApp by name; any other missing
// routine logs "…未提供" and answers failure (no device, nothing
// synchronised, no declaration-password login).
bool CompanySelSyncCompanyData(std::string& message);
int CompanySelCheckUpgrade(const std::string& request, std::string& answer, std::string& message);
// -1, logged, while the slot is empty.
int CompanySelCheckUpdateInfo(const std::string& nsrsbh, const std::string& products, const std::string& params,
                              std::string& answer, std::string& message);
// The reason of a failed upgrade ("ResultMsgStr" of its answer) in message.
int CompanySelUpgradeApp(const std::string& params, std::string& message);
int CompanySelUpgradeApp(const std::string& params);
bool CompanySelTavrinSyncEnabled();
// The device's first taxpayer added to params as nsrsbh, nsrmc, ssswjgdm
// (the device's zonecode) and zonecode (the installation's static area);
// false, logged, when the device fails or lists none.
bool CompanySelReadTavrinTaxpayer(std::string& params);
bool CompanySelSbmmLogin(std::string& message);

}  // namespace keelhub
