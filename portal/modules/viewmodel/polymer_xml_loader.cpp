// Reading the view-model XML into entity records. Values are child elements;
// the only attributes read are AppBannerClass on a navigator's root and
// main_chanel on the channels element.
#include "portal/modules/viewmodel/polymer_xml_loader.h"

#include <climits>
#include <exception>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/partner_apps.h"
#include "platform/winsys/text.h"
#include "portal/modules/viewmodel/polymer_xml_utils.h"

namespace keelhub {

bool TActionListEntity::AddEntry(TActionEntity entry) {
    for (const auto& e : entries) {
        if (winsys::SameText(e.id, entry.id)) {
            basalt::Info("0", "新增 ActionEntity 失败. ID [" + entry.id + "]已经存在,请检查相关配置文件是否正确。");
            return false;
        }
    }
    entries.push_back(std::move(entry));
    return true;
}

void TActionListEntity::Exchange(int a, int b) {
    int n = static_cast<int>(entries.size());
    if (a < 0 || b < 0 || a >= n || b >= n) return;
    std::swap(entries[static_cast<size_t>(a)], entries[static_cast<size_t>(b)]);
}

namespace {

uint8_t ToByte(int32_t v) { return static_cast<uint8_t>(v & 0xFF); }

// The value of NAME in "NAME=value;..." (name ignoring case), empty when absent.
std::string ParamTextValue(const std::string& params, std::string_view name) {
    std::string key = std::string(name) + "=";
    size_t p = 0;
    while ((p = winsys::FindText(params, key, p)) != std::string::npos) {
        if (p == 0 || params[p - 1] == ';' || params[p - 1] == ' ') {
            size_t start = p + key.size();
            size_t end = params.find(';', start);
            return params.substr(start, end == std::string::npos ? std::string::npos : end - start);
        }
        p += key.size();
    }
    return {};
}

// True when one of the "name=value" texts is childViewID with a non-blank value.
bool HasChildViewId(const std::vector<std::string>& params) {
    for (const auto& item : params)
        if (!winsys::Trim(portal::GetFuncParamItemValue(item, "childViewID")).empty()) return true;
    return false;
}

}  // namespace

TBackColorEntity TXMLLoader::BuiltInDefaultColor() { return {kWhite, kWhite, kWhite}; }

TImageEntity TXMLLoader::BuiltInDefaultImage() {
    TImageEntity i;
    i.NormalColor = i.FocusColor = i.SelectedColor = i.DisableColor = kWhite;
    i.visible = true;
    return i;
}

TFontEntity TXMLLoader::BuiltInDefaultFont() {
    TFontEntity f;
    f.name = "微软雅黑";
    f.size = 10;
    f.color = 0;
    return f;
}

TActionEntity TXMLLoader::BuiltInDefaultEntry() {
    TActionEntity e;
    e.color = kWhite;
    e.alwaysdisplay = true;
    e.visible = true;
    e.enabled = true;
    e.backcolor = BuiltInDefaultColor();
    e.backimage = BuiltInDefaultImage();
    e.icon = BuiltInDefaultImage();
    e.submenusign = BuiltInDefaultImage();
    e.font = BuiltInDefaultFont();
    return e;
}

TBackColorEntity TXMLLoader::ReadColor(const pugi::xml_node& node, const TBackColorEntity* templ) {
    TBackColorEntity c = templ ? *templ : BuiltInDefaultColor();
    if (!node) return c;
    c.color = ChildInt(node, "color", c.color);
    c.gradientcolorstart = ChildInt(node, "gradientcolorstart", c.gradientcolorstart);
    c.gradientcolorend = ChildInt(node, "gradientcolorend", c.gradientcolorend);
    return c;
}

TImageEntity TXMLLoader::ReadImage(const pugi::xml_node& node, const TImageEntity* templ) {
    TImageEntity i = templ ? *templ : BuiltInDefaultImage();
    if (!node) return i;
    i.halign = ToByte(ChildInt(node, "halign", i.halign));
    i.valign = ToByte(ChildInt(node, "valign", i.valign));
    i.width = ChildInt(node, "width", i.width);
    i.height = ChildInt(node, "height", i.height);
    i.normal = ChildText(node, "normal", i.normal);
    i.disable = ChildText(node, "disable", i.disable);
    i.selected = ChildText(node, "selected", i.selected);
    i.focus = ChildText(node, "focus", i.focus);
    i.topmargin = ChildInt(node, "topmargin", i.topmargin);
    i.leftmargin = ChildInt(node, "leftmargin", i.leftmargin);
    i.rightmargin = ChildInt(node, "rightmargin", i.rightmargin);
    i.bottommargin = ChildInt(node, "bottommargin", i.bottommargin);
    i.NormalColor = ChildInt(node, "NormalColor", i.NormalColor);
    i.FocusColor = ChildInt(node, "FocusColor", i.FocusColor);
    i.SelectedColor = ChildInt(node, "SelectedColor", i.SelectedColor);
    i.DisableColor = ChildInt(node, "DisableColor", i.DisableColor);
    i.strentch = ChildBoolStrict(node, "strentch", i.strentch);
    i.tile = ChildBoolStrict(node, "tile", i.tile);
    i.visible = ChildBoolStrict(node, "visible", i.visible);
    i.transparent = ChildBoolStrict(node, "transparent", i.transparent);
    return i;
}

TFontEntity TXMLLoader::ReadFont(const pugi::xml_node& node, const TFontEntity& templ) {
    TFontEntity f = templ;
    if (!node) return f;
    f.name = ChildText(node, "name", f.name);
    f.color = ChildInt(node, "color", f.color);
    f.size = ChildInt(node, "size", f.size);
    f.bold = ChildBoolLenient(node, "bold", f.bold);
    f.italic = ChildBoolLenient(node, "italic", f.italic);
    f.underline = ChildBoolLenient(node, "underline", f.underline);
    return f;
}

TExecPropEntity TXMLLoader::ReadExecProp(const pugi::xml_node& node, const TExecPropEntity& templ) {
    TExecPropEntity x = templ;
    if (!node) return x;
    x.eventtype = ChildInt(node, "eventtype", x.eventtype);
    x.apptype = ToByte(ChildInt(node, "apptype", x.apptype));
    x.appcode = ChildText(node, "appcode", x.appcode);
    x.execmode = ToByte(ChildInt(node, "execmode", x.execmode));
    x.params.clear();
    for (pugi::xml_node p = FirstChild(node, "params").first_child(); p; p = p.next_sibling()) {
        if (p.type() != pugi::node_element || std::string_view(p.name()) != "param") continue;
        x.params.push_back(portal::SetFuncParamsValue("", ChildText(p, "name", ""), ChildText(p, "value", "")));
    }
    return x;
}

void TXMLLoader::ReadContainer(const pugi::xml_node& node, TContainerEntity& c) {
    if (!node) return;
    c.top = ChildInt(node, "top", 0);
    c.left = ChildInt(node, "left", 0);
    c.halign = ToByte(ChildInt(node, "halign", 0));
    c.valign = ToByte(ChildInt(node, "valign", 0));
    c.width = ChildInt(node, "width", 48);
    c.height = ChildInt(node, "height", 48);
    c.enabled = ChildBoolLenient(node, "enabled", true);
    c.visible = ChildBoolLenient(node, "visible", true);
    c.backcolor = ReadColor(FirstChild(node, "backcolor"), nullptr);
    c.backimage = ReadImage(FirstChild(node, "backimage"), nullptr);
}

void TXMLLoader::ReadEntry(const pugi::xml_node& node, const TActionEntity* templ, TActionEntity& entry) {
    if (!node) return;
    const TActionEntity base = templ ? *templ : BuiltInDefaultEntry();
    TActionEntity e = base;
    // Title margins are not taken from the template when the entry has no
    // title element: they stay as they were.
    e.titletopmargin = entry.titletopmargin;
    e.titleleftmargin = entry.titleleftmargin;
    e.titlerightmargin = entry.titlerightmargin;
    e.titlebottommargin = entry.titlebottommargin;

    e.width = ChildInt(node, "width", base.width);
    e.height = ChildInt(node, "height", base.height);
    e.enabled = ChildBoolStrict(node, "enabled", base.enabled);
    e.backcolor = ReadColor(FirstChild(node, "backcolor"), &base.backcolor);
    e.backimage = ReadImage(FirstChild(node, "backimage"), &base.backimage);
    e.id = ChildText(node, "id", base.id);
    e.parentid = ChildText(node, "parentid", base.parentid);
    e.comment = ChildText(node, "comment", base.comment);
    e.displayname = ChildText(node, "displayname", base.displayname);
    e.hint = ChildText(node, "hint", base.hint);
    e.displayindex = ChildInt(node, "displayindex", base.displayindex);
    if (e.displayindex == -1) e.displayindex = INT32_MAX;
    e.color = ChildInt(node, "color", base.color);
    e.topmargin = ChildInt(node, "topmargin", base.topmargin);
    e.leftmargin = ChildInt(node, "leftmargin", base.leftmargin);
    e.rightmargin = ChildInt(node, "rightmargin", base.rightmargin);
    e.bottommargin = ChildInt(node, "bottommargin", base.bottommargin);
    if (pugi::xml_node title = FirstChild(node, "title")) {
        e.titletopmargin = ChildInt(title, "topmargin", base.titletopmargin);
        e.titleleftmargin = ChildInt(title, "leftmargin", base.titleleftmargin);
        e.titlerightmargin = ChildInt(title, "rightmargin", base.titlerightmargin);
        e.titlebottommargin = ChildInt(title, "bottommargin", base.titlebottommargin);
    }
    e.alwaysdisplay = ChildBoolStrict(node, "alwaysdisplay", base.alwaysdisplay);
    e.iconlayout = ChildInt(node, "iconlayout", base.iconlayout);
    e.showspliter = ChildBoolStrict(node, "showspliter", base.showspliter);
    e.icon = ReadImage(FirstChild(node, "icon"), &base.icon);
    e.font = ReadFont(FirstChild(node, "font"), base.font);
    e.execprop = ReadExecProp(FirstChild(node, "execprop"), base.execprop);
    e.submenusign = ReadImage(FirstChild(node, "submenusign"), &base.submenusign);
    // An entry that runs a sub-application this installation does not have
    // is hidden whatever the file says.
    if (e.execprop.execmode == 0 && !HasChildViewId(e.execprop.params) && !winsys::Trim(e.execprop.appcode).empty() &&
        basalt::GetpSubAppInfo(e.execprop.appcode) == nullptr)
        e.visible = false;
    else
        e.visible = ChildBoolStrict(node, "visible", base.visible);
    entry = std::move(e);
}

void TXMLLoader::ReadEntryList(const pugi::xml_node& node, TActionListEntity& list, bool withMiniSkin) {
    if (!node) return;
    ReadContainer(FirstChild(node, "container"), list.container);
    ReadEntry(FirstChild(node, "default"), nullptr, list.default_);
    ReadEntry(FirstChild(node, "arrow"), nullptr, list.arrow);
    ReadEntry(FirstChild(node, "spliter"), nullptr, list.spliter);
    ReadEntry(FirstChild(node, "morebutton"), nullptr, list.morebutton);
    ReadEntry(FirstChild(node, "configbutton"), nullptr, list.configbutton);
    if (withMiniSkin) list.miniwindowskin = ChildText(node, "miniwindowskin", list.miniwindowskin);
    for (pugi::xml_node c = FirstChild(node, "buttons").first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || !winsys::SameText(c.name(), "node")) continue;
        TActionEntity e;
        ReadEntry(c, &list.default_, e);
        list.AddEntry(std::move(e));
    }
}

