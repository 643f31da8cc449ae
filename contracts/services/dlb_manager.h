// IDLBManager: the agency edition's manager: the income month and its
// declaration records of every agent, the agents' registration information,
// and switching the sub-application to another withholding agent.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/business_object.h"
#include "contracts/services/declare_info.h"
#include "contracts/services/error_info.h"
#include "contracts/services/ui_service.h"

namespace svc {

class IDLBManager : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{50A00CBA-1FA9-492B-8909-C16CA2F00658}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual std::string GetSDYF() = 0;
    virtual Ref<IDeclareInfos> GetDeclareInfos() = 0;
    // When set, ReSetDKDJGlobalVar writes the agent's data back at its end.
    virtual bool GetWriteBack() = 0;
    virtual int GetTag() = 0;   // kept for callers
    // A month other than the kept one reloads the declaration records.
    virtual void SetSDYF(const std::string& month) = 0;
    virtual void SetWriteBack(bool v) = 0;
    virtual void SetTag(int v) = 0;
    // True only while the platform is told of the new agent.
    virtual bool GetSwitching() = 0;
    // 0 or -1 (reason in the error list).
    virtual int ReSetDKDJGlobalVar(int kjywrid, bool notifyPlatform, IProgressView* progress) = 0;
    virtual int InitDeclareInfos() = 0;
    virtual int InitKjywrInfos() = 0;
    // Appends the ids of the agents with taxpayer changes in the month.
    virtual int GetKJYWRIDListOfBDNsr(std::vector<int>& list, const std::string& month) = 0;
    virtual void Init() = 0;
};

}  // namespace svc
