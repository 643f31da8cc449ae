// Reader of the online help catalogue file.
#include "subapp/services/helmforge/online_help_file.h"

#include <pugixml.hpp>

#include <stdexcept>

#include "platform/winsys/paths.h"

namespace helmforge {

// Loads the help catalogue into four lists of items, kept in document order. A file that cannot be
// parsed or lacks the root element raises an error.
TXMLOnLineHelpsType LoadOnLineHelps(const std::string& fileName) {
    pugi::xml_document doc;
    auto parsed = doc.load_file(winsys::ToNativePath(fileName).c_str());
    if (!parsed) throw std::runtime_error(std::string("在线帮助文件格式错误：") + parsed.description());
    auto root = doc.child("OnLineHelps");
    if (!root) throw std::runtime_error("在线帮助文件格式错误：缺少OnLineHelps");
    auto items = [&](const char* list) {
        std::vector<TXMLItemType> out;
        // pugixml returns null nodes for missing elements, so an absent list yields an empty
        // vector and an absent field an empty text, neither of them an error.
        for (auto it : root.child(list).children("Item"))
            out.push_back({it.child("Display").text().get(), it.child("Key").text().get(),
                           it.child("Value").text().get(), it.child("Remark").text().get()});
        return out;
    };
    TXMLOnLineHelpsType helps;
    helps.OLYWZYList = items("OLYWZYList");
    helps.OLCJWTLIst = items("OLCJWTLIst");
    helps.OLHelpList = items("OLHelpList");
    helps.KeyValueList = items("KeyValueList");
    return helps;
}

}  // namespace helmforge
