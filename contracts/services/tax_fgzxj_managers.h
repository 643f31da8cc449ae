// The managers of the non-wage incomes (one over ten codes in FGZXJB, and one
// per code) and of restricted-share transfer income (0904, XSGZRSDB) with its
// query condition. None adds an operation to ITaxItemManager; callers ask for
// the interface to tell the managers apart. Implemented by the tax item
// framework's module.
#pragma once
#include <string>

#include "contracts/services/tax_query_condition.h"
#include "contracts/services/tax_service.h"

namespace svc {

class ITaxFGZXJManager : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{979614B3-0DCC-46E6-907F-4C6FB917BCC6}";
};

class ITaxLWBCSDManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{DC547EB8-40CB-4346-8101-9B5C88579321}";
};
class ITaxGCSDManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{7E562564-5A94-48DF-B901-EFB26A0B27FB}";
};
class ITaxTXQSYFSDManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{B1777340-6479-47CB-A796-ED380A1B29C3}";
};
class ITaxLXGXHLSDManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{F073F8A9-A795-4D57-9D06-DD2271B21078}";
};
class ITaxCCZLSDManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{BFF9ABE0-A07E-4BFA-A4B2-4291BA2E1A2F}";
};
class ITaxGRFWCZSDManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{42C2E69A-FF88-454C-9C7D-82ACE1D6F611}";
};
class ITaxQTCCZLSDManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{BC6AB78B-032B-4460-A3B3-D0BAE914A5D3}";
};
class ITaxCCZRSDManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{8E8442C3-F5EB-4320-B002-55DDE8CCB7B4}";
};
class ITaxGRFWZRSDManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{997B9D65-E221-4A6B-9BE9-6798BD268A96}";
};
class ITaxCCPMSDHLWWPMSDManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{801AD83A-4567-4C9F-9847-0C3E61A6BD03}";
};
class ITaxGQZRSDManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{07D22B8E-409D-4AB8-9781-9343F5CED778}";
};
class ITaxGPZRSDManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{23359745-77E0-41BC-8949-D5F4F46AD36F}";
};
class ITaxQTCCZRSDManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{EC63FBC2-CDA9-4AFD-B9B1-E55F30B97702}";
};
class ITaxORSDManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{51F5E217-FBB3-4230-B522-D624824E5EE9}";
};
class ITaxQTSDManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{3D727652-E29A-4D92-97CF-9A2CAD223EE0}";
};
class ITaxSYYLJManager : public virtual ITaxFGZXJManager {
public:
    static constexpr const char* kIID = "{FB9B96AD-BDA9-4865-8B98-23B365C2ED4F}";
};

// Restricted-share transfer income (0904).
class ITaxXSGManager : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{09C1DFCD-0D7D-4445-A719-5A4A7D3F9F4C}";
};

// The restricted-share query condition: the securities account (ZQZH) to
// look for; empty means no restriction.
class ITaxXSGQueryCondition : public virtual ITaxQueryCondition {
public:
    static constexpr const char* kIID = "{1D7EE89B-1B23-41AA-BBD2-F6F06172B842}";
    virtual std::string GetZJZHH() = 0;
    virtual void SetZJZHH(const std::string& v) = 0;
};

}  // namespace svc
