// ITaxItem: one income row of a taxpayer for an income month and income-item
// code, with its tax computation per burden mode and its verification; and
// ITaxItemKJSB, one row of the withholding income tax report.
#pragma once
#include <functional>
#include <string>

#include "contracts/services/business_object.h"
#include "contracts/services/error_info.h"
#include "contracts/services/nsr_item.h"
#include "platform/winsys/money.h"

namespace svc {

class ITaxItems;

// Finds the taxpayer record of an NSRID for an item (the managers' resolver);
// empty when there is none.
using NsrItemLoader = std::function<Ref<INsrItem>(const std::string& nsrid)>;

// Keys of the row-state text Tag ("KEY=value;" pairs).
inline constexpr const char* kTaxTagSaveType = "SAVETYPE";      // INSERT, UPDATE, DELETE, DELFFYF
inline constexpr const char* kTaxTagSaveResult = "SAVERESULT";  // "1" when the row was stored
inline constexpr const char* kTaxTagEditState = "EDITSTATE";
inline constexpr const char* kTaxTagUserChange = "COL_USERCHANGE";
inline constexpr const char* kTaxTagReadOnly = "COL_READONLY";
inline constexpr const char* kTaxTagIsError = "ISERROR";

class ITaxItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{0B1083CE-D306-4BB6-9276-0E3BE7233302}";

    // NSRID_SDXM_QSRQ_ZZRQ, dates as YYYYMMDD (subclasses may key otherwise).
    virtual std::string GetUniqueKey() = 0;
    virtual Ref<IErrorInfo> GetLastError() = 0;
    // The attached taxpayer; asks the loader once when none is attached.
    virtual Ref<INsrItem> GetNsrItem() = 0;
    virtual void SetNsrItem(INsrItem* nsr) = 0;
    virtual NsrItemLoader GetNsrItemLoader() = 0;
    virtual void SetNsrItemLoader(NsrItemLoader loader) = 0;
    virtual bool IsWageKind() = 0;
    virtual bool GetNeedHistoryData() = 0;

    // Columns (dates are day numbers from 1899-12-30).
    virtual int GetKJYWRID() = 0;
    virtual void SetKJYWRID(int v) = 0;
    virtual std::string GetGH() = 0;
    virtual void SetGH(const std::string& v) = 0;
    virtual std::string GetXM() = 0;
    virtual void SetXM(const std::string& v) = 0;
    virtual std::string GetZZLX() = 0;
    virtual void SetZZLX(const std::string& v) = 0;
    virtual std::string GetZZHM() = 0;
    virtual void SetZZHM(const std::string& v) = 0;
    virtual std::string GetGJ() = 0;     // the taxpayer's; empty without one
    virtual std::string GetGZDW() = 0;   // the taxpayer's; empty without one
    virtual std::string GetNSRID() = 0;
    virtual void SetNSRID(const std::string& v) = 0;
    virtual std::string GetSDXM() = 0;
    virtual void SetSDXM(const std::string& v) = 0;
    virtual std::string GetSDZM() = 0;
    virtual void SetSDZM(const std::string& v) = 0;
    virtual double GetQSRQ() = 0;
    virtual void SetQSRQ(double v) = 0;
    virtual double GetZZRQ() = 0;
    virtual void SetZZRQ(double v) = 0;
    virtual std::string GetSDYF() = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual std::string GetKJYF() = 0;
    virtual void SetKJYF(const std::string& v) = 0;
    virtual winsys::Currency GetSRE() = 0;
    virtual void SetSRE(winsys::Currency v) = 0;
    virtual winsys::Currency GetSRE_CJ() = 0;
    virtual void SetSRE_CJ(winsys::Currency v) = 0;
    virtual winsys::Currency GetSRE_SF() = 0;
    virtual void SetSRE_SF(winsys::Currency v) = 0;
    virtual winsys::Currency GetSRE_BHS() = 0;
    virtual void SetSRE_BHS(winsys::Currency v) = 0;
    virtual int GetSKFDFS() = 0;
    virtual void SetSKFDFS(int v) = 0;
    virtual double GetGZFDBL() = 0;
    virtual void SetGZFDBL(double v) = 0;
    virtual winsys::Currency GetGZFDSE() = 0;
    virtual void SetGZFDSE(winsys::Currency v) = 0;
    virtual winsys::Currency GetSJJZE() = 0;
    virtual void SetSJJZE(winsys::Currency v) = 0;
    virtual winsys::Currency GetZYKCJZE() = 0;
    virtual void SetZYKCJZE(winsys::Currency v) = 0;
    virtual winsys::Currency GetZYKCJZE_SX() = 0;
    virtual void SetZYKCJZE_SX(winsys::Currency v) = 0;
    virtual winsys::Currency GetFYKCBZ() = 0;
    virtual void SetFYKCBZ(winsys::Currency v) = 0;
    virtual winsys::Currency GetYNSSDE() = 0;
    virtual void SetYNSSDE(winsys::Currency v) = 0;
    virtual winsys::Currency GetMSXMHJ() = 0;
    virtual void SetMSXMHJ(winsys::Currency v) = 0;
    virtual winsys::Currency GetSL() = 0;   // a rate in percent
    virtual void SetSL(winsys::Currency v) = 0;
    virtual winsys::Currency GetSSKCS() = 0;
    virtual void SetSSKCS(winsys::Currency v) = 0;
    virtual winsys::Currency GetYNSE() = 0;
    virtual void SetYNSE(winsys::Currency v) = 0;
    virtual winsys::Currency GetJMSE() = 0;
    virtual void SetJMSE(winsys::Currency v) = 0;
    virtual winsys::Currency GetYJSE() = 0;
    virtual void SetYJSE(winsys::Currency v) = 0;
    virtual winsys::Currency GetYSBSE() = 0;
    virtual void SetYSBSE(winsys::Currency v) = 0;
    virtual winsys::Currency GetSJYNSE() = 0;
    virtual void SetSJYNSE(winsys::Currency v) = 0;
    virtual winsys::Currency GetYSBSRE() = 0;
    virtual void SetYSBSRE(winsys::Currency v) = 0;
    virtual bool GetCanSelectSl() = 0;
    virtual void SetCanSelectSl(bool v) = 0;
    virtual bool GetCanUseXdsl() = 0;
    virtual void SetCanUseXdsl(bool v) = 0;
    virtual int GetSJLY() = 0;
    virtual void SetSJLY(int v) = 0;
    virtual int GetCBBZ() = 0;
    virtual void SetCBBZ(int v) = 0;
    virtual std::string GetTag() = 0;
    virtual void SetTag(const std::string& v) = 0;
    virtual std::string GetBBLB() = 0;   // derived from SDXM when empty
    virtual void SetBBLB(const std::string& v) = 0;
    virtual std::string GetBZ() = 0;
    virtual void SetBZ(const std::string& v) = 0;
    virtual winsys::Currency GetKCJJCXMHJ() = 0;
    virtual void SetKCJJCXMHJ(winsys::Currency v) = 0;
    virtual winsys::Currency GetMSSD() = 0;
    virtual void SetMSSD(winsys::Currency v) = 0;
    virtual int GetYXLZJZBL() = 0;
    virtual void SetYXLZJZBL(int v) = 0;
    virtual winsys::Currency GetSQKCXMHJ() = 0;
    virtual void SetSQKCXMHJ(winsys::Currency v) = 0;
    virtual winsys::Currency GetReservedAmount() = 0;
    virtual void SetReservedAmount(winsys::Currency v) = 0;
    virtual winsys::Currency GetReservedAmount2() = 0;
    virtual void SetReservedAmount2(winsys::Currency v) = 0;
    virtual bool GetReservedFlag() = 0;
    virtual void SetReservedFlag(bool v) = 0;

