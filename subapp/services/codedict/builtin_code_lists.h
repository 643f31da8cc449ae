// The code tables fixed in the program: instalment filing forms, stock
// types, equity-income types, allowed donation ratios, annual declaration
// types of foreign persons, the three tables of deferred-tax filing, and the
// yes/no table of a domestic domicile.
#pragma once
#include <string>

#include "subapp/services/codedict/simple_dicts.h"

namespace codedict {

// Declares code dictionaries on two bases: eight classes build on TFixedRowsDict and the last one
// on TCodeDict directly. The fixed-row classes that have data of their own also override
// AfterRows. The inline getters return a literal, a stored field or a lookup in Names; none of
// them asks for a load first, so apart from the literals the result depends on the state the
// dictionary has reached. Each class implements a svc interface, and its getters are overrides
// from there.
class TFQBALXCodeDict : public TFixedRowsDict, public virtual svc::IFQBALXCodeDict {
    SVC_CLASS(TFQBALXCodeDict, TFixedRowsDict)
    SVC_INTERFACES(svc::IFQBALXCodeDict)

public:
    TFQBALXCodeDict();
};

class TGPLXCodeDict : public TFixedRowsDict, public virtual svc::IGPLXCodeDict {
    SVC_CLASS(TGPLXCodeDict, TFixedRowsDict)
    SVC_INTERFACES(svc::IGPLXCodeDict)

public:
    TGPLXCodeDict();
};

class TGQSRCodeDict : public TFixedRowsDict, public virtual svc::IGQSRCodeDict {
    SVC_CLASS(TGQSRCodeDict, TFixedRowsDict)
    SVC_INTERFACES(svc::IGQSRCodeDict)

public:
    TGQSRCodeDict();
    void Clear() override;
    // The three codes are literals, so they read the same before a load and after Clear.
    std::string GetGQSR_GPQQ() override { return "GPQQ"; }
    std::string GetGQSR_GPZZQ() override { return "GPZZQ"; }
    std::string GetGQSR_XZXGP() override { return "XZXGP"; }
    svc::OptText GetNumericCodeByCode(const std::string& code) override;

protected:
    void AfterRows() override;

private:
    // State added to what the base holds; this is the one class here that also overrides Clear.
    TextList NumericCodes;
};

class TYXLZJZECodeDict : public TFixedRowsDict, public virtual svc::IYXLZJZECodeDict {
    SVC_CLASS(TYXLZJZECodeDict, TFixedRowsDict)
    SVC_INTERFACES(svc::IYXLZJZECodeDict)

public:
    TYXLZJZECodeDict();
    // Looked up in the names at every call: -1 before the load.
    int GetLZBLCode_30() override { return Names.IndexOf("0.3"); }
    // The search goes by text, so the row must spell the name "1.0". The int returned is a
    // position in Names, not the ratio.
    int GetLZBLCode_100() override { return Names.IndexOf("1.0"); }
    int GetLZBLCode_HH() override { return Names.IndexOf("混合"); }
    svc::OptText GetLZBLByCode(const std::string& code) override;

protected:
    void AfterRows() override;

private:
    TextList RatioValues;
};

class TJWRYNDSBBBLBCodeDict : public TFixedRowsDict, public virtual svc::IJWRYNDSBBBLBCodeDict {
    SVC_CLASS(TJWRYNDSBBBLBCodeDict, TFixedRowsDict)
    SVC_INTERFACES(svc::IJWRYNDSBBBLBCodeDict)

public:
    TJWRYNDSBBBLBCodeDict();
    std::string GetNDSB_NDHSBM() override { return NDSB_NDHSBM; }
    std::string GetNDSB_NDHSMC() override { return NDSB_NDHSMC; }
    std::string GetNDSB_LZLJQSBM() override { return NDSB_LZLJQSBM; }
    std::string GetNDSB_LZLJQSMC() override { return NDSB_LZLJQSMC; }

protected:
    void AfterRows() override;

private:
    // All four start as empty strings, and the getters return whatever is there at the call.
    std::string NDSB_NDHSBM, NDSB_NDHSMC, NDSB_LZLJQSBM, NDSB_LZLJQSMC;
};

class TDYBASBLBCodeDict : public TFixedRowsDict, public virtual svc::IDYBASBLBCodeDict {
    SVC_CLASS(TDYBASBLBCodeDict, TFixedRowsDict)
    SVC_INTERFACES(svc::IDYBASBLBCodeDict)

public:
    TDYBASBLBCodeDict();
    std::string GetBALB_FSSGS() override { return BALB[0]; }
    std::string GetBALB_SSGS() override { return BALB[1]; }
    std::string GetBALB_JSRG() override { return BALB[2]; }
    std::string GetBALB_NDBGB() override { return BALB[3]; }

protected:
    void AfterRows() override;

private:
    // The getters fix the meaning of each position (0 FSSGS, 1 SSGS, 2 JSRG, 3 NDBGB), so code
    // that fills the array must keep this order.
    std::string BALB[4];
};

class TDYBASJLBCodeDict : public TFixedRowsDict, public virtual svc::IDYBASJLBCodeDict {
    SVC_CLASS(TDYBASJLBCodeDict, TFixedRowsDict)
    SVC_INTERFACES(svc::IDYBASJLBCodeDict)

public:
    TDYBASJLBCodeDict();
    std::string GetFSSGS_GPQQ() override { return Codes_[0]; }
    std::string GetFSSGS_GQJL() override { return Codes_[1]; }
    std::string GetFSSGS_XZXGP() override { return Codes_[2]; }
    std::string GetSSGS_GPQQ() override { return Codes_[3]; }
    std::string GetSSGS_GQJL() override { return Codes_[4]; }
    std::string GetSSGS_XZXGP() override { return Codes_[5]; }
    std::string GetJSRG_BASE() override { return Codes_[6]; }
    std::string GetNDBGB() override { return Codes_[7]; }

protected:
    void AfterRows() override;

private:
    // Positions 0 to 2 belong to FSSGS and 3 to 5 to SSGS, both in the order GPQQ, GQJL, XZXGP; 6
    // is JSRG and 7 is NDBGB. So GetSSGS_GQJL reads 3 + 1 = 4.
    std::string Codes_[8];
};

class TDYBAJSCGCodeDict : public TFixedRowsDict, public virtual svc::IDYBAJSCGCodeDict {
    SVC_CLASS(TDYBAJSCGCodeDict, TFixedRowsDict)
    SVC_INTERFACES(svc::IDYBAJSCGCodeDict)

public:
    TDYBAJSCGCodeDict();
    int GetJSZL() override { return Kinds[0]; }
    int GetJSJZZ() override { return Kinds[1]; }
    int GetJCDL() override { return Kinds[2]; }
    int GetZWPZ() override { return Kinds[3]; }
    int GetSWYY() override { return Kinds[4]; }
    int GetQTCG() override { return Kinds[5]; }

protected:
    void AfterRows() override;

private:
    // Plain ints have no value of their own accord; the zeros make a getter called early return 0
    // instead of an indeterminate number.
    int Kinds[6] = {0, 0, 0, 0, 0, 0};
};

// Built on TCodeDict without the fixed-row layer, so it overrides DoUpdateDict itself and has no
// AfterRows.
class TJNYWZSCodeDict : public TCodeDict, public virtual svc::IJNYWZSCodeDict {
    SVC_CLASS(TJNYWZSCodeDict, TCodeDict)
    SVC_INTERFACES(svc::IJNYWZSCodeDict)

public:
    TJNYWZSCodeDict();
    int32_t GetFlagByName(const std::string& name) override;
    std::string GetNameByFlag(int32_t flag) override;
    // The yes name comes first, with CR LF between the two and none at the end.
    std::string GetNameList() override { return YesName + "\r\n" + NoName; }
    std::string GetNoName() override { return NoName; }
    std::string GetYesName() override { return YesName; }

protected:
    int DoUpdateDict(int32_t flag) override;

private:
    // Set at construction, so the names are there without a load. Being const, they also rule out
    // assigning one dictionary object to another.
    const std::string YesName = "有", NoName = "无";
};

}  // namespace codedict
