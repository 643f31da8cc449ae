// The navigation dispatch: view-model pieces into banner controls, entry
// reactions by event type and reserved identifier, the channel pop-up, the
// industry drop-down and the one dispatch of the process.
#include "portal/shell/nav/nav_dispatch.h"

#include <ctime>
#include <exception>
#include <fstream>
#include <iterator>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/skin.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_image_path.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/nav/nav_company.h"
#include "portal/shell/nav/nav_visibility.h"

namespace harrowport {

namespace {

// The one owner of the process's dispatch. It starts empty, is filled by GetNavigateDispatch, and
// can be filled again after FreeNavigateDispatch has emptied it.
std::unique_ptr<TNavigateDispatch>& NavDispatchSlot() {
    static std::unique_ptr<TNavigateDispatch> dispatch;
    return dispatch;
}

// An empty path counts as missing without asking the file system, so a lookup that found nothing
// can be passed straight in.
bool NavDispatchExists(const std::string& path) { return !path.empty() && winsys::FileExists(path); }

// The file under the folder, as the portal runtime's image-path lookup finds it.
std::string NavDispatchFullPath(const std::string& folder, const std::string& file) {
    return orvix::GetExistsFullImagePath(folder, file);
}

// The local date as eight digits, year first, which fit the 16-byte buffer with their terminator.
// LearnCenterClick stores this form and NavDispatchLearnCenterUnread compares it, so both must
// keep using it.
std::string NavDispatchToday() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d", &tm);
    return buf;
}

std::string NavDispatchMicroApp() {
    const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
    return micro ? micro->appCode : std::string();
}

// The model's byte means 1 for centre and 2 for right; every other value, 0 included, falls to
// left. The vertical form below follows the same scheme, with bottom for 2 and top for the rest.
TNavHAlign NavDispatchHAlign(uint8_t v) {
    return v == 1 ? TNavHAlign::Center : v == 2 ? TNavHAlign::Right : TNavHAlign::Left;
}
TNavVAlign NavDispatchVAlign(uint8_t v) {
    return v == 1 ? TNavVAlign::Center : v == 2 ? TNavVAlign::Bottom : TNavVAlign::Top;
}

// A null font comes back with set left as the struct has it and nothing copied. ApplyMenuItem
// tests that flag, so an action without a font does not overwrite the font already in the style.
TNavFont NavDispatchFont(portal::IFont* font) {
    TNavFont f;
    if (!font) return f;
    f.set = true;
    f.name = font->GetName();
    f.size = font->GetSize();
    f.color = font->GetColor();
    f.bold = font->GetBold();
    f.italic = font->GetItalic();
    f.underline = font->GetUnderline();
    return f;
}

// Both sides are put in upper case, so "orvix-home" matches "ORVIX-HOME". Only ASCII letters are
// folded, which is enough for the reserved identifiers.
bool NavDispatchIs(const std::string& id, const char* reserved) {
    return winsys::AsciiUpper(id) == winsys::AsciiUpper(reserved);
}

// The stored mark is the day of the last visit. Any other day, or no mark, counts as unread, so
// the tips picture can come back on the next day.
bool NavDispatchLearnCenterUnread() {
    std::string mark = basalt::GetSubAppUserConfigParam(NavDispatchMicroApp(), "HasRead", "learnCenter", "");
    return mark.empty() || winsys::AsciiUpper(mark) != winsys::AsciiUpper(NavDispatchToday());
}

// Returns a path only if a picture is configured and its file exists. An empty result tells
// ApplyMenuItem to keep the entry's own icons.
std::string NavDispatchLearnTips() {
    std::string app = NavDispatchMicroApp();
    std::string value = basalt::GetSubAppIndividuationParam(app, "LearnCenterTipsImg", "");
    if (value.empty()) return "";
    std::string path = NavDispatchFullPath(basalt::GetSubAppPath(app), value);
    return NavDispatchExists(path) ? path : std::string();
}

}  // namespace

TNavigateDispatch::TNavigateDispatch() : company_(DefaultNavCompanyHooks()) {}
TNavigateDispatch::~TNavigateDispatch() = default;

int32_t TNavigateDispatch::QueryInterface(std::string_view iid, void** out) {
    return portal::QueryIntfOf<IBaseBannerDeal>(this, iid, out);
}

// Builds the dispatch on the first call and returns the same object afterwards. The reference is
// good until FreeNavigateDispatch.
TNavigateDispatch& GetNavigateDispatch() {
    auto& slot = NavDispatchSlot();
    if (!slot) slot = std::make_unique<TNavigateDispatch>();
    return *slot;
}

// The unique_ptr destroys the dispatch here whatever references were handed out, and the models in
// execProps_ go with it. Banner items and callers must have finished with it before.
void FreeNavigateDispatch() { NavDispatchSlot().reset(); }

// ---- Pictures ----

TNavPicture TNavigateDispatch::IconPicture(portal::IImageProperty* picture, bool withAppPathFallback) {
    // The file is tried as a path of its own, then under the image folder, and, when the caller
    // allows it, under the application folder. The first that exists wins.
    TNavPicture p;
    if (!picture) return p;
    std::string file = picture->GetImageFile();
    std::string path;
    if (NavDispatchExists(winsys::ToNativePath(file))) {
        path = winsys::ToNativePath(file);
    } else if (NavDispatchExists(NavDispatchFullPath(imageFolder_, file))) {
        path = NavDispatchFullPath(imageFolder_, file);
    } else if (withAppPathFallback && NavDispatchExists(NavDispatchFullPath(orvix::GetAppPath(), file))) {
        path = NavDispatchFullPath(orvix::GetAppPath(), file);
    }
    // Copied before the test for a missing file, so a picture without a file still carries the
    // model's visibility, which ApplyMenuItem turns into iconVisible.
    p.visible = picture->GetVisible();
    if (path.empty()) return p;
    p.file = path;
    p.stretch = picture->GetStretch() ? TNavStretch::StretchAll : TNavStretch::None;
    p.repeat = picture->GetTile() ? TNavRepeat::RepeatAll : TNavRepeat::None;
    p.vAlign = TNavVAlign::Center;
    p.transparent = picture->GetTransparent();
    return p;
}

