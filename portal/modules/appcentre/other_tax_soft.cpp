// The other-tax-software page: view-model buttons through the shell's
// dispatch, device applications through the device library.
#include "portal/modules/appcentre/other_tax_soft.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QApplication>
#include <QHBoxLayout>
#include <QWheelEvent>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "contracts/portal/nav_actions.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "portal/kit/progress_windows.h"
#include "portal/modules/companynet/companynet_device.h"
#include "portal/modules/outsideapp/trd_config.h"
#include "portal/modules/viewmodel/polymer_impl.h"

namespace keelhub {
namespace {

constexpr int kPerRow = 3;
// The main window's start request: a parameter text with OpenInOrvixMode
// runs the entry it names.
constexpr int kStartRequestMsg = 2313;
constexpr size_t kDeviceAppsBytes = 152048;
constexpr size_t kDeviceRunBytes = 1024;

void LogLoadError(const std::string& text) { basalt::WriteDebugLog("加载其他办税异常：" + text); }

std::string FirstExisting(std::initializer_list<std::string> files) {
    for (const std::string& f : files)
        if (!f.empty() && winsys::FileExists(winsys::ToNativePath(f))) return f;
    return {};
}

// The device run's progress goes to the page that asked for it.
TfrmOtherTaxSoft* g_runningPage = nullptr;

int DeviceProgress(char* params) {
    if (g_runningPage && params) g_runningPage->ShowDeviceProgress(params);
    return 0;
}

int DefaultDeviceApps(std::string& params) {
    std::string buffer(kDeviceAppsBytes, '\0');
    const int ret = GetTavrinExtInterface().GetTavrinAppsInfo(buffer.data());
    params = std::string(buffer.c_str());
    return ret;
}

int DefaultRunDeviceApp(std::string& params, TfrmOtherTaxSoft*) {
    std::string buffer(kDeviceRunBytes, '\0');
    std::copy_n(params.begin(), std::min(params.size(), kDeviceRunBytes - 1), buffer.begin());
    char* data = buffer.data();
    const int ret = GetTavrinExtInterface().Call("TavrinAppRuning", nullptr,
                                                 reinterpret_cast<void*>(&DeviceProgress), &data);
    params = std::string(buffer.c_str());
    return ret;
}

}  // namespace

TfrmOtherTaxSoft::TfrmOtherTaxSoft(QWidget* owner)
    : TAdminPage(owner), deviceApps(DefaultDeviceApps), runDeviceApp(DefaultRunDeviceApp),
      otherProcess([](const std::string& params) { kit::SendShellMessageStr(kStartRequestMsg, params); }) {
    setObjectName(QStringLiteral("frmOtherTaxSoft"));
    setWindowTitle(QStringLiteral("其他办税软件"));
    // The page's own close and maximise buttons on its tool bar.
    pnlToolResize->show();
    // The micro portal's folder holds the page's pictures and view model.
    const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
    folder_ = mp && !mp->appCode.empty() ? winsys::IncludeTrailingSlash(basalt::GetSubAppPath(mp->appCode))
                                         : basalt::GetAppPath();
    auto shown = winsys::GetExportAs<portal::NavActionShownFn>(winsys::ProgramModule(), portal::kNavActionShown);
    auto run = winsys::GetExportAs<portal::NavRunActionFn>(winsys::ProgramModule(), portal::kNavRunAction);
    if (shown) actionShown = [shown](portal::IAction* a) { return shown(a); };
    if (run) runAction = [run](portal::IAction* a, const std::string& p) { return run(a, p.c_str()); };
    ScrollBox1 = new QScrollArea(pnlClient);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(true);
    // The page scrolls by its own bar.
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* clientLayout = new QVBoxLayout(pnlClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->addWidget(ScrollBox1);
    auto* host = new QWidget;
    auto* hostLayout = new QHBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    pnlRoot = new QWidget(host);
    pnlRoot->setObjectName(QStringLiteral("pnlRoot"));
    pnlRoot->setMaximumWidth(890);
    hostLayout->addWidget(pnlRoot);
    rootLayout_ = new QVBoxLayout(pnlRoot);
    rootLayout_->setContentsMargins(0, 10, 0, 10);
    rootLayout_->setSpacing(0);
    pnlHead = new QLabel(QStringLiteral("其他办税软件"), pnlRoot);
    pnlHead->setObjectName(QStringLiteral("pnlHead"));
    pnlHead->setStyleSheet(QStringLiteral("font-size:16px;font-weight:bold;padding:6px 12px;"));
    rootLayout_->addWidget(pnlHead);
    lblNothing = new QLabel(pnlRoot);
    lblNothing->setObjectName(QStringLiteral("lblNothing"));
    lblNothing->setWordWrap(true);
    lblNothing->setStyleSheet(QStringLiteral("font-size:14px;color:#555;padding:24px 12px;"));
    lblNothing->hide();
    rootLayout_->addWidget(lblNothing);
    rootLayout_->addStretch(1);
    ScrollBox1->setWidget(host);
    rightScrollbar = new QScrollBar(Qt::Vertical, pnlClient);
    rightScrollbar->setObjectName(QStringLiteral("rightScrollbar"));
    rightScrollbar->hide();
    connect(rightScrollbar, &QScrollBar::valueChanged, this, [this](int position) {
        QScrollBar* box = ScrollBox1->verticalScrollBar();
        box->setValue(box->value() + position - scrolled_);
        scrolled_ = position;
    });
    qApp->installEventFilter(this);
}

TfrmOtherTaxSoft::~TfrmOtherTaxSoft() {
    if (g_runningPage == this) g_runningPage = nullptr;
}

void TfrmOtherTaxSoft::showEvent(QShowEvent* e) {
    TAdminPage::showEvent(e);
    if (loaded_) return;
    loaded_ = true;
    QMetaObject::invokeMethod(this, [this] { PageMessage(101, 101); }, Qt::QueuedConnection);
}

void TfrmOtherTaxSoft::changeEvent(QEvent* e) {
    TAdminPage::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && loaded_)
        QMetaObject::invokeMethod(this, [this] { PageMessage(1, 1); }, Qt::QueuedConnection);
}

void TfrmOtherTaxSoft::resizeEvent(QResizeEvent* e) {
    TAdminPage::resizeEvent(e);
    if (loaded_) LayoutPage();
}

void TfrmOtherTaxSoft::PageMessage(int wParam, int) {
    if (isVisible() && isEnabled()) setFocus();
    if (wParam == 101) LoadButtons();
    LayoutPage();
}

void TfrmOtherTaxSoft::LayoutPage() {
    rootLayout_->activate();
    // The panels shown, with the 10 pixels above and below them.
    const int rootHeight = rootLayout_->sizeHint().height();
    QWidget* host = ScrollBox1->widget();
    host->setMinimumHeight(rootHeight);
    host->resize(ScrollBox1->viewport()->width(), std::max(rootHeight, ScrollBox1->viewport()->height()));
    const int boxHeight = ScrollBox1->viewport()->height();
    if (boxHeight < rootHeight) {
        rightScrollbar->blockSignals(true);
        rightScrollbar->setGeometry(ScrollBox1->geometry().right() + 1 - rightScrollbar->sizeHint().width(),
                                    ScrollBox1->geometry().top(), rightScrollbar->sizeHint().width(),
                                    ScrollBox1->height() - 1);
        rightScrollbar->setRange(0, rootHeight - boxHeight);
        rightScrollbar->setSingleStep(10);
        rightScrollbar->setPageStep(boxHeight);
        rightScrollbar->setValue(0);
        rightScrollbar->blockSignals(false);
        scrolled_ = 0;
        ScrollBox1->verticalScrollBar()->setValue(0);
        rightScrollbar->show();
        rightScrollbar->raise();
    } else {
        rightScrollbar->hide();
        rightScrollbar->setMaximum(0);
        scrolled_ = 0;
        ScrollBox1->verticalScrollBar()->setValue(0);
    }
}

bool TfrmOtherTaxSoft::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && rightScrollbar->isVisible()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w))) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            // 10 pixels per notch, up for a wheel turned away from the clerk.
            rightScrollbar->setValue(rightScrollbar->value() - delta * 10 / 120);
            return true;
        }
    }
    return TAdminPage::eventFilter(watched, event);
}

