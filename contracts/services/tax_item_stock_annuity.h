// The item and manager interfaces of stock-option income (0109), the
// enterprise annuity paid by the employer (0110) and annuity receipts (0112
// enterprise, 0113 occupational): the readers and writers of their columns
// beyond ITaxItem. Implemented by the tax item framework's module.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "contracts/services/stock_option_detail.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_service.h"
#include "platform/winsys/money.h"

namespace svc {

class ITaxItemGPQQXQSR : public virtual ITaxItem {
public:
    static constexpr const char* kIID = "{E14FAAF9-A463-4F91-8D5E-47E221DD1D8A}";
    virtual winsys::Currency GetLJXQSR() = 0;
    virtual int GetGDYFS() = 0;
    virtual void SetLJXQSR(winsys::Currency v) = 0;
    virtual void SetGDYFS(int v) = 0;
    // The month-count choices ("－请选择－", "1个月" … "12个月以上"), one a line.
    virtual int GetGDYFSList(std::string& list, int& defaultIndex) = 0;
    virtual int StrToGDYFS(const std::string& text) = 0;
    virtual void GDYFSToStr(int months, std::string& text) = 0;
    virtual winsys::Currency GetQT() = 0;
    virtual void SetQT(winsys::Currency v) = 0;
    virtual winsys::Currency GetQTSYJKBX() = 0;
    virtual winsys::Currency GetQTTXF() = 0;
    virtual winsys::Currency GetQTQTFY() = 0;
    virtual void SetQTSYJKBX(winsys::Currency v) = 0;
    virtual void SetQTTXF(winsys::Currency v) = 0;
    virtual void SetQTQTFY(winsys::Currency v) = 0;
    virtual winsys::Currency GetBCYNSSDE() = 0;
    virtual void SetBCYNSSDE(winsys::Currency v) = 0;
    virtual Ref<IGPQQXQSRMXItems> GetMXItems() = 0;
    // SRE_CJ := the sum of the detail rows' incomes.
    virtual void SumBCXQSR() = 0;
    virtual winsys::Currency GetQTSYYLBX() = 0;
    virtual void SetQTSYYLBX(winsys::Currency v) = 0;
};

class ITaxItemQYNJ : public virtual ITaxItem {
public:
    static constexpr const char* kIID = "{DB27F5DA-9B2B-40D6-BBFF-CE07B316F4AA}";
    virtual winsys::Currency GetDYGZJCFY() = 0;
    virtual winsys::Currency GetDYGZ() = 0;
    virtual void SetDYGZJCFY(winsys::Currency v) = 0;
    virtual void SetDYGZ(winsys::Currency v) = 0;
    virtual winsys::Currency GetDNPJYNSSDE() = 0;
    virtual void SetDNPJYNSSDE(winsys::Currency v) = 0;
};

// Both annuity-receipt codes: 0113's item answers this interface too.
class ITaxItemQYNJLQ : public virtual ITaxItem {
public:
    static constexpr const char* kIID = "{DAAE7845-81F8-4A80-96ED-F6F26BF1DB5C}";
    virtual bool GetSFYCXLQ() = 0;
    virtual winsys::Currency GetYWSJFE() = 0;
    virtual winsys::Currency GetQBJFE() = 0;
    virtual int GetFTYFS() = 0;
    virtual void SetSFYCXLQ(bool v) = 0;
    virtual void SetYWSJFE(winsys::Currency v) = 0;
    virtual void SetQBJFE(winsys::Currency v) = 0;
    virtual void SetFTYFS(int v) = 0;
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

class ITaxGPQQXQSRManager : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{F16594E7-781C-4235-8C91-12DC33B2FA87}";
};

class ITaxQYNJManager : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{C3A9FA36-8E85-44C6-B349-79B6399B8226}";
};

// The handler a holder of the annuity-receipt manager may install for one
// action of the annuity income list; the manager only keeps it.
using TNJLQEvent = std::function<void(IInterface* sender)>;

class ITaxNJLQManager : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{B58D5E1A-07F9-4BF0-AEF9-D86AE4B04BF2}";
    virtual TNJLQEvent GetNJLQEvent() = 0;
    virtual void SetNJLQEvent(TNJLQEvent handler) = 0;
};

}  // namespace svc
