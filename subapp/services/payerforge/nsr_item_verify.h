// Verification of one taxpayer record before it is saved or imported: the
// rules run in a fixed order and the first that fails names its property
// and leaves one message in the record's error list.
#pragma once
#include <string>

#include "contracts/services/base_funcs.h"
#include "contracts/services/error_info.h"
#include "platform/winsys/money.h"
#include "subapp/services/svcbase/business_object.h"

namespace payerforge {

// What the rules read outside the record; read again at each use.
class INsrVerifyEnv {
public:
    virtual ~INsrVerifyEnv() = default;
    virtual svc::Ref<svc::IBaseFuncs> BaseFuncs() = 0;
    // System configuration switches.
    virtual bool CheckLXDH() = 0;
    virtual bool OnlyCheckGYLXDH() = 0;
    virtual bool IsCqwjr() = 0;
    virtual bool CanSaveSFZ15() = 0;
    virtual bool IsInputSFZCheckBitError() = 0;
    virtual bool SupportForeignExtraInfo() = 0;
    // The current withholding agent's total share capital.
    virtual winsys::Currency CompanyGSGBZE() = 0;
    // Dictionary names; "" for a code the dictionary does not hold.
    virtual std::string ZZLXName(const std::string& code) = 0;
    virtual std::string GJName(const std::string& code) = 0;
};

// The running module's environment: the global services and the code
// dictionaries reached through the service factory.
INsrVerifyEnv& DefaultNsrVerifyEnv();

// 0 passed (propName empty), -1 a rule failed (propName names the property,
// lastError holds code 1 and the message), 4 only for an identity number
// whose check character fails while the configuration lets it through
// after a confirmation. params is the row's KEY=value text (VERIFY_PROP,
// EDITSTATE, SAVETYPE, COL_USERCHANGE). The record's properties are read
// and the clean-ups written by name.
int VerifyNsrRecord(svcbase::TBusinessObject& record, std::string& propName, const std::string& params,
                    svc::IErrorInfo& lastError, INsrVerifyEnv& env);

}  // namespace payerforge
