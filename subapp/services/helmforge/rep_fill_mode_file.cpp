// Reader of the deciphered report fill-mode file.
#include "subapp/services/helmforge/rep_fill_mode_file.h"

#include <pugixml.hpp>

#include <stdexcept>

#include "platform/winsys/paths.h"

namespace helmforge {

TXMLRepFillModeConfigType LoadRepFillModeConfig(const std::string& fileName) {
    pugi::xml_document doc;
    auto parsed = doc.load_file(winsys::ToNativePath(fileName).c_str());
    if (!parsed) throw std::runtime_error(std::string("填写模式文件格式错误：") + parsed.description());
    auto root = doc.child("RepFillModeConfig");
    if (!root) throw std::runtime_error("填写模式文件格式错误：缺少RepFillModeConfig");
    TXMLRepFillModeConfigType cfg;
    cfg.DefalutMode = root.attribute("DefalutMode").value();
    cfg.UniqueID = root.attribute("UniqueID").value();
    for (auto m : root.children("RepFillMode")) {
        TXMLRepFillModeType mode;
        mode.MODE = m.attribute("MODE").value();
        mode.CAPTION = m.attribute("CAPTION").value();
        mode.RepFileDesc = m.child("RepFileDesc").text().get();
        for (auto c : m.children("RepCategory")) {
            TXMLRepCategoryType cat;
            cat.CODE = c.attribute("CODE").value();
            cat.CAPTION = c.attribute("CAPTION").value();
            for (auto r : c.children("Report"))
                cat.Reports.push_back({r.attribute("CLASS").value(), r.attribute("CAPTION").value(),
                                       r.attribute("ENABLE").value(), r.attribute("NbFuncCode").value(),
                                       r.attribute("ISMUST").value()});
            mode.RepCategories.push_back(std::move(cat));
        }
        cfg.RepFillModes.push_back(std::move(mode));
    }
    return cfg;
}

std::string DecodeModeDescription(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char n = text[i + 1];
            if (n == 'n' || n == 'N') {
                out += "\r\n";
                ++i;
                continue;
            }
            if (n == 'b' || n == 'B') {
                out += ' ';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace helmforge
