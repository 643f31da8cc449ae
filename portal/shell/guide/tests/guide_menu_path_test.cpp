// A guide step that names a menu item by its path of titles inside a menu
// bar: the item's rectangle, the pop-up kept open for a sub-item while the
// step shows, the missing titles and the controls that are no menu bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "portal/shell/guide/fun_navigation.h"
#include "portal/shell/guide/tests/guide_fixture.h"
#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/menus/menubar_path.h"

namespace {

using harrowport::guide::TFunNavigation;
using namespace menubar;

TQoxMenuItem* AddItem(TQoxMenus& m, const std::string& title) {
    TQoxMenuItem* it = m.Add();
    it->SetTitle(title);
    for (int s = 0; s < 5; ++s) it->Styles().ByState(s).SetSize(30);
    return it;
}

class GuideMenuPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetLogFolder(log_.file("Log"));
        TFunNavigation::SetMenuPathLookup(LookUpMenuPath);
        form_.setObjectName("frmGuideTarget");
        form_.setGeometry(50, 40, 800, 600);
        panel_ = new QWidget(&form_);
        panel_->setObjectName("pnlTools");
        panel_->setGeometry(500, 380, 260, 180);
        // A bar of two top-level items across; "文件" pops its items up below.
        bar_ = new TMenuBar(&form_);
        bar_->setObjectName("barMain");
        bar_->setGeometry(10, 10, 300, 30);
        bar_->Menus().MenuContainer().SetItemAlign(miaLeft);
        file_ = AddItem(bar_->Menus(), "文件");
        help_ = AddItem(bar_->Menus(), "帮助");
        TQoxMenus& sub = file_->SubMenus();
        sub.MenuContainer().SetDisplayStyle(dsPopup);
        sub.MenuContainer().SetPopupPosion(ppDownRight);
        sub.MenuContainer().SetItemAlign(miaTop);
        sub.MenuContainer().SetAutoWidth(false);
        sub.MenuContainer().SetWidth(120);
        AddItem(sub, "打开");
        AddItem(sub, "保存");
        form_.show();
        // Under a window manager the form is placed when the manager maps it.
        (void)QTest::qWaitForWindowExposed(&form_);
        bar_->Render();
        QApplication::processEvents();
        nav_ = new TFunNavigation(folder_.root);
        nav_->AddRef();
    }
    void TearDown() override {
        nav_->Stop();
        nav_->Release();
        TFunNavigation::SetMenuPathLookup({});
        winsys::SetLogFolder("");
        QApplication::processEvents();
    }
    bool Start(const std::string& steps) {
        folder_.Write("Guide/Test.xml", guidetest::GuideXml(steps));
        if (!nav_->parseConfig(folder_.root + "Guide", "Test.xml")) return false;
        nav_->StartOn(&form_);
        return nav_->IsRunning();
    }
    static std::string Step(const std::string& id, const std::string& findPath, const std::string& menuPath) {
        return "<Step ID=\"" + id + "\" FormID=\"F1\" FindPath=\"" + findPath + "\" MenuPath=\"" + menuPath +
               "\"><Content>x</Content></Step>";
    }
    bool PopupShown() const {
        TPopupPanel* p = file_->SubMenus().PopupPanel();
        return p && p->isVisible();
    }
    std::string DebugLog() { return testkit::ScratchDir::read(winsys::LogFilePath("Debug")); }

    testkit::ScratchDir log_;
    guidetest::GuideFolder folder_;
    QWidget form_;
    QWidget* panel_ = nullptr;
    TMenuBar* bar_ = nullptr;
    TQoxMenuItem* file_ = nullptr;
    TQoxMenuItem* help_ = nullptr;
    TFunNavigation* nav_ = nullptr;
};

TEST_F(GuideMenuPathTest, OnePartPathHighlightsTheTopLevelItem) {
    ASSERT_TRUE(Start(Step("m1", "frmGuideTarget,barMain", " 帮助 ,")));
    EXPECT_EQ(nav_->GetLastError(), "");
    const TRect& r = help_->ItemRect();
    ASSERT_GT(r.Right, r.Left);
    // The bar's client coordinates moved into the target's, plus one.
    EXPECT_EQ(nav_->HighlightRect(), QRect(10 + r.Left + 1, 10 + r.Top + 1, r.Right - r.Left, r.Bottom - r.Top));
    EXPECT_FALSE(PopupShown());
}

