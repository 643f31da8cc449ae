// The menu tree of a sub-application view (TAppMenuNode, an IAction with
// parent and children), the maker that builds it from the sub-application's
// menu configuration or from a menus view model, and the simple menu maker
// that writes a tree as a flat JSON array for other modules.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/portal/view_model_intf.h"
#include "platform/orvixlib/orvix_services.h"
#include "portal/common/view_model_define.h"

namespace harrowport {

// Parent code of the first-level menu records, and the marker a menu code
// carries when it is a folder with no function behind it.
inline constexpr const char* kConstBaseMenuCode = "0";
inline constexpr const char* kConstNonFunctionMenuCode = "NOFUNC";

// One record of a sub-application's menu configuration.
struct TMenuConfigRecord {
    std::string menuCode;
    std::string displayName;
    std::string parentCode;
    std::string iconFile;      // relative to the sub-application folder
    std::string editionNames;  // "50=name;100=name;" pairs
    std::string detailTips;
    std::string funcParams;
};
// The container hands the menu configuration of each sub-application here.
void SetSubAppMenuConfig(const std::string& appCode, std::vector<TMenuConfigRecord> records);
// The configurations last as long as the process; clearing them is a seam
// only tests need.
void ClearSubAppMenuConfigs();
// Null when the sub-application has no menu list.
const std::vector<TMenuConfigRecord>* GetSubAppMenuConfig(const std::string& appCode);

// The part of a function configuration entry the menus read.
struct TNavFuncConfig {
    std::string appCode;  // APPCODE
    std::string display;  // DISPLAY
    bool visible = true;  // VISIBLE
};
// The container's function configuration; by default OrvixLib's function
// configuration, whose nodes carry each entry's APPCODE, DISPLAY and VISIBLE.
// The program keeps that default; replacing it is a seam only tests need.
using NavFuncConfigLookup = std::function<std::optional<TNavFuncConfig>(const std::string& code)>;
void SetNavFuncConfigLookup(NavFuncConfigLookup lookup);
std::optional<TNavFuncConfig> LookupNavFuncConfig(const std::string& code);

// One node of a menu tree. The tree owns its nodes: counting references
// taken through IAction never frees a node.
class TAppMenuNode : public portal::TCustomInfObject, public portal::IAction {
public:
    TAppMenuNode();
    ~TAppMenuNode() override;
    int32_t QueryInterface(std::string_view iid, void** out) override;

    // Tree.
    TAppMenuNode* AddChild();
    void DeleteChild(int index);
    // Detaches the child without freeing it; the caller owns it afterwards.
    TAppMenuNode* RemoveChild(int index);
    TAppMenuNode* GetChild(int index) const;
    int GetChildCount() const;
    TAppMenuNode* Parent() const { return parent_; }
    const std::string& AppCode() const { return appCode_; }
    void SetAppCode(const std::string& code);
    int Level() const { return level_; }
    void SetLevel(int level) { level_ = level; }
    void SetParent(TAppMenuNode* parent) { parent_ = parent; }
    void Assign(TAppMenuNode* node);
    void AssignFromAction(portal::IAction* action);
    portal::TExecPropModel* ExecPropModel() { return execProp_.get(); }
    portal::TBaseImageModel* IconModel() { return icon_.get(); }
    portal::TBaseImageModel* BackImageModel() { return backImage_.get(); }
    portal::TBaseFontModel* FontModel() { return font_.get(); }

