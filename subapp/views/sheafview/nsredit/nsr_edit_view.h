// The taxpayer edit form and the identity-number change dialog as the
// taxpayer list opens them: each shows its dialog modally and answers
// whether the person was saved or changed.
#pragma once
#include "contracts/services/nsr_item.h"
#include "contracts/services/tax_nsr_manager.h"

namespace sheafview {

// Modes of the edit form.
inline constexpr int kNsrEditAdd = 0;
inline constexpr int kNsrEditModify = 1;
// The answer of a save by the form's "保存" (the dialog's OK result).
inline constexpr int kNsrEditSaved = 1;

// Opens the taxpayer edit form modally: (nullptr, kNsrEditAdd) adds a
// person, (the list's item, kNsrEditModify) changes one. The form works on a
// copy of the item and copies the saved values back only after a successful
// save. The domestic or foreign layout follows SFJWRY of the taxpayer
// manager's current query condition. Answers kNsrEditSaved when the person
// was saved (the list then shows it), anything else when not.
int ShowNsrEditView(svc::INsrItem* item, int mode);

// Opens the change of identity number dialog over the manager's persons;
// true when a person's number was changed.
bool ShowNsrChangeID(svc::ITaxNsrManager* manager);

}  // namespace sheafview
