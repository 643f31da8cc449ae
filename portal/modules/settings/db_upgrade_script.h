// The portal database's upgrade at start-up: the schema is completed, then
// every section of the shipped upgrade script that has not run on this
// database runs once, each in one transaction, and is marked as run in the
// portal's parameter table.
#pragma once
#include <functional>
#include <string>

namespace keelhub {

// Script file below the installation folder.
inline constexpr const char* kMainDBUpScript = "AppComs/DB/MainDBUpScript.ini";
// Parameter kind of the run marks; the key is the section name.
inline constexpr const char* kUpdateMarkKind = "OrvixUPDATE";

// True when the schema is complete and every pending section ran. False with
// the error text of the last failed database call (or of the failure that
// ended the run) in errorText; a failed section is rolled back, unmarked,
// and no later section runs.
bool UpdateOrvixData(std::string& errorText);

// Called with the section's name once its transaction is open, before its
// first statement (tests make a section fail there). Empty: none.
void SetUpgradeSectionObserver(std::function<void(const std::string& section)> observer);

}  // namespace keelhub
