// Attribute rules of guide files and the history of steps already shown.
#include "portal/shell/guide/guide_config.h"

#include <pugixml.hpp>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace harrowport::guide {

const char* const kVerAlignWords[3] = {"VATop", "VAMid", "VABottom"};
const char* const kHorAlignWords[3] = {"HALeft", "HAMid", "HARight"};
namespace {
const char* const kContainerWords[3] = {"RCForm", "RCMsgBox", "RCMsgArea"};

bool IsRelative(const std::string& p) { return p.size() < 2 || p[1] != ':' ; }

bool Exists(const std::string& p) { return !p.empty() && winsys::FileExists(p); }

std::string Under(const std::string& folder, const std::string& name) {
    if (!IsRelative(name) || (!name.empty() && name[0] == '/')) return name;
    return winsys::IncludeTrailingSlash(folder) + name;
}

bool ParseDecimal(const std::string& s, int64_t& out) { return winsys::TryStrToInt64(s, out); }

// Windows 0x00BBGGRR as opaque ARGB.
uint32_t OpaqueArgb(int64_t bgr) {
    const uint32_t v = static_cast<uint32_t>(bgr);
    return 0xFF000000u | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

}  // namespace

TContentCfg DefaultContent(const std::string& programFolder) {
    TContentCfg c;
    const std::string img = winsys::IncludeTrailingSlash(programFolder) + "Guide/Image/";
    c.MaskImage = img + "maskBackground.png";
    c.HighLightImage = img + "HighLight.png";
    c.PointerImage = img + "Pointer.png";
    c.MessageBoxImage = img + "MessageBox.png";
    c.Mask.AlphaBlend = 100;
    c.HighLight.KeyColor = 0xFFFFFF;
    c.HighLight.VerAlign = VAMid;
    c.HighLight.HorAlign = HAMid;
    return c;
}

TGuideReader::TGuideReader(std::string programFolder, std::string configFolder)
    : programFolder_(winsys::IncludeTrailingSlash(programFolder)),
      configFolder_(winsys::IncludeTrailingSlash(configFolder)) {}

std::string TGuideReader::Text(const pugi::xml_node& node, const char* name) {
    const std::string v = winsys::Trim(node.attribute(name).as_string());
    return winsys::ReplaceAll(v, "\\n", "\n");
}

void TGuideReader::ReadInt(const pugi::xml_node& node, const char* name, int& field) {
    int64_t v = 0;
    if (ParseDecimal(Text(node, name), v)) field = static_cast<int>(v);
}

void TGuideReader::ReadRect(const pugi::xml_node& node, const char* name, int* a, int* b, int* c, int* d) {
    const std::string v = Text(node, name);
    if (v.empty()) return;
    int* fields[4] = {a, b, c, d};
    const std::vector<std::string> parts = winsys::Split(v, ',', true);
    for (size_t i = 0; i < parts.size() && i < 4; ++i) {
        int64_t n = 0;
        *fields[i] = ParseDecimal(winsys::Trim(parts[i]), n) ? static_cast<int>(n) : 0;
    }
}

void TGuideReader::ReadAlign(const pugi::xml_node& node, const char* name, const char* const words[3],
                             uint8_t& field) {
    const std::string v = Text(node, name);
    for (uint8_t i = 0; i < 3; ++i)
        if (winsys::SameText(v, words[i])) field = i;
}

void TGuideReader::ReadFont(const pugi::xml_node& node, TNavFont& font) const {
    const std::string name = Text(node, "FontName");
    if (!name.empty()) font.Name = FontInstalled && FontInstalled(name) ? name : "宋体";
    ReadInt(node, "FontSize", font.Size);
    int64_t color = 0;
    if (ParseDecimal(Text(node, "FontColor"), color)) font.Color = OpaqueArgb(color);
}

void TGuideReader::ReadImage(const pugi::xml_node& node, const char* name, std::string& field) const {
    const std::string v = Text(node, name);
    if (v.empty()) return;
    const std::string inConfig = Under(configFolder_, v);
    const std::string inProgram = Under(programFolder_, v);
    if (Exists(inConfig)) field = IsRelative(v) && Exists(inProgram) ? inProgram : inConfig;
    else if (Exists(inProgram)) field = inProgram;
}

void TGuideReader::ReadContent(const pugi::xml_node& node, TContentCfg& c) const {
    auto alpha = [](const pugi::xml_node& n, uint8_t& field) {
        int64_t v = 0;
        if (ParseDecimal(Text(n, "AlphaBlend"), v)) field = static_cast<uint8_t>(v & 0xFF);
    };
    if (pugi::xml_node m = node.child("MaskLayer")) {
        if (!Text(m, "Image").empty()) {
            ReadImage(m, "Image", c.MaskImage);
            alpha(m, c.Mask.AlphaBlend);
        }
    }
    if (pugi::xml_node p = node.child("Pointer")) {
        ReadImage(p, "Image", c.PointerImage);
        ReadRect(p, "Margins", &c.Pointer.Margins.Left, &c.Pointer.Margins.Top, &c.Pointer.Margins.Right,
                 &c.Pointer.Margins.Bottom);
    }
    if (pugi::xml_node mb = node.child("MessageBox")) {
        ReadImage(mb, "Image", c.MessageBoxImage);
        int w = 0, h = 0;
        ReadInt(mb, "Width", w);
        ReadInt(mb, "Height", h);
        if (w > 0 && h > 0) {
            c.MessageBox.Width = w;
            c.MessageBox.Height = h;
        }
        ReadRect(mb, "Margins", &c.MessageBox.Margins.Left, &c.MessageBox.Margins.Top, &c.MessageBox.Margins.Right,
                 &c.MessageBox.Margins.Bottom);
        auto text = [this](const pugi::xml_node& n, TParamsCfg& p) {
            ReadRect(n, "ExtendRect", &p.ExtendRect.Left, &p.ExtendRect.Top, &p.ExtendRect.Right, &p.ExtendRect.Bottom);
            ReadFont(n, p.Font);
            ReadAlign(n, "VerAlign", kVerAlignWords, p.VerAlign);
            ReadAlign(n, "HorAlign", kHorAlignWords, p.HorAlign);
        };
        if (pugi::xml_node t = mb.child("Title")) text(t, c.Title);
        if (pugi::xml_node t = mb.child("Message")) text(t, c.MessageBox);
        if (pugi::xml_node s = mb.child("ScrollBar"))
            ReadRect(s, "ExtendRect", &c.ScrollBar.ExtendRect.Left, &c.ScrollBar.ExtendRect.Top,
                     &c.ScrollBar.ExtendRect.Right, &c.ScrollBar.ExtendRect.Bottom);
    }
    if (pugi::xml_node h = node.child("HighLight")) {
        // The frame picture is taken as written.
        const std::string img = Text(h, "Image");
        if (!img.empty()) c.HighLightImage = Under(programFolder_, img);
        alpha(h, c.HighLight.AlphaBlend);
        ReadFont(h, c.HighLight.Font);
        ReadRect(h, "ExtendRect", &c.HighLight.ExtendRect.Left, &c.HighLight.ExtendRect.Top,
                 &c.HighLight.ExtendRect.Right, &c.HighLight.ExtendRect.Bottom);
        const std::string vis = Text(h, "Visible");
        c.HighLight.Visible = vis.empty() || vis == "1" || winsys::SameText(vis, "true") ? 1 : 0;
    }
}

void TGuideReader::ReadButtons(const pugi::xml_node& node, std::vector<TButtonState>& buttons) const {
    TNavFont base;
    ReadFont(node, base);
    for (pugi::xml_node b = node.first_child(); b; b = b.next_sibling()) {
        if (b.type() != pugi::node_element) continue;
        TButtonState s;
        s.Layout.Font = base;
        s.Action = Text(b, "Action");
        s.Caption = Text(b, "Caption");
        const std::string img = Text(b, "Image");
        s.Image = Under(programFolder_, img.empty() ? std::string("Guide/Image/button.png") : img);
        ReadAlign(b, "Container", kContainerWords, s.Container);
        ReadAlign(b, "VerAlign", kVerAlignWords, s.Layout.VerAlign);
        ReadAlign(b, "HorAlign", kHorAlignWords, s.Layout.HorAlign);
        ReadInt(b, "x", s.Layout.X);
        ReadInt(b, "y", s.Layout.Y);
        ReadInt(b, "Width", s.Layout.Width);
        ReadInt(b, "Height", s.Layout.Height);
        ReadFont(b, s.Layout.Font);
        buttons.push_back(std::move(s));
    }
}

std::set<std::string> TGuideHistory::Read(const std::string& guideId) const {
    std::set<std::string> out;
    if (file_.empty()) return out;
    for (const std::string& k : winsys::IniFile(winsys::ToNativePath(file_)).ReadSection(guideId)) out.insert(k);
    return out;
}

void TGuideHistory::Write(const std::string& guideId, const std::string& stepId) {
    if (file_.empty() || guideId.empty() || stepId.empty()) return;
    winsys::IniFile(winsys::ToNativePath(file_)).WriteString(guideId, stepId, "1");
}

void TGuideHistory::Prune(const std::string& guideId, const std::set<std::string>& keep) {
    if (file_.empty()) return;
    winsys::IniFile ini(winsys::ToNativePath(file_));
    const std::vector<std::string> keys = ini.ReadSection(guideId);
    if (keys.size() <= 2000) return;
    ini.EraseSection(guideId);
    for (const std::string& k : keys)
        if (keep.count(k)) ini.WriteString(guideId, k, "1");
}

bool TGuideHistory::Delete() { return !file_.empty() && std::remove(winsys::ToNativePath(file_).c_str()) == 0; }

}  // namespace harrowport::guide