bool TXMLLoader::LoadNavigator(TPolymerNavigatebarEntity& record, std::string_view xml) {
    pugi::xml_document doc;
    ParseXmlText(xml, doc);
    pugi::xml_node root = doc.document_element();
    if (!root) return false;
    bool ok = false;
    try {
        record.appBannerClass.reset();
        if (pugi::xml_attribute a = root.attribute("AppBannerClass")) {
            std::string v = a.value();
            record.appBannerClass = v.empty() ? std::string("TAppStandardBanner") : v;
        }
        ReadContainer(FirstChild(root, "container"), record);
        record.logo = ReadImage(FirstChild(root, "corvanelogo"), nullptr);
        record.leftBackground = ReadImage(FirstChild(root, "leftbackground"), nullptr);
        record.centerBackground = ReadImage(FirstChild(root, "centerbackground"), nullptr);
        record.rightBackground = ReadImage(FirstChild(root, "rightbackground"), nullptr);
        ReadEntryList(FirstChild(root, "channel_panel"), record.channelPanel, false);
        ReadEntryList(FirstChild(root, "toolbar_panel"), record.toolbarPanel, true);
        ReadEntryList(FirstChild(root, "othertool_panel"), record.otherToolPanel, true);
        ok = true;
        ReadEntryList(FirstChild(root, "sysbar_panel"), record.sysbarPanel, false);
    } catch (const std::exception& e) {
        basalt::Info("0", std::string("[TXMLLoader.LoadNavigator]") + e.what());
    }
    return ok;
}

