// Menu node tree, the view menu maker and the simple JSON menu maker.
#include "portal/shell/nav/nav_menu_model.h"

#include <map>
#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/function_rights.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_funcs.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/nav/nav_visibility.h"
#include "portal/shell/viewmodel/orvix_polymer.h"

namespace harrowport {

namespace {

std::map<std::string, std::vector<TMenuConfigRecord>>& NavMenuConfigs() {
    static std::map<std::string, std::vector<TMenuConfigRecord>> configs;
    return configs;
}

NavFuncConfigLookup& NavFuncLookupStore() {
    static NavFuncConfigLookup lookup;
    return lookup;
}

NavMenuJsonHooks& NavJsonHooksStore() {
    static NavMenuJsonHooks hooks;
    return hooks;
}

bool NavMenuFileExists(const std::string& path) { return !path.empty() && winsys::FileExists(path); }

void NavMenuSetPicture(portal::IImageProperty* p, const std::string& file) {
    if (!file.empty()) p->SetImageFile(file);
    p->SetStretch(false);
    p->SetVisible(true);
}

// The value of the edition code in "code=name;" pairs; found tells whether
// the code was there at all.
std::string NavEditionName(const std::string& names, const std::string& edition, bool& found) {
    found = false;
    if (edition.empty()) return "";
    std::vector<std::string> items;
    portal::SplitStrToList(names, items, ';');
    for (const std::string& item : items) {
        size_t eq = item.find('=');
        if (eq != std::string::npos && winsys::Trim(item.substr(0, eq)) == edition) {
            found = true;
            return item.substr(eq + 1);
        }
    }
    return "";
}

std::string NavBaseAppCode() {
    const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo();
    return frame ? frame->appCode : std::string();
}

}  // namespace

void SetSubAppMenuConfig(const std::string& appCode, std::vector<TMenuConfigRecord> records) {
    NavMenuConfigs()[winsys::AsciiUpper(appCode)] = std::move(records);
}
void ClearSubAppMenuConfigs() { NavMenuConfigs().clear(); }
const std::vector<TMenuConfigRecord>* GetSubAppMenuConfig(const std::string& appCode) {
    auto it = NavMenuConfigs().find(winsys::AsciiUpper(appCode));
    return it == NavMenuConfigs().end() ? nullptr : &it->second;
}

void SetNavFuncConfigLookup(NavFuncConfigLookup lookup) { NavFuncLookupStore() = std::move(lookup); }
std::optional<TNavFuncConfig> LookupNavFuncConfig(const std::string& code) {
    if (NavFuncLookupStore()) return NavFuncLookupStore()(code);
    if (const orvix::TFuncNode* node = orvix::GetFuncConfigHash(orvix::ConvertToFuncCode(code)))
        return TNavFuncConfig{node->GetAPPCODE(), node->GetDISPLAY(), node->GetVISIBLE()};
    return std::nullopt;
}

// ---- TAppMenuNode ----

TAppMenuNode::TAppMenuNode()
    : backColor_(std::make_unique<portal::TBaseColorModel>()),
      icon_(std::make_unique<portal::TBaseImageModel>()),
      backImage_(std::make_unique<portal::TBaseImageModel>()),
      subMenuSign_(std::make_unique<portal::TBaseImageModel>()),
      font_(std::make_unique<portal::TBaseFontModel>()),
      execProp_(std::make_unique<portal::TExecPropModel>()) {
    execProp_->SetOwner(this);
}

TAppMenuNode::~TAppMenuNode() {
    if (parent_) {
        auto& siblings = parent_->children_;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == this) {
                siblings.erase(siblings.begin() + static_cast<long>(i));
                break;
            }
        parent_ = nullptr;
    }
    while (!children_.empty()) {
        TAppMenuNode* child = children_.back();
        child->parent_ = nullptr;
        children_.pop_back();
        delete child;
    }
}

int32_t TAppMenuNode::QueryInterface(std::string_view iid, void** out) {
    return portal::QueryIntfOf<portal::IAction, portal::IBaseViewModel>(this, iid, out);
}

