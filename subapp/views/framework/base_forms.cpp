// The page and main-view bases of the view modules.
#include "subapp/views/framework/base_forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>
#include <exception>
#include <vector>

#include "portal/kit/hosted_pages.h"
#include "contracts/portal/view_module_exports.h"
#include "platform/basalt/frame.h"
#include "platform/lumaskin/controls.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/views/framework/ime_share.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/shell_routines.h"
#include "subapp/views/framework/skin_manage.h"
#include "subapp/views/framework/view_services.h"

namespace viewfw {

namespace {

// Carries a view from creation through embedding, skinning and closing. The constructors build the
// panels and publish the window handle, and WndProc then turns the host's messages into steps. For
// a main view the embed message leads to Embed, whose show runs FormShow, which opens the online
// help and calls the skin manager. The close message leads through closeEvent to FormClose, which
// marks the form for deletion, and destruction clears the host's flag byte. Help and global
// services can be absent, so their users test for an empty reference first.
void PublishHandle(QWidget* w, winsys::HWND h) {
    w->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(h));
}

// The manager is asked for on each use and not kept, so a view made before the services ran gets
// its help once they do.
svc::Ref<svc::IOnlineHelpMgr> OnlineHelps() {
    if (!ServicesRunning()) return {};
    return svcbase::GetOnlineHelpMgr();
}

// A picture of the right help panel from the sub-application's "Image/Help"
// folder; the button stays empty when the services are not running.
void LoadHelpPicture(kit::TPNGImageButtonEx* button, const char* name) {
    std::string folder;
    if (auto hub = GlobalVarsOrNull()) {
        try {
            if (auto info = hub->GetSubAppInfo()) folder = info->GetImagesPath();
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[LoadHelpPicture]") + e.what());
        }
    }
    // No hub, no info object and an exception all end here alike, with an empty folder and an
    // untouched button.
    if (folder.empty()) return;
    lumaskin::TPNGObject picture;
    const std::string file = winsys::ToNativePath(winsys::JoinPath(folder, std::string("Help/") + name + ".png"));
    if (picture.LoadFromFile(file)) button->SetPngImg(&picture);
}

// The right help panel's parts (its pictures, and what a view adds, such as
// the persons view's "功能说明") one under the other from the top, as wide as
// the panel. The space above and between them shrinks first on a short panel
// (the window at its first size) so that every part stays whole in it.
class THelpPanelLayout : public QObject {
public:
    // The panel owns this object as its parent, so the creator keeps no pointer to it. The
    // background is only compared with, so that it is not stacked as a part.
    THelpPanelLayout(QWidget* panel, QWidget* background) : QObject(panel), panel_(panel), background_(background) {
        panel->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == panel_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) Layout();
        // The event is only watched; the panel still has to handle it itself. A part added or
        // hidden later is taken into account at the panel's next resize or show.
        return false;
    }

private:
    void Layout() {
        std::vector<QWidget*> parts;
        int needed = 0;
        for (QObject* o : panel_->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // isHidden leaves out parts hidden on their own account, while parts that merely sit
            // in a panel not yet on screen still count.
            if (!w || w == background_ || w->isHidden()) continue;
            parts.push_back(w);
            needed += Height(w);
        }
        if (parts.empty()) return;
        const int n = static_cast<int>(parts.size());
        const int slack = std::max(0, panel_->height() - needed);
        // Parts of 144 and 126 need 270. In a panel 500 high the slack is 230, so the gap is 6 and
        // the top 20, and the parts stand at 20 and 170. At 282 the slack is 12, the gap 12 / 4 =
        // 3 and the top 12 - 3 = 9, so they stand at 9 and 156 and end exactly at 282. Below 270
        // both spaces are 0 and the last part runs past the bottom.
        const int gap = std::clamp(slack / (n + 2), 0, 6);
        int y = std::clamp(slack - gap * (n - 1), 0, 20);
        for (QWidget* w : parts) {
            const int h = Height(w);
            w->setGeometry(0, y, panel_->width(), h);
            y += h + gap;
        }
    }
    // A picture keeps its own height; a caption takes what its text needs.
    static int Height(QWidget* w) {
        if (qobject_cast<QLabel*>(w)) return w->sizeHint().height();
        return w->height();
    }
    QWidget* panel_;
    QWidget* background_;
};

}  // namespace

