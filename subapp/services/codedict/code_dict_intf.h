// The interfaces of the code dictionaries of the withholding sub-application
// and of the dictionary service that hands them out. Lookups answer UTF-8
// texts; std::nullopt ("none") means not found and differs from "".
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/winsys/money.h"
#include "contracts/services/business_object.h"
#include "contracts/services/error_info.h"
#include "contracts/services/interface.h"

namespace svc {

using OptText = std::optional<std::string>;

// Declares the pure virtual operations that dictionary classes implement, with thin non-virtual
// forwarders that offer the same lookups under other names. Inheritance is virtual so that a class
// reaching ICodeDict along two paths, as TBaseCodeDict does through TCodeDict and IBaseCodeDict,
// holds one ICodeDict part and one set of overrides. A caller fills such a dictionary with
// UpdateDict, reads GetLastError if that returns -1, and then queries it.
class ICodeDict : public virtual IInterface {
public:
    // Each interface in this header defines its own kIID, which hides the inherited one. A new
    // interface that left it out would still compile, and its kIID would silently be that of its
    // parent.
    static constexpr const char* kIID = "{831443AD-5D64-4EE9-95F5-D752907BA565}";
    virtual std::string GetDictName() = 0;
    virtual std::string GetLXID() = 0;
    // In TCodeDict this is the same object for the life of the dictionary, not a snapshot: a later
    // load or Clear changes what an earlier caller still holds. Copy the details that must outlast
    // the next call.
    virtual Ref<IErrorInfo> GetLastError() = 0;
    // 0 on success, -1 on failure (the reason in GetLastError); never raises.
    virtual int UpdateDict(int32_t flag) = 0;
    // In TCodeDict this resets the error too, so read the reason of a failed UpdateDict before
    // calling it.
    virtual void Clear() = 0;
};

// Adds lookups over three parallel lists: codes, names and short names. An entry's position ties
// the three together, so an implementation has to fill them in step.
class IBaseCodeDict : public virtual ICodeDict {
public:
    static constexpr const char* kIID = "{78E72270-C09D-4120-B6A7-E89F86E1A9FE}";
    // In TBaseCodeDict this matches full names and then aliases, but not short names; an unknown
    // name gives none.
    virtual OptText GetCodeByName(const std::string& name) = 0;
    virtual OptText GetNameByCode(const std::string& code) = 0;
    // The most lenient lookup. In TBaseCodeDict it also accepts short names and aliases and ends
    // in a default code, which may be "". A value in the result therefore does not prove a match;
    // FindCode sorts that case out.
    virtual OptText GetCodeByText(const std::string& text) = 0;
    virtual OptText GetShortNameByCode(const std::string& code) = 0;
    // The answer does not tell which way the lookup went, so a caller that needs strictly a code
    // should use GetCodeByName or FindCode.
    virtual OptText GetCodeOrName(const std::string& text) = 0;
    // Entries each followed by CR LF; "" for an empty dictionary.
    virtual std::string GetCodeList() = 0;
    // In TBaseCodeDict line n here belongs to line n of GetCodeList, because AddRow adds to all
    // lists at once. Sorting or filtering one of the texts alone breaks that pairing.
    virtual std::string GetNameList() = 0;
    virtual std::string GetShortNameList() = 0;
    // A negative result means the code is absent, so test for it before using the position on
    // another list.
    virtual int IndexOfCode(const std::string& code) = 0;
    virtual int IndexOfName(const std::string& name) = 0;
    virtual int IndexOfShortName(const std::string& shortName) = 0;