TNavPicture TNavigateDispatch::BackgroundPicture(portal::IImageProperty* picture) {
    // Works like IconPicture but has no step for the application folder, and leaves the visible
    // flag at its default. With no file found the result is an untouched TNavPicture.
    TNavPicture p;
    if (!picture) return p;
    std::string file = picture->GetImageFile();
    std::string path;
    if (NavDispatchExists(winsys::ToNativePath(file)))
        path = winsys::ToNativePath(file);
    else if (NavDispatchExists(NavDispatchFullPath(imageFolder_, file)))
        path = NavDispatchFullPath(imageFolder_, file);
    if (path.empty()) return p;
    p.file = path;
    p.stretch = picture->GetStretch() ? TNavStretch::StretchAll : TNavStretch::None;
    p.repeat = picture->GetTile() ? TNavRepeat::RepeatAll : TNavRepeat::None;
    // Only a picture that is neither stretched nor tiled needs a place of its own, and it goes to
    // the top centre.
    if (!picture->GetStretch() && !picture->GetTile()) {
        p.hAlign = TNavHAlign::Center;
        p.vAlign = TNavVAlign::Top;
    }
    p.transparent = picture->GetTransparent();
    return p;
}

void TNavigateDispatch::ResolveImagePath(const std::string& folder, const std::string& file, std::string& fullPath) {
    // 1. The skin's own logo.
    std::string logo = orvix::GetCustomSkinConfigParam("CorvaneLogo", "");
    // A logo set by the skin goes before whatever the model names, looked for under the given
    // folder and then under the application folder. If neither file exists, the model's own file
    // is tried as if no logo were set.
    if (!logo.empty()) {
        std::string candidate = NavDispatchFullPath(folder, logo);
        if (!NavDispatchExists(candidate)) candidate = NavDispatchFullPath(orvix::GetAppPath(), logo);
        if (NavDispatchExists(candidate)) {
            fullPath = candidate;
            return;
        }
    }
    // 2. The file under the folder.
    std::string candidate = NavDispatchFullPath(folder, file);
    if (NavDispatchExists(candidate)) {
        fullPath = candidate;
        return;
    }
    // 3. Product-type form "type=file;default=file;".
    // The type and its folder come from the first portal record that names
    // a type: the current micro portal, the default one, then the record of
    // run-time posture 1.
    std::string productType, baseFolder;
    // Without a current micro portal productType stays empty and the whole product step is passed
    // over. With one, a search that finds no type still goes on, as "default" with the caller's
    // folder.
    if (basalt::GetMicroPortalInfo()) {
        for (const basalt::MicroPortalInfo* p : {basalt::GetMicroPortalInfo(), basalt::GetDefaultMicroPortalInfo(),
                                                 basalt::GetPortalInfoByRTPosture(1)}) {
            const basalt::SubAppInfo* info = p ? basalt::GetpSubAppInfo(p->appCode) : nullptr;
            // A missing portal, sub-application or data record each counts as naming no type, and
            // the loop moves on to the next record.
            std::string type = info && info->dataVO ? info->dataVO->getStringParameter("ProductType", "") : "";
            if (type.empty()) continue;
            productType = type;
            // The folder must come from the same record as the type, because the file name chosen
            // for a type is looked up below that application's root.
            baseFolder = orvix::GetAppPath() + winsys::ToNativePath(info->rootPath);
            break;
        }
        if (productType.empty()) {
            productType = "default";
            baseFolder = folder;
        }
    }
    if (!productType.empty()) {
        // With "A=x.png;default=y.png;" the type A gives x.png, and a type B, which has no entry,
        // gives y.png. The result is taken only if the file exists.
        std::string value = portal::GetFuncParamsValue(file, productType);
        if (value.empty()) value = portal::GetFuncParamsValue(file, "default");
        if (!value.empty() && NavDispatchExists(NavDispatchFullPath(baseFolder, value))) {
            fullPath = NavDispatchFullPath(baseFolder, value);
            return;
        }
    }
    // 4. Edition form "normal,mul,agency".
    std::string name = winsys::ExtractFileName(candidate);
    if (name.find(',') != std::string::npos) {
        std::vector<std::string> cols;
        size_t start = 0;
        // Empty columns are kept so that the positions hold: "n.png,,a.png" gives three columns,
        // the middle one empty.
        while (true) {
            size_t comma = name.find(',', start);
            cols.push_back(name.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        // From "n.png,m.png,a.png" edition 50 takes m.png, edition 100 takes a.png, and the others
        // take n.png. A column that is missing or empty falls back to the first.
        std::string chosen = cols[0];
        std::string edition = basalt::GetAppVerTypeCode();
        if (edition == "50" && cols.size() > 1 && !cols[1].empty()) chosen = cols[1];
        if (edition == "100" && cols.size() > 2 && !cols[2].empty()) chosen = cols[2];
        // This step does not test the file; ApplyImage does so after the call.
        fullPath = winsys::JoinPath(winsys::ExtractFileDir(candidate), chosen);
    }
}

int TNavigateDispatch::ApplyContainer(INavControl* control, portal::IPanel* model) {
    if (!control || !model) return 0;
    // The banner area in the main window follows the model's height as well as the control, so the
    // two stay equally high.
    if (mainWindow_) mainWindow_->SetBannerAreaHeight(model->GetHeight());
    control->SetBounds(model->GetWidth(), model->GetHeight());
    control->SetEnabled(model->GetEnabled());
    control->SetVisible(model->GetVisible());
    svc::Ref<portal::IColorModel> color = model->GetBackColor();
    // Colour 0 counts as not set, and the control then keeps the colour it has.
    if (color && color->GetColor() != 0) control->SetColor(color->GetColor());
    return 0;
}

void TNavigateDispatch::ApplyImage(INavImage* image, portal::IImageModel* model) {
    if (!image || !model) return;
    svc::Ref<portal::IImageProperty> normal = model->GetNormal();
    if (!normal) return;
    std::string path;
    ResolveImagePath(imageFolder_, normal->GetImageFile(), path);
    // A path that does not exist gets one more lookup without a folder. If that fails too, the
    // method returns before it touches the image, which keeps its present picture and size.
    if (!NavDispatchExists(path)) path = NavDispatchFullPath("", path);
    if (!NavDispatchExists(path)) return;
    if (!image->Load(path)) return;
    image->SetLook(normal->GetTransparent(), normal->GetStretch(), normal->GetVisible());
    // A width of 999 is a marker and not a size: the image keeps the width it has after Load, only
    // the height is taken from the model, and the banner's left shape is collapsed. Load therefore
    // has to come first.
    if (normal->GetWidth() == 999) {
        if (banner_) banner_->CollapseLeftShape();
        image->SetSize(image->Width(), normal->GetHeight());
    } else {
        image->SetSize(normal->GetWidth(), normal->GetHeight());
    }
}

void TNavigateDispatch::ApplyPanelBackground(INavPanel* panel, portal::IImageModel* model) {
    if (!panel || !model) return;
    svc::Ref<portal::IImageProperty> normal = model->GetNormal();
    if (!normal) return;
    std::string path = NavDispatchFullPath(imageFolder_, normal->GetImageFile());
    // A missing file leaves the panel's present background alone, while the visibility below is
    // applied in either case.
    if (NavDispatchExists(path)) panel->SetBackground(path, normal->GetTransparent(), normal->GetStretch());
    panel->SetVisible(normal->GetVisible());
}

// ---- Menu bars and items ----

void TNavigateDispatch::SetMenuBarTransparent(INavMenuBar* bar) {
    if (bar) bar->Fill().transparent = true;
}

// Copies the source into a model that belongs to the dispatch and is filed under its owner. The
// returned pointer is borrowed and ends when the same owner is filled again or released. A null
// source gives a model with its default values, so the result is not null.
portal::TExecPropModel* TNavigateDispatch::NewExecProp(portal::IExecPropModel* source, void* owner) {
    auto model = std::make_unique<portal::TExecPropModel>();
    model->SetOwner(owner);
    if (source) {
        model->SetEventType(source->GetEventType());
        model->SetAppType(source->GetAppType());
        model->SetAppCode(source->GetAppCode());
        model->SetExecMode(source->GetExecMode());
        model->SetParams(source->GetParams());
    }
    // Taken before the move, since the unique_ptr is empty afterwards.
    portal::TExecPropModel* raw = model.get();
    execProps_[owner] = std::move(model);  // a refilled owner's old model goes
    return raw;
}

void TNavigateDispatch::ReleaseExecProp(void* owner) {
    // Belongs at the end of an item's life: it drops the model whose pointer the item carries in
    // its fill. An owner without a model is no error, as erase then does nothing.
    execProps_.erase(owner);
    // The kept learning-centre entry must not outlive its item.
    if (owner && owner == static_cast<void*>(learnCenterItem_)) learnCenterItem_ = nullptr;
}

void TNavigateDispatch::SetNavigatorViewModel(svc::Ref<portal::INavigatorViewModel> model) {
    // The remembered values are dropped only for a different model. Setting the same one again
    // must keep them, because by then earlier fills have written over the actions' own visible
    // flags.
    if (model.get() != navigator_.get()) declaredVisible_.clear();
    navigator_ = std::move(model);
}

namespace {
std::string NavDispatchActionIdentity(portal::IAction* action) {
    svc::Ref<portal::IExecPropModel> exec = action->GetExecProp();
    std::string identity = action->GetID();
    // The unit separator keeps the joined fields apart, so that id "ab" with code "c" does not
    // read the same as id "a" with code "bc".
    identity += '\x1f';
    if (exec) identity += exec->GetAppCode() + '\x1f' + exec->GetParams();
    return identity;
}
}  // namespace

// Returns the visibility an action had when it was first seen, although fills write their result
// into the same flag later. An action declared visible and then hidden by a check still gives true
// here. It must run before the first SetVisible on an action, or the written value would be
// remembered as the declared one.
bool TNavigateDispatch::DeclaredVisible(portal::IAction* action) {
    std::string identity = NavDispatchActionIdentity(action);
    auto found = declaredVisible_.find(action);
    // The map is keyed by address, and an address can be used again by a new action. A different
    // identity shows this, and the value is then recorded afresh.
    if (found == declaredVisible_.end() || found->second.identity != identity) {
        bool current = action->GetVisible();
        declaredVisible_[action] = NavDeclaredVisible{std::move(identity), current};
        return current;
    }
    return found->second.declared;
}

void TNavigateDispatch::ApplyMenuItem(INavMenuItem* item, portal::IAction* action, int padding) {
    if (!item || !action) return;
    // Puts the declared value back, so that the check near the end does not start from the result
    // of the last fill.
    action->SetVisible(DeclaredVisible(action));
    TNavMenuItemFill& f = item->Fill();
    f.visible = false;
    f.name = action->GetID();
    f.title = action->GetDisplayName();
    f.hint = action->GetHint();
    svc::Ref<portal::IExecPropModel> exec = action->GetExecProp();
    // The item is the owner key, so a refill replaces the model of the fill before. Even an action
    // without execution properties gets a model.
    f.data = NewExecProp(exec.get(), item);
    f.enabled = action->GetEnabled();
    f.showDivider = action->GetShowSpliter();
    TNavGlyphLayout layout;
    // 1 puts the glyph on the left, 2 at the bottom, 3 on the right; 0 and any other value put it
    // on top.
    switch (action->GetIconLayout()) {
        case 1: layout = TNavGlyphLayout::GlyphLeft; break;
        case 2: layout = TNavGlyphLayout::GlyphBottom; break;
        case 3: layout = TNavGlyphLayout::GlyphRight; break;
        default: layout = TNavGlyphLayout::GlyphTop; break;
    }
    svc::Ref<portal::IImageModel> icon = action->GetIcon();
    svc::Ref<portal::IImageModel> back = action->GetBackImage();
    // Maps a style index to the model's picture, with selected as the remaining case. The loop
    // below uses the same index for f.styles, so both have to keep one order of states.
    auto iconOf = [&](int state) -> svc::Ref<portal::IImageProperty> {
        if (!icon) return nullptr;
        switch (state) {
            case nsNormal: return icon->GetNormal();
            case nsDisable: return icon->GetDisable();
            case nsFocused: return icon->GetFocus();
            default: return icon->GetSelected();
        }
    };
    auto backOf = [&](int state) -> svc::Ref<portal::IImageProperty> {
        if (!back) return nullptr;
        switch (state) {
            case nsNormal: return back->GetNormal();
            case nsDisable: return back->GetDisable();
            case nsFocused: return back->GetFocus();
            default: return back->GetSelected();
        }
    };
    // The style has a single size for both bar directions, so the larger side is taken: an action
    // of 80 by 70 gives 80.
    int size = std::max(action->GetWidth(), action->GetHeight());
    TNavFont font = NavDispatchFont(action->GetFont().get());
    for (int s = 0; s < 4; ++s) {
        TNavItemStyle& st = f.styles[s];
        st.iconHAlign = TNavHAlign::Center;
        st.iconVAlign = TNavVAlign::Center;
        st.borderWidth = 0;
        st.titleCentered = true;
        st.margins.top = 0;
        st.titleMargins.top = 0;
        st.glyphLayout = layout;
        svc::Ref<portal::IImageProperty> pic = iconOf(s);
        st.transparent = pic ? pic->GetTransparent() : false;
        st.size = size;
        st.margins = {action->GetLeftMargin(), action->GetTopMargin(), action->GetRightMargin(),
                      action->GetBottomMargin()};
        st.titleMargins = {action->GetTitleLeftMargin(), action->GetTitleTopMargin(), action->GetTitleRightMargin(),
                           action->GetTitleBottomMargin()};
        st.paddingTop = padding;
        st.paddingBottom = padding;
        svc::Ref<portal::IImageProperty> iconPic = pic;
        // A disabled picture whose file is found in none of the three places is replaced by the
        // normal icon, so the entry does not lose its glyph when disabled. An action with no
        // disabled picture at all gets no such replacement. The places tested are the ones
        // IconPicture searches.
        if (s == nsDisable && pic) {
            std::string file = pic->GetImageFile();
            bool exists = NavDispatchExists(winsys::ToNativePath(file)) ||
                          NavDispatchExists(NavDispatchFullPath(imageFolder_, file)) ||
                          NavDispatchExists(NavDispatchFullPath(orvix::GetAppPath(), file));
            if (!exists) iconPic = iconOf(nsNormal);
        }
        st.icon = IconPicture(iconPic.get(), true);
        // The icon's size is taken from the picture only when a file was really found.
        st.iconSizeFromPicture = !st.icon.file.empty();
        if (iconPic)
            st.iconMargins = {iconPic->GetLeftMargin(), iconPic->GetTopMargin(), iconPic->GetRightMargin(),
                              iconPic->GetBottomMargin()};
        st.iconVisible = st.icon.visible;
        if (font.set) st.font = font;
        st.background = BackgroundPicture(backOf(s).get());
        if (icon) {
            st.iconHAlign = NavDispatchHAlign(icon->GetHAlign());
            st.iconVAlign = NavDispatchVAlign(icon->GetVAlign());
        }
        if (back) {
            st.backHAlign = NavDispatchHAlign(back->GetHAlign());
            st.backVAlign = NavDispatchVAlign(back->GetVAlign());
        }
    }
    f.onMouseEnter = [this](void* s) { ShowMenuHint(s); };
    f.onMouseLeave = [this](void* s) { HideMenuHint(s); };
    // An item can be filled again for another action, so the old reactions are cleared before the
    // branches below set new ones. A branch that sets none would otherwise keep the former
    // action's click.
    f.onClick = nullptr;
    f.onSelected = nullptr;

    uint8_t eventType = exec ? exec->GetEventType() : 0;
    std::string id = action->GetID();
    INavMainWindow* win = mainWindow_;
    // Wraps a window method as a notification. Without a window it gives an empty one, so the
    // entry is shown but does not react. The lambda keeps the plain pointer, so the window must
    // outlive the items.
    auto winCall = [win](void (INavMainWindow::*method)(void*)) -> TNavNotify {
        if (!win) return nullptr;
        return [win, method](void* s) { (win->*method)(s); };
    };
    // Event type 1 makes a selectable entry, and its identifier is then not compared with the
    // reserved ones. Those count only for the other event types.
    if (eventType == 1) {
        f.canSelected = true;
        f.onSelected = onMenuSelect_;
        f.onClick = onSelectableClick_;
    } else {
        f.canSelected = false;
        if (NavDispatchIs(id, "ORVIX-HOME")) {
            f.onClick = [this](void* s) { HomeClick(s); };
        } else if (NavDispatchIs(id, "ORVIX-MESSAGE")) {
            if (win) win->SetMessageItem(item);
            // Type 0 opens the message pop-up on a click. Type 2 opens it when the mouse enters,
            // which replaces the hint set above.
            if (eventType == 0) f.onClick = winCall(&INavMainWindow::ShowMenuItemPopup);
            else if (eventType == 2) f.onMouseEnter = winCall(&INavMainWindow::ShowMenuItemPopup);
        } else if (NavDispatchIs(id, "ORVIX-LEARNXXZX")) {
            // The item and its four icon files are kept because the tips picture may cover all
            // states below; LearnCenterClick needs the names to put the icons back.
            learnCenterItem_ = item;
            for (int s = 0; s < 4; ++s) {
                svc::Ref<portal::IImageProperty> pic = iconOf(s);
                learnCenterIcons_[s] = pic ? pic->GetImageFile() : std::string();
            }
            std::string tips = NavDispatchLearnTips();
            if (NavDispatchLearnCenterUnread() && !tips.empty())
                for (auto& st : f.styles) st.icon.file = tips;
            f.onClick = [this](void* s) { LearnCenterClick(s); };
        } else if (NavDispatchIs(id, "ORVIX-MIN")) {
            f.onClick = winCall(&INavMainWindow::MinimizeApp);
        } else if (NavDispatchIs(id, "ORVIX-GDDZFPReLogin")) {
            f.onClick = winCall(&INavMainWindow::SendOperatorInfo);
        } else if (NavDispatchIs(id, "ORVIX-CORVANETAVRIN")) {
            f.onClick = winCall(&INavMainWindow::ShowDataMgrTools);
        } else if (NavDispatchIs(id, "ORVIX-CLOSE")) {
            f.onClick = winCall(&INavMainWindow::CloseFrame);
        } else if (NavDispatchIs(id, "ORVIX-MAINMENU")) {
            f.onClick = winCall(&INavMainWindow::PopupSystemMenu);
        } else if (NavDispatchIs(id, "ORVIX-GOTOA01")) {
            f.onClick = winCall(&INavMainWindow::RunOtherProcessAction);
        } else if (NavDispatchIs(id, "ORVIX-SETTING")) {
            f.onClick = winCall(&INavMainWindow::RunNavExecProp);
        } else if (NavDispatchIs(id, "ORVIX-CHANGECOMPANY") && basalt::GetAppVerTypeCode() != "10") {
            f.onClick = winCall(&INavMainWindow::ChangeCompany);
        } else if (NavDispatchIs(id, "ORVIX-MAX") || NavDispatchIs(id, "ORVIX-RESTORE")) {
            bool isMax = NavDispatchIs(id, "ORVIX-MAX");
            if (win) {
                isMax ? win->SetMaxItem(item) : win->SetRestoreItem(item);
                // State 0 shows the maximise entry and hides restore; any other state does the
                // reverse. Without a window both stay hidden, as visible was set to false at the
                // start.
                f.visible = isMax ? win->WindowStateByte() == 0 : win->WindowStateByte() != 0;
            }
            f.onClick = winCall(&INavMainWindow::ToggleMaximize);
            item->Apply();
            return;  // the window state alone decides these two
        } else if (NavDispatchIs(id, "ORVIX-NAVMORE")) {
            f.visible = false;
            if (win) win->SetMoreItem(item);
            f.onClick = winCall(&INavMainWindow::MoreMenuClick);
        } else if (NavDispatchIs(id, "ORVIX-MAINMENU-2")) {
            action->SetVisible(false);
            // This entry is carried by the banner's own system-menu button, which opens the
            // window's menu. Without a window the button gets an empty notification.
            if (banner_)
                banner_->ShowSysMenuButton(true, win ? TNavNotify([win](void* s) { win->PopupSystemMenu(s); })
                                                     : TNavNotify());
        } else {
            f.onClick = onMenuClick_;
        }
    }
    // The qualified name calls the free function and not the member of the same name, which would
    // go through DeclaredVisible.
    bool v = harrowport::CheckActionVisible(action);
    // Written into the action as well as the item, because SetPopMenuMore and ApplyPopupMenuItem
    // later read the visibility from the action.
    action->SetVisible(v);
    f.visible = action->GetVisible();
    item->Apply();
}

// Gives true only when the divider is drawn from a picture. Otherwise it is a plain strip with the
// action's width and colour, and the result is false. The margins are set in both cases.
bool TNavigateDispatch::ApplyDivider(TNavDividerFill& d, portal::IAction* action, bool atBegin) {
    if (!action) return false;
    d.transparent = true;
    d.borderWidth = 0;
    d.atBegin = atBegin;
    bool result = false;
    svc::Ref<portal::IImageModel> back = action->GetBackImage();
    svc::Ref<portal::IImageProperty> normal = back ? back->GetNormal() : nullptr;
    std::string path = normal ? NavDispatchFullPath(imageFolder_, normal->GetImageFile()) : std::string();
    if (NavDispatchExists(path)) {
        d.background = TNavPicture{path, TNavStretch::None, TNavRepeat::None, TNavHAlign::Center, TNavVAlign::Center,
                                   true, true};
        d.size = -1;  // the picture's width
        result = true;
    } else {
        d.transparent = false;
        d.size = action->GetWidth();
        d.color = action->GetColor();
    }
    d.margins = {action->GetLeftMargin(), action->GetTopMargin(), action->GetRightMargin(), action->GetBottomMargin()};
    return result;
}

void TNavigateDispatch::ApplyMenuBar(INavMenuBar* bar, portal::IActionList* list, int padding) {
    if (!bar || !list) return;
    SetMenuBarTransparent(bar);
    TNavMenuBarFill& fill = bar->Fill();
    bool right = list->GetHAlign() == 2;
    fill.rightAligned = right;
    // Commas around both the list and the id make only whole ids match: "A,B" becomes ",a,b,", in
    // which ",a," is found, while an entry "AB" would not hide "a".
    std::string exclude = "," + winsys::AsciiLower(orvix::GetCustomSkinConfigParam("ExcludeMenus", "")) + ",";
    struct NavGroup {
        bool isDefault = false;
        std::vector<INavMenuItem*> items;
    };
    // A vector and not a map, so the groups stay in the order in which the list first names them.
    // A reference from groupOf holds only until the next new group is added.
    std::vector<std::pair<std::string, NavGroup>> groups;
    auto groupOf = [&](const std::string& key, bool& existed) -> NavGroup& {
        for (auto& g : groups)
            if (g.first == key) {
                existed = true;
                return g.second;
            }
        existed = false;
        groups.push_back({key, NavGroup{}});
        return groups.back().second;
    };
    bar->BeginUpdate();
    // Runs on success and on an exception alike, so that each BeginUpdate is matched by an
    // EndUpdate. It first gives groups with a default entry a last chance: if none of their items
    // is visible, the first one whose application is known is shown.
    auto finish = [&]() {
        for (auto& [key, group] : groups) {
            if (!group.isDefault) continue;
            bool anyVisible = false;
            for (INavMenuItem* it : group.items) anyVisible = anyVisible || it->Fill().visible;
            if (anyVisible) continue;
            for (INavMenuItem* it : group.items) {
                portal::TExecPropModel* data = it->Fill().data;
                // An item without an application code, or with one that Basalt does not know, is
                // passed over, so the group may stay empty.
                if (data && !data->GetAppCode().empty() && basalt::GetpSubAppInfo(data->GetAppCode())) {
                    it->Fill().visible = true;
                    it->Apply();
                    break;
                }
            }
        }
        groups.clear();
        bar->EndUpdate();
    };
    try {
        bool dwyh = basalt::GetCommonUserConfigParam("LoginInfo", "AuthMode", "") == "DWYH";
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            svc::Ref<portal::IAction> action = list->GetItem(i);
            if (!action) continue;
            std::string id = action->GetID();
            // The entry for changing company is left out under edition 10 and when the login mode
            // is "DWYH". No item is created, so the bar keeps no gap.
            if (id == "ORVIX-CHANGECOMPANY" && (basalt::GetAppVerTypeCode() == "10" || dwyh)) continue;
            if (id == "ORVIX-CORVANETAVRIN" && !(orvix::ISRunAtTavrin() && orvix::ISRunAtTavrin5())) continue;
            if (exclude.find("," + winsys::AsciiLower(id) + ",") != std::string::npos) {
                DeclaredVisible(action.get());  // known before the write below
                action->SetVisible(false);
                continue;
            }
            // With the main menu as an entry of the bar, the banner's separate button for it is
            // hidden.
            if (id == "ORVIX-MAINMENU" && banner_) banner_->ShowSysMenuButton(false, nullptr);
            INavMenuItem* item = bar->AddItem();
            ApplyMenuItem(item, action.get(), padding);
            svc::Ref<portal::IExecPropModel> exec = action->GetExecProp();
            std::string params = exec ? exec->GetParams() : std::string();
            // "defunccodes" names a group and marks the entry as its default; "reffunccodes" only
            // joins the group. An entry with both counts as default under the first key, and one
            // with neither belongs to no group.
            std::string key = winsys::Trim(portal::GetFuncParamsValue(params, "defunccodes"));
            bool isDefault = !key.empty();
            if (!isDefault) key = winsys::Trim(portal::GetFuncParamsValue(params, "reffunccodes"));
            if (key.empty()) continue;
            bool existed = false;
            NavGroup& group = groupOf(key, existed);
            if (isDefault) group.isDefault = true;
            // A visible entry that refers to a group hides those placed in it before. With default
            // D followed by R1 and R2, both visible, only R2 remains. If the checks hide R1 and
            // R2, D stays as it was. The default itself hides nothing.
            if (existed && !isDefault && item->Fill().visible) {
                for (INavMenuItem* earlier : group.items) {
                    earlier->Fill().visible = false;
                    earlier->Apply();
                }
            }
            group.items.push_back(item);
        }
        // On a right-aligned bar the divider goes to the beginning, otherwise to the end. Its
        // result is not needed here.
        ApplyDivider(fill.divider, list->GetSpliter().get(), right);
        fill.visible = list->GetVisible();
        fill.enabled = list->GetEnabled();
        svc::Ref<portal::IColorModel> color = list->GetBackColor();
        // A list without a colour or background model leaves the bar's present values in place.
        if (color) fill.color = color->GetColor();
        svc::Ref<portal::IImageModel> back = list->GetBackImage();
        if (back) fill.background = BackgroundPicture(back->GetNormal().get());
    } catch (...) {
        // The update is closed and the groups are settled before the exception goes on to the
        // caller.
        finish();
        throw;
    }
    finish();
}

// ---- The channel pop-up ----

void TNavigateDispatch::ApplyPopupStyle(TNavPopupStyle& style, portal::IImageProperty* icon, portal::IAction* action,
                                        int state, portal::IImageProperty* background) {
    // The style is reset first, so a refilled item does not keep an old icon when the new file is
    // missing.
    style.icon = TNavPicture{};
    style.icon.hAlign = TNavHAlign::Center;
    style.icon.vAlign = TNavVAlign::Top;
    if (icon) {
        std::string file = icon->GetImageFile();
        // A file that exists by itself is used directly, otherwise the one under the image folder.
        // The application folder is not searched for pop-up pictures.
        std::string path = NavDispatchExists(winsys::ToNativePath(file)) ? winsys::ToNativePath(file)
                                                                           : NavDispatchFullPath(imageFolder_, file);
        if (NavDispatchExists(path)) style.icon.file = path;
    }
    style.font = NavDispatchFont(action->GetFont().get());
    style.color = 13801808;
    // For this banner class the fixed colour gives way to the state colour of the channel panel's
    // background, if the panel has one. IsBrisavelBanner has already made sure that navigator_ is
    // not null.
    if (IsBrisavelBanner()) {
        svc::Ref<portal::IActionList> channels = navigator_->GetChannelPanel();
        svc::Ref<portal::IImageModel> back = channels ? channels->GetBackImage() : nullptr;
        if (back) {
            // State 0 is normal, 1 disabled, 2 focused and the rest selected, the same order in
            // which ApplyPopupMenuItem picks its pictures.
            svc::Ref<portal::IImageProperty> p = state == 0   ? back->GetNormal()
                                                 : state == 1 ? back->GetDisable()
                                                 : state == 2 ? back->GetFocus()
                                                              : back->GetSelected();
            if (p) style.color = p->GetStateColor();
        }
    }
    style.background = TNavPicture{};
    style.background.stretch = TNavStretch::StretchAll;
    if (background) {
        std::string file = background->GetImageFile();
        std::string path = NavDispatchExists(winsys::ToNativePath(file)) ? winsys::ToNativePath(file)
                                                                           : NavDispatchFullPath(imageFolder_, file);
        if (NavDispatchExists(path)) style.background.file = path;
    }
}

void TNavigateDispatch::ApplyPopupMenuItem(INavPopupItem* item, portal::IAction* action, int kind) {
    if (!item || !action) return;
    TNavPopupItemFill& f = item->Fill();
    f.caption = action->GetDisplayName();
    f.visible = action->GetVisible();
    svc::Ref<portal::IImageModel> icon = action->GetIcon();
    svc::Ref<portal::IImageModel> back = action->GetBackImage();
    for (int s = 0; s < 4; ++s) {
        auto pick = [s](const svc::Ref<portal::IImageModel>& m) -> svc::Ref<portal::IImageProperty> {
            if (!m) return nullptr;
            return s == 0 ? m->GetNormal() : s == 1 ? m->GetDisable() : s == 2 ? m->GetFocus() : m->GetSelected();
        };
        ApplyPopupStyle(f.styles[s], pick(icon).get(), action, s, pick(back).get());
    }
    svc::Ref<portal::IExecPropModel> exec = action->GetExecProp();
    portal::TExecPropModel* model = NewExecProp(exec.get(), item);
    // The action's id is added to the copied parameters, so the receiver of a selection can tell
    // which channel it came from. The action's own parameters stay as they were, because
    // NewExecProp made a separate model.
    model->SetParams(portal::SetFuncParamsValue(model->GetParams(), "PopMenuId", action->GetID()));
    f.data = model;
    f.onSelected = [this](void* s, bool& can) { PopupItemSelected(s, can); };
    item->Apply();
}

void TNavigateDispatch::SetPopMenuMore(INavPopupMenu* popup, portal::IActionList* list, int kind) {
    if (!popup || !list) return;
    try {
        // The pop-up and the window's channel names are emptied together, since both are filled
        // again from the same list below.
        popup->Clear();
        if (mainWindow_) mainWindow_->ChannelNames().clear();
        popup->BeginUpdate();
        popup->Fill().itemsLeft = true;
        bool brisavel = IsBrisavelBanner();
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            svc::Ref<portal::IAction> action = list->GetItem(i);
            if (!action) continue;
            INavPopupItem* item = popup->AddItem();
            ApplyPopupMenuItem(item, action.get(), kind);
            // Each non-null action gets a pop-up item, but only the visible ones add their id to
            // the channel names.
            if (action->GetVisible() && mainWindow_) mainWindow_->ChannelNames().push_back(action->GetID());
            if (brisavel) {
                // Set after ApplyPopupMenuItem has already applied the item, so a second Apply is
                // needed to hand the flag on.
                item->Fill().widenedPaint = true;
                item->Apply();
            }
        }
        TNavPopupFill& fill = popup->Fill();
        fill.containerSize = 80;
        fill.color = 13801808;
        // The panel is fetched only for the Brisavel banner; in other cases the fixed colour stays
        // and the border colour is not touched.
        svc::Ref<portal::IActionList> channels = brisavel ? navigator_->GetChannelPanel() : nullptr;
        if (channels) {
            svc::Ref<portal::IColorModel> color = channels->GetBackColor();
            if (color) fill.color = color->GetColor();
            svc::Ref<portal::IAction> spliter = list->GetSpliter();
            if (spliter) fill.borderColor = spliter->GetColor();
        }
        popup->EndUpdate();
    } catch (const std::exception& e) {
        // Unlike ApplyMenuBar, a failure here ends in the log and the caller carries on. Items
        // added before it remain in the pop-up.
        orvix::WriteDebugLog(std::string("[TNavigateDispatch.SetPopMenuMore]") + e.what());
        popup->EndUpdate();
    }
}