QWidget* FindWidgetOfHandle(winsys::HWND handle) { return kit::WidgetOfHandle(handle); }

// ---- Tfrm_Custom -----------------------------------------------------------

Tfrm_Custom::Tfrm_Custom(QWidget* owner) : kit::Tfrm_CustomEx(owner) {
    setObjectName(QStringLiteral("frm_Custom"));
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setStyleSheet(QStringLiteral("color: %1;").arg(vcl::ToQColor(8618883).name()));
    Shape1->setGeometry(0, 0, width(), 1);
    Shape1->hide();
    ModuleToolbar = new QToolBar(pnlToolBar);
    ModuleToolbar->setObjectName(QStringLiteral("ModuleToolbar"));
    ModuleToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ModuleToolbar->setIconSize(QSize(24, 24));
    ModuleToolbar->setMovable(false);
    ModuleToolbar->setFloatable(false);
    ModuleToolbar->setStyleSheet(QStringLiteral("QToolBar { border: none; background: transparent; }"
                                                 "QToolButton { min-width: 85px; min-height: 30px; }"));
    pnlToolBar->SetColor(14215386);
    PublishHandle(this, Handle());
    // In a constructor this virtual call reaches Tfrm_Custom's own version, not an override. A
    // derived class that needs its FormCreate has to call it itself, as Tfrm_CustomEx does.
    FormCreate();
}

// The derived parts are gone by now, so this runs Tfrm_Custom's FormDestroy and an override is not
// reached from here.
Tfrm_Custom::~Tfrm_Custom() { FormDestroy(); }

// Runs twice while a Tfrm_CustomEx is built and again at every show, so InstallSharedIme has to
// bear repeated calls on the same form.
void Tfrm_Custom::FormCreate() { InstallSharedIme(this); }

void Tfrm_Custom::ApplySkin() {
    // The view's own tool bar colours; the skin manager gives the look.
    pnlToolBar->SetColor(14215386);
    pnlToolResize->SetColor(14999775);
}

void Tfrm_Custom::showEvent(QShowEvent* e) {
    // The fields a derived form made after the base's creation join too.
    InstallSharedIme(this);
    kit::Tfrm_CustomEx::showEvent(e);
}

// Qt looks at this attribute after closeEvent has returned and then deletes an accepted form.
// Nobody may delete the form or use a pointer to it after that.
void Tfrm_Custom::FormClose() { setAttribute(Qt::WA_DeleteOnClose, true); }

void Tfrm_Custom::FormDestroy() {
    // The byte belongs to the host and is only cleared. Dropping the pointer makes a second call
    // harmless.
    if (hostTabFlag_) *hostTabFlag_ = 0;
    hostTabFlag_ = nullptr;
}

void Tfrm_Custom::closeEvent(QCloseEvent* e) {
    // The call is virtual, so closing a main view runs its own FormClose, with the message to the
    // container.
    FormClose();
    kit::Tfrm_CustomEx::closeEvent(e);
}

void Tfrm_Custom::resizeEvent(QResizeEvent* e) {
    kit::Tfrm_CustomEx::resizeEvent(e);
    Shape1->setGeometry(0, 0, width(), 1);
    // Room is left for pnlToolResize only while it is visible: with a bar 800 wide and a resize
    // panel of 90, the tool bar gets 710. The kit's handler has run first, so the panel sizes read
    // here are the ones it left.
    ModuleToolbar->setGeometry(0, 0, pnlToolBar->width() - (pnlToolResize->isVisible() ? pnlToolResize->width() : 0),
                               pnlToolBar->height());
}

