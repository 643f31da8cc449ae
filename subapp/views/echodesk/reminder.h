// The declaration reminder service of the system's maker: whether the
// company has subscribed to its reminders (asked over HTTP, configured in
// "ZZCPConfig.ini" section "sstx") and the subscription page dialog.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/winsys/window.h"
#include "subapp/views/framework/base_dialogs.h"

namespace echodesk {

// Every byte that is not an ASCII letter or digit as "%" and two upper-case
// hexadecimal digits.
std::string URLEncode(const std::string& text);
// The province's area code of a region code: its first two characters
// followed by "00" (a code shorter than three characters: all of it).
std::string ReminderAreaCode(const std::string& regionCode);
// The wait of a request: a time-out of 0 or less means the default of
// 2,000 ms (an unlimited wait would hang the view).
int ReminderTimeoutMs(int configured);
inline constexpr int kDefaultReminderTimeoutMs = 2000;
// The subscription-history query of a company.
std::string ReminderQueryUrl(const std::string& hisUrl, const std::string& regionCode, const std::string& djxh);

// One value of the subscription page's address: its UTF-8 text in Base64
// (standard alphabet), URL-encoded.
std::string SubscribePageValue(const std::string& text);
// The template with each "%s" in turn given the next value ("%%" is one
// "%"); a placeholder past the values stays empty.
std::string FillAddressTemplate(const std::string& addressTemplate, const std::vector<std::string>& values);

// One request: the method, headers "Accept-Language: zh-cn",
// "Content-Type: application/json" and the browser's user agent; TLS
// certificates are checked. The answer text, empty on a time-out, a status
// other than 200, an answer longer than maxBytes (0: the default limit of
// an answer) or any failure.
std::string HttpRequest(const std::string& url, const std::string& method, const std::string& body, int timeoutMs,
                        uint64_t maxBytes);

// 0 subscribed, 1 not subscribed, -1 not known (no registration number, no
// answer or an error, whose message goes to error). Reads "ZZCPConfig.ini"
// of the application's folder (iniFile when given).
int GetSSTXExistDY(const std::string& djxh, std::string& error, const std::string& iniFile = {});

// TfrmSBTXDY ("申报提醒订阅"): the service's subscription page.
class TfrmSBTXDY : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit TfrmSBTXDY(QWidget* owner = nullptr);
    QWidget* pnlWEB;
    std::string Params;
    int64_t MainFrameHandle = 0;
    // The page in pnlWEB, at the address the portal's subscription template
    // gives; without one (or without a browser) the panel says so.
    void ShowSMSForm();

private:
    void SayNoPage();
};

// The export's work: the dialog shown modally; true when it was shown.
bool ShowSBTXDYDialog(winsys::HWND appHandle, const std::string& params);

}  // namespace echodesk
