// The function guide's configuration, steps and control: parsing a guide
// file, the step list with its history, stepping, locating a step's control
// and the button actions.
#include "portal/shell/guide/fun_navigation.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMouseEvent>
#include <cstdio>
#include <pugixml.hpp>

#include "contracts/values/func_params.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/pubroutines/shell_log.h"

namespace harrowport::guide {

namespace {

// The three accessors here each hold one hook shared by all guides in the process. Each returns a
// reference, which lets the static setters assign through it. A hook is empty until set, so
// callers test it before calling. Being function-local statics, they are constructed on first use,
// independent of the start-up order of other globals.
std::function<void(const std::string&, const std::string&)>& WebOpener() {
    static std::function<void(const std::string&, const std::string&)> opener;
    return opener;
}
std::function<void()>& AppCloser() {
    static std::function<void()> closer;
    return closer;
}
TFunNavigation::TMenuPathLookup& MenuPathLookup() {
    static TFunNavigation::TMenuPathLookup lookup;
    return lookup;
}

// Neither a drive letter nor a leading slash: "Guide/a.xml" is relative, "C:/a.xml" and "/a.xml"
// are not. An empty name counts as relative too, and the p.empty() test keeps p[0] from being read
// on it.
bool IsRelativeName(const std::string& p) { return !(p.size() >= 2 && p[1] == ':') && (p.empty() || p[0] != '/'); }

// Depth-first in child order, the first widget of that name.
QWidget* FindNamed(QWidget* root, const QString& name) {
    for (QObject* o : root->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) continue;
        if (w->objectName() == name) return w;
        if (QWidget* d = FindNamed(w, name)) return d;
    }
    return nullptr;
}

// Looks at top-level widgets only, so a form embedded in another window is not found. With equal
// names the first in Qt's list wins.
QWidget* FindForm(const std::string& name) {
    const QString n = QString::fromStdString(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == n) return w;
    return nullptr;
}

}  // namespace

// One switch for the whole process. A guide destroyed while its re-show is pending clears Busy in
// its destructor, or the flag would stay set for everyone else.
TTriggerSwitch& TriggerSwitch() {
    static TTriggerSwitch sw;
    return sw;
}

void TFunNavigation::SetWebOpener(std::function<void(const std::string&, const std::string&)> opener) {
    WebOpener() = std::move(opener);
}
void TFunNavigation::SetApplicationCloser(std::function<void()> closer) { AppCloser() = std::move(closer); }
void TFunNavigation::SetMenuPathLookup(TMenuPathLookup lookup) { MenuPathLookup() = std::move(lookup); }

// The overlay never takes the focus, by window flag, attribute and focus policy alike, so the
// window it covers keeps its keyboard input. An empty program folder means the installation root.
// The guide starts without steps: parseConfig has to load them before Start can show anything.
TFunNavigation::TFunNavigation(const std::string& programFolder)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::NoDropShadowWindowHint) {
    setObjectName(QStringLiteral("TFunNavigation"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    programFolder_ = winsys::IncludeTrailingSlash(programFolder.empty() ? winsys::InstallRoot() : programFolder);
    // Only a default: parseConfig replaces it with a history file next to the guide file.
    history_.SetFile(programFolder_ + "Guide/GuideHis.dat");
    content_ = DefaultContent(programFolder_);
    // Passing content_ to itself alters no setting; the call is made for its side effect of
    // loading the pictures content_ names.
    ApplyContent(content_);
    // The three scroll buttons of the message text come first.
    for (const char* action : {"PageUp", "PageDown", "PagePos"}) {
        // buttons_ and buttonPics_ are parallel lists that share one index, so an entry is always
        // added to or erased from both together. BuiltIn marks these three so that ClearButtons
        // leaves them in place when the form changes.
        TButtonState b;
        b.Action = action;
        b.BuiltIn = 1;
        b.Image = programFolder_ + (std::string(action) == "PagePos" ? "Guide/Image/scrollMid.png"
                                                                     : "Guide/Image/scrollBtn.png");
        if (b.Action == "PageDown") b.Angle = 180;
        QImage pic(QString::fromStdString(winsys::ToNativePath(b.Image)));
        b.NaturalWidth = pic.width();
        // A button's height is a third of its picture's: a picture 20 wide and 60 high gives a 20
        // by 20 button.
        b.NaturalHeight = pic.height() / 3;
        b.Width = b.NaturalWidth;
        b.Height = b.NaturalHeight;
        buttons_.push_back(b);
        buttonPics_.push_back(pic);
    }
    watch_.setSingleShot(true);
    watch_.setInterval(50);
    connect(&watch_, &QTimer::timeout, this, [this] { WatchTick(); });
    // The application coming to the front or leaving it.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] {
        if (running_) RequestCheck();
    });
    repeat_.setInterval(1000);
    // Repeats scrolling while a scroll button is hovered in state 2. The first repeat comes after
    // 1000 ms, the following ones every 200 ms. The timer ends itself on the first tick at which
    // that no longer holds; the test of hovered_ comes first because -1 means no button and must
    // not be used as an index.
    connect(&repeat_, &QTimer::timeout, this, [this] {
        if (hovered_ >= 0 && (buttons_[hovered_].Action == "PageUp" || buttons_[hovered_].Action == "PageDown") &&
            buttons_[hovered_].State == 2) {
            ScrollLines(buttons_[hovered_].Action == "PageDown" ? 1 : -1);
            repeat_.setInterval(200);
        } else {
            repeat_.stop();
        }
    });
}