void Tfrm_Custom::ApplySkinScheme() {
    SetSchemeFontAndColour(this);
    // These scheme colours take the place of the fixed ones from the constructor and ApplySkin
    // until ApplySkin runs again.
    pnlClient->SetColor(gclModuleBackColor());
    pnlToolBar->SetColor(gclModuleToolBarColor());
    SetSkinSchemeCtrls(this);
}

winsys::LRESULT Tfrm_Custom::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    switch (msg) {
    case kCloseViewMsg:
        // closeEvent, and with it FormClose, runs inside this call. The deletion waits for Qt's
        // event loop, so the form still exists when 1 is returned.
        close();
        return 1;
    case kTabActivatedMsg:
        TabActivated();
        return 1;
    // FormDestroy writes to this address, so the byte must outlive the form unless the host first
    // sends 0 to withdraw it. A new address replaces the old one without clearing the old byte.
    case kHostTabFlagMsg:
        // The host lives in this process; the byte is its own tab flag.
        hostTabFlag_ = reinterpret_cast<uint8_t*>(lParam);
        return 1;
    case kSkinChangedMsg:
        return 0;   // pages keep their look until they show again
    // The 1 asks the frame to draw its caption as active. The message ends here and does not reach
    // the kit.
    case winsys::WM_ACTIVATE:
        // The host frame keeps its active caption while a view is active.
        if (winsys::HWND main = GetMainFrameHandle()) winsys::SendMessage(main, kNcActivateMsg, 1, 0);
        return 0;
    default:
        return kit::Tfrm_CustomEx::WndProc(msg, wParam, lParam);
    }
}

// ---- Tfrm_CustomEx -----------------------------------------------------------

Tfrm_CustomEx::Tfrm_CustomEx(QWidget* owner) : Tfrm_Custom(owner) {
    setObjectName(QStringLiteral("frm_CustomEx"));
    // This reaches Tfrm_CustomEx's version, since the call in the base constructor could not; it
    // is what sets the page state.
    FormCreate();
}

void Tfrm_CustomEx::FormCreate() {
    Tfrm_Custom::FormCreate();
    SetPageState(1);
}

void Tfrm_CustomEx::ApplySkinScheme() {
    Tfrm_Custom::ApplySkinScheme();
    // Has to follow the base's step, which gives pnlToolBar the scheme colour copied here. Before
    // it, the resize panel would take over the old colour.
    pnlToolResize->SetColor(pnlToolBar->Color());
}

// ---- Tfrm_DKDJCustomForm -------------------------------------------------------

Tfrm_DKDJCustomForm::Tfrm_DKDJCustomForm(QWidget* owner, TVariant variant)
    : Tfrm_CustomEx(owner), variant_(variant) {
    setObjectName(QStringLiteral("frm_DKDJCustomForm"));
    // A main view is borderless until its host embeds it.
    if (!owner) setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    pnlRight1 = new kit::TPlovaPanel(pnlClient);
    pnlRight1->setObjectName(QStringLiteral("pnlRight1"));
    pnlRight1->SetColor(16250871);
    // As wide as its pictures.
    pnlRight1->resize(35, pnlClient->height());
    vcl::SetAlign(pnlRight1, vcl::alRight);
    imgBackground = new kit::TPlovaImage(pnlRight1);
    imgBackground->setObjectName(QStringLiteral("imgBackground"));
    imgBackground->setGeometry(0, 0, 35, 500);
    imgYWZY = new kit::TPNGImageButtonEx(pnlRight1);
    imgYWZY->setObjectName(QStringLiteral("imgYWZY"));
    // The size stays 35 by 144 whatever the picture's size, and also without a picture. The
    // panel's layout stacks the button by that height.
    imgYWZY->SetAutoSize(false);
    imgYWZY->setGeometry(0, 20, 35, 144);
    imgYWZY->setCursor(Qt::PointingHandCursor);
    imgYWZY->setToolTip(QStringLiteral("业务指引"));
    // FuncCode is read when the button is clicked, so a code written after construction is the one
    // used.
    imgYWZY->OnClick = [this](QObject*) { imgYWZYClick(); };
    imgCJWT = new kit::TPNGImageButtonEx(pnlRight1);
    imgCJWT->setObjectName(QStringLiteral("imgCJWT"));
    imgCJWT->SetAutoSize(false);
    imgCJWT->setGeometry(0, 170, 35, 126);
    imgCJWT->setCursor(Qt::PointingHandCursor);
    imgCJWT->setToolTip(QStringLiteral("常见问题"));
    imgCJWT->OnClick = [this](QObject*) { imgCJWTClick(); };
    LoadHelpPicture(imgYWZY, "imgYWZY");
    LoadHelpPicture(imgCJWT, "imgCJWT");
    new THelpPanelLayout(pnlRight1, imgBackground);
    pnlRight1->hide();
    // In the other variant FuncCode stays empty until the creator writes it, which has to happen
    // before the first show because FormShow passes it to the online help.
    if (variant_ == vfEntry) FuncCode = GetCurFuncCode();
}

