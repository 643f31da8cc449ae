// The module library's view-model objects: entries, entry lists, the bottom
// switch and the three root view models (navigator, menus of a channel, menu
// bar). Each creates its sub-objects with itself, so no getter of an
// interface ever answers empty; the last release never frees an object.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "portal/common/view_model_define.h"

namespace keelhub {

using TColorModel = portal::TBaseColorModel;
using TImageProperty = portal::TBaseImageProperty;
using TImageModel = portal::TBaseImageModel;
using TFontModule = portal::TBaseFontModel;

// A sub-object slot: the object created with the owner, and the reference
// the getter answers (a setter replaces the reference, the own object stays
// alive with its owner).
template <class Intf, class Impl>
class TOwnedSlot {
public:
    TOwnedSlot() : own_(std::make_unique<Impl>()), ref_(own_.get()) {}
    svc::Ref<Intf> Get() const { return ref_; }
    void Set(const svc::Ref<Intf>& v) { ref_ = v; }

private:
    std::unique_ptr<Impl> own_;
    svc::Ref<Intf> ref_;
};

// The IBaseViewModel part of an element.
template <class Intf>
class TBaseViewModelOf : public portal::TCustomInfObject, public Intf {
public:
    svc::Ref<portal::IColorModel> GetBackColor() override { return backColor_.Get(); }
    svc::Ref<portal::IImageModel> GetBackImage() override { return backImage_.Get(); }
    bool GetEnabled() override { return enabled_; }
    int32_t GetHeight() override { return height_; }
    bool GetVisible() override { return visible_; }
    int32_t GetWidth() override { return width_; }
    void SetBackColor(const svc::Ref<portal::IColorModel>& v) override { backColor_.Set(v); }
    void SetBackImage(const svc::Ref<portal::IImageModel>& v) override { backImage_.Set(v); }
    void SetEnabled(bool v) override { enabled_ = v; }
    void SetHeight(int32_t v) override { height_ = v; }
    void SetVisible(bool v) override { visible_ = v; }
    void SetWidth(int32_t v) override { width_ = v; }

private:
    TOwnedSlot<portal::IColorModel, TColorModel> backColor_;
    TOwnedSlot<portal::IImageModel, TImageModel> backImage_;
    bool enabled_ = false, visible_ = false;
    int32_t width_ = 0, height_ = 0;
};

// The IPanel part of a container.
template <class Intf>
class TPanelOf : public TBaseViewModelOf<Intf> {
public:
    uint8_t GetHAlign() override { return halign_; }
    uint8_t GetVAlign() override { return valign_; }
    int32_t GetTop() override { return top_; }
    int32_t GetLeft() override { return left_; }
    void SetHAlign(uint8_t v) override { halign_ = v; }
    void SetVAlign(uint8_t v) override { valign_ = v; }
    void SetTop(int32_t v) override { top_ = v; }
    void SetLeft(int32_t v) override { left_ = v; }

private:
    uint8_t halign_ = 0, valign_ = 0;
    int32_t top_ = 0, left_ = 0;
};

class TAction : public TBaseViewModelOf<portal::IAction> {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::IAction, portal::IBaseViewModel>(this, iid, out);
    }
    std::string GetID() override { return id_; }
    std::string GetDisplayName() override { return displayName_; }
    bool GetStateFlag() override { return stateFlag_; }
    std::string GetParentID() override { return parentId_; }
    int32_t GetDisplayIndex() override { return displayIndex_; }
    std::string GetComment() override { return comment_; }
    bool GetAlwaysDisplay() override { return alwaysDisplay_; }
    svc::Ref<portal::IExecPropModel> GetExecProp() override { return execProp_.Get(); }
    svc::Ref<portal::IFont> GetFont() override { return font_.Get(); }
    std::string GetHint() override { return hint_; }
    svc::Ref<portal::IImageModel> GetIcon() override { return icon_.Get(); }
    int32_t GetTopMargin() override { return margins_[0]; }
    int32_t GetLeftMargin() override { return margins_[1]; }
    int32_t GetRightMargin() override { return margins_[2]; }
    int32_t GetBottomMargin() override { return margins_[3]; }
    int32_t GetTitleTopMargin() override { return titleMargins_[0]; }
    int32_t GetTitleLeftMargin() override { return titleMargins_[1]; }
    int32_t GetTitleRightMargin() override { return titleMargins_[2]; }
    int32_t GetTitleBottomMargin() override { return titleMargins_[3]; }
    uint8_t GetIconLayout() override { return iconLayout_; }
    svc::Ref<portal::IImageModel> GetSubMenuSign() override { return subMenuSign_.Get(); }
    bool GetShowSpliter() override { return showSpliter_; }
    void SetID(const std::string& v) override { id_ = v; }
    void SetParentID(const std::string& v) override { parentId_ = v; }
    void SetDisplayName(const std::string& v) override { displayName_ = v; }
    void SetStateFlag(bool v) override { stateFlag_ = v; }
    void SetDisplayIndex(int32_t v) override { displayIndex_ = v; }
    void SetComment(const std::string& v) override { comment_ = v; }
    void SetAlwaysDisplay(bool v) override { alwaysDisplay_ = v; }
    void SetExecProp(const svc::Ref<portal::IExecPropModel>& v) override { execProp_.Set(v); }
    void SetFont(const svc::Ref<portal::IFont>& v) override { font_.Set(v); }
    void SetHint(const std::string& v) override { hint_ = v; }
    void SetIcon(const svc::Ref<portal::IImageModel>& v) override { icon_.Set(v); }
    void SetTopMargin(int32_t v) override { margins_[0] = v; }
    void SetLeftMargin(int32_t v) override { margins_[1] = v; }
    void SetRightMargin(int32_t v) override { margins_[2] = v; }
    void SetBottomMargin(int32_t v) override { margins_[3] = v; }
    void SetTitleTopMargin(int32_t v) override { titleMargins_[0] = v; }
    void SetTitleLeftMargin(int32_t v) override { titleMargins_[1] = v; }
    void SetTitleRightMargin(int32_t v) override { titleMargins_[2] = v; }
    void SetTitleBottomMargin(int32_t v) override { titleMargins_[3] = v; }
    void SetIconLayout(uint8_t v) override { iconLayout_ = v; }
    void SetSubMenuSign(const svc::Ref<portal::IImageModel>& v) override { subMenuSign_.Set(v); }
    void SetShowSpliter(bool v) override { showSpliter_ = v; }
    int32_t GetColor() override { return color_; }
    void SetColor(int32_t v) override { color_ = v; }

private:
    std::string id_, displayName_, parentId_, comment_, hint_;
    bool stateFlag_ = false, alwaysDisplay_ = false, showSpliter_ = false;
    int32_t displayIndex_ = 0, color_ = 0;
    int32_t margins_[4] = {0, 0, 0, 0};
    int32_t titleMargins_[4] = {0, 0, 0, 0};
    uint8_t iconLayout_ = 0;
    TOwnedSlot<portal::IExecPropModel, portal::TExecPropModel> execProp_;
    TOwnedSlot<portal::IFont, TFontModule> font_;
    TOwnedSlot<portal::IImageModel, TImageModel> icon_;
    TOwnedSlot<portal::IImageModel, TImageModel> subMenuSign_;
};

