// The copy operations of the shared view-model classes.
#include "portal/common/view_model_define.h"

namespace portal {

// Copies values between view-model objects through their interfaces, so the source may be any
// implementation. A null source leaves the target untouched. The picture model passes the work
// down to its four states, either whole through Assign or in part through CopyState.
void TBaseColorModel::Assign(IColorModel* s) {
    if (!s) return;
    color_ = s->GetColor();
    start_ = s->GetGradientColorStart();
    end_ = s->GetGradientColorEnd();
}

void TBaseImageProperty::Assign(IImageProperty* s) {
    if (!s) return;
    file_ = s->GetImageFile();
    width_ = s->GetWidth();
    height_ = s->GetHeight();
    stretch_ = s->GetStretch();
    tile_ = s->GetTile();
    transparent_ = s->GetTransparent();
    visible_ = s->GetVisible();
    left_ = s->GetLeftMargin();
    top_ = s->GetTopMargin();
    right_ = s->GetRightMargin();
    bottom_ = s->GetBottomMargin();
}

// The states exist from construction on, so the getters and copies can use them without a null
// check.
TBaseImageModel::TBaseImageModel()
    : normal_(std::make_unique<TBaseImageProperty>()),
      selected_(std::make_unique<TBaseImageProperty>()),
      disable_(std::make_unique<TBaseImageProperty>()),
      focus_(std::make_unique<TBaseImageProperty>()) {}

void TBaseImageModel::Assign(IImageModel* s) {
    if (!s) return;
    // The temporary reference lives until the end of the statement, which keeps the raw pointer
    // valid during the copy.
    normal_->Assign(s->GetNormal().get());
    selected_->Assign(s->GetSelected().get());
    disable_->Assign(s->GetDisable().get());
    focus_->Assign(s->GetFocus().get());
}

// Serves the four public Copy methods; margins and state colour keep their old values in the
// target.
void TBaseImageModel::CopyState(TBaseImageProperty& to, IImageProperty* s) {
    if (!s) return;
    to.SetImageFile(s->GetImageFile());
    to.SetWidth(s->GetWidth());
    to.SetHeight(s->GetHeight());
    to.SetStretch(s->GetStretch());
    to.SetTile(s->GetTile());
    to.SetVisible(s->GetVisible());
    to.SetTransparent(s->GetTransparent());
}

void TBaseFontModel::Assign(IFont* s) {
    if (!s) return;
    name_ = s->GetName();
    size_ = s->GetSize();
    color_ = s->GetColor();
    bold_ = s->GetBold();
    italic_ = s->GetItalic();
    underline_ = s->GetUnderline();
}

void TExecPropModel::Assign(IExecPropModel* s) {
    if (!s) return;
    eventType_ = s->GetEventType();
    appType_ = s->GetAppType();
    appCode_ = s->GetAppCode();
    execCode_ = s->GetExecCode();
    params_ = s->GetParams();
    execMode_ = s->GetExecMode();
}

}  // namespace portal
