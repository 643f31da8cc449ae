// IGPQQXQSRMXItem and IGPQQXQSRMXItems: one exercise or release event of a
// person's stock-option income of a month (stock options, appreciation
// rights or one released batch of restricted stock) and the list an income
// row of code "0109" owns. Implemented by the tax module.
#pragma once
#include <cstdint>
#include <string>

#include "platform/winsys/money.h"
#include "contracts/services/business_object.h"
#include "contracts/services/error_info.h"
#include "contracts/services/items.h"

namespace svc {

class IGPQQXQSRMXItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{7DD892FD-E27E-46A7-AB41-5C49364B6B2E}";
    virtual int GetKJYWRID() = 0;
    virtual std::string GetSDYF() = 0;
    virtual std::string GetNSRID() = 0;
    virtual std::string GetWYID() = 0;
    virtual std::string GetGPQQSRLB() = 0;
    virtual double GetXQR() = 0;
    virtual double GetSQR() = 0;
    virtual double GetJJR() = 0;
    virtual std::string GetGPMC() = 0;
    virtual std::string GetGPDM() = 0;
    virtual std::string GetGPLX() = 0;
    virtual winsys::Currency GetGPQQXQGPMGJG() = 0;
    virtual winsys::Currency GetGPQQZFMGSQJG() = 0;
    virtual int64_t GetGPQQGPSL() = 0;
    virtual winsys::Currency GetGPZZXQRGPJG() = 0;
    virtual winsys::Currency GetGPZZSQRGPJG() = 0;
    virtual int64_t GetGPZZXQGPFS() = 0;
    virtual winsys::Currency GetXZXGPDJRJG() = 0;
    virtual winsys::Currency GetXZXGPJJZJG() = 0;
    virtual winsys::Currency GetXZXGPJJGPFS() = 0;
    virtual winsys::Currency GetXZXGPBJLDXGPFS() = 0;
    virtual winsys::Currency GetXZXGPBJLDXZFJE() = 0;
    virtual winsys::Currency GetBCXQSR() = 0;
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual void SetGPQQSRLB(const std::string& v) = 0;
    virtual void SetKJYWRID(int v) = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual void SetNSRID(const std::string& v) = 0;
    virtual void SetWYID(const std::string& v) = 0;
    virtual void SetXQR(double v) = 0;
    virtual void SetSQR(double v) = 0;
    virtual void SetJJR(double v) = 0;
    virtual void SetGPMC(const std::string& v) = 0;
    virtual void SetGPDM(const std::string& v) = 0;
    virtual void SetGPLX(const std::string& v) = 0;
    virtual void SetGPQQXQGPMGJG(winsys::Currency v) = 0;
    virtual void SetGPQQZFMGSQJG(winsys::Currency v) = 0;
    virtual void SetGPQQGPSL(int64_t v) = 0;
    virtual void SetGPZZXQRGPJG(winsys::Currency v) = 0;
    virtual void SetGPZZSQRGPJG(winsys::Currency v) = 0;
    virtual void SetGPZZXQGPFS(int64_t v) = 0;
    virtual void SetXZXGPDJRJG(winsys::Currency v) = 0;
    virtual void SetXZXGPJJZJG(winsys::Currency v) = 0;
    virtual void SetXZXGPJJGPFS(winsys::Currency v) = 0;
    virtual void SetXZXGPBJLDXGPFS(winsys::Currency v) = 0;
    virtual void SetXZXGPBJLDXZFJE(winsys::Currency v) = 0;
    virtual void SetBCXQSR(winsys::Currency v) = 0;
    // Computes the event's income BCXQSR; 0, or -1 (overflow or exception).
    virtual int CalcBCXQSR() = 0;
    // 0 passed; -1 with the text in GetLastError and the property to correct.
    virtual int Verify(std::string& propName) = 0;
};

class IGPQQXQSRMXItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{531886D0-1BA7-42E9-A83D-46D4552A30B4}";
    virtual int AddItem(IGPQQXQSRMXItem* row) = 0;
    // Index of that very row, which is taken out; -1 when it is not listed.
    virtual int DeleteItem(IGPQQXQSRMXItem* row) = 0;
    // A new row, not added to the list.
    virtual Ref<IGPQQXQSRMXItem> NewItem() = 0;
    virtual Ref<IGPQQXQSRMXItem> GetMXItem(int index) = 0;
    // Index of the entry holding that very interface (identity), -1 when none.
    virtual int IndexOfItem(IGPQQXQSRMXItem* row) = 0;
};

}  // namespace svc
