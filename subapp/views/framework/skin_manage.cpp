// The fixed scheme and the skin managers of the views. The original's
// package controls map onto ours: the package edit is TITSEdit (and the kit's
// Lumaskin edits), the package combo box TITSComboBox, check box and radio
// button TITSCheckBox and TITSRadioButton, the modal speed button
// TITSSpeedButton (kind 1 normal, 2 cancel) and the kit's TModalSpeedButton,
// the page control the kit's tab strip; plain Qt controls take the font.
#include "subapp/views/framework/skin_manage.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <array>
#include <exception>
#include <memory>
#include <mutex>

#include "platform/lumaskin/controls.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "portal/kit/plova_image.h"
#include "portal/kit/plova_image_button.h"
#include "portal/kit/plova_panel.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/date_edit.h"
#include "subapp/views/framework/intelligent_search.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/pop_menu_control.h"
#include "subapp/views/framework/skin_menu.h"
#include "subapp/views/framework/vert_list_control.h"
#include "subapp/views/framework/view_services.h"

namespace viewfw {

// Gives the views their fonts, colours and pictures by two routes: a fixed scheme with its values
// written in place, and skin managers that ask virtual functions for them. Both walk a form
// through ForEachOwnedComponent and pick a control's treatment by a chain of casts, sharing the
// same helper functions. GetSkinManage chooses the manager for the run mode at each call, while
// the managers themselves are made once and kept. A widget that is not a window must be marked as
// an owner before a manager treats it as one.
int giSysFontCharSet() { return 134; }
int giSysFontSize() { return 9; }
vcl::TColor gclSysFontColor() { return 0; }
vcl::TColor gclModuleBackColor() { return 16777215; }
vcl::TColor gclModuleToolBarColor() { return 15850698; }
bool gclFormTitleBarBackImgStretch() { return true; }
std::string gclFormTitleBarBackImg() { return "AppModules\\Velquart\\Images\\Tradition\\TitleBar.png"; }
std::string gclFormTitleBarLogImg() { return {}; }
vcl::TColor gclFormTitleFontColor() { return 16777215; }
vcl::TColor gclFormBottomBarColor() { return 16249840; }

namespace {

// The dynamic property that MarkComponentOwner sets and IsOwner reads.
constexpr const char* kOwnerProperty = "viewfwComponentOwner";

// Controls whose inside is their own, not components of the form.
bool IsControl(const QObject* o) {
    // QAbstractButton covers Qt's push buttons, check boxes and radio buttons. A widget class that
    // matches nothing here is taken for a container, and the walk reports its children too.
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QComboBox*>(o) ||
           qobject_cast<const QAbstractButton*>(o) || qobject_cast<const QAbstractItemView*>(o) ||
           qobject_cast<const QLabel*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
           qobject_cast<const QTextEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o) ||
           qobject_cast<const TIntelligentSearch*>(o) || qobject_cast<const TgsLumaskinDateEdit*>(o) ||
           qobject_cast<const TVertListControl*>(o) || qobject_cast<const TITSSpeedButton*>(o) ||
           qobject_cast<const TPopControl*>(o) || qobject_cast<const kit::TPNGPictureControl*>(o) ||
           qobject_cast<const kit::TPlovaImage*>(o);
}

// A top-level window is an owner without being marked. On an unmarked widget the property reads as
// an invalid QVariant, whose toBool is false.
bool IsOwner(const QObject* o) {
    const auto* w = qobject_cast<const QWidget*>(o);
    return w && (w->isWindow() || w->property(kOwnerProperty).toBool());
}

void SetFontName(QWidget* w, const QString& name) {
    if (name.isEmpty()) return;
    const QString family = kit::QtFontFamily(name.toStdString());
    // Setting a font makes Qt send change events to the widget and pass the font on to its
    // children, so an unchanged family is left alone.
    if (w->font().family() == family) return;
    QFont f = w->font();
    f.setFamily(family);
    w->setFont(f);
}

// Unlike SetFontName, this also sets the point size; use the other where a control must keep its
// own size.
void SetFont(QWidget* w, const QString& name, int points) {
    QFont f = w->font();
    f.setFamily(kit::QtFontFamily(name.toStdString()));
    f.setPointSize(points);
    w->setFont(f);
}

// Qt draws label text, button captions and edit text from different palette roles, so all three
// are set.
void SetTextColor(QWidget* w, vcl::TColor c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, vcl::ToQColor(c));
    p.setColor(QPalette::ButtonText, vcl::ToQColor(c));
    p.setColor(QPalette::Text, vcl::ToQColor(c));
    w->setPalette(p);
}