std::vector<kit::listmenu::TCorvaneMenuItem*> TfrmOtherTaxSoft::Buttons() const {
    std::vector<kit::listmenu::TCorvaneMenuItem*> out;
    for (const auto& b : buttons_) out.push_back(b->item);
    return out;
}

kit::listmenu::TCorvaneListMenu* TfrmOtherTaxSoft::RowMenu(int row) const {
    return row >= 0 && row < static_cast<int>(rowMenus_.size()) ? rowMenus_[static_cast<size_t>(row)] : nullptr;
}

QLabel* TfrmOtherTaxSoft::HintOf(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<size_t>(index)]->hint
                                                                   : nullptr;
}

void TfrmOtherTaxSoft::ClearRows() {
    for (int i = rootLayout_->count() - 1; i >= 0; --i) {
        QWidget* w = rootLayout_->itemAt(i)->widget();
        if (w && w != pnlHead && w != lblNothing) {
            rootLayout_->removeWidget(w);
            w->deleteLater();
        }
    }
    buttons_.clear();
    rowMenus_.clear();
    rows_ = 0;
    currentRow_ = currentHints_ = nullptr;
    currentMenu_ = nullptr;
}

QWidget* TfrmOtherTaxSoft::NewRow() {
    using namespace kit::listmenu;
    currentRow_ = new QWidget(pnlRoot);
    currentRow_->setObjectName(QStringLiteral("pnlRow%1").arg(rows_));
    const int rowHeight = std::max(style_.rowHeight, style_.itemHeight + style_.topMargin);
    currentRow_->setFixedHeight(rowHeight);
    auto* l = new QHBoxLayout(currentRow_);
    l->setContentsMargins(0, 0, 0, 0);
    // The row's buttons are the items of a list menu, side by side, sized,
    // spaced and styled as the view model's default entry.
    currentMenu_ = new TCorvaneListMenu(currentRow_);
    currentMenu_->setObjectName(QStringLiteral("CorvaneListMenuRow%1").arg(rows_));
    l->addWidget(currentMenu_);
    rowMenus_.push_back(currentMenu_);
    TMenuOptions& options = currentMenu_->MenuOptions();
    options.SetAlign(miaLeft);
    options.SetSize(style_.itemWidth);
    options.Margins().SetLeft(style_.leftMargin);
    options.Margins().SetTop(style_.topMargin);
    // A channel panel higher than an entry leaves the rest below it.
    options.Margins().SetBottom(rowHeight - style_.topMargin - style_.itemHeight);
    options.ContainerOptions().SetColor(vcl::clWhite);
    QImage back;
    if (!style_.backImage.empty()) {
        const std::string file = winsys::ToNativePath(folder_ + style_.backImage);
        if (winsys::FileExists(file)) back.load(QString::fromStdString(file));
    }
    const QFont font = kit::MakeFont(style_.fontName, style_.fontSize, false, false);
    auto style = [&](kit::listmenu::TMenuStyle& st, vcl::TColor fill, vcl::TColor border, vcl::TColor text) {
        st.SetColor(fill);
        st.BorderOptions().SetWidth(1);
        st.BorderOptions().SetColor(border);
        if (!back.isNull()) {
            st.BackgroundOptions().SetPicture(back);
            st.BackgroundOptions().SetStretchEffect(seStretchAll);
        }
        st.IconOptions().SetWidth(48);
        st.IconOptions().SetHeight(48);
        st.IconOptions().SetVertAlign(vaCenter);
        st.IconOptions().SetStretchEffect(seStretchProportional);
        st.IconOptions().Margins().SetLeft(style_.iconMargin);
        st.CaptionOptions().SetFont(font);
        st.CaptionOptions().SetFontColor(text);
        st.CaptionOptions().Margins().SetLeft(12);
    };
    style(options.Styles().NormalStyle(), 0x00F7F7F7, 0x00E0E0E0, vcl::clBlack);
    style(options.Styles().FocusedStyle(), 0x00F7EFB8, 0x00E0D090, vcl::clBlack);
    style(options.Styles().SelectedStyle(), 0x00F7EFB8, 0x00E0D090, vcl::clBlack);
    style(options.Styles().DisableStyle(), 0x00EEEEEE, 0x00E0E0E0, 0x00999999);
    currentHints_ = new QWidget(pnlRoot);
    currentHints_->setStyleSheet(QStringLiteral("background:white;"));
    auto* h = new QHBoxLayout(currentHints_);
    h->setContentsMargins(style_.leftMargin, 4, style_.leftMargin, 6);
    h->setSpacing(style_.leftMargin);
    h->addStretch(1);
    // Rows go above the closing stretch.
    rootLayout_->insertWidget(rootLayout_->count() - 1, currentRow_);
    rootLayout_->insertWidget(rootLayout_->count() - 1, currentHints_);
    // Shown at once, so the page is laid out with them.
    currentRow_->show();
    currentHints_->show();
    ++rows_;
    return currentRow_;
}

