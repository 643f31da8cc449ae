// The large icon of a program file as this desktop shows it: the icon of the
// desktop entry that starts the program, else the icon theme's picture for
// programs; saved as a 48 by 48 Windows icon file for an outside
// application's description.
#pragma once
#include <QImage>
#include <string>

namespace keelhub {

// The icon name or file the desktop shows for the program ('' when none):
// the Icon of the first desktop entry (desktop, the user's and the system's
// application menus) whose Exec starts that program file.
std::string DesktopEntryIcon(const std::string& programFile);

// The program's large icon (48 by 48): of the icon name or file given, else
// of its desktop entry, else the desktop's picture for any program; a null
// picture when none can be had.
QImage ProgramIconImage(const std::string& programFile, const std::string& iconName = {});

// Saves the program's icon into iconFile (its folder made); false, with
// nothing written, when no icon is found or it cannot be saved.
bool SaveProgramIcon(const std::string& programFile, const std::string& iconFile);

}  // namespace keelhub
