/*
 * Gives the cloud dialogs their surroundings through one process-wide CloudFormsEnv. The accessors
 * for company, taxpayer number, registration number and main form ask the installed routine first
 * and fall back on the portal or the kit when it is unset. The message boxes, the log line and the
 * rich-text loader go straight to their libraries.
 */
#include "portal/shell/cloud/forms/cloud_forms_env.h"

#include <QTextEdit>
#include <QWidget>

#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/cloudstore/cloud_log.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/cloud/forms/cloud_rich_text.h"

namespace harrowport::cloud {

namespace {
CloudFormsEnv& Env() {
    static CloudFormsEnv env;
    return env;
}
constexpr int kMbIconInformation = 0x40;
constexpr int kMbYesNoQuestion = 0x04 | 0x20;
constexpr int kIdYes = 6;
}  // namespace

// Replaces the whole set: a routine left unset in the new one goes back to its default, even if an
// earlier call had installed it.
void SetCloudFormsEnv(CloudFormsEnv env) { Env() = std::move(env); }
const CloudFormsEnv& FormsEnv() { return Env(); }

std::string CurrentCompanyName() {
    if (Env().companyName) return Env().companyName();
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    return company ? company->getStringParameter("QYMC", "") : std::string();
}

std::string CurrentTaxNumber() {
    if (Env().taxNumber) return Env().taxNumber();
    return basalt::GetCurCompanyInfo().taxNumber;
}

std::string CurrentDjxh() {
    if (Env().currentDjxh) return Env().currentDjxh();
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    const std::string djxh = company ? company->getStringParameter("DJXH", "") : std::string();
    // A "DJXH" equal to the taxpayer number counts as unknown: with both "123" the answer is
    // empty.
    return djxh == CurrentTaxNumber() ? std::string() : djxh;
}

QWidget* MainFormWindow() { return Env().mainForm ? Env().mainForm() : kit::ApplicationWindow(); }

void InfoBox(const std::string& text) { basalt::InfoMsgBox(text, kMbIconInformation); }

bool ConfirmBox(const std::string& text) { return basalt::InfoMsgBox(text, kMbYesNoQuestion) == kIdYes; }

void CloudLogLine(const std::string& text) { cloudstore::CloudLogText(text); }

bool LoadRichText(QTextEdit* edit, const std::string& rtf) {
    try {
        // The conversion runs before setHtml, so a RichTextError leaves the edit untouched; other
        // exceptions pass to the caller.
        edit->setHtml(QString::fromStdString(RichTextToHtml(rtf)));
        return true;
    } catch (const RichTextError&) {
        return false;
    }
}

void BringToFront(QWidget* form) {
    form->raise();
    form->activateWindow();
}

}  // namespace harrowport::cloud
