// The automatic CA certificate set-up: in the background, the configured
// function "56888-97" runs once for every taxpayer the installation works
// for (the company, the agency or the personal login's companies, by
// edition); each step goes to the debug log, nothing to the user.
#pragma once
#include <string>
#include <vector>

namespace keelhub {

inline constexpr char kAutoCaSetFuncCode[] = "56888-97";

// 0 when every call succeeded, -1 otherwise.
int DoCallAutoCASet();
void GetAutoCASetNsrLst(std::vector<std::string>& list);
bool IsAgencyTypeUser();
// Starts DoCallAutoCASet on the asynchronous-call pool and returns at once.
void StartAutoSetHBLTCACert();
// Waits for the runs started so far. A seam for tests, which look at what
// a run did; the program lets them finish on their own.
void WaitAutoCASetRuns();

}  // namespace keelhub
