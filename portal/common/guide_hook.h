// The door through which the company selection opens the add-company guide
// ("Mirova － 向导") without naming the guide's code: the guide installs its
// entry when the module library loads; callers run it through the hook.
#pragma once
#include <cstdint>
#include <string>

namespace portal {

enum class GuideAnswer {
    Ok,         // the guide ended with OK, was not needed, or had no page
    Cancelled,  // the user cancelled the guide
    Error       // the guide could not run (message says why)
};

// appHandle: the application handle the exports receive. params: the guide's
// parameter string ("guideType", "ForceVerifyYZM", "MainCode", ...); after a
// shown guide it comes back with "newqyid" (empty when no company was made).
using ShowGuideHook = GuideAnswer (*)(intptr_t appHandle, std::string& params, std::string& message);

// Installs (or, with nullptr, removes) the guide's entry; the last one wins.
void SetShowGuideHook(ShowGuideHook hook);
ShowGuideHook GetShowGuideHook();

// Runs the installed entry; without one answers Error with
// "添加企业向导未提供，无法新增企业。" and leaves params as it was.
GuideAnswer RunShowGuideHook(intptr_t appHandle, std::string& params, std::string& message);

}  // namespace portal
