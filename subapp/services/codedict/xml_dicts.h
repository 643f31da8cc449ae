// XML-sourced forms of the countries and education dictionaries: the same
// interfaces as their JSON-sourced counterparts, read from the XML tables of
// pzb when PZB_NEW holds no rule lists. (The limited rates, occupations,
// comprehensive parameters and depository branches keep their XML forms
// beside their counterparts.)
#pragma once
#include "subapp/services/codedict/simple_dicts.h"

namespace codedict {

class TGJDQCodeDict_XML : public TGJDQCodeDict {
    SVC_CLASS(TGJDQCodeDict_XML, TGJDQCodeDict)

public:
    TGJDQCodeDict_XML();

protected:
    int DoUpdateDict(int32_t flag) override;
};

class TXELICodeDict_XML : public TBaseCodeDict, public virtual svc::IXELICodeDict {
    SVC_CLASS(TXELICodeDict_XML, TBaseCodeDict)
    SVC_INTERFACES(svc::IXELICodeDict)

public:
    TXELICodeDict_XML();
};

}  // namespace codedict