    // The forms in which callers ask for the same lookups.
    std::string CodeToName(const std::string& code) { return GetNameByCode(code).value_or(""); }
    // Folds none into "", so an unknown name and a name whose code is empty look alike. Call
    // GetCodeByName where the difference matters.
    std::string NameToCode(const std::string& name) { return GetCodeByName(name).value_or(""); }
    // Treats an empty code as not found. With TBaseCodeDict an unknown text first gives "" through
    // the default code and then none here; a default code such as "99" would pass through as a
    // hit.
    OptText FindCode(const std::string& text) {
        OptText c = GetCodeByText(text);
        // c is tested first because none has no value to call empty on.
        if (c && c->empty()) return std::nullopt;
        return c;
    }
    // The forwarders are not virtual but call virtual methods, so a class that overrides
    // GetNameList changes GetNames as well and has nothing else to override.
    std::string GetNames() { return GetNameList(); }
    std::string GetShortNames() { return GetShortNameList(); }
};

// ID document types.
class IZZLXCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{46D41499-3F9C-4B9E-BFFD-B9F5D82676DB}";
    // None means that the code has no counterpart; MapToExchangeCode turns that into "".
    virtual OptText GetNewCode(const std::string& code) = 0;
    // Declared separately from GetNewCode, and nothing here makes the two exact inverses, so do
    // not count on a round trip giving back the first code.
    virtual OptText GetOldCode(const std::string& newCode) = 0;
    virtual std::string GetHxscbzCodeList() = 0;
    virtual std::string GetNameListB() = 0;
    virtual std::string GetNameListA() = 0;
    // The getters with a number return plain strings and so cannot answer none. The number is only
    // part of the method's name; take the code from the result instead of building it from the
    // digits.
    virtual std::string GetCode10() = 0;
    virtual std::string GetName10() = 0;
    virtual std::string GetShortName10() = 0;
    virtual std::string GetCode208() = 0;
    virtual std::string GetName208() = 0;
    virtual std::string GetCode227() = 0;
    virtual std::string GetName227() = 0;
    virtual std::string GetCode30() = 0;
    virtual std::string GetName30() = 0;
    virtual std::string GetCode210() = 0;
    virtual std::string GetName210() = 0;
    virtual std::string GetCode213() = 0;
    virtual std::string GetName213() = 0;
    virtual std::string GetCode40() = 0;
    virtual std::string GetName40() = 0;
    virtual std::string GetCode99() = 0;
    virtual std::string GetName99() = 0;
    virtual std::string GetSpecialCode() = 0;
    virtual std::string GetSpecialName() = 0;
    virtual std::string GetNCXYSZZHM() = 0;
    // Spelled with three Z before HM, while the forwarder GetSSGSGDZZHM has two. Only this one is
    // virtual: a subclass method with the shorter spelling would hide the forwarder and override
    // nothing.
    virtual std::string GetSSGSGDZZZHM() = 0;
    virtual std::string GetSSGSGDZName() = 0;
    virtual std::string GetNCXYSName() = 0;
    virtual std::string GetSSGSGDZKey() = 0;
    virtual std::string GetNCXYSKey() = 0;
    virtual int IndexOfNewCode(const std::string& newCode) = 0;
    virtual bool IsOtherZZLX(const std::string& code) = 0;
    // Separator comes first, then quote. Both are strings, so swapped arguments compile and spoil
    // the list without an error.
    virtual std::string GetCodeListB(const std::string& separator, const std::string& quote) = 0;
    virtual std::string GetCodeListA(const std::string& separator, const std::string& quote) = 0;
    virtual std::string GetCode203() = 0;
    virtual std::string GetName203() = 0;
    virtual std::string GetCode219() = 0;
    virtual std::string GetName219() = 0;
    virtual std::string GetCode221() = 0;
    virtual std::string GetName221() = 0;
    virtual std::string GetCode220() = 0;
    virtual std::string GetName220() = 0;
    virtual std::string GetCode233() = 0;
    virtual std::string GetName233() = 0;
    virtual std::string GetHZSBKey() = 0;
    virtual std::string GetHZSBZZHM() = 0;
    virtual std::string GetHZSBName() = 0;
    virtual std::string GetName233Loaded() = 0;
    virtual std::string GetZRRDJZCLXByCode(const std::string& code) = 0;
    // The list itself; owned by the dictionary.
    virtual const std::vector<std::string>& GetSfdsfjyCodes() = 0;

