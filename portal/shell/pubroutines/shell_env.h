// Small services of the shell: freeing a module library, the process PATH
// additions of the sub-applications, the company ID of a tax number, and the
// background job collector that outlives the start-up.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/asynccalls/async_calls.h"
#include "platform/winsys/module.h"

namespace harrowport {

// Calls the module's "FreeDLLProc" export (when it has one) and unloads it;
// nothing for a null handle; exceptions are swallowed.
void FreeModuleDll(winsys::ModuleHandle module);
// Deletes the object, swallowing any exception; false for null.
template <class T>
bool SafeFreeControl(T* control) {
    if (!control) return false;
    try {
        delete control;
    } catch (...) {
    }
    return true;
}

// Adds the folder to the process variable PATH unless it is already one of
// its entries; RemovePathEnv removes every entry equal to it.
void AddPathEnv(const std::string& folder);
void RemovePathEnv(const std::string& folder);

// The company ID ("qyid" of the first company) that the account service
// knows for a tax number; empty when none, or when no account service is
// installed (logged).
void GetQyidByNsrsbh(const std::string& nsrsbh, bool agency, std::string& qyid);

// Jobs that run in the background beside the shell (clearing old logs).
// Finishing cancels the jobs not begun and waits for the others; the
// process-wide instance finishes when the program ends.
class BackgroundJobs {
public:
    ~BackgroundJobs() { Finish(); }
    void Add(std::function<int()> job);
    void Finish();
    size_t Pending();

private:
    std::mutex mutex_;
    std::vector<asynccalls::IAsyncCall> calls_;
};
BackgroundJobs& GetBackgroundAsyncCalls();

}  // namespace harrowport
