// The upgrade requests the installation hands to the outside update
// component (Modules/OrvixUpdate.so, loaded by file name): the login-time
// check, the check on demand and the online upgrade, with the company, the
// products and versions, the tax office and the restart parameters. A
// missing component answers -1.
#pragma once
#include <cstdint>
#include <string>

namespace keelhub {

// The update component's routines (exported by the component).
using UpdCheckOnLoginFn = int (*)(const char* nsrsbh, const char* products, char* params, int paramsSize,
                                  const char* processText);
using UpdCheckFn = int (*)(const char* nsrsbh, const char* products, char* params, int paramsSize, char* result,
                           int resultSize);
using UpdOnlineUpgradeFn = int (*)(const char* nsrsbh, const char* products, char* params, int paramsSize,
                                   const char* processText);
// Sizes of the buffers handed to the component.
inline constexpr int kUpgradeParamsBytes = 102400;
inline constexpr int kUpgradeResultBytes = 5120;

// The component file (default: Modules/OrvixUpdate.so of the program folder).
std::string UpdateComponentFile();
// A seam only tests need: the program keeps the default file.
void SetUpdateComponentFile(const std::string& file);

// "qyid"/"nsrsbh" of the current company; the account service's first
// company; else "0" and fifteen zeros.
void UpgradeCompanyPair(std::string& nsrsbh, std::string& qyid);
// Product list text: code=version; per product.
std::string UpgradeProductText(const std::string& qyid, const std::string& nsrsbh);
// The program file's name and ";" + UpdateKillProcess of the micro portal.
std::string UpgradeProcessText();

int CheckUpgradeOnLogin();
// The component's result text into resultText; params rewritten.
int CheckUpgrade(std::string& resultText, std::string& params);
int UpgradeApp(std::string& params);
// The component's update check for exactly the given taxpayer number and
// product list with the caller's parameter string (nothing added): the
// individual sub-application check asks this way about its own products.
int CheckUpdateInfo(const std::string& nsrsbh, const std::string& products, std::string& params,
                    std::string& resultText);

}  // namespace keelhub
