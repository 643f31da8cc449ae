// Basalt's runtime services for the login and account code.
#include "platform/basalt/runtime.h"

#include <mutex>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"

namespace basalt {
namespace {
// Reads the current user and company from the process-wide bags and routes message boxes and
// splash text to installed hooks. The hooks share one mutex, held only while a hook is stored or
// copied. The captioned and detailed boxes fall back to InfoMsgBox, which itself falls back to a
// logged warning and an answer derived from the style, so callers get a button value with or
// without a GUI.
std::mutex g_runtimeHookLock;
TextMessagePresenter g_textPresenter;
DetailMessagePresenter g_detailPresenter;
CaptionMessagePresenter g_captionPresenter;
SplashHooks g_splashHooks;
}  // namespace

CurUserInfo GetCurUserInfo() {
    // The bag is fetched anew on each call and not kept, since SetUserInfoVO can replace it and
    // free the earlier one.
    portal::TDataVO* user = GetUserInfoVO();
    return {user->getStringParameter("CZY_DM", ""), user->getStringParameter("PWD", ""),
            user->getStringParameter("USERKEY", "")};
}

CurCompanyInfo GetCurCompanyInfo() {
    portal::TDataVO* company = GetCompanyInfoVO();
    return {company->getStringParameter("QYID", ""), company->getStringParameter("NSRSBH", "")};
}

std::string GetCurMainCompany() { return GetUserInfoVO()->getStringParameter("MAINID", ""); }

std::string GetOrvixStaticParam(const std::string& key, const std::string& def) {
    return GetSysConfigParam("StaticParam", key, def);
}

void SetTextMessagePresenter(TextMessagePresenter presenter) {
    std::lock_guard<std::mutex> lock(g_runtimeHookLock);
    g_textPresenter = std::move(presenter);
}

int InfoMsgBox(const std::string& text, int style) {
    TextMessagePresenter p;
    {
        std::lock_guard<std::mutex> lock(g_runtimeHookLock);
        p = g_textPresenter;
    }
    // Called after the lock is released: the mutex is not recursive, so a presenter that opens
    // another box or installs a hook would otherwise deadlock, and an open box would hold up other
    // threads.
    if (p) return p(text, style);
    Warn("0", "[Basalt.InfoMsgBox]无法显示提示（没有注册提示框）：" + text);
    return SafeButtonOfStyle(style);
}

void SetCaptionMessagePresenter(CaptionMessagePresenter presenter) {
    std::lock_guard<std::mutex> lock(g_runtimeHookLock);
    g_captionPresenter = std::move(presenter);
}

int InfoMsgBoxCaption(const std::string& text, const std::string& caption, int style) {
    CaptionMessagePresenter p;
    {
        std::lock_guard<std::mutex> lock(g_runtimeHookLock);
        p = g_captionPresenter;
    }
    if (p) return p(text, caption, style);
    // The caption is dropped on this path, while the style still decides the buttons.
    return InfoMsgBox(text, style);
}

void SetDetailMessagePresenter(DetailMessagePresenter presenter) {
    std::lock_guard<std::mutex> lock(g_runtimeHookLock);
    g_detailPresenter = std::move(presenter);
}

int InfoMsgBoxDetail(const std::string& text, const std::string& detail, int detailKind, int style) {
    DetailMessagePresenter p;
    {
        std::lock_guard<std::mutex> lock(g_runtimeHookLock);
        p = g_detailPresenter;
    }
    if (p) return p(text, detail, detailKind, style);
    // Neither detail nor detailKind reaches the plain box or its log line.
    return InfoMsgBox(text, style);
}

void SetSplashHooks(SplashHooks hooks) {
    std::lock_guard<std::mutex> lock(g_runtimeHookLock);
    g_splashHooks = std::move(hooks);
}

void SplashStatus(const std::string& text) {
    std::function<void(const std::string&)> f;
    {
        std::lock_guard<std::mutex> lock(g_runtimeHookLock);
        // Only the status hook is copied and tested, so a SplashHooks with status but no close is
        // valid; CloseSplash then does nothing.
        f = g_splashHooks.status;
    }
    if (f) f(text);
}

void CloseSplash() {
    std::function<void()> f;
    {
        std::lock_guard<std::mutex> lock(g_runtimeHookLock);
        f = g_splashHooks.close;
    }
    if (f) f();
}

void WriteLog(const std::string& text) { Info("0", text); }

}  // namespace basalt
