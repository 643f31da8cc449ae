// The insurance platform's exchanges as the health insurance views and the
// declaration call them: J059 (credential), J024 (download of the month's
// policies) and J025 (upload of the month's deductions after a declaration).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/ui_service.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/tallyforge/insplat_exchange.h"

namespace tallyforge::insplat {

// The listing's progress in the caller's view (which the caller shows): one
// step per policy, the caption naming the kind and the count.
inline void ListingProgress(svc::IProgressView* view, const char* kind, int count) {
    if (!view || count <= 0) return;
    view->SetMax(count - 1);
    for (int i = 0; i < count; ++i) {
        view->SetPosition(i);
        view->SetCaption("正在加载[" + std::string(kind) + "]信息[" + std::to_string(i + 1) + "/" +
                         std::to_string(count) + "]，请稍等...");
    }
}

inline constexpr const char* kDownloadPoliciesCaption = "正在下载保单信息，请稍等";

// An exchange's progress in the caller's view (a default one when it passes
// none): shown with its caption at 0 of 100, ended on every path.
class DownloadProgress {
public:
    explicit DownloadProgress(svc::IProgressView* view, const char* caption = kDownloadPoliciesCaption)
        : DownloadProgress(svcbase::ProgressOrDefault(view), caption) {}
    DownloadProgress(svc::Ref<svc::IProgressView> view, const char* caption) : view_(std::move(view)) {
        view_->Show(caption, 100, "进度");
        view_->SetMax(100);
    }
    ~DownloadProgress() { view_->Close(); }
    DownloadProgress(const DownloadProgress&) = delete;
    DownloadProgress& operator=(const DownloadProgress&) = delete;
    std::function<void(int)> Step() {
        return [v = view_](int position) { v->SetPosition(position); };
    }

private:
    svc::Ref<svc::IProgressView> view_;
};

// Hands a failure's error number to a caller that asks for it (code may
// be null): the managers put it into their error list with the text, so a
// caller reads the number the failing service gave, not a flattened one.
inline void InsplatFailCode(int* code, int number) {
    if (code) *code = number;
}

// Credential kinds (PZLX).
inline constexpr int kSfpzHealth = 0;
inline constexpr int kSfpzPension = 1;

// Posts a platform request (code, JSON body) with the credential. The
// credential and ID numbers travel in it: only a TLS address of the
// communication file is used. 0 with the answer, or -1 with the message;
// answerUnknown tells a failure after the request went out with no answer
// read (the platform may hold it) from a refusal or a request never sent;
// errorCode hears the network manager's error number.
int InsplatPlatformPost(const std::string& code, const std::string& body, const SfpzInfo& cred, std::string& answer,
                        std::string& message, bool* answerUnknown = nullptr, int* errorCode = nullptr);

// Whether the month's upload may go out, by its stored credential row: 0
// yes; 1 when the platform took it already (nothing to send); -1 with the
// message when it must not go: inside a caller's open transaction (whose
// rollback would take the mark back), or after a post whose answer was
// never recorded.
int InsplatUploadAllowed(const SfpzInfo& stored, std::string& message);
// Posts a month's upload of deductions (J025, J061) once: the month is
// marked posted before the request goes out and the platform's answer is
// recorded after it; tag names the operation in the log.
int InsplatUploadOnce(const std::string& code, const std::string& tag, int kjywrid, const std::string& sdyf, int pzlx,
                      const SfpzInfo& cred, const std::string& body, std::string& message,
                      int* errorCode = nullptr);

// J059: obtains the month's credential of the kind for the current company
// and stores it. password: the MD5 digest of the declaration password when
// the company's CA type is "0006", else empty. 0 or -1 with the message
// (and its error number in code).
int DownLoadSFPZInfo(const std::string& password, int pzlx, std::string& message, int* code = nullptr);

// J024: downloads the current month's policies of the current company,
// replaces the stored download and hands the policies back. step, when
// given, hears how far it got (10 credential, 50 answer, 60 saving, 100 done).
// An answer that is no JSON object fails with an empty message: only the
// log says so.
int DownLoadSYJKBXXX(std::vector<ZbxPolicy>& items, std::string& message,
                     const std::function<void(int)>& step = {}, int* code = nullptr);

// J025: reports the month's SB0603 health insurance schedules. Meant to be
// called after the month's declaration was accepted, with its declaration
// time ("yyyy-MM-dd HH:mm:ss") as fbscsj. Nothing to report, or the month
// was reported already: 0 without a request. The month's mark in the
// database sends it once (InsplatUploadOnce).
int UpLoadSYJKBXXX(const std::string& fbscsj, std::string& message, int* code = nullptr);
// The same for the company and month given (an accepted declaration's).
int UpLoadSYJKBXXXOf(int kjywrid, const std::string& sdyf, const std::string& fbscsj, std::string& message,
                     int* code = nullptr);

}  // namespace tallyforge::insplat
