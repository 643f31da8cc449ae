// System-login helpers by start source: from a shortcut (pick or register
// among the valid companies), by taxpayer number (portal or another
// program) and by ticket (another program). They reach the company manager
// through its accessor.
#pragma once
#include <string>

#include "contracts/services/dkdj_company_manager.h"
#include "contracts/services/ui_service.h"

namespace helmforge {

class TDKDJSystemLoginHelperBase {
public:
    TDKDJSystemLoginHelperBase();
    virtual ~TDKDJSystemLoginHelperBase() = default;

    svc::Ref<svc::IErrorInfo> GetLastError() { return error_; }
    // The company to log in to; empty with the reason in GetLastError.
    void Process(svc::IDKDJRegisteInfo* info, svc::IProgressView* view, svc::Ref<svc::IKjywrInfo>& company);

    // The companies of list whose KJYWRBM equals code exactly.
    static void FilterByKJYWRBM(svc::IItems* list, const std::string& code, svc::Ref<svc::IItems>& result);
    // The company with the smallest KJYWRID (the first of equals).
    static void SelectMinKJYWR(svc::IItems* list, svc::Ref<svc::IKjywrInfo>& company);

protected:
    virtual void DoProcess(svc::IProgressView* view, svc::Ref<svc::IKjywrInfo>& company) = 0;
    virtual const char* ClassName() const = 0;
    void Fail(const std::string& method, const std::exception& e);

    svc::Ref<svc::IErrorInfo> error_;
    svc::Ref<svc::IDKDJRegisteInfo> regInfo_;
};

class TDKDJSystemLoginHelperCommon final : public TDKDJSystemLoginHelperBase {
protected:
    void DoProcess(svc::IProgressView* view, svc::Ref<svc::IKjywrInfo>& company) override;
    const char* ClassName() const override { return "TDKDJSystemLoginHelperCommon"; }
};

class TDKDJSystemLoginHelperNSRSBH final : public TDKDJSystemLoginHelperBase {
protected:
    void DoProcess(svc::IProgressView* view, svc::Ref<svc::IKjywrInfo>& company) override;
    const char* ClassName() const override { return "TDKDJSystemLoginHelperNSRSBH"; }
};

class TDKDJSystemLoginHelperTicket final : public TDKDJSystemLoginHelperBase {
protected:
    void DoProcess(svc::IProgressView* view, svc::Ref<svc::IKjywrInfo>& company) override;
    const char* ClassName() const override { return "TDKDJSystemLoginHelperTicket"; }
};

// The first parameter of the process's command line (empty when none).
std::string FirstCommandLineParam();

}  // namespace helmforge
