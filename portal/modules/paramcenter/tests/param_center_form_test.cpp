// The parameter setting centre's window offscreen: channels from the
// applications' files, pages placed by a stand-in host, the leave guard,
// the sub-menu row, single mode and its closing message, typing into a
// hosted page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>

#include "contracts/values/func_params.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/window.h"
#include "platform/ciphers/cfg_file.h"
#include "portal/modules/paramcenter/param_center_form.h"
#include "channel_xml.h"

using namespace keelhub;
using namespace channelxml;

namespace {

// A settings page with one edit box; it answers F5 itself and records every
// key that reaches the page.
class KeyPage : public QWidget {
public:
    explicit KeyPage(QWidget* parent) : QWidget(parent), edit(new QLineEdit(this)) {
        setObjectName(QStringLiteral("page_EDIT"));
        edit->setObjectName(QStringLiteral("edtEmail"));
    }
    QLineEdit* edit;
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        keys.push_back(e->key());
        if (e->key() == Qt::Key_F5) e->accept();
        else e->ignore();
    }
};

// Types the text as a clerk does: capitals and the symbols of the upper
// row with Shift held, which sends a Shift press of its own first.
void TypeLikeAClerk(QWidget* w, const QString& text) {
    static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
    for (const QChar c : text) {
        const bool shift = c.isUpper() || shifted.contains(c);
        QTest::keyClick(w, c.toLatin1(), shift ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

class ParamCenterFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        TChannelEnv env;
        env.showParam = [] { return TShowParam(); };
        env.baseAppCode = [] { return std::string("MAIN"); };
        env.enabledAppCodes = [] { return std::vector<std::string>(); };
        env.appFolder = [this](const std::string&) { return dir_.str() + "/"; };
        env.channelFileName = [](const std::string&) { return std::string("Params.cfg"); };
        env.frameCode = [] { return std::string("A03"); };
        env.editionCode = [] { return std::string("50"); };
        env.functionCanUse = [](const std::string&) { return true; };
        env.agencyMode = [] { return false; };
        env.runAtTavrin = [] { return false; };
        env.configKey = [] { return std::string("QmtrUV73HARBOR"); };
        SetChannelEnv(env);
        host_.executeFuncCfg = [this](QWidget* host, const std::string& code, std::string& params,
                                      std::function<bool()>& leave) {
            placed_.push_back(code);
            lastParams_ = params;
            if (code == "EDIT") {
                keyPage_ = new KeyPage(host);
                host->layout()->addWidget(keyPage_);
                return true;
            }
            if (code == "BAD") {
                params = portal::SetFuncParamsValue(params, "ExecuteMsg", "无此功能");
                return false;
            }
            auto* page = new QLabel(QString::fromStdString(code), host);
            page->setObjectName(QString::fromStdString("page_" + code));
            host->layout()->addWidget(page);
            leave = [this] { return mayLeave_; };
            params = portal::SetFuncParamsValue(params, "width", "600");
            return true;
        };
        host_.track = [this](bool enter, const std::string& code) { tracked_.push_back((enter ? "+" : "-") + code); };
        host_.showMessage = [this](const std::string& text) { messages_.push_back(text); };
    }
    void TearDown() override { SetChannelEnv(DefaultChannelEnv()); }
    void Write(const std::string& xml) {
        std::string reason;
        ASSERT_TRUE(ciphers::FileEncrypt(dir_.file("Params.cfg"), xml, reason, "QmtrUV73HARBOR")) << reason;
    }
    TCenterEnv Env(bool tracking = false) {
        TCenterEnv e;
        e.editionCode = [] { return std::string("50"); };
        e.mainFrameValue = [](const std::string&) { return std::string(); };
        e.regMode = [] { return 0; };
        e.authMode = [] { return std::string(); };
        e.trackingOn = [tracking] { return tracking; };
        e.hideSingleMenu = [] { return false; };
        e.microPortalExists = [] { return false; };
        e.frameCode = [] { return std::string("A03"); };
        e.hideThirdParty = [] { return true; };
        return e;
    }
    int Pages(Tfrm_ParamCenter& f) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (QWidget* w : f.pnlContainer->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->isHidden()) ++n;
        return n;
    }

    testkit::ScratchDir dir_;
    TCenterHost host_;
    std::vector<std::string> placed_, tracked_, messages_;
    std::string lastParams_;
    bool mayLeave_ = true;
    KeyPage* keyPage_ = nullptr;
};

}  // namespace