TFunNavigation::~TFunNavigation() {
    if (target_) target_->removeEventFilter(this);
    if (targetWindow_) targetWindow_->removeEventFilter(this);
    if (reShowPending_) TriggerSwitch().Busy = false;
    // The authoring window's callbacks capture this object, so it must not outlive the guide.
    delete authoring_.data();
}

// Creates the authoring window on first use, and again if it has gone since. Its two callbacks act
// on this guide: one parses the current guide file again and restarts it, the other deletes the
// history file.
TGuideAuthoring* TFunNavigation::Aid() {
    if (!authoring_) {
        authoring_ = new TGuideAuthoring;
        authoring_->reloadGuide = [this] {
            if (configFile_.empty()) {
                authoring_->Log("当前没有可加载的向导文件");
                return;
            }
            const std::string file = configFile_;
            parseConfig(configFolder_, file);
            authoring_->Log("引导配置文件：" + file + "已重新加载");
            // Start throws when no target window is set. Here that ends as a line in the authoring
            // log and does not escape into the window's event handling.
            try {
                Start();
            } catch (const std::exception& e) {
                authoring_->Log(e.what());
            }
        };
        authoring_->deleteHistory = [this] {
            const std::string file = history_.File();
            if (!file.empty() && winsys::FileExists(file) && std::remove(winsys::ToNativePath(file).c_str()) == 0)
                authoring_->Log("已清除历史文件:" + file);
            else
                authoring_->Log("当前历史文件为:[" + file + "] 清除失败！");
        };
    }
    return authoring_;
}

void TFunNavigation::OpenAuthoring() { Aid()->show(); }

// Note and Fail differ in where the text goes. Note writes it to the debug log and leaves
// lastError_ alone; Fail keeps it as lastError_ for the caller and does not write to that log. In
// debug mode both also show it in the authoring window, creating that window if needed.
void TFunNavigation::Note(const std::string& text) {
    LogDebugText(text);
    if (orvix::IsDebug()) Aid()->Log(text);
}

void TFunNavigation::Fail(const std::string& text) {
    lastError_ = text;
    if (orvix::IsDebug()) Aid()->Log(text);
}

// Hands out a counted pointer: on success the caller owes one Release. The output is cleared
// first, so a refused request leaves null behind. The extended interface is offered only when
// extended_ is set, and each cast names the interface asked for, since the two base subobjects may
// lie at different addresses.
int32_t TFunNavigation::QueryInterface(std::string_view iid, void** out) {
    if (!out) return svc::E_NOINTERFACE_;
    *out = nullptr;
    if (svc::SameGuid(iid, portal::IFunctionNavInterface::kIID) || svc::SameGuid(iid, svc::IInterface::kIID))
        *out = static_cast<portal::IFunctionNavInterface*>(this);
    else if (extended_ && svc::SameGuid(iid, portal::IFunctionNavInterfaceEx::kIID))
        *out = static_cast<portal::IFunctionNavInterfaceEx*>(this);
    if (!*out) return svc::E_NOINTERFACE_;
    AddRef();
    return svc::S_OK_;
}

int32_t TFunNavigation::AddRef() { return ++refs_; }

int32_t TFunNavigation::Release() {
    const int32_t n = --refs_;
    // Deferred to the event loop, so the last reference may be dropped from within one of the
    // guide's own callbacks without destroying the object under the running method.
    if (n == 0) deleteLater();
    return n;
}

void TFunNavigation::ClearConfig() {
    faces_.clear();
    steps_.clear();
    // curStep_ points into steps_, so it must not survive the clearing of that list.
    curStep_ = nullptr;
    faceId_.clear();
    content_ = DefaultContent(programFolder_);
    guideId_.clear();
    lastError_.clear();
}

