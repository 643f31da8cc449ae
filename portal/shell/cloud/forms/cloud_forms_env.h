// What the cloud dialogs need from the rest of the cloud backup and from the
// portal: the current company, the remembered account of this computer, the
// company fields of a usage record, the cloud log, the message boxes. The
// run state installs its routines with SetCloudFormsEnv; a routine nobody
// installed answers as for a company with nothing remembered.
#pragma once
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

class QTextEdit;
class QWidget;

namespace harrowport::cloud {

struct CloudFormsEnv {
    // The current company's name and taxpayer number (default: the portal's
    // company information, "QYMC" and the taxpayer number).
    std::function<std::string()> companyName;
    std::function<std::string()> taxNumber;
    // The remembered account of this computer: true with account and
    // password when the company's account is remembered.
    std::function<bool(std::string& account, std::string& password)> loadRememberedAccount;
    std::function<void(const std::string& account, const std::string& password, bool remember)> saveRememberedAccount;
    // Adds the company fields to a usage record's parameter array.
    std::function<void(nlohmann::json& params)> addCustomFields;
    // The current company's registration number, empty when unknown
    // (default: the company information's "DJXH", unknown when it equals
    // the taxpayer number).
    std::function<std::string()> currentDjxh;
    // The registration number the settings page's security button needs:
    // the current one, else that of the first bound record of the company
    // (default: the current one).
    std::function<std::string()> settingsDjxh;
    // The application's main form, which the dialogs stand over (default:
    // the kit's application window).
    std::function<QWidget*()> mainForm;
};

void SetCloudFormsEnv(CloudFormsEnv env);
const CloudFormsEnv& FormsEnv();

std::string CurrentCompanyName();
std::string CurrentTaxNumber();
std::string CurrentDjxh();
// The main form the dialogs are owned by; none before it exists.
QWidget* MainFormWindow();

// OrvixLib's information box and yes/no box.
void InfoBox(const std::string& text);
bool ConfirmBox(const std::string& text);
// One line to the cloud data log.
void CloudLogLine(const std::string& text);

// Loads rich text into the edit; text that cannot be read leaves the edit
// as it was (false).
bool LoadRichText(QTextEdit* edit, const std::string& rtf);

// The dialogs' window message that brings them to the front, posted to
// themselves with both parameters 1 when shown.
inline constexpr unsigned kCloudFrontMsg = 6025;
void BringToFront(QWidget* form);

}  // namespace harrowport::cloud
