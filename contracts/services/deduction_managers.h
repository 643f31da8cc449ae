// The managers of tax-deferred pension insurance, commercial health
// insurance, tax reductions and the insurance-platform records, as the view
// modules reach them by GUID. Implemented by the tax module; their
// operations are declared there as their callers need them.
#pragma once

#include "contracts/services/interface.h"
#include "platform/winsys/money.h"

namespace svc {

class ISYYLBXManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{C7F25590-EAC7-4B15-855D-15B0DEFB9789}";
    // The ceiling of deductible tax-deferred pension insurance: monthly for
    // report "SB0603", yearly for "SB0611" with the flag set, from the
    // income and the premiums paid so far.
    virtual winsys::Currency GetSyylbxSx(const std::string& report, bool ignorePremiums, winsys::Currency income,
                                         winsys::Currency monthlyPremiums, winsys::Currency annualPremiums) = 0;
};

class ISYJKBXManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{781AFD33-7C8F-4C8F-BA31-7E269213EEC0}";
};

class IJMXXManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{B7E141A8-EFD5-4E26-BC7F-95422C6F76D4}";
};

class IZBXSYJKBXManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{0C1AFAD7-922A-4A94-878F-E93918046D9A}";
};

class IZBXZDDKManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{5C89130C-B51C-437E-8EEC-45DA35184CD5}";
};

class IZBXSYYLBXManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{07FC53A7-DF05-4086-AD30-EEA796E48C8A}";
};

}  // namespace svc
