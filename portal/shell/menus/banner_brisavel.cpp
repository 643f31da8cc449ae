// The Brisavel banner (see banner_brisavel.h).
#include "portal/shell/menus/banner_brisavel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/menus/banner_controls.h"
#include "portal/shell/menus/menus_nav_adapters.h"

namespace harrowport {

namespace {

// Builds the Brisavel banner's widgets and fills them from the navigator model: logo, head row
// with tool and system bars, company and industry line, and the channel bar beneath.
// SetViewModelToControls wraps the base's apply, then hides what the configuration switches off
// and lays the rows out again. Building the channel bar sums its item widths in TotalChannelWidth,
// and pnlAppBannerResize turns that sum into the spacer left of the bar, so the build has to come
// first. The company title has to be set before the industry, which stays blank while the title is
// empty. Mouse input arrives through one event filter that separates the industry controls from
// the rest.
constexpr int kHeadHeight = 26;

QLabel* BrisavelLabel(QWidget* parent, const char* name, const char* text, int pixels, QColor color) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    l->setFont(kit::MakeFont("微软雅黑", pixels, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// Reaches the properties through the item's navigation adapter. An item without an adapter gives
// null, as does one whose adapter holds no data, so callers handle both the same way.
portal::TExecPropModel* BrisavelExecProp(menubar::TQoxMenuItem* item) {
    TQoxNavMenuItem* nav = TQoxNavMenuItem::Of(item);
    return nav ? nav->Fill().data : nullptr;
}

// Whether the channel item's execution properties name the identifier: as
// application code and child view, as execution code, or as function code.
bool BrisavelMatches(portal::TExecPropModel* p, const std::string& appCode, const std::string& id) {
    if (!p) return false;
    const std::string params = p->GetParams();
    if (winsys::SameText(p->GetAppCode(), appCode) &&
        winsys::SameText(portal::GetFuncParamsValue(params, "childViewID"), id))
        return true;
    // The emptiness tests here and below matter: without them an item lacking the code would match
    // an empty identifier.
    if (!p->GetExecCode().empty() && winsys::SameText(p->GetExecCode(), id)) return true;
    const std::string funcCode = portal::GetFuncParamsValue(params, "funccode");
    return !funcCode.empty() && winsys::SameText(funcCode, id);
}

// A missing picture counts as width 0, so it adds nothing to the channel total.
int BrisavelPictureWidth(const svc::Ref<portal::IImageProperty>& p) { return p ? p->GetWidth() : 0; }

}  // namespace

// Creates the whole control tree with its design sizes. The numbers fit together: 88 for the main
// row plus 41 for the channel row gives the height of 129, and 1020 less the logo's 164 and
// shpLeft's 10 leaves 846 for pnlChannel. Each widget is given a parent, so Qt deletes it with the
// banner.
TBrisavelAppBanner::TBrisavelAppBanner(QWidget* owner) : TNamedControlsBanner(owner) {
    setObjectName(kBrisavelAppBannerClass);
    pnlAppBanner = BannerPanel(this, "pnlAppBanner", vcl::alTop, 1020, 129, false, vcl::RGB(135, 206, 235));
    pnlNavbar_right = BannerPanel(pnlAppBanner, "pnlNavbar_right", vcl::alNone, 326, 82, false, vcl::RGB(255, 251, 240));
    pnlNavbar_right->move(682, 0);
    pnlNavbar_right->hide();
    shpToolbarHeader = BannerMake<QWidget>(pnlNavbar_right, "shpToolbarHeader", vcl::alTop, 326, 0);
    shpSysbarHeader = BannerMake<QWidget>(pnlNavbar_right, "shpSysbarHeader", vcl::alTop, 326, 0);
    pnlRightArea = BannerPanel(pnlNavbar_right, "pnlRightArea", vcl::alNone, 326, 82, true, vcl::clBtnFace);
    pnlRightArea->move(64, 16);
    pnlRightArea->hide();
    plovapnlMini = BannerMake<QWidget>(pnlRightArea, "plovapnlMini", vcl::alRight, 142, 82);
    pnlNavBarBackground = BannerPanel(pnlAppBanner, "pnlNavBarBackground", vcl::alBottom, 1020, 41, false,
                                      vcl::RGB(31, 99, 173));
    pnlNavbar_Left = BannerPanel(pnlAppBanner, "pnlNavbar_Left", vcl::alLeft, 0, 88, false, vcl::clBtnFace);
    pnlNavbar_Left->hide();
    pnlNavbar_Main = BannerPanel(pnlAppBanner, "pnlNavbar_Main", vcl::alClient, 1020, 88, true, vcl::clBtnFace);
    Img_logo = BannerMake<QLabel>(pnlNavbar_Main, "Img_logo", vcl::alLeft, 164, 88);
    Img_logo->setAlignment(Qt::AlignCenter);
    Img_logo->setAttribute(Qt::WA_TranslucentBackground);
    shpLeft = BannerMake<QWidget>(pnlNavbar_Main, "shpLeft", vcl::alLeft, 10, 88);
    lbl_qymc_top = BrisavelLabel(pnlNavbar_Main, "lbl_qymc_top", "企业名称", 14, Qt::black);
    lbl_qymc_top->move(225, 15);
    lbl_qymc_top->hide();
    pnlChannel = BannerPanel(pnlNavbar_Main, "pnlChannel", vcl::alClient, 846, 88, true, vcl::clBtnFace);
    IMGNavbar_Cap = BannerMake<QLabel>(pnlChannel, "IMGNavbar_Cap", vcl::alNone, 25, 19);
    IMGNavbar_Cap->hide();
    auto* head = BannerPanel(pnlChannel, "pnlHead", vcl::alTop, 846, kHeadHeight, true, vcl::clBtnFace);
    pnlHead = head;
    Sysbar = BannerMake<menubar::TMenuBar>(head, "Sysbar", vcl::alRight, 48, kHeadHeight);
    Sysbar->SetAlign(menubar::alRight);
    NavigatorToolBar = BannerMake<menubar::TMenuBar>(head, "NavigatorToolBar", vcl::alRight, 180, kHeadHeight);
    NavigatorToolBar->SetAlign(menubar::alRight);
    Shape4 = BannerMake<QWidget>(head, "Shape4", vcl::alNone, 6, kHeadHeight);
    Shape4->move(828, 0);
    btnSysMenu = BannerMake<kit::TPNGImageButtonEx>(head, "btnSysMenu", vcl::alNone, 32, 20);
    btnSysMenu->move(116, 0);
    btnSysMenu->hide();
    Label2 = BrisavelLabel(pnlChannel, "Label2", "", 14, Qt::gray);
    Label2->resize(11, 30);
    lblTitleInfo = BrisavelLabel(pnlChannel, "lblTitleInfo", "", 16, Qt::darkGray);
    lblHyMc = BrisavelLabel(pnlChannel, "lblHyMc", "", 14, Qt::darkGray);
    lblHyMc->setCursor(Qt::PointingHandCursor);
    // Holds the arrow and the closing bracket as one unit, so LayoutHeadLine moves both together
    // behind the industry name.
    pnlEditHYMC = new QWidget(pnlChannel);
    pnlEditHYMC->setObjectName("pnlEditHYMC");
    pnlEditHYMC->resize(25, 30);
    btnHyDropDown = new QLabel(QString::fromUtf8("▾"), pnlEditHYMC);
    btnHyDropDown->setObjectName("btnHyDropDown");
    btnHyDropDown->setGeometry(2, 10, 8, 9);
    btnHyDropDown->setCursor(Qt::PointingHandCursor);
    Label1 = BrisavelLabel(pnlEditHYMC, "Label1", ")", 14, Qt::darkGray);
    Label1->move(13, 0);
    pnlEdit = new QWidget(pnlChannel);
    pnlEdit->setObjectName("pnlEdit");
    pnlOtherToolArea = new QWidget(pnlEdit);
    pnlOtherToolArea->setObjectName("pnlOtherToolArea");
    OtherToolbar = new menubar::TMenuBar(pnlOtherToolArea);
    OtherToolbar->setObjectName("OtherToolbar");
    OtherToolbar->setGeometry(0, 0, 40, 22);
    OtherToolbar->setCursor(Qt::PointingHandCursor);
    // The design's placeholder until the model's other tools replace it.
    menubar::TQoxMenuItem* placeholder = OtherToolbar->Menus().Add();
    placeholder->SetTitle("修改");
    placeholder->SetHint("所属行业修改");
    placeholder->SetCanSelected(false);
    // An empty spacer. The channel bar takes the rest of the row, so widening this panel pushes
    // the bar's left edge to the right; pnlAppBannerResize relies on that.
    pnlLeftArea = BannerMake<QWidget>(pnlNavBarBackground, "pnlLeftArea", vcl::alLeft, 105, 41);
    NavigatorChannelBar = BannerMake<menubar::TMenuBar>(pnlNavBarBackground, "NavigatorChannelBar", vcl::alClient, 915, 41);
    // Presses and double clicks on these widgets are passed on as banner events. The second group
    // below has branches of its own in eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{pnlRightArea, Img_logo, pnlChannel, IMGNavbar_Cap, Label2,
                                                      lblTitleInfo, pnlEdit, pnlOtherToolArea, pnlHead})
        w->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{lblHyMc, pnlEditHYMC, btnHyDropDown, Label1, pnlAppBanner})
        w->installEventFilter(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, vcl::ToQColor(0xEFEFEF));
    setPalette(pal);
    resize(1020, 129);
}

