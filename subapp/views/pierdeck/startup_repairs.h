// Repairs of the withholding database that every start runs: the company
// identifier -1 an older import left, and the declaration identifiers of
// 201706 for Shanghai companies from the file the installation ships.
// Failures are logged, never shown.
#pragma once
#include <string>

#include "contracts/services/db_mechanism.h"

namespace pierdeck {

// Replaces KJYWRID -1 when the only valid company row carries it: the two
// updates and the deletes of every table run in one transaction, so a
// failure leaves the database as it was. True when it repaired.
bool AmendKJYWRID(svc::IDBMechanism* con);

// The region "31" repair of SBZB from "AppComs\Difference\31\WYSBH.txt"
// under the sub-application folder; runs until it once went through (user
// configuration [RepairDeclareInfos] Repaired2). Values are bound.
void RepairDeclareInfos();

}  // namespace pierdeck