TEST_F(GuideMenuPathTest, TwoPartPathShowsThePopupAndHighlightsTheItemInItUntilTheStepChanges) {
    ASSERT_TRUE(Start(Step("m1", "frmGuideTarget,barMain", "文件,,保存") + Step("m2", "frmGuideTarget,pnlTools", "")));
    EXPECT_EQ(nav_->GetLastError(), "");
    // Shown without a tracking loop: the guide went on to this line.
    ASSERT_TRUE(PopupShown());
    TPopupPanel* panel = file_->SubMenus().PopupPanel();
    TQoxMenuItem* save = file_->SubMenus().Items(1);
    // The pop-up's width across, the found item's extent down.
    EXPECT_EQ(nav_->HighlightRect(),
              QRect(panel->x() + 1, panel->y() + save->ItemRect().Top + 1, panel->width(),
                    save->ItemRect().Bottom - save->ItemRect().Top));
    EXPECT_EQ(panel->y(), 10 + file_->BodyRect().Bottom);
    EXPECT_GT(save->ItemRect().Top, 0);   // below "打开"
    nav_->NextStep();
    EXPECT_EQ(nav_->StepIndex(), 1);
    EXPECT_FALSE(PopupShown());
    nav_->PriorStep();
    EXPECT_TRUE(PopupShown());
    nav_->Stop();
    EXPECT_FALSE(PopupShown());
}

TEST_F(GuideMenuPathTest, MissingTitlesFailTheStep) {
    struct Case {
        const char* path;
        std::string error;
    } cases[] = {
        {"文件,关闭", "barMain中没找到对应菜单文件,关闭"},
        {"帮助,关于", ""},  // a leaf passes over the rest of the path
        {"没有", "步骤:m1 按菜单路径：没有找到了一个无效区域!"},
        {" , ", "步骤:m1 按菜单路径：,找到了一个无效区域!"},  // the attribute is trimmed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(Start(Step("m1", "frmGuideTarget,barMain", c.path)));
        EXPECT_EQ(nav_->GetLastError(), c.error);
        EXPECT_EQ(nav_->HighlightRect().isEmpty(), !c.error.empty());
        EXPECT_FALSE(PopupShown());
        nav_->Stop();
    }
}

TEST_F(GuideMenuPathTest, AControlThatIsNoMenuBarKeepsItsErrorAndTheEarlierPopupCloses) {
    ASSERT_TRUE(Start(Step("m1", "frmGuideTarget,barMain", "文件,打开") + Step("m2", "frmGuideTarget,pnlTools", "文件")));
    ASSERT_TRUE(PopupShown());
    nav_->NextStep();
    EXPECT_EQ(nav_->GetLastError(), "pnlTools不是一个TMenuBar控件，路径文件无法查找");
    EXPECT_FALSE(PopupShown());
    // Without the menus' lookup no control counts as a menu bar.
    nav_->Stop();
    TFunNavigation::SetMenuPathLookup({});
    ASSERT_TRUE(Start(Step("m3", "frmGuideTarget,barMain", "帮助")));
    EXPECT_EQ(nav_->GetLastError(), "barMain不是一个TMenuBar控件，路径帮助无法查找");
}

TEST_F(GuideMenuPathTest, AStepKeptOnlyWhenFoundNeedsItsMenuItemToo) {
    struct Case {
        const char* findPath;
        const char* menuPath;
        bool kept;
    } cases[] = {
        {"frmGuideTarget,barMain", "文件,保存", true},
        {"frmGuideTarget,barMain", "帮助", true},
        {"frmGuideTarget,barMain", "文件,关闭", false},   // no such sub-item
        {"frmGuideTarget,barMain", "没有", false},        // no such top-level item
        {"frmGuideTarget,pnlTools", "文件", false},       // no menu bar to look in
        {"frmGuideTarget,pnlTools", "", true},
        {"", "", true},                                  // nothing to find: the whole target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.findPath) + " | " + c.menuPath);
        folder_.Write("Guide/Test.xml",
                      guidetest::GuideXml(std::string("<Step ID=\"k\" FormID=\"F1\" ShowFlag=\"2\" FindPath=\"") +
                                          c.findPath + "\" MenuPath=\"" + c.menuPath +
                                          "\"><Content>k</Content></Step>" + Step("n", "frmGuideTarget,pnlTools", "")));
        ASSERT_TRUE(nav_->parseConfig(folder_.root + "Guide", "Test.xml"));
        ASSERT_EQ(nav_->Steps().size(), c.kept ? 2u : 1u);
        EXPECT_EQ(nav_->Steps()[0]->ID, c.kept ? "k" : "n");
        EXPECT_EQ(DebugLog().find("步骤：k为无效导航点，忽略之") != std::string::npos, !c.kept);
        // Only looked at while loading: no pop-up stays open.
        EXPECT_FALSE(PopupShown());
        EXPECT_TRUE(nav_->HighlightRect().isEmpty());
        nav_->Stop();
        std::remove(winsys::LogFilePath("Debug").c_str());
    }
}