Tfrm_DKDJCustomForm::~Tfrm_DKDJCustomForm() = default;

winsys::LRESULT Tfrm_DKDJCustomForm::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (variant_ == vfEntry) {
        // Caught before Tfrm_Custom, which would answer 0 and leave the look as it is. A vfView
        // form does go on to that answer.
        if (msg == kSkinChangedMsg) {
            ApplySkinScheme();
            return 1;
        }
        return Tfrm_Custom::WndProc(msg, wParam, lParam);
    }
    if (msg == kEmbedViewMsg) {
        Embed(wParam, lParam);
        return 1;
    }
    return Tfrm_CustomEx::WndProc(msg, wParam, lParam);
}

// lParam is the container's window handle. wParam is 0 or the address of two 32-bit integers,
// width then height, which must stay readable during the call.
void Tfrm_DKDJCustomForm::Embed(winsys::WPARAM wParam, winsys::LPARAM lParam) {
    ContainerWnd = static_cast<winsys::HWND>(lParam);
    const winsys::HWND before = Handle();
    // In Qt the form moves under its container as the same widget, with the
    // same window handle, whether the run mode re-parents the window
    // ("Tavrin2") or the form takes the container as its parent window.
    QWidget* container = FindWidgetOfHandle(ContainerWnd);
    // When no live widget carries the handle, the form keeps its parent and takes only the size
    // from wParam. When it is already in the container, a repeated message just sizes and shows
    // it.
    if (container && container != this && parentWidget() != container) {
        // setParent also hides the widget, so the show below is needed even for a form that was
        // visible.
        setParent(container);
        move(0, 0);
    }
    if (wParam) {
        const auto* size = reinterpret_cast<const int32_t*>(wParam);
        resize(size[0], size[1]);
    }
    // FormShow runs inside this call when the form was hidden, thus before the resize to the
    // container.
    show();
    // The container's size wins over the one sent: with 800 by 600 in wParam and a container of
    // 1000 by 700, the form ends at 1000 by 700.
    if (container) resize(container->size());
    ++embeddings_;
    // The container hears of a new handle only if the move really changed it. The message is
    // posted, so it is handled after this one and not within it.
    if (Handle() != before && winsys::IsWindow(ContainerWnd))
        winsys::PostMessage(ContainerWnd, kViewRecreatedMsg, 0, static_cast<winsys::LPARAM>(Handle()));
}