// A picture file, or nothing when it is missing or unreadable.
QImage LoadPicture(const std::string& path) {
    if (path.empty() || !winsys::FileExists(path)) return {};
    QImage img;
    img.load(QString::fromStdString(winsys::ToNativePath(path)));
    // A failed load leaves the image null, the same answer as for a missing file, so callers need
    // only test isNull.
    return img;
}

std::string ProgramFile(const std::string& rel) {
    return winsys::JoinPath(winsys::IncludeTrailingSlash(winsys::InstallRoot()), rel);
}

void SkinItsEdit(TITSEdit* e) {
    e->SetBorderColor(11908533);
    e->SetDisableColor(14013909);
    e->SetUnfocusedColor(14013909);
    // The font is fixed here for both routes, so these edits look the same in each run mode,
    // whatever font and size the manager names.
    SetFont(e, QString::fromUtf8(kViewFontName), 9);
}

void SkinItsCombo(TITSComboBox* c, int points) {
    c->DisableColor = 14013909;
    c->OutBackGroudColor = 16777215;
    c->SelectButtonColor = 16777215;
    c->SelectBorderColor = 11908533;
    c->UnSelectButtonColor = 16777215;
    c->UnSelectBorderColor = 14013909;
    // The drop-down list is a widget with its own palette, so its background is set separately
    // from the box.
    if (c->view()) {
        QPalette p = c->view()->palette();
        p.setColor(QPalette::Base, Qt::white);
        c->view()->setPalette(p);
    }
    SetFont(c, QString::fromUtf8(kViewFontName), points);
}

void SkinItsCheck(TITSCheckBox* b, vcl::TColor mark, vcl::TColor disabled, const std::string& pic1,
                  const std::string& pic2) {
    b->HookColor = mark;
    b->MouseOutInnerColor = vcl::clWhite;
    b->DisabledColor = disabled;
    QImage g1 = LoadPicture(pic1), g2 = LoadPicture(pic2);
    // A picture that could not be loaded leaves the control with the glyph it had.
    if (!g1.isNull()) b->SetGlyph(g1);
    if (!g2.isNull()) b->SetCheckedGlyph(g2);
    // The colours above are assigned as plain members, so a repaint has to be asked for.
    b->update();
}

// The five colours are, in order: border under the mouse, check point, inside without the mouse,
// inside without focus, and disabled.
void SkinItsRadio(TITSRadioButton* b, const std::array<vcl::TColor, 5>& v, int thumb, const std::string& pic1,
                  const std::string& pic2) {
    b->MouseInBorderColor = v[0];
    b->CheckPointColor = v[1];
    b->MouseOutInnerColor = v[2];
    b->UnFocusInnerColor = v[3];
    b->DisabledColor = v[4];
    b->SetThumbWidth(thumb);
    QImage g1 = LoadPicture(pic1), g2 = LoadPicture(pic2);
    if (!g1.isNull()) b->SetGlyph(g1);
    if (!g2.isNull()) b->SetCheckedGlyph(g2);
    b->update();
}

// The seven colours of a speed button: face, focus border, pressed, shadow,
// light, disabled text, hot track.
void SetSpeedButtonColors(TITSSpeedButton* b, const std::array<vcl::TColor, 7>& c) {
    b->SetColor(c[0]);
    b->SetBorderFocusColor(c[1]);
    b->SetColorWhenDown(c[2]);
    b->SetShadowColor(c[3]);
    b->SetLightColor(c[4]);
    b->SetDisableFontColor(c[5]);
    b->SetHotTrackColor(c[6]);
    // StrongFocus lets the button take the focus by Tab as well as by a click.
    b->setFocusPolicy(Qt::StrongFocus);
    b->update();
}

void SetModalButtonColors(lumaskin::TModalSpeedButton* b, const std::array<vcl::TColor, 7>& c) {
    // Of the seven colours only the face, pressed and shadow ones are used here. The last argument
    // is white, or 0 when the face itself is white, so it contrasts with the face.
    b->SetColors(c[0], c[2], c[3], c[0] == vcl::clWhite ? vcl::TColor(0) : vcl::clWhite);
    b->setFocusPolicy(Qt::StrongFocus);
}

