// TCodeDict and TBaseCodeDict: the bases of the code dictionaries. The
// readers of the downloaded configuration rows (JSON rows of PZB_NEW, XML
// rows of pzb), the generic XML and JSON loaders, and the lookups between
// codes, names and short names.
#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/codedict/text_list.h"
#include "subapp/services/svcbase/business_object.h"

namespace codedict {

// Error numbers and texts of the dictionaries.
inline constexpr int kErrNoConfig = 2000005;
inline constexpr int kErrBadConfig = 2000006;
inline constexpr const char* kNoConfigText = "编码字典[%s]配置文件不存在！";
inline constexpr const char* kBadConfigText = "编码字典[%s]配置文件解析出错，请检查您的配置信息是否正确！";
// No income month: neither the caller nor the declaration state names one.
inline constexpr int kErrNoMonth = 2000018;
inline constexpr const char* kNoMonthText = "所得月份为空，请指定所得月份";

class TCodeDict : public svcbase::TBusinessObject, public virtual svc::ICodeDict {
    SVC_CLASS(TCodeDict, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ICodeDict)

public:
    TCodeDict();

    std::string GetDictName() override { return DictName; }
    std::string GetLXID() override { return LXID; }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return ErrorInfo; }
    int UpdateDict(int32_t flag) override;
    void Clear() override;

    // The JSON configuration of a type (UTF-8), "" when there is none:
    // the agent's row, else, when the agent has no rows at all, the newest
    // row of the type.
    static std::string GetConfigJOSN(const std::string& lxid, int32_t kjywrid);
    // The XML configuration of a type: the agent's newest row, else the
    // newest row of the type.
    static std::string GetConfigXML(const std::string& lxid, int32_t kjywrid);

protected:
    virtual int DoUpdateDict(int32_t flag) = 0;
    // Records code and "[Label]text" and logs it; for caught exceptions.
    void Fail(const std::string& label, const std::string& what);

    std::string DictName;
    std::string LXID;
    svc::Ref<svc::IErrorInfo> ErrorInfo;
};

class TBaseCodeDict : public TCodeDict, public virtual svc::IBaseCodeDict {
    SVC_CLASS(TBaseCodeDict, TCodeDict)
    SVC_INTERFACES(svc::IBaseCodeDict)

public:
    TBaseCodeDict() = default;

    void Clear() override;
    svc::OptText GetCodeByName(const std::string& name) override;
    svc::OptText GetNameByCode(const std::string& code) override;
    svc::OptText GetCodeByText(const std::string& text) override;
    svc::OptText GetShortNameByCode(const std::string& code) override;
    svc::OptText GetCodeOrName(const std::string& text) override;
    std::string GetCodeList() override { return Codes.Text(); }
    std::string GetNameList() override { return Names.Text(); }
    std::string GetShortNameList() override { return ShortNames.Text(); }
    int IndexOfCode(const std::string& code) override { return Codes.IndexOf(code); }
    int IndexOfName(const std::string& name) override { return Names.IndexOf(name); }
    int IndexOfShortName(const std::string& shortName) override { return ShortNames.IndexOf(shortName); }

    // Appends one row to the three lists.
    void AddRow(std::string code, std::string name, std::string shortName);
    void AddAlias(const std::string& name, const std::string& code);

protected:
    // The XML loader (root > Record > Row…, values in attributes).
    int DoUpdateDict(int32_t flag) override;
    // The JSON loader: the array ArrayName of the configuration row.
    virtual int PraseGzxx(const std::string& arrayName);
    virtual std::string GetDefaultCode() { return ""; }
    svc::OptText AliasCode(const std::string& name) const;

    std::string CodeKey, NameKey, ShortNameKey;
    TextList Codes, Names, ShortNames;

private:
    std::unordered_map<std::string, std::string> aliases_;  // lower-cased name → code
};

// The configuration row of the type for the current agent, trimmed and
// parsed; a discarded value when it is missing or not JSON.
nlohmann::json ReadJsonConfig(const std::string& lxid);
// The named array of a parsed configuration row; nothing when the row is
// missing or not JSON (logged: the dictionary was never downloaded), is no
// object or lacks the array.
const nlohmann::json* ConfigArray(const nlohmann::json& config, const std::string& arrayName);
// A member's value as text: "" when absent or null, strings as they are,
// numbers and Booleans in their JSON form, objects and arrays as JSON text.
std::string JsonMemberText(const nlohmann::json& object, const std::string& member);

// The month to use: the argument, or the current income month when empty.
std::string MonthOrCurrent(const std::string& sdyf);

}  // namespace codedict
