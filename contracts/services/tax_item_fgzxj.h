// The non-wage income rows (codes 0401 to 9999 on the ITaxItemFGZXJ base)
// and the restricted-share transfer row's columns (0904): the readers and
// writers of their columns beyond ITaxItem. Implemented by the tax item
// framework's module.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/services/tax_item.h"
#include "platform/winsys/money.h"

namespace svc {

class ITaxItemFGZXJ : public virtual ITaxItem {
public:
    static constexpr const char* kIID = "{A9054ACE-33A8-4773-B481-1DF09988A3DE}";
    virtual std::string GetWYID() = 0;
    virtual void SetWYID(const std::string& v) = 0;
};

// 0401 labour remuneration.
class ITaxItemLWBC : public virtual ITaxItemFGZXJ {
public:
    static constexpr const char* kIID = "{819AD005-8949-457C-9BFF-8B759B8E5DFD}";
    virtual winsys::Currency GetYXKCSF() = 0;
    virtual void SetYXKCSF(winsys::Currency v) = 0;
    virtual winsys::Currency GetQT() = 0;
    virtual void SetQT(winsys::Currency v) = 0;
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
    virtual winsys::Currency GetQTSYJKBX() = 0;
    virtual winsys::Currency GetQTTXF() = 0;
    virtual winsys::Currency GetQTQTFY() = 0;
    virtual void SetQTSYJKBX(winsys::Currency v) = 0;
    virtual void SetQTTXF(winsys::Currency v) = 0;
    virtual void SetQTQTFY(winsys::Currency v) = 0;
    virtual winsys::Currency GetQTSYYLBX() = 0;
    virtual void SetQTSYYLBX(winsys::Currency v) = 0;
};

// 0501 author's remuneration.
class ITaxItemGCSD : public virtual ITaxItemFGZXJ {
public:
    static constexpr const char* kIID = "{3BC1CC92-2099-4228-B154-B1008D7C4581}";
    virtual winsys::Currency GetLJSRE() = 0;
    virtual void SetLJSRE(winsys::Currency v) = 0;
};

// 0601 royalties.
class ITaxItemTXQSYF : public virtual ITaxItemFGZXJ {
public:
    static constexpr const char* kIID = "{578391D8-7D92-41F3-A6F0-85EE78A7FDD4}";
    virtual winsys::Currency GetYXKCSF() = 0;
    virtual void SetYXKCSF(winsys::Currency v) = 0;
    virtual winsys::Currency GetXDSL() = 0;
    virtual void SetXDSL(winsys::Currency v) = 0;
};

// 0701 interest, dividends and bonus.
class ITaxItemLGH : public virtual ITaxItemFGZXJ {
public:
    static constexpr const char* kIID = "{8029B459-6A25-490E-8FE6-40C42A3946E9}";
    virtual int32_t GetCGYFS() = 0;
    virtual bool GetNCXYS() = 0;
    virtual void SetCGYFS(int32_t v) = 0;
    virtual void SetNCXYS(bool v) = 0;
    // "－请选择－", "1个月" … "12个月" and "12个月以上", one a line.
    virtual int GetCGYFSList(std::string& list, int& selected) = 0;
    virtual int32_t StrToCGYFS(const std::string& text) = 0;
    virtual std::string CGYFSToStr(int32_t months) = 0;
    virtual winsys::Currency GetXDSL() = 0;
    virtual void SetXDSL(winsys::Currency v) = 0;
};

// 0801 property lease; 0802 and 0803 have exactly its operations.
class ITaxItemCCZL : public virtual ITaxItemFGZXJ {
public:
    static constexpr const char* kIID = "{9AC42502-C1D7-48CE-A0BA-651BBF40AD12}";
    virtual winsys::Currency GetYXKCSF() = 0;
    virtual void SetYXKCSF(winsys::Currency v) = 0;
};
class ITaxItemFWCZ : public virtual ITaxItemCCZL {
public:
    static constexpr const char* kIID = "{79F2E1C2-94C0-4941-A44C-789DDA914529}";
};
class ITaxItemQTZL : public virtual ITaxItemCCZL {
public:
    static constexpr const char* kIID = "{FC80F7B5-A80A-4F46-A362-76293EAE96CD}";
};

// 0901 property transfer; 0902, 0907 and 0999 have exactly its operations.
class ITaxItemCCZR : public virtual ITaxItemFGZXJ {
public:
    static constexpr const char* kIID = "{89E12DD8-D14B-4053-B675-74D39534A1C7}";
    virtual winsys::Currency GetYXKCSF() = 0;
    virtual winsys::Currency GetCCYZ() = 0;
    virtual void SetYXKCSF(winsys::Currency v) = 0;
    virtual void SetCCYZ(winsys::Currency v) = 0;
};
class ITaxItemFWZR : public virtual ITaxItemCCZR {
public:
    static constexpr const char* kIID = "{7F6346BB-3A1B-4670-968E-06674508F8EB}";
};
class ITaxItemGPZR : public virtual ITaxItemCCZR {
public:
    static constexpr const char* kIID = "{1B687003-2FC3-4107-9158-576AA46503EF}";
};
class ITaxItemQTZR : public virtual ITaxItemCCZR {
public:
    static constexpr const char* kIID = "{A00F6082-F4E6-4C61-B68F-ABD145B87442}";
};
// 0906 equity transfer.
class ITaxItemGQZR : public virtual ITaxItemCCZR {
public:
    static constexpr const char* kIID = "{3A18578F-C6D3-47FF-AD6D-060614D9CFC3}";
    virtual winsys::Currency GetQTTZDK() = 0;
    virtual void SetQTTZDK(winsys::Currency v) = 0;
};
// 0905 auction; SFTGCCYZPZ 1 = an acquisition-cost voucher is given.
class ITaxItemPMSD : public virtual ITaxItemCCZR {
public:
    static constexpr const char* kIID = "{A2E5034F-EE60-403B-9DC5-9CC00412057F}";
    virtual int32_t GetSFTGCCYZPZ() = 0;
    virtual void SetSFTGCCYZPZ(int32_t v) = 0;
};

// 1001 incidental income, 9901 other income, 9999 tax-deferred pension payout.
class ITaxItemORSD : public virtual ITaxItemFGZXJ {
public:
    static constexpr const char* kIID = "{596F4FB0-0630-4573-A3C6-0A97CA444EB5}";
};
class ITaxItemQTSD : public virtual ITaxItemFGZXJ {
public:
    static constexpr const char* kIID = "{98055EF5-8020-449E-8A56-BAC90DDD9CE2}";
};
class ITaxItemSYYLJ : public virtual ITaxItemFGZXJ {
public:
    static constexpr const char* kIID = "{570950DF-0885-43CF-8DC7-1B96E93EBAE4}";
};

// The restricted-share transfer row's columns beyond ITaxItemXSG
// (tax_item.h, which the withholding report reads).
class ITaxItemXSGColumns : public virtual ITaxItemXSG {
public:
    static constexpr const char* kIID = "{6F3B2A1E-8C4D-4E57-9A02-3D1C5B7E9F48}";
    virtual std::string GetGPDM() = 0;
    virtual std::string GetGPMC() = 0;
    virtual winsys::Currency GetMGJSJG() = 0;
    virtual std::string GetZQZH() = 0;
    virtual int32_t GetZRGS() = 0;
    virtual std::string GetWYID() = 0;
    virtual void SetGPDM(const std::string& v) = 0;
    virtual void SetGPMC(const std::string& v) = 0;
    virtual void SetHLSF(winsys::Currency v) = 0;
    virtual void SetMGJSJG(winsys::Currency v) = 0;
    virtual void SetXSGYZ(winsys::Currency v) = 0;
    virtual void SetYZSFHJ(winsys::Currency v) = 0;
    virtual void SetZQZH(const std::string& v) = 0;
    virtual void SetZRGS(int32_t v) = 0;
    virtual void SetWYID(const std::string& v) = 0;
};

}  // namespace svc
