// The main window's left column and its presenter (see leftmenu_area.h).
#include "portal/shell/menus/leftmenu_area.h"

#include <QEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/orvixlib/orvix_config.h"
#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"
#include "platform/winsys/paths.h"

namespace harrowport {

namespace {
// Equal to 0xE5E5E5, a light grey with three equal channels.
constexpr vcl::TColor kBottomLineColor = 15066597;

// Holds the installed lookup in a function-local static, so it is constructed on first use and is
// empty until one is set.
std::function<std::string(const std::string&, const std::string&)>& MenusSkinLookup() {
    static std::function<std::string(const std::string&, const std::string&)> lookup;
    return lookup;
}

TMenuAreaPanel* AreaPanel(QWidget* parent, const char* name) {
    auto* p = new TMenuAreaPanel(parent);
    p->setObjectName(name);
    p->SetBevelWidth(0);
    p->SetBorderWidth(0);
    p->SetBorderOuter(kit::fsNone);
    p->SetBorderInner(kit::fsNone);
    p->SetColor(vcl::clWhite);
    return p;
}

// Every collection below (and including) the given one becomes a pop-up.
void AreaPopupAll(menubar::TQoxMenus& menus) {
    // Recurses through the items' sub-menus and ends at a collection without items. The callers
    // choose the starting level, which decides how deep the menu still opens inside the column.
    menus.MenuContainer().SetDisplayStyle(menubar::dsPopup);
    for (int i = 0; i < menus.Count(); ++i) AreaPopupAll(menus.Items(i)->SubMenus());
}

void AreaSignsVisible(menubar::TQoxMenuItem* item, bool visible) {
    // Covers states 0 to 4, so that a hidden sign does not come back when the item is hovered or
    // expanded.
    for (int s = 0; s < 5; ++s) item->Styles().ByState(s).SubMenuSign().SetVisible(visible);
}
}  // namespace

// An installed lookup replaces the configuration entirely: its answer is returned as it is, and
// handling an unknown key with def is its own task. Setting an empty function brings the
// configuration back.
std::string GetMenusSkinValue(const std::string& key, const std::string& def) {
    if (MenusSkinLookup()) return MenusSkinLookup()(key, def);
    return orvix::GetCustomSkinConfigParam(key, def);
}

void SetMenusSkinLookup(std::function<std::string(const std::string&, const std::string&)> lookup) {
    MenusSkinLookup() = std::move(lookup);
}

void TMenuAreaPanel::paintEvent(QPaintEvent* e) {
    kit::TPlovaPanel::paintEvent(e);
    if (OnPaintAfter) {
        // The painter is opened after the base has painted, since a widget takes one active
        // painter at a time and the extra drawing must lie on top of the panel's own.
        QPainter p(this);
        OnPaintAfter(p);
    }
}

TMenuAreaImage::TMenuAreaImage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

bool TMenuAreaImage::LoadFromFile(const std::string& file) {
    if (file.empty()) return false;
    // Loads into a local image first, so that a failed load leaves both the picture and its file
    // name as they were.
    QImage img;
    if (!img.load(QString::fromStdString(file))) return false;
    picture_ = img;
    file_ = file;
    update();
    return true;
}

void TMenuAreaImage::SetPicture(const QImage& picture) {
    picture_ = picture;
    // The old name is dropped, so that FileName does not report a file the picture no longer comes
    // from.
    file_.clear();
    update();
}

void TMenuAreaImage::SetStretch(bool v) {
    stretch_ = v;
    update();
}

void TMenuAreaImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    if (stretch_) p.drawImage(rect(), picture_);
    else p.drawImage(QPoint(0, 0), picture_);
}

