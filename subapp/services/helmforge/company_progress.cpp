// Progress steps of the company flows.
#include "subapp/services/helmforge/company_progress.h"

#include "subapp/services/svcbase/default_progress_view.h"

namespace helmforge {

svc::Ref<svc::IProgressView> ProgressOrDefault(svc::IProgressView* view) { return svcbase::ProgressOrDefault(view); }

// The generator is seeded once, on the first call with a positive n, and shared by later calls, so
// draws continue one sequence.
int Random(int n) {
    if (n <= 0) return 0;
    static std::mt19937 gen{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, n - 1)(gen);
}

}  // namespace helmforge