TfrmOtherTaxSoft::TButton& TfrmOtherTaxSoft::AddButton(const std::string& caption, const std::string& icon,
                                                       const std::string& hint) {
    if (buttons_.size() % kPerRow == 0) NewRow();
    auto b = std::make_unique<TButton>();
    b->item = currentMenu_->Menus().Add();
    b->item->SetCanSelected(false);
    b->item->SetCaption(caption);
    QImage picture;
    if (!icon.empty()) picture.load(QString::fromStdString(winsys::ToNativePath(icon)));
    // At most 48 pixels; a narrow icon stands in the middle of the icon column.
    const int width = picture.isNull() ? 48 : std::min(48, picture.width());
    const int height = picture.isNull() ? 48 : std::min(48, picture.height());
    int iconMargin = style_.iconMargin;
    if (!picture.isNull() && width < 75) iconMargin += (74 - width) / 2;
    for (kit::listmenu::TMenuStyle* st : {&b->item->Styles().NormalStyle(), &b->item->Styles().FocusedStyle()}) {
        st->IconOptions().SetPicture(picture);
        st->IconOptions().SetWidth(width);
        st->IconOptions().SetHeight(height);
        st->IconOptions().Margins().SetLeft(iconMargin);
    }
    b->hint = new QLabel(QString::fromStdString(hint), currentHints_);
    b->hint->setWordWrap(true);
    b->hint->setFixedWidth(style_.itemWidth);
    b->hint->setStyleSheet(QStringLiteral("color:#555;border-left:3px solid #3D8EDB;padding-left:6px;"));
    auto* hintLayout = static_cast<QHBoxLayout*>(currentHints_->layout());
    hintLayout->insertWidget(hintLayout->count() - 1, b->hint);
    b->hint->show();
    const int index = static_cast<int>(buttons_.size());
    b->item->OnClick = [this, index](kit::listmenu::TCorvaneMenuItem*) { ButtonClick(index); };
    buttons_.push_back(std::move(b));
    return *buttons_.back();
}