TLeftMenuArea::TLeftMenuArea(QWidget* parent) : QWidget(parent) {
    setObjectName("pnl_ListBox");
    // Qt puts off the resize event of a widget that is not shown yet, so Realign does not run here
    // while the child pointers below are still unset.
    resize(200, 600);
    plovapnlLeftTmp = AreaPanel(this, "plovapnlLeftTmp");
    plovapnlCaption = AreaPanel(plovapnlLeftTmp, "plovapnlCaption");
    plovapnlHeadbkg = AreaPanel(plovapnlCaption, "plovapnlHeadbkg");
    imgMenuLog = new TMenuAreaImage(plovapnlHeadbkg);
    imgMenuLog->setObjectName("imgMenuLog");
    lblMenuCaption = new QLabel(plovapnlHeadbkg);
    lblMenuCaption->setObjectName("lblMenuCaption");
    lblMenuCaption->setAttribute(Qt::WA_TranslucentBackground);
    lblMenuCaption->move(66, 12);
    btnCaptionTip = new kit::TPNGImageButtonEx(plovapnlHeadbkg);
    btnCaptionTip->setObjectName("btnCaptionTip");
    btnCaptionTip->resize(16, 16);
    imgCaptionBottom = new TMenuAreaImage(plovapnlCaption);
    imgCaptionBottom->setObjectName("imgCaptionBottom");
    plovapnlMenuBodybkg = AreaPanel(plovapnlLeftTmp, "plovapnlMenuBodybkg");
    // Made before the menu bar, because later siblings lie on top in Qt: the picture stays behind
    // the transparent menu.
    imgLeftBarBgd = new TMenuAreaImage(plovapnlMenuBodybkg);
    imgLeftBarBgd->setObjectName("imgLeftBarBgd");
    imgLeftBarBgd->SetStretch(true);
    mnbrLeftMenu = new menubar::TMenuBar(plovapnlMenuBodybkg);
    mnbrLeftMenu->setObjectName("mnbrLeftMenu");
    // The column's colour shows through the menu.
    mnbrLeftMenu->Menus().MenuContainer().SetTransparent(true);
    // Several groups open run past the window's height: the column scrolls
    // (the wheel moves it) and shows its thin bar only then.
    mnbrLeftMenu->Menus().MenuContainer().SetOverflowStyle(menubar::osScroll);
    menubar::TVertScrollBar& bar = mnbrLeftMenu->Menus().MenuContainer().VertScrollBar();
    bar.SetVisible(true);
    bar.SetAutoShow(true);
    bar.SetWidth(6);
    bar.SetSize(6);
    mnbrLeftMenu->installEventFilter(this);
    plovapnlBottom = AreaPanel(plovapnlLeftTmp, "plovapnlBottom");
    plovapnlBottomClient = AreaPanel(plovapnlBottom, "plovapnlBottomClient");
    // This panel covers the whole bottom block, so it must be transparent for the line painted on
    // plovapnlBottom to show through. It is made before btnResize, which therefore stays above it
    // and clickable.
    plovapnlBottomClient->SetTransparent(true);
    btnResize = new kit::TPNGImageButtonEx(plovapnlBottom);
    btnResize->setObjectName("btnResize");
    // The presenter records this x of 160 as the button's home and returns the button there when
    // the column widens.
    btnResize->setGeometry(160, 8, 24, 24);
    plovapnlERWM = AreaPanel(plovapnlLeftTmp, "plovapnlERWM");
    plovapnlEwmBottom = AreaPanel(plovapnlERWM, "plovapnlEwmBottom");
    plovapnlEwmBottom->resize(0, 0);
    imgERWM = new TMenuAreaImage(plovapnlEwmBottom);
    imgERWM->setObjectName("imgERWM");
    // Stays hidden until LoadMenuBar finds an existing picture for it.
    plovapnlERWM->hide();
    pnlMenuRightMergin = new QWidget(this);
    pnlMenuRightMergin->setObjectName("pnlMenuRightMergin");
    pnlMenuRightMergin->resize(0, height());
    pnlMenuRightMergin->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{plovapnlERWM, plovapnlBottom, pnlMenuRightMergin, imgERWM})
        w->installEventFilter(this);
    // Realign touches nearly all the children, so it comes after the last of them is made.
    Realign();
}

