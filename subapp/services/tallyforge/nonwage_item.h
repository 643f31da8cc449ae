// The non-wage income rows (codes 0401 to 9999): the base TTaxItemFGZXJ with
// its row identifier, the tax-free income rules and the steps every member's
// computation shares, and the sixteen member classes with their own columns,
// computations per burden mode, rate lists and verifications.
#pragma once
#include <string>

#include "contracts/services/tax_item_fgzxj.h"
#include "subapp/services/tallyforge/tax_item.h"

namespace tallyforge {

// Members follow one pattern, seen in the lease, transfer and incidental kinds: CalcTax_HS wraps
// its steps in Guard, and Verify runs VerifyFGZXJ first, going on to any rules of its own unless
// that answered -1. The interfaces are inherited virtually, so one that is reached along several
// virtual paths exists once in the object.
class TTaxItemFGZXJ : public TTaxItem, public virtual svc::ITaxItemFGZXJ {
    SVC_CLASS(TTaxItemFGZXJ, TTaxItem)
    SVC_INTERFACES(svc::ITaxItemFGZXJ)
public:
    TTaxItemFGZXJ();

    std::string GetWYID() override { return WYID; }
    // Changing WYID also changes the answer of GetUniqueKey, which returns the same field. Two
    // rows with an equal WYID, both empty for instance, give the same key.
    void SetWYID(const std::string& v) override { WYID = v; }
    // The row identifier: several rows of one taxpayer, code and month stay distinct.
    std::string GetUniqueKey() override { return WYID; }
    // None of the member classes below overrides this or IsWageKind, so both answers hold for
    // every kind declared here.
    bool GetNeedHistoryData() override { return false; }
    bool IsWageKind() override { return false; }
    // The lease, transfer and incidental members call VerifyFGZXJ instead of this override, so the
    // shared rules run inside their own Guard and an exception carries the label they passed.
    int Verify(std::string& field, const std::string& params) override;

    std::string WYID;

protected:
    // Runs a computation or verification step; an exception becomes error
    // 1000001 "[label]" + text and -1.
    template <class Fn>
    int Guard(const char* label, Fn fn) {
        // An exception of a type not derived from std::exception passes through to the caller.
        // When fn itself answers -1, that goes out without RecordException, so a step that stops
        // this way must have recorded its own reason, as FailRule does.
        try {
            return fn();
        } catch (const std::exception& e) {
            RecordException(label, e.what());
            return -1;
        }
    }
    // The tax of YNSSDE from the formula dictionary: SL in percent, YNSE to
    // cents, SSKCS. A lookup that does not answer records its reason and
    // answers false: the computation stops there.
    bool LookupTax();
    // FYKCBZ := 20 % of base above 4,000.00, else 800.00.
    void ExpenseDeduction(winsys::Currency base);
    // The base verification (tax-free income) after TTaxItem's: -1, 0 or 1.
    int VerifyFGZXJ(std::string& field, const std::string& params);
    // Records a failed rule: code and text, the field to focus; answers result.
    int FailRule(std::string& field, int code, const std::string& text, const char* prop, int result = -1);
    // Used once the caller has made the comparison. The caption names the column in the message
    // and prop is the column to focus; the result can be returned directly as the verification's
    // answer.
    int FailNegative(std::string& field, const std::string& caption, const char* prop);
    // Callers test with > kTaxMaxAmount, so an amount equal to the limit passes.
    int FailTooLarge(std::string& field, const std::string& caption, const char* prop);
    // The name of the row's income item in the income-item dictionary.
    std::string SDXMName();
};

// ---------------------------------------------------------------- 0401

class TTaxItemLWBC : public TTaxItemFGZXJ, public virtual svc::ITaxItemLWBC {
    SVC_CLASS(TTaxItemLWBC, TTaxItemFGZXJ)
    SVC_INTERFACES(svc::ITaxItemLWBC)
public:
    TTaxItemLWBC();