std::string TfrmOtherTaxSoft::ActionIcon(portal::IAction* action) const {
    std::string own, outside;
    if (svc::Ref<portal::IImageModel> icon = action->GetIcon())
        if (svc::Ref<portal::IImageProperty> normal = icon->GetNormal()) own = normal->GetImageFile();
    svc::Ref<portal::IExecPropModel> exec = action->GetExecProp();
    if (exec && exec->GetAppType() == 1) {
        std::vector<T3rdAppInfo> apps;
        std::string ignored;
        Load3rdAppInfoList(apps, ignored);
        for (const T3rdAppInfo& a : apps)
            if (winsys::SameText(a.code, exec->GetAppCode())) outside = a.icon;
    }
    return FirstExisting({own.empty() ? std::string() : folder_ + own,
                          outside.empty() ? std::string() : folder_ + outside,
                          style_.defaultIcon.empty() ? std::string() : folder_ + style_.defaultIcon,
                          folder_ + "Image/default.png",
                          basalt::GetAppPath() + "Image/default.png"});
}

bool TfrmOtherTaxSoft::LoadButtons() {
    ClearRows();
    if (!actionShown || !runAction) {
        LogLoadError("未找到GetNavDispatch接口");
        return false;
    }
    bool ok = true;
    const std::string file = winsys::ToNativePath(folder_ + "AppComs/YYZX/OtherTaxCfg.app");
    const bool configured = winsys::FileExists(file);
    try {
        InitVelquartParams("canLoad3rd=1");
        svc::Ref<portal::INavigatorViewModel> model;
        if (configured) model = GetOtherTaxView(file);
        svc::Ref<portal::IActionList> channels = model ? model->GetChannelPanel() : svc::Ref<portal::IActionList>();
        style_ = TMenuStyle{};
        if (channels) {
            style_.rowHeight = channels->GetHeight();
            if (svc::Ref<portal::IAction> d = channels->GetDefault()) {
                if (d->GetWidth() > 0) style_.itemWidth = d->GetWidth();
                if (d->GetHeight() > 0) style_.itemHeight = d->GetHeight();
                style_.leftMargin = d->GetLeftMargin();
                style_.topMargin = d->GetTopMargin();
                if (svc::Ref<portal::IImageModel> icon = d->GetIcon())
                    if (svc::Ref<portal::IImageProperty> normal = icon->GetNormal()) {
                        style_.iconMargin = normal->GetLeftMargin();
                        style_.defaultIcon = normal->GetImageFile();
                    }
                if (svc::Ref<portal::IFont> font = d->GetFont()) {
                    if (!font->GetName().empty()) style_.fontName = font->GetName();
                    if (font->GetSize() > 0) style_.fontSize = font->GetSize();
                }
                if (svc::Ref<portal::IImageModel> back = d->GetBackImage())
                    if (svc::Ref<portal::IImageProperty> normal = back->GetNormal())
                        style_.backImage = normal->GetImageFile();
            }
        }
        for (int i = 0; channels && i < channels->GetCount(); ++i) {
            svc::Ref<portal::IAction> action = channels->GetItem(i);
            action->SetStateFlag(true);
            // Each starts visible; the dispatch alone decides what shows.
            action->SetVisible(true);
            if (!actionShown(action.get())) continue;
            std::string hint = action->GetHint();
            if (hint.empty()) hint = action->GetComment();
            TButton& b = AddButton(action->GetDisplayName(), ActionIcon(action.get()), hint);
            b.action = action;
        }
        // The device the start found (fourth or fifth generation) counts as
        // the frame's own flag does.
        if (basalt::IsRunAtTavrin() || orvix::ISRunAtTavrin()) AddDeviceButtons();
    } catch (const std::exception& e) {
        LogLoadError(e.what());
        ok = false;
    }
    // An empty page would leave the clerk guessing.
    if (buttons_.empty()) {
        std::string shown = file;
        const std::string root = winsys::ToNativePath(basalt::GetAppPath());
        if (shown.rfind(root, 0) == 0) shown = shown.substr(root.size());
        lblNothing->setText(QString::fromStdString(
            configured ? "没有可启动的其他办税软件：配置文件“" + shown + "”中没有本单位可用的软件。"
                       : "本安装未配置其他办税软件：缺少配置文件“" + shown +
                             "”。请向软件服务商索取该文件，放入安装目录的相应位置后重新打开本页。"));
    }
    lblNothing->setVisible(buttons_.empty());
    return ok;
}

