// The start-up migrations of configuration and data left by earlier
// versions or regional rules. Each runs once per installation (a done flag
// in the user configuration), except DeleteSXUpdateTools; none shows a
// message, and an exception ends only its own migration.
#pragma once

namespace pierdeck {

void DeleteSXUpdateTools();
void ModifyCryptType_JS();
void ModifyCryptType_HLJ();
// Marks the IDs of "BMDList.txt" as white-listed; each line is a bound value.
void SetNsrItemsBaiMingDan();
// Moves the remembered declaration password from the user configuration
// into the database: stored only enciphered (the platform manager's password
// coding), and taken out of the INI file once moved.
void TransferSBMMtoDB();
void ModifyDBBackupConfig();
void ClearNsrjcxxInUserConfig();

}  // namespace pierdeck
