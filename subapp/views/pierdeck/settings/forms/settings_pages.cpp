#include "subapp/views/pierdeck/settings/forms/settings_pages.h"

#include <QTabWidget>

#include "contracts/services/ui_service.h"
#include "platform/winsys/text.h"
#include "portal/kit/hosted_pages.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/view_services.h"

namespace pierdeck {

void EmbedSettingsPage(QWidget* page, QWidget* panel) { kit::EmbedPage(page, panel); }

viewfw::TITSSpeedButton* MakeToolButton(viewfw::Tfrm_DKDJCustomForm* page, const char* name, const char* caption) {
    auto* b = new viewfw::TITSSpeedButton(page->pnlToolBar);
    b->setObjectName(QString::fromLatin1(name));
    b->SetCaption(QString::fromUtf8(caption));
    // Inside the page's 30-pixel tool bar, whole.
    b->setGeometry(8, kToolButtonTop, 80, 28);
    return b;
}

ModeOption MakeModeOption(QWidget* parent, const char* panelName, const char* radioName, const char* caption,
                          const char* note, int y, int height) {
    ModeOption o;
    o.panel = new kit::TPlovaPanel(parent);
    o.panel->setObjectName(QString::fromLatin1(panelName));
    // Within the parameter centre's host area (640 wide).
    o.panel->setGeometry(24, y, 600, height);
    o.radio = new QRadioButton(QString::fromUtf8(caption), o.panel);
    o.radio->setObjectName(QString::fromLatin1(radioName));
    o.radio->setGeometry(12, 8, 400, 24);
    // The page checks one and unchecks the other itself.
    o.radio->setAutoExclusive(false);
    o.text = new QLabel(QString::fromUtf8(note), o.panel);
    o.text->setGeometry(34, 34, 556, height - 40);
    o.text->setWordWrap(true);
    o.text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return o;
}

QWidget* MakeModeSheet(viewfw::Tfrm_DKDJCustomForm* page, QTabWidget*& pages, const char* caption,
                       int contentHeight) {
    pages = new QTabWidget(page->pnlClient);
    pages->setObjectName(QStringLiteral("pgConfig"));
    // Within the parameter centre's page area (640 wide); the bar of the tabs
    // (its size is known only once shown, 30 pixels at most) comes on top of
    // the options.
    pages->setGeometry(8, 8, 624, contentHeight + 40);
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("tsConfig"));
    pages->addTab(sheet, QString::fromUtf8(caption));
    return sheet;
}

void ChooseModeOption(const ModeOption& chosen, const ModeOption& other) {
    chosen.radio->setChecked(true);
    other.radio->setChecked(false);
    // The panel paints its own frame (a style sheet border never shows on
    // it): one pixel in the border colour, light blue round the choice.
    chosen.panel->SetBorderWidth(1);
    chosen.panel->SetBorderColor(kChosenModeBorder);
    other.panel->SetBorderWidth(1);
    other.panel->SetBorderColor(vcl::clHighlightText);
}

void SettingsSay(const std::string& text) {
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(text);
}

std::string TrimmedText(const QLineEdit* edit) { return winsys::Trim(edit->text().toStdString()); }

void MakePasswordEdit(QLineEdit* edit, const char* name) {
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(20);
}

void SettingsPageFailed(const std::string& label, const std::string& why) {
    svcbase::LogMessage("[" + label + "]" + why);
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(why);
}

}  // namespace pierdeck