TEST_F(GuideMenuPathTest, TheAuthoringAidGivesTheMenuPathOfTheItemUnderTheMouse) {
    harrowport::guide::TGuideAuthoring::SetMenuPathAt(MenuPathAt);
    // A bar down the side whose items open in place.
    auto* side = new TMenuBar(&form_);
    side->setObjectName("barSide");
    side->setGeometry(10, 100, 160, 200);
    side->Menus().MenuContainer().SetItemAlign(miaTop);
    TQoxMenuItem* sys = AddItem(side->Menus(), "系统");
    sys->SubMenus().MenuContainer().SetItemAlign(miaTop);
    AddItem(sys->SubMenus(), "参数");
    TQoxMenuItem* users = AddItem(sys->SubMenus(), "用户");
    sys->SetExpanded(true);
    side->show();
    side->RepaintMenus();
    QApplication::processEvents();
    auto middle = [](QWidget* host, const TRect& r) {
        return host->mapToGlobal(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    };
    struct Case {
        QPoint at;
        const char* names;
        const char* classes;
        const char* findPath;
    } cases[] = {
        {middle(bar_, help_->BodyRect()), "frmGuideTarget[barMain]", "QWidget[menubar::TMenuBar]",
         "FindPath=\"frmGuideTarget,barMain\" MenuPath=\"帮助\" "},
        {middle(side, users->BodyRect()), "frmGuideTarget[barSide]", "QWidget[menubar::TMenuBar]",
         "FindPath=\"frmGuideTarget,barSide\" MenuPath=\"系统,用户\" "},
        // On the bar but beside its items: the bar is the control.
        {side->mapToGlobal(QPoint(80, 190)), "frmGuideTarget, barSide", "QWidget, menubar::TMenuBar",
         "FindPath=\"frmGuideTarget,barSide\" "},
        {panel_->mapToGlobal(QPoint(5, 5)), "frmGuideTarget, pnlTools", "QWidget, QWidget",
         "FindPath=\"frmGuideTarget,pnlTools\" "},
    };
    harrowport::guide::TGuideAuthoring aid;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.findPath);
        aid.ShowControlAt(c.at);
        EXPECT_EQ(aid.edtNames->text().toStdString(), c.names);
        EXPECT_EQ(aid.edtClasses->text().toStdString(), c.classes);
        EXPECT_EQ(aid.edtFindPath->text().toStdString(), c.findPath);
    }
    // CORVANE_PICTURE_DIR keeps a picture of the aid naming a menu item.
    if (const char* dir = std::getenv("CORVANE_PICTURE_DIR")) {
        aid.ShowControlAt(cases[1].at);
        aid.show();
        QApplication::processEvents();
        aid.grab().save(QString(dir) + "/guide_authoring_menu_path.png");
    }
    harrowport::guide::TGuideAuthoring::SetMenuPathAt({});
}

TEST_F(GuideMenuPathTest, ADestroyedTopLevelItemIsLoggedAndLetGo) {
    ASSERT_TRUE(Start(Step("m1", "frmGuideTarget,barMain", "文件,保存") + Step("m2", "frmGuideTarget,pnlTools", "")));
    ASSERT_TRUE(PopupShown());
    bar_->Menus().Delete(0);
    file_ = nullptr;
    EXPECT_NE(DebugLog().find("菜单文件被释放!"), std::string::npos);
    nav_->NextStep();   // nothing left to close
    EXPECT_EQ(nav_->StepIndex(), 1);
}

}  // namespace
