// TTaxItem: the base of every income row (one taxpayer, income-item code and
// period): the shared columns, the taxpayer link, the row-state text, the
// dispatch of the tax computation by burden mode, the deductible donation
// and the verification rules all items share.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "platform/winsys/money.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/date_time.h"

namespace tallyforge {

// Codes of the burden-mode dictionary ("雇主负担方式").
enum TaxBurdenMode : int {
    kFDFS_ZXFD = 0,    // 自行负担: the employee bears the tax
    kFDFS_GZQEFD = 1,  // 雇主全额负担
    kFDFS_GZDEFD = 2,  // 雇主定额负担 (GZFDSE)
    kFDFS_GZBLFD = 3,  // 雇主比例负担 (GZFDBL)
    kFDFS_FDCG = 4,    // 雇主负担超原国税额
    kFDFS_SFSR = 5,    // 实发收入: the entered amount is the net pay
    kFDFS_YNSE = 6,    // 应纳税额: the entered amount is the tax
};

// The largest amount an item accepts.
inline constexpr winsys::Currency kTaxMaxAmount = winsys::Currency::FromRaw(99999999999999999LL);

class TTaxItem : public svcbase::TBusinessObject, public virtual svc::ITaxItem {
    SVC_CLASS(TTaxItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxItem)
public:
    TTaxItem();
    ~TTaxItem() override;

    // IBusinessObject: the properties, then the source's taxpayer record
    // (without DoNsrItemChanged).
    void AssignFrom(svc::IBusinessObject* source) override;

    // ITaxItem
    std::string GetUniqueKey() override;
    svc::Ref<svc::IErrorInfo> GetLastError() override;
    svc::Ref<svc::INsrItem> GetNsrItem() override;
    void SetNsrItem(svc::INsrItem* nsr) override;
    svc::NsrItemLoader GetNsrItemLoader() override { return loader_; }
    void SetNsrItemLoader(svc::NsrItemLoader loader) override { loader_ = std::move(loader); }
    bool IsWageKind() override { return true; }
    bool GetNeedHistoryData() override { return true; }

