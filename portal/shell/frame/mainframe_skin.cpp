// The main window's skin: colours, borders, the tab strip's look and
// place, the company line, the status line's links and the strip beside
// the left column, as the installation's skin settings give them.
#include "portal/shell/frame/mainframe_skin.h"

#include <QLabel>
#include <QLayout>
#include <QTabBar>
#include <algorithm>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/lumaskin/controls.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "portal/shell/frame/mainframe_form.h"

namespace harrowport {

vcl::TColor MainFrameSkinColor(const std::string& text, vcl::TColor def) {
    if (text.empty()) return def;
    try {
        size_t used = 0;
        unsigned long v = text[0] == '$' ? std::stoul(text.substr(1), &used, 16) : std::stoul(text, &used, 10);
        if (used + (text[0] == '$' ? 1 : 0) != text.size()) return def;
        return static_cast<vcl::TColor>(v & 0xFFFFFF);
    } catch (...) {
        return def;
    }
}

QString MainFrameColorSheet(const char* cls, vcl::TColor c) {
    return QString("%1 { background: %2; }").arg(cls, vcl::ToQColor(c).name());
}

int MainFrameIntDef(const std::string& text, int def) {
    try {
        size_t used = 0;
        int v = std::stoi(text, &used);
        return used == text.size() ? v : def;
    } catch (...) {
        return def;
    }
}

void Tfrm_MainFrame::ApplyFrameSkin() {
    setStyleSheet(MainFrameColorSheet("QMainWindow", 0xFFFFFF));
    pnlTools->setMinimumHeight(33);
    if (multiTab_) {
        pnlNavBar->hide();
        pnlNavBar->setEnabled(false);
        pnl_MultTab->show();
        pnl_MultTab->setEnabled(true);
        pcWindows->tabBar()->show();
    } else {
        // Single-tab mode: the path row tells where the user is; the strip's
        // pages stay, its tabs are hidden.
        pnl_MultTab->show();
        pnlNavBar->show();
        pnlNavBar->setEnabled(true);
        pcWindows->tabBar()->setVisible(false);
    }
    // The page buttons go with the row that shows: beside the tabs, or at
    // the end of the path row.
    pnl_status->setVisible(multiTab_);
    // The installation may put the tabs below the pages.
    const bool tabsBelow = multiTab_ && orvix::GetSysConfigParam("SysCofig", "MultiTabPos", "0") == "1";
    pcWindows->setTabPosition(tabsBelow ? QTabWidget::South : QTabWidget::North);
    pnl_status->setProperty(kTabsBelowProperty, tabsBelow);
    pnl_status->move(pnl_MultTab->width() - pnl_status->width(),
                     tabsBelow ? pnl_MultTab->height() - pnl_status->height() : 0);
    pcWindows->SetMargin(10);
    pcWindows->SetTopMargin(7);
    pcWindows->SetTabMargin(5);
    pcWindows->SetTabInnerMargin(28);
    pcWindows->SetImageMargin(0);
    pcWindows->SetTabHeight(28);
    pcWindows->SetFrameBoderColor(13290186);
    pcWindows->SetStripColors(15790320, 14201981, 0xFFFFFF);

    const bool bottom = orvix::GetSysConfigParam("StatusBar", "CompanyNamePos", "bottom") == "bottom";
    const int size = MainFrameIntDef(orvix::GetSysConfigParam("StatusBar", "StatusQymcFontSize", "11"), 11);
    QLabel* label = bottom ? lbl_qymc_bottom : lbl_qymc_top;
    if (label) {
        const vcl::TColor c = MainFrameSkinColor(orvix::GetSysConfigParam("StatusBar", "StatusQymcColor",
                                                                          bottom ? "$454546" : "$EEEEEE"),
                                                 bottom ? 0x454546 : 0xEEEEEE);
        QFont f = label->font();
        f.setPixelSize(size + 4);
        label->setFont(f);
        label->setStyleSheet(QString("color: %1;").arg(vcl::ToQColor(c).name()));
    }
    // The path row's colour, and its border when the skin asks for one (the
    // page area beside the left column takes the same border).
    const bool navBorder = orvix::GetSysConfigParam("mainview", "ShowNavBarBoarder", "0") == "1";
    navBarBorderWidth_ = navBorder ? 1 : 0;
    navBarBorderColor_ = MainFrameSkinColor(orvix::GetSysConfigParam("mainview", "NavBarBoarderColor", "$00D8D8D8"), 0xD8D8D8);
    const vcl::TColor navBack =
        MainFrameSkinColor(orvix::GetSysConfigParam("mainview", "NavBarBackColor", "$00F0F0F0"), 0xF0F0F0);
    pnlNavBar->setAttribute(Qt::WA_StyledBackground, true);
    pnlNavBar->setStyleSheet(QString("#pnlNavBar { background: %1; border: %2px solid %3; }")
                                 .arg(vcl::ToQColor(navBack).name())
                                 .arg(navBarBorderWidth_)
                                 .arg(vcl::ToQColor(navBarBorderColor_).name()));
    SyncClientBorder();
    const bool statusShown = orvix::GetSysConfigParam("StatusBar", "HideStatusBar", "0") != "1";
    pnlAppStatusBar->setVisible(statusShown);
    pnlAppStatusBar->setAttribute(Qt::WA_StyledBackground, true);
    // The skin's picture behind the status line, stretched, when it is there
    // (a name inside the program folder, or a full path).
    QString back = MainFrameColorSheet("#pnlAppStatusBar", 0xF4EFE8);
    const std::string image = orvix::GetSysConfigParam("StatusBar", "BackImage", "");
    if (!image.empty()) {
        const std::string full = winsys::FileExists(image) ? winsys::ToNativePath(image)
                                                           : winsys::ToNativePath(orvix::GetAppPath() + image);
        if (winsys::FileExists(full))
            back = QString("#pnlAppStatusBar { border-image: url(\"%1\") 0 0 0 0 stretch stretch; }")
                       .arg(QString::fromStdString(full));
    }
    pnlAppStatusBar->setStyleSheet(back);
    if (statusShown) {
        // The eject link shows on the device that offers ejection, unless the
        // micro portal's skin (else the installation) switches it off.
        std::string micro;
        if (const basalt::MicroPortalInfo* m = basalt::GetMicroPortalInfo()) micro = m->appCode;
        const std::string skin =
            micro.empty() ? std::string() : winsys::ToNativePath(basalt::GetSubAppPath(micro) + "AppComs/Skins/SysSkin.ini");
        const std::string popTavrin = !skin.empty() && winsys::IniFile(skin).ValueExists("StatusBar", "ShowPopTAVRIN")
                                          ? winsys::IniFile(skin).ReadString("StatusBar", "ShowPopTAVRIN", "")
                                          : orvix::GetSysConfigParam("StatusBar", "ShowPopTAVRIN", "1");
        lblPopTavrin->setVisible(popTavrin == "1" && orvix::ISRunAtTavrin5());
    }
    // The skin's border round the body: its width and colour.
    const int boarderWidth = std::max(0, MainFrameIntDef(orvix::GetSysConfigParam("mainview", "boarderwidth", "0"), 0));
    pnlBoarder->layout()->setContentsMargins(boarderWidth, boarderWidth, boarderWidth, boarderWidth);
    pnlBoarder->setStyleSheet(MainFrameColorSheet(
        "#pnlBoarder",
        boarderWidth ? MainFrameSkinColor(orvix::GetSysConfigParam("mainview", "boarderColor", "$00FFFFFF"), 0xFFFFFF)
                     : 0xFFFFFF));
    ApplyMenuRightMargin();
    pnl_ListBox->setAttribute(Qt::WA_StyledBackground, true);
    pnl_ListBox->setStyleSheet(MainFrameColorSheet("#pnl_ListBox", 0xFAF6F2));
}

void Tfrm_MainFrame::ApplyMenuRightMargin() {
    // The strip at the right of the left column belongs to the left menu;
    // the column's width before the strip came is kept in the strip's tag.
    QWidget* strip = pnl_ListBox->findChild<QWidget*>("pnlMenuRightMergin");
    if (!strip) return;
    const int width = MainFrameIntDef(orvix::GetSysConfigParam("mainview", "MenuRightMergin", "0"), 0);
    if (width <= 0) {
        strip->hide();
        const int saved = strip->property("Tag").toInt();
        pnl_ListBox->setFixedWidth(saved >= 181 && saved <= 249 ? saved : 195);
        return;
    }
    if (strip->isHidden()) {
        strip->setProperty("Tag", pnl_ListBox->width());
        pnl_ListBox->setFixedWidth(pnl_ListBox->width() + width);
    }
    strip->resize(width, strip->height());
    strip->setAttribute(Qt::WA_StyledBackground, true);
    strip->setStyleSheet(MainFrameColorSheet(
        "#pnlMenuRightMergin",
        MainFrameSkinColor(orvix::GetSysConfigParam("mainview", "MenuRightMerginColor", "$00FFFFFF"), 0xFFFFFF)));
    strip->show();
}

void Tfrm_MainFrame::SyncClientBorder() {
    const int width = pnl_ListBox->isVisibleTo(this) ? navBarBorderWidth_ : 0;
    const QString sheet = QString("#pnl_Client { background: white; border: %1px solid %2; }")
                              .arg(width)
                              .arg(vcl::ToQColor(navBarBorderColor_).name());
    // A new sheet dresses every hosted form again: only when it changes.
    if (pnl_Client->styleSheet() != sheet) pnl_Client->setStyleSheet(sheet);
}

}  // namespace harrowport