void TLeftMenuArea::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Realign();
}

bool TLeftMenuArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mnbrLeftMenu) {
        if (event->type() != QEvent::Wheel) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        menubar::TQoxMenus& menus = mnbrLeftMenu->Menus();
        // Turned toward the user, the column moves on by 10 pixels of its bar.
        menus.SetVerScrollPostion(menus.VerScrollPostion() + (wheel->angleDelta().y() < 0 ? 10 : -10));
        mnbrLeftMenu->RepaintMenus();
        return true;
    }
    // The layout is queued rather than run here, because a filter sees the event before the widget
    // does and Realign itself moves the watched widgets. Repeats die out, as setting an unchanged
    // geometry sends no resize event. The area is the call's context, so a pending call is dropped
    // if the area is destroyed.
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, [this] { Realign(); }, Qt::QueuedConnection);
    return false;
}

// Places everything by hand: the strip at the right, the caption at the top, then the QR block and
// the bottom bar upward from the lower edge, and the menu body in what is left. At 200 by 600 with
// the bottom bar alone, y ends at 560 and the body gets 510 pixels from y = 50; a QR block of 120
// reduces that to 390.
void TLeftMenuArea::Realign() {
    // isHidden tells a widget's own state, whereas isVisible is also false while a parent is
    // hidden. ToggleWidth and a window not yet shown both depend on that difference here.
    int right = pnlMenuRightMergin->isHidden() ? 0 : pnlMenuRightMergin->width();
    int w = std::max(0, width() - right);
    int h = height();
    pnlMenuRightMergin->setGeometry(w, 0, right, h);
    plovapnlLeftTmp->setGeometry(0, 0, w, h);
    const int captionH = 50;
    plovapnlCaption->setGeometry(0, 0, w, captionH);
    // The caption block keeps its 50 pixels and the picture takes its share from the head. A
    // picture 3 pixels high leaves 47 for the head and sits at y = 47.
    int bottomPic = imgCaptionBottom->Picture().isNull() ? 0 : imgCaptionBottom->Picture().height();
    plovapnlHeadbkg->setGeometry(0, 0, w, captionH - bottomPic);
    imgCaptionBottom->setGeometry(0, captionH - bottomPic, w, bottomPic);
    imgMenuLog->setGeometry(10, 0, std::min(48, w), captionH - bottomPic);
    btnCaptionTip->move(std::max(0, w - btnCaptionTip->width() - 8), (captionH - btnCaptionTip->height()) / 2);
    int y = h;
    if (!plovapnlERWM->isHidden()) {
        // The inner panel starts at 0 by 0 and gets its size from the model in LoadMenuBar, so the
        // block is kept at least one pixel high.
        int eh = std::max(plovapnlEwmBottom->height(), 1);
        y -= eh;
        plovapnlERWM->setGeometry(0, y, w, eh);
        plovapnlEwmBottom->move((w - plovapnlEwmBottom->width()) / 2, 0);
        imgERWM->setGeometry(0, 0, plovapnlEwmBottom->width(), plovapnlEwmBottom->height());
    }
    if (!plovapnlBottom->isHidden()) {
        y -= 40;
        plovapnlBottom->setGeometry(0, y, w, 40);
        plovapnlBottomClient->setGeometry(0, 0, w, 40);
    }
    plovapnlMenuBodybkg->setGeometry(0, captionH, w, std::max(0, y - captionH));
    imgLeftBarBgd->setGeometry(0, 0, w, std::max(0, y - captionH));
    mnbrLeftMenu->setGeometry(0, 0, w, std::max(0, y - captionH));
}

// ---- presenter ----

namespace {

// The main window's column the area fills, when it stands in one.
QWidget* ListBoxColumn(QWidget* area) {
    // The area carries the same object name itself, so the test is on its parent. Null means the
    // area stands alone and is sized on its own.
    QWidget* parent = area->parentWidget();
    return parent && parent->objectName() == QLatin1String("pnl_ListBox") ? parent : nullptr;
}

}  // namespace