    int GetKJYWRID() override { return KJYWRID; }
    void SetKJYWRID(int v) override { KJYWRID = v; }
    std::string GetGH() override;
    void SetGH(const std::string& v) override { GH = v; }
    std::string GetXM() override;
    void SetXM(const std::string& v) override { XM = v; }
    std::string GetZZLX() override;
    void SetZZLX(const std::string& v) override { ZZLX = v; }
    std::string GetZZHM() override;
    void SetZZHM(const std::string& v) override { ZZHM = v; }
    std::string GetGJ() override;
    std::string GetGZDW() override;
    std::string GetNSRID() override;
    void SetNSRID(const std::string& v) override;
    std::string GetSDXM() override { return SDXM; }
    void SetSDXM(const std::string& v) override { SDXM = v; }
    std::string GetSDZM() override { return SDZM; }
    void SetSDZM(const std::string& v) override { SDZM = v; }
    double GetQSRQ() override { return QSRQ; }
    void SetQSRQ(double v) override { QSRQ = v; }
    double GetZZRQ() override { return ZZRQ; }
    void SetZZRQ(double v) override { ZZRQ = v; }
    std::string GetSDYF() override { return SDYF; }
    void SetSDYF(const std::string& v) override { SDYF = v; }
    std::string GetKJYF() override { return KJYF; }
    void SetKJYF(const std::string& v) override { KJYF = v; }
    winsys::Currency GetSRE() override { return SRE; }
    void SetSRE(winsys::Currency v) override { SRE = v; }
    winsys::Currency GetSRE_CJ() override { return SRE_CJ; }
    void SetSRE_CJ(winsys::Currency v) override { SRE_CJ = v; }
    winsys::Currency GetSRE_SF() override { return SRE_SF; }
    void SetSRE_SF(winsys::Currency v) override { SRE_SF = v; }
    winsys::Currency GetSRE_BHS() override { return SRE_BHS; }
    void SetSRE_BHS(winsys::Currency v) override { SRE_BHS = v; }
    int GetSKFDFS() override { return SKFDFS; }
    void SetSKFDFS(int v) override { SKFDFS = v; }
    double GetGZFDBL() override { return GZFDBL; }
    void SetGZFDBL(double v) override { GZFDBL = v; }
    winsys::Currency GetGZFDSE() override { return GZFDSE; }
    void SetGZFDSE(winsys::Currency v) override { GZFDSE = v; }
    winsys::Currency GetSJJZE() override { return SJJZE; }
    void SetSJJZE(winsys::Currency v) override { SJJZE = v; }
    winsys::Currency GetZYKCJZE() override { return ZYKCJZE; }
    void SetZYKCJZE(winsys::Currency v) override { ZYKCJZE = v; }
    winsys::Currency GetZYKCJZE_SX() override { return ZYKCJZE_SX; }
    void SetZYKCJZE_SX(winsys::Currency v) override { ZYKCJZE_SX = v; }
    winsys::Currency GetFYKCBZ() override { return FYKCBZ; }
    void SetFYKCBZ(winsys::Currency v) override { FYKCBZ = v; }
    winsys::Currency GetYNSSDE() override { return YNSSDE; }
    void SetYNSSDE(winsys::Currency v) override { YNSSDE = v; }
    winsys::Currency GetMSXMHJ() override { return MSXMHJ; }
    void SetMSXMHJ(winsys::Currency v) override { MSXMHJ = v; }
    winsys::Currency GetSL() override { return SL; }
    void SetSL(winsys::Currency v) override { SL = v; }
    winsys::Currency GetSSKCS() override { return SSKCS; }
    void SetSSKCS(winsys::Currency v) override { SSKCS = v; }
    winsys::Currency GetYNSE() override { return YNSE; }
    void SetYNSE(winsys::Currency v) override { YNSE = v; }
    winsys::Currency GetJMSE() override { return JMSE; }
    void SetJMSE(winsys::Currency v) override { JMSE = v; }
    winsys::Currency GetYJSE() override { return YJSE; }
    void SetYJSE(winsys::Currency v) override { YJSE = v; }
    winsys::Currency GetYSBSE() override { return YSBSE; }
    void SetYSBSE(winsys::Currency v) override { YSBSE = v; }
    winsys::Currency GetSJYNSE() override { return SJYNSE; }
    void SetSJYNSE(winsys::Currency v) override { SJYNSE = v; }
    winsys::Currency GetYSBSRE() override { return YSBSRE; }
    void SetYSBSRE(winsys::Currency v) override { YSBSRE = v; }
    bool GetCanSelectSl() override { return CanSelectSl; }
    void SetCanSelectSl(bool v) override { CanSelectSl = v; }
    bool GetCanUseXdsl() override { return CanUseXdsl; }
    void SetCanUseXdsl(bool v) override { CanUseXdsl = v; }
    int GetSJLY() override { return SJLY; }
    void SetSJLY(int v) override { SJLY = v; }
    int GetCBBZ() override { return CBBZ; }
    void SetCBBZ(int v) override { CBBZ = v; }
    std::string GetTag() override { return Tag; }
    // Several tag parameters set in one pass, as SetTagParam sets each.
    void SetTagParams(std::initializer_list<std::pair<std::string_view, std::string_view>> values);
    void SetTag(const std::string& v) override { Tag = v; }
    std::string GetBBLB() override;
    void SetBBLB(const std::string& v) override { BBLB = v; }
    std::string GetBZ() override { return BZ; }
    void SetBZ(const std::string& v) override { BZ = v; }
    winsys::Currency GetKCJJCXMHJ() override { return KCJJCXMHJ; }
    void SetKCJJCXMHJ(winsys::Currency v) override { KCJJCXMHJ = v; }
    winsys::Currency GetMSSD() override { return MSSD; }
    void SetMSSD(winsys::Currency v) override { MSSD = v; }
    int GetYXLZJZBL() override { return YXLZJZBL; }
    void SetYXLZJZBL(int v) override { YXLZJZBL = v; }
    winsys::Currency GetSQKCXMHJ() override { return SQKCXMHJ; }
    void SetSQKCXMHJ(winsys::Currency v) override { SQKCXMHJ = v; }
    winsys::Currency GetReservedAmount() override { return reservedAmount_; }
    void SetReservedAmount(winsys::Currency v) override { reservedAmount_ = v; }
    winsys::Currency GetReservedAmount2() override { return reservedAmount2_; }
    void SetReservedAmount2(winsys::Currency v) override { reservedAmount2_ = v; }
    bool GetReservedFlag() override { return reservedFlag_; }
    void SetReservedFlag(bool v) override { reservedFlag_ = v; }

    int Verify(std::string& field, const std::string& params) override;
    int CalcTax(const std::string& calcParam) override;
    int GetSLList(std::string& list, int& selected) override;
    int GetFYKCBZList(std::string& list, int& selected) override;
    void ClearData(bool clearTag) override;
    void ClearTag() override { Tag.clear(); }
    void SetTagParam(const std::string& key, const std::string& value) override;
    std::string GetTagParam(const std::string& key) override;
    bool ExistsTagParam(const std::string& key) override;
    void DeleteTagParam(const std::string& key) override;
    int UpdateBasicData(svc::ITaxItems* items, const std::string& itemName) override;