    // IBaseViewModel
    svc::Ref<portal::IColorModel> GetBackColor() override { return backColor_.get(); }
    svc::Ref<portal::IImageModel> GetBackImage() override { return backImage_.get(); }
    bool GetEnabled() override { return enabled_; }
    int32_t GetHeight() override { return height_; }
    bool GetVisible() override { return visible_; }
    int32_t GetWidth() override { return width_; }
    void SetBackColor(const svc::Ref<portal::IColorModel>& v) override { backColor_->Assign(v.get()); }
    // Copied like the icon: the four states' pictures, not their margins.
    void SetBackImage(const svc::Ref<portal::IImageModel>& v) override { CopyStates(*backImage_, v.get()); }
    void SetEnabled(bool v) override { enabled_ = v; }
    void SetHeight(int32_t v) override { height_ = v; }
    void SetVisible(bool v) override { visible_ = v; }
    void SetWidth(int32_t v) override { width_ = v; }
    // IAction
    std::string GetID() override { return id_; }
    std::string GetDisplayName() override { return displayName_; }
    bool GetStateFlag() override { return flag_ != 0; }
    std::string GetParentID() override { return parentId_; }
    int32_t GetDisplayIndex() override { return displayIndex_; }
    std::string GetComment() override { return comment_; }
    bool GetAlwaysDisplay() override { return alwaysDisplay_; }
    svc::Ref<portal::IExecPropModel> GetExecProp() override { return execProp_.get(); }
    svc::Ref<portal::IFont> GetFont() override { return font_.get(); }
    std::string GetHint() override { return hint_; }
    svc::Ref<portal::IImageModel> GetIcon() override { return icon_.get(); }
    int32_t GetTopMargin() override { return top_; }
    int32_t GetLeftMargin() override { return left_; }
    int32_t GetRightMargin() override { return right_; }
    int32_t GetBottomMargin() override { return bottom_; }
    int32_t GetTitleTopMargin() override { return titleTop_; }
    int32_t GetTitleLeftMargin() override { return titleLeft_; }
    int32_t GetTitleRightMargin() override { return titleRight_; }
    int32_t GetTitleBottomMargin() override { return titleBottom_; }
    uint8_t GetIconLayout() override { return iconLayout_; }
    svc::Ref<portal::IImageModel> GetSubMenuSign() override { return subMenuSign_.get(); }
    bool GetShowSpliter() override { return showSpliter_; }
    void SetID(const std::string& v) override { id_ = v; }
    void SetParentID(const std::string& v) override { parentId_ = v; }
    void SetDisplayName(const std::string& v) override { displayName_ = v; }
    void SetStateFlag(bool v) override { flag_ = v ? 1 : 0; }
    void SetDisplayIndex(int32_t v) override { displayIndex_ = v; }
    void SetComment(const std::string& v) override { comment_ = v; }
    void SetAlwaysDisplay(bool v) override { alwaysDisplay_ = v; }
    // Copies event type, application type and code, execution mode and
    // parameters; not the execution code.
    void SetExecProp(const svc::Ref<portal::IExecPropModel>& v) override;
    void SetFont(const svc::Ref<portal::IFont>& v) override { font_->Assign(v.get()); }
    void SetHint(const std::string& v) override { hint_ = v; }
    void SetIcon(const svc::Ref<portal::IImageModel>& v) override { CopyStates(*icon_, v.get()); }
    void SetTopMargin(int32_t v) override { top_ = v; }
    void SetLeftMargin(int32_t v) override { left_ = v; }
    void SetRightMargin(int32_t v) override { right_ = v; }
    void SetBottomMargin(int32_t v) override { bottom_ = v; }
    void SetTitleTopMargin(int32_t v) override { titleTop_ = v; }
    void SetTitleLeftMargin(int32_t v) override { titleLeft_ = v; }
    void SetTitleRightMargin(int32_t v) override { titleRight_ = v; }
    void SetTitleBottomMargin(int32_t v) override { titleBottom_ = v; }
    void SetIconLayout(uint8_t v) override { iconLayout_ = v; }
    void SetSubMenuSign(const svc::Ref<portal::IImageModel>& v) override { subMenuSign_->Assign(v.get()); }
    void SetShowSpliter(bool v) override { showSpliter_ = v; }
    int32_t GetColor() override { return color_; }
    void SetColor(int32_t v) override { color_ = v; }

private:
    static void CopyStates(portal::TBaseImageModel& to, portal::IImageModel* from);

