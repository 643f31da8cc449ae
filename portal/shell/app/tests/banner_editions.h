// The installation's navigator reshaped as an edition with another banner
// ships it, for the tests that show each banner variant. Header-only.
#pragma once
#include <cstring>
#include <string>

namespace shelltest {

// Replaces the one occurrence of what in text; false when it is not there.
inline bool ReplaceOnce(std::string& text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at == std::string::npos) return false;
    text.replace(at, what.size(), with);
    return true;
}

// Takes the node of that id out of the navigator text.
inline bool EraseNode(std::string& xml, const std::string& id) {
    const size_t at = xml.find("<id>" + id + "</id>");
    if (at == std::string::npos) return false;
    const size_t from = xml.rfind("<node>", at), to = xml.find("</node>", at);
    if (from == std::string::npos || to == std::string::npos) return false;
    xml.erase(from, to + std::strlen("</node>") - from);
    return true;
}

// The shipped navigator (plain text) naming the variant, in the shape its
// edition gives it: the Brisavel banner a taller banner whose channel strip
// has a colour and centred buttons of one width, and a tool bar that fits
// its head line; the title-image banners
// ("TSHAppBanner", "TGDAppBanner") no logo beside their title picture and a
// wide right end with two window buttons. Empty when the shipped text is
// not the one expected.
inline std::string EditionNavigator(std::string xml, const std::string& variant) {
    if (!ReplaceOnce(xml, R"(AppBannerClass="TAppStandardBanner")", "AppBannerClass=\"" + variant + "\""))
        return {};
    if (variant == "TBrisavelAppBanner") {
        if (!ReplaceOnce(xml, "<width>1010</width>\n    <height>89</height>", "<width>1010</width>\n    <height>129</height>") ||
            !ReplaceOnce(xml, "<top>19</top>\n      <width>520</width>\n      <height>70</height>",
                         "<halign>1</halign><width>520</width><height>41</height>"
                         "<backcolor><color>$00AD631F</color></backcolor>"
                         "<backimage><width>96</width><NormalColor>$00AD631F</NormalColor>"
                         "<FocusColor>$00C87A2E</FocusColor><SelectedColor>$00E09A4A</SelectedColor>"
                         "</backimage>") ||
            // The tool bar in the 26-pixel head line: icon beside caption.
            // Its buttons take their width and colours from the panel's
            // back picture.
            !ReplaceOnce(xml, "<width>180</width>\n      <height>69</height>",
                         "<width>240</width>\n      <height>26</height>"
                         "<backimage><width>80</width><NormalColor>$00AD631F</NormalColor>"
                         "<FocusColor>$00C87A2E</FocusColor><SelectedColor>$00E09A4A</SelectedColor></backimage>") ||
            !ReplaceOnce(xml,
                         "<width>56</width>\n      <height>62</height>\n      <enabled>true</enabled>\n      "
                         "<visible>true</visible>\n      <iconlayout>0</iconlayout>\n      <topmargin>4</topmargin>\n      "
                         "<title><topmargin>2</topmargin></title>",
                         "<width>80</width>\n      <height>26</height>\n      <enabled>true</enabled>\n      "
                         "<visible>true</visible>\n      <iconlayout>1</iconlayout>\n      <topmargin>0</topmargin>\n      "
                         "<title><topmargin>0</topmargin></title>"))
            return {};
        return xml;
    }
    if (!ReplaceOnce(xml, "<width>326</width>", "<width>528</width>") ||
        !ReplaceOnce(xml, "<strentch>false</strentch>\n    <visible>true</visible>",
                     "<strentch>false</strentch>\n    <visible>false</visible>"))
        return {};
    for (const char* id : {"ORVIX-MAINMENU", "ORVIX-MAX", "ORVIX-RESTORE"})
        if (!EraseNode(xml, id)) return {};
    return xml;
}

}  // namespace shelltest