TBrisavelAppBanner::~TBrisavelAppBanner() = default;

// pnlAppBanner follows the banner's width but keeps its own height. The head line is placed after
// Realign because it reads pnlChannel's new size.
void TBrisavelAppBanner::resizeEvent(QResizeEvent* event) {
    TbaseAppBanner::resizeEvent(event);
    pnlAppBanner->setGeometry(0, 0, width(), pnlAppBanner->height());
    pnlAppBanner->Realign();
    LayoutHeadLine();
}

// Widens the label if the measured text plus 2 pixels needs more than adjustSize gave.
// LayoutHeadLine adds up label widths, so this has to run after a text change and before the
// layout.
void TBrisavelAppBanner::FitLabel(QLabel* label) {
    label->adjustSize();
    const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text()) + 2;
    if (label->width() < needed) label->resize(needed, label->height());
}

// The row below the head line, left to right: the spacer, the company's
// title, the industry with its arrow and ")", then the other tools.
void TBrisavelAppBanner::LayoutHeadLine() {
    int x = 0;
    const int top = kHeadHeight;
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(lblTitleInfo),
                       static_cast<QWidget*>(lblHyMc), pnlEditHYMC}) {
        // isHidden is true only for a widget hidden explicitly, whereas isVisible would also be
        // false while the banner itself is not yet shown, and the line would collapse.
        if (w->isHidden()) continue;
        w->move(x, top);
        w->resize(w->width(), 30);
        x += w->width();
    }
    // The other tools get what is left of the row. With widths 11, 200, 80 and 25 before it,
    // pnlEdit starts at 316 and in an 846 wide pnlChannel gets 530. If the texts run past the
    // edge, the size stops at 0 instead of going negative.
    pnlEdit->setGeometry(x, top, std::max(0, pnlChannel->width() - x), std::max(0, pnlChannel->height() - top));
    pnlOtherToolArea->setGeometry(0, 0, pnlEdit->width(), 22);
}

