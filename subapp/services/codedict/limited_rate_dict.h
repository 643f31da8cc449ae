// The limited (agreed) tax rate dictionary: for an income item and an
// income month, the rates a taxpayer may choose, from the JSON rule list
// "ssxdGz" or, without JSON rule lists, the XML table "1005".
#pragma once
#include <string>
#include <vector>

#include "subapp/services/codedict/code_dict.h"
#include "subapp/services/codedict/code_dict_more_intf.h"

namespace codedict {

class TXDSLCodeDict : public TCodeDict, public virtual svc::IXDSLCodeDict {
    SVC_CLASS(TXDSLCodeDict, TCodeDict)
    SVC_INTERFACES(svc::IXDSLCodeDict)

public:
    // One rate list: its income item (empty: any), its validity years
    // (empty: open) and the rates as "%.2f" texts.
    struct Record {
        std::string SDXM, YXQQ, YXQZ;
        TextList Rates;
    };

    TXDSLCodeDict();
    ~TXDSLCodeDict() override;
    void Clear() override;
    svc::OptText GetXdslCommaText(const std::string& sdxm, const std::string& sdyf) override;
    svc::OptText GetXdslText(const std::string& sdxm, const std::string& sdyf) override;
    int IndexOfXdsl(const std::string& rate, const std::string& sdxm, const std::string& sdyf) override;

    // A rate text as offered: 20 when it is no number, two decimals.
    static std::string RateText(const std::string& text);
    // The royalty item, whose rate 25 is never offered.
    static constexpr const char* kCode0601 = "0601";

protected:
    int DoUpdateDict(int32_t flag) override;
    // The record that applies to the item and month, or nullptr.
    const Record* Choose(const std::string& sdxm, const std::string& sdyf) const;

    std::vector<Record> Records;
};

class TXDSLCodeDict_XML : public TXDSLCodeDict {
    SVC_CLASS(TXDSLCodeDict_XML, TXDSLCodeDict)

public:
    TXDSLCodeDict_XML();

protected:
    int DoUpdateDict(int32_t flag) override;
};

}  // namespace codedict
