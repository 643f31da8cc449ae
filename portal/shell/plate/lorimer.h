// The upgrade plates shown at start-up: the pictures every application ships
// for its installed version and the user has not seen, shown in one run of
// the plate program "Startup/Lorimer/Lorimer.exe", then marked as shown.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "contracts/values/object.h"
#include "portal/shell/plate/upgrade_config.h"

namespace harrowport {

// Files of the plate program below the installation folder.
struct LorimerFiles {
    std::string folder;    // ".../Startup/Lorimer/"
    std::string program;   // folder + "Lorimer.exe"
    std::string templ;     // folder + "TemplateConfig.xml"
    std::string output;    // folder + "LorimerConfig.xml"
};
LorimerFiles GetLorimerFiles();

// Shows the plates of the main frame's application and of every enabled
// sub-application, waits for the plate program to end and marks the chosen
// version sections as shown (only when the program could be started). Nothing happens when the plate folder, the
// program or the template is missing, or when no picture is found. A
// template that cannot be loaded or has no Display throws std::exception
// before anything is shown or marked.
void ShowLorimer();

// Writes the output configuration for the pictures and runs the plate
// program with " --ConfigFile=LorimerConfig.xml --DisplayName=DisplayMain",
// waiting until it ends. Only the program inside the installation is run.
// True when the program ran (its exit code is not looked at).
bool RunLorimer(const std::vector<std::string>& pictures);

// Appends page n of pages: its page buttons (when the row fits), its plate
// definition (when the picture exists) and its plate on the first display.
void AddPlatePage(bool fits, int pages, int pageNo, int left, const std::string& picture,
                  const std::shared_ptr<IXMLUpgradeConfigType>& config, const std::string& plateName);

// A deadline text as a date: the short date form "yyyy/m/d", else year,
// month and day at character positions 1-4, 6-7 and 9-10. False when it is
// neither.
bool DeadLineToDate(const std::string& text, portal::TDateTime& date);

// Orders version texts part by part between the dots: parts that are both
// numbers compare as numbers (3.9 < 3.10), others as upper-case text; a
// version that is a prefix of the other is the lesser. <0, 0, >0.
int CompareVersionText(const std::string& a, const std::string& b);

// The version section of the plate list chosen for the installed version:
// the latest section that begins with the version's first part, is not later
// than the version and whose "DeadLine" (if readable) is not before today.
// Empty when none qualifies or the file has no sections.
std::string ChooseVersionSection(const std::string& iniFile, const std::string& version);

}  // namespace harrowport
