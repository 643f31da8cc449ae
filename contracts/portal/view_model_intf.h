// The view-model interfaces that the module library builds from its
// view-model XML and hands to the shell: navigator, menus, menu bar and the
// values inside them. GUIDs, parents and the order of the operations are a
// contract between Keelhub and Harrowport; texts are UTF-8.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/services/interface.h"

namespace portal {

class IColorModel;
class IImageProperty;
class IImageModel;
class IFont;
class IExecPropModel;
class IAction;
class IActionList;
class ISwitchAction;

// Colours are Windows colour values (0x00BBGGRR); alignments and layouts
// are one-byte codes.
class IColorModel : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{D6726247-9A21-48FD-8F93-D081F547B8DC}";
    virtual int32_t GetColor() = 0;
    virtual int32_t GetGradientColorStart() = 0;
    virtual int32_t GetGradientColorEnd() = 0;
    virtual void SetColor(int32_t value) = 0;
    virtual void SetGradientColorStart(int32_t value) = 0;
    virtual void SetGradientColorEnd(int32_t value) = 0;

protected:
    ~IColorModel() = default;
};

// The picture of one visual state.
class IImageProperty : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{8ADB4F46-D912-485D-99B6-F9632D813470}";
    virtual int32_t GetHeight() = 0;
    virtual std::string GetImageFile() = 0;
    virtual int32_t GetStateColor() = 0;
    virtual bool GetStretch() = 0;
    virtual bool GetTile() = 0;
    virtual bool GetTransparent() = 0;
    virtual bool GetVisible() = 0;
    virtual int32_t GetWidth() = 0;
    virtual void SetHeight(int32_t value) = 0;
    virtual void SetImageFile(const std::string& value) = 0;
    virtual void SetStateColor(int32_t value) = 0;
    virtual void SetStretch(bool value) = 0;
    virtual void SetTile(bool value) = 0;
    virtual void SetTransparent(bool value) = 0;
    virtual void SetVisible(bool value) = 0;
    virtual void SetWidth(int32_t value) = 0;
    virtual int32_t GetLeftMargin() = 0;
    virtual void SetLeftMargin(int32_t value) = 0;
    virtual int32_t GetTopMargin() = 0;
    virtual void SetTopMargin(int32_t value) = 0;
    virtual int32_t GetRightMargin() = 0;
    virtual void SetRightMargin(int32_t value) = 0;
    virtual int32_t GetBottomMargin() = 0;
    virtual void SetBottomMargin(int32_t value) = 0;

protected:
    ~IImageProperty() = default;
};

// A picture in four states. Alignments: horizontal 0 left, 1 centre,
// 2 right; vertical 0 top, 1 centre, 2 bottom.
class IImageModel : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{20648099-0A50-406F-9459-EFCD808CD81E}";
    virtual svc::Ref<IImageProperty> GetDisable() = 0;
    virtual svc::Ref<IImageProperty> GetFocus() = 0;
    virtual svc::Ref<IImageProperty> GetNormal() = 0;
    virtual svc::Ref<IImageProperty> GetSelected() = 0;
    virtual uint8_t GetHAlign() = 0;
    virtual uint8_t GetVAlign() = 0;
    virtual void SetHAlign(uint8_t value) = 0;
    virtual void SetVAlign(uint8_t value) = 0;

protected:
    ~IImageModel() = default;
};

class IFont : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{D40286E4-5961-4A85-977A-D61FC7946BD4}";
    virtual bool GetBold() = 0;
    virtual int32_t GetColor() = 0;
    virtual bool GetItalic() = 0;
    virtual std::string GetName() = 0;
    virtual int32_t GetSize() = 0;
    virtual bool GetUnderline() = 0;
    virtual void SetBold(bool value) = 0;
    virtual void SetColor(int32_t value) = 0;
    virtual void SetItalic(bool value) = 0;
    virtual void SetName(const std::string& value) = 0;
    virtual void SetSize(int32_t value) = 0;
    virtual void SetUnderline(bool value) = 0;

protected:
    ~IFont() = default;
};