void TfrmOtherTaxSoft::AddDeviceButtons() {
    if (!funBar_)
        funBar_ = std::make_unique<TFunNavBarConfig>(basalt::GetAppPath() + "AppComs/YYZX/OtherFunCfgr.xml",
                                                     basalt::GetAppPath());
    std::string answer;
    deviceApps(answer);
    const std::string apps = portal::GetFuncParamsValue(answer, "AppsInfo");
    if (apps.empty()) return;
    const nlohmann::json doc = nlohmann::json::parse(apps, nullptr, false);
    if (doc.is_discarded() || !doc.contains("appsinfo") || !doc["appsinfo"].is_array()) {
        LogLoadError("设备应用列表无法解析");
        return;
    }
    for (const nlohmann::json& app : doc["appsinfo"]) {
        auto text = [&](const char* key) {
            return app.contains(key) && app[key].is_string() ? app[key].get<std::string>() : std::string();
        };
        const TFunNavBarItemData* item = funBar_->ItemByCode(text("softname"));
        if (!item) continue;
        const std::string icon = FirstExisting({item->normalImage, folder_ + "Image/default.png"});
        TButton& b = AddButton(item->name, icon, item->param);
        b.device = item;
        b.softName = text("softname");
        b.extension = "cpbm=" + text("cpbm") + ";" + "exefile=" + text("exefile") + ";";
        b.runParams = text("runparams");
    }
}

