// XML-sourced countries and education.
#include "subapp/services/codedict/xml_dicts.h"

#include "subapp/services/svcbase/service_module.h"

namespace codedict {

const svcbase::PropList& TGJDQCodeDict_XML::StaticProps() { return TGJDQCodeDict::StaticProps(); }
const svcbase::PropList& TXELICodeDict_XML::StaticProps() { return TBaseCodeDict::StaticProps(); }

TGJDQCodeDict_XML::TGJDQCodeDict_XML() {
    LXID = "1007";
    CodeKey = "Gjdm";
    NameKey = "Gjmc";
    ShortNameKey = "Gjjc";
}

// The lists stay loaded when the second stage fails (no row "158").
int TGJDQCodeDict_XML::DoUpdateDict(int32_t flag) {
    int r = TBaseCodeDict::DoUpdateDict(flag);
    if (r != 0) return r;
    try {
        FillRegionNames();
    } catch (const std::exception& e) {
        Fail("TGJDQCodeDict.DoUpdateDict", e.what());
    }
    return 0;
}

TXELICodeDict_XML::TXELICodeDict_XML() {
    DictName = "学历";
    LXID = "1013";
    CodeKey = "Xldm";
    NameKey = "Xlmc";
}

}  // namespace codedict
