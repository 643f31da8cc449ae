// The device applications' function bar configuration.
#include "portal/modules/appcentre/fun_nav_bar_config.h"

#include <pugixml.hpp>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/outsideapp/trd_config.h"

namespace keelhub {

// Reads the bar's items from XML in the constructor into a list that lookups then search without
// changing it. Child nodes that are not elements are skipped. A FunType that does not convert to a
// number becomes 0, the very type ItemByCode searches, so such an item can still be found by its
// code.
TFunNavBarConfig::TFunNavBarConfig(const std::string& xmlFile, const std::string& pictureFolder) {
    pugi::xml_document doc;
    if (!ParseGbkFile(winsys::ToNativePath(xmlFile), doc)) return;
    // The folder and the value are joined as they stand, so pictureFolder must bring its own
    // trailing separator.
    auto picture = [&](const pugi::xml_node& n, const char* attr) {
        return pictureFolder + n.attribute(attr).as_string();
    };
    for (pugi::xml_node n : doc.document_element().children()) {
        if (n.type() != pugi::node_element) continue;
        TFunNavBarItemData d;
        int64_t type = 0;
        d.funType = winsys::TryStrToInt64(winsys::Trim(n.attribute("FunType").as_string()), type)
                        ? static_cast<int>(type)
                        : 0;
        d.name = n.attribute("FunName").as_string();
        d.code = n.attribute("FunCode").as_string();
        d.param = n.attribute("FunParam").as_string();
        d.normalImage = picture(n, "FunNormalImage");
        d.focusedImage = picture(n, "FunFocusedImage");
        d.selectedImage = picture(n, "FunSelectedImage");
        items_.push_back(std::move(d));
    }
}

// The pointer leads into items_, so it must not outlive this object.
const TFunNavBarItemData* TFunNavBarConfig::ItemByCode(const std::string& code) const {
    for (const TFunNavBarItemData& d : items_)
        if (d.funType == 0 && winsys::SameText(d.code, code)) return &d;
    return nullptr;
}

}  // namespace keelhub