TAppMenuNode* TAppMenuNode::AddChild() {
    auto* child = new TAppMenuNode();
    child->parent_ = this;
    child->parentId_ = id_;
    children_.push_back(child);
    return child;
}

void TAppMenuNode::DeleteChild(int index) {
    if (index < 0 || index >= GetChildCount()) return;
    delete children_[static_cast<size_t>(index)];  // the destructor detaches it
}

TAppMenuNode* TAppMenuNode::RemoveChild(int index) {
    if (index < 0 || index >= GetChildCount()) return nullptr;
    TAppMenuNode* child = children_[static_cast<size_t>(index)];
    children_.erase(children_.begin() + index);
    child->parent_ = nullptr;
    return child;
}

TAppMenuNode* TAppMenuNode::GetChild(int index) const {
    return index >= 0 && index < GetChildCount() ? children_[static_cast<size_t>(index)] : nullptr;
}
int TAppMenuNode::GetChildCount() const { return static_cast<int>(children_.size()); }

void TAppMenuNode::SetAppCode(const std::string& code) {
    if (code != appCode_) appCode_ = code;
}

void TAppMenuNode::SetExecProp(const svc::Ref<portal::IExecPropModel>& v) {
    if (!v) return;
    execProp_->SetEventType(v->GetEventType());
    execProp_->SetAppType(v->GetAppType());
    execProp_->SetAppCode(v->GetAppCode());
    execProp_->SetExecMode(v->GetExecMode());
    execProp_->SetParams(v->GetParams());
}

void TAppMenuNode::CopyStates(portal::TBaseImageModel& to, portal::IImageModel* v) {
    if (!v) return;
    to.CopyNormal(v->GetNormal().get());
    to.CopySelected(v->GetSelected().get());
    to.CopyDisable(v->GetDisable().get());
    to.CopyFocus(v->GetFocus().get());
}

void TAppMenuNode::Assign(TAppMenuNode* n) {
    if (!n) return;
    id_ = n->id_;
    enabled_ = n->enabled_;
    visible_ = n->visible_;
    showSpliter_ = n->showSpliter_;
    parentId_ = n->parentId_;
    displayName_ = n->displayName_;
    hint_ = n->hint_;
    comment_ = n->comment_;
    alwaysDisplay_ = n->alwaysDisplay_;
    displayIndex_ = n->displayIndex_;
    backColor_->Assign(n->backColor_.get());
    icon_->Assign(n->icon_.get());
    backImage_->Assign(n->backImage_.get());
    font_->Assign(n->font_.get());
    execProp_->Assign(n->execProp_.get());  // with the execution code, unlike SetExecProp
    top_ = n->top_;
    left_ = n->left_;
    right_ = n->right_;
    bottom_ = n->bottom_;
    width_ = n->width_;
    height_ = n->height_;
    color_ = n->color_;
    titleTop_ = n->titleTop_;
    titleLeft_ = n->titleLeft_;
    titleRight_ = n->titleRight_;
    titleBottom_ = n->titleBottom_;
}

void CopyMenuNodeTree(TAppMenuNode* source, TAppMenuNode* target) {
    if (!source || !target || source == target) return;
    for (int i = 0; i < source->GetChildCount(); ++i) {
        TAppMenuNode* from = source->GetChild(i);
        TAppMenuNode* copy = target->AddChild();
        copy->Assign(from);
        copy->SetParentID(target->GetID());
        copy->SetAppCode(from->AppCode());
        copy->SetLevel(target->Level() + 1);
        CopyMenuNodeTree(from, copy);
    }
}