TEST_F(ParamCenterFormTest, ChannelModeShowsChannelsAndPlacesTheFirstMenu) {
    Write(Doc("<CHANEL><ID>00-0001</ID><DISPLAYNAME>常规</DISPLAYNAME></CHANEL>",
              Menue("00-0001", "F1", "", "网络") + Menue("00-0001", "F2", "", "数据库") +
                  Menue("00-0002", "F3", "", "其他")));
    Tfrm_ParamCenter form("curSubApp=MAIN;", nullptr, host_, Env(true));
    EXPECT_FALSE(form.SingleMode());
    EXPECT_EQ(form.SysTitle(), QStringLiteral("参数设置中心"));
    ASSERT_EQ(form.ChannelCount(), 2);
    EXPECT_EQ(form.CurrentChannel()->ID, "00-0001");
    EXPECT_EQ(form.menubarLeft->count(), 2);
    EXPECT_EQ(form.menubarLeft->item(0)->text(), QStringLiteral("     网络"));
    ASSERT_EQ(placed_, std::vector<std::string>({"F1"}));
    EXPECT_NE(lastParams_.find("ConfigCenterHandle=" + std::to_string(form.Handle())), std::string::npos);
    EXPECT_EQ(Pages(form), 1);
    EXPECT_TRUE(form.ChooseMenu(1));
    EXPECT_EQ(Pages(form), 1);
    EXPECT_EQ(form.LastFuncCode(), "F2");
    EXPECT_EQ(tracked_, std::vector<std::string>({"+01010-01-09", "+F1", "-F1", "+F2"}));
}

TEST_F(ParamCenterFormTest, RefusingPageKeepsItUntilItAgrees) {
    Write(Doc("", Menue("00-0001", "F1", "", "甲") + Menue("00-0001", "F2", "", "乙")));
    Tfrm_ParamCenter form("", nullptr, host_, Env());
    mayLeave_ = false;
    EXPECT_FALSE(form.ChooseMenu(1));
    EXPECT_EQ(form.LastFuncCode(), "F1");
    EXPECT_EQ(placed_.size(), 1u);
    mayLeave_ = true;
    EXPECT_TRUE(form.ChooseMenu(1));
    EXPECT_EQ(form.LastFuncCode(), "F2");
}

TEST_F(ParamCenterFormTest, FailingFunctionShowsItsMessageAndIsRefused) {
    Write(Doc("", Menue("00-0001", "F1", "", "甲") + Menue("00-0001", "BAD", "", "乙")));
    Tfrm_ParamCenter form("", nullptr, host_, Env());
    EXPECT_FALSE(form.ChooseMenu(1));
    EXPECT_EQ(messages_, std::vector<std::string>({"无此功能"}));
}

TEST_F(ParamCenterFormTest, OnlyMenuWithSubMenusRunsTheFirstSubMenu) {
    Write(Doc("", Menue("00-0001", "P", "", "父") + Menue("00-0001", "S1", "P", "甲") + Menue("00-0001", "S2", "P", "乙")));
    Tfrm_ParamCenter form("", nullptr, host_, Env());
    EXPECT_FALSE(form.pnlSubMenu->isHidden());
    EXPECT_EQ(form.mnbrSubMenu->findChildren<QToolButton*>().size(), 2);
    EXPECT_EQ(placed_, std::vector<std::string>({"S1"}));
    EXPECT_TRUE(form.ChooseSubMenu(1));
    EXPECT_EQ(placed_, std::vector<std::string>({"S1", "S2"}));
    EXPECT_EQ(Pages(form), 1);
}

TEST_F(ParamCenterFormTest, ElevenChannelsInA900PixelRowPutThreeInThePopup) {
    std::string menus;
    for (int i = 1; i <= 11; ++i) menus += Menue("00-00" + std::to_string(10 + i), "F" + std::to_string(i), "", "x");
    Write(Doc("", menus));
    Tfrm_ParamCenter form("", nullptr, host_, Env());
    ASSERT_EQ(form.ChannelCount(), 11);
    form.pnlChannel->resize(900, form.pnlChannel->height());
    EXPECT_EQ(form.VisibleChannelCount(), 8);
}

TEST_F(ParamCenterFormTest, SingleModeHostsOneFunctionAndClosesOnMessage2048) {
    Write(Doc("", Menue("00-0001", "F1", "", "甲")));
    Tfrm_ParamCenter form("ConfigFuncCode=F9^x;", nullptr, host_, Env());
    EXPECT_TRUE(form.SingleMode());
    EXPECT_TRUE(form.pnlChannel->isHidden());
    EXPECT_TRUE(form.pnlMenu->isHidden());
    EXPECT_EQ(placed_, std::vector<std::string>({"F9"}));
    EXPECT_EQ(portal::GetFuncParamsValue(form.Params(), "width"), "600");
    form.show();
    EXPECT_TRUE(form.isVisible());
    winsys::SendMessage(form.Handle(), 2048, 0, 0);
    EXPECT_FALSE(form.isVisible());
}