TAppMenuBarPresenter::TAppMenuBarPresenter(TLeftMenuArea* area) : area_(area) {
    QWidget* column = ListBoxColumn(area_);
    // Taken as the width ToggleWidth goes back to, so the presenter must be made while the column
    // is wide. The same holds for the button's x below.
    wideWidth_ = column ? column->width() : area_->width();
    resizeHome_ = area_->btnResize->x();
    area_->btnResize->OnClick = [this](QObject*) { ToggleWidth(); };
    area_->plovapnlBottom->OnPaintAfter = [this](QPainter& p) { PaintBottomLine(p); };
}

// Tries the name as given first, then below the sub-application path, and returns an empty string
// when neither exists. SetSubAppPath must therefore come before LoadMenuBar for pictures named
// relative to that path.
std::string TAppMenuBarPresenter::Resolve(const std::string& file) const {
    if (file.empty()) return {};
    if (winsys::FileExists(file)) return winsys::ToNativePath(file);
    if (subAppPath_.empty()) return {};
    std::string full = winsys::ToNativePath(winsys::JoinPath(subAppPath_, file));
    return winsys::FileExists(full) ? full : std::string();
}

bool TAppMenuBarPresenter::LoadPicture(TMenuAreaImage* image, const std::string& file) {
    std::string full = Resolve(file);
    if (full.empty()) return false;
    bool stretch = image->Stretch();
    bool ok = image->LoadFromFile(full);
    image->SetStretch(stretch);
    return ok;
}

void TAppMenuBarPresenter::ApplyButtonImages(kit::TPNGImageButtonEx* button,
                                             const svc::Ref<portal::IImageModel>& icon) {
    if (!icon) return;
    button->SetStretch(true);
    if (auto n = icon->GetNormal()) button->resize(n->GetWidth(), n->GetHeight());
    // Puts one state's picture into the button. A state without a picture or without an existing
    // file keeps what the button already had, so swapping between the expanded and collapsed icons
    // replaces just the states the new icon supplies.
    auto load = [&](const svc::Ref<portal::IImageProperty>& img, lumaskin::TPNGObject& into) {
        if (!img) return;
        std::string full = Resolve(img->GetImageFile());
        if (!full.empty()) into.LoadFromFile(full);
    };
    load(icon->GetNormal(), button->PngImg());
    load(icon->GetFocus(), button->PngOver());
    load(icon->GetSelected(), button->PngDown());
    button->update();
}

