// Reading the layout, definition and printer settings files with pugixml.
#include "platform/reportkit/report_layout.h"

#include <pugixml.hpp>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace reportkit {

namespace {

// Reads the XML files that drive a report into plain structs, filling in a default where an
// attribute is absent. Both loaders go through one helper that resolves the path, parses the file
// and checks the root element, so they differ only in what they take from the tree. A failure
// returns false with a message that names the file without its folder. The output folder is looked
// up more leniently: a failure there gives an empty string and no message.
bool LoadXml(const std::string& file, const char* root, pugi::xml_document& doc, std::string& error) {
    std::string path = winsys::ToNativePath(file);
    if (!winsys::FileExists(path)) {
        error = "报表文件[" + winsys::ExtractFileName(file) + "]不存在。";
        return false;
    }
    auto r = doc.load_file(path.c_str());
    if (!r || !doc.child(root)) {
        error = "报表文件[" + winsys::ExtractFileName(file) + "]格式不正确。";
        return false;
    }
    return true;
}

// In file order; an empty element still adds an empty line.
std::vector<std::string> Lines(pugi::xml_node parent, const char* name) {
    std::vector<std::string> out;
    for (auto n : parent.children(name)) out.push_back(n.text().as_string());
    return out;
}

}  // namespace

bool LoadPageLayout(const std::string& file, PageLayout& layout, std::string& error) {
    pugi::xml_document doc;
    if (!LoadXml(file, "Layout", doc, error)) return false;
    auto n = doc.child("Layout");
    layout.paper = n.attribute("paper").as_string("A4");
    // A missing orientation reads as empty text and so means portrait.
    layout.landscape = winsys::SameText(n.attribute("orientation").as_string(), "landscape");
    layout.marginMm = n.attribute("margin").as_double(12);
    layout.fontFamily = n.attribute("font").as_string("Noto Sans CJK SC");
    layout.fontPt = n.attribute("fontSize").as_double(9);
    // A margin of zero is allowed, a font size of zero is not.
    if (layout.marginMm < 0 || layout.fontPt <= 0) {
        error = "报表文件[" + winsys::ExtractFileName(file) + "]格式不正确。";
        return false;
    }
    return true;
}

bool LoadReportDefinition(const std::string& file, ReportDefinition& def, std::string& error) {
    pugi::xml_document doc;
    if (!LoadXml(file, "Report", doc, error)) return false;
    auto n = doc.child("Report");
    def.title = n.attribute("title").as_string();
    def.kind = n.attribute("kind").as_string("list");
    // At least one pair per line, so cardColumns="0" gives 1.
    def.cardColumns = std::max(1, n.attribute("cardColumns").as_int(2));
    def.header = Lines(n, "Header");
    def.footer = Lines(n, "Footer");
    for (auto c : n.children("Column")) {
        ReportColumn col;
        col.field = c.attribute("field").as_string();
        col.caption = c.attribute("caption").as_string(col.field.c_str());
        col.width = c.attribute("width").as_double(10);
        // Keeps the relative widths positive: width="-3" becomes 10.
        if (col.width <= 0) col.width = 10;
        def.columns.push_back(col);
    }
    // The kind is compared with case, so "List" is refused.
    if (def.columns.empty() || (def.kind != "list" && def.kind != "card")) {
        error = "报表文件[" + winsys::ExtractFileName(file) + "]格式不正确。";
        return false;
    }
    return true;
}

std::string LoadOutputFolder(const std::string& printerSettingsFile) {
    pugi::xml_document doc;
    std::string path = winsys::ToNativePath(printerSettingsFile);
    if (printerSettingsFile.empty() || !doc.load_file(path.c_str())) return {};
    // pugixml gives null handles for what is absent, so a missing element or attribute ends up as
    // an empty string.
    return winsys::Trim(doc.child("PrinterSet").attribute("outputFolder").as_string());
}

}  // namespace reportkit
