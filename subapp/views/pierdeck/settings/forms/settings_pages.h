// How the parameter centre's panels receive Pierdeck's settings pages: each
// Show export makes its page inside the panel whose window handle the centre
// gives, fills the panel with it, borderless, and shows it; the panel owns it.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <string>

#include "portal/kit/plova_panel.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/its_speed_button.h"

class QTabWidget;

namespace pierdeck {

// The hint beside a password field under the password rule.
inline constexpr char kPasswordRuleHint[] = "（密码8-20位，由字母、数字和符号中的至少两种组成。）";

// A message of a settings page, through the user-interface service.
void SettingsSay(const std::string& text);
// A field's text without surrounding blanks.
std::string TrimmedText(const QLineEdit* edit);
// A masked field of at most 20 characters.
void MakePasswordEdit(QLineEdit* edit, const char* name);

// The top of a 28-pixel tool button in a page's tool bar (30 pixels high).
inline constexpr int kToolButtonTop = 1;
// The page's tool button of that name and caption, left in its tool bar.
viewfw::TITSSpeedButton* MakeToolButton(viewfw::Tfrm_DKDJCustomForm* page, const char* name, const char* caption);

// One choice of a mode page: a bordered panel holding its radio button and
// the text that explains it.
struct ModeOption {
    kit::TPlovaPanel* panel = nullptr;
    QRadioButton* radio = nullptr;
    QLabel* text = nullptr;
};
ModeOption MakeModeOption(QWidget* parent, const char* panelName, const char* radioName, const char* caption,
                          const char* note, int y, int height = 80);
// A page's one sheet of that caption on its client, tall enough for
// contentHeight pixels of its controls; they go on the sheet (left edge
// kSheetOptionLeft).
QWidget* MakeModeSheet(viewfw::Tfrm_DKDJCustomForm* page, QTabWidget*& pages, const char* caption,
                       int contentHeight);
inline constexpr int kSheetOptionLeft = 8;
// The light blue frame of the chosen option (blue, green, red bytes).
inline constexpr vcl::TColor kChosenModeBorder = 16308362;   // #8AD8F8
// Checks the chosen option and frames its panel in kChosenModeBorder; the
// other is unchecked, its frame in the highlighted-text colour.
void ChooseModeOption(const ModeOption& chosen, const ModeOption& other);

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
