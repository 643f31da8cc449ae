// TNsrItem: the record of one taxpayer (identity, contact, employment,
// the status attributes of the current income month with their monthly
// change records, overseas-person data, submission state, custom fields)
// and its anomaly entries TNSRYCInfo / TNSRYCInfos.
#pragma once
#include <atomic>
#include <string>

#include "contracts/services/nsr_item.h"
#include "subapp/services/payerforge/nsr_base.h"
#include "subapp/services/payerforge/nsr_text_field.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/items.h"

namespace payerforge {

class TNsrBDItems;

class TNSRYCInfo final : public virtual svc::INSRYCInfo {
public:
    static std::string_view StaticClassName() { return "TNSRYCInfo"; }
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override;
    int32_t Release() override;
    std::string GetYCText() override { return text_; }
    std::string GetYCKey() override { return key_; }
    void SetYCText(const std::string& v) override { text_ = v; }
    void SetYCKey(const std::string& v) override { key_ = v; }
    void SetYCObject(svc::IInterface* v) override { object_ = svc::Ref<svc::IInterface>(v); }
    svc::Ref<svc::IInterface> GetYCObject() override { return object_; }
    int GetYCNumber() override { return number_; }
    void SetYCNumber(int v) override { number_ = v; }

private:
    std::atomic<int32_t> count_{0};
    std::string key_, text_;
    svc::Ref<svc::IInterface> object_;
    int number_ = 0;
};

class TNSRYCInfos : public svcbase::TItems, public virtual svc::INSRYCInfos {
public:
    static std::string_view StaticClassName() { return "TNSRYCInfos"; }
    svc::Ref<svc::INSRYCInfo> GetYCInfo(int index) override;
    void SetYCInfo(int index, svc::INSRYCInfo* item) override;
    svc::Ref<svc::INSRYCInfo> NewItem() override;

protected:
    void* FindInterface(std::string_view iid) override;
};

// The side-table properties left out for a person who is not an overseas
// person (each followed by CR LF; the last is "JWZFD" as stored lists have it).
inline constexpr const char* kNSRJCXXFBPropList =
    "XMZW\r\nLHSJ\r\nRZQX\r\nYJLJSJ\r\nYJLJDD\r\nJNZW\r\nJWZW\r\nZFD\r\nJWZFD\r\n";

class TNsrItem : public svcbase::TBusinessObject, public virtual svc::INsrItem {
    SVC_CLASS(TNsrItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::INsrItem)
public:
    // A new person: resident identity card, fresh NSRID, normal employee of
    // the current income month, dates at the minimum date.
    TNsrItem();
    ~TNsrItem() override;
    // From a slab pool of records (nsr_slab_pool.h): a load makes and frees
    // them by the hundred thousand.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;
    // The field behind a published text property that keeps its text as it
    // is given (no trimming or checks), so that a reader of many rows can
    // write it directly; nullptr for any other property.
    static NsrTextField TNsrItem::* PlainTextField(std::string_view name);
    // The field behind a published text property whose setter keeps the
    // text with the bytes up to blank trimmed from both ends and does
    // nothing else; nullptr for any other property.
    static NsrTextField TNsrItem::* TrimmedTextField(std::string_view name);
    // The fields behind the published whole-number, flag, date and amount
    // properties, for the same readers; nullptr for any other property.
    // Their setters store the value and do nothing else.
    static int TNsrItem::* IntegerField(std::string_view name);
    static bool TNsrItem::* FlagField(std::string_view name);
    static double TNsrItem::* DateField(std::string_view name);
    static winsys::Currency TNsrItem::* MoneyField(std::string_view name);
    // The setter of a published text property whose setter has a rule of
    // its own (GH, ZZHM, NSRID), taking a view; nullptr for any other.
    using TextSetter = void (TNsrItem::*)(std::string_view);
    static TextSetter RuledTextSetter(std::string_view name);
    void PutGH(std::string_view v);
    void PutZZHM(std::string_view v);   // reads ZZLX as it is now
    void PutNSRID(std::string_view v);