    std::string appCode_;
    TAppMenuNode* parent_ = nullptr;
    std::vector<TAppMenuNode*> children_;
    bool enabled_ = true, visible_ = true;
    int level_ = -1;
    std::string id_, parentId_, displayName_, hint_, comment_;
    uint8_t flag_ = 0;
    bool alwaysDisplay_ = false;
    int32_t displayIndex_ = 0;
    std::unique_ptr<portal::TBaseColorModel> backColor_;
    std::unique_ptr<portal::TBaseImageModel> icon_, backImage_, subMenuSign_;
    std::unique_ptr<portal::TBaseFontModel> font_;
    std::unique_ptr<portal::TExecPropModel> execProp_;
    int32_t top_ = 0, left_ = 0, right_ = 0, bottom_ = 0, width_ = 0, height_ = 0;
    uint8_t iconLayout_ = 0;
    bool showSpliter_ = false;
    int32_t color_ = 0;
    int32_t titleRight_ = 0, titleBottom_ = 0, titleTop_ = 0, titleLeft_ = 0;
};

// Copies every child of source, with its whole subtree, as a new child of
// target; each copy lies one level below its new parent.
void CopyMenuNodeTree(TAppMenuNode* source, TAppMenuNode* target);

// Builds the menu tree of one sub-application view.
class TAppViewMenuModelMaker {
public:
    // appCode names the sub-application whose information and menu
    // configuration the maker reads (basalt::GetpSubAppInfo).
    explicit TAppViewMenuModelMaker(std::string appCode);
    void SetRoot(TAppMenuNode* root) { root_ = root; }
    TAppMenuNode* Root() const { return root_; }
    void Reset();
    void BuildFromMenuConfig();
    void BuildFromMenusViewModel();
    TAppMenuNode* FindNode(const std::string& id) const;
    bool CheckExecPropVisible(portal::IExecPropModel* model) const;
    void SetMenusViewModel(svc::Ref<portal::IMenusViewModel> model) { menusViewModel_ = std::move(model); }
    const std::vector<TAppMenuNode*>& Nodes() const { return nodes_; }
    const std::string& MenuDefaultFontName() const { return fontName_; }
    const std::string& MenuDefaultFontSize() const { return fontSize_; }

private:
    void Expand(TAppMenuNode* parent);
    TAppMenuNode* NodeFromMenuConfig(const TMenuConfigRecord& record, TAppMenuNode* parent);
    void ExpandView(TAppMenuNode* parent);
    TAppMenuNode* NodeFromAction(portal::IAction* action, TAppMenuNode* parent);

    TAppMenuNode* root_ = nullptr;
    std::string appCode_;
    std::vector<TAppMenuNode*> nodes_;
    std::string fontName_, fontSize_ = "10";
    svc::Ref<portal::IMenusViewModel> menusViewModel_;
};

// What the simple menu maker asks of the container.
struct NavMenuJsonHooks {
    // True when the container has (or could create) the view.
    std::function<bool(const std::string& appCode, const std::string& viewId)> createSubAppView;
    // True when (appCode, viewId) is the sub-application's main view.
    std::function<bool(const std::string& appCode, const std::string& viewId)> isMainView;
    // The menus view model of a channel view; unset: the view-model bridge's
    // GetVelquartMenusView over the sub-application's folder.
    std::function<svc::Ref<portal::IMenusViewModel>(const std::string& appCode, const std::string& viewId)>
        menusView;
    // The JSON text of the main navigator's channels.
    std::function<bool(std::string& json)> channelsJson;
};
void SetNavMenuJsonHooks(NavMenuJsonHooks hooks);

// Writes a view's menu tree as a flat JSON array of
// {"Id","Name","FuncCode","ParentId","Icon","AppCode","include_appmenu"}.
class TSimpleMenuMakerImpl final : public orvix::TAbstractSimpleMenuMaker {
public:
    // "[]" for an empty code or an unknown view; an invisible node is left
    // out with its whole subtree.
    void MakeMenuJson(const std::string& appCode, const std::string& viewId, std::string& out) override;
    bool GetChannelsJson(const std::string& ignored, std::string& out) override;
    // Writes the visible part of a built tree (pre-order).
    static std::string TreeToJson(TAppMenuNode* root, const std::string& appCode);

private:
    std::string lastAppCode_;
};
// The single maker; the program installs it as the runtime's SimpleMenuMaker.
TSimpleMenuMakerImpl& GetSimpleMenuMaker();

}  // namespace harrowport
