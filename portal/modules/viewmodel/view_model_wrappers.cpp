// Copying entity records into the view models. The navigator takes every
// value (full copy); the menus and the menu bar leave the pictures' alignment,
// state colours and margins and the entries' title margins, icon layout,
// divider flag and colour at their start values (short copy).
#include "portal/modules/viewmodel/view_model_wrappers.h"

#include <exception>

#include "platform/winsys/text.h"
#include "portal/modules/viewmodel/polymer_xml_loader.h"

namespace keelhub {
namespace {

void CopyColor(const TBackColorEntity& c, portal::IColorModel* m) {
    m->SetColor(c.color);
    m->SetGradientColorStart(c.gradientcolorstart);
    m->SetGradientColorEnd(c.gradientcolorend);
}

void CopyState(const TImageEntity& i, const std::string& file, int32_t color, portal::IImageProperty* p, bool full) {
    p->SetImageFile(file);
    p->SetWidth(i.width);
    p->SetHeight(i.height);
    p->SetStretch(i.strentch);
    p->SetTransparent(i.transparent);
    p->SetTile(i.tile);
    p->SetVisible(i.visible);
    if (!full) return;
    p->SetStateColor(color);
    p->SetLeftMargin(i.leftmargin);
    p->SetTopMargin(i.topmargin);
    p->SetRightMargin(i.rightmargin);
    p->SetBottomMargin(i.bottommargin);
}

void CopyImage(const TImageEntity& i, portal::IImageModel* m, bool full) {
    if (full) {
        m->SetHAlign(i.halign);
        m->SetVAlign(i.valign);
    }
    CopyState(i, i.normal, i.NormalColor, m->GetNormal().get(), full);
    CopyState(i, i.selected, i.SelectedColor, m->GetSelected().get(), full);
    CopyState(i, i.focus, i.FocusColor, m->GetFocus().get(), full);
    CopyState(i, i.disable, i.DisableColor, m->GetDisable().get(), full);
}

void CopyBase(const TBaseActionEntity& b, portal::IBaseViewModel* m, bool full) {
    m->SetWidth(b.width);
    m->SetHeight(b.height);
    m->SetEnabled(b.enabled);
    m->SetVisible(b.visible);
    CopyColor(b.backcolor, m->GetBackColor().get());
    CopyImage(b.backimage, m->GetBackImage().get(), full);
}

void CopyContainer(const TContainerEntity& c, portal::IPanel* m, bool full) {
    if (full) {
        m->SetTop(c.top);
        m->SetLeft(c.left);
    }
    m->SetHAlign(c.halign);
    m->SetVAlign(c.valign);
    CopyBase(c, m, full);
}

void CopyFont(const TFontEntity& f, portal::IFont* m) {
    m->SetName(f.name);
    m->SetSize(f.size);
    m->SetColor(f.color);
    m->SetBold(f.bold);
    m->SetItalic(f.italic);
    m->SetUnderline(f.underline);
}

void CopyExecProp(const TExecPropEntity& x, portal::IExecPropModel* m) {
    m->SetEventType(static_cast<uint8_t>(x.eventtype));
    m->SetAppType(x.apptype);
    m->SetAppCode(x.appcode);
    m->SetExecMode(x.execmode);
    std::string params;
    for (const auto& p : x.params) params += p + ";";
    m->SetParams(params);
}

void CopyEntry(const TActionEntity& e, portal::IAction* m, bool full) {
    CopyBase(e, m, full);
    m->SetID(e.id);
    m->SetParentID(e.parentid);
    m->SetDisplayName(e.displayname);
    m->SetHint(e.hint);
    m->SetDisplayIndex(e.displayindex);
    m->SetComment(e.comment);
    m->SetAlwaysDisplay(e.alwaysdisplay);
    m->SetTopMargin(e.topmargin);
    m->SetLeftMargin(e.leftmargin);
    m->SetRightMargin(e.rightmargin);
    m->SetBottomMargin(e.bottommargin);
    if (full) {
        m->SetTitleTopMargin(e.titletopmargin);
        m->SetTitleLeftMargin(e.titleleftmargin);
        m->SetTitleRightMargin(e.titlerightmargin);
        m->SetTitleBottomMargin(e.titlebottommargin);
        m->SetIconLayout(static_cast<uint8_t>(e.iconlayout));
        m->SetShowSpliter(e.showspliter);
        m->SetColor(e.color);
    }
    CopyFont(e.font, m->GetFont().get());
    CopyExecProp(e.execprop, m->GetExecProp().get());
    CopyImage(e.icon, m->GetIcon().get(), full);
    CopyImage(e.submenusign, m->GetSubMenuSign().get(), full);
}

void CopyEntryListFull(const TActionListEntity& l, portal::IActionList* m) {
    m->Clear();
    CopyContainer(l.container, m, true);
    CopyEntry(l.default_, m->GetDefault().get(), true);
    CopyEntry(l.arrow, m->GetArrow().get(), true);
    CopyEntry(l.spliter, m->GetSpliter().get(), true);
    CopyEntry(l.morebutton, m->GetMoreButton().get(), true);
    CopyEntry(l.configbutton, m->GetConfigButton().get(), true);
    for (const auto& e : l.entries) CopyEntry(e, m->NewAction().get(), true);
}

TOrvixChildViewModelWrapper* g_childViews = nullptr;

}  // namespace

TActionListEntity& ModuleMenusRecord() {
    static TActionListEntity record;
    return record;
}

TPolymerChannelsEntity& ModuleChannelsRecord() {
    static TPolymerChannelsEntity record;
    return record;
}

bool TOrvixNavigatorViewModelWrapper::LoadNavigatorView(std::string_view xml, bool loadPartners) {
    for (auto* l : {&record_.channelPanel, &record_.toolbarPanel, &record_.otherToolPanel, &record_.sysbarPanel})
        l->entries.clear();
    TXMLLoader& loader = GetXMLLoader();
    if (!loader.LoadNavigator(record_, xml)) return false;
    if (loadPartners && !loader.LoadPartnerEntries(record_.channelPanel, record_.channelPanel.default_)) return false;
    try {
        if (record_.appBannerClass) SetAppBannerClass(*record_.appBannerClass);
        CopyImage(record_.logo, GetLogo().get(), true);
        CopyImage(record_.leftBackground, GetLeftBackground().get(), true);
        CopyImage(record_.centerBackground, GetCenterBackground().get(), true);
        CopyImage(record_.rightBackground, GetRightBackground().get(), true);
        CopyContainer(record_, this, true);
        CopyEntryListFull(record_.channelPanel, GetChannelPanel().get());
        CopyEntryListFull(record_.toolbarPanel, GetToolbarPanel().get());
        CopyEntryListFull(record_.otherToolPanel, GetOtherToolPanel().get());
        GetToolbarPanel()->SetMiniWindowSkin(record_.toolbarPanel.miniwindowskin);
        CopyEntryListFull(record_.sysbarPanel, GetSysbarPanel().get());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TMenusViewModelWrapper::LoadMenusView(std::string_view xml, const std::string& channelId, bool loadPartners) {
    GetMenus()->Clear();
    TActionListEntity& record = ModuleMenusRecord();
    record.isMenus = true;
    record.channelId = channelId;
    TXMLLoader& loader = GetXMLLoader();
    if (!loader.LoadMenus(record, xml)) return false;
    if (loadPartners && !loader.LoadPartnerEntries(record, record.default_)) return false;
    try {
        TXMLLoader::SortMenus(record);
        CopyContainer(record.container, this, false);
        CopyEntry(record.default_, GetDefaultAction().get(), false);
        auto menus = GetMenus();
        for (const auto& e : record.entries) CopyEntry(e, menus->NewAction().get(), false);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TOrvixMenubarViewModelWrapper::LoadMenuBarView(std::string_view xml) {
    record_.captionbar.entries.clear();
    GetXMLLoader().LoadMenuBar(record_, xml);
    CopyContainer(record_, this, false);
    CopyState(record_.caption, record_.caption.normal, 0, GetCaption().get(), false);
    CopyEntry(record_.captionaction, GetCaptionAction().get(), false);
    auto bar = GetCaptionBar();
    bar->Clear();
    for (const auto& e : record_.captionbar.entries) CopyEntry(e, bar->NewAction().get(), false);
    CopyImage(record_.bodybar, GetBodyBar().get(), false);
    auto bottom = GetBottomBar();
    CopyEntry(record_.bottombar.expanded, bottom->GetExpanded().get(), false);
    CopyEntry(record_.bottombar.collapsed, bottom->GetCollapsed().get(), false);
    CopyImage(record_.bottombar.advtimage, bottom->GetAdvtImage().get(), false);
}

TOrvixChildViewModelWrapper::~TOrvixChildViewModelWrapper() {
    if (g_childViews == this) g_childViews = nullptr;
}

svc::Ref<TOrvixChildViewModelWrapper> TOrvixChildViewModelWrapper::Obtain() {
    if (!g_childViews) g_childViews = new TOrvixChildViewModelWrapper;
    return svc::Ref<TOrvixChildViewModelWrapper>(g_childViews);
}

bool TOrvixChildViewModelWrapper::LoadChildViews(std::string_view xml) {
    TPolymerChannelsEntity& record = ModuleChannelsRecord();
    bool ok = GetXMLLoader().LoadChannels(record, xml);
    SetMainView(nullptr);
    ClearViews();
    for (const auto& ch : record.channels) {
        svc::Ref<TChildView> v = AddView();
        v->id = ch.id;
        v->viewModuleCode = ch.view_module;
        v->displayType = ch.windowDisplay;
        v->menubarVisible = ch.menubarVisible;
        v->toolbarVisible = ch.toolbarVisible;
        v->defaultMenuId = ch.defaultmenuid;
        v->comment = ch.comment;
        v->menuIntfName = ch.menuintfname;
        v->initExportName = ch.exportname_init;
        v->showExportName = ch.exportname_show;
        v->freeExportName = ch.exportname_free;
        v->menuCfg = ch.menucfg;
        if (!record.mainChannelId.empty() && winsys::SameText(record.mainChannelId, ch.id))
            SetMainView(svc::Ref<portal::IChildView>(v.get()));
    }
    return ok;
}

}  // namespace keelhub