bool TXMLLoader::LoadChannels(TPolymerChannelsEntity& record, std::string_view xml) {
    pugi::xml_document doc;
    ParseXmlText(xml, doc);
    pugi::xml_node channels;
    for (pugi::xml_node n = doc.document_element(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && std::string_view(n.name()) == "channels") {
            channels = n;
            break;
        }
    if (!channels) return false;
    try {
        record.mainChannelId = winsys::Trim(channels.attribute("main_chanel").value());
        for (pugi::xml_node c = channels.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || !winsys::SameText(c.name(), "channel")) continue;
            TPolymerChannelEntity ch;
            ch.id = ChildText(c, "id", "");
            ch.comment = ChildText(c, "comment", "");
            ch.view_module = ChildText(c, "view_module", "");
            ch.windowDisplay = winsys::AsciiUpper(ChildText(c, "display_type", "")) == "WIN";
            ch.menubarVisible = ChildBoolLenient(c, "menubar_visble", true);
            ch.toolbarVisible = ChildBoolLenient(c, "toolbar_visble", false);
            ch.menucfg = ChildText(c, "menucfg", "");
            ch.menuintfname = ChildText(c, "menuintfname", "");
            ch.exportname_init = ChildText(c, "exportname_init", "");
            ch.exportname_show = ChildText(c, "exportname_show", "");
            ch.exportname_free = ChildText(c, "exportname_free", "");
            ch.exportname_initCompany = ChildText(c, "exportname_initCompany", "");
            ch.exportname_freeCompany = ChildText(c, "exportname_freeCompany", "");
            ch.defaultmenuid = ChildText(c, "defaultmenuid", "");
            record.channels.push_back(std::move(ch));
        }
        return true;
    } catch (const std::exception& e) {
        basalt::Info("0", std::string("[TXMLLoader.LoadChannels]") + e.what());
        return false;
    }
}

