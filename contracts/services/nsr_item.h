// INsrItem: one taxpayer (a natural person the withholding agent pays) as
// every module sees it, with its anomaly entries (INSRYCInfo). Dates are day
// numbers from 1899-12-30; a date not set holds -657434 (1 January 100).
#pragma once
#include <string>

#include "contracts/services/business_object.h"
#include "contracts/services/error_info.h"
#include "contracts/services/items.h"
#include "contracts/services/nsr_bd_item.h"
#include "platform/winsys/money.h"

namespace svc {

// One anomaly entry of a taxpayer: a key, a text, a held reference and a number.
class INSRYCInfo : public virtual IInterface {
public:
    // Comparing kIID pointers with == compares addresses. Compare the GUID text instead, since two
    // modules can each hold their own copy of the literal.
    static constexpr const char* kIID = "{8D07C1DF-090C-4C8E-963A-F94055E54E09}";
    virtual std::string GetYCText() = 0;
    // AddYCInfo tells duplicates apart by this key, and only at the time of adding. A later
    // SetYCKey can still give two entries the same key.
    virtual std::string GetYCKey() = 0;
    virtual void SetYCText(const std::string& v) = 0;
    virtual void SetYCKey(const std::string& v) = 0;
    // The entry holds a reference to this object. Passing the taxpayer that owns the entry makes a
    // ring: taxpayer, entry list, entry, taxpayer.
    virtual void SetYCObject(IInterface* v) = 0;
    // Comes back as a bare IInterface, whatever type was set. Callers have to ask it for the
    // interface they need before using it.
    virtual Ref<IInterface> GetYCObject() = 0;
    virtual int GetYCNumber() = 0;
    virtual void SetYCNumber(int v) = 0;
};

class INSRYCInfos : public virtual IItems {
public:
    static constexpr const char* kIID = "{555B7C1F-86DA-45C7-9FDB-7A11984C495C}";
    // Test the result before using it. With two entries, index 2 answers an empty Ref here,
    // whereas INsrItems::GetNsrItem(2) on a list of two throws std::out_of_range.
    virtual Ref<INSRYCInfo> GetYCInfo(int index) = 0;   // empty outside the list
    virtual void SetYCInfo(int index, INSRYCInfo* item) = 0;
    // Fill in the returned entry and do not add it again, or it is listed twice. No key is passed,
    // so the duplicate check of AddYCInfo has no part here. IOLHelpList::NewItem differs: its item
    // still has to be added.
    virtual Ref<INSRYCInfo> NewItem() = 0;               // appended already
};

// Row-state keys kept in Tag as "KEY=value;" pairs.
inline constexpr const char* kNsrTagState = "STATE";              // "1" deleted, "2" updated, "0" reset
// Kept beside STATE under its own key, with words where STATE has digits. An updated row can carry
// "STATE=2;SAVETYPE=UPDATE;". The list methods RemoveStateDeleted, MergeUpdated and
// ResetStateDeleted go by STATE, not by this key.
inline constexpr const char* kNsrTagSaveType = "SAVETYPE";        // "INSERT", "UPDATE", "DELETE"
// Tag values are text, so compare with the string "3" and not with the number.
inline constexpr const char* kNsrTagEditState = "EDITSTATE";      // "3" while importing
inline constexpr const char* kNsrTagUserChange = "COL_USERCHANGE";
inline constexpr const char* kNsrTagVerifyProp = "VERIFY_PROP";
inline constexpr const char* kNsrTagEditGH = "EDITGH";

// Callers reach a taxpayer through this table of virtual functions, whose order fixes the slot of
// each call. After adding, removing or moving a function, rebuild all modules that use the
// interface together, because an unchanged GUID does not reveal the mismatch.
class INsrItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{88B9B252-510A-45D7-9BD7-C9BB8F8FB03F}";
    virtual Ref<IErrorInfo> GetLastError() = 0;