// Entries in order plus the five decoration entries. The list holds a
// reference to each entry; an entry it created is freed when the list and
// every caller have let it go, so a caller's reference outlives a Clear.
class TActionList : public TPanelOf<portal::IActionList> {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::IActionList, portal::IPanel, portal::IBaseViewModel>(this, iid, out);
    }
    svc::Ref<portal::IAction> GetArrow() override { return &arrow_; }
    svc::Ref<portal::IAction> GetConfigButton() override { return &configButton_; }
    svc::Ref<portal::IAction> GetDefault() override { return &default_; }
    svc::Ref<portal::IAction> GetMoreButton() override { return &moreButton_; }
    svc::Ref<portal::IAction> GetSpliter() override { return &spliter_; }
    svc::Ref<portal::IAction> GetItem(int32_t index) override;
    std::string GetMiniWindowSkin() override { return miniWindowSkin_; }
    void SetMiniWindowSkin(const std::string& v) override { miniWindowSkin_ = v; }
    svc::Ref<portal::IAction> NewAction() override;
    void Clear() override;
    void Delete(int32_t index) override;
    int32_t IndexOf(const std::string& id) override;
    int32_t GetCount() override { return static_cast<int32_t>(items_.size()); }
    // Appends an existing entry; throws std::runtime_error("新增失败. ID已经存在.")
    // when an entry with the same ID (ignoring case) is present.
    void AddAction(const svc::Ref<portal::IAction>& action);