    winsys::Currency GetYXKCSF() override { return YXKCSF; }
    void SetYXKCSF(winsys::Currency v) override { YXKCSF = v; }
    winsys::Currency GetQT() override { return QT; }
    void SetQT(winsys::Currency v) override { QT = v; }
    winsys::Currency GetYLBX() override { return YLBX; }
    winsys::Currency GetYLOBX() override { return YLOBX; }
    winsys::Currency GetSYBX() override { return SYBX; }
    winsys::Currency GetZFGJJ() override { return ZFGJJ; }
    winsys::Currency GetZYKCZFGJJ() override { return ZYKCZFGJJ; }
    void SetYLBX(winsys::Currency v) override { YLBX = v; }
    void SetYLOBX(winsys::Currency v) override { YLOBX = v; }
    void SetSYBX(winsys::Currency v) override { SYBX = v; }
    void SetZFGJJ(winsys::Currency v) override { ZFGJJ = v; }
    void SetZYKCZFGJJ(winsys::Currency v) override { ZYKCZFGJJ = v; }
    winsys::Currency GetQTSYJKBX() override { return QTSYJKBX; }
    winsys::Currency GetQTTXF() override { return QTTXF; }
    winsys::Currency GetQTQTFY() override { return QTQTFY; }
    void SetQTSYJKBX(winsys::Currency v) override { QTSYJKBX = v; }
    void SetQTTXF(winsys::Currency v) override { QTTXF = v; }
    void SetQTQTFY(winsys::Currency v) override { QTQTFY = v; }
    winsys::Currency GetQTSYYLBX() override { return QTSYYLBX; }
    void SetQTSYYLBX(winsys::Currency v) override { QTSYYLBX = v; }

    // This kind and TTaxItemGCSD override both computations. The other kinds override CalcTax_HS
    // alone, so CalcTax_BHS called on one of them runs the inherited method.
    int CalcTax_HS(const std::string& calcParam) override;
    int CalcTax_BHS(const std::string& calcParam) override;
    int Verify(std::string& field, const std::string& params) override;
    int GetSLList(std::string& list, int& selected) override;
    void ClearData(bool clearTag) override;

    // Currency starts at zero by default, which the lease and transfer computations also rely on
    // for their bare zero constant, so these fields need no initialisers.
    winsys::Currency YXKCSF, QT, YLBX, YLOBX, SYBX, ZFGJJ, ZYKCZFGJJ, QTSYJKBX, QTTXF, QTQTFY, QTSYYLBX;

private:
    // ZYKCZFGJJ, QT and SQKCXMHJ, run before both computations.
    void Prepare();
    int DoCalcHS();
    int DoCalcBHS();
    int DoVerify(std::string& field, const std::string& params);
};

// ---------------------------------------------------------------- 0501

class TTaxItemGCSD : public TTaxItemFGZXJ, public virtual svc::ITaxItemGCSD {
    SVC_CLASS(TTaxItemGCSD, TTaxItemFGZXJ)
    SVC_INTERFACES(svc::ITaxItemGCSD)
public:
    TTaxItemGCSD();

    winsys::Currency GetLJSRE() override { return LJSRE; }
    void SetLJSRE(winsys::Currency v) override { LJSRE = v; }

    int CalcTax_HS(const std::string& calcParam) override;
    int CalcTax_BHS(const std::string& calcParam) override;
    int Verify(std::string& field, const std::string& params) override;
    int GetSLList(std::string& list, int& selected) override;
    void ClearData(bool clearTag) override;

    // Several kinds declare their own YXKCSF and the base has none. Code in TTaxItemFGZXJ
    // therefore cannot reach it, and checks on it have to live in the kinds.
    winsys::Currency YXKCSF, LJSRE;

private:
    int DoCalcHS();
    int DoCalcBHS();
    int DoVerify(std::string& field, const std::string& params);
};

// ---------------------------------------------------------------- 0601

class TTaxItemTXQSYF : public TTaxItemFGZXJ, public virtual svc::ITaxItemTXQSYF {
    SVC_CLASS(TTaxItemTXQSYF, TTaxItemFGZXJ)
    SVC_INTERFACES(svc::ITaxItemTXQSYF)
public:
    TTaxItemTXQSYF();

    winsys::Currency GetYXKCSF() override { return YXKCSF; }
    void SetYXKCSF(winsys::Currency v) override { YXKCSF = v; }
    winsys::Currency GetXDSL() override { return XDSL; }
    void SetXDSL(winsys::Currency v) override { XDSL = v; }

    int CalcTax_HS(const std::string& calcParam) override;
    int Verify(std::string& field, const std::string& params) override;
    int GetSLList(std::string& list, int& selected) override;
    void ClearData(bool clearTag) override;

    winsys::Currency YXKCSF, XDSL;

private:
    int DoCalcHS();
    int DoVerify(std::string& field, const std::string& params);
};

// ---------------------------------------------------------------- 0701

class TTaxItemLGH : public TTaxItemFGZXJ, public virtual svc::ITaxItemLGH {
    SVC_CLASS(TTaxItemLGH, TTaxItemFGZXJ)
    SVC_INTERFACES(svc::ITaxItemLGH)
public:
    TTaxItemLGH();

