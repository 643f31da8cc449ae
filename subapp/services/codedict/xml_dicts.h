// XML-sourced forms of the ID document type, income item, country,
// education and reduction dictionaries: the same interfaces as their
// JSON-sourced counterparts, read from the XML tables of pzb when PZB_NEW
// holds no rule lists. (The limited rates, occupations, comprehensive
// parameters and depository branches keep their XML forms beside their
// counterparts.)
#pragma once
#include "subapp/services/codedict/jmxx_code_dict.h"
#include "subapp/services/codedict/sdxm_code_dict.h"
#include "subapp/services/codedict/simple_dicts.h"
#include "subapp/services/codedict/zzlx_code_dict.h"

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

// Table "1024": rows with "ZzlxMc", "ZzlxDm_Old", "ZzlxDm_New", "HXSCBZ"
// and, when present, "DjzclxDm".
class TZZLXCodeDict_XML : public TZZLXCodeDict {
    SVC_CLASS(TZZLXCodeDict_XML, TZZLXCodeDict)

public:
    TZZLXCodeDict_XML();

protected:
    int DoUpdateDict(int32_t flag) override;
};

// Table "1001": rows with "Sdxmbm", "Sdxmmc", "Zspmdm", "Sdxmdmnew" and
// their sub-items as child elements "Sdzm".
class TSDXMCodeDict_XML : public TSDXMCodeDict {
    SVC_CLASS(TSDXMCodeDict_XML, TSDXMCodeDict)

public:
    TSDXMCodeDict_XML();

protected:
    int DoUpdateDict(int32_t flag) override;
};

// Table "1029": reduction items with their natures in force in the month,
// treaty contents and treaties.
class TJMXXCodeDict_XML : public TJMXXCodeDict {
    SVC_CLASS(TJMXXCodeDict_XML, TJMXXCodeDict)

public:
    TJMXXCodeDict_XML();
    void LoadDict(const std::string& month) override;
    svc::Ref<svc::IJMXXCodeDict> NewJMXXCodeDict() override;
};

}  // namespace codedict