void TAppMenuNode::AssignFromAction(portal::IAction* a) {
    if (!a) return;
    enabled_ = a->GetEnabled();
    visible_ = a->GetVisible();
    id_ = a->GetID();
    parentId_ = a->GetParentID();
    displayName_ = a->GetDisplayName();
    hint_ = a->GetHint();
    comment_ = a->GetComment();
    subMenuSign_->Assign(a->GetSubMenuSign().get());
    alwaysDisplay_ = a->GetAlwaysDisplay();
    displayIndex_ = a->GetDisplayIndex();
    backColor_->Assign(a->GetBackColor().get());
    icon_->Assign(a->GetIcon().get());
    backImage_->Assign(a->GetBackImage().get());
    font_->Assign(a->GetFont().get());
    // With the execution code the banners look a channel's entry up by.
    execProp_->Assign(a->GetExecProp().get());
    top_ = a->GetTopMargin();
    left_ = a->GetLeftMargin();
    right_ = a->GetRightMargin();
    bottom_ = a->GetBottomMargin();
    width_ = a->GetWidth();
    height_ = a->GetHeight();
}

// ---- TAppViewMenuModelMaker ----

TAppViewMenuModelMaker::TAppViewMenuModelMaker(std::string appCode) : appCode_(std::move(appCode)) {
    fontName_ = orvix::GetCustomSkinConfigParam("MenuDefaultFontName", "");
    fontSize_ = orvix::GetCustomSkinConfigParam("MenuDefaultFontSize", "10");
}

void TAppViewMenuModelMaker::Reset() {
    if (root_) {
        for (int i = root_->GetChildCount() - 1; i >= 0; --i) root_->DeleteChild(i);
        const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(appCode_);
        root_->SetDisplayName(info ? info->appName : std::string());
        root_->SetParent(nullptr);
        root_->SetLevel(-1);
    }
    nodes_.clear();
}

void TAppViewMenuModelMaker::BuildFromMenuConfig() {
    if (!GetSubAppMenuConfig(appCode_) || !root_) return;
    Expand(nullptr);
}

void TAppViewMenuModelMaker::Expand(TAppMenuNode* parent) {
    const std::vector<TMenuConfigRecord>* records = GetSubAppMenuConfig(appCode_);
    if (!records) return;
    std::string parentCode = parent ? parent->GetID() : std::string(kConstBaseMenuCode);
    // Index walk: the list is not changed while building.
    for (size_t i = 0; i < records->size(); ++i) {
        const TMenuConfigRecord& record = (*records)[i];
        if (record.parentCode != parentCode) continue;
        TAppMenuNode* node = NodeFromMenuConfig(record, parent);
        if (!node) continue;
        nodes_.push_back(node);
        Expand(node);
    }
}

