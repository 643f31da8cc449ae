#include "portal/modules/outsideapp/trd_app_page.h"

#include <QEnterEvent>
#include <QResizeEvent>
#include <QHBoxLayout>
#include <QPixmap>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <pugixml.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/lumaskin/controls.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "portal/modules/outsideapp/trd_login.h"
#include "portal/modules/outsideapp/web_login_client.h"

namespace keelhub {
namespace {

constexpr size_t kFuncBufferSize = 4096;
// The run button's left, counted from the row's right edge.
constexpr int kActionRight = 98;

// A function of the main frame with an empty parameter text; its
// ResultMsgStr shown when it has one.
bool RunFrameFunction(const char* funcCode) {
    std::string buffer(kFuncBufferSize, '\0');
    const bool ok = basalt::ExecuteFunc(nullptr, funcCode, buffer.data(), buffer.size());
    const std::string answer(buffer.c_str());
    const std::string msg = HeaderValue(answer, "ResultMsgStr", ";", "=");
    if (ok && !winsys::Trim(msg).empty()) basalt::InfoMsgBox(msg);
    if (!ok) {
        const std::string why = HeaderValue(answer, "ExecuteMsg", ";", "=");
        basalt::InfoMsgBox(winsys::Trim(why).empty() ? std::string("该功能暂不可用。") : why);
    }
    return ok;
}

}  // namespace

std::string ReadAppVisitType(const T3rdAppInfo& info) {
    const std::string folder = winsys::ToNativePath(winsys::InstallRoot() + info.rootPath + "AppComs/");
    const std::vector<std::string> files = ListFolderFiles(folder, ".xml");
    if (files.empty()) return "10";
    pugi::xml_document doc;
    if (!ParseGbkFile(files.front(), doc)) return "10";
    const pugi::xml_node node = doc.document_element().child("sysinfo").child("visittype");
    return node ? winsys::Trim(node.text().get()) : std::string("10");
}

Tfrm_3rdPartAppItem::Tfrm_3rdPartAppItem(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("frm_3rdPartAppItem"));
    setFixedHeight(70);
    setMinimumWidth(603);
    setAutoFillBackground(true);
    imgAppIcon = new QLabel(this);
    imgAppIcon->setObjectName(QStringLiteral("imgAppIcon"));
    imgAppIcon->setGeometry(10, 10, 50, 50);
    imgAppIcon->setScaledContents(true);
    lblAppCaption = new QLabel(this);
    lblAppCaption->setObjectName(QStringLiteral("lblAppCaption"));
    lblAppCaption->setGeometry(72, 12, 400, 22);
    lblAppCaption->setFont(kit::MakeFont("宋体", 10, false, true));
    lblAppDescription = new QLabel(this);
    lblAppDescription->setObjectName(QStringLiteral("lblAppDescription"));
    lblAppDescription->setGeometry(72, 38, 400, 20);
    lblAppDescription->setAttribute(Qt::WA_TransparentForMouseEvents);
    btnRun = new lumaskin::TModalSpeedButton(this);
    btnRun->setObjectName(QStringLiteral("btnRun"));
    btnRun->setText(QStringLiteral("运行"));
    btnRun->setGeometry(505, 20, 80, 30);
    btnRun->setVisible(false);
    connect(btnRun, &QPushButton::clicked, this, [this] { btnRunClick(); });
    Paint(rest_);
}

void Tfrm_3rdPartAppItem::Paint(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

void Tfrm_3rdPartAppItem::SetIndex(int index) {
    index_ = index;
    rest_ = index % 2 == 0 ? QColor(Qt::white) : QColor(0xF7, 0xF7, 0xF7);
    Paint(rest_);
}

void Tfrm_3rdPartAppItem::SetAppInfo(const T3rdAppInfo& info) {
    info_ = info;
    hasInfo_ = true;
    btnRun->setVisible(true);
    const std::string icon = winsys::ToNativePath(winsys::InstallRoot() + info.rootPath + info.icon);
    QPixmap pic;
    if (info.icon.empty() || !winsys::FileExists(icon) || !pic.load(QString::fromStdString(icon)))
        pic.load(QString::fromStdString(winsys::ToNativePath(winsys::InstallRoot() + "Image/default.png")));
    if (pic.isNull()) {
        pic = QPixmap(48, 48);
        pic.fill(QColor(0x99, 0xAF, 0xC6));
    }
    imgAppIcon->setPixmap(pic);
    lblAppCaption->setText(QString::fromStdString(info.name));
    lblAppDescription->setText(QString::fromStdString(info.desc));
}

// The run button stands in the row's action area at its right edge, however
// wide the page makes the row.
void Tfrm_3rdPartAppItem::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    btnRun->move(width() - kActionRight, btnRun->y());
}

void Tfrm_3rdPartAppItem::enterEvent(QEnterEvent* e) {
    QFrame::enterEvent(e);
    Paint(QColor(0xF7, 0xEF, 0xB8));
}

void Tfrm_3rdPartAppItem::leaveEvent(QEvent* e) {
    QFrame::leaveEvent(e);
    Paint(rest_);
}

