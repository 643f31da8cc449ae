// TSDXMCodeDict: the income items ("所得项目") from the JSON rows of type
// "sdxxGz", sorted by code, with levy item codes, newer codes, sub-items,
// the income groups, the non-wage codes and the names of the fixed codes.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "subapp/services/codedict/code_dict.h"

namespace codedict {

class TSDXMCodeDict : public TBaseCodeDict, public virtual svc::ISDXMCodeDict {
    SVC_CLASS(TSDXMCodeDict, TBaseCodeDict)
    SVC_INTERFACES(svc::ISDXMCodeDict)

public:
    TSDXMCodeDict();

    void Clear() override;
    svc::OptText GetNameByCode(const std::string& code) override;

    svc::OptText GetZSPMDMByName(const std::string& name) override;
    svc::OptText GetZSPMDMByCode(const std::string& code) override;
    svc::OptText GetZSPMDMByText(const std::string& text) override;
    svc::OptText GetSDXMDMNew(const std::string& code) override;
#define CODEDICT_SDXM_IMPL(c)                                     \
    std::string GetCode##c() override { return #c; }              \
    std::string GetName##c() override { return FixedName(#c); }
    CODEDICT_SDXM_FIXED_CODES(CODEDICT_SDXM_IMPL)
#undef CODEDICT_SDXM_IMPL
    bool IsFGZXJCode(const std::string& code) override;
    std::string GetFGZXJCodeList(const std::string& separator, const std::string& quote) override;
    std::string GetFGZXJNameList(const std::string& separator, const std::string& quote) override;
    std::string GetNamesByCodes(const std::string& codes) override;
    svc::OptText GetSDZMNames(const std::string& code) override;
    svc::OptText GetSDZMCodes(const std::string& code) override;
    int IndexOfSDZMDM(const std::string& code, const std::string& sdzmdm) override;
    int IndexOfSDZMMC(const std::string& code, const std::string& sdzmmc) override;
    int GetSDZMCount(const std::string& code) override;
    std::string GetSDZMMCByDM(const std::string& code, const std::string& sdzmdm) override;
    std::string GetSDZMDMByMC(const std::string& code, const std::string& sdzmmc) override;

protected:
    int DoUpdateDict(int32_t flag) override;

// The XML-sourced form fills the same lists.
protected:
    using SubItems = std::vector<std::pair<std::string, std::string>>;  // code, name
    std::string FixedName(const std::string& code) const;
    const SubItems* SubItemsOf(const std::string& code) const;

    struct LoadedItem {
        std::string code, name, zspmdm, newCode;
        SubItems subs;
    };
    // Files the items a loader read: sorted by code into the lists, then the
    // groups, the names of the fixed codes and the non-wage codes.
    void StoreItems(std::vector<LoadedItem> items);

    std::vector<std::string> ZSPMDMs, SDXMDMNews;
    std::vector<SubItems> SDZMLists;
    std::vector<std::string> FGZXJCodes;
    std::vector<std::string> GroupNames, GroupCodes;
    std::vector<std::pair<std::string, std::string>> fixedNames_;  // code, name
};

}  // namespace codedict