    // Properties (text readers answer the text; see the record for the rules
    // of the setters: trimmed texts, GH without blanks, ZZHM deriving SFZ15/SFZ18,
    // BMID reading "999999" when empty).
    virtual std::string GetGH() = 0;
    // The text read back can differ from the text given: "A 01" is kept as "A01". Compare with
    // GetGH afterwards, not with the raw input.
    virtual void SetGH(const std::string& v) = 0;
    virtual std::string GetXM() = 0;
    virtual void SetXM(const std::string& v) = 0;
    virtual std::string GetZZLX() = 0;
    virtual void SetZZLX(const std::string& v) = 0;
    // The number alone may not single out a person. If two entries share it, IndexOfZZHM answers
    // -2, while IndexOfZZLXZZHM also takes the type and can tell them apart, provided IsUnique is
    // on.
    virtual std::string GetZZHM() = 0;
    // Also sets SFZ15 and SFZ18, so call this first when either of them must hold a value of its
    // own. A later call derives them again.
    virtual void SetZZHM(const std::string& v) = 0;
    virtual std::string GetSFZ15() = 0;
    virtual void SetSFZ15(const std::string& v) = 0;
    virtual std::string GetSFZ18() = 0;
    virtual void SetSFZ18(const std::string& v) = 0;
    virtual std::string GetNSRID() = 0;
    virtual void SetNSRID(const std::string& v) = 0;
    virtual std::string GetGJ() = 0;
    virtual void SetGJ(const std::string& v) = 0;
    virtual winsys::Currency GetGRGBZE() = 0;
    virtual void SetGRGBZE(winsys::Currency v) = 0;
    virtual int GetXB() = 0;
    virtual void SetXB(int v) = 0;
    // A day number: 36526 is 2000-01-01. Zero is a real date, 1899-12-30, so test for "not set"
    // against -657434 and not against 0.
    virtual double GetCSNY() = 0;
    virtual void SetCSNY(double v) = 0;
    virtual std::string GetLXDH() = 0;
    virtual void SetLXDH(const std::string& v) = 0;
    virtual std::string GetDZYX() = 0;
    virtual void SetDZYX(const std::string& v) = 0;
    virtual std::string GetLXDZ() = 0;
    virtual void SetLXDZ(const std::string& v) = 0;
    virtual std::string GetGZDW() = 0;
    virtual void SetGZDW(const std::string& v) = 0;
    virtual std::string GetNSRSBH() = 0;
    virtual void SetNSRSBH(const std::string& v) = 0;
    // Never reads as empty: after SetBMID("") it answers "999999", so an empty() test cannot find
    // a person without one. Copying a record through getter and setter passes "999999" on as an
    // ordinary value.
    virtual std::string GetBMID() = 0;
    virtual void SetBMID(const std::string& v) = 0;
    virtual std::string GetSSDQ() = 0;
    virtual void SetSSDQ(const std::string& v) = 0;
    virtual int GetGXBZ() = 0;
    virtual void SetGXBZ(int v) = 0;
    virtual bool GetSFTDHY() = 0;
    virtual void SetSFTDHY(bool v) = 0;
    virtual std::string GetXMZW() = 0;
    virtual void SetXMZW(const std::string& v) = 0;
    virtual double GetLHSJ() = 0;
    virtual void SetLHSJ(double v) = 0;
    virtual int GetRZQX() = 0;
    virtual void SetRZQX(int v) = 0;
    virtual double GetYJLJSJ() = 0;
    virtual void SetYJLJSJ(double v) = 0;
    virtual std::string GetYJLJDD() = 0;
    virtual void SetYJLJDD(const std::string& v) = 0;
    virtual int GetJNZW() = 0;
    virtual void SetJNZW(int v) = 0;
    virtual int GetJWZW() = 0;
    virtual void SetJWZW(int v) = 0;
    virtual int GetZFD() = 0;
    virtual void SetZFD(int v) = 0;
    virtual std::string GetJWZFDGJ() = 0;
    virtual void SetJWZFDGJ(const std::string& v) = 0;
    virtual int GetNSRZT() = 0;
    virtual void SetNSRZT(int v) = 0;
    virtual bool GetSFGY() = 0;
    virtual void SetSFGY(bool v) = 0;
    virtual bool GetSFGD() = 0;
    virtual void SetSFGD(bool v) = 0;
    virtual bool GetSFCJLSGL() = 0;
    virtual void SetSFCJLSGL(bool v) = 0;
    virtual std::string GetSDYF() = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual std::string GetBDYF() = 0;
    virtual void SetBDYF(const std::string& v) = 0;
    // Use IsNSRJCXXFBProp to ask about one name. A plain text search in this string could go
    // wrong, as "ZDY1" is also found inside "ZDY10".
    virtual std::string GetNSRJCXXFBPropList() = 0;
    // INsrItems::AddNsr refuses a second person with the same value and answers the index of the
    // first. If that one sits at 3, the result is 3 and the list does not grow, so an index of 0
    // or more does not prove that the item was added.
    virtual std::string GetUniqueID() = 0;
    virtual std::string GetTag() = 0;
    // Replaces the whole text, and with it the STATE, SAVETYPE and other pairs kept there. Use
    // SetTagParam to change a single key.
    virtual void SetTag(const std::string& v) = 0;
    virtual bool GetSFYC() = 0;
    // INsrItems::AddItems passes over entries with this flag on. Of five entries with two flagged,
    // at most three are added, and the result is still 0, not a count.
    virtual void SetSFYC(bool v) = 0;
    virtual int GetRYLB() = 0;
    virtual void SetRYLB(int v) = 0;
    virtual double GetJRDWSJ() = 0;
    virtual void SetJRDWSJ(double v) = 0;
    virtual double GetCJGZSJ() = 0;
    virtual void SetCJGZSJ(double v) = 0;
    virtual std::string GetSJHM() = 0;
    virtual void SetSJHM(const std::string& v) = 0;
    virtual std::string GetYHZH() = 0;
    virtual void SetYHZH(const std::string& v) = 0;
    virtual std::string GetZDY1() = 0;
    virtual void SetZDY1(const std::string& v) = 0;
    virtual std::string GetZDY2() = 0;
    virtual void SetZDY2(const std::string& v) = 0;
    virtual std::string GetZDY3() = 0;
    virtual void SetZDY3(const std::string& v) = 0;
    virtual std::string GetZDY4() = 0;
    virtual void SetZDY4(const std::string& v) = 0;
    virtual std::string GetZDY5() = 0;
    virtual void SetZDY5(const std::string& v) = 0;
    virtual std::string GetZDY6() = 0;
    virtual void SetZDY6(const std::string& v) = 0;
    virtual std::string GetZDY7() = 0;
    virtual void SetZDY7(const std::string& v) = 0;
    virtual std::string GetZDY8() = 0;
    virtual void SetZDY8(const std::string& v) = 0;
    virtual std::string GetZDY9() = 0;
    virtual void SetZDY9(const std::string& v) = 0;
    virtual std::string GetZDY10() = 0;
    virtual void SetZDY10(const std::string& v) = 0;
    virtual bool GetSFJWRY() = 0;
    virtual void SetSFJWRY(bool v) = 0;
    virtual std::string GetWYSBH() = 0;
    virtual void SetWYSBH(const std::string& v) = 0;
    virtual std::string GetNSRBZ() = 0;
    virtual void SetNSRBZ(const std::string& v) = 0;
    virtual std::string GetJNRZDWMC() = 0;
    virtual void SetJNRZDWMC(const std::string& v) = 0;
    virtual std::string GetJNRZKJYWRBM() = 0;
    virtual void SetJNRZKJYWRBM(const std::string& v) = 0;
    virtual std::string GetJNRZDWDZ() = 0;
    virtual void SetJNRZDWDZ(const std::string& v) = 0;
    virtual std::string GetJNRZYZBM() = 0;
    virtual void SetJNRZYZBM(const std::string& v) = 0;
    virtual std::string GetJNSPDWMC() = 0;
    virtual void SetJNSPDWMC(const std::string& v) = 0;
    virtual std::string GetJNSPKJYWRBM() = 0;
    virtual void SetJNSPKJYWRBM(const std::string& v) = 0;
    virtual std::string GetJNSPDWDZ() = 0;
    virtual void SetJNSPDWDZ(const std::string& v) = 0;
    virtual std::string GetJNSPYZBM() = 0;
    virtual void SetJNSPYZBM(const std::string& v) = 0;
    virtual std::string GetJWPQDWMC() = 0;
    virtual void SetJWPQDWMC(const std::string& v) = 0;
    virtual std::string GetJWPQDWDZ() = 0;
    virtual void SetJWPQDWDZ(const std::string& v) = 0;
    virtual std::string GetJWZFFMC() = 0;
    virtual void SetJWZFFMC(const std::string& v) = 0;
    virtual std::string GetJWZFFDZ() = 0;
    virtual void SetJWZFFDZ(const std::string& v) = 0;
    virtual std::string GetJWZFFYZBM() = 0;
    virtual void SetJWZFFYZBM(const std::string& v) = 0;
    virtual std::string GetYZBM() = 0;
    virtual void SetYZBM(const std::string& v) = 0;
    // An int, unlike the bool flags around it. A value of 2 survives here, but passed to a bool
    // setter such as SetSFBMD it becomes true and reads back as 1.
    virtual int GetSFTSTZR() = 0;
    virtual void SetSFTSTZR(int v) = 0;
    virtual bool GetSFBMD() = 0;
    virtual void SetSFBMD(bool v) = 0;
    virtual std::string GetXL() = 0;
    virtual void SetXL(const std::string& v) = 0;
    virtual std::string GetLXDZ_SHENG() = 0;
    virtual void SetLXDZ_SHENG(const std::string& v) = 0;
    virtual std::string GetLXDZ_SHI() = 0;
    virtual void SetLXDZ_SHI(const std::string& v) = 0;
    virtual std::string GetLXDZ_QX() = 0;
    virtual void SetLXDZ_QX(const std::string& v) = 0;
    virtual std::string GetLXDZ_JD() = 0;
    virtual void SetLXDZ_JD(const std::string& v) = 0;
    virtual std::string GetDZTXFS() = 0;
    virtual void SetDZTXFS(const std::string& v) = 0;
    virtual std::string GetZY() = 0;
    virtual void SetZY(const std::string& v) = 0;
    virtual double GetRZSGRQ() = 0;
    virtual void SetRZSGRQ(double v) = 0;
    // An unset date sorts before real ones: -657434 <= 45000 holds. Rule out the unset value
    // before testing whether this day has passed.
    virtual double GetLZRQ() = 0;
    virtual void SetLZRQ(double v) = 0;
    virtual std::string GetKHYH() = 0;
    virtual void SetKHYH(const std::string& v) = 0;
    // The value INsrItems::GetNsrItemByDJXH looks for. GetNsrItemByDZDAH goes by ZZRDZDAH instead.
    virtual std::string GetZZRDJXH() = 0;
    virtual void SetZZRDJXH(const std::string& v) = 0;
    virtual int GetRZZT() = 0;
    virtual void SetRZZT(int v) = 0;
    virtual bool GetSFCJ() = 0;
    virtual void SetSFCJ(bool v) = 0;
    virtual bool GetSFGL() = 0;
    virtual void SetSFGL(bool v) = 0;
    virtual bool GetSFLS() = 0;
    virtual void SetSFLS(bool v) = 0;
    virtual int GetSFWZS() = 0;
    virtual void SetSFWZS(int v) = 0;
    virtual std::string GetZZRDZDAH() = 0;
    virtual void SetZZRDZDAH(const std::string& v) = 0;
    virtual int GetSBZT() = 0;
    virtual void SetSBZT(int v) = 0;
    virtual std::string GetCJZH() = 0;
    virtual void SetCJZH(const std::string& v) = 0;
    virtual std::string GetLSZH() = 0;
    virtual void SetLSZH(const std::string& v) = 0;
    virtual std::string GetHJSZD_SHENG() = 0;
    virtual void SetHJSZD_SHENG(const std::string& v) = 0;
    virtual std::string GetHJSZD_SHI() = 0;
    virtual void SetHJSZD_SHI(const std::string& v) = 0;
    virtual std::string GetHJSZD_QX() = 0;
    virtual void SetHJSZD_QX(const std::string& v) = 0;
    virtual std::string GetHJSZD_JD() = 0;
    virtual void SetHJSZD_JD(const std::string& v) = 0;
    virtual std::string GetHJSZD_XXDZ() = 0;
    virtual void SetHJSZD_XXDZ(const std::string& v) = 0;
    virtual std::string GetJWNSRSBH() = 0;
    virtual void SetJWNSRSBH(const std::string& v) = 0;
    virtual std::string GetCSD() = 0;
    virtual void SetCSD(const std::string& v) = 0;
    virtual double GetSCRJSJ() = 0;
    virtual void SetSCRJSJ(double v) = 0;
    // Text, unlike the day-number properties held as double, so neither date arithmetic nor the
    // -657434 test applies.
    virtual std::string GetGXSJ() = 0;
    virtual void SetGXSJ(const std::string& v) = 0;
    virtual std::string GetFKXX() = 0;
    virtual void SetFKXX(const std::string& v) = 0;