bool TXMLLoader::LoadMenus(TActionListEntity& record, std::string_view xml) {
    record.entries.clear();
    pugi::xml_document doc;
    ParseXmlText(xml, doc);
    pugi::xml_node root = doc.document_element();
    if (!root) return false;
    try {
        ReadContainer(FirstChild(root, "container"), record.container);
        ReadEntry(FirstChild(root, "default"), nullptr, record.default_);
        for (pugi::xml_node c = FirstChild(root, "menus").first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || !winsys::SameText(c.name(), "node")) continue;
            TActionEntity e;
            ReadEntry(c, &record.default_, e);
            record.AddEntry(std::move(e));
        }
        return true;
    } catch (const std::exception& e) {
        basalt::Info("0", std::string("[TXMLLoader.LoadMenus]") + e.what());
        return false;
    }
}

void TXMLLoader::LoadMenuBar(TPolymerMenubarEntity& record, std::string_view xml) {
    pugi::xml_document doc;
    ParseXmlText(xml, doc);
    pugi::xml_node root = doc.document_element();
    if (!root) return;
    ReadContainer(FirstChild(root, "container"), record);
    record.caption = ReadImage(FirstChild(root, "caption"), nullptr);
    ReadEntry(FirstChild(root, "captionaction"), nullptr, record.captionaction);
    record.bodybar = ReadImage(FirstChild(root, "bodybar"), nullptr);
    pugi::xml_node bottom = FirstChild(root, "bottombar");
    if (bottom) {
        ReadEntry(FirstChild(bottom, "expanded"), nullptr, record.bottombar.expanded);
        ReadEntry(FirstChild(bottom, "collapsed"), nullptr, record.bottombar.collapsed);
    }
    record.bottombar.advtimage = ReadImage(FirstChild(bottom, "advtimage"), nullptr);
    ReadEntryList(FirstChild(root, "captionbar"), record.captionbar, false);
}