// Applies the model from top to bottom, then the skin, then the layout. Parts the model lacks are
// mostly skipped and keep their present look, but a missing bottom bar or QR picture hides its
// block.
int TAppMenuBarPresenter::LoadMenuBar() {
    if (!model_) return 0;
    // A model applied to a narrowed column (a new login after 注销) finds
    // menus built or left narrow: the column is wide again, as its width
    // and its bottom button say below, and so are its menus.
    if (!wide_) {
        wide_ = true;
        WideLook();
        WideMenus();
    }
    // The main window's column takes the model's width (with the strip at
    // its right, as the narrow width has it), not only the area in it.
    int width = model_->GetWidth();
    // Realign takes the strip off again, so it is added here to leave the menu the model's full
    // width. A model width of 200 with a strip of 10 makes a column of 210 and a menu of 200.
    if (!area_->pnlMenuRightMergin->isHidden() && area_->pnlMenuRightMergin->width() > 0)
        width += area_->pnlMenuRightMergin->width();
    SetColumnWidth(width);
    if (auto bc = model_->GetBackColor()) {
        for (auto* p : {area_->plovapnlLeftTmp}) p->SetColor(vcl::TColor(bc->GetColor()));
    }
    if (auto cap = model_->GetCaption()) LoadPicture(area_->imgMenuLog, cap->GetImageFile());
    if (auto ca = model_->GetCaptionAction()) {
        area_->lblMenuCaption->setText(QString::fromStdString(ca->GetDisplayName()));
        if (auto f = ca->GetFont()) {
            QFont qf = kit::MakeFont(f->GetName(), f->GetSize());
            qf.setBold(f->GetBold());
            qf.setItalic(f->GetItalic());
            qf.setUnderline(f->GetUnderline());
            area_->lblMenuCaption->setFont(qf);
            QPalette pal = area_->lblMenuCaption->palette();
            pal.setColor(QPalette::WindowText, vcl::ToQColor(vcl::TColor(f->GetColor())));
            area_->lblMenuCaption->setPalette(pal);
        }
        area_->lblMenuCaption->adjustSize();
        if (auto bc = ca->GetBackColor()) area_->plovapnlHeadbkg->SetColor(vcl::TColor(bc->GetColor()));
        if (auto bi = ca->GetBackImage())
            if (auto n = bi->GetNormal()) LoadPicture(area_->imgCaptionBottom, n->GetImageFile());
        if (auto icon = ca->GetIcon())
            if (auto n = icon->GetNormal(); n && n->GetVisible()) ApplyButtonImages(area_->btnCaptionTip, icon);
    }
    // A tip button without a picture would show only its empty outline.
    area_->btnCaptionTip->setVisible(!area_->btnCaptionTip->PngImg().Empty());
    if (auto body = model_->GetBodyBar())
        if (auto n = body->GetNormal()) LoadPicture(area_->imgLeftBarBgd, n->GetImageFile());
    // Runs before the QR step because it shows imgERWM whenever there is a bottom bar; the other
    // way round it would undo the hiding below.
    ApplyBottomBar(false);
    // The QR-code picture hides its block when its file is missing.
    std::string qr;
    if (auto bb = model_->GetBottomBar())
        if (auto adv = bb->GetAdvtImage())
            if (auto n = adv->GetNormal()) {
                qr = Resolve(n->GetImageFile());
                if (!qr.empty()) {
                    area_->plovapnlERWM->show();
                    area_->imgERWM->show();
                    area_->imgERWM->SetStretch(n->GetStretch());
                    // This size gives the block its height in Realign, whatever the picture file
                    // measures.
                    area_->plovapnlEwmBottom->resize(n->GetWidth(), n->GetHeight());
                    area_->imgERWM->LoadFromFile(qr);
                }
            }
    // Still empty if the bottom bar, its picture entry or the file is missing, so one test covers
    // all these cases.
    if (qr.empty()) {
        area_->imgERWM->hide();
        area_->plovapnlERWM->hide();
    }
    // Comes after the model's colours, so that a skin colour wins over them. Realign follows
    // because the caption picture and the QR block may have changed height or visibility.
    ApplySkinColours();
    area_->Realign();
    return 0;
}

// An empty text is recorded, but the label keeps what it shows. LoadMenuBar writes the model's
// caption into the same label, so a title meant to last is set after it.
void TAppMenuBarPresenter::SetMenuBarTitle(const std::string& text) {
    title_ = text;
    if (area_->lblMenuCaption && !text.empty()) {
        area_->lblMenuCaption->setText(QString::fromStdString(text));
        area_->lblMenuCaption->adjustSize();
    }
}

void TAppMenuBarPresenter::SetMenuBarTitleLeftMargin(int left) {
    titleLeft_ = left;
    // A negative margin is recorded without moving the label.
    if (area_->lblMenuCaption && left >= 0) area_->lblMenuCaption->move(left, area_->lblMenuCaption->y());
}