    // -1 error, 0 valid, 1 valid with a hint; field names the column in
    // error; params is the manager's computation parameter text.
    virtual int Verify(std::string& field, const std::string& params) = 0;
    // Runs the computation of the burden mode; 0, or -1 with the reason in
    // GetLastError.
    virtual int CalcTax(const std::string& calcParam) = 0;
    // Rates / deduction standards offered for choice ("0.00" lines) and the
    // selected index; 0 or -1.
    virtual int GetSLList(std::string& list, int& selected) = 0;
    virtual int GetFYKCBZList(std::string& list, int& selected) = 0;
    virtual void ClearData(bool clearTag) = 0;
    virtual void ClearTag() = 0;
    virtual void SetTagParam(const std::string& key, const std::string& value) = 0;
    virtual std::string GetTagParam(const std::string& key) = 0;   // empty when absent
    virtual bool ExistsTagParam(const std::string& key) = 0;
    virtual void DeleteTagParam(const std::string& key) = 0;
    // Takes the base data this item needs from related items (the same
    // month's wages for a bonus row); 0 or another value with the reason.
    virtual int UpdateBasicData(ITaxItems* items, const std::string& itemName) = 0;
};

// One row of the withholding income tax report (SB0603).
class ITaxItemKJSB : public virtual ITaxItem {
public:
    static constexpr const char* kIID = "{57D9A722-6CE1-4D67-A337-CC6F42C232FC}";
    virtual winsys::Currency GetQT() = 0;
    virtual void SetQT(winsys::Currency v) = 0;
    virtual winsys::Currency GetSYBX() = 0;
    virtual void SetSYBX(winsys::Currency v) = 0;
    virtual winsys::Currency GetYLBX() = 0;
    virtual void SetYLBX(winsys::Currency v) = 0;
    virtual winsys::Currency GetYLOBX() = 0;
    virtual void SetYLOBX(winsys::Currency v) = 0;
    virtual winsys::Currency GetZFGJJ() = 0;
    virtual void SetZFGJJ(winsys::Currency v) = 0;
    virtual winsys::Currency GetZYKCZFGJJ() = 0;
    virtual void SetZYKCZFGJJ(winsys::Currency v) = 0;
    virtual winsys::Currency GetYXKCSF() = 0;
    virtual void SetYXKCSF(winsys::Currency v) = 0;
    virtual winsys::Currency GetCCYZ() = 0;
    virtual void SetCCYZ(winsys::Currency v) = 0;
    virtual int GetSFDY() = 0;
    virtual void SetSFDY(int v) = 0;
};

// Source kinds a report row takes extra columns from (their items implement
// these; the report row only asks for them).
class ITaxItemXSG : public virtual ITaxItem {
public:
    static constexpr const char* kIID = "{28758048-EE81-4637-8225-DF2245C59495}";
    virtual winsys::Currency GetXSGYZ() = 0;   // acquisition value
    virtual winsys::Currency GetHLSF() = 0;    // taxes and fees
    virtual winsys::Currency GetYZSFHJ() = 0;  // their total
};

class ITaxItemTDHY : public virtual ITaxItem {
public:
    static constexpr const char* kIID = "{4BB0C390-FFEB-4B00-9C88-C4013CB8C9D0}";
    virtual winsys::Currency GetYYNSSDE() = 0;   // monthly taxable income
};

}  // namespace svc