void TNavigateDispatch::PopupItemSelected(void* sender, bool& canSelected) {
    // The handler runs while the pop-up is still open and may change canSelected. The pop-up is
    // closed afterwards whatever it decided.
    if (onMenuSelect_) onMenuSelect_(sender, canSelected);
    if (mainWindow_ && mainWindow_->PopMenuMore()) mainWindow_->PopMenuMore()->ClosePopup();
}

// ---- Hints, home, learning centre ----

void TNavigateDispatch::ShowMenuHint(void* sender) {
    // The sender must be an INavMenuItem pointer that was turned into void*, as the cast cannot
    // check this. A blank hint shows nothing.
    auto* item = static_cast<INavMenuItem*>(sender);
    if (!item || winsys::Trim(item->Fill().hint).empty()) return;
    // No balloon appears while the main window is missing or inactive, so the mouse passing over a
    // background window stays without effect.
    if (!mainWindow_ || !mainWindow_->IsActiveWindow()) return;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!item->ScreenRect(left, top, right, bottom)) return;
    // Anchored under the middle of the item, shown for two seconds; a hint
    // balloon: the text as its heading, with the hint icon (kind 2).
    int x = left + (right + 1 - left) / 2;
    // The right edge belongs to the item, hence the + 1 above: from 100 to 179 the width is 80 and
    // x becomes 140.
    basalt::DoPopupBalloon(item->Fill().hint, "", x, bottom, nullptr, nullptr, 2000, nullptr, 2, 1);
}