    // The forms in which callers ask for the same values.
    std::string MapToExchangeCode(const std::string& code) { return GetNewCode(code).value_or(""); }
    // An unknown newCode gives "", the same as an empty old code would.
    std::string MapFromExchangeCode(const std::string& newCode) { return GetOldCode(newCode).value_or(""); }
    std::string GetTSZJLX() { return GetSpecialCode(); }
    std::string GetSSGSGDZZHM() { return GetSSGSGDZZZHM(); }
    std::string GetSSGSGDName() { return GetSSGSGDZName(); }
    std::string GetSSGSGDNSRID() { return GetSSGSGDZKey(); }
    std::string GetNCXYSNSRID() { return GetNCXYSKey(); }
    std::string GetHZSBNSRID() { return GetHZSBKey(); }
    // The B lists serve the foreign forms and the A lists the domestic ones: GetForeignNames uses
    // GetNameListB and GetDomesticNames uses GetNameListA. Keep the letters matched when changing
    // one of them.
    std::string GetJWRYZZLXList(const std::string& sep, const std::string& quote) { return GetCodeListB(sep, quote); }
    std::string GetJNRYZZLXList(const std::string& sep, const std::string& quote) { return GetCodeListA(sep, quote); }
    std::string GetSFZCode() { return GetCode10(); }
    std::string GetSFZName() { return GetName10(); }
    std::string GetForeignPassportCode() { return GetCode208(); }
    std::string GetChinesePassportCode() { return GetCode227(); }
    std::string GetPermanentResidenceCode() { return GetCode233(); }
    std::string GetDomesticNames() { return GetNameListA(); }
    std::string GetForeignNames() { return GetNameListB(); }
};

// Income items. The fixed codes and their name getters.
#define CODEDICT_SDXM_FIXED_CODES(X)                                                                      \
    X(0101) X(0102) X(0103) X(0104) X(0105) X(0106) X(0107) X(0108) X(0109) X(0110) X(0111) X(0112)      \
    X(0113) X(0904) X(0401) X(0501) X(0601) X(0701) X(0801) X(0802) X(0803) X(0901) X(0902) X(0905)      \
    X(0906) X(0907) X(0999) X(1001) X(9901) X(9999) X(0100) X(0201) X(0301)

class ISDXMCodeDict : public virtual IBaseCodeDict {
public:
    // Beyond the inherited lookups, the interface has a code getter and a name getter for each
    // entry of CODEDICT_SDXM_FIXED_CODES. Adding an entry there adds two pure virtual methods, and
    // an implementing class stays abstract until both are defined.
    static constexpr const char* kIID = "{5CAC0D06-FC8F-44E0-8DA0-0B747C5E48A8}";
    // The three ZSPMDM lookups differ in what they search by, name, code or free text, in the
    // manner of the inherited lookups, and all can answer none.
    virtual OptText GetZSPMDMByName(const std::string& name) = 0;
    virtual OptText GetZSPMDMByCode(const std::string& code) = 0;
    virtual OptText GetZSPMDMByText(const std::string& text) = 0;
    virtual OptText GetSDXMDMNew(const std::string& code) = 0;
// The code is pasted into the method names as written, so X(0101) declares GetCode0101 and
// GetName0101. It never becomes a number, which matters because 0108 would not be a valid octal
// literal in C++.
#define CODEDICT_SDXM_DECL(c)                    \
    virtual std::string GetCode##c() = 0;        \
    virtual std::string GetName##c() = 0;
    // Expands the whole list. The helper macro is undefined right after, while
    // CODEDICT_SDXM_FIXED_CODES stays defined, so code including this header can expand the same
    // list with its own macro.
    CODEDICT_SDXM_FIXED_CODES(CODEDICT_SDXM_DECL)
#undef CODEDICT_SDXM_DECL
    virtual bool IsFGZXJCode(const std::string& code) = 0;
    virtual std::string GetFGZXJCodeList(const std::string& separator, const std::string& quote) = 0;
    virtual std::string GetFGZXJNameList(const std::string& separator, const std::string& quote) = 0;
    virtual std::string GetNamesByCodes(const std::string& codes) = 0;
    virtual OptText GetSDZMNames(const std::string& code) = 0;
    virtual OptText GetSDZMCodes(const std::string& code) = 0;
    // The SDZM methods work on two levels: code selects the income item and the second argument an
    // entry within it. Both are strings, so a swapped pair compiles unnoticed.
    virtual int IndexOfSDZMDM(const std::string& code, const std::string& sdzmdm) = 0;
    virtual int IndexOfSDZMMC(const std::string& code, const std::string& sdzmmc) = 0;
    virtual int GetSDZMCount(const std::string& code) = 0;
    // Returns a plain string, so a missing entry cannot be told from an empty one by the result
    // alone; IndexOfSDZMDM takes the same arguments and answers with a position.
    virtual std::string GetSDZMMCByDM(const std::string& code, const std::string& sdzmdm) = 0;
    virtual std::string GetSDZMDMByMC(const std::string& code, const std::string& sdzmmc) = 0;