    int32_t GetCGYFS() override { return CGYFS; }
    bool GetNCXYS() override { return NCXYS; }
    void SetCGYFS(int32_t v) override { CGYFS = v; }
    void SetNCXYS(bool v) override { NCXYS = v; }
    int GetCGYFSList(std::string& list, int& selected) override;
    // The field holds the month count that CGYFSToStr takes, so text has to go through this
    // conversion before SetCGYFS.
    int32_t StrToCGYFS(const std::string& text) override;
    std::string CGYFSToStr(int32_t months) override;
    winsys::Currency GetXDSL() override { return XDSL; }
    void SetXDSL(winsys::Currency v) override { XDSL = v; }

    int CalcTax_HS(const std::string& calcParam) override;
    int Verify(std::string& field, const std::string& params) override;
    int GetSLList(std::string& list, int& selected) override;
    void ClearData(bool clearTag) override;

    // Unlike Currency, an int32_t or bool member without an initialiser would start indeterminate,
    // so both are set here.
    int32_t CGYFS = 0;
    bool NCXYS = false;
    winsys::Currency XDSL;

private:
    int DoCalcHS();
    int DoVerify(std::string& field, const std::string& params);
};

// ---------------------------------------------------------------- 0801, 0802, 0803

class TTaxItemCCZL : public TTaxItemFGZXJ, public virtual svc::ITaxItemCCZL {
    SVC_CLASS(TTaxItemCCZL, TTaxItemFGZXJ)
    SVC_INTERFACES(svc::ITaxItemCCZL)
public:
    TTaxItemCCZL();

    winsys::Currency GetYXKCSF() override { return YXKCSF; }
    void SetYXKCSF(winsys::Currency v) override { YXKCSF = v; }

    int CalcTax_HS(const std::string& calcParam) override;
    int Verify(std::string& field, const std::string& params) override;
    int GetSLList(std::string& list, int& selected) override;
    void ClearData(bool clearTag) override;

    // Counts twice in the lease computation: it lowers the base of the expense deduction and is
    // itself part of MSXMHJ. With SRE 6,000, YXKCSF 1,000 and no donation or MSSD, the base is
    // 5,000, FYKCBZ 1,000 and YNSSDE 4,000.
    winsys::Currency YXKCSF;

protected:
    // The label of the running class's computation.
    virtual const char* CalcLabel() const { return "TTaxItemCCZL.CalcTax_HS"; }
    // SJYNSE from the tax: here YNSE − JMSE − YSBSE − YJSE.
    virtual void SettleTax();
    // The rate the computation uses: the one chosen from the list, unless a kind fixes it.
    virtual void ApplyFixedRate() {}

private:
    // Private and not virtual, so the order of the steps is the same for the three lease kinds.
    // Subclasses vary it through CalcLabel, ApplyFixedRate and SettleTax.
    int DoCalcHS();
    int DoVerify(std::string& field, const std::string& params);
};

// A lease that differs from its base in the label and in SettleTax. Rate list, verification and
// the YXKCSF column are inherited, and the CanUseXdsl setting comes from the base constructor.
class TTaxItemFWCZ : public TTaxItemCCZL, public virtual svc::ITaxItemFWCZ {
    SVC_CLASS(TTaxItemFWCZ, TTaxItemCCZL)
    SVC_INTERFACES(svc::ITaxItemFWCZ)
public:
    TTaxItemFWCZ() = default;

protected:
    const char* CalcLabel() const override { return "TTaxItemFWCZ.CalcTax_HS"; }
    void SettleTax() override;
};

// Differs from the base in the label and the rate. ApplyFixedRate writes SL on the row itself
// before the tax is worked out: a row with SL 10 and YNSSDE 4,000 ends with SL 20 and YNSE 800,
// not 400.
class TTaxItemQTZL : public TTaxItemCCZL, public virtual svc::ITaxItemQTZL {
    SVC_CLASS(TTaxItemQTZL, TTaxItemCCZL)
    SVC_INTERFACES(svc::ITaxItemQTZL)
public:
    TTaxItemQTZL() = default;

protected:
    const char* CalcLabel() const override { return "TTaxItemQTZL.CalcTax_HS"; }
    // Other property leases are always taxed at 20 %, whatever rate a row was typed or imported with.
    void ApplyFixedRate() override { SL = winsys::Currency::FromInt(20); }
};

// ---------------------------------------------------------------- 0901, 0902, 0905, 0906, 0907, 0999

class TTaxItemCCZR : public TTaxItemFGZXJ, public virtual svc::ITaxItemCCZR {
    SVC_CLASS(TTaxItemCCZR, TTaxItemFGZXJ)
    SVC_INTERFACES(svc::ITaxItemCCZR)
public:
    TTaxItemCCZR();

