// When, for which area code and for which sub-applications the area
// difference engine runs: once at start-up with the installation's area
// code, and again with the company's once a company is chosen, after a
// re-login, a company switch or a re-difference request.
#pragma once
#include <string>
#include <vector>

#include "portal/shell/difference/difference_impl.h"

namespace harrowport {

// The frame services the difference operations use besides the engine's.
class IAreaDiffFrame : public IDifferenceHost {
public:
    // The static parameter "areaCode".
    virtual std::string StaticAreaCode() = 0;
    // The main database's parameter "USEAREACODE" of group "DIFFERENCE" (empty when missing).
    virtual std::string UseAreaCodeParam() = 0;
    // A value of the current company's information ("GDS_SWGGDM", "ZONECODE", "XZQHDM").
    virtual std::string CompanyValue(const std::string& key) = 0;
    // Reload of the cached configuration files after a change.
    virtual void ReloadConfigFiles() = 0;
    // Re-reading of the global parameters and the network configuration.
    virtual void ReinitGlobalParameters() = 0;
    virtual void ReInitAppNetConfig() = 0;
    // The individuation value "title" of a sub-application, and the setter of its title.
    virtual std::string IndividuationTitle(const std::string& code, const std::string& current) = 0;
    virtual void SetSubAppTitle(const std::string& code, const std::string& title) = 0;
    // The sub-applications the running update replaced or added; false with
    // the error text when they cannot be listed.
    virtual bool DynLoadSubAppInfo(std::vector<std::string>& codes, std::string& error) = 0;
    // Rewrites the connection files of the codes, copying missing databases.
    virtual void ChangeDBC(const std::vector<std::string>& codes, bool copy) = 0;
    virtual bool LoadMessagesProc(const std::vector<std::string>& codes, std::string& error) = 0;
    virtual void CheckIndivSubAppUpgrade(const std::string& codesOneALine) = 0;
};

// Scopes of ApplyAreaDifferences.
enum TDiffScope { kDiffAll = 0, kDiffBaseApp = 1, kDiffSubApps = 2, kDiffMicroPortal = 3, kDiffNamed = 4 };

// The codes a scope processes, in order.
std::vector<std::string> DiffScopeCodes(IAreaDiffFrame& frame, int scope, const std::string& params);
bool ApplyAreaDifferences(IAreaDiffFrame& frame, int scope, unsigned options, const std::string& params,
                          bool& changed, bool useLastArea, const std::string& area);
bool doFirstDiffer(IAreaDiffFrame& frame);
// The area code of the second difference for the current company and the parameter text.
std::string SecondDifferAreaCode(IAreaDiffFrame& frame, const std::string& params);
bool doSecondDiffer(IAreaDiffFrame& frame, const std::string& params);
bool InitChangesSunApp(IAreaDiffFrame& frame);

// At most the first count characters of a UTF-8 text.
std::string Utf8Left(const std::string& text, size_t count);

}  // namespace harrowport