    // The forms in which callers ask for the same values.
    std::string GetZCGZXJ() { return GetCode0101(); }
    // Despite the missing suffix this returns a code, the same one as GetQNYCXJJCode. GetZCGZXJ
    // and GetZCGZXJCode are such a pair too.
    std::string GetQNYCXJJ() { return GetCode0103(); }
    std::string GetZCGZXJCode() { return GetCode0101(); }
    std::string GetZCGZXJName() { return GetName0101(); }
    std::string GetWJRYGZXJCode() { return GetCode0102(); }
    std::string GetWJRYGZXJName() { return GetName0102(); }
    std::string GetQNYCXJJCode() { return GetCode0103(); }
    std::string GetTDHYCode() { return GetCode0106(); }
    std::string GetLWBCSDCode() { return GetCode0401(); }
    std::string GetGCSDCode() { return GetCode0501(); }
    std::string GetTXQSYFSDCode() { return GetCode0601(); }
    std::string GetLXGXHLSDCode() { return GetCode0701(); }
    // The income-item codes of a report, comma-separated: SB0603 normal
    // wages, SB0636 restricted shares, SB0611 specific-industry wages.
    std::string GetReportSDXMCodes(const std::string& report) {
        // Matches the report name exactly, including case: "SB0636" gives the value of
        // GetCode0904, while "sb0636" or an unlisted report gives "". Each branch returns a single
        // code today, but callers should split at commas as the contract allows several.
        if (report == "SB0603") return GetCode0101();
        if (report == "SB0636") return GetCode0904();
        if (report == "SB0611") return GetCode0106();
        return "";
    }
};

// Tax formulas and the built-in rate tables.
class IJSGSCodeDict : public virtual ICodeDict {
public:
    // Derives from ICodeDict and not IBaseCodeDict, so there are no code and name lookups here.
    // Mind the unit of a rate: ten percent is 10 from GetSlSskcs but 0.1 from GetSeSlSskcs.
    static constexpr const char* kIID = "{0B63F279-613A-4580-B19D-CE4D7678E11F}";
    // Built-in monthly tables: kind 1 by tax, 2 by income after tax, 3 by
    // taxable income; rate in percent, quick deduction, whole numbers.
    virtual void GetSlSskcs(int kind, const std::string& sdyf, winsys::Currency x, winsys::Currency& sl,
                            winsys::Currency& sskcs) = 0;
    // 0 on success; -1 with the reason in GetLastError. Sl is a fraction.
    virtual int GetSeSlSskcs(const std::string& sdxm, winsys::Currency& se, winsys::Currency jsje,
                             winsys::Currency& sl, winsys::Currency& sskcs, const std::string& sdyf,
                             const std::string& calcKind, const std::string& params) = 0;
    // Here sdyf comes before jsje, whereas GetSeSlSskcs takes the amount early and the month after
    // its output arguments. Recheck the order when changing a call from one to the other.
    virtual winsys::Currency GetSe(const std::string& sdxm, const std::string& sdyf, winsys::Currency jsje,
                                   const std::string& calcKind, const std::string& params) = 0;
    virtual winsys::Currency GetSl(const std::string& sdxm, const std::string& sdyf, winsys::Currency jsje,
                                   const std::string& calcKind, const std::string& params) = 0;
    // "00" and the rates in force (whole percents), each line followed by CR LF.
    virtual OptText GetMonthSlList(const std::string& sdxm, const std::string& sdyf) = 0;
    // Returns the amount alone, with no status beside it; GetSeSlSskcs is the form that reports
    // success or failure through its result.
    virtual winsys::Currency GetSskcs(const std::string& sdxm, const std::string& sdyf, winsys::Currency jsje,
                                      const std::string& calcKind, const std::string& params) = 0;
    // A fraction, at most 1; 1 when the code has none; 0 for an empty code.
    virtual winsys::Currency GetDefaultSl(const std::string& sdxm, const std::string& sdyf) = 0;
    // Built-in annual-bonus tables for a bonus paid net of tax, by the
    // income month ("YYYYMM"; from 201810 the brackets of the 2018 law):
    // kind 1 takes the higher bracket where two overlap, other kinds the
    // lower; rate in percent and quick deduction. 0; -1 (3 and 0, the
    // reason in GetLastError) when the month is empty.
    virtual int GetQNYCXJJSlSskcs(int kind, const std::string& sdyf, winsys::Currency& sl, winsys::Currency amount,
                                  winsys::Currency& sskcs) = 0;
    // A text that names the formulas in force for the item in the month:
    // equal texts mean the same formulas.
    virtual std::string GetFormulaIDs(const std::string& sdxm, const std::string& sdyf) = 0;