void TNavigateDispatch::HideMenuHint(void*) { basalt::DoCloseBalloon(); }

void TNavigateDispatch::HomeClick(void* sender) {
    // The general click reaction comes first, and then the channel bar loses its selection, so no
    // channel stays marked while home is shown.
    if (onMenuClick_) onMenuClick_(sender);
    if (banner_ && banner_->GetNavigatorChannelBar()) banner_->GetNavigatorChannelBar()->ClearSelection();
}

void TNavigateDispatch::LearnCenterClick(void* sender) {
    // Runs before the item is tested, because the handler may lead to the item's release;
    // ReleaseExecProp then clears learnCenterItem_ and the icons are left alone.
    if (onMenuClick_) onMenuClick_(sender);
    if (learnCenterItem_) {
        for (int s = 0; s < 4; ++s) {
            std::string file = learnCenterIcons_[s];
            // Puts back the icon noted by ApplyMenuItem, searched in the same three places. If the
            // file is found nowhere, the state keeps the picture it shows.
            std::string path = NavDispatchExists(winsys::ToNativePath(file)) ? winsys::ToNativePath(file)
                               : NavDispatchExists(NavDispatchFullPath(imageFolder_, file))
                                   ? NavDispatchFullPath(imageFolder_, file)
                                   : NavDispatchFullPath(orvix::GetAppPath(), file);
            if (NavDispatchExists(path)) learnCenterItem_->Fill().styles[s].icon.file = path;
        }
        learnCenterItem_->Apply();
    }
    // Stores today as the day of the last visit, so a refill on the same day does not bring the
    // tips picture back.
    basalt::SetSubAppUserConfigParam(NavDispatchMicroApp(), "HasRead", "learnCenter", NavDispatchToday());
}