// Gives an empty reference both before a model is set and when the model has no channel panel, so
// one test covers the two cases.
svc::Ref<portal::IActionList> TBrisavelAppBanner::ChannelPanel() const {
    return Model() ? Model()->GetChannelPanel() : svc::Ref<portal::IActionList>();
}

bool TBrisavelAppBanner::SetViewModelToControls() {
    // Fewer than 10 lines counts as not loaded, so each apply asks the dispatch again until the
    // list is long enough. SetIndustryName searches this list for the company's own industry.
    if (Industries.lines.size() < 10 && Deal()) Deal()->LoadIndustries(Industries);
    const bool result = TbaseAppBanner::SetViewModelToControls();
    const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
    const std::string code = micro ? micro->appCode : std::string();
    // The two switches read unexpected values differently. The channel row shows only for exactly
    // "1", while the company line below is hidden only for exactly "0"; both default to shown.
    pnlNavBarBackground->setVisible(basalt::GetSubAppSysConfigParam(code, "individuation", "ShowNavChannel", "1") == "1");
    if (basalt::GetSubAppSysConfigParam(code, "individuation", "showQYXX", "1") == "0")
        for (QWidget* w : {pnlEdit, pnlEditHYMC, static_cast<QWidget*>(lblHyMc), static_cast<QWidget*>(lblTitleInfo)})
            w->hide();
    pnlAppBanner->Realign();
    // Has to follow the hiding above, since hidden widgets take no room in the line.
    LayoutHeadLine();
    // Once more after the model's sizes settled (the design's message 2025).
    pnlAppBannerResize();
    return result;
}

