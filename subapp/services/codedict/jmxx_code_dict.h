// TJMXXCodeDict: reduction items and their natures ("减免信息", type
// "jmxxGz") and the tax treaties with their contents (type "ssxdGz"),
// loaded for an income month, with the fixed treaty correspondence of
// dividends, interest and royalties.
#pragma once
#include <string>
#include <vector>

#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/codedict/text_list.h"
#include "subapp/services/svcbase/business_object.h"

namespace codedict {

// Declares a reduction-item dictionary that holds its data as plain lists and answers with
// multi-line texts or single codes and names. Each item record carries its natures as joined
// lines, once complete and once limited to those in force, while treaties and their contents sit
// in parallel text lists. LoadDict fills everything, and the constructor calls it, so an object is
// ready for lookups once created. Position is the only link between a code list and its name list,
// so both have to be changed together.
struct TArrayJMXX {
    std::string jmsxdm, jmsxmc;
    std::string jmxzdms, jmxzmcs;            // all natures, CR LF after each
    // A subset of the natures above in the same order. Emptiness of validJmxzdms is what marks an
    // item as not valid in the list getters.
    std::string validJmxzdms, validJmxzmcs;  // natures in force
};

class TJMXXCodeDict : public svcbase::TBusinessObject, public virtual svc::IJMXXCodeDict {
    SVC_CLASS(TJMXXCodeDict, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IJMXXCodeDict)

public:
    // Loads itself for the current income month.
    TJMXXCodeDict();

    std::string GetJmsxdmList() override;
    std::string GetJmsxmcList() override;
    std::string GetJmxzdmList(const std::string& jmsxdm) override;
    std::string GetJmxzmcList(const std::string& jmsxdm) override;
    std::string GetValidJmsxdmList() override;
    std::string GetValidJmsxmcList() override;
    std::string GetValidJmxzdmList(const std::string& jmsxdm) override;
    std::string GetValidJmxzmcList(const std::string& jmsxdm) override;
    std::string GetXdnrdmList() override { return XdnrdmList.Text(); }
    std::string GetXdnrmcList() override { return XdnrmcList.Text(); }
    // True when the last load found items and its month was not before StartMonth. It says nothing
    // about the treaty lists.
    bool GetValid() override { return Valid; }
    std::string GetLxXdnrdm() override { return LxXdnrdm; }
    std::string GetGxXdnrdm() override { return GxXdnrdm; }
    std::string GetTxqXdnrdm() override { return TxqXdnrdm; }
    std::string GetStartMonth() override { return StartMonth; }
    std::string GetJmsxmcByJmsxdm(const std::string& jmsxdm) override;
    std::string GetJmsxdmByJmsxmc(const std::string& jmsxmc) override;
    std::string GetJmxzmcByJmxzdm(const std::string& jmsxdm, const std::string& jmxzdm) override;
    std::string GetJmxzdmByJmxzmc(const std::string& jmsxdm, const std::string& jmxzmc) override;
    // Only contents in force are in these lists, so the code of any other content gives an empty
    // text.
    std::string GetXdnrmcByXdnrdm(const std::string& xdnrdm) override { return Paired(XdnrdmList, XdnrmcList, xdnrdm); }
    std::string GetXdnrdmByXdnrmc(const std::string& xdnrmc) override { return Paired(XdnrmcList, XdnrdmList, xdnrmc); }
    // Can be called again for another month. It rebuilds the items, so pointers obtained from
    // ItemByCode do not survive it.
    void LoadDict(const std::string& month) override;
    svc::Ref<svc::IJMXXCodeDict> NewJMXXCodeDict() override;
    std::string GetCJRJmsxdm() override { return CJRJmsxdm; }
    std::string GetTreatyJmsxdm(const std::string& xdnr) override;
    std::string GetTreatyJmsxmc(const std::string& xdnr) override;
    std::string GetTreatyJmxzdm(const std::string& xdnr, const std::string& jmsxdm) override;
    std::string GetTreatyJmxzmc(const std::string& xdnr, const std::string& jmsxdm) override;
    std::string GetSsxddmList() override { return SsxddmList.Text(); }
    std::string GetValidSsxddmList() override { return ValidSsxddmList.Text(); }
    std::string GetSsxdmcList() override { return SsxdmcList.Text(); }
    std::string GetValidSsxdmcList() override { return ValidSsxdmcList.Text(); }
    // Works on the complete treaty lists, so it also finds treaties that are missing from the
    // valid ones.
    std::string GetSsxdmcBySsxddm(const std::string& ssxddm) override { return Paired(SsxddmList, SsxdmcList, ssxddm); }
    std::string GetSsxddmBySsxdmc(const std::string& ssxdmc) override { return Paired(SsxdmcList, SsxddmList, ssxdmc); }
    std::string GetTreatyJmsxmcByPair(const std::string& xdnr, const std::string& jmsxdm) override;
    std::string GetTreatyJmsxdmByName(const std::string& xdnr, const std::string& jmsxmc) override;
    std::string GetTreatyJmxzmcByTriple(const std::string& xdnr, const std::string& jmsxdm,
                                        const std::string& jmxzdm) override;
    std::string GetTreatyJmxzdmByTriple(const std::string& xdnr, const std::string& jmsxdm,
                                        const std::string& jmxzmc) override;

// The XML-sourced form fills the same lists.
protected:
    const TArrayJMXX* ItemByCode(const std::string& jmsxdm) const;
    // Static because it depends only on its arguments; the caller is responsible for passing two
    // lists of matching order.
    static std::string Paired(const TextList& from, const TextList& to, const std::string& text);

    // In the order of the configuration, which is also the order of the list getters. Each kept
    // item has a code and at least one nature.
    std::vector<TArrayJMXX> Items;
    bool Valid = false;
    // Parallel lists: entry i of one belongs to entry i of the other. The same holds for each code
    // and name pair on the next line.
    TextList XdnrmcList, XdnrdmList;
    TextList SsxddmList, SsxdmcList, ValidSsxddmList, ValidSsxdmcList;
    // The first month for which the dictionary reports itself valid. It is compared as text, so it
    // needs the same six-digit form as the month passed to LoadDict.
    std::string StartMonth = "200006";
    // Assigned in LoadDict from constants, not read from a configuration.
    std::string GxXdnrdm, LxXdnrdm, TxqXdnrdm, CJRJmsxdm;
};

}  // namespace codedict