void TfrmOtherTaxSoft::ShowDeviceProgress(const std::string& params) {
    if (!deviceRunning_) return;
    int64_t pos = 0;
    if (!winsys::TryStrToInt64(portal::GetFuncParamsValue(params, "Pos"), pos)) pos = 0;
    kit::SetProgressCake(static_cast<int>(std::clamp<int64_t>(pos, 0, 100)), portal::GetFuncParamsValue(params, "Msg"));
}

void TfrmOtherTaxSoft::ButtonClick(int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
    TButton& b = *buttons_[static_cast<size_t>(index)];
    if (b.device) {
        std::string params = portal::SetFuncParamsValue("", "SoftName", b.softName);
        // The device run shows the process's progress pie.
        kit::SetProgressCake(0, "");  // not the last run's state
        kit::ShowProgressCake(nullptr);
        deviceRunning_ = true;
        g_runningPage = this;
        const int ret = runDeviceApp(params, this);
        g_runningPage = nullptr;
        deviceRunning_ = false;
        kit::HideProgressCake(true);
        if (ret != 0) {
            const std::string msg = portal::GetFuncParamsValue(params, "ResultMsgStr");
            basalt::InfoMsgBox(msg.empty() ? std::string("运行时有错误发生！") : msg);
        }
        return;
    }
    svc::Ref<portal::IExecPropModel> exec = b.action ? b.action->GetExecProp() : svc::Ref<portal::IExecPropModel>();
    if (exec && !portal::GetFuncParamsValue(exec->GetParams(), "OpenInOrvixMode").empty()) {
        // Opened the portal's way: the entry's execution goes to the portal.
        std::string params = exec->GetParams();
        params = portal::SetFuncParamsValue(params, "appcode", exec->GetAppCode());
        params = portal::SetFuncParamsValue(params, "EventType", std::to_string(exec->GetEventType()));
        params = portal::SetFuncParamsValue(params, "AppType", std::to_string(exec->GetAppType()));
        params = portal::SetFuncParamsValue(params, "ExecMode", std::to_string(exec->GetExecMode()));
        if (otherProcess) otherProcess(params);
        return;
    }
    b.item->SetEnabled(false);
    const bool ran = runAction(b.action.get(), "Title=" + b.item->Caption() + ";");
    b.item->SetEnabled(true);
    if (!ran) basalt::WriteDebugLog("其他办税：未能打开 " + b.item->Caption());
}

bool ShowHelpTopic(const std::string& helpFile, const std::string& topic) {
    const std::string file = winsys::ToNativePath(helpFile);
    if (file.empty() || !winsys::FileExists(file)) return false;
    const QString viewer = QStandardPaths::findExecutable(QStringLiteral("xchm"));
    if (viewer.isEmpty()) return false;
    // The viewer names a page inside the file as "file:<file>#xchm:/<page>".
    std::string page = topic;
    while (!page.empty() && (page.front() == '/' || page.front() == '\\')) page.erase(0, 1);
    const QString target = QStringLiteral("file:") + QString::fromStdString(file) + QStringLiteral("#xchm:/") +
                           QString::fromStdString(page);
    return QProcess::startDetached(viewer, {target});
}

TfrmOtherTaxSoft* ShowOtherTaxSoftPage(char* params, size_t size) {
    auto* page = new TfrmOtherTaxSoft();
    HandOverAdminPage(page, params, size);
    return page;
}

}  // namespace keelhub