// Rebuilds the channel bar from nothing. ApplyDepth guards against re-entry: a call arriving
// during a build only raises the counter and returns true, and the outer call then builds once
// more. Two nested calls take the counter from 1 to 3; the outer call drops it to 2, resets it to
// 0 and repeats once. The caller then gets the result of that last build.
bool TBrisavelAppBanner::SetViewModelToNavigatebar() {
    TotalChannelWidth = 0;
    if (++ApplyDepth > 1) return true;
    bool result = true;
    menubar::TMenuBar* bar = NavigatorChannelBar;
    try {
        bar->Menus().ClearItems();
        bar->hide();
        svc::Ref<portal::IActionList> panel = ChannelPanel();
        if (panel && Deal()) {
            INavMenuBar* nav = NavBar(bar);
            Deal()->ApplyMenuBar(nav, panel.get(), 5);
            if (GetMorePopupMenu()) Deal()->SetPopMenuMore(GetMorePopupMenu(), panel.get(), 5);
            // The "more" button goes in after the panel's own items, so it is the last item and
            // the one that loses its divider below.
            INavMenuItem* more = nav->AddItem();
            Deal()->ApplyMenuItem(more, panel->GetMoreButton().get(), 5);
            more->Apply();
        }
        bar->show();
        if (panel) {
            // The model sets the row's height; the aligned main panel above takes up the
            // difference when pnlAppBanner is realigned.
            pnlNavBarBackground->setFixedHeight(panel->GetHeight());
            if (Deal()) {
                // The bar's own divider, now at the end of each button
                // whatever side the bar's alignment gave it.
                INavMenuBar* nav = NavBar(bar);
                nav->BeginUpdate();
                Deal()->ApplyDivider(nav->Fill().divider, panel->GetSpliter().get(), false);
                nav->EndUpdate();
            }
            menubar::TQoxMenus& items = bar->Menus();
            for (int i = 0; i < items.Count(); ++i) {
                menubar::TQoxMenuItem* item = items.Items(i);
                ApplyItemColours(item, panel->GetBackImage().get(), true);
                // Paints selected items only, from the item's own selected style. It captures
                // nothing and reads all it needs from the sender, so it stays valid after this
                // method returns. The area reaches one pixel past each side: an item from 100 to
                // 180 is filled from 99 to 181.
                item->OnPaint = [](menubar::TQoxMenuItem* sender, QPainter* canvas, const menubar::TRect& r) {
                    if (!sender->Selected() || !canvas) return;
                    const QRect area(r.Left - 1, r.Top, r.Right - r.Left + 2, r.Bottom - r.Top);
                    canvas->fillRect(area, vcl::ToQColor(sender->Styles().SelectedStyle().Color()));
                    canvas->setFont(sender->Styles().SelectedStyle().Title().Font().ToQFont());
                    canvas->setPen(vcl::ToQColor(sender->Styles().SelectedStyle().Title().Font().Color));
                    canvas->drawText(area, Qt::AlignCenter, QString::fromStdString(sender->Title()));
                };
            }
            // ApplyItemColours turns the divider on for each item, so the last one can be switched
            // off only after the loop.
            if (items.Count() > 0) items.Items(items.Count() - 1)->SetShowDivider(false);
            // The panel's width acts as a minimum. Five items of 100 in a panel of 700 give 700,
            // in a panel of 400 they keep 500. A total of 0 stays 0, which tells
            // pnlAppBannerResize to leave the spacer alone.
            if (TotalChannelWidth > 0 && panel->GetWidth() > TotalChannelWidth) TotalChannelWidth = panel->GetWidth();
        }
    } catch (const std::exception& e) {
        // The failure is reported and turned into a false result instead of leaving the method, so
        // the counter below is still brought down. Otherwise later calls would look nested and
        // return without building.
        ReportStepError("SetViewModelToNavigatebar异常！", "接口数据给导航栏赋值发生异常. ", e.what());
        result = false;
    }
    if (--ApplyDepth > 0) {
        // Requests came in while the bar was built: one more build answers them all.
        ApplyDepth = 0;
        return SetViewModelToNavigatebar();
    }
    return result;
}

