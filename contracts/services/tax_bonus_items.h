// The item interfaces of the annual one-off bonus (0103), the foreign
// employees' several-month bonus (0104), the specific-industry wages (0106),
// the internal-retirement and contract-termination compensations (0107,
// 0108) and the early-retirement allowance (0111): the readers and writers
// of their columns beyond ITaxItem. Implemented by the tax item module.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/services/tax_item.h"
#include "platform/winsys/money.h"

namespace svc {

// The other deductions every one of these items carries.
class ITaxItemOtherDeductions : public virtual ITaxItem {
public:
    static constexpr const char* kIID = "{7D3E51B2-0C4A-4F7E-9B61-2E8A5C17D903}";
    virtual winsys::Currency GetQT() = 0;
    virtual void SetQT(winsys::Currency v) = 0;
    virtual winsys::Currency GetQTSYJKBX() = 0;
    virtual winsys::Currency GetQTTXF() = 0;
    virtual winsys::Currency GetQTQTFY() = 0;
    virtual void SetQTSYJKBX(winsys::Currency v) = 0;
    virtual void SetQTTXF(winsys::Currency v) = 0;
    virtual void SetQTQTFY(winsys::Currency v) = 0;
    virtual winsys::Currency GetQTSYYLBX() = 0;
    virtual void SetQTSYYLBX(winsys::Currency v) = 0;
};

class ITaxItemQNYCXJJ : public virtual ITaxItemOtherDeductions {
public:
    static constexpr const char* kIID = "{2C0D355A-C4AD-4281-8E78-A94BE55724FC}";
    virtual winsys::Currency GetDYGZ() = 0;
    virtual winsys::Currency GetGZXJDYFYKCBZCE() = 0;
    virtual winsys::Currency GetYGYNSE() = 0;
    virtual winsys::Currency GetDYGZJCFY() = 0;
    virtual void SetDYGZJCFY(winsys::Currency v) = 0;
    virtual void SetYGYNSE(winsys::Currency v) = 0;
    virtual void SetDYGZ(winsys::Currency v) = 0;
    virtual winsys::Currency GetYXKCSF() = 0;
    virtual void SetYXKCSF(winsys::Currency v) = 0;
    virtual winsys::Currency GetYGZXJSDYJCFYECE() = 0;
    virtual void SetYGZXJSDYJCFYECE(winsys::Currency v) = 0;
};

class ITaxItemWJRYSYJJ : public virtual ITaxItemOtherDeductions {
public:
    static constexpr const char* kIID = "{A3093899-1630-487B-BC11-CAEB00F5B96F}";
    virtual winsys::Currency GetJNTS() = 0;
    virtual void SetJNTS(winsys::Currency v) = 0;
    virtual winsys::Currency GetYGYNSE() = 0;
    virtual void SetYGYNSE(winsys::Currency v) = 0;
    virtual winsys::Currency GetYXKCSF() = 0;
    virtual void SetYXKCSF(winsys::Currency v) = 0;
};

// Social insurance and the housing fund of the compensation and industry rows.
class ITaxItemInsurance : public virtual ITaxItemOtherDeductions {
public:
    static constexpr const char* kIID = "{C5B0E8A4-6F27-4D3B-8A19-4B7F2D60E1C8}";
    virtual winsys::Currency GetYLBX() = 0;
    virtual winsys::Currency GetYLOBX() = 0;
    virtual winsys::Currency GetSYBX() = 0;
    virtual winsys::Currency GetZFGJJ() = 0;
    virtual winsys::Currency GetZYKCZFGJJ() = 0;
    virtual void SetYLBX(winsys::Currency v) = 0;
    virtual void SetYLOBX(winsys::Currency v) = 0;
    virtual void SetSYBX(winsys::Currency v) = 0;
    virtual void SetZFGJJ(winsys::Currency v) = 0;
    virtual void SetZYKCZFGJJ(winsys::Currency v) = 0;
};

class ITaxItemNTYCXBC : public virtual ITaxItemInsurance {
public:
    static constexpr const char* kIID = "{E7CD287E-CBE7-482C-8315-07E2B2F9A5D3}";
    virtual int32_t GetFTYFS() = 0;
    virtual winsys::Currency GetDYGZJCFY() = 0;
    virtual winsys::Currency GetDYGZ() = 0;
    virtual winsys::Currency GetYJBCE() = 0;
    virtual winsys::Currency GetYYNSSDE() = 0;
    virtual void SetFTYFS(int32_t v) = 0;
    virtual void SetDYGZJCFY(winsys::Currency v) = 0;
    virtual void SetDYGZ(winsys::Currency v) = 0;
    virtual void SetYJBCE(winsys::Currency v) = 0;
    virtual void SetYYNSSDE(winsys::Currency v) = 0;
    virtual winsys::Currency GetYXKCSF() = 0;
    virtual void SetYXKCSF(winsys::Currency v) = 0;
    virtual winsys::Currency GetQTNJ() = 0;
    virtual void SetQTNJ(winsys::Currency v) = 0;
};

class ITaxItemJCLDHTYCXBC : public virtual ITaxItemInsurance {
public:
    static constexpr const char* kIID = "{95470EA7-D7C0-4A8D-A13F-E8B2AD9ACA56}";
    virtual winsys::Currency GetSJGZNXS() = 0;
    virtual void SetSJGZNXS(winsys::Currency v) = 0;
    virtual winsys::Currency GetYXKCSF() = 0;
    virtual void SetYXKCSF(winsys::Currency v) = 0;
    // The years-of-work choices as comma text and the default choice.
    virtual int GetSJGZNXSList(std::string& list, int& selected) = 0;
};

// The specific-industry row's columns beyond ITaxItemTDHY (tax_item.h,
// which the withholding report reads).
class ITaxItemTDHYColumns : public virtual ITaxItemInsurance {
public:
    static constexpr const char* kIID = "{9E4C2F71-3A58-4B0D-8C6E-51D7A2B9F034}";
    virtual int32_t GetFTYFS() = 0;
    virtual int32_t GetQSYFQ() = 0;
    virtual int32_t GetQSYFZ() = 0;
    virtual void SetFTYFS(int32_t v) = 0;
    virtual void SetQSYFQ(int32_t v) = 0;
    virtual void SetQSYFZ(int32_t v) = 0;
    virtual void SetYYNSSDE(winsys::Currency v) = 0;
    virtual winsys::Currency GetYPJFYKCBZ() = 0;
    virtual void SetYPJFYKCBZ(winsys::Currency v) = 0;
    virtual winsys::Currency GetQTNJ() = 0;
    virtual void SetQTNJ(winsys::Currency v) = 0;
};

class ITaxItemTQTXYCXBT : public virtual ITaxItemOtherDeductions {
public:
    static constexpr const char* kIID = "{80A3B517-232D-45F6-B6F7-61E221E1292B}";
    virtual int32_t GetFTYFS() = 0;
    virtual winsys::Currency GetYJBTE() = 0;
    virtual winsys::Currency GetYJYNSSDE() = 0;
    virtual void SetFTYFS(int32_t v) = 0;
    virtual void SetYJBTE(winsys::Currency v) = 0;
    virtual void SetYJYNSSDE(winsys::Currency v) = 0;
};

}  // namespace svc
