// The declaration mode (network or medium, the agent's SBMS) and the payment
// mode (three-party agreement "SFXY" or bank-side voucher "YHD", the user
// configuration's "PayTaxModel" under the company's tax number): their saves
// and the payment menus they show and hide.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"

namespace pierdeck::settings {

inline constexpr char kPaySFXY[] = "SFXY";
inline constexpr char kPayYHD[] = "YHD";

// What the declaration-mode save reaches outside the agent; the page uses
// DefaultDeclareModeHost, tests give their own.
struct DeclareModeHost {
    std::function<bool()> loginPasswordOn;        // the operator's SFQY
    std::function<std::string()> region;          // the portal's region code
    std::function<bool()> needFilingAccount;      // system configuration NeedDZBSZH
    // Asks for the online filing account; false when cancelled.
    std::function<bool(std::string& answer)> askFilingAccount;
    // The regional CA check and the company update: 0, or the failure with
    // the manager's last error in error.
    std::function<int(svc::IKjywrInfo*, std::string& error)> securityCheck;
    std::function<int(svc::IKjywrInfo*, std::string& error)> updateCompany;
    std::function<void(const std::string&)> log;  // the withholding log
};
DeclareModeHost DefaultDeclareModeHost();

// The regional checks of a switch to network declaration run without the
// login password and for the whole region code "31" or "3100" only.
bool RegionalChecksApply(const std::string& region, bool loginPasswordOn);

// Makes sure the agent has an online filing account: asked for when empty
// (an empty answer asks again); its part before the first "-" must be the
// tax number. False with the message on a cancel or a wrong account.
bool EnsureFilingAccount(svc::IKjywrInfo* agent, const std::function<bool(std::string&)>& ask, std::string& message);

struct ModeSave {
    bool ok = false;
    std::string message;   // for the user
};
// Saves the chosen mode: the agent switched, checked and updated through
// the company manager; a failed step leaves the agent as it was.
ModeSave SaveDeclareMode(svc::IKjywrInfo* agent, bool network, const DeclareModeHost& host);

// Whether the payment entry (code + "104-04-00-00-00") shows: payment type 3,
// or the stored payment mode is the agreement.
bool PayMenuShown(int payType, const std::string& storedMode);

// A printed bank voucher of the current month not paid yet: a record of
// that month with declaration feedback 3, payment feedback 0 and a voucher
// number.
bool UnpaidPrintedVoucher(svc::ISBInfo* sb);

// The payment menus a saved mode shows and hides (menu codes after the
// sub-application's code).
struct PayMenus {
    std::vector<std::string> show, hide;
};
PayMenus PayModeMenus(bool agreement);

}  // namespace pierdeck::settings