// Gives an item the state colours of the model's picture set and adds its width to
// TotalChannelWidth. All three states take the width of the normal picture, so a button keeps its
// size when hovered or selected. A state without a picture keeps its colour but still gets the
// size.
void TBrisavelAppBanner::ApplyItemColours(menubar::TQoxMenuItem* item, portal::IImageModel* image, bool hideIcon) {
    if (!item) return;
    item->SetShowDivider(true);
    const auto normal = image ? image->GetNormal() : svc::Ref<portal::IImageProperty>();
    const auto focus = image ? image->GetFocus() : svc::Ref<portal::IImageProperty>();
    const auto selected = image ? image->GetSelected() : svc::Ref<portal::IImageProperty>();
    const int width = BrisavelPictureWidth(normal);
    menubar::TMenuStyles& s = item->Styles();
    const struct {
        menubar::TMenuStyle* style;
        const svc::Ref<portal::IImageProperty>& picture;
    } looks[] = {{&s.NormalStyle(), normal}, {&s.FocusedStyle(), focus}, {&s.SelectedStyle(), selected}};
    for (const auto& look : looks) {
        if (look.picture) look.style->SetColor(vcl::TColor(look.picture->GetStateColor()));
        look.style->SetSize(width);
        look.style->SetTransparent(false);
        look.style->Margins().SetAll(0, 0, 0, 0);
        if (hideIcon) look.style->Icon().SetVisible(false);
    }
    TotalChannelWidth += width;
}

bool TBrisavelAppBanner::SetViewModelToToolbar() {
    const bool result = TbaseAppBanner::SetViewModelToToolbar();
    auto panel = Model() ? Model()->GetToolbarPanel() : svc::Ref<portal::IActionList>();
    menubar::TQoxMenus& items = NavigatorToolBar->Menus();
    for (int i = 0; i < items.Count(); ++i)
        ApplyItemColours(items.Items(i), panel ? panel->GetBackImage().get() : nullptr, false);
    return result;
}

bool TBrisavelAppBanner::SetViewModelToOtherToolbar() {
    // Clearing first also removes the placeholder made in the constructor, so it can't stand
    // beside the model's tools.
    OtherToolbar->Menus().ClearItems();
    const bool result = TbaseAppBanner::SetViewModelToOtherToolbar();
    auto panel = Model() ? Model()->GetOtherToolPanel() : svc::Ref<portal::IActionList>();
    menubar::TQoxMenus& items = OtherToolbar->Menus();
    for (int i = 0; i < items.Count(); ++i)
        ApplyItemColours(items.Items(i), panel ? panel->GetBackImage().get() : nullptr, false);
    return result;
}

bool TBrisavelAppBanner::SetViewModelToBackGround() {
    const bool result = TbaseAppBanner::SetViewModelToBackGround();
    auto panel = ChannelPanel();
    // Without a model, a panel or a colour the row keeps the colour it has. The palette serves any
    // widget; a TPlovaPanel is also told through its own setter.
    if (auto color = panel ? panel->GetBackColor() : svc::Ref<portal::IColorModel>()) {
        pnlNavBarBackground->setAutoFillBackground(true);
        QPalette pal = pnlNavBarBackground->palette();
        pal.setColor(QPalette::Window, vcl::ToQColor(vcl::TColor(color->GetColor())));
        pnlNavBarBackground->setPalette(pal);
        if (auto* plova = qobject_cast<kit::TPlovaPanel*>(pnlNavBarBackground)) plova->SetColor(vcl::TColor(color->GetColor()));
    }
    // The banner's own window colour is taken from pnlNavbar_Main after the base step, so it
    // follows whatever that step left there.
    QPalette own = palette();
    own.setColor(QPalette::Window, vcl::ToQColor(pnlNavbar_Main->Color()));
    setPalette(own);
    return result;
}

// Places the channel bar by sizing the spacer to its left. With alignment 1 the bar is centred:
// 1020 wide with a total of 600 gives a spacer of 210, and a total wider than the banner gives 0.
// Alignment 0 takes the model's left offset, and other values leave the spacer as it is.
void TBrisavelAppBanner::pnlAppBannerResize() {
    auto panel = ChannelPanel();
    if (TotalChannelWidth > 0 && panel) {
        if (panel->GetHAlign() == 1) {
            const int left = (pnlAppBanner->width() - TotalChannelWidth) / 2;
            pnlLeftArea->resize(left > 0 ? left : 0, pnlLeftArea->height());
        } else if (panel->GetHAlign() == 0) {
            pnlLeftArea->resize(panel->GetLeft(), pnlLeftArea->height());
        }
        if (auto* plova = qobject_cast<kit::TPlovaPanel*>(pnlNavBarBackground)) plova->Realign();
    }
    NavigatorToolBar->move(0, NavigatorToolBar->y());
    NavigatorToolBar->SetAlign(menubar::alRight);
}