// Reads a guide in two passes over the same bytes: first the ID and the forms, then, through
// LoadSteps, the steps that refer to those forms. On failure no forms or steps remain, so no
// half-loaded guide can start. True does not promise anything to show: if all steps were already
// shown, the list is empty and Start reports it.
bool TFunNavigation::parseConfig(const std::string& folderIn, const std::string& fileIn) {
    try {
        std::string folder = winsys::Trim(folderIn);
        if (folder.empty()) folder = programFolder_;
        if (!winsys::DirectoryExists(folder)) {
            Fail("传入的路径不正确：" + folder);
            return false;
        }
        configFolder_ = winsys::IncludeTrailingSlash(folder);
        ClearConfig();
        std::string file = winsys::Trim(fileIn);
        if (IsRelativeName(file)) file = configFolder_ + file;
        // Detached before the existence check, so a guide that cannot be found does not keep
        // writing to the previous guide's history.
        history_.SetFile({});
        if (!winsys::FileExists(file)) {
            Fail("文件" + file + " 不存在！");
            return false;
        }
        configFile_ = file;
        const auto dot = file.find_last_of('.');
        const auto slash = file.find_last_of("/\\");
        // The history lies beside the guide with the ending replaced: "Guide/a.xml" gives
        // "Guide/a.His". A dot counts only after the last slash, so "v1.2/guide" gives
        // "v1.2/guide.His" and not "v1.His".
        history_.SetFile((dot != std::string::npos && (slash == std::string::npos || dot > slash) ? file.substr(0, dot)
                                                                                                   : file) +
                         ".His");
        std::string bytes;
        winsys::ReadFileBytes(winsys::ToNativePath(file), bytes);
        pugi::xml_document doc;
        doc.load_buffer(bytes.data(), bytes.size());
        pugi::xml_node root = doc.document_element();
        bool ok = false;
        if (!root) {
            Note("未找到ＸＭＬ根结点！");
        } else if ((guideId_ = winsys::Trim(root.attribute("ID").as_string())).empty()) {
            Fail("Guide中ID未定义");
        } else if (!root.child("Forms")) {
            Fail("Guide中未找到Forms定义");
        } else {
            TGuideReader reader(programFolder_, configFolder_);
            reader.FontInstalled = [](const std::string& family) {
                return QFontDatabase::families().contains(QString::fromStdString(family));
            };
            for (pugi::xml_node f = root.child("Forms").first_child(); f; f = f.next_sibling()) {
                // Comments and text between the forms are nodes too and are passed over, as is a
                // form without an ID.
                if (f.type() != pugi::node_element) continue;
                const std::string id = TGuideReader::Text(f, "ID");
                if (id.empty()) continue;
                auto face = std::make_unique<TFaceConfig>();
                face->ID = id;
                face->Content = DefaultContent(programFolder_);
                const std::string inherited = TGuideReader::Text(f, "Inherited");
                if (!inherited.empty()) {
                    const TFaceConfig* base = nullptr;
                    // Only forms read so far are searched, so a form must stand after the one it
                    // inherits from. An unknown base is reported, but the form is still kept, on
                    // the default content.
                    for (const auto& g : faces_)
                        if (g->ID == inherited) base = g.get();
                    if (base) face->Content = base->Content;
                    else Fail("Guide中未找到Inherited定义的被继承窗口！");
                }
                // Read after the inherited content was copied in, so the form's own entries are
                // laid over it. Buttons are not inherited: only the Content of the base is copied.
                reader.ReadContent(f, face->Content);
                if (pugi::xml_node b = f.child("Buttons")) reader.ReadButtons(b, face->Buttons);
                faces_.push_back(std::move(face));
            }
            int count = 0;
            ok = LoadSteps(bytes, count);
        }
        if (!ok) {
            faces_.clear();
            steps_.clear();
        }
        if (orvix::IsDebug()) OpenAuthoring();
        return ok;
    } catch (const std::exception& e) {
        Fail(std::string("解析文件错误:") + e.what());
        faces_.clear();
        steps_.clear();
        if (orvix::IsDebug()) OpenAuthoring();
        return false;
    }
}

// Adds the steps of a separate file to a guide that parseConfig has already loaded. If the file
// cannot be read, count is left as the caller set it.
bool TFunNavigation::LoadStepsFile(const std::string& folder, const std::string& fileName, int& count) {
    std::string file = winsys::Trim(fileName);
    if (IsRelativeName(file)) file = winsys::IncludeTrailingSlash(folder) + file;
    std::string bytes;
    if (!winsys::FileExists(file) || !winsys::ReadFileBytes(winsys::ToNativePath(file), bytes)) {
        Note("传入的Steps文件" + file + " 不存在！");
        return false;
    }
    return LoadSteps(bytes, count);
}