    // Made on first use: a loaded list of thousands of records needs none.
    svc::Ref<svc::IErrorInfo> GetLastError() override;
    std::string GetGH() override { return fGH; }
    void SetGH(const std::string& v) override { PutGH(v); }
    std::string GetXM() override { return fXM; }
    void SetXM(const std::string& v) override;
    std::string GetZZLX() override { return fZZLX; }
    void SetZZLX(const std::string& v) override;
    std::string GetZZHM() override { return fZZHM; }
    void SetZZHM(const std::string& v) override { PutZZHM(v); }
    std::string GetSFZ15() override { return fSFZ15; }
    void SetSFZ15(const std::string& v) override { fSFZ15 = v; }
    std::string GetSFZ18() override { return fSFZ18; }
    void SetSFZ18(const std::string& v) override { fSFZ18 = v; }
    std::string GetNSRID() override { return NSRIDText(); }
    void SetNSRID(const std::string& v) override { PutNSRID(v); }
    std::string GetGJ() override { return fGJ; }
    void SetGJ(const std::string& v) override;
    winsys::Currency GetGRGBZE() override { return fGRGBZE; }
    void SetGRGBZE(winsys::Currency v) override { fGRGBZE = v; }
    int GetXB() override { return fXB; }
    void SetXB(int v) override { fXB = v; }
    double GetCSNY() override { return fCSNY; }
    void SetCSNY(double v) override { fCSNY = v; }
    std::string GetLXDH() override { return fLXDH; }
    void SetLXDH(const std::string& v) override;
    std::string GetDZYX() override { return fDZYX; }
    void SetDZYX(const std::string& v) override;
    std::string GetLXDZ() override { return fLXDZ; }
    void SetLXDZ(const std::string& v) override;
    std::string GetGZDW() override { return fGZDW; }
    void SetGZDW(const std::string& v) override;
    std::string GetNSRSBH() override { return fNSRSBH; }
    void SetNSRSBH(const std::string& v) override;
    std::string GetBMID() override;
    void SetBMID(const std::string& v) override;
    std::string GetSSDQ() override { return fSSDQ; }
    void SetSSDQ(const std::string& v) override;
    int GetGXBZ() override { return fGXBZ; }
    void SetGXBZ(int v) override { fGXBZ = v; }
    bool GetSFTDHY() override { return fSFTDHY; }
    void SetSFTDHY(bool v) override { fSFTDHY = v; }
    std::string GetXMZW() override { return fXMZW; }
    void SetXMZW(const std::string& v) override;
    double GetLHSJ() override { return fLHSJ; }
    void SetLHSJ(double v) override { fLHSJ = v; }
    int GetRZQX() override { return fRZQX; }
    void SetRZQX(int v) override { fRZQX = v; }
    double GetYJLJSJ() override { return fYJLJSJ; }
    void SetYJLJSJ(double v) override { fYJLJSJ = v; }
    std::string GetYJLJDD() override { return fYJLJDD; }
    void SetYJLJDD(const std::string& v) override;
    int GetJNZW() override { return fJNZW; }
    void SetJNZW(int v) override { fJNZW = v; }
    int GetJWZW() override { return fJWZW; }
    void SetJWZW(int v) override { fJWZW = v; }
    int GetZFD() override { return fZFD; }
    void SetZFD(int v) override { fZFD = v; }
    std::string GetJWZFDGJ() override { return fJWZFDGJ; }
    void SetJWZFDGJ(const std::string& v) override;
    int GetNSRZT() override { return fNSRZT; }
    void SetNSRZT(int v) override { fNSRZT = v; }
    bool GetSFGY() override { return fSFGY; }
    void SetSFGY(bool v) override { fSFGY = v; }
    bool GetSFGD() override { return fSFGD; }
    void SetSFGD(bool v) override { fSFGD = v; }
    bool GetSFCJLSGL() override { return fSFCJLSGL; }
    void SetSFCJLSGL(bool v) override { fSFCJLSGL = v; }
    std::string GetSDYF() override { return fSDYF; }
    void SetSDYF(const std::string& v) override;
    std::string GetBDYF() override { return fBDYF; }
    void SetBDYF(const std::string& v) override;
    std::string GetNSRJCXXFBPropList() override;
    std::string GetUniqueID() override;
    std::string GetTag() override { return fTag; }
    void SetTag(const std::string& v) override { fTag = v; }
    bool GetSFYC() override { return fSFYC; }
    void SetSFYC(bool v) override { fSFYC = v; }
    int GetRYLB() override { return fRYLB; }
    void SetRYLB(int v) override { fRYLB = v; }
    double GetJRDWSJ() override { return fJRDWSJ; }
    void SetJRDWSJ(double v) override { fJRDWSJ = v; }
    double GetCJGZSJ() override { return fCJGZSJ; }
    void SetCJGZSJ(double v) override { fCJGZSJ = v; }
    std::string GetSJHM() override { return fSJHM; }
    void SetSJHM(const std::string& v) override { fSJHM = v; }
    std::string GetYHZH() override { return fYHZH; }
    void SetYHZH(const std::string& v) override { fYHZH = v; }
    std::string GetZDY1() override { return fZDY1; }
    void SetZDY1(const std::string& v) override { fZDY1 = v; }
    std::string GetZDY2() override { return fZDY2; }
    void SetZDY2(const std::string& v) override { fZDY2 = v; }
    std::string GetZDY3() override { return fZDY3; }
    void SetZDY3(const std::string& v) override { fZDY3 = v; }
    std::string GetZDY4() override { return fZDY4; }
    void SetZDY4(const std::string& v) override { fZDY4 = v; }
    std::string GetZDY5() override { return fZDY5; }
    void SetZDY5(const std::string& v) override { fZDY5 = v; }
    std::string GetZDY6() override { return fZDY6; }
    void SetZDY6(const std::string& v) override { fZDY6 = v; }
    std::string GetZDY7() override { return fZDY7; }
    void SetZDY7(const std::string& v) override { fZDY7 = v; }
    std::string GetZDY8() override { return fZDY8; }
    void SetZDY8(const std::string& v) override { fZDY8 = v; }
    std::string GetZDY9() override { return fZDY9; }
    void SetZDY9(const std::string& v) override { fZDY9 = v; }
    std::string GetZDY10() override { return fZDY10; }
    void SetZDY10(const std::string& v) override { fZDY10 = v; }
    bool GetSFJWRY() override { return fSFJWRY; }
    void SetSFJWRY(bool v) override { fSFJWRY = v; }
    std::string GetWYSBH() override { return fWYSBH; }
    void SetWYSBH(const std::string& v) override { fWYSBH = v; }
    std::string GetNSRBZ() override { return fNSRBZ; }
    void SetNSRBZ(const std::string& v) override { fNSRBZ = v; }
    std::string GetJNRZDWMC() override { return fJNRZDWMC; }
    void SetJNRZDWMC(const std::string& v) override { fJNRZDWMC = v; }
    std::string GetJNRZKJYWRBM() override { return fJNRZKJYWRBM; }
    void SetJNRZKJYWRBM(const std::string& v) override { fJNRZKJYWRBM = v; }
    std::string GetJNRZDWDZ() override { return fJNRZDWDZ; }
    void SetJNRZDWDZ(const std::string& v) override { fJNRZDWDZ = v; }
    std::string GetJNRZYZBM() override { return fJNRZYZBM; }
    void SetJNRZYZBM(const std::string& v) override { fJNRZYZBM = v; }
    std::string GetJNSPDWMC() override { return fJNSPDWMC; }
    void SetJNSPDWMC(const std::string& v) override { fJNSPDWMC = v; }
    std::string GetJNSPKJYWRBM() override { return fJNSPKJYWRBM; }
    void SetJNSPKJYWRBM(const std::string& v) override { fJNSPKJYWRBM = v; }
    std::string GetJNSPDWDZ() override { return fJNSPDWDZ; }
    void SetJNSPDWDZ(const std::string& v) override { fJNSPDWDZ = v; }
    std::string GetJNSPYZBM() override { return fJNSPYZBM; }
    void SetJNSPYZBM(const std::string& v) override { fJNSPYZBM = v; }
    std::string GetJWPQDWMC() override { return fJWPQDWMC; }
    void SetJWPQDWMC(const std::string& v) override { fJWPQDWMC = v; }
    std::string GetJWPQDWDZ() override { return fJWPQDWDZ; }
    void SetJWPQDWDZ(const std::string& v) override { fJWPQDWDZ = v; }
    std::string GetJWZFFMC() override { return fJWZFFMC; }
    void SetJWZFFMC(const std::string& v) override { fJWZFFMC = v; }
    std::string GetJWZFFDZ() override { return fJWZFFDZ; }
    void SetJWZFFDZ(const std::string& v) override { fJWZFFDZ = v; }
    std::string GetJWZFFYZBM() override { return fJWZFFYZBM; }
    void SetJWZFFYZBM(const std::string& v) override { fJWZFFYZBM = v; }
    std::string GetYZBM() override { return fYZBM; }
    void SetYZBM(const std::string& v) override { fYZBM = v; }
    int GetSFTSTZR() override { return fSFTSTZR; }
    void SetSFTSTZR(int v) override { fSFTSTZR = v; }
    bool GetSFBMD() override { return fSFBMD; }
    void SetSFBMD(bool v) override { fSFBMD = v; }
    std::string GetXL() override { return fXL; }
    void SetXL(const std::string& v) override { fXL = v; }
    std::string GetLXDZ_SHENG() override { return fLXDZ_SHENG; }
    void SetLXDZ_SHENG(const std::string& v) override { fLXDZ_SHENG = v; }
    std::string GetLXDZ_SHI() override { return fLXDZ_SHI; }
    void SetLXDZ_SHI(const std::string& v) override { fLXDZ_SHI = v; }
    std::string GetLXDZ_QX() override { return fLXDZ_QX; }
    void SetLXDZ_QX(const std::string& v) override { fLXDZ_QX = v; }
    std::string GetLXDZ_JD() override { return fLXDZ_JD; }
    void SetLXDZ_JD(const std::string& v) override { fLXDZ_JD = v; }
    std::string GetDZTXFS() override { return fDZTXFS; }
    void SetDZTXFS(const std::string& v) override { fDZTXFS = v; }
    std::string GetZY() override { return fZY; }
    void SetZY(const std::string& v) override { fZY = v; }
    double GetRZSGRQ() override { return fRZSGRQ; }
    void SetRZSGRQ(double v) override { fRZSGRQ = v; }
    double GetLZRQ() override { return fLZRQ; }
    void SetLZRQ(double v) override { fLZRQ = v; }
    std::string GetKHYH() override { return fKHYH; }
    void SetKHYH(const std::string& v) override { fKHYH = v; }
    std::string GetZZRDJXH() override { return fZZRDJXH; }
    void SetZZRDJXH(const std::string& v) override { fZZRDJXH = v; }
    int GetRZZT() override { return fRZZT; }
    void SetRZZT(int v) override { fRZZT = v; }
    bool GetSFCJ() override { return fSFCJ; }
    void SetSFCJ(bool v) override { fSFCJ = v; }
    bool GetSFGL() override { return fSFGL; }
    void SetSFGL(bool v) override { fSFGL = v; }
    bool GetSFLS() override { return fSFLS; }
    void SetSFLS(bool v) override { fSFLS = v; }
    int GetSFWZS() override { return fSFWZS; }
    void SetSFWZS(int v) override { fSFWZS = v; }
    std::string GetZZRDZDAH() override { return fZZRDZDAH; }
    void SetZZRDZDAH(const std::string& v) override { fZZRDZDAH = v; }
    int GetSBZT() override { return fSBZT; }
    void SetSBZT(int v) override { fSBZT = v; }
    std::string GetCJZH() override { return fCJZH; }
    void SetCJZH(const std::string& v) override { fCJZH = v; }
    std::string GetLSZH() override { return fLSZH; }
    void SetLSZH(const std::string& v) override { fLSZH = v; }
    std::string GetHJSZD_SHENG() override { return fHJSZD_SHENG; }
    void SetHJSZD_SHENG(const std::string& v) override { fHJSZD_SHENG = v; }
    std::string GetHJSZD_SHI() override { return fHJSZD_SHI; }
    void SetHJSZD_SHI(const std::string& v) override { fHJSZD_SHI = v; }
    std::string GetHJSZD_QX() override { return fHJSZD_QX; }
    void SetHJSZD_QX(const std::string& v) override { fHJSZD_QX = v; }
    std::string GetHJSZD_JD() override { return fHJSZD_JD; }
    void SetHJSZD_JD(const std::string& v) override { fHJSZD_JD = v; }
    std::string GetHJSZD_XXDZ() override { return fHJSZD_XXDZ; }
    void SetHJSZD_XXDZ(const std::string& v) override { fHJSZD_XXDZ = v; }
    std::string GetJWNSRSBH() override { return fJWNSRSBH; }
    void SetJWNSRSBH(const std::string& v) override { fJWNSRSBH = v; }
    std::string GetCSD() override { return fCSD; }
    void SetCSD(const std::string& v) override { fCSD = v; }
    double GetSCRJSJ() override { return fSCRJSJ; }
    void SetSCRJSJ(double v) override { fSCRJSJ = v; }
    std::string GetGXSJ() override { return fGXSJ; }
    void SetGXSJ(const std::string& v) override { fGXSJ = v; }
    std::string GetFKXX() override { return fFKXX; }
    void SetFKXX(const std::string& v) override { fFKXX = v; }