// Without a skin value the present colours stay. The value must be a whole decimal number:
// "16777215" is taken, while "0xFFFFFF" stops after the first 0 and "abc" throws, and both fall
// back to 65535.
void TAppMenuBarPresenter::ApplySkinColours() {
    std::string v = GetMenusSkinValue("LeftMenuBgColor", "");
    if (v.empty()) return;
    vcl::TColor c = 65535;
    try {
        size_t used = 0;
        long n = std::stol(v, &used);
        if (used == v.size()) c = vcl::TColor(n);
    } catch (...) {
    }
    for (auto* p : {area_->plovapnlLeftTmp, area_->plovapnlMenuBodybkg, area_->plovapnlCaption,
                    area_->plovapnlBottomClient, area_->plovapnlBottom, area_->plovapnlERWM})
        p->SetColor(c);
}

// Without a model or a bottom bar the block is hidden and the QR picture is left alone. Otherwise
// the button takes the icon of the given width, and the QR picture shows in the wide column only.
void TAppMenuBarPresenter::ApplyBottomBar(bool narrow) {
    auto bb = model_ ? model_->GetBottomBar() : svc::Ref<portal::ISwitchAction>();
    if (!bb) {
        area_->plovapnlBottom->hide();
        return;
    }
    area_->plovapnlBottom->show();
    auto action = narrow ? bb->GetCollapsed() : bb->GetExpanded();
    if (action)
        if (auto icon = action->GetIcon()) ApplyButtonImages(area_->btnResize, icon);
    area_->imgERWM->setVisible(!narrow);
}

// Keeps the first level in the column and turns all the sub-menus into pop-ups, as 40 pixels leave
// no room for them. Open groups are collapsed first, while they still expand inside the column.
// Sub-item 0 of a group is visible in the narrow column and hidden again by WideMenus.
void TAppMenuBarPresenter::NarrowMenus() {
    auto& root = area_->mnbrLeftMenu->Menus();
    root.CollapseAll();
    root.MenuContainer().SetDisplayStyle(menubar::dsExpand);
    for (int i = 0; i < root.Count(); ++i) {
        auto* item = root.Items(i);
        if (item->SubMenus().Count() > 0) item->SubMenus().Items(0)->SetVisible(true);
        AreaSignsVisible(item, false);
        AreaPopupAll(item->SubMenus());
    }
    // Centres a button of 24 pixels in the narrow column: (40 - 24) / 2 = 8.
    area_->btnResize->move(8, area_->btnResize->y());
    area_->mnbrLeftMenu->RepaintMenus();
}

void TAppMenuBarPresenter::WideMenus() {
    auto& root = area_->mnbrLeftMenu->Menus();
    root.MenuContainer().SetDisplayStyle(menubar::dsExpand);
    for (int i = 0; i < root.Count(); ++i) {
        auto* item = root.Items(i);
        auto& sub = item->SubMenus();
        sub.MenuContainer().SetDisplayStyle(menubar::dsExpand);
        if (sub.Count() > 0) sub.Items(0)->SetVisible(false);
        AreaSignsVisible(item, true);
        // The second level opens inside the wide column, so the pop-ups begin one level deeper
        // than in NarrowMenus.
        for (int j = 0; j < sub.Count(); ++j) AreaPopupAll(sub.Items(j)->SubMenus());
    }
    area_->btnResize->move(resizeHome_, area_->btnResize->y());
    area_->mnbrLeftMenu->RepaintMenus();
}

void TAppMenuBarPresenter::NarrowLook() {
    auto& root = area_->mnbrLeftMenu->Menus();
    std::string bg = Resolve("images\\Itembkg_3.png");
    for (int i = 0; i < root.Count(); ++i) {
        auto* item = root.Items(i);
        // A group with a single sub-item has nothing beyond the item 0 that NarrowMenus shows, so
        // it gets no frame or picture.
        if (item->SubMenus().Count() <= 1) continue;
        auto& b = item->SubMenus().MenuContainer().Border();
        // The left side stays open, toward the column the pop-up comes out of.
        b.SetBorderSides(menubar::sdTop | menubar::sdRight | menubar::sdBottom);
        b.SetWidth(1);
        if (bg.empty()) continue;
        for (auto* st : {&item->Styles().FocusedStyle(), &item->Styles().SelectedStyle(),
                         &item->Styles().ExpandedStyle()}) {
            if (st->BackgroundImage().Picture().LoadFromFile(bg))
                st->BackgroundImage().SetStretchEffect(menubar::seStretchAll);
        }
    }
}