// Appends to steps_ rather than replacing it. A step with ShowFlag 1 is kept whether or not it was
// shown before and is not counted; others are skipped if the history has them. With A (flag 1), B
// (seen) and C (new), the list gains A and C and count is 1.
bool TFunNavigation::LoadSteps(const std::string& xml, int& count) {
    if (guideId_.empty() || faces_.empty()) {
        Note("请先执行parseConfig加载必要的界面配置！");
        return false;
    }
    count = 0;
    const std::set<std::string> seen = history_.Read(guideId_);
    pugi::xml_document doc;
    doc.load_buffer(xml.data(), xml.size());
    pugi::xml_node root = doc.document_element();
    if (!root) {
        Note("未找到ＸＭＬ根结点！");
        return false;
    }
    pugi::xml_node list = root.child("GuideSteps");
    if (!list) {
        Fail("Guide中未找到GuideSteps定义");
        return false;
    }
    TGuideReader reader(programFolder_, configFolder_.empty() ? programFolder_ : configFolder_);
    reader.FontInstalled = [](const std::string& family) {
        return QFontDatabase::families().contains(QString::fromStdString(family));
    };
    const size_t firstNew = steps_.size();
    std::set<std::string> idsOfFile;
    for (pugi::xml_node s = list.child("Step"); s; s = s.next_sibling("Step")) {
        const std::string id = TGuideReader::Text(s, "ID");
        if (id.empty()) continue;
        // Recorded before any of the skips below, so the pruning at the end also knows the steps
        // that were ignored in this run.
        idsOfFile.insert(id);
        auto step = std::make_unique<TStepsCfg>();
        step->ID = id;
        TGuideReader::ReadInt(s, "ShowFlag", step->ShowFlag);
        step->FindPath = TGuideReader::Text(s, "FindPath");
        step->MenuPath = TGuideReader::Text(s, "MenuPath");
        step->FunCaption = TGuideReader::Text(s, "FunCaption");
        step->ShowParams = TGuideReader::Text(s, "ShowParams");
        // The paths and ShowParams are read above because this check uses them. It runs before the
        // history check, so a step whose control cannot be found is dropped without being counted.
        if (step->ShowFlag == 2 && !CanLocate(*step)) {
            Note("步骤：" + id + "为无效导航点，忽略之");
            continue;
        }
        if (step->ShowFlag != 1) {
            if (seen.count(id)) {
                Note("步骤：" + id + "已提示过，忽略之");
                continue;
            }
            ++count;
        }
        step->FormID = TGuideReader::Text(s, "FormID");
        const TFaceConfig* face = nullptr;
        for (const auto& f : faces_)
            if (f->ID == step->FormID) face = f.get();
        if (!face) {
            steps_.push_back(std::move(step));
            Fail("当前向导步骤：ID=" + id + " 未找到对应的FormID");
            return false;
        }
        // Three layers in this order: the form's content, the step's own entries over it, then the
        // light area and alignments, which go into the step's highlight.
        step->Content = face->Content;
        reader.ReadContent(s, step->Content);
        TParamsCfg& hl = step->Content.HighLight;
        TGuideReader::ReadRect(s, "LightArea", &hl.X, &hl.Y, &hl.Width, &hl.Height);
        if (pugi::xml_node c = s.child("Content")) {
            // The file writes a line break as a backslash followed by n; those two characters
            // become one real newline.
            step->Message = winsys::ReplaceAll(winsys::Trim(c.text().as_string()), "\\n", "\n");
            step->Title = TGuideReader::Text(c, "Title");
            step->URL = TGuideReader::Text(c, "URL");
        }
        TGuideReader::ReadAlign(s, "VerAlign", kVerAlignWords, hl.VerAlign);
        TGuideReader::ReadAlign(s, "HorAlign", kHorAlignWords, hl.HorAlign);
        static const char* const kExec[3] = {"ENone", "EBeforeShow", "EWhenNext"};
        TGuideReader::ReadAlign(s, "ExecuteTime", kExec, step->ExecuteTime);
        step->DesktopIcoNav = TGuideReader::Text(s, "DesktopIcoNav");
        steps_.push_back(std::move(step));
    }
    if (count > 0) {
        Note("找到有效步数：" + std::to_string(count));
    } else {
        Fail("当前所有向导步骤已经提示过，不需要再提示!");
        // Steps with flag 1 alone do not make a guide. If C in the example above had been seen
        // too, A would be removed again here, while steps loaded earlier stay.
        steps_.resize(firstNew);
    }
    history_.Prune(guideId_, idsOfFile);
    return true;
}

// Resolves a comma-separated path: the first name is a top-level form, the others are controls
// within it. Blank parts are dropped, and a path of one name means the form itself. It does not
// touch the highlight, so CanLocate may use it while a guide is running.
bool TFunNavigation::FindPathControl(const TStepsCfg& step, QWidget*& control) {
    control = nullptr;
    if (extended_ && portal::GetFuncParamsValue(step.ShowParams, "IsAgent") == "1") {
        // The assistant names its form; a form is found by its name among
        // the application's own forms, never taken from an address.
        control = FindForm(portal::GetFuncParamsValue(step.ShowParams, "AgentForm"));
        return control != nullptr;
    }
    if (extended_ && agentFilter_ && !agentFilter_(step.ShowParams)) return false;
    std::vector<std::string> parts;
    for (const std::string& p : winsys::Split(step.FindPath, ',', false))
        if (!winsys::Trim(p).empty()) parts.push_back(winsys::Trim(p));
    if (parts.empty()) return false;
    QWidget* form = FindForm(parts[0]);
    if (!form) return false;
    if (parts.size() == 1) {
        control = form;
        return true;
    }
    // Tries the last name first and falls back towards the form, searching the whole form each
    // time. For "Main,Panel,Edit" it looks for Edit, then for Panel; intermediate names are not
    // checked as parents. If neither exists the result is false, not the form.
    for (size_t i = parts.size() - 1; i >= 1; --i) {
        if (QWidget* w = FindNamed(form, QString::fromStdString(parts[i]))) {
            control = w;
            return true;
        }
    }
    return false;
}