// What an entry executes. Params: "name=value" pairs, each closed by ";".
class IExecPropModel : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{4EE90A7C-D807-44C9-A758-9DE5C4D7000B}";
    virtual uint8_t GetAppType() = 0;
    virtual std::string GetAppCode() = 0;
    virtual std::string GetExecCode() = 0;
    virtual uint8_t GetExecMode() = 0;
    virtual std::string GetParams() = 0;
    virtual uint8_t GetEventType() = 0;
    virtual void SetAppType(uint8_t value) = 0;
    virtual void SetAppCode(const std::string& value) = 0;
    virtual void SetExecMode(uint8_t value) = 0;
    virtual void SetParams(const std::string& value) = 0;
    virtual void SetEventType(uint8_t value) = 0;
    virtual void SetExecCode(const std::string& value) = 0;

protected:
    ~IExecPropModel() = default;
};

// Common base of every visual element.
class IBaseViewModel : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{AF2A6CD0-629C-4392-A726-2B135E4A8178}";
    virtual svc::Ref<IColorModel> GetBackColor() = 0;
    virtual svc::Ref<IImageModel> GetBackImage() = 0;
    virtual bool GetEnabled() = 0;
    virtual int32_t GetHeight() = 0;
    virtual bool GetVisible() = 0;
    virtual int32_t GetWidth() = 0;
    virtual void SetBackColor(const svc::Ref<IColorModel>& value) = 0;
    virtual void SetBackImage(const svc::Ref<IImageModel>& value) = 0;
    virtual void SetEnabled(bool value) = 0;
    virtual void SetHeight(int32_t value) = 0;
    virtual void SetVisible(bool value) = 0;
    virtual void SetWidth(int32_t value) = 0;

protected:
    ~IBaseViewModel() = default;
};

// Placement of a container. The shell reads horizontal alignment 2 as
// right-aligned and every other value as left-aligned.
class IPanel : public IBaseViewModel {
public:
    static constexpr const char* kIID = "{EB6BABA7-A5EE-4726-9478-103BF03B095D}";
    virtual uint8_t GetHAlign() = 0;
    virtual uint8_t GetVAlign() = 0;
    virtual int32_t GetTop() = 0;
    virtual int32_t GetLeft() = 0;
    virtual void SetHAlign(uint8_t value) = 0;
    virtual void SetVAlign(uint8_t value) = 0;
    virtual void SetTop(int32_t value) = 0;
    virtual void SetLeft(int32_t value) = 0;

protected:
    ~IPanel() = default;
};

// One button or menu entry. Getters first, then the setters in their own
// order (SetParentID before SetDisplayName), the colour pair last.
class IAction : public IBaseViewModel {
public:
    static constexpr const char* kIID = "{C7CD941E-D119-42CC-B7AF-1886D9C53E62}";
    virtual std::string GetID() = 0;
    virtual std::string GetDisplayName() = 0;
    virtual bool GetStateFlag() = 0;
    virtual std::string GetParentID() = 0;
    virtual int32_t GetDisplayIndex() = 0;
    virtual std::string GetComment() = 0;
    virtual bool GetAlwaysDisplay() = 0;
    virtual svc::Ref<IExecPropModel> GetExecProp() = 0;
    virtual svc::Ref<IFont> GetFont() = 0;
    virtual std::string GetHint() = 0;
    virtual svc::Ref<IImageModel> GetIcon() = 0;
    virtual int32_t GetTopMargin() = 0;
    virtual int32_t GetLeftMargin() = 0;
    virtual int32_t GetRightMargin() = 0;
    virtual int32_t GetBottomMargin() = 0;
    virtual int32_t GetTitleTopMargin() = 0;
    virtual int32_t GetTitleLeftMargin() = 0;
    virtual int32_t GetTitleRightMargin() = 0;
    virtual int32_t GetTitleBottomMargin() = 0;
    virtual uint8_t GetIconLayout() = 0;
    virtual svc::Ref<IImageModel> GetSubMenuSign() = 0;
    virtual bool GetShowSpliter() = 0;
    virtual void SetID(const std::string& value) = 0;
    virtual void SetParentID(const std::string& value) = 0;
    virtual void SetDisplayName(const std::string& value) = 0;
    virtual void SetStateFlag(bool value) = 0;
    virtual void SetDisplayIndex(int32_t value) = 0;
    virtual void SetComment(const std::string& value) = 0;
    virtual void SetAlwaysDisplay(bool value) = 0;
    virtual void SetExecProp(const svc::Ref<IExecPropModel>& value) = 0;
    virtual void SetFont(const svc::Ref<IFont>& value) = 0;
    virtual void SetHint(const std::string& value) = 0;
    virtual void SetIcon(const svc::Ref<IImageModel>& value) = 0;
    virtual void SetTopMargin(int32_t value) = 0;
    virtual void SetLeftMargin(int32_t value) = 0;
    virtual void SetRightMargin(int32_t value) = 0;
    virtual void SetBottomMargin(int32_t value) = 0;
    virtual void SetTitleTopMargin(int32_t value) = 0;
    virtual void SetTitleLeftMargin(int32_t value) = 0;
    virtual void SetTitleRightMargin(int32_t value) = 0;
    virtual void SetTitleBottomMargin(int32_t value) = 0;
    virtual void SetIconLayout(uint8_t value) = 0;
    virtual void SetSubMenuSign(const svc::Ref<IImageModel>& value) = 0;
    virtual void SetShowSpliter(bool value) = 0;
    virtual int32_t GetColor() = 0;
    virtual void SetColor(int32_t value) = 0;

protected:
    ~IAction() = default;
};