TAppMenuNode* TAppViewMenuModelMaker::NodeFromMenuConfig(const TMenuConfigRecord& record, TAppMenuNode* parent) {
    int level = parent ? parent->Level() + 1 : 1;
    if (!parent) parent = root_;
    std::string code = record.menuCode;
    std::string name = record.displayName;
    std::string appCode;
    bool shown = true;
    std::optional<TNavFuncConfig> config = LookupNavFuncConfig(code);
    if (config) {
        appCode = config->appCode;
        if (!config->visible) shown = false;
    }
    std::string icon = basalt::GetSubAppPath(appCode_) + record.iconFile;
    bool found = false;
    std::string editionName = NavEditionName(record.editionNames, basalt::GetAppVerTypeCode(), found);
    if (found) name = editionName;
    if (!config && code.find(kConstNonFunctionMenuCode) == std::string::npos) return nullptr;
    // An entry the operator's role does not grant is not offered.
    if (config && !basalt::CheckFunctionCanUse(code)) return nullptr;

    TAppMenuNode* node = parent->AddChild();
    if (name.empty() && config) name = config->display;
    node->SetDisplayName(name);
    node->SetAppCode(appCode);
    node->SetID(code);
    std::string defaultIcon = basalt::GetSubAppPath(NavBaseAppCode()) + "Default.png";
    std::string file = !record.iconFile.empty() && NavMenuFileExists(icon) ? icon
                       : NavMenuFileExists(defaultIcon)                   ? defaultIcon
                                                                          : std::string();
    portal::TBaseImageModel* iconModel = node->IconModel();
    NavMenuSetPicture(iconModel->GetNormal().get(), file);
    NavMenuSetPicture(iconModel->GetSelected().get(), file);
    NavMenuSetPicture(iconModel->GetFocus().get(), file);
    NavMenuSetPicture(iconModel->GetDisable().get(), file);

    portal::TExecPropModel* exec = node->ExecPropModel();
    exec->SetEventType(1);
    exec->SetAppType(0);
    exec->SetExecMode(1);
    exec->SetAppCode(appCode);
    exec->SetExecCode(code);
    std::string params = exec->GetParams() + ";" + record.funcParams;
    params = portal::SetFuncParamsValue(params, "funccode", code);
    if (!record.detailTips.empty()) params = portal::SetFuncParamsValue(params, "DETAILTIPS", record.detailTips);
    exec->SetParams(params);
    if (!record.funcParams.empty()) orvix::WriteDebugLog("MENUFUNCPARAMS:" + record.funcParams);

    std::string backImage = portal::GetFuncParamsValue(params, "backimage");
    if (!backImage.empty()) {
        orvix::WriteDebugLog("Result.ExecProp.Params:" + params);
        // Under the sub-application's folder, as the icon; the function's own
        // application code may be empty.
        std::string path = basalt::GetSubAppPath(appCode_) + backImage;
        orvix::WriteDebugLog("sbackimage:" + path);
        if (NavMenuFileExists(path)) {
            portal::TBaseImageModel* back = node->BackImageModel();
            NavMenuSetPicture(back->GetNormal().get(), path);
            NavMenuSetPicture(back->GetSelected().get(), path);
            NavMenuSetPicture(back->GetFocus().get(), path);
            NavMenuSetPicture(back->GetDisable().get(), path);
        }
    }
    bool enabled = shown && CheckExecPropVisible(exec);
    node->SetEnabled(enabled);
    node->SetVisible(enabled);
    node->SetLevel(level);
    node->SetComment(code);
    if (!fontName_.empty()) {
        node->FontModel()->SetName(fontName_);
        int size = 10;
        try {
            size_t used = 0;
            size = std::stoi(fontSize_, &used);
            if (used != fontSize_.size()) size = 10;
        } catch (const std::exception&) {
            size = 10;
        }
        node->FontModel()->SetSize(size);
    }
    return node;
}

void TAppViewMenuModelMaker::BuildFromMenusViewModel() {
    if (!menusViewModel_ || !root_) return;
    ExpandView(nullptr);
}

void TAppViewMenuModelMaker::ExpandView(TAppMenuNode* parent) {
    std::string parentId = parent ? parent->GetID() : std::string();
    try {
        svc::Ref<portal::IActionList> list = menusViewModel_->GetMenus();
        if (!list) return;
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            svc::Ref<portal::IAction> action = list->GetItem(i);
            if (!action || action->GetParentID() != parentId) continue;
            TAppMenuNode* node = NodeFromAction(action.get(), parent);
            if (!node) continue;
            nodes_.push_back(node);
            ExpandView(node);
        }
    } catch (const std::exception&) {
        // A broken level ends quietly; the levels above go on.
    }
}

TAppMenuNode* TAppViewMenuModelMaker::NodeFromAction(portal::IAction* action, TAppMenuNode* parent) {
    if (!action) return nullptr;
    int level = parent ? parent->Level() + 1 : 1;
    if (!parent) parent = root_;
    svc::Ref<portal::IExecPropModel> exec = action->GetExecProp();
    std::string fc = exec ? portal::GetFuncParamsValue(exec->GetParams(), "funccode") : std::string();
    bool shown = true;
    if (!fc.empty()) {
        if (action->GetAlwaysDisplay()) action->SetVisible(true);
        std::optional<TNavFuncConfig> config = LookupNavFuncConfig(fc);
        if (config && !config->visible) shown = action->GetAlwaysDisplay();
    }
    action->SetEnabled(shown && harrowport::CheckExecPropVisible(exec.get()));
    action->SetVisible(action->GetAlwaysDisplay() ? true : action->GetEnabled());
    TAppMenuNode* node = parent->AddChild();
    node->AssignFromAction(action);
    node->SetLevel(level);
    node->SetComment(fc);
    return node;
}