// Answers 2 for a cancel button, 1 for a button of any other kind and 0 for anything else.
// TypeButtonColor tests only for 2, so 0 and 1 lead to the same colours.
int KindOf(const QObject* o) {
    if (const auto* b = qobject_cast<const TITSSpeedButton*>(o)) return b->ButtonKind() == mbkCancel ? 2 : 1;
    if (const auto* m = qobject_cast<const lumaskin::TModalSpeedButton*>(o))
        return m->ButtonKind() == lumaskin::mbkCancel ? 2 : 1;
    return 0;
}

void SkinPageControlSP(lumaskin::TLumaskinPageControlSP* pc) {
    pc->SetFrameBoderColor(12164479);
    pc->SetStripColors(16777215, 12164479, 16777215);
    pc->SetImageMargin(0);
    pc->SetMargin(10);
    pc->SetTopMargin(10);
    pc->SetTabMargin(5);
    pc->SetTabInnerMargin(28);
}

}  // namespace

void MarkComponentOwner(QWidget* w) {
    if (w) w->setProperty(kOwnerProperty, true);
}

// Walks depth first, each component before its children. With a panel holding an edit and a marked
// frame, the panel, the edit and the frame are reported, but not the controls inside the frame:
// they belong to the frame's own walk.
void ForEachOwnedComponent(QObject* owner, const std::function<void(QObject*)>& fn) {
    if (!owner) return;
    // A copy: a handler may add or remove children.
    const QObjectList children = owner->children();
    for (QObject* c : children) {
        if (!c || !c->isWidgetType()) {
            if (c && qobject_cast<QMenu*>(c)) fn(c);
            continue;
        }
        // The component is used again after the handler returns, and later siblings are still in
        // the copied list, so a handler must not delete either.
        fn(c);
        // Plain containers are entered, while a nested owner or a self-contained control is only
        // reported. The tab widget test below lets the walk into the pages even when the tab
        // widget is itself an owner.
        if (!IsOwner(c) && !IsControl(c)) ForEachOwnedComponent(c, fn);
        else if (qobject_cast<QTabWidget*>(c)) ForEachOwnedComponent(c, fn);
    }
}

// ---- the fixed scheme ------------------------------------------------------

void SetSchemeFontAndColour(QWidget* form) {
    if (!form) return;
    SetFont(form, QString::fromUtf8(kViewFontName), giSysFontSize());
    // Qt passes a palette on to children that have not set these roles themselves, so the form's
    // colours also reach its plain children.
    QPalette p = form->palette();
    p.setColor(QPalette::WindowText, vcl::ToQColor(gclSysFontColor()));
    p.setColor(QPalette::Window, vcl::ToQColor(gclModuleBackColor()));
    form->setPalette(p);
}

void SetSkinSchemeCtrls(QWidget* container) {
    if (!container) return;
    try {
        // The paths are the same for each check box and radio button, so they are built once
        // before the walk.
        const std::string mul1 = ProgramFile("Image/Tradition/MulSelect1.png");
        const std::string mul2 = ProgramFile("Image/Tradition/MulSelect2.png");
        const std::string sin1 = ProgramFile("Image/Tradition/SinSelect1.png");
        const std::string sin2 = ProgramFile("Image/Tradition/SinSelect2.png");
        ForEachOwnedComponent(container, [&](QObject* o) {
            if (auto* e = qobject_cast<TITSEdit*>(o)) {
                SkinItsEdit(e);
            } else if (auto* ex = qobject_cast<lumaskin::TLumaskinEditEx*>(o)) {
                SetFont(ex, QString::fromUtf8(kViewFontName), 9);
            } else if (auto* le = qobject_cast<lumaskin::TLumaskinEdit*>(o)) {
                SetFont(le, QString::fromUtf8(kViewFontName), 9);
            } else if (auto* cb = qobject_cast<TITSCheckBox*>(o)) {
                SkinItsCheck(cb, 6348795, 11842740, mul1, mul2);
            } else if (auto* combo = qobject_cast<TITSComboBox*>(o)) {
                SkinItsCombo(combo, 9);
            } else if (auto* sb = qobject_cast<TITSSpeedButton*>(o)) {
                // A button of any other kind, such as one that TSearchFrame::ApplyStyle set to
                // mbkNo, matches neither test and keeps its colours.
                if (sb->ButtonKind() == mbkNormal)
                    SetSpeedButtonColors(sb, {13273922, 16433314, 12149006, 12354147, 16777215, 8882055, 16316920});
                else if (sb->ButtonKind() == mbkCancel)
                    SetSpeedButtonColors(sb, {12827307, 16433314, 12038048, 13232589, 16777215, 8882055, 16316920});
            } else if (auto* mb = qobject_cast<lumaskin::TModalSpeedButton*>(o)) {
                // Here any kind but normal takes the cancel colours, whereas KindOf counts any
                // kind but cancel as normal.
                if (mb->ButtonKind() == lumaskin::mbkNormal)
                    SetModalButtonColors(mb, {13273922, 16433314, 12149006, 12354147, 16777215, 8882055, 16316920});
                else
                    SetModalButtonColors(mb, {12827307, 16433314, 12038048, 13232589, 16777215, 8882055, 16316920});
            } else if (auto* rb = qobject_cast<TITSRadioButton*>(o)) {
                SkinItsRadio(rb, {14458233, 6348795, vcl::clWhite, vcl::clWhite, 11842740}, 15, sin1, sin2);
            } else if (auto* sp = qobject_cast<lumaskin::TLumaskinPageControlSP*>(o)) {
                SkinPageControlSP(sp);
            }
        });
    } catch (const std::exception& e) {
        // The failure ends the walk but is not passed on; controls already handled keep their new
        // look.
        svcbase::DebugLog(std::string("[SetSkinSchemeCtrls]") + e.what());
    }
}