// Keeps the selected item whose execution code equals the given one and deselects the others,
// including items without properties. The application code plays no part.
void TBrisavelAppBanner::UnselectOtherChannels(const std::string&, const std::string& execCode) {
    menubar::TQoxMenus& items = NavigatorChannelBar->Menus();
    for (int i = 0; i < items.Count(); ++i) {
        menubar::TQoxMenuItem* item = items.Items(i);
        if (!item->Selected()) continue;
        portal::TExecPropModel* p = BrisavelExecProp(item);
        if (p && winsys::SameText(p->GetExecCode(), execCode)) continue;
        item->SetSelected(false);
    }
}

void TBrisavelAppBanner::SelectChannel(const std::string& appCode, const std::string& id) {
    menubar::TQoxMenus& items = NavigatorChannelBar->Menus();
    for (int i = 0; i < items.Count(); ++i) {
        menubar::TQoxMenuItem* item = items.Items(i);
        // Items already selected are passed over, so selecting the current channel again changes
        // nothing on that item.
        if (item->Selected() || !BrisavelMatches(BrisavelExecProp(item), appCode, id)) continue;
        // Selecting it here must not start the channel.
        auto handler = std::move(item->OnSelected);
        // The handler has been moved out, and a moved-from std::function has no defined content,
        // so it is cleared explicitly before the selection. It must be put back afterwards, or the
        // user's next click on the channel would start nothing.
        item->OnSelected = nullptr;
        item->SetSelected(true);
        item->OnSelected = std::move(handler);
        return;
    }
}

portal::TExecPropModel* TBrisavelAppBanner::FindChannelExecProp(const std::string& appCode, const std::string& id) {
    menubar::TQoxMenus& items = NavigatorChannelBar->Menus();
    for (int i = 0; i < items.Count(); ++i) {
        menubar::TQoxMenuItem* item = items.Items(i);
        portal::TExecPropModel* p = BrisavelExecProp(item);
        // A selected item is skipped, so null can also mean that the wanted channel is the current
        // one. Past this line p can't be null, because BrisavelMatches rejects null.
        if (item->Selected() || !BrisavelMatches(p, appCode, id)) continue;
        // Writes the title into the item's own properties, so it stays in their parameters after
        // the call.
        p->SetParams(portal::SetFuncParamsValue(p->GetParams(), "MenuTitle", item->Title()));
        return p;
    }
    return nullptr;
}

void TBrisavelAppBanner::SetCompanyTitle(const std::string& text) {
    TbaseAppBanner::SetCompanyTitle(text);
    // The prompt goes only to the label. The stored title stays empty, and SetIndustryName and
    // lblHyMcClick take that as no company chosen.
    lblTitleInfo->setText(QString::fromStdString(text.empty() ? "您还没有选择企业，请选择企业" : text));
    FitLabel(lblTitleInfo);
    LayoutHeadLine();
}

