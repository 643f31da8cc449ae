// Fuzz target of the view-model and start-up process readers: whatever text
// a deciphered file holds, loading it fails cleanly (False or the reader's
// own error), never crashes.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include <pugixml.hpp>

#include "portal/modules/viewmodel/polymer_xml_loader.h"
#include "portal/modules/viewmodel/polymer_xml_utils.h"
#include "portal/modules/viewmodel/sys_process_impl.h"
#include "portal/modules/viewmodel/view_model_wrappers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto guarded = [&](auto load) {
        try {
            load();
        } catch (const std::exception&) {
        }
    };
    static keelhub::TOrvixNavigatorViewModelWrapper nav;
    static keelhub::TMenusViewModelWrapper menus;
    static keelhub::TOrvixMenubarViewModelWrapper bar;
    guarded([&] { nav.LoadNavigatorView(text, true); });
    guarded([&] { menus.LoadMenusView(text, "c", true); });
    guarded([&] { bar.LoadMenuBarView(text); });
    guarded([&] { keelhub::TOrvixChildViewModelWrapper::Obtain()->LoadChildViews(text); });
    guarded([&] {
        pugi::xml_document doc;
        keelhub::ParseXmlText(text, doc);
        svc::Ref<keelhub::TSysProcess> p(new keelhub::TSysProcess);
        p->LoadFromXml(doc);
    });
    return 0;
}