    svc::Ref<svc::INsrBDItems> GetNsrBDItems() override { return bdItems_; }
    void SetNsrBDItems(svc::INsrBDItems* v) override;
    svc::Ref<svc::INSRYCInfos> GetNsrYCInfos() override;
    void SetNsrYCInfos(svc::INSRYCInfos* v) override { ycInfos_ = svc::Ref<svc::INSRYCInfos>(v); }
    // Empties the anomaly entries without making the list for a record that has none.
    void ClearNsrYCInfos() {
        if (ycInfos_) ycInfos_->Clear();
    }

    int Vieify(std::string& prop, const std::string& params) override;
    int RefreshData(const std::string& params) override;
    int RefreshAllDataByZZHM() override;
    bool IsJWRY() override { return fSFJWRY; }
    bool IsDecreasedInSDYF() override;
    bool IsIncreasedInSDYF() override;
    bool IsNSRJCXXFBProp(const std::string& name) override;
    void SetTagParam(const std::string& key, const std::string& value) override;
    std::string GetTagParam(const std::string& key) override;
    void ApplyCurrentPeriod() override;
    void StoreCurrentPeriod() override;
    // As ApplyCurrentPeriod, IsIncreasedInSDYF and IsDecreasedInSDYF for the
    // given month, so that a pass over many persons asks for it once.
    void ApplyPeriodOf(const std::string& month);
    bool IsIncreasedIn(const std::string& month);
    bool IsDecreasedIn(const std::string& month);
    // Both at once, as the month's counts ask them of every person.
    void ChangesIn(const std::string& month, bool& increased, bool& decreased);
    void AddYCInfo(const std::string& key, const std::string& text, svc::IInterface* object, int number) override;