    // The forms in which callers ask for the same values.
    winsys::Currency GetDefaultSL(const std::string& sdxm, const std::string& sdyf) { return GetDefaultSl(sdxm, sdyf); }
    // None and an empty list both become "", so use GetMonthSlList to tell them apart.
    std::string GetSLListText(const std::string& sdxm, const std::string& sdyf) {
        return GetMonthSlList(sdxm, sdyf).value_or("");
    }
    // Passes the arguments on in the same order, so sl comes back as a whole percentage, not as a
    // fraction.
    void GetBracketSlSskcs(int kind, const std::string& sdyf, winsys::Currency x, winsys::Currency& sl,
                           winsys::Currency& sskcs) {
        GetSlSskcs(kind, sdyf, x, sl, sskcs);
    }
};

// Reduction items and natures, tax treaties.
class IJMXXCodeDict : public virtual IInterface {
public:
    // Derives straight from IInterface, so there is no UpdateDict, Clear or GetLastError. Content
    // is requested by month through LoadDict instead.
    static constexpr const char* kIID = "{B0537904-AF81-411C-A932-58A11DBCE252}";
    virtual std::string GetJmsxdmList() = 0;
    virtual std::string GetJmsxmcList() = 0;
    virtual std::string GetJmxzdmList(const std::string& jmsxdm) = 0;
    virtual std::string GetJmxzmcList(const std::string& jmsxdm) = 0;
    virtual std::string GetValidJmsxdmList() = 0;
    virtual std::string GetValidJmsxmcList() = 0;
    // The Valid variants mirror the plain list methods, with the same arguments and result type.
    // Positions taken from a plain list should not be applied to a Valid one, since nothing here
    // ties the two together.
    virtual std::string GetValidJmxzdmList(const std::string& jmsxdm) = 0;
    virtual std::string GetValidJmxzmcList(const std::string& jmsxdm) = 0;
    virtual std::string GetXdnrdmList() = 0;
    virtual std::string GetXdnrmcList() = 0;
    virtual bool GetValid() = 0;
    virtual std::string GetLxXdnrdm() = 0;
    virtual std::string GetGxXdnrdm() = 0;
    virtual std::string GetTxqXdnrdm() = 0;
    virtual std::string GetStartMonth() = 0;
    virtual std::string GetJmsxmcByJmsxdm(const std::string& jmsxdm) = 0;
    virtual std::string GetJmsxdmByJmsxmc(const std::string& jmsxmc) = 0;
    // jmsxdm is needed besides jmxzdm, so a jmxzdm is looked up within its jmsxdm and not by
    // itself.
    virtual std::string GetJmxzmcByJmxzdm(const std::string& jmsxdm, const std::string& jmxzdm) = 0;
    virtual std::string GetJmxzdmByJmxzmc(const std::string& jmsxdm, const std::string& jmxzmc) = 0;
    virtual std::string GetXdnrmcByXdnrdm(const std::string& xdnrdm) = 0;
    virtual std::string GetXdnrdmByXdnrmc(const std::string& xdnrmc) = 0;
    // Returns nothing, so a caller learns the outcome only by querying the dictionary afterwards.
    virtual void LoadDict(const std::string& month) = 0;
    virtual Ref<IJMXXCodeDict> NewJMXXCodeDict() = 0;
    virtual std::string GetCJRJmsxdm() = 0;
    virtual std::string GetTreatyJmsxdm(const std::string& xdnr) = 0;
    virtual std::string GetTreatyJmsxmc(const std::string& xdnr) = 0;
    // The treaty lookups get narrower step by step: xdnr alone, then xdnr with jmsxdm, then all
    // three values in the ByTriple methods. All arguments are strings, so only their order keeps
    // the levels apart.
    virtual std::string GetTreatyJmxzdm(const std::string& xdnr, const std::string& jmsxdm) = 0;
    virtual std::string GetTreatyJmxzmc(const std::string& xdnr, const std::string& jmsxdm) = 0;
    virtual std::string GetSsxddmList() = 0;
    virtual std::string GetValidSsxddmList() = 0;
    virtual std::string GetSsxdmcList() = 0;
    virtual std::string GetValidSsxdmcList() = 0;
    virtual std::string GetSsxdmcBySsxddm(const std::string& ssxddm) = 0;
    virtual std::string GetSsxddmBySsxdmc(const std::string& ssxdmc) = 0;
    virtual std::string GetTreatyJmsxmcByPair(const std::string& xdnr, const std::string& jmsxdm) = 0;
    virtual std::string GetTreatyJmsxdmByName(const std::string& xdnr, const std::string& jmsxmc) = 0;
    // The two ByTriple methods run in opposite directions: this one takes a jmxzdm last, and
    // GetTreatyJmxzdmByTriple takes a jmxzmc there. The compiler cannot notice a mix-up.
    virtual std::string GetTreatyJmxzmcByTriple(const std::string& xdnr, const std::string& jmsxdm,
                                                const std::string& jmxzdm) = 0;
    virtual std::string GetTreatyJmxzdmByTriple(const std::string& xdnr, const std::string& jmsxdm,
                                                const std::string& jmxzmc) = 0;

