// The add-company guide's switches and the choice of its pages: which pages a
// guide type shows in each edition, read from the caller's parameter string
// and the installation's settings. Plain C++, no widgets.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace keelhub {

// The guide switches, copied into the guide and into every page.
struct TConrtolParams {
    bool GatherPersonInfo = true;
    bool DisplayXzqh = false;
    bool AutoReg = false;
    int32_t PhoneVerifyType = 0;
    bool VerifyPhone = true;
    bool AllowEmptyPhone = true;
    bool DisplayKTZT = true;
    bool DisplayAppInitPWD = true;
    bool DisplayJSSJXX = true;
    bool NetworkUnavailable = false;
    bool LoadAllCompany = false;
    uint8_t GuideType = 0;  // 0 first registration, 1 add, 2 person only, 3 own user data
    std::string Params;     // the caller's parameter string, unchanged
    bool ForceVerifyYZM = false;
    bool DisplayHymc = false;
    int32_t RegGuideMode = 0;
    bool AutoRegPerson = false;
    std::string Edition;    // "10", "50" or "100" as the installation says
};

// The guide's five page kinds.
enum class GuidePageKind { Company, TaxClerk, PersonalUser, Contact, Agency };

// The caption shown in the guide's title area for a page kind.
std::string GuidePageCaption(GuidePageKind kind);

// Tells whether one of the update servers answers (the guide's network test).
using GuideNetworkProbe = std::function<bool()>;
// Installs the probe; without one the network counts as available and a
// debug line says the test could not be made.
void SetGuideNetworkProbe(GuideNetworkProbe probe);

// Reads every switch from the parameter string, the main application's
// individuation settings and the portal's system configuration, then tests
// the network where the guide type needs it.
TConrtolParams LoadGuideParams(const std::string& params);

// The pages of a guide, in order; empty when the guide type shows none in
// the edition (the guide is then not shown).
std::vector<GuidePageKind> BuildGuidePageKinds(const TConrtolParams& p);

// Integer value of a setting text; def when it is not a number.
int32_t GuideParamInt(const std::string& text, int32_t def);

}  // namespace keelhub
