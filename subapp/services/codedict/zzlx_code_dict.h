// TZZLXCodeDict: the ID document types ("证照类型对照表") from the JSON rows of
// type "zzlxGz": codes in use and their newer codes, registration types of
// natural persons, the flagged types, fixed codes, and the special type "50"
// of the three virtual taxpayer records.
#pragma once
#include <string>
#include <vector>

#include "subapp/services/codedict/code_dict.h"

namespace codedict {

class TZZLXCodeDict : public TBaseCodeDict, public virtual svc::IZZLXCodeDict {
    SVC_CLASS(TZZLXCodeDict, TBaseCodeDict)
    SVC_INTERFACES(svc::IZZLXCodeDict)

public:
    TZZLXCodeDict();

    void Clear() override;
    svc::OptText GetCodeByName(const std::string& name) override;
    svc::OptText GetCodeByText(const std::string& text) override;
    svc::OptText GetCodeOrName(const std::string& text) override;
    std::string GetNameList() override;
    int IndexOfName(const std::string& name) override;
    int IndexOfShortName(const std::string& shortName) override;

    svc::OptText GetNewCode(const std::string& code) override;
    svc::OptText GetOldCode(const std::string& newCode) override;
    std::string GetHxscbzCodeList() override { return JoinLines(HxscbzCodes); }
    std::string GetNameListB() override;
    std::string GetNameListA() override;
    std::string GetCode10() override { return "10"; }
    std::string GetName10() override { return Name(0); }
    std::string GetShortName10() override { return "身份证"; }
    std::string GetCode208() override { return "208"; }
    std::string GetName208() override { return Name(1); }
    std::string GetCode227() override { return "227"; }
    std::string GetName227() override { return Name(2); }
    std::string GetCode30() override { return "30"; }
    std::string GetName30() override { return Name(3); }
    std::string GetCode210() override { return "210"; }
    std::string GetName210() override { return Name(4); }
    std::string GetCode213() override { return "213"; }
    std::string GetName213() override { return Name(5); }
    std::string GetCode40() override { return "40"; }
    std::string GetName40() override { return Name(6); }
    std::string GetCode99() override { return "99"; }
    std::string GetName99() override { return "外籍人编码"; }
    std::string GetSpecialCode() override { return "50"; }
    std::string GetSpecialName() override { return "特殊证件类型"; }
    std::string GetNCXYSZZHM() override { return "NCXYS0000000000"; }
    std::string GetSSGSGDZZZHM() override;
    std::string GetSSGSGDZName() override { return "上市公司股东组"; }
    std::string GetNCXYSName() override { return "农村信用社"; }
    std::string GetSSGSGDZKey() override { return "50_" + GetSSGSGDZZZHM(); }
    std::string GetNCXYSKey() override { return "50_NCXYS0000000000"; }
    int IndexOfNewCode(const std::string& newCode) override { return NewCodes.IndexOf(newCode); }
    bool IsOtherZZLX(const std::string& code) override;
    std::string GetCodeListB(const std::string& separator, const std::string& quote) override;
    std::string GetCodeListA(const std::string& separator, const std::string& quote) override;
    std::string GetCode203() override { return "203"; }
    std::string GetName203() override { return Name(7); }
    std::string GetCode219() override { return "219"; }
    std::string GetName219() override { return Name(8); }
    std::string GetCode221() override { return "221"; }
    std::string GetName221() override { return Name(9); }
    std::string GetCode220() override { return "220"; }
    std::string GetName220() override { return Name(10); }
    std::string GetCode233() override { return "233"; }
    std::string GetName233() override { return Name(11); }
    std::string GetHZSBKey() override { return "50_HZSB0000000000"; }
    std::string GetHZSBZZHM() override { return "HZSB0000000000"; }
    std::string GetHZSBName() override { return ""; }
    std::string GetName233Loaded() override { return Name233Loaded; }
    std::string GetZRRDJZCLXByCode(const std::string& code) override;
    const std::vector<std::string>& GetSfdsfjyCodes() override { return SfdsfjyCodes; }

    // The registration type group of a code ("431", "432", "433" or "").
    static std::string GroupOf(const std::string& code);

protected:
    int DoUpdateDict(int32_t flag) override;

// The XML-sourced form fills the same lists.
protected:
    std::string Name(int fixed) const { return fixedNames_[fixed]; }

    TextList NewCodes;
    std::vector<std::string> HxscbzCodes;
    std::vector<std::pair<std::string, std::string>> DjzclxMap;
    std::vector<std::string> SfdsfjyCodes;
    std::string Name233Loaded;
    // Names of 10, 208, 227, 30, 210, 213, 40, 203, 219, 221, 220, 233.
    std::string fixedNames_[12];
};

}  // namespace codedict