// Tells whether a step could be located now, without changing the guide's display. No FindPath
// means there is nothing to check. With a menu path, the lookup must accept the control as a menu
// bar and return an area wider than 0.
bool TFunNavigation::CanLocate(const TStepsCfg& step) {
    // Locating for real would move the highlight of a guide that runs. The
    // step's desktop icon is not read yet when it is checked.
    if (step.FindPath.empty()) return true;
    QWidget* control = nullptr;
    if (!FindPathControl(step, control)) {
        Fail("步骤:" + step.ID + " 无法按路径：" + step.FindPath + " 找到对应控件！");
        return false;
    }
    if (step.MenuPath.empty()) return true;
    QRect item;
    std::string error;
    std::shared_ptr<void> held;
    const bool isBar = MenuPathLookup() && MenuPathLookup()(control, step.MenuPath, {}, item, error, held);
    // The pop-up the lookup opened closes again: the step is only being kept.
    held.reset();
    if (!isBar) {
        Fail(control->objectName().toStdString() + "不是一个TMenuBar控件，路径" + step.MenuPath + "无法查找");
        return false;
    }
    if (item.width() > 0) return true;
    Fail(!error.empty() ? error : "步骤:" + step.ID + " 按菜单路径：" + step.MenuPath + "找到了一个无效区域!");
    return false;
}

// Borrows the running step's ShowParams, since FindPathControl decides by them whether to look for
// the assistant's form or to consult the filter.
bool TFunNavigation::HighlightByPath(const std::string& path) {
    TStepsCfg probe;
    probe.FindPath = path;
    if (curStep_) probe.ShowParams = curStep_->ShowParams;
    QWidget* control = nullptr;
    if (!FindPathControl(probe, control)) return false;
    HighlightControl(control);
    return true;
}

// Stores the control's area relative to the overlay's corner, one pixel further in. With the
// target at (100,50), an 80 by 20 control at (300,200) on the screen becomes (201,151,80,20).
// Needs an up-to-date targetRect_; located_ is kept for a menu lookup that may follow.
void TFunNavigation::HighlightControl(QWidget* control) {
    if (!control) return;
    const QPoint tl = control->mapToGlobal(QPoint(0, 0)) - targetRect_.topLeft();
    highlight_ = QRect(tl.x() + 1, tl.y() + 1, control->width(), control->height());
    located_ = control;
    layoutDirty_ = true;
}

void TFunNavigation::SetHighlightRect(int x, int y, int w, int h) {
    highlight_ = QRect(x + 1, y + 1, w, h);
    layoutDirty_ = true;
}

void TFunNavigation::SetHighlightLayout(int x, int y, int w, int h, uint8_t verAlign, uint8_t horAlign) {
    TParamsCfg& hl = content_.HighLight;
    hl.X = x;
    hl.Y = y;
    hl.Width = w;
    hl.Height = h;
    hl.VerAlign = verAlign;
    hl.HorAlign = horAlign;
    ApplyHighlightLayout();
}

// Places a box of the configured size inside the current highlight, or inside the whole target if
// there is none. In (201,151,80,20), a 40 by 10 box centred both ways with no offset lands at
// (221,156). A size of 0 or less leaves the highlight alone. The result replaces the highlight and
// is the container of the next call, which is why LocateStep begins with an empty one.
void TFunNavigation::ApplyHighlightLayout() {
    const TParamsCfg& hl = content_.HighLight;
    if (hl.Width <= 0 || hl.Height <= 0) return;
    const QRect container =
        highlight_.width() > 0 || highlight_.height() > 0 ? highlight_ : QRect(0, 0, targetRect_.width(), targetRect_.height());
    int left = highlight_.left(), top = highlight_.top();
    switch (hl.VerAlign) {
        case VATop: top = container.top() + hl.Y; break;
        case VAMid: top = container.top() + container.height() / 2 - hl.Height / 2 + hl.Y; break;
        case VABottom: top = container.top() + container.height() - hl.Height + hl.Y; break;
        default: break;
    }
    switch (hl.HorAlign) {
        case HALeft: left = container.left() + hl.X; break;
        case HAMid: left = container.left() + container.width() / 2 - hl.Width / 2 + hl.X; break;
        case HARight: left = container.left() + container.width() - hl.Width + hl.X; break;
        default: break;
    }
    highlight_ = QRect(left, top, hl.Width, hl.Height);
    layoutDirty_ = true;
}

