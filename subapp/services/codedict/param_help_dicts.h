// Four small dictionaries: the business parameters ("业务参数") of the
// agent's XML row, the follow-help hints of FollowHelp.dat with regional
// variants, the built-in tax-burden modes and the residence-year classes.
#pragma once
#include <string>
#include <vector>

#include "subapp/services/codedict/code_dict.h"

namespace codedict {

class TYWCSCodeDict : public TCodeDict, public virtual svc::IYWCSCodeDict {
    SVC_CLASS(TYWCSCodeDict, TCodeDict)
    SVC_INTERFACES(svc::IYWCSCodeDict)

public:
    TYWCSCodeDict();
    void GetXZCFSBJG(std::string& out) override { out = XZCFSBJG; }
    void GetSFYXLSGZ(std::string& out) override { out = SFYXLSGZ; }
    void GetBDSXSJ(std::string& out) override { out = BDSXSJ; }

protected:
    int DoUpdateDict(int32_t flag) override;

private:
    std::string XZCFSBJG, SFYXLSGZ, BDSXSJ;
};

class TFollowHelpCodeDict : public TBaseCodeDict, public virtual svc::IFollowHelpCodeDict {
    SVC_CLASS(TFollowHelpCodeDict, TBaseCodeDict)
    SVC_INTERFACES(svc::IFollowHelpCodeDict)

public:
    TFollowHelpCodeDict();
    svc::OptText HintByPropName(const std::string& propName, const std::string& prefix) override;
    int ReLoadDict(const std::string& fileName) override;
    int SetPropNameByCaption(const std::string& caption, const std::string& propName) override;
    int Save() override;

protected:
    int DoUpdateDict(int32_t flag) override;

private:
    bool Loaded = false;
    std::string HelpFile;
};

class TFDFSCodeDict : public TBaseCodeDict, public virtual svc::IFDFSCodeDict {
    SVC_CLASS(TFDFSCodeDict, TBaseCodeDict)
    SVC_INTERFACES(svc::IFDFSCodeDict)

public:
    TFDFSCodeDict();
    void Clear() override;
    int GetZXFDCode() override { return CodeAt(0); }
    std::string GetZXFDName() override { return "自行负担"; }
    int GetQEFDCode() override { return CodeAt(1); }
    std::string GetQEFDName() override { return "雇主全额负担"; }
    int GetDEFDCode() override { return CodeAt(2); }
    std::string GetDEFDName() override { return "雇主定额负担"; }
    int GetBLFDCode() override { return CodeAt(3); }
    std::string GetBLFDName() override { return "雇主比例负担"; }
    int GetCYGSECode() override { return CodeAt(4); }
    std::string GetCYGSEName() override { return "雇主负担超原国税额"; }
    int GetSFSRCode() override { return CodeAt(5); }
    std::string GetSFSRName() override { return "实发收入"; }
    int GetYNSECode() override { return CodeAt(6); }
    std::string GetYNSEName() override { return "应纳税额"; }
    svc::OptText GetCodeListBySDXM(const std::string& sdxm) override { return ListBySDXM(sdxm, Codes); }
    svc::OptText GetNameListBySDXM(const std::string& sdxm) override { return ListBySDXM(sdxm, Names); }
    svc::OptText GetShortNameListBySDXM(const std::string& sdxm) override { return ListBySDXM(sdxm, ShortNames); }
    svc::OptText GetSecondCodeByCode(const std::string& code) override;

protected:
    int DoUpdateDict(int32_t flag) override;

private:
    int CodeAt(size_t i) const;
    svc::OptText ListBySDXM(const std::string& sdxm, const TextList& list);
    std::vector<std::string> SecondCodes;
};

class TJZNSCodeDict : public TBaseCodeDict, public virtual svc::IJZNSCodeDict {
    SVC_CLASS(TJZNSCodeDict, TBaseCodeDict)
    SVC_INTERFACES(svc::IJZNSCodeDict)

public:
    TJZNSCodeDict();
    std::string GetBM1NCode() override { return "0.00"; }
    std::string GetBM1NName() override { return "不满1年"; }
    std::string GetM1NBM5NCode() override { return "1.00"; }
    std::string GetM1NBM5NName() override { return "满1年不满5年"; }
    std::string GetM5NBM6NCode() override { return "5.00"; }
    std::string GetM5NBM6NName() override { return "满5年不满6年"; }
    std::string GetCG6NCode() override { return "6.00"; }
    std::string GetCG6NName() override { return "超过6年"; }

protected:
    int DoUpdateDict(int32_t flag) override;
};

}  // namespace codedict