void Tfrm_3rdPartAppItem::btnRunClick() {
    if (!hasInfo_) return;
    std::string params = portal::SetFuncParamsValue("", "AppCode", info_.code);
    const bool ok = Login3rdPartSysExText(params);
    const std::string msg = portal::GetFuncParamsValue(params, "ResultMsgStr");
    if (!winsys::Trim(msg).empty()) basalt::InfoMsgBox(msg);
    (void)ok;
}

Tfrm_3rdPartApp::Tfrm_3rdPartApp(QWidget* owner) : TAdminPage(owner) {
    setObjectName(QStringLiteral("frm_3rdPartApp"));
    setWindowTitle(QStringLiteral("第三方软件"));
    // The page's own close and maximise buttons on its tool bar.
    pnlToolResize->show();
    auto* page = new QVBoxLayout(pnlClient);
    page->setContentsMargins(6, 0, 6, 6);
    page->setSpacing(0);
    auto* head = new QWidget(pnlClient);
    head->setObjectName(QStringLiteral("pnlHead"));
    head->setFixedHeight(40);
    auto* headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(6, 6, 6, 6);
    headLayout->setSpacing(8);
    lblAppCount = new QLabel(head);
    lblAppCount->setObjectName(QStringLiteral("lblAppCount"));
    lblAppCount->setTextFormat(Qt::RichText);
    headLayout->addWidget(lblAppCount);
    headLayout->addStretch(1);
    btnAutoSearch = new lumaskin::TModalSpeedButton(head);
    btnAutoSearch->setObjectName(QStringLiteral("btnAutoSearch"));
    btnAutoSearch->setText(QStringLiteral("自动搜索"));
    btnAutoSearch->setFixedSize(84, 28);
    btnAutoSearch->setAutoDefault(false);
    headLayout->addWidget(btnAutoSearch);
    btnManager = new lumaskin::TModalSpeedButton(head);
    btnManager->setObjectName(QStringLiteral("btnManager"));
    btnManager->setText(QStringLiteral("管理"));
    btnManager->setFixedSize(84, 28);
    btnManager->setAutoDefault(false);
    headLayout->addWidget(btnManager);
    page->addWidget(head);
    connect(btnAutoSearch, &QPushButton::clicked, this, [this] { btnAutoSearchClick(); });
    connect(btnManager, &QPushButton::clicked, this, [this] { btnManagerClick(); });
    pnlAppArea = new QScrollArea(pnlClient);
    pnlAppArea->setObjectName(QStringLiteral("pnlAppArea"));
    pnlAppArea->setWidgetResizable(true);
    pnlAppArea->setFrameShape(QFrame::NoFrame);
    page->addWidget(pnlAppArea, 1);
    rowHost_ = new QWidget;
    rowLayout_ = new QVBoxLayout(rowHost_);
    rowLayout_->setContentsMargins(0, 0, 0, 0);
    rowLayout_->setSpacing(0);
    rowLayout_->addStretch(1);
    pnlAppArea->setWidget(rowHost_);
}

void Tfrm_3rdPartApp::showEvent(QShowEvent* e) {
    TAdminPage::showEvent(e);
    if (!loaded_) {
        loaded_ = true;
        QTimer::singleShot(1, this, [this] { LoadAppList(); });
    }
}

void Tfrm_3rdPartApp::LoadAppList() {
    for (auto* r : rows_) r->deleteLater();
    rows_.clear();
    std::vector<T3rdAppInfo> apps;
    std::string message;
    if (!Load3rdAppInfoList(apps, message)) basalt::InfoMsgBox(message);
    for (const T3rdAppInfo& a : apps) {
        if (!a.visible || winsys::SameText(ReadAppVisitType(a), "20")) continue;
        auto* row = new Tfrm_3rdPartAppItem(rowHost_);
        row->SetIndex(static_cast<int>(rows_.size()));
        row->SetAppInfo(a);
        rowLayout_->insertWidget(static_cast<int>(rows_.size()), row);
        rows_.push_back(row);
    }
    lblAppCount->setText(QStringLiteral("全部软件 <span style=\"color:#62AA00\">%1</span> 款").arg(rows_.size()));
    if (!rows_.empty())
        rows_.front()->btnRun->setFocus();
    else
        btnAutoSearch->setFocus();
}

void Tfrm_3rdPartApp::RunHeaderFunction(const char* funcCode, bool reload) {
    RunFrameFunction(funcCode);
    // The search may have added programs.
    if (reload) LoadAppList();
}

void Tfrm_3rdPartApp::btnAutoSearchClick() { RunHeaderFunction("01014-01-03", true); }
void Tfrm_3rdPartApp::btnManagerClick() { RunHeaderFunction("01014-01-01", false); }

Tfrm_3rdPartApp* Show3rdPartAppPage(char* params, size_t size) {
    auto* page = new Tfrm_3rdPartApp();
    HandOverAdminPage(page, params, size);
    return page;
}

}  // namespace keelhub