TAppMenuNode* TAppViewMenuModelMaker::FindNode(const std::string& id) const {
    if (id.empty() || !root_) return nullptr;
    std::function<TAppMenuNode*(TAppMenuNode*)> search = [&](TAppMenuNode* node) -> TAppMenuNode* {
        for (int i = 0; i < node->GetChildCount(); ++i) {
            TAppMenuNode* child = node->GetChild(i);
            if (child->GetID() == id) return child;
            if (TAppMenuNode* found = search(child)) return found;
        }
        return nullptr;
    };
    return search(root_);
}

bool TAppViewMenuModelMaker::CheckExecPropVisible(portal::IExecPropModel* model) const {
    return harrowport::CheckExecPropVisible(model);
}

// ---- TSimpleMenuMakerImpl ----

void SetNavMenuJsonHooks(NavMenuJsonHooks hooks) { NavJsonHooksStore() = std::move(hooks); }

std::string TSimpleMenuMakerImpl::TreeToJson(TAppMenuNode* root, const std::string& appCode) {
    nlohmann::json array = nlohmann::json::array();
    std::function<void(TAppMenuNode*)> write = [&](TAppMenuNode* node) {
        for (int i = 0; i < node->GetChildCount(); ++i) {
            TAppMenuNode* child = node->GetChild(i);
            if (!child->GetVisible()) continue;
            std::string app = child->ExecPropModel()->GetAppCode();
            array.push_back({{"Id", child->GetID()},
                             {"Name", child->GetDisplayName()},
                             {"FuncCode", child->GetComment()},
                             {"ParentId", child->GetParentID()},
                             {"Icon", child->IconModel()->GetNormal()->GetImageFile()},
                             {"AppCode", app.empty() ? appCode : app},
                             {"include_appmenu",
                              portal::GetFuncParamsValue(child->ExecPropModel()->GetParams(), "include_appmenu")}});
            write(child);
        }
    };
    if (root) write(root);
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void TSimpleMenuMakerImpl::MakeMenuJson(const std::string& appCode, const std::string& viewId, std::string& out) {
    out = "[]";
    if (appCode.empty()) return;
    lastAppCode_ = appCode;
    const NavMenuJsonHooks& hooks = NavJsonHooksStore();
    if (!hooks.createSubAppView) {
        orvix::WriteDebugLog("MakeMenuJson: 子系统视图容器未提供");
        return;
    }
    if (!hooks.createSubAppView(appCode, viewId)) return;
    try {
        TAppMenuNode root;
        TAppViewMenuModelMaker maker(appCode);
        maker.SetRoot(&root);
        maker.Reset();
        try {
            if (hooks.isMainView && hooks.isMainView(appCode, viewId)) {
                maker.BuildFromMenuConfig();
            } else {
                // A channel's menus come from the view-model bridge unless
                // the container hands them over itself.
                maker.SetMenusViewModel(hooks.menusView ? hooks.menusView(appCode, viewId)
                                                        : GetPolymer().GetVelquartMenusView(
                                                              basalt::GetSubAppPath(appCode), viewId));
                maker.BuildFromMenusViewModel();
            }
        } catch (const std::exception&) {
            // What was built so far is written.
        }
        out = TreeToJson(&root, appCode);
    } catch (const std::exception&) {
    }
}

bool TSimpleMenuMakerImpl::GetChannelsJson(const std::string&, std::string& out) {
    const NavMenuJsonHooks& hooks = NavJsonHooksStore();
    if (!hooks.channelsJson) {
        orvix::WriteDebugLog("GetChannelsJson: 频道数据未提供");
        return false;
    }
    return hooks.channelsJson(out);
}

TSimpleMenuMakerImpl& GetSimpleMenuMaker() {
    static TSimpleMenuMakerImpl maker;
    return maker;
}

}  // namespace harrowport
