// libFuzzer target of the deciphered formula document: loading and a
// lookup never crash, whatever the text holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "subapp/services/codedict/jsgs_code_dict.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    svc::Ref<codedict::TJSGSCodeDict> dict(new codedict::TJSGSCodeDict());
    try {
        dict->LoadXmlText(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;  // the loader turns these into error 1000001
    }
    winsys::Currency se, sl, q;
    for (const auto& t : dict->TaxTypes())
        dict->GetSeSlSskcs(t.sdxm_bm, se, winsys::Currency::FromInt(5000), sl, q, "201901", "1", "");
    return 0;
}