bool TNavigateDispatch::IsBrisavelBanner() {
    // Without a navigator model the answer is false, so callers may use navigator_ freely once
    // this has returned true.
    return navigator_ && navigator_->GetAppBannerClass() == "TBrisavelAppBanner";
}

bool TNavigateDispatch::ApplyBannerViewModel() {
    std::string micro = NavDispatchMicroApp();
    // Only the exact value "0" hides the button. Any other value, or none, leaves it as it is.
    if (banner_ && basalt::GetSubAppIndividuationParam(micro, "showSysMenu", "1") == "0")
        banner_->ShowSysMenuButton(false, nullptr);
    if (!banner_) {
        orvix::WriteDebugLog("ApplyBannerViewModel: 横幅未提供");
        return false;
    }
    // The controls are filled before the extra button is decided on. The result is the banner's
    // own and does not depend on that button.
    bool result = banner_->SetViewModelToControls();
    std::string file = basalt::GetSubAppSysConfigFile(micro);
    std::string sw = basalt::ReadIniValueStr(file, "SysConfig", "ShowTavrinPanel", "");
    // The micro portal's own file goes first. Only if it has no value is the general setting
    // asked, with "1" as its default, so the panel is on unless one of them says otherwise.
    if (sw.empty()) sw = basalt::GetSysConfigParam("SysCofig", "ShowTavrinPanel", "1");
    if (sw == "1" && orvix::ISRunAtTavrin() && orvix::ISRunAtTavrin5() && orvix::GetFrameAppCode() == "A01") {
        INavMainWindow* win = mainWindow_;
        banner_->ShowTavrinButton(win ? TNavNotify([win](void* s) { win->ShowDataMgrTools(s); }) : TNavNotify());
    }
    return result;
}