void TFunNavigation::SetTitle(const std::string& text) {
    if (text != title_) layoutDirty_ = true;
    title_ = text;
}

void TFunNavigation::SetMessage(const std::string& text) {
    if (text != message_) layoutDirty_ = true;
    message_ = text;
}

// Sets the texts before looking for the control, so they are right even if locating fails. Callers
// ignore the result for that reason: the step is then shown with its message but without a
// highlight.
bool TFunNavigation::LocateStep(TStepsCfg& step) {
    ReleaseMenuItem();
    highlight_ = QRect();
    SetTitle(step.Title);
    SetMessage(step.Message);
    located_ = nullptr;
    if (!step.DesktopIcoNav.empty()) {
        // Guides overlay the program's own windows only.
        Fail("图标\"" + step.DesktopIcoNav + "\"导航失败！");
        return false;
    }
    if (!step.FindPath.empty()) {
        QWidget* control = nullptr;
        if (!FindPathControl(step, control)) {
            Fail("步骤:" + step.ID + " 无法按路径：" + step.FindPath + " 找到对应控件！");
            return false;
        }
        HighlightControl(control);
    }
    // ApplyContent takes over highlight settings only when the highlight picture exists. Copying
    // them here makes the step's light area count in any case.
    content_.HighLight = step.Content.HighLight;
    if (!located_ || step.MenuPath.empty()) {
        ApplyHighlightLayout();
        return true;
    }
    return LocateMenuItem(step);
}

// Expects located_ to be set by HighlightControl. On success the control's highlight is narrowed
// to the menu item, and the handle from the lookup is kept so that the pop-up stays open while the
// step is shown. On failure the handle is dropped on return.
bool TFunNavigation::LocateMenuItem(const TStepsCfg& step) {
    QRect item;
    std::string error;
    std::shared_ptr<void> held;
    auto gone = [](const std::string& title) { LogDebugText("菜单" + title + "被释放!"); };
    if (!MenuPathLookup() || !MenuPathLookup()(located_, step.MenuPath, gone, item, error, held)) {
        Fail(located_->objectName().toStdString() + "不是一个TMenuBar控件，路径" + step.MenuPath + "无法查找");
        return false;
    }
    if (item.width() > 0) {
        const QPoint tl = located_->mapToGlobal(item.topLeft()) - targetRect_.topLeft();
        highlight_ = QRect(tl.x() + 1, tl.y() + 1, item.width(), item.height());
        layoutDirty_ = true;
        heldMenuItem_ = std::move(held);
        return true;
    }
    // A title the menu does not have says more than the empty area.
    Fail(!error.empty() ? error : "步骤:" + step.ID + " 按菜单路径：" + step.MenuPath + "找到了一个无效区域!");
    highlight_ = QRect();
    layoutDirty_ = true;
    return false;
}

// Merges a content into the current one. Each picture and its settings are taken as a pair, and
// only if the picture file exists; otherwise the previous pair stays. Title and scroll bar
// settings have no such condition and are always taken.
void TFunNavigation::ApplyContent(const TContentCfg& c) {
    auto take = [](const std::string& file, TGuidePicture& pic, std::string& field, const char* kind,
                   std::string& error) {
        if (file.empty() || !winsys::FileExists(file)) return false;
        field = file;
        // A picture already loaded from the same file is not read again, which matters because
        // each step applies its full content.
        if (pic.File != file && !pic.Load(file)) error = std::string("向导:") + kind + "图片" + file + "不存在";
        return true;
    };
    if (take(c.MaskImage, maskPic_, content_.MaskImage, "BackGroundImg", lastError_)) content_.Mask = c.Mask;
    if (take(c.HighLightImage, highlightPic_, content_.HighLightImage, "HightLigtBox", lastError_))
        content_.HighLight = c.HighLight;
    if (take(c.PointerImage, pointerPic_, content_.PointerImage, "Pointer", lastError_)) content_.Pointer = c.Pointer;
    if (take(c.MessageBoxImage, msgBoxPic_, content_.MessageBoxImage, "MsgBox", lastError_))
        content_.MessageBox = c.MessageBox;
    content_.Title = c.Title;
    content_.ScrollBar = c.ScrollBar;
    ApplyHighlightLayout();
}

