// How the parameter centre's panels receive Pierdeck's settings pages: each
// Show export makes its page inside the panel whose window handle the centre
// gives, fills the panel with it, borderless, and shows it; the panel owns it.
#pragma once
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <string>

#include "subapp/views/framework/base_forms.h"

namespace pierdeck {

// The hint beside a password field under the password rule.
inline constexpr char kPasswordRuleHint[] = "（密码8-20位，由字母、数字和符号中的至少两种组成。）";

// A message of a settings page, through the user-interface service.
void SettingsSay(const std::string& text);
// A field's text without surrounding blanks.
std::string TrimmedText(const QLineEdit* edit);
// A masked field of at most 20 characters.
void MakePasswordEdit(QLineEdit* edit, const char* name);

// Fills the panel with the page and shows it (not modal).
void EmbedSettingsPage(QWidget* page, QWidget* panel);
// Tells the user that a settings page cannot be shown, and logs it.
void SettingsPageFailed(const std::string& label, const std::string& why);

template <class Page>
Page* ShowSettingsPage(QPointer<Page>* slot, uintptr_t panelHandle, const char* label) {
    try {
        QWidget* panel = viewfw::FindWidgetOfHandle(static_cast<winsys::HWND>(panelHandle));
        if (!panel) {
            SettingsPageFailed(label, "设置页面没有可放置的面板。");
            return nullptr;
        }
        auto* page = new Page(panel);
        if (slot) *slot = page;
        EmbedSettingsPage(page, panel);
        return page;
    } catch (const std::exception& e) {
        SettingsPageFailed(label, e.what());
        return nullptr;
    }
}

}  // namespace pierdeck