// One bar of entries with the five decoration entries that style it.
class IActionList : public IPanel {
public:
    static constexpr const char* kIID = "{87B3C406-CB47-4BF3-9750-C0B2A8098811}";
    virtual svc::Ref<IAction> GetArrow() = 0;
    virtual svc::Ref<IAction> GetConfigButton() = 0;
    virtual svc::Ref<IAction> GetDefault() = 0;
    virtual svc::Ref<IAction> GetMoreButton() = 0;
    virtual svc::Ref<IAction> GetSpliter() = 0;
    // The entry at 0..Count-1; throws std::out_of_range outside.
    virtual svc::Ref<IAction> GetItem(int32_t index) = 0;
    virtual std::string GetMiniWindowSkin() = 0;
    virtual void SetMiniWindowSkin(const std::string& value) = 0;
    // A new empty entry appended at the end.
    virtual svc::Ref<IAction> NewAction() = 0;
    virtual void Clear() = 0;
    virtual void Delete(int32_t index) = 0;
    // First entry whose ID equals id ignoring case, -1 when none.
    virtual int32_t IndexOf(const std::string& id) = 0;
    virtual int32_t GetCount() = 0;

protected:
    ~IActionList() = default;
};

// The header banner of the shell.
class INavigatorViewModel : public IPanel {
public:
    static constexpr const char* kIID = "{AF00A519-772E-4FD1-9DBE-FE68D6A94C83}";
    virtual svc::Ref<IActionList> GetChannelPanel() = 0;
    virtual svc::Ref<IActionList> GetToolbarPanel() = 0;
    virtual svc::Ref<IActionList> GetOtherToolPanel() = 0;
    virtual svc::Ref<IImageModel> GetLogo() = 0;
    virtual svc::Ref<IImageModel> GetLeftBackground() = 0;
    virtual svc::Ref<IImageModel> GetCenterBackground() = 0;
    virtual svc::Ref<IImageModel> GetRightBackground() = 0;
    virtual svc::Ref<IActionList> GetSysbarPanel() = 0;
    virtual std::string GetAppBannerClass() = 0;

protected:
    ~INavigatorViewModel() = default;
};

// The expand/collapse switch at the bottom of the menu bar.
class ISwitchAction : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{2F68B933-9249-4D33-A9FD-DC9EA7CC9204}";
    virtual svc::Ref<IAction> GetExpanded() = 0;
    virtual svc::Ref<IAction> GetCollapsed() = 0;
    virtual svc::Ref<IImageModel> GetAdvtImage() = 0;

protected:
    ~ISwitchAction() = default;
};

// The left menu bar of a sub-application.
class IMenuBarViewModel : public IPanel {
public:
    static constexpr const char* kIID = "{47B67FE9-F575-496B-A4B9-424F1666B76C}";
    virtual svc::Ref<IImageProperty> GetCaption() = 0;
    virtual svc::Ref<IAction> GetCaptionAction() = 0;
    virtual svc::Ref<IActionList> GetCaptionBar() = 0;
    virtual svc::Ref<IImageModel> GetBodyBar() = 0;
    virtual svc::Ref<ISwitchAction> GetBottomBar() = 0;

protected:
    ~IMenuBarViewModel() = default;
};

// The menu tree of one channel: one flat list, the tree given by ParentID.
class IMenusViewModel : public IPanel {
public:
    static constexpr const char* kIID = "{05812A81-B92C-47E2-9739-F3EE92544AD0}";
    virtual svc::Ref<IActionList> GetMenus() = 0;
    virtual svc::Ref<IAction> GetDefaultAction() = 0;

protected:
    ~IMenusViewModel() = default;
};

}  // namespace portal