// Makes a step current; the index must be valid. Buttons and form content are rebuilt only when
// the step's form differs from faceId_. curStep_ stays null until everything has succeeded, so
// after a failure no caller acts on a stale step.
bool TFunNavigation::ApplyStep(int index) {
    curStep_ = nullptr;
    layoutDirty_ = true;
    TStepsCfg& step = *steps_[index];
    if (step.FormID != faceId_) {
        const TFaceConfig* face = nullptr;
        for (const auto& f : faces_)
            if (f->ID == step.FormID) face = f.get();
        if (!face) {
            Fail("步骤ID=" + step.ID + "未找到对应的FormID");
            return false;
        }
        ClearButtons();
        for (const TButtonState& t : face->Buttons) AddButton(t);
        ApplyContent(face->Content);
        faceId_ = step.FormID;
    }
    ApplyContent(step.Content);
    curStep_ = &step;
    return true;
}

// Takes the button by value because missing layout values are filled in here: a width or height of
// 0 becomes the picture's width or a third of its height, so a 90 by 96 picture gives 90 by 32.
// Without a readable picture the button is left out and false is returned.
bool TFunNavigation::AddButton(TButtonState b) {
    if (b.Image.empty()) b.Image = programFolder_ + "Guide/Image/button.png";
    else if (IsRelativeName(b.Image)) b.Image = programFolder_ + b.Image;
    QImage pic(QString::fromStdString(winsys::ToNativePath(b.Image)));
    if (!winsys::FileExists(b.Image) || pic.isNull()) return false;
    if (b.Layout.Font.Size <= 0) b.Layout.Font.Size = content_.MessageBox.Font.Size;
    b.NaturalWidth = pic.width();
    b.NaturalHeight = pic.height() / 3;
    if (b.Layout.Width == 0) b.Layout.Width = b.NaturalWidth;
    if (b.Layout.Height == 0) b.Layout.Height = b.NaturalHeight;
    b.Width = b.Layout.Width;
    b.Height = b.Layout.Height;
    b.BuiltIn = 0;
    b.State = 0;
    buttons_.push_back(std::move(b));
    buttonPics_.push_back(pic);
    return true;
}

void TFunNavigation::ClearButtons() {
    // Runs from the end so that erasing does not shift entries still to be visited. The hover
    // index is reset afterwards because it may refer to a button that is gone.
    for (size_t i = buttons_.size(); i-- > 0;) {
        if (buttons_[i].BuiltIn) continue;
        buttons_.erase(buttons_.begin() + static_cast<long>(i));
        buttonPics_.erase(buttonPics_.begin() + static_cast<long>(i));
    }
    hovered_ = -1;
}

// Moves the event filters and the destroyed connection from the old target to the new one; null
// only detaches. The same target again is just measured anew, so the connection is not made twice.
void TFunNavigation::SetTargetWidget(QWidget* target) {
    if (target_ == target) {
        ReattachTarget();
        return;
    }
    if (target_) target_->removeEventFilter(this);
    if (targetWindow_) targetWindow_->removeEventFilter(this);
    targetWindow_ = nullptr;
    // Without this, the destruction of a former target would stop a guide that has since moved
    // elsewhere.
    disconnect(targetGone_);
    target_ = target;
    if (!target_) return;
    target_->installEventFilter(this);
    // A control's window is minimised and activated, not the control.
    if (target_->window() != target_) {
        targetWindow_ = target_->window();
        targetWindow_->installEventFilter(this);
    }
    // A freed target ends the guide.
    targetGone_ = connect(target_, &QObject::destroyed, this, [this] { Stop(); });
    ReattachTarget();
}

// Lays the overlay exactly over the target in screen coordinates. Highlight positions are relative
// to this rectangle.
void TFunNavigation::ReattachTarget() {
    if (!target_) return;
    targetRect_ = QRect(target_->mapToGlobal(QPoint(0, 0)), target_->size());
    setGeometry(targetRect_);
    layoutDirty_ = true;
}

void TFunNavigation::StartOnWidget(QWidget* target) {
    showAllowed_ = true;
    SetTargetWidget(target);
    Start();
}

// Shows the first step. An empty step list is reported and returns, but a missing target throws
// std::runtime_error, so callers set the target first, as StartOnWidget does.
void TFunNavigation::Start() {
    if (steps_.empty()) {
        Note("没有步骤可以向导!");
        Fail("未找到可展示的向导步骤");
        return;
    }
    highlight_ = QRect();
    buttonFilter_ = nullptr;
    curStep_ = nullptr;
    // An empty form ID forces ApplyStep to rebuild buttons and content even if the guide last
    // showed the same form.
    faceId_.clear();
    lastError_.clear();
    stepIndex_ = 0;
    if (!steps_[0]->DesktopIcoNav.empty()) {
        Note("无法获取桌面图标：" + steps_[0]->DesktopIcoNav);
        return;
    }
    if (!target_) throw std::runtime_error("向导中未设置目标窗口");
    ReattachTarget();
    if (!ApplyStep(0)) return;
    LocateStep(*steps_[0]);
    running_ = true;
    ShowOverlay();
    Draw();
}