private:
    std::vector<svc::Ref<portal::IAction>> items_;
    TAction arrow_, configButton_, default_, moreButton_, spliter_;
    std::string miniWindowSkin_;
};

class TSwitchAction : public portal::TCustomInfObject, public portal::ISwitchAction {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::ISwitchAction>(this, iid, out);
    }
    svc::Ref<portal::IAction> GetExpanded() override { return &expanded_; }
    svc::Ref<portal::IAction> GetCollapsed() override { return &collapsed_; }
    svc::Ref<portal::IImageModel> GetAdvtImage() override { return &advtImage_; }

private:
    TAction expanded_, collapsed_;
    TImageModel advtImage_;
};

class TNavigatorViewModel : public TPanelOf<portal::INavigatorViewModel> {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::INavigatorViewModel, portal::IPanel, portal::IBaseViewModel>(this, iid, out);
    }
    svc::Ref<portal::IActionList> GetChannelPanel() override { return &channel_; }
    svc::Ref<portal::IActionList> GetToolbarPanel() override { return &toolbar_; }
    svc::Ref<portal::IActionList> GetOtherToolPanel() override { return &otherTool_; }
    svc::Ref<portal::IImageModel> GetLogo() override { return &logo_; }
    svc::Ref<portal::IImageModel> GetLeftBackground() override { return &left_; }
    svc::Ref<portal::IImageModel> GetCenterBackground() override { return &center_; }
    svc::Ref<portal::IImageModel> GetRightBackground() override { return &right_; }
    svc::Ref<portal::IActionList> GetSysbarPanel() override { return &sysbar_; }
    std::string GetAppBannerClass() override { return bannerClass_; }
    void SetAppBannerClass(const std::string& v) { bannerClass_ = v; }

private:
    TActionList channel_, toolbar_, otherTool_, sysbar_;
    TImageModel logo_, left_, center_, right_;
    std::string bannerClass_;
};

class TMenusViewModel : public TPanelOf<portal::IMenusViewModel> {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::IMenusViewModel, portal::IPanel, portal::IBaseViewModel>(this, iid, out);
    }
    svc::Ref<portal::IActionList> GetMenus() override { return &menus_; }
    svc::Ref<portal::IAction> GetDefaultAction() override { return &default_; }

private:
    TAction default_;
    TActionList menus_;
};

class TMenuBarViewModel : public TPanelOf<portal::IMenuBarViewModel> {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::IMenuBarViewModel, portal::IPanel, portal::IBaseViewModel>(this, iid, out);
    }
    svc::Ref<portal::IImageProperty> GetCaption() override { return &caption_; }
    svc::Ref<portal::IAction> GetCaptionAction() override { return &captionAction_; }
    svc::Ref<portal::IActionList> GetCaptionBar() override { return &captionBar_; }
    svc::Ref<portal::IImageModel> GetBodyBar() override { return &bodyBar_; }
    svc::Ref<portal::ISwitchAction> GetBottomBar() override { return &bottomBar_; }

private:
    TImageProperty caption_;
    TAction captionAction_;
    TActionList captionBar_;
    TAction spare_;  // created with the bar; no operation hands it out
    TImageModel bodyBar_;
    TSwitchAction bottomBar_;
};

}  // namespace keelhub