// Shows the industry as "(name)" with an arrow when it can be changed. The label carries the
// opening bracket and the name, and Label1 in pnlEditHYMC the closing one. The full arrow layout
// is restored first, because an earlier call may have shrunk it, and is then reduced if the
// industry turns out to be fixed.
void TBrisavelAppBanner::SetIndustryName(const std::string& text) {
    TbaseAppBanner::SetIndustryName(text);
    std::string title;
    GetCompanyTitle(title);
    if (title.empty()) {
        lblHyMc->clear();
        btnHyDropDown->hide();
        Label1->hide();
        pnlEditHYMC->resize(5, pnlEditHYMC->height());
        LayoutHeadLine();
        return;
    }
    btnHyDropDown->show();
    Label1->show();
    pnlEditHYMC->resize(25, pnlEditHYMC->height());
    Label1->move(13, 0);
    lblHyMc->setCursor(Qt::PointingHandCursor);
    // Changing is off unless the setting is exactly "1". If the company's industry isn't found or
    // the dispatch refuses it, the arrow stays and the user can still choose.
    if (orvix::GetSysConfigParam("SysCofig", "CanChangeHY", "0") != "1" && Deal()) {
        // The industry is fixed once the company's own is found and applied.
        const THyInfo* current = Deal()->FindCurIndustry(Industries);
        if (current && Deal()->ChangeIndustry(current)) {
            TbaseAppBanner::SetIndustryName(basalt::GetCompanyInfoVO()->getStringParameter("HYMC", ""));
            // The hidden arrow doubles as the mark of a fixed industry: lblHyMcClick and the hover
            // underline both test it. The arrow is 8 wide, so the panel shrinks from 25 to 20 and
            // the bracket moves from 13 to 2.
            btnHyDropDown->hide();
            pnlEditHYMC->resize(28 - btnHyDropDown->width(), pnlEditHYMC->height());
            Label1->move(2, 0);
            lblHyMc->setCursor(Qt::ArrowCursor);
        }
    }
    std::string name;
    GetIndustryName(name);
    if (name.empty()) {
        name = "请设置所属行业";
        // The prompt is stored as well as shown, so GetIndustryName returns it from here on
        // instead of an empty text.
        TbaseAppBanner::SetIndustryName(name);
    }
    lblHyMc->setText(QString::fromStdString("(" + name));
    // The tooltip holds the name without the bracket, and lblHyMcClick reads it back as the
    // current choice.
    lblHyMc->setToolTip(QString::fromStdString(name));
    FitLabel(lblHyMc);
    LayoutHeadLine();
}

void TBrisavelAppBanner::lblHyMcClick() {
    std::string title;
    GetCompanyTitle(title);
    if (title.empty() || btnHyDropDown->isHidden()) return;
    const std::string current = lblHyMc->toolTip().toStdString();
    // The form is created and filled on the first click and reused later; the current name is
    // passed again on each showing.
    if (!SelectIndustryForm) {
        SelectIndustryForm = new TfrmSelectHY(this);
        SelectIndustryForm->Fill(Industries, current, 310, [this](const THyInfo* r) { OnIndustryPicked(r); });
    }
    // Aims at the middle of the label and the arrow panel together, 4 pixels above the label's
    // lower edge. Widths of 80 and 25 give 40 + 12 = 52.
    const QPoint at = lblHyMc->mapToGlobal(
        QPoint(lblHyMc->width() / 2 + pnlEditHYMC->width() / 2, lblHyMc->height() - 4));
    SelectIndustryForm->ShowAt(at.x(), at.y(), current);
}

// The line is refreshed only if the dispatch accepts the change. The name then comes from the
// company record, not from the picked entry.
void TBrisavelAppBanner::OnIndustryPicked(const THyInfo* record) {
    if (Deal() && Deal()->ChangeIndustry(record))
        SetIndustryName(basalt::GetCompanyInfoVO()->getStringParameter("HYMC", ""));
}

// Returns false except for a release on the industry controls, so the watched widgets still handle
// their own events.
bool TBrisavelAppBanner::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (watched == pnlAppBanner) {
        if (event->type() == QEvent::Resize) pnlAppBannerResize();
        // Leaves before the mouse handling below, so presses on the bare pnlAppBanner raise no
        // banner event from here.
        return false;
    }
    const bool industry = watched == lblHyMc || watched == pnlEditHYMC || watched == btnHyDropDown || watched == Label1;
    if (industry) {
        if (event->type() == QEvent::MouseButtonRelease) {
            lblHyMcClick();
            // Ends the release here. Passed on, it would go from the arrow or bracket up to
            // pnlEditHYMC, which is filtered too, and the click would run a second time.
            return true;
        }
        if (watched == lblHyMc && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
            QFont f = lblHyMc->font();
            // The underline marks the name as clickable, so it appears only while the arrow is
            // there. Leave always removes it.
            f.setUnderline(event->type() == QEvent::Enter && !btnHyDropDown->isHidden());
            lblHyMc->setFont(f);
        }
        if (watched == lblHyMc && event->type() == QEvent::MouseButtonDblClick) FireDblClick(lbl_qymc_top);
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = me->position().toPoint();
        FireMouseDown(w, int(me->button()), int(me->modifiers()), p.x(), p.y());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // The design hands the company label as the sender.
        FireDblClick(lbl_qymc_top);
    }
    return false;
}

}  // namespace harrowport