bool TNavigateDispatch::CheckActionVisible(portal::IAction* action) {
    // Decides from the declared visibility and not from the action's present flag, so repeated
    // calls do not build on each other's results. A null action gives false.
    return action && CheckActionVisibleFrom(action, DeclaredVisible(action));
}

// ---- Industries ----

bool TNavigateDispatch::LoadIndustries(TNavIndustryList& list) {
    list.lines.clear();
    list.objects.clear();
    // The installation's file is GBK; a UTF-8 one is taken as it is.
    std::ifstream in(winsys::ToNativePath(orvix::GetAppPath() + "AppComs/Dmzd/hy.txt"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The byte order mark is removed first, or it would become part of the first line's code.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    // Bytes that are not valid UTF-8 are taken as GBK. Plain ASCII is valid in both and passes
    // unchanged.
    if (!winsys::IsValidUtf8(text)) text = winsys::GbkToUtf8(text);
    for (std::string& line : winsys::Split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        list.lines.push_back(line);
        // One empty object for each line keeps the two lists parallel; from here on index k means
        // the same entry in both.
        list.objects.emplace_back();
    }
    // Goes from the end to the start, so erasing an entry moves only those already handled.
    for (size_t k = list.lines.size(); k-- > 0;) {
        std::string text = winsys::Trim(list.lines[k]);
        std::unique_ptr<THyInfo> record;
        size_t bar = text.find('|');
        // "0110|Grain" becomes a record with code 0110 and name Grain, and the line shows just the
        // name. A line without a bar stays as plain text with a null object. "0110|" has no name,
        // and its entry is dropped.
        if (bar != std::string::npos) {
            record = std::make_unique<THyInfo>();
            record->Code = text.substr(0, bar);
            std::u32string name;
            // At most 100 characters of the name (UTF-8 aware).
            std::string rest = text.substr(bar + 1);
            size_t chars = 0, pos = 0;
            while (pos < rest.size() && chars < 100) {
                unsigned char c = static_cast<unsigned char>(rest[pos]);
                // The lead byte tells how long the character is, so the cut falls between
                // characters and not inside one. With three-byte characters, 100 of them take 300
                // bytes.
                size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
                pos += len;
                ++chars;
            }
            // pos can pass the end if the last character is incomplete, hence the limit.
            record->Name = rest.substr(0, std::min(pos, rest.size()));
            text = record->Name;
            if (record->Name.empty()) record.reset();
        }
        if (text.empty()) {
            list.lines.erase(list.lines.begin() + static_cast<long>(k));
            list.objects.erase(list.objects.begin() + static_cast<long>(k));
            continue;
        }
        list.lines[k] = text;
        list.objects[k] = std::move(record);
    }
    return !list.lines.empty();
}

bool TNavigateDispatch::ChangeIndustry(const THyInfo* record) {
    if (!record) return false;
    // All three hooks are needed to compare and to store, so this is settled before anything is
    // changed.
    if (!company_.curCompanyId || !company_.companyValue || !company_.setCompanyValue) {
        orvix::WriteDebugLog("ChangeIndustry: 当前企业服务未提供");
        return false;
    }
    std::string companyId = company_.curCompanyId();
    std::string curCode = company_.companyValue("HYDM");
    std::string curName = company_.companyValue("HYMC");
    bool changed = false;
    // The company manager is called only if code or name differs. Choosing the present industry
    // again is a success without a call or an event.
    if (record->Code != curCode || record->Name != curName) {
        if (!company_.changeIndustry) {
            orvix::WriteDebugLog("ChangeIndustry: 企业行业修改服务未提供");
            return false;
        }
        // Any result but 0 is a failure, and the company values held here are then left as they
        // were.
        if (company_.changeIndustry(companyId, record->Code, record->Name) != 0) return false;
        changed = true;
    }
    // The values in memory may belong to another company than the current one, and then they are
    // not written. The result is true only if there was nothing to change.
    if (company_.companyValue("qyid") != companyId) return !changed;
    company_.setCompanyValue("HYMC", record->Name);
    company_.setCompanyValue("HYDM", record->Code);
    // Raised after both values are stored, so a listener that reads them finds the new ones. The
    // text has the form "HYMC=Grain;HYDM=0110".
    if (changed && company_.raiseEvent)
        company_.raiseEvent("OnHYChanged", "HYMC=" + record->Name + ";HYDM=" + record->Code);
    return true;
}

const THyInfo* TNavigateDispatch::FindCurIndustry(const TNavIndustryList& list) {
    if (!company_.curIndustryCode) {
        orvix::WriteDebugLog("FindCurIndustry: 企业管理服务未提供");
        return nullptr;
    }
    // Trimmed because the comparison below is exact.
    std::string code = winsys::Trim(company_.curIndustryCode());
    if (code.empty()) return nullptr;
    for (const auto& record : list.objects)
        if (record && record->Code == code) return record.get();
    return nullptr;
}

}  // namespace harrowport

CORVANE_EXPORT void GetNavDispatch(harrowport::IBaseBannerDeal** out) {
    if (!out) return;
    harrowport::IBaseBannerDeal* deal = &harrowport::GetNavigateDispatch();
    // The caller receives a reference of its own and gives it back with Release. The object itself
    // stays in the process's slot.
    deal->AddRef();
    *out = deal;
}