    winsys::Currency GetYXKCSF() override { return YXKCSF; }
    winsys::Currency GetCCYZ() override { return CCYZ; }
    void SetYXKCSF(winsys::Currency v) override { YXKCSF = v; }
    void SetCCYZ(winsys::Currency v) override { CCYZ = v; }

    // Not overridden by the transfer kinds below. They change the result through BeforeCalc,
    // ExtraDeduction and TaxOfBase, which DoCalcHS calls in that order.
    int CalcTax_HS(const std::string& calcParam) override;
    int Verify(std::string& field, const std::string& params) override;
    int GetSLList(std::string& list, int& selected) override;
    void ClearData(bool clearTag) override;

    winsys::Currency CCYZ, YXKCSF;

protected:
    // Guard puts this label in the recorded error, so an override makes the message name the
    // running class.
    virtual const char* CalcLabel() const { return "TTaxItemCCZR.CalcTax_HS"; }
    // Before the computation: SQKCXMHJ and the member's own deductions.
    virtual void BeforeCalc() {}
    // The member's deductions beyond YXKCSF, CCYZ and the donation.
    virtual winsys::Currency ExtraDeduction() { return {}; }
    // The tax of YNSSDE (the formula dictionary here); false stops.
    virtual bool TaxOfBase() { return LookupTax(); }
    // Kept apart from Verify so that TTaxItemGQZR and TTaxItemPMSD can run the common transfer
    // rules first inside their own Guard, then add theirs. Answers -1, 0 or 1.
    int VerifyCCZR(std::string& field, const std::string& params);

private:
    int DoCalcHS();
};

// Adds an interface and no behaviour: computation, rules and rate list are those of TTaxItemCCZR.
// Errors are recorded under that class's label too, so the label does not tell this kind from
// TTaxItemGPZR.
class TTaxItemFWZR : public TTaxItemCCZR, public virtual svc::ITaxItemFWZR {
    SVC_CLASS(TTaxItemFWZR, TTaxItemCCZR)
    SVC_INTERFACES(svc::ITaxItemFWZR)
public:
    TTaxItemFWZR() = default;
};

class TTaxItemGPZR : public TTaxItemCCZR, public virtual svc::ITaxItemGPZR {
    SVC_CLASS(TTaxItemGPZR, TTaxItemCCZR)
    SVC_INTERFACES(svc::ITaxItemGPZR)
public:
    TTaxItemGPZR() = default;
};

class TTaxItemQTZR : public TTaxItemCCZR, public virtual svc::ITaxItemQTZR {
    SVC_CLASS(TTaxItemQTZR, TTaxItemCCZR)
    SVC_INTERFACES(svc::ITaxItemQTZR)
public:
    TTaxItemQTZR() = default;

protected:
    const char* CalcLabel() const override { return "TTaxItemQTZR.CalcTax_HS"; }
    // With CCYZ 60,000 and YXKCSF 5,000, SQKCXMHJ becomes 65,000. The total is for the row and for
    // the limit check in VerifyCCZR; MSXMHJ is summed from the single amounts, not from this
    // field.
    void BeforeCalc() override { SQKCXMHJ = CCYZ + YXKCSF; }
};

class TTaxItemGQZR : public TTaxItemCCZR, public virtual svc::ITaxItemGQZR {
    SVC_CLASS(TTaxItemGQZR, TTaxItemCCZR)
    SVC_INTERFACES(svc::ITaxItemGQZR)
public:
    TTaxItemGQZR() = default;

    winsys::Currency GetQTTZDK() override { return QTTZDK; }
    void SetQTTZDK(winsys::Currency v) override { QTTZDK = v; }
    int Verify(std::string& field, const std::string& params) override;