// Takes the background pictures off the same three states that NarrowLook gives them to; the
// normal state is not touched by either.
void TAppMenuBarPresenter::WideLook() {
    auto& root = area_->mnbrLeftMenu->Menus();
    for (int i = 0; i < root.Count(); ++i) {
        auto* item = root.Items(i);
        if (item->SubMenus().Count() < 1) continue;
        item->SubMenus().MenuContainer().Border().SetWidth(1);
        for (auto* st : {&item->Styles().FocusedStyle(), &item->Styles().SelectedStyle(),
                         &item->Styles().ExpandedStyle()})
            st->BackgroundImage().Picture().Clear();
    }
}

// Switches between the two widths with the column's content hidden, so that the steps in between
// are not seen. wide_ changes before the rest, as PaintBottomLine reads it.
void TAppMenuBarPresenter::ToggleWidth() {
    area_->plovapnlLeftTmp->hide();
    // The destructor shows the content and lays it out again on leaving the function, even if a
    // step throws.
    struct Show {
        TLeftMenuArea* a;
        ~Show() {
            a->plovapnlLeftTmp->show();
            a->Realign();
        }
    } show{area_};
    if (wide_) {
        wide_ = false;
        int w = kNarrowWidth;
        // The strip is added as in LoadMenuBar: 40 with a strip of 10 makes a column of 50, of
        // which Realign leaves the menu 40.
        if (!area_->pnlMenuRightMergin->isHidden() && area_->pnlMenuRightMergin->width() > 0)
            w += area_->pnlMenuRightMergin->width();
        SetColumnWidth(w);
        NarrowMenus();
        NarrowLook();
        ApplyBottomBar(true);
    } else {
        wide_ = true;
        SetColumnWidth(wideWidth_);
        WideLook();
        WideMenus();
        ApplyBottomBar(false);
    }
}

void TAppMenuBarPresenter::SetColumnWidth(int width) {
    // The column itself narrows, so that the page beside it takes the room.
    if (QWidget* column = ListBoxColumn(area_)) column->setFixedWidth(width);
    area_->resize(width, area_->height());
}

void TAppMenuBarPresenter::PaintBottomLine(QPainter& p) {
    // A button 24 pixels high puts the line at 24 / 2 + 5 = 17. In a wide column of 200 it runs
    // from 5 to 195, in a narrow one from edge to edge.
    int y = area_->btnResize->height() / 2 + 5;
    int w = area_->plovapnlBottom->width();
    p.setPen(vcl::ToQColor(kBottomLineColor));
    if (wide_) p.drawLine(5, y, w - 5, y);
    else p.drawLine(0, y, w, y);
}

namespace {
std::unique_ptr<TAppMenuBarPresenter>& AppMenuBarPresenterSlot() {
    static std::unique_ptr<TAppMenuBarPresenter> presenter;
    return presenter;
}
}  // namespace

TAppMenuBarPresenter* InitAppMenuBarPresenter(TLeftMenuArea* area) {
    // The new presenter is built before the old one is destroyed, so for the same area its
    // handlers have already replaced the old ones. Pointers obtained earlier are invalid after
    // this call.
    AppMenuBarPresenterSlot() = std::make_unique<TAppMenuBarPresenter>(area);
    return AppMenuBarPresenterSlot().get();
}

// Null before InitAppMenuBarPresenter and after FreeAppMenuBarPresenter, so callers test it.
TAppMenuBarPresenter* GetAppMenuBarPresenter() { return AppMenuBarPresenterSlot().get(); }

void FreeAppMenuBarPresenter() { AppMenuBarPresenterSlot().reset(); }

}  // namespace harrowport