    // The forms in which callers ask for the same values.
    bool GetInForce() { return GetValid(); }
    // Like GetInForce and Load, only another name for an existing method; change the behaviour in
    // GetStartMonth, not here.
    std::string GetFirstMonth() { return GetStartMonth(); }
    void Load(const std::string& month) { LoadDict(month); }
};

// Business parameters.
class IYWCSCodeDict : public virtual ICodeDict {
public:
    static constexpr const char* kIID = "{7600759A-8868-4B5C-B671-AFC5FD85FCC7}";
    // These three getters answer through out and return nothing, so the call itself carries no
    // sign of failure. UpdateDict and GetLastError, inherited from ICodeDict, report on loading.
    virtual void GetXZCFSBJG(std::string& out) = 0;
    virtual void GetSFYXLSGZ(std::string& out) = 0;
    virtual void GetBDSXSJ(std::string& out) = 0;
};

// Follow-help hints of the entry views.
class IFollowHelpCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{62C15BE6-25E0-444D-B88F-29E1B2F5F4E1}";
    // None and "" are different answers here, so test the result before reading it.
    virtual OptText HintByPropName(const std::string& propName, const std::string& prefix) = 0;
    // Takes a file name, in contrast to the inherited UpdateDict with its flag.
    virtual int ReLoadDict(const std::string& fileName) = 0;
    virtual int SetPropNameByCaption(const std::string& caption, const std::string& propName) = 0;
    virtual int Save() = 0;
};

