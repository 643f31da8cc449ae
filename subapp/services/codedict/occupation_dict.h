// The occupation dictionary: categories (level "1") in the base lists, and
// the occupations (level "2") of each category, which belong to the
// category named by the first character of their code.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "subapp/services/codedict/code_dict.h"
#include "subapp/services/codedict/code_dict_more_intf.h"

namespace codedict {

class TZIYECodeDict : public TBaseCodeDict, public virtual svc::IZIYECodeDict {
    SVC_CLASS(TZIYECodeDict, TBaseCodeDict)
    SVC_INTERFACES(svc::IZIYECodeDict)

public:
    struct Record {
        std::string XYBZ, LBBZ, Code, Name;
        TextList SubCodes, SubNames;
        std::vector<std::unique_ptr<Record>> Subs;
    };

    TZIYECodeDict();
    ~TZIYECodeDict() override;
    void Clear() override;
    svc::OptText GetSubCodeList(const std::string& categoryName) override;
    svc::OptText GetSubNameList(const std::string& categoryName) override;
    svc::OptText GetSubCode(const std::string& categoryName, const std::string& name) override;
    svc::OptText GetSubName(const std::string& categoryCode, const std::string& code) override;
    svc::OptText GetSubCodeByName(const std::string& name) override;

protected:
    int DoUpdateDict(int32_t flag) override;
    int PraseGzxx(const std::string& arrayName) override;

private:
    std::vector<std::unique_ptr<Record>> Categories;  // in step with Codes and Names
    TextList SubCodes, SubNames;                      // every occupation, whatever its category
};

// The XML table "1014": the occupations as one flat list; the category
// operations answer none.
class TZIYECodeDict_XML : public TBaseCodeDict, public virtual svc::IZIYECodeDict {
    SVC_CLASS(TZIYECodeDict_XML, TBaseCodeDict)
    SVC_INTERFACES(svc::IZIYECodeDict)

public:
    TZIYECodeDict_XML();
    svc::OptText GetSubCodeList(const std::string&) override { return std::nullopt; }
    svc::OptText GetSubNameList(const std::string&) override { return std::nullopt; }
    svc::OptText GetSubCode(const std::string&, const std::string&) override { return std::nullopt; }
    svc::OptText GetSubName(const std::string&, const std::string&) override { return std::nullopt; }
    svc::OptText GetSubCodeByName(const std::string&) override { return std::nullopt; }
};

}  // namespace codedict
