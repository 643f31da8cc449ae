// The CA common check: whether CA applies to a taxpayer (local list of tax
// offices, then the server's XJCACHECK task), the CA notice, the PIN prompt,
// the device check and signing through the CA control, with per-taxpayer
// state for the life of the object. The user-facing steps go through a
// replaceable interface so the logic runs without a display.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "contracts/portal/ca_common_check.h"
#include "portal/common/view_model_define.h"

namespace keelhub {

// Answers of the CA notice.
inline constexpr int kCaNoticeUseCA = 6;     // "CA申报"
inline constexpr int kCaNoticeOrdinary = 7;  // "普通申报"
inline constexpr int kCaNoticeCancel = 2;    // closed with the title bar button

struct TCaUserInterface {
    std::function<int()> showNotice;
    std::function<bool()> showDriverHelp;
    // True when confirmed; pin receives the text typed (at least 4 characters).
    std::function<bool(const std::string& title, const std::string& prompt, std::string& pin)> promptPin;
    std::function<void(const std::string& text)> splashStatus;
    std::function<void()> closeSplash;
};
// The dialogs unit installs the real ones (InstallCaDialogs); tests script them.
void SetCaUserInterface(TCaUserInterface ui);
bool HasCaUserInterface();

// The tax office code of the company with that taxpayer number; empty when
// no company has it. The company services replace the default, which knows
// only the current company (its "QYSBH" and "SWJGDM" values).
using CaTaxOfficeLookup = std::function<std::string(const std::string& nsrsbh)>;
void SetCaTaxOfficeLookup(CaTaxOfficeLookup lookup);

struct TNsrCACheckInfo {
    std::string Nsrsbh;
    std::string Pin;
    bool DefaultPinChanged = false;
    bool ServerAsked = false;
    bool UseCA = true;
    bool NoticeAnswered = false;
    bool CARequired = false;
    std::string OldNsrsbh, NewNsrsbh;
};

class TCACheck_XJ : public portal::TCustomInfExObject, public portal::ICACommonCheck {
public:
    TCACheck_XJ();
    int32_t QueryInterface(std::string_view iid, void** out) override;

    bool CheckNsrCAState(const std::string& nsrsbh) override;
    int CAValidateLogin(const std::string& nsrsbh, std::string& funcParams) override;
    int CASignData(const std::string& nsrsbh, std::string& data, std::string& signature, std::string& certificate,
                   std::string& funcParams) override;

    static bool IsControlRegistered();
    // 0 the device holds the taxpayer's certificate and the PIN is right;
    // -2 no control, driver or device; -1 any other failure (message).
    int CheckDZ_ZJCa(const std::string& nsrsbh, const std::string& pin, bool resetDefaultPin, std::string& message);
    bool SignData(const std::string& nsrsbh, const std::string& pin, std::string& data, std::string& signature,
                  std::string& certificate, std::string& message);
    // True when CA is required: the tax office is on the local list, the
    // server says so, or the server could not be asked (fails closed).
    bool IsValidateCAFromServer(const std::string& nsrsbh, std::string& oldNsrsbh, std::string& newNsrsbh);
    bool IsInLocalCAList(const std::string& nsrsbh);
    bool PromptPin(const std::string& title, const std::string& nsrsbh, std::string& pin);

    bool Enabled() const { return enabled_; }
    // The reason the last server question failed; empty when it answered.
    const std::string& LastServerError() const { return serverError_; }
    const TNsrCACheckInfo* StateOf(const std::string& nsrsbh) const;

private:
    TNsrCACheckInfo& State(const std::string& nsrsbh);

    std::map<std::string, TNsrCACheckInfo> states_;  // key: upper-case number
    TNsrCACheckInfo* current_ = nullptr;
    bool enabled_ = false;
    bool forcedNotice_ = false;
    std::string serverError_;
};

// The export bodies: the one check of the process, kept in the main-frame
// bag under "_CACommonCheck". *out receives a counted reference.
bool GetCACommonCheck(portal::ICACommonCheck** out);
void FreeCACommonCheck();

}  // namespace keelhub
