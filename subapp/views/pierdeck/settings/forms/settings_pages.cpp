#include "subapp/views/pierdeck/settings/forms/settings_pages.h"

#include <QLayout>
#include <QVBoxLayout>

#include "contracts/services/ui_service.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/view_services.h"

namespace pierdeck {

void EmbedSettingsPage(QWidget* page, QWidget* panel) {
    page->setParent(panel);
    page->setWindowFlags(Qt::Widget);
    // A layout keeps the page on the panel's whole client area as it resizes.
    QLayout* layout = panel->layout();
    if (!layout) {
        layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(page);
    page->show();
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
