// Whether the tax office may hold a declaration, read from the stored rows:
// a network sending awaiting its answer or accepted (SBFSJLB), a declared
// record (SBZB SBBZ 2) or a file exported for medium declaration and not
// taken back. A declaration the office voided (SBZFB ZT 1) holds nothing.
// The declaration service, the declaration records and the month deletion
// share it, so that none of them lets a held month be sent twice.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/services/db_mechanism.h"

namespace globalvars {

// Weakest first: a caller that finds several reports the strongest.
enum class DeclareHold { None, Exported, Pending, Accepted };

// Every declaration of the agent's month and report, and every sending of
// the month under whatever number. Raises std::runtime_error when the
// tables cannot be read.
DeclareHold MonthDeclareHold(svc::IDBMechanism* con, int64_t agent, const std::string& sdyf, const std::string& bblb);
// One declaration: its row (by key) and the sendings of its number.
DeclareHold DeclarationHold(svc::IDBMechanism* con, int64_t agent, const std::string& sdyf, const std::string& bblb,
                            int sblx, int sbcs);
// The sendings of one declaration number alone.
DeclareHold SendingHold(svc::IDBMechanism* con, int64_t agent, const std::string& wysbh);

// Why a held declaration may not be deleted; empty for None.
std::string DeclareHoldDeletionText(DeclareHold hold);

}  // namespace globalvars