    // The monthly change records and the anomaly entries.
    virtual Ref<INsrBDItems> GetNsrBDItems() = 0;
    // ApplyCurrentPeriod takes the period attributes from these records, so set them before
    // calling it.
    virtual void SetNsrBDItems(INsrBDItems* v) = 0;
    virtual Ref<INSRYCInfos> GetNsrYCInfos() = 0;
    virtual void SetNsrYCInfos(INSRYCInfos* v) = 0;

    // Verification of the record: 0, -1, or 4 (allowed once the user
    // confirms); `prop` names the property at fault.
    virtual int Vieify(std::string& prop, const std::string& params) = 0;
    // Sex and birth date from a resident identity number; 0 or -1.
    virtual int RefreshData(const std::string& params) = 0;
    // Defaults of a person newly entered by identity number; 0 or -1.
    virtual int RefreshAllDataByZZHM() = 0;
    virtual bool IsJWRY() = 0;
    virtual bool IsDecreasedInSDYF() = 0;
    // A separate answer from IsDecreasedInSDYF. Ask both, as false from one does not by itself
    // mean true from the other.
    virtual bool IsIncreasedInSDYF() = 0;
    virtual bool IsNSRJCXXFBProp(const std::string& name) = 0;
    // A value must not contain ";", which ends the pair. SetTagParam(kNsrTagState, "1") marks a
    // row as "STATE=1;". RemoveStateDeleted then drops it from its list, but if ResetStateDeleted
    // runs first, the state becomes "0" and the row stays.
    virtual void SetTagParam(const std::string& key, const std::string& value) = 0;
    // From "STATE=2;SAVETYPE=UPDATE;" the key SAVETYPE gives "UPDATE".
    virtual std::string GetTagParam(const std::string& key) = 0;
    // Period attributes from, and into, the change records of the current income month.
    virtual void ApplyCurrentPeriod() = 0;
    // The counterpart of ApplyCurrentPeriod: apply, edit the properties, then store. Applying
    // again before storing overwrites the edited period attributes with those of the records.
    virtual void StoreCurrentPeriod() = 0;
    // Adds an anomaly entry unless one with that key is present.
    virtual void AddYCInfo(const std::string& key, const std::string& text, IInterface* object, int number) = 0;
};

}  // namespace svc