    // Caption of the income column in messages ("收入额" here).
    virtual std::string GetSRECaption();
    // Run after a taxpayer record is attached (items set their deduction
    // standard from it); empty here.
    virtual void DoNsrItemChanged() {}
    // ZYKCJZE from SJJZE by the allowed donation ratio YXLZJZBL.
    virtual void CalcZYKCJZE();
    // The burden-mode computations: 0 computed, -1 failed with the reason
    // in GetLastError. Here they compute nothing and answer 0.
    virtual int CalcTax_HS(const std::string& calcParam);
    virtual int CalcTax_BHS(const std::string& calcParam);
    virtual int CalcTax_SFSR(const std::string& calcParam);
    virtual int CalcTax_YNSE(const std::string& calcParam);
    virtual int CalcTax_DEFD(const std::string& calcParam);
    virtual int CalcTax_BLFD(const std::string& calcParam);
    virtual int CalcTax_FDCGYJZGSK(const std::string& calcParam);

    // True when the COL_USERCHANGE entry of params names exactly prop (one
    // of its ","-separated names; "SRE" does not match "SRE_CJ").
    bool UserChangeProp(const std::string& params, const std::string& prop);
    // ZYKCJZE_SX := (YNSSDE + ZYKCJZE) × 0.3.
    void CalcZYKCJZE_SX();

    // Published columns (the item tables' columns), in declaration order.
    int KJYWRID = 0;
    std::string GH, XM, ZZLX, ZZHM, NSRID, SDXM, SDZM;
    svcbase::TDateTime QSRQ = 0, ZZRQ = 0;
    std::string SDYF, KJYF;
    winsys::Currency SRE, SRE_CJ, SRE_SF, SRE_BHS;
    int SKFDFS = 0;
    double GZFDBL = 0;
    winsys::Currency GZFDSE, SJJZE, ZYKCJZE, ZYKCJZE_SX, FYKCBZ, YNSSDE, MSXMHJ, SL, SSKCS, YNSE, JMSE, YJSE,
        YSBSE, SJYNSE, YSBSRE;
    bool CanSelectSl = false, CanUseXdsl = false;
    int SJLY = 0, GXBZ = 0, CBBZ = 0, XZCS = 0;
    std::string Tag, BBLB, BZ;
    winsys::Currency KCJJCXMHJ, MSSD;
    int YXLZJZBL = 0;
    winsys::Currency SQKCXMHJ, YINGKJSE;

protected:
    // Records the failure in GetLastError (number and text).
    void SetItemError(int code, const std::string& text);
    // Logs "[Class.Method]" + message and records it with 1000001.
    void RecordException(const std::string& method, const std::string& message);

    // Verification switches, on after construction; subclasses turn them
    // off: the zero-income check (wage items) and the donation check
    // (stock options).
    bool checkZeroIncome_ = true;
    bool checkDonation_ = true;

private:
    svc::Ref<svc::IErrorInfo> error_;
    svc::Ref<svc::INsrItem> nsr_;
    svc::NsrItemLoader loader_;
    bool loaderAsked_ = false;
    winsys::Currency reservedAmount_, reservedAmount2_;
    bool reservedFlag_ = false;
};

// Value of key in a "KEY=value;" text (empty when absent), and the text
// with key set or removed. Keys compare without regard to letter case.
std::string TaxParamValue(const std::string& params, const std::string& key);
std::string TaxParamSet(const std::string& params, const std::string& key, const std::string& value);
// The same set made in the text itself: the text comes out as TaxParamSet
// gives it.
void TaxParamSetInPlace(std::string& params, const std::string& key, const std::string& value);
// Several keys set in one pass, each as TaxParamSetInPlace sets it.
void TaxParamSetInPlace(std::string& params, std::initializer_list<std::pair<std::string_view, std::string_view>> values);
std::string TaxParamDelete(const std::string& params, const std::string& key);
bool TaxParamExists(const std::string& params, const std::string& key);

// "ROWID" on the SQLite withholding database, else "ID" when the table has
// such a column, else empty. Only tests call it: the program's managers key
// their rows by their own ID columns.
std::string GetRowIDField(const std::string& table);
// Month-count captions: "12个月以上" is 13; "5个月" is 5; no number is 0.
int StrToYFS(const std::string& text);
std::string YFSToStr(int months);
// True for an income month "YYYYMM" (six digits, month 01 to 12).
bool TaxIsIncomeMonth(const std::string& month);

}  // namespace tallyforge
