// The modal dialogs the taxpayer list opens, by their entries: the person
// edit form (nsredit/), the batch change, the function description, the
// declared information download and the abnormal identity card person.
#pragma once
#include <string>

#include "contracts/services/nsr_items.h"
#include "contracts/services/tax_nsr_manager.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_view.h"

class QWidget;

namespace sheafview {

// Opens the person edit form (ShowNsrEditView) for a new person (nullptr,
// kNsrEditAdd) or for the given one (kNsrEditModify); true when it saved.
bool OpenNsrEditView(svc::INsrItem* person, int mode);

// The import wizard's file page over the taxpayer manager's columns: true
// with the file's kind (0 workbook, 1 text file, the kind of its import
// rule) and name when the clerk confirmed.
bool SelectNsrImportFile(const std::string& title, svc::ITaxNsrManager* manager, int& fileKind,
                         std::string& fileName, QWidget* owner = nullptr);

// What the batch change dialog answers: the property, its value as text,
// and whether the change of the employment date also makes the persons
// normal again with no departure date.
struct TNsrPlxgResult {
    std::string propName;
    std::string value;
    std::string format;
    bool resetDeparture = false;
};
// The batch change dialog ("批量修改") over the selected persons; true on OK.
bool ExecuteNsrPlxg(svc::ITaxNsrManager* manager, svc::INsrItems* persons, TNsrPlxgResult& result,
                    QWidget* owner = nullptr);

// The function description; with firstTimeOnly only once per withholding
// agent.
void ShowGNSMView(bool firstTimeOnly);

// The declared information download; the dialog's result (1 OK, 2 cancel).
int ShowDownLoadSbxx();

// Adds a person with an abnormal identity card; true when one was saved.
bool ShowAddSFZYCRYView();

}  // namespace sheafview