// ---- skin managers -----------------------------------------------------------

void TBaseSkinManager::SetSkinTheme(QObject* component, bool allOwned, uint16_t style) {
    if (!component) return;
    svcbase::MethodTrace trace("TBaseSkinManager.SetSkinTheme");
    try {
        // The component itself gets only the owner's treatment here; its children follow when
        // allOwned is set. An exception in either step is logged and ends the skinning at that
        // point.
        SkinComponent(component, style);
        if (allOwned) ForEachOwnedComponent(component, [&](QObject* o) { SkinChildControl(o, style); });
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Skins one control the way the walk would, but without the try of SetSkinTheme, so an exception
// reaches the caller.
void TBaseSkinManager::SetComponentSkin(QObject* component, uint16_t style) {
    if (!component) return;
    SkinChildControl(component, style);
}

void TBaseSkinManager::SkinComponent(QObject* component, uint16_t) {
    auto* w = qobject_cast<QWidget*>(component);
    // Anything that is not an owner is left unchanged, yet SetSkinTheme still goes on to its
    // children.
    if (!w || !IsOwner(w)) return;
    SetFont(w, FontName(), FontSize());
    SetTextColor(w, FontColor());
}

void TBaseSkinManager::SkinChildControl(QObject* o, uint16_t style) {
    // The two style flags only hold back the size and colours of labels and the colours of speed
    // buttons; the font family is set regardless.
    const bool labelColours = !(style & kSkinStyleLabelFontOnly);
    const bool buttonColours = !(style & kSkinStyleKeepButtons);
    const QString name = FontName();
    // Read only by the kinds that show pictures (a service call each time).
    auto images = [] { return ImagesPath(); };

    // The first cast that matches wins, so the kit's classes stand before the Qt classes they
    // could derive from: TITSEdit before QLineEdit, TITSComboBox before QComboBox. With the Qt
    // branch first, such a control would get only the font family.
    if (auto* l = qobject_cast<QLabel*>(o)) {
        SetFontName(l, name);
        if (labelColours) {
            // With no fill of its own, the label lets its parent's background show through.
            l->setAutoFillBackground(false);
            QFont f = l->font();
            if (f.pointSize() != FontSize()) {
                f.setPointSize(FontSize());
                l->setFont(f);
            }
            SetTextColor(l, FontColor());
        }
    } else if (auto* e = qobject_cast<TITSEdit*>(o)) {
        SetFontName(e, name);
        SkinItsEdit(e);
    } else if (auto* ex = qobject_cast<lumaskin::TLumaskinEditEx*>(o)) {
        SetFont(ex, name, FontSize());
    } else if (auto* le = qobject_cast<lumaskin::TLumaskinEdit*>(o)) {
        // This edit keeps the fixed view font at 9 points, while TLumaskinEditEx above follows the
        // manager's font and size.
        SetFont(le, QString::fromUtf8(kViewFontName), 9);
    } else if (auto* edit = qobject_cast<QLineEdit*>(o)) {
        SetFontName(edit, name);
    } else if (auto* cb = qobject_cast<TITSCheckBox*>(o)) {
        SetFontName(cb, name);
        const std::string folder = images();
        // An empty folder must give empty paths, which LoadPicture answers with a null image;
        // otherwise the bare file name would be looked up.
        SkinItsCheck(cb, Color4(), Color5(), folder.empty() ? std::string() : folder + "MulSelect1.png",
                     folder.empty() ? std::string() : folder + "MulSelect2.png");
    } else if (auto* check = qobject_cast<QCheckBox*>(o)) {
        SetFontName(check, name);
    } else if (auto* combo = qobject_cast<TITSComboBox*>(o)) {
        SetFontName(combo, name);
        SkinItsCombo(combo, FontSize());
    } else if (auto* qc = qobject_cast<QComboBox*>(o)) {
        SetFontName(qc, name);
    } else if (auto* sb = qobject_cast<TITSSpeedButton*>(o)) {
        SetFontName(sb, name);
        if (buttonColours) {
            const int kind = KindOf(sb);
            std::array<vcl::TColor, 7> c{};
            // ButtonColor counts from 1 and the array from 0: c[0] takes colour 1, the face, and
            // c[6] colour 7, the hot track.
            for (int i = 0; i < 7; ++i) c[size_t(i)] = ButtonColor(i + 1, kind);
            SetSpeedButtonColors(sb, c);
            // The new caption no longer contains the searched text, so skinning the button again
            // does not resize it a second time. With kSkinStyleKeepButtons set, the caption stays
            // as well.
            if (type_ == stTavrin2 && sb->Caption().contains(QStringLiteral("请录入明细"))) {
                sb->SetCaption(QStringLiteral("详细信息..."));
                sb->resize(90, 26);
            }
        }
    } else if (auto* mb = qobject_cast<lumaskin::TModalSpeedButton*>(o)) {
        SetFontName(mb, name);
        if (buttonColours) {
            const int kind = KindOf(mb);
            std::array<vcl::TColor, 7> c{};
            for (int i = 0; i < 7; ++i) c[size_t(i)] = ButtonColor(i + 1, kind);
            // All seven colours are fetched, though SetModalButtonColors uses only colours 1, 3
            // and 4.
            SetModalButtonColors(mb, c);
            if (type_ == stTavrin2 && mb->Caption().contains(QStringLiteral("请录入明细"))) {
                mb->SetCaption(QStringLiteral("详细信息..."));
                mb->resize(90, 26);
            }
        }
    } else if (auto* button = qobject_cast<QPushButton*>(o)) {
        SetFontName(button, name);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(o)) {
        SetFontName(view, name);
    } else if (auto* rb = qobject_cast<TITSRadioButton*>(o)) {
        SetFontName(rb, name);
        const std::string folder = images();
        SkinItsRadio(rb, {14458233, Color4(), vcl::clWhite, vcl::clWhite, Color5()}, 15,
                     folder.empty() ? std::string() : folder + "SinSelect1.png",
                     folder.empty() ? std::string() : folder + "SinSelect2.png");
    } else if (auto* radio = qobject_cast<QRadioButton*>(o)) {
        SetFontName(radio, name);
    } else if (auto* sp = qobject_cast<lumaskin::TLumaskinPageControlSP*>(o)) {
        SetFontName(sp, name);
        SkinPageControlSP(sp);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(o)) {
        SetFontName(tabs, name);
    } else if (auto* panel = qobject_cast<kit::TPlovaPanel*>(o)) {
        // Panels are recognised by object name, so renaming either one in a form silently loses
        // its look. In the remaining run mode panels are not touched.
        if (type_ == stTavrin2 || type_ == stNSGL) {
            if (panel->objectName() == QLatin1String("pnl_Titile")) {
                QImage pic = LoadPicture(TitleBarPicture());
                // Without a picture the title panel keeps its present background and options.
                if (!pic.isNull()) {
                    panel->SetBackgroundPicture(pic);
                    panel->SetBackgroundOptions(kit::poStretch);
                }
            } else if (panel->objectName() == QLatin1String("pnl_bottom")) {
                panel->SetColor(BottomBarColor());
            }
        }
    } else if (auto* menu = qobject_cast<QMenu*>(o)) {
        // A menu gets no font here; its drawing is handed over as a whole.
        MakeMenuOwnerDrawn(menu);
    } else if (auto* img = qobject_cast<kit::TPlovaImage*>(o)) {
        if (type_ == stTavrin2 && img->objectName() == QLatin1String("imgSys")) {
            QImage pic = LoadPicture(TitleBarPicture());
            if (!pic.isNull()) img->SetPicture(pic);
        }
    }
}

std::string TSkinManager_DKDJ::TitleBarPicture() const {
    const std::string images = ImagesPath();
    // An empty answer makes LoadPicture return a null image, so the title bar stays as it is.
    return images.empty() ? std::string() : images + "TitleBar.png";
}

std::string TSkinManager_NSGL::TitleBarPicture() const {
    const std::string images = ImagesPath();
    return images.empty() ? std::string() : images + "Tavrin/Tavrin_PNL_TITLE.png";
}

// The path is built by a temporary TSkinManager_NSGL, so both modes show the same title picture
// and a change there applies to both.
std::string TSkinManager_Tavrin2::TitleBarPicture() const { return TSkinManager_NSGL().TitleBarPicture(); }

namespace {
// Colours 1..7 of the normal and the cancel kind.
vcl::TColor TypeButtonColor(int index, int kind, const std::array<vcl::TColor, 7>& normal,
                            const std::array<vcl::TColor, 7>& cancel) {
    // Colours are numbered from 1, and a number outside 1 to 7 answers 0 instead of reading past
    // the array. For example, index 3 with kind 2 reads cancel[2], which is 12038048 in
    // TSkinManager_DKDJ.
    if (index < 1 || index > 7) return 0;
    return kind == 2 ? cancel[size_t(index - 1)] : normal[size_t(index - 1)];
}
}  // namespace

// These are the colours SetSkinSchemeCtrls uses except for the sixth, the disabled text: 11842740
// here and 8882055 there. A change to the shared ones has to be made in both places.
vcl::TColor TSkinManager_DKDJ::ButtonColor(int index, int kind) const {
    return TypeButtonColor(index, kind, {13273922, 16433314, 12149006, 12354147, 16777215, 11842740, 16316920},
                           {12827307, 16433314, 12038048, 13232589, 16777215, 11842740, 16316920});
}

// The cancel kind has one colour for face, focus border, pressed and shadow, so only the hot
// track, equal to the normal kind's face, sets it apart under the mouse.
vcl::TColor TSkinManager_NSGL::ButtonColor(int index, int kind) const {
    return TypeButtonColor(index, kind, {6932860, 5282142, 6074733, 13421772, 13421772, 15066597, 6932860},
                           {12827307, 12827307, 12827307, 12827307, 13421772, 15066597, 6932860});
}

// The cancel colours differ from those of TSkinManager_NSGL only in the seventh, which again
// equals this manager's normal face.
vcl::TColor TSkinManager_Tavrin2::ButtonColor(int index, int kind) const {
    return TypeButtonColor(index, kind, {8176433, 7780399, 7253800, 13421772, 13421772, 15066597, 8176433},
                           {12827307, 12827307, 12827307, 12827307, 13421772, 15066597, 8176433});
}

// ---- the current manager -----------------------------------------------------

TSkinType CurrentSkinType() {
    // Tested first, so this mode wins if both tests should hold.
    if (IsTavrin2Mode()) return stTavrin2;
    if (IsTaxManagementMode()) return stNSGL;
    return stDKDJ;
}

namespace {
// One manager per type, made on first use (GUI thread only).
struct TSkinWarpManager {
    // Indexed by the TSkinType value, so the type's values must stay within 0 to 2; a further type
    // needs a larger array and its own case in Of.
    std::array<std::unique_ptr<TBaseSkinManager>, 3> managers;
    TBaseSkinManager& Of(TSkinType t) {
        auto& m = managers[size_t(t)];
        if (!m) {
            if (t == stTavrin2) m = std::make_unique<TSkinManager_Tavrin2>();
            else if (t == stNSGL) m = std::make_unique<TSkinManager_NSGL>();
            else m = std::make_unique<TSkinManager_DKDJ>();
        }
        return *m;
    }
};
TSkinWarpManager& Warp() {
    // Made at the first call and kept until the program ends, so references to its managers stay
    // valid.
    static TSkinWarpManager warp;
    return warp;
}
}  // namespace

// Ask again for each skinning rather than keeping the reference: a kept one stays valid but does
// not follow a change of run mode.
ISkinManage& GetSkinManage() { return Warp().Of(CurrentSkinType()); }

}  // namespace viewfw