// Tax-burden modes.
class IFDFSCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{8A891931-A539-4240-B8DC-449E87C93182}";
    // The fixed codes are integers here, while the inherited lookups take codes as text.
    // Converting is up to the caller, and an integer keeps no leading zeros: a code "01" would
    // come back as "1" and miss in GetNameByCode.
    virtual int GetZXFDCode() = 0;
    virtual std::string GetZXFDName() = 0;
    virtual int GetQEFDCode() = 0;
    virtual std::string GetQEFDName() = 0;
    virtual int GetDEFDCode() = 0;
    virtual std::string GetDEFDName() = 0;
    virtual int GetBLFDCode() = 0;
    virtual std::string GetBLFDName() = 0;
    virtual int GetCYGSECode() = 0;
    virtual std::string GetCYGSEName() = 0;
    virtual int GetSFSRCode() = 0;
    virtual std::string GetSFSRName() = 0;
    virtual int GetYNSECode() = 0;
    virtual std::string GetYNSEName() = 0;
    // The three lists by sdxm can answer none, unlike the inherited GetCodeList and its siblings,
    // which return plain strings.
    virtual OptText GetCodeListBySDXM(const std::string& sdxm) = 0;
    virtual OptText GetNameListBySDXM(const std::string& sdxm) = 0;
    virtual OptText GetShortNameListBySDXM(const std::string& sdxm) = 0;
    virtual OptText GetSecondCodeByCode(const std::string& code) = 0;

    int GetSelfBorneCode() { return GetZXFDCode(); }
};

// Years of residence in China.
class IJZNSCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{F3D80695-0AC3-4A8E-8C07-998401E41066}";
    // These codes are strings, unlike those of IFDFSCodeDict, and can go to GetNameByCode without
    // conversion.
    virtual std::string GetBM1NCode() = 0;
    virtual std::string GetBM1NName() = 0;
    virtual std::string GetM1NBM5NCode() = 0;
    virtual std::string GetM1NBM5NName() = 0;
    virtual std::string GetM5NBM6NCode() = 0;
    virtual std::string GetM5NBM6NName() = 0;
    virtual std::string GetCG6NCode() = 0;
    virtual std::string GetCG6NName() = 0;
};

// One system field of a spreadsheet import and the headings that mean it.
class IMatchDictItem : public virtual IInterface {
public:
    static constexpr const char* kIID = "{54A9568C-03F2-47DE-A9AB-0E4F0471C272}";
    virtual std::string GetBaseCaption() = 0;
    virtual std::string GetExCaptions() = 0;
    virtual std::string GetFieldName() = 0;
    virtual std::string GetUserCaption() = 0;
    virtual void SetBaseCaption(const std::string& v) = 0;
    virtual void SetFieldName(const std::string& v) = 0;
    virtual void SetUserCaption(const std::string& v) = 0;
    // ExCaptions has no setter: the interface lets callers search it and add single captions with
    // AddExCaption, while the base, field and user captions are replaced as a whole.
    virtual int IndexOfExCaption(const std::string& v) = 0;
    virtual int AddExCaption(const std::string& v) = 0;
    virtual int GetMatchLevel() = 0;
    virtual void SetMatchLevel(int level) = 0;
};

// Stands apart from ICodeDict: its UpdateDict takes no flag and returns nothing, and LoadFromFile
// may raise. Code used to the no-exception promise of ICodeDict::UpdateDict needs a handler around
// loading here.
class IInterLigentMatchDict : public virtual IInterface {
public:
    static constexpr const char* kIID = "{A9433761-7066-42B9-940B-B616EB986E2C}";
    // False (nothing changed) when the file does not exist; raises on XML
    // that is not well-formed.
    virtual bool LoadFromFile(const std::string& fileName) = 0;
    virtual bool SetUserSection(const std::string& section) = 0;
    // The result arrives in item, not as a return value. FindItem and FindByFieldName work the
    // same way, so item is all a caller has to judge the outcome by.
    virtual void GetItem(int index, Ref<IMatchDictItem>& item) = 0;
    virtual void FindItem(const std::string& text, Ref<IMatchDictItem>& item) = 0;
    virtual int GetCount() = 0;
    virtual void ClearItems() = 0;
    virtual void Save() = 0;
    // The second argument only holds its place, but it must still be passed, or fieldName and
    // caption would move one position to the left.
    virtual void SetMatch(const std::string& oldText, const std::string& unused, const std::string& fieldName,
                          const std::string& caption) = 0;
    virtual void FindByFieldName(const std::string& fieldName, Ref<IMatchDictItem>& item) = 0;
    virtual void GetAllCaptions(std::string& out) = 0;
    virtual void UpdateDict() = 0;
};

}  // namespace svc