// The picture of the centre shows the channel row in its colour, the menu
// column and the placed page; CORVANE_PICTURE_DIR keeps a copy.
TEST_F(ParamCenterFormTest, PictureShowsChannelRowMenusAndPage) {
    Write(Doc(Chanel("00-0001", "常规设置", "c") + Chanel("00-0002", "申报设置", "d"),
              Menue("00-0001", "F1", "", "网络设置") + Menue("00-0001", "F2", "", "数据库") +
                  Menue("00-0002", "F3", "", "申报")));
    Tfrm_ParamCenter form("", nullptr, host_, Env());
    form.resize(900, 620);
    form.show();
    QApplication::processEvents();
    const QImage shot = form.grab().toImage();
    if (const char* dir = std::getenv("CORVANE_PICTURE_DIR")) shot.save(QString(dir) + "/param_center.png");
    const QPoint row = form.pnlChannel->mapTo(&form, QPoint(form.pnlChannel->width() - 20, 5));
    EXPECT_EQ(QColor(shot.pixel(row)).name(), QStringLiteral("#2b6cb0"));
    int shown = 0;
    for (QToolButton* b : form.TopMenuList->findChildren<QToolButton*>()) shown += b->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(form.btnMore->isVisible());
    const QPoint page = form.pnlContainer->mapTo(&form, QPoint(0, 0));
    EXPECT_GT(page.x(), form.pnlMenu->mapTo(&form, QPoint(0, 0)).x());
    EXPECT_TRUE(form.pnlMenu->isVisible());
    ASSERT_EQ(form.menubarLeft->count(), 2);
    auto* placed = form.pnlContainer->findChild<QLabel*>(QStringLiteral("page_F1"));
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->isVisible());
    // The page is drawn: its area is not one flat colour.
    const QRect area(placed->mapTo(&form, QPoint(0, 0)), placed->size());
    const QImage part = shot.copy(area);
    bool varied = false;
    for (int y = 0; y < part.height() && !varied; ++y)
        for (int x = 0; x < part.width() && !varied; ++x) varied = part.pixel(x, y) != part.pixel(0, 0);
    EXPECT_TRUE(varied);
}

// Keys the page leaves to its window (a lone Shift, Shift with a symbol)
// come back to the centre; the centre must not hand them to the page again.
TEST_F(ParamCenterFormTest, TypingCapitalsSymbolsAndALoneShiftIntoAHostedPageFillsItsBox) {
    Write(Doc("", Menue("00-0001", "EDIT", "", "单位信息")));
    Tfrm_ParamCenter form("", nullptr, host_, Env());
    ASSERT_NE(keyPage_, nullptr);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    keyPage_->edit->setFocus();
    TypeLikeAClerk(keyPage_->edit, QStringLiteral("Zhang.San@Corp.cn"));
    QTest::keyClick(keyPage_->edit, Qt::Key_Shift);
    EXPECT_EQ(keyPage_->edit->text(), QStringLiteral("Zhang.San@Corp.cn"));
    // The page saw each key its box left once: the Shift presses (three
    // capitals, the at sign, the lone one) and nothing more.
    EXPECT_EQ(keyPage_->keys, std::vector<int>(5, Qt::Key_Shift));
    EXPECT_TRUE(form.isVisible());
}

// A key typed while the centre's own menu list has the focus is offered to
// the page once: the page's own keys work wherever the focus is.
TEST_F(ParamCenterFormTest, KeyTypedOnTheMenuListReachesThePageOnce) {
    Write(Doc("", Menue("00-0001", "EDIT", "", "登录密码设置")));
    Tfrm_ParamCenter form("", nullptr, host_, Env());
    ASSERT_NE(keyPage_, nullptr);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.menubarLeft->setFocus();
    QTest::keyClick(form.menubarLeft, Qt::Key_F5);
    QTest::keyClick(form.menubarLeft, Qt::Key_Shift);
    EXPECT_EQ(keyPage_->keys, (std::vector<int>{Qt::Key_F5, Qt::Key_Shift}));
    EXPECT_TRUE(form.isVisible());
}

// The channel row stands in for the title bar: a press beside the channel
// buttons drags the window, a double click maximises and restores it.
TEST_F(ParamCenterFormTest, TheChannelRowDragsAndMaximisesTheWindow) {
    Write(Doc("<CHANEL><ID>00-0001</ID><DISPLAYNAME>常规</DISPLAYNAME></CHANEL>", Menue("00-0001", "F1", "", "网络")));
    Tfrm_ParamCenter form("curSubApp=MAIN;", nullptr, host_, Env());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const int before = form.DragRequests();
    QTest::mousePress(form.pnlChannel, Qt::LeftButton, {}, QPoint(form.pnlChannel->width() - 60, 10));
    QTest::mouseRelease(form.pnlChannel, Qt::LeftButton, {}, QPoint(form.pnlChannel->width() - 60, 10));
    EXPECT_EQ(form.DragRequests(), before + 1) << "a press on the row's free part";
    QTest::mousePress(form.TopMenuList, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(form.TopMenuList, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form.DragRequests(), before + 2) << "a press on the bar beside its buttons";
    const bool canMaximise = !form.sbtn_Max->isHidden();
    QTest::mouseDClick(form.pnlChannel, Qt::LeftButton, {}, QPoint(form.pnlChannel->width() - 60, 10));
    EXPECT_EQ(form.IsMaximisedState(), canMaximise);
    ASSERT_TRUE(canMaximise) << "the centre may be maximised";
    QTest::mouseDClick(form.pnlChannel, Qt::LeftButton, {}, QPoint(form.pnlChannel->width() - 60, 10));
    EXPECT_FALSE(form.IsMaximisedState()) << "the second double click restores";
}
