// The guide's settings that other modules make through its interface: the
// look of its elements, the buttons they add, showing without steps and the
// names of the control under the mouse.
#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <stdexcept>

#include "platform/winsys/paths.h"
#include "portal/shell/guide/fun_navigation.h"

namespace harrowport::guide {

namespace {

// A Windows colour (0x00BBGGRR) as opaque ARGB.
uint32_t IntfOpaqueArgb(int32_t bgr) {
    const uint32_t v = static_cast<uint32_t>(bgr);
    // Swaps red and blue and ignores the top byte: 0x00FF8000 (blue FF, green 80, red 00) becomes
    // 0xFF0080FF.
    return 0xFF000000u | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

void IntfTakeFont(const portal::TNavParams& from, TNavFont& to) {
    // A caller's font always has a face; an unnamed one keeps the face shown.
    if (!from.FontName.empty()) to.Name = from.FontName;
    // Taken even when zero or negative; MakeFont then uses 12 points.
    to.Size = from.FontSize;
    to.Color = IntfOpaqueArgb(from.FontColor);
}

// Replaces the settings as a whole, zeros included, except that a width or height of zero or less
// keeps the former one.
void IntfTakeParams(const portal::TNavParams& from, TParamsCfg& to) {
    to.VerAlign = from.VerAlign;
    to.HorAlign = from.HorAlign;
    to.X = from.X;
    to.Y = from.Y;
    if (from.Width > 0) to.Width = from.Width;
    if (from.Height > 0) to.Height = from.Height;
    // Not converted like the font colour: Draw expects the key with red in the lowest byte.
    to.KeyColor = static_cast<uint32_t>(from.KeyColor);
    to.AlphaBlend = from.AlphaBlend;
    to.Margins = {from.Margins[0], from.Margins[1], from.Margins[2], from.Margins[3]};
    to.ExtendRect = {from.ExtendRect[0], from.ExtendRect[1], from.ExtendRect[2], from.ExtendRect[3]};
    IntfTakeFont(from, to.Font);
}

// The picture is taken only when its file exists; else it stays.
void IntfTakePicture(const std::string& file, std::string& field, TGuidePicture& picture) {
    if (file.empty() || !winsys::FileExists(file)) return;
    field = file;
    // Reads the file only if another one is loaded, so repeating a setting costs no decoding.
    if (picture.File != file) picture.Load(file);
}

}  // namespace

// Like the other setters here, it only stores the settings; they show at the next Draw.
void TFunNavigation::SetMaskLayer(const std::string& file, const portal::TNavParams& params) {
    IntfTakePicture(file, content_.MaskImage, maskPic_);
    IntfTakeParams(params, content_.Mask);
}

void TFunNavigation::SetPointer(const std::string& file, const portal::TNavParams& params) {
    IntfTakePicture(file, content_.PointerImage, pointerPic_);
    IntfTakeParams(params, content_.Pointer);
}

void TFunNavigation::SetMessageBox(const std::string& file, const portal::TNavParams& params) {
    IntfTakePicture(file, content_.MessageBoxImage, msgBoxPic_);
    IntfTakeParams(params, content_.MessageBox);
    // The box's size, margins and font decide the line breaks, so the text has to be laid out
    // anew.
    layoutDirty_ = true;
}

void TFunNavigation::SetHighLight(const std::string& file, const portal::TNavParams& params) {
    IntfTakePicture(file, content_.HighLightImage, highlightPic_);
    IntfTakeParams(params, content_.HighLight);
}

void TFunNavigation::SetTitleStyle(const portal::TNavParams& params) {
    IntfTakeParams(params, content_.Title);
    // The title's height sets where the message begins, so both are laid out again.
    layoutDirty_ = true;
}

// Translates the interface's button into the guide's own state and hands it to the other overload.
// An empty font name keeps the default face.
bool TFunNavigation::AddButton(const portal::TNavButton& button) {
    TButtonState b;
    b.Action = button.Action;
    b.Caption = button.Caption;
    b.Container = button.Container;
    b.Layout.VerAlign = button.VerAlign;
    b.Layout.HorAlign = button.HorAlign;
    b.Layout.X = button.X;
    b.Layout.Y = button.Y;
    b.Layout.Width = button.Width;
    b.Layout.Height = button.Height;
    if (!button.FontName.empty()) b.Layout.Font.Name = button.FontName;
    b.Layout.Font.Size = button.FontSize;
    b.Layout.Font.Color = IntfOpaqueArgb(button.FontColor);
    b.Enabled = button.Enabled;
    b.Visible = button.Visible;
    b.Image = button.Image;
    b.OnCheck = button.OnCheck;
    b.OnClick = button.OnClick;
    return AddButton(std::move(b));
}

// Shows the overlay without a loaded guide. A null target means the first visible main window
// found; if there is none it throws before any state has changed.
void TFunNavigation::ShowOnWidget(QWidget* target) {
    if (!target) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMainWindow*>(w) && w->isVisible()) {
                target = w;
                break;
            }
        }
    }
    if (!target) throw std::runtime_error("向导中未设置目标窗口");
    SetTargetWidget(target);
    faceId_.clear();
    lastError_.clear();
    guideId_.clear();
    stepIndex_ = 0;
    // Must be set before Draw, which returns at once while the guide is not running.
    running_ = true;
    ShowOverlay();
    layoutDirty_ = true;
    Draw();
}

// All four results are cleared first, so they are empty when no control is found under the mouse.
void TFunNavigation::GetControlUnderCursor(std::string& classPath, std::string& findPath, std::string& menuPath,
                                           std::string& namePath) {
    classPath.clear();
    findPath.clear();
    menuPath.clear();
    namePath.clear();
    TControlUnder under;
    if (!ControlUnder(QCursor::pos(), under)) return;
    classPath = under.paths.classes;
    namePath = under.paths.names;
    findPath = under.findPath;
    menuPath = under.menuPath;
}

}  // namespace harrowport::guide
