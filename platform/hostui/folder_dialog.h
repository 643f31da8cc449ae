// The program's one folder chooser: the user-interface service's folder
// dialog and the views' folder chooser both run it.
#pragma once
#include <QString>

namespace hostui {

// Asks for a folder in a dialog titled title (object name
// "SelectFolderDialog"). A root that names a folder keeps the choice inside
// it (empty: anywhere). folder holds the preselected folder on entry and the
// chosen one on return; false, with folder unchanged, when cancelled.
bool ChooseFolder(const QString& title, const QString& root, QString& folder);

}  // namespace hostui