bool TXMLLoader::LoadPartnerEntries(TActionListEntity& list, const TActionEntity& templ) {
    try {
        std::vector<std::string> codes;
        basalt::GetALL3rdAppCodeList(codes);
        const std::string frame = "," + basalt::GetFrameAppCode() + ",";
        for (const auto& code : codes) {
            basalt::ThirdAppInfo app;
            if (!basalt::Getp3rdAppInfo(code, app)) continue;
            std::string frames = "," + winsys::ReplaceAll(app.frameAppCodes, " ", "") + ",";
            if (winsys::FindText(frames, frame) == std::string::npos) continue;
            std::string belong = ParamTextValue(app.params, "BELONGCHILDVIEW");
            int32_t index = INT32_MAX;
            int32_t parsed;
            if (TryTextToInt(ParamTextValue(app.params, "DISPLAYINDEX"), parsed) && parsed != -1) index = parsed;
            bool belongs = list.isMenus ? (!belong.empty() && winsys::SameText(belong, list.channelId)) : belong.empty();
            if (!belongs) continue;

            TActionEntity e;
            e.id = app.appCode;
            e.displayname = e.hint = e.comment = app.name;
            e.displayindex = index;
            e.icon = templ.icon;
            e.icon.normal = e.icon.disable = e.icon.selected = e.icon.focus = app.iconFile;
            e.visible = app.visible;
            e.enabled = true;
            e.execprop.appcode = app.appCode;
            e.execprop.apptype = 1;
            e.execprop.execmode = 2;
            e.execprop.eventtype = 0;
            e.font = templ.font;
            e.topmargin = templ.topmargin;
            e.leftmargin = templ.leftmargin;
            e.rightmargin = templ.rightmargin;
            e.bottommargin = templ.bottommargin;
            e.alwaysdisplay = templ.alwaysdisplay;
            e.iconlayout = templ.iconlayout;
            e.showspliter = templ.showspliter;
            e.width = templ.width;
            e.backcolor = templ.backcolor;
            e.backimage = templ.backimage;
            list.AddEntry(std::move(e));
        }
        return true;
    } catch (const std::exception& e) {
        basalt::Info("0", std::string("[TXMLLoader.LoadPartnerEntries]") + e.what());
        return false;
    }
}

void TXMLLoader::SortMenus(TActionListEntity& record) {
    auto& v = record.entries;
    std::vector<std::string> parents;
    for (const auto& e : v) {
        bool seen = false;
        for (const auto& p : parents) seen = seen || p == e.parentid;
        if (!seen) parents.push_back(e.parentid);
    }
    for (const auto& parent : parents) {
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i].parentid != parent) continue;
            size_t best = v.size();
            for (size_t j = i + 1; j < v.size(); ++j)
                if (v[j].parentid == parent && (best == v.size() || v[j].displayindex < v[best].displayindex)) best = j;
            if (best != v.size() && v[best].displayindex < v[i].displayindex)
                record.Exchange(static_cast<int>(i), static_cast<int>(best));
        }
    }
}

TXMLLoader& GetXMLLoader() {
    static TXMLLoader loader;
    return loader;
}

}  // namespace keelhub