// A step enters the history when it is left by going forward, not when it appears. Going past the
// end stops the guide: with three steps, index 2 leads to 3 and so to Stop.
void TFunNavigation::NextStep() {
    lastError_.clear();
    if (curStep_) {
        history_.Write(guideId_, curStep_->ID);
        if (curStep_->ExecuteTime == EWhenNext) ClickHighlight();
    }
    // After the click: a menu item's pop-up must still show for it.
    ReleaseMenuItem();
    // The click for EBeforeShow needs the new step's highlight, so it follows ShowStepAt, and it
    // is skipped when that stopped the guide.
    if (ShowStepAt(stepIndex_ + 1) && curStep_ && curStep_->ExecuteTime == EBeforeShow) ClickHighlight();
}

// Writes no history. Going back from the first step asks for index -1, which ends the guide.
void TFunNavigation::PriorStep() {
    ReleaseMenuItem();
    lastError_.clear();
    ShowStepAt(stepIndex_ - 1);
}

bool TFunNavigation::ShowStepAt(int index) {
    stepIndex_ = index;
    if (index < 0 || index >= static_cast<int>(steps_.size())) {
        Stop();
        return false;
    }
    if (!ApplyStep(index)) {
        // Reported before Stop, which empties steps_ and with it the ID used in the text.
        Fail("步骤ID=" + steps_[index]->ID + "配置有错误！当前向导已终止！");
        Stop();
        return false;
    }
    LocateStep(*steps_[index]);
    Draw();
    return true;
}

// Ends the guide and drops its forms and steps, so it has to be parsed again before another Start.
// curStep_ is cleared before the list it points into.
void TFunNavigation::Stop() {
    watch_.stop();
    wantCheck_ = false;
    if (reShowPending_) FinishReShow();
    curStep_ = nullptr;
    ReleaseMenuItem();
    hide();
    highlight_ = QRect();
    running_ = false;
    buttonFilter_ = nullptr;
    repeat_.stop();
    steps_.clear();
    faces_.clear();
    faceId_.clear();
}

void TFunNavigation::WriteAllHistory() {
    for (const auto& s : steps_) history_.Write(guideId_, s->ID);
}

// Clicks the middle of the highlight: for (201,151,80,20) that is (241,161) in the overlay. The
// events are sent straight to the widget found below the target, so the overlay on top does not
// catch them. If no child lies there, the target itself gets them.
void TFunNavigation::ClickHighlight() {
    if (!target_ || highlight_.width() <= 0 || highlight_.height() <= 0) return;
    const QPoint local(highlight_.left() + highlight_.width() / 2, highlight_.top() + highlight_.height() / 2);
    const QPoint global = targetRect_.topLeft() + local;
    QWidget* under = target_->childAt(target_->mapFromGlobal(global));
    if (!under) under = target_;
    const QPointF at = under->mapFromGlobal(QPointF(global));
    under->setFocus(Qt::MouseFocusReason);
    QMouseEvent down(QEvent::MouseButtonPress, at, QPointF(global), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, at, QPointF(global), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(under, &down);
    QApplication::sendEvent(under, &up);
    // Lets the effects of the click happen before the caller goes on to locate the next step.
    QApplication::processEvents();
}

// Names starting with AC are built-in actions; any other name goes to the button's own OnClick or,
// failing that, to the guide's general handler. Only the two Finished actions mark all steps as
// shown; ACClose leaves those not yet passed to come up again.
void TFunNavigation::RunAction(const std::string& action, const std::string& caption) {
    if (action == "ACNext" || action == "ACStart") {
        NextStep();
    } else if (action == "ACPreView") {
        PriorStep();
    } else if (action == "ACFinishedAndCloseAPP") {
        // Must precede Stop, which empties the step list this writes from. The application is
        // closed last, when the overlay is already hidden.
        WriteAllHistory();
        Stop();
        if (AppCloser()) AppCloser()();
        else Note("向导：程序未提供关闭");
    } else if (action == "ACClose") {
        Stop();
    } else if (action == "ACFinished") {
        WriteAllHistory();
        Stop();
    } else if (action == "ACOpenWeb") {
        if (!curStep_) return;
        std::string url = curStep_->URL, newUrl;
        // The hook may supply another address; if it leaves newUrl empty, the step's own URL is
        // opened.
        if (urlHook_) urlHook_(this, url, newUrl);
        if (!newUrl.empty()) url = newUrl;
        if (WebOpener()) WebOpener()(url, "OpenMode=2;HideToolBar=0");
        else Note("向导：程序未提供网页窗口 " + url);
    } else {
        std::string text;
        const TButtonState* b = nullptr;
        for (const TButtonState& x : buttons_)
            if (x.Action == action && !x.BuiltIn) b = &x;
        if (b && b->OnClick) b->OnClick(this, action, caption, text);
        else if (onButtonClick_) onButtonClick_(this, action, caption, text);
        Draw();
    }
}

}  // namespace harrowport::guide