    // QTTZDK is the amount set from outside, while QT is the copy the computation works with. A
    // value written to QT directly lasts until the next BeforeCalc.
    winsys::Currency QTTZDK, QT;

protected:
    const char* CalcLabel() const override { return "TTaxItemGQZR.CalcTax_HS"; }
    void BeforeCalc() override {
        // QT must be refreshed before the sum below and before ExtraDeduction reads it, or the
        // deduction of the previous computation would be used. With YXKCSF 1,000, CCYZ 50,000 and
        // QTTZDK 4,000, SQKCXMHJ is 55,000.
        QT = QTTZDK;
        SQKCXMHJ = YXKCSF + CCYZ + QT;
    }
    // Puts QT into MSXMHJ. It relies on BeforeCalc having run, which DoCalcHS ensures.
    winsys::Currency ExtraDeduction() override { return QT; }
};

// A transfer whose rate depends on the voucher flag: UpdateBasicData brings rate and deductions in
// line with the flag, TaxOfBase applies the rate, and Verify rejects combinations that do not fit.
// A new flag has to go through UpdateBasicData before the computation, because the computation
// itself does not look at the flag.
class TTaxItemPMSD : public TTaxItemCCZR, public virtual svc::ITaxItemPMSD {
    SVC_CLASS(TTaxItemPMSD, TTaxItemCCZR)
    SVC_INTERFACES(svc::ITaxItemPMSD)
public:
    TTaxItemPMSD();

    int32_t GetSFTGCCYZPZ() override { return SFTGCCYZPZ; }
    // Stores the flag alone. SL, CCYZ and YXKCSF stay as they are until UpdateBasicData runs.
    void SetSFTGCCYZPZ(int32_t v) override { SFTGCCYZPZ = v; }
    int Verify(std::string& field, const std::string& params) override;
    int GetSLList(std::string& list, int& selected) override;
    // The rate and deductions the voucher flag allows.
    int UpdateBasicData(svc::ITaxItems* items, const std::string& itemName) override;

    // 0 means no voucher for the original value, 1 that there is one. Verify treats any other
    // nonzero value like 1, while UpdateBasicData leaves the row unchanged for it.
    int32_t SFTGCCYZPZ = 0;

protected:
    const char* CalcLabel() const override { return "TTaxItemPMSD.CalcTax_HS"; }
    void BeforeCalc() override { SQKCXMHJ = YXKCSF + CCYZ; }
    // The chosen rate (3, 2 or 20 %), not the dictionary.
    bool TaxOfBase() override;
};

// ---------------------------------------------------------------- 1001, 9901, 9999

class TTaxItemORSD : public TTaxItemFGZXJ, public virtual svc::ITaxItemORSD {
    SVC_CLASS(TTaxItemORSD, TTaxItemFGZXJ)
    SVC_INTERFACES(svc::ITaxItemORSD)
public:
    // The kinds derived from this one have defaulted constructors and take over what is set here.
    TTaxItemORSD();

    int CalcTax_HS(const std::string& calcParam) override;
    int Verify(std::string& field, const std::string& params) override;
    int GetSLList(std::string& list, int& selected) override;

protected:
    // One override serves both uses: true gives the label for verification, false the one for the
    // computation.
    virtual const char* Label(bool verify) const {
        return verify ? "TTaxItemORSD.Verify" : "TTaxItemORSD.CalcTax_HS";
    }
    // The tax of YNSSDE (the formula dictionary here); false stops.
    virtual bool TaxOfBase() { return LookupTax(); }
    // GetSLList hands this text out unchanged. It is for the choice on offer; the tax comes from
    // TaxOfBase, so a kind that changes one has to keep the other in step.
    virtual const char* RateList() const { return "20.00"; }
};

// Computes exactly like TTaxItemORSD, formula dictionary and 20.00 list included; the label is
// what sets its errors apart.
class TTaxItemQTSD : public TTaxItemORSD, public virtual svc::ITaxItemQTSD {
    SVC_CLASS(TTaxItemQTSD, TTaxItemORSD)
    SVC_INTERFACES(svc::ITaxItemQTSD)
public:
    TTaxItemQTSD() = default;

protected:
    const char* Label(bool verify) const override {
        return verify ? "TTaxItemQTSD.Verify" : "TTaxItemQTSD.CalcTax_HS";
    }
};

class TTaxItemSYYLJ : public TTaxItemORSD, public virtual svc::ITaxItemSYYLJ {
    SVC_CLASS(TTaxItemSYYLJ, TTaxItemORSD)
    SVC_INTERFACES(svc::ITaxItemSYYLJ)
public:
    TTaxItemSYYLJ() = default;

protected:
    const char* Label(bool verify) const override {
        return verify ? "TTaxItemSYYLJ.Verify" : "TTaxItemSYYLJ.CalcTax_HS";
    }
    // A fixed 10 %.
    bool TaxOfBase() override;
    // Has to match the rate that TaxOfBase writes into SL, or the list would offer a rate the
    // computation does not use.
    const char* RateList() const override { return "10.00"; }
};

}  // namespace tallyforge