void Tfrm_DKDJCustomForm::ApplySkinScheme() {
    try {
        // One try covers the whole walk, so an exception leaves the components not yet reached as
        // they were. The base versions are not called, so the panels keep their colours here.
        ForEachOwnedComponent(this, [](QObject* o) {
            auto setFace = [](QWidget* w) {
                // Starting from the widget's own font keeps its size and weight; only the family
                // changes.
                QFont f = w->font();
                f.setFamily(kit::QtFontFamily(kViewFontName));
                w->setFont(f);
            };
            if (qobject_cast<TITSCheckBox*>(o) || qobject_cast<TITSComboBox*>(o) || qobject_cast<TITSEdit*>(o) ||
                qobject_cast<lumaskin::TLumaskinEdit*>(o) || qobject_cast<QLabel*>(o)) {
                setFace(static_cast<QWidget*>(o));
            } else if (auto* sb = qobject_cast<TITSSpeedButton*>(o)) {
                sb->SetButtonKind(mbkNo);
                setFace(sb);
                sb->setCursor(Qt::PointingHandCursor);
            } else if (auto* mb = qobject_cast<lumaskin::TModalSpeedButton*>(o)) {
                setFace(mb);
                mb->setCursor(Qt::PointingHandCursor);
            } else if (auto* menu = qobject_cast<QMenu*>(o)) {
                MakeMenuOwnerDrawn(menu);
            }
        });
    } catch (const std::exception& e) {
        svcbase::DebugLog(std::string("[Tfrm_DKDJCustomForm.ApplySkinScheme]") + e.what());
    }
}

void Tfrm_DKDJCustomForm::MenuItemAdvancedDrawItem(QPainter& p, const QRect& r, const TMenuItemLook& item) {
    DrawMenuItem(p, r, item);
}

void Tfrm_DKDJCustomForm::showEvent(QShowEvent* e) {
    Tfrm_CustomEx::showEvent(e);
    // Shows that come from the window system are left out, so restoring a window does not open the
    // help or apply the skin anew.
    if (!e->spontaneous()) FormShow();
}

void Tfrm_DKDJCustomForm::FormShow() {
    if (auto helps = OnlineHelps()) {
        std::string message;
        helps->ShowOnlineHelps(FuncCode, message);
    }
    // The entry variant gets its help but no skin here; it applies its scheme when the skin
    // message arrives.
    if (variant_ == vfEntry) return;
    GetSkinManage().SetSkinTheme(this, true, GetSkinStyle());
    // Hidden again after the skin step at each show made by the program. A view that wants the
    // panel has to show it after this base call.
    pnlRight1->hide();
}

void Tfrm_DKDJCustomForm::FormClose() {
    Tfrm_CustomEx::FormClose();
    // Sent and not posted, so the container deals with it while the form still exists. A form that
    // was not embedded has the handle 0 and tells nobody.
    if (variant_ == vfView && winsys::IsWindow(ContainerWnd)) winsys::SendMessage(ContainerWnd, kViewClosingMsg, 0, 0);
    if (auto helps = OnlineHelps()) {
        std::string message;
        helps->CloseOnlineHelps(message);
    }
}

void Tfrm_DKDJCustomForm::imgYWZYClick() {
    if (auto helps = OnlineHelps()) helps->ShowYWZY(FuncCode);
}

void Tfrm_DKDJCustomForm::imgCJWTClick() {
    if (auto helps = OnlineHelps()) helps->ShowCJWT(FuncCode);
}

std::string ViewFuncCode(const std::string& code) {
    std::string own, nsgl;
    if (auto hub = GlobalVarsOrNull()) {
        try {
            if (auto info = hub->GetSubAppInfo()) own = info->GetCode();
            // If this throws, the own code already read is kept and serves as the prefix.
            if (auto info = hub->GetNsglSubAppInfo()) nsgl = info->GetCode();
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[ViewFuncCode]") + e.what());
        }
    }
    // With own code "AB" and tax-management code "CD", both "AB01" and "CD01" come back unchanged,
    // whatever the mode. The empty tests keep a code that could not be read from counting as a
    // match.
    if ((!own.empty() && winsys::StartsText(own, code)) || (!nsgl.empty() && winsys::StartsText(nsgl, code)))
        return code;
    // In the same example "01" becomes "CD01" in the tax-management mode and "AB01" otherwise, or
    // in that mode when its code is empty. If neither code could be read, the prefix is empty and
    // the input comes back as it is.
    const std::string prefix = IsTaxManagementMode() && !nsgl.empty() ? nsgl : own;
    return prefix + code;
}

}  // namespace viewfw