    // Copies the properties in declaration order (setters' rules run), then
    // copies the change records and shares the anomaly entries.
    void AssignFrom(svc::IBusinessObject* source) override;

private:
    friend class TNsrItems;   // its indexes read the key fields without copies
    // A new record's identifier is made when first asked for: a loaded
    // record gets the stored one instead.
    const NsrTextField& NSRIDText() {
        if (nsridPending_) {
            fNSRID = NsrNewIDText();
            nsridPending_ = false;
        }
        return fNSRID;
    }
    // The status of the change record at a valid position, its first
    // month into firstMonth; this module's records are read in place.
    int RangeAt(int index, std::string& firstMonth);
    bool nsridPending_ = true;
    NsrTextField fGH;
    NsrTextField fXM;
    NsrTextField fZZLX;
    NsrTextField fZZHM;
    NsrTextField fSFZ15;
    NsrTextField fSFZ18;
    NsrTextField fNSRID;
    NsrTextField fGJ;
    winsys::Currency fGRGBZE;
    int fXB = 0;
    double fCSNY = 0;
    NsrTextField fLXDH;
    NsrTextField fDZYX;
    NsrTextField fLXDZ;
    NsrTextField fGZDW;
    NsrTextField fNSRSBH;
    mutable NsrTextField fBMID;   // reads "999999" when empty, and keeps it
    NsrTextField fSSDQ;
    int fGXBZ = 0;
    bool fSFTDHY = false;
    NsrTextField fXMZW;
    double fLHSJ = 0;
    int fRZQX = 0;
    double fYJLJSJ = 0;
    NsrTextField fYJLJDD;
    int fJNZW = 0;
    int fJWZW = 0;
    int fZFD = 0;
    NsrTextField fJWZFDGJ;
    int fNSRZT = 0;
    bool fSFGY = false;
    bool fSFGD = false;
    bool fSFCJLSGL = false;
    NsrTextField fSDYF;
    NsrTextField fBDYF;
    NsrTextField fTag;
    bool fSFYC = false;
    int fRYLB = 0;
    double fJRDWSJ = 0;
    double fCJGZSJ = 0;
    NsrTextField fSJHM;
    NsrTextField fYHZH;
    NsrTextField fZDY1;
    NsrTextField fZDY2;
    NsrTextField fZDY3;
    NsrTextField fZDY4;
    NsrTextField fZDY5;
    NsrTextField fZDY6;
    NsrTextField fZDY7;
    NsrTextField fZDY8;
    NsrTextField fZDY9;
    NsrTextField fZDY10;
    bool fSFJWRY = false;
    NsrTextField fWYSBH;
    NsrTextField fNSRBZ;
    NsrTextField fJNRZDWMC;
    NsrTextField fJNRZKJYWRBM;
    NsrTextField fJNRZDWDZ;
    NsrTextField fJNRZYZBM;
    NsrTextField fJNSPDWMC;
    NsrTextField fJNSPKJYWRBM;
    NsrTextField fJNSPDWDZ;
    NsrTextField fJNSPYZBM;
    NsrTextField fJWPQDWMC;
    NsrTextField fJWPQDWDZ;
    NsrTextField fJWZFFMC;
    NsrTextField fJWZFFDZ;
    NsrTextField fJWZFFYZBM;
    NsrTextField fYZBM;
    int fSFTSTZR = 0;
    bool fSFBMD = false;
    NsrTextField fXL;
    NsrTextField fLXDZ_SHENG;
    NsrTextField fLXDZ_SHI;
    NsrTextField fLXDZ_QX;
    NsrTextField fLXDZ_JD;
    NsrTextField fDZTXFS;
    NsrTextField fZY;
    double fRZSGRQ = 0;
    double fLZRQ = 0;
    NsrTextField fKHYH;
    NsrTextField fZZRDJXH;
    int fRZZT = 0;
    bool fSFCJ = false;
    bool fSFGL = false;
    bool fSFLS = false;
    int fSFWZS = 0;
    NsrTextField fZZRDZDAH;
    int fSBZT = 0;
    NsrTextField fCJZH;
    NsrTextField fLSZH;
    NsrTextField fHJSZD_SHENG;
    NsrTextField fHJSZD_SHI;
    NsrTextField fHJSZD_QX;
    NsrTextField fHJSZD_JD;
    NsrTextField fHJSZD_XXDZ;
    NsrTextField fJWNSRSBH;
    NsrTextField fCSD;
    double fSCRJSJ = 0;
    NsrTextField fGXSJ;
    NsrTextField fFKXX;

    svc::Ref<svc::IErrorInfo> error_;
    svc::Ref<svc::INsrBDItems> bdItems_;
    // bdItems_ when it is this module's list, whose ranges are read in place.
    TNsrBDItems* ownRanges_ = nullptr;
    svc::Ref<svc::INSRYCInfos> ycInfos_;
};

// The current income month ("yyyymm") of the global services; empty when
// they are not reachable.
std::string NsrCurrentSDYF();

// The record of this module behind an item, whose fields and month-taking
// routines can be used directly; nullptr for any other implementation
// (a derived class included, whose routines may differ).
inline TNsrItem* NsrRecordOf(svc::INsrItem* item) {
    auto* object = item ? item->GetObject() : nullptr;
    return object && object->ClassName() == TNsrItem::StaticClassName() ? static_cast<TNsrItem*>(object) : nullptr;
}

}  // namespace payerforge
