// The extended code dictionaries of the downloaded JSON rule lists whose
// rows carry a validity flag: education, banks, communication types,
// relationships, the special-deduction kinds with their education phases
// and illness causes, and the system parameters.
#pragma once
#include <string>

#include "subapp/services/codedict/code_dict.h"
#include "subapp/services/codedict/code_dict_more_intf.h"

namespace codedict {

// Declares dictionaries that keep, beside what their base class holds, the codes and names still
// valid, and that answer lookups from those lists. TBaseCodeDictEx carries the key names and the
// valid lists; the concrete classes mostly add a constructor and an interface, while the
// deduction-kind and child-row classes override PraseGzxx to treat their rows differently. An
// update enters through DoUpdateDict, and PraseGzxx handles the array whose name it is given. The
// system-parameter class stands apart: it derives from TBaseCodeDict directly and has no valid
// lists.
class TBaseCodeDictEx : public TBaseCodeDict, public virtual svc::IBaseCodeDictEx {
    SVC_CLASS(TBaseCodeDictEx, TBaseCodeDict)
    SVC_INTERFACES(svc::IBaseCodeDictEx)

public:
    TBaseCodeDictEx();
    // Overridden because this class adds ValidCodes and ValidNames, which the base class does not
    // know.
    void Clear() override;
    std::string GetValidCodeList() override { return ValidCodes.Text(); }
    std::string GetValidNameList() override { return ValidNames.Text(); }
    // The position counts within ValidCodes only, so it must not be used as an index into any list
    // of the base class. A negative result means the code is not among the valid ones.
    int IndexOfValidCode(const std::string& code) override { return ValidCodes.IndexOf(code); }
    int IndexOfValidName(const std::string& name) override { return ValidNames.IndexOf(name); }

protected:
    int DoUpdateDict(int32_t flag) override;
    int PraseGzxx(const std::string& arrayName) override;
    // The common frame of the loaders: clear, read, parse; calls rows() for
    // the array, or answers -1 when the rule list or the array is missing.
    template <class F>
    int LoadRows(const char* label, const std::string& arrayName, F rows);

    // The key names are protected strings rather than constants, so a derived class can set others
    // when its rows use different names.
    std::string ArrayKey = "gzLb";
    std::string ValidFlagKey = "xybz";
    // With ValidFlagKey this gives the default validity test: the row's xybz has to hold Y.
    std::string ValidFlagValue = "Y";
    TextList ValidCodes, ValidNames;
};

class TXELICodeDict : public TBaseCodeDictEx, public virtual svc::IXELICodeDict {
    SVC_CLASS(TXELICodeDict, TBaseCodeDictEx)
    SVC_INTERFACES(svc::IXELICodeDict)

public:
    TXELICodeDict();
};

class TBanksCodeDict : public TBaseCodeDictEx, public virtual svc::IBanksCodeDict {
    SVC_CLASS(TBanksCodeDict, TBaseCodeDictEx)
    SVC_INTERFACES(svc::IBanksCodeDict)

public:
    TBanksCodeDict();
};

class TDZTXFSCodeDict : public TBaseCodeDictEx, public virtual svc::IDZTXFSCodeDict {
    SVC_CLASS(TDZTXFSCodeDict, TBaseCodeDictEx)
    SVC_INTERFACES(svc::IDZTXFSCodeDict)

public:
    TDZTXFSCodeDict();
    // These four codes are constants of the program. They are available before any load and do not
    // follow a change in the rule list.
    std::string GetQQDM() override { return "20"; }
    std::string GetWXDM() override { return "30"; }
    std::string GetDZYX() override { return "40"; }
    std::string GetZFBDM() override { return "50"; }
};

class TRelationShipCodeDict : public TBaseCodeDictEx, public virtual svc::IRelationShipCodeDict {
    SVC_CLASS(TRelationShipCodeDict, TBaseCodeDictEx)
    SVC_INTERFACES(svc::IRelationShipCodeDict)

public:
    TRelationShipCodeDict();
};

// The top-level rows of "zxkcdmGz": the special-deduction kinds.
class TTaxDeductCodeDict : public TBaseCodeDictEx, public virtual svc::ITaxDeductCodeDict {
    SVC_CLASS(TTaxDeductCodeDict, TBaseCodeDictEx)
    SVC_INTERFACES(svc::ITaxDeductCodeDict)

public:
    // Static constants, so other code can use the two codes without creating a dictionary.
    static constexpr const char* kZNJYZCDM = "0100";  // children's education
    static constexpr const char* kDBYLCZDM = "0200";  // serious illness

    TTaxDeductCodeDict();
    std::string GetZNJYZCDM() override { return kZNJYZCDM; }
    std::string GetZNJYZCMC() override { return ZNJYZCMC; }
    std::string GetDBYLCZDM() override { return kDBYLCZDM; }
    std::string GetDBYLCZMC() override { return DBYLCZMC; }

protected:
    int DoUpdateDict(int32_t flag) override;
    int PraseGzxx(const std::string& arrayName) override;

private:
    // Names that go with the two fixed codes. They start empty, so the name getters answer an
    // empty text until an update has set them, while the code getters always answer.
    std::string ZNJYZCMC, DBYLCZMC;
};

// The rows of "zxkcdmGz" under one parent kind.
class TChildRowsDict : public TBaseCodeDictEx {
    SVC_CLASS(TChildRowsDict, TBaseCodeDictEx)

protected:
    // Protected because the class serves only as a base: a derived dictionary passes its name,
    // parent code and label up from its own constructor.
    TChildRowsDict(const char* dictName, std::string parentCode, const char* label);
    int PraseGzxx(const std::string& arrayName) override;

private:
    // Held per object, so one PraseGzxx can serve several dictionaries that differ only in their
    // parent.
    std::string ParentCode;
    std::string label_;
};

class TEduPhaseCodeDict : public TChildRowsDict, public virtual svc::IEduPhaseCodeDict {
    SVC_CLASS(TEduPhaseCodeDict, TChildRowsDict)
    SVC_INTERFACES(svc::IEduPhaseCodeDict)

public:
    TEduPhaseCodeDict();
};

class TPathogenyCodeDict : public TChildRowsDict, public virtual svc::IPathogenyCodeDict {
    SVC_CLASS(TPathogenyCodeDict, TChildRowsDict)
    SVC_INTERFACES(svc::IPathogenyCodeDict)

public:
    TPathogenyCodeDict();
};

class TXTCSCodeDict : public TBaseCodeDict, public virtual svc::IXTCSCodeDict {
    SVC_CLASS(TXTCSCodeDict, TBaseCodeDict)
    SVC_INTERFACES(svc::IXTCSCodeDict)

public:
    TXTCSCodeDict();
    // Overridden because BusinessTypeCodes and Contents exist only in this class.
    void Clear() override;
    std::string GetBusinessTypeCodeList() override { return BusinessTypeCodes.Text(); }
    std::string GetContentList() override { return Contents.Text(); }
    int IndexOfBusinessTypeCode(const std::string& code) override { return BusinessTypeCodes.IndexOf(code); }
    int IndexOfContent(const std::string& content) override { return Contents.IndexOf(content); }
    std::string GetNRByCode(const std::string& code) override;

protected:
    int DoUpdateDict(int32_t flag) override;
    int PraseGzxx(const std::string& arrayName) override;

private:
    TextList BusinessTypeCodes, Contents;
};

}  // namespace codedict
