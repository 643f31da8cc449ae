// Messages and questions of the grid's column dialogs.
#include "subapp/views/framework/column_dialogs_ui.h"

#include "contracts/services/ui_service.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/view_services.h"

namespace viewfw {

// Builds the bottom-bar buttons and routes the column dialogs' messages and questions to the
// user-interface service, which is looked up at each call.
TITSSpeedButton* DialogButton(QWidget* parent, const QString& text, const char* name, int x, int width) {
    auto* b = new TITSSpeedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetCaption(text);
    b->setGeometry(x, 11, width, 30);
    return b;
}

void ColumnDialogMessage(const std::string& text) {
    if (auto ui = UIServiceOrNull()) {
        ui->ShowMessage(text);
    } else {
        svcbase::LogMessage("[ColumnDialogs]" + text);
    }
}

bool ColumnDialogAsk(const std::string& text) {
    auto ui = UIServiceOrNull();
    // Without a service the answer counts as no, so a caller must make "no" the branch that needs
    // no consent.
    return ui && ui->ShowQuestion(text, svc::kQuestionYesNo) == svc::kAnswerYes;
}

}  // namespace viewfw
