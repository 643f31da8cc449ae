// The declaration-mode, payment-mode, company and tax-handling information
// pages embedded in a test parent as the parameter centre embeds them:
// what they show, that a failed save leaves the buttons on the stored mode,
// the payment menus a saved mode switches, a refused company entry and the
// nine rows after an update.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "contracts/portal/view_module_exports.h"
#include "contracts/services/menu_manager.h"
#include "contracts/services/user_config.h"
#include "platform/testkit/qt_layout.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/pierdeck/settings/forms/frm_company_info.h"
#include "subapp/views/pierdeck/settings/forms/frm_app_mode.h"
#include "subapp/views/pierdeck/settings/forms/frm_declare_mode.h"
#include "subapp/views/pierdeck/settings/forms/frm_declare_security.h"
#include "subapp/views/pierdeck/settings/forms/frm_dept_set.h"
#include "subapp/views/pierdeck/settings/forms/frm_log_pwd.h"
#include "subapp/views/pierdeck/settings/forms/frm_tax_info.h"
#include "subapp/views/pierdeck/settings/forms/frm_taxor_info.h"
#include "subapp/views/pierdeck/settings/forms/settings_pages.h"
#include "subapp/views/pierdeck/tests/entry_fixture.h"

namespace {

// Builds the settings pages as real widgets in a shown panel and checks what a clerk would see:
// captions, checked buttons, frame colours, geometry and the messages the fixture's ui records. A
// page gets there either through Embed, which passes the panel's handle number, or by being
// constructed on the panel directly, which lets a test hand in its own callbacks for the save or
// update. The company agent is shared by test and page, so a test sets its values first and builds
// the page afterwards. Events are processed before sizes or pixels are read, because layout and
// painting wait for them.
constexpr uintptr_t kPanelHandle = 0x5eed02;

// Gives each test a fresh 760 by 460 panel and a reference to the company agent. Pages are
// children of the panel, so a page the test does not delete goes with it.
class MorePages : public pierdecktest::EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        StartServices();
        agent = globalvars::GetKjywrInfo();
        // A fatal failure here makes gtest skip the test body, so the tests use the agent without
        // checking it again.
        ASSERT_TRUE(agent);
        panel = std::make_unique<QWidget>();
        panel->resize(760, 460);
        // Embed hands over a number, not a pointer, so the panel has to carry the same number in
        // this property for a page to land in it.
        panel->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(kPanelHandle));
        panel->show();
    }
    void TearDown() override {
        // The order matters: deleting the panel destroys the pages still in it while the agent and
        // the services are there, then the agent reference goes, and the base fixture takes down
        // the rest last.
        panel.reset();
        agent = {};
        EntryFixture::TearDown();
    }
    template <class Page>
    Page* Embed() {
        // The result may be null, which the callers check before using the page. Processing events
        // afterwards lets the pending layout and paint work run.
        auto* page = pierdeck::ShowSettingsPage<Page>(nullptr, kPanelHandle, "test");
        QApplication::processEvents();
        return page;
    }
    // Tells whether a menu is on the hidden list now. The suffix is first turned into the full
    // function code, as the list holds full codes; the list is fetched on each call, so a switch
    // made just before is seen.
    bool Hidden(const std::string& suffix) {
        auto menus = svcbase::GetMenuManager();
        const auto hidden = menus->GetHideMenus();
        return std::find(hidden.begin(), hidden.end(), menus->MakeFuncCode(suffix)) != hidden.end();
    }
    svc::Ref<svc::IKjywrInfo> agent;
    std::unique_ptr<QWidget> panel;
};

TEST_F(MorePages, TheDeclarationModePageShowsTheStoredModeAndFallsBackToItAfterAFailedSave) {
    // Stored mode 1 belongs to the network button. It is set before the page is built, since the
    // page takes its first state from the agent.
    agent->SetSBMS(1);
    pierdeck::settings::DeclareModeHost host = pierdeck::settings::DefaultDeclareModeHost();
    // Replaces one callback of the default host; the others keep their normal behaviour. The -1 is
    // the failure and the text is what the page must pass on to the clerk.
    host.updateCompany = [](svc::IKjywrInfo*, std::string& error) {
        error = "网络不通";
        return -1;
    };
    auto* page = new pierdeck::Tfrm_DeclareModeSet(panel.get(), host);
    pierdeck::EmbedSettingsPage(page, panel.get());
    QApplication::processEvents();
    EXPECT_EQ(page->parentWidget(), panel.get());
    EXPECT_TRUE(page->rbNetDeclare->isChecked());
    EXPECT_FALSE(page->rbMediaDeclare->isChecked());
    EXPECT_EQ(page->btnSave->Caption().toStdString(), "保存");
    // Calls the handler directly, without a mouse event. The choice now lives in the buttons while
    // the agent still has to end on 1 after the save fails.
    page->rbMediaDeclareClick();
    EXPECT_TRUE(page->rbMediaDeclare->isChecked());
    EXPECT_FALSE(page->rbNetDeclare->isChecked());
    (*ui)->ClearShown();
    // The update answers -1, so the media choice must be dropped: the agent reads 1, the network
    // button is checked again and the save button is usable for another try.
    page->btnSaveClick();
    EXPECT_EQ(agent->GetSBMS(), 1);
    EXPECT_TRUE(page->rbNetDeclare->isChecked()) << "the buttons go back to the stored mode";
    EXPECT_TRUE(page->btnSave->isEnabled());
    const auto shown = (*ui)->Shown();
    // Stops the test before back() is called on an empty list, which would be undefined.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "message|网络不通");
}

TEST_F(MorePages, ThePaymentModePageStoresTheModeAndSwitchesItsMenus) {
    auto* page = Embed<pierdeck::Tfrm_PayTaxModelSet>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->windowTitle().toStdString(), "缴款模式设置");
    // With nothing stored under PayTaxModel the page falls back to "SFXY", so a new company starts
    // with that button checked.
    EXPECT_EQ(page->KeptMode(), "SFXY") << "no stored mode shows the agreement";
    EXPECT_TRUE(page->rbSFXY->isChecked());
    page->rbYHDClick();
    page->tbtSaveClick();
    // The value is kept per company: the company code is the section and PayTaxModel the key. The
    // empty default would show up here if nothing had been written.
    EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue(pierdecktest::kCompanyCode, "PayTaxModel", ""), "YHD");
    EXPECT_EQ(page->KeptMode(), "YHD");
    // Saving YHD hides the menus ending in 01 and 02 and leaves 03 visible. Saving SFXY further
    // down turns 01 and 03 round again.
    EXPECT_TRUE(Hidden("104-04-01-00-00"));
    EXPECT_TRUE(Hidden("104-04-02-00-00"));
    EXPECT_FALSE(Hidden("104-04-03-00-00"));
    // Saving the voucher again asks nothing; the agreement switches back.
    const int pending = (*ui)->PendingAnswers();
    page->tbtSaveClick();
    EXPECT_EQ((*ui)->PendingAnswers(), pending);
    page->rbSFXYClick();
    page->tbtSaveClick();
    EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue(pierdecktest::kCompanyCode, "PayTaxModel", ""), "SFXY");
    EXPECT_FALSE(Hidden("104-04-01-00-00"));
    EXPECT_TRUE(Hidden("104-04-03-00-00"));
}

// Each mode page holds its two options on one sheet of its own caption, as
// the clerk sees it below the tool bar.
TEST_F(MorePages, TheModePagesHoldTheirOptionsOnASheetOfTheirOwnCaption) {
    panel->resize(640, 470);
    auto* declare = Embed<pierdeck::Tfrm_DeclareModeSet>();
    ASSERT_TRUE(declare);
    // This page is placed by hand, so it needs its geometry and show() here: a child added to a
    // parent that is already visible stays hidden until it is shown.
    auto* pay = new pierdeck::Tfrm_PayTaxModelSet(panel.get());
    pay->setGeometry(panel->rect());
    pay->show();
    QApplication::processEvents();
    // Pictures are written only when the variable is set; no expectation reads them.
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES")) {
        declare->grab().save(QString::fromLocal8Bit(keep) + "/frm_DeclareModeSet.png");
        pay->grab().save(QString::fromLocal8Bit(keep) + "/frm_PayTaxModelSet.png");
    }
    // The sheet caption of the payment page, 缴税模式设置, differs from its window title, 缴款模式设置. Both
    // are checked, so they must not be made equal by mistake.
    const struct {
        QTabWidget* pages;
        const char* sheet;
        std::vector<QWidget*> options;
    } cases[] = {
        {declare->pgConfig, "申报模式设置", {declare->pnlNet, declare->pnlMedia}},
        {pay->pgConfig, "缴税模式设置", {pay->pnlSFXY, pay->pnlYHD}},
    };
    for (const auto& c : cases) {
        // The null check and the count are fatal because the lines below use the tab text and
        // widget(0). A count of one also makes widget(0) the only sheet there is.
        ASSERT_NE(c.pages, nullptr) << c.sheet;
        ASSERT_EQ(c.pages->count(), 1) << c.sheet;
        EXPECT_EQ(c.pages->tabText(0).toStdString(), c.sheet);
        // Any depth of nesting passes, so an option may sit inside further containers as long as
        // they are on the sheet.
        for (QWidget* option : c.options)
            EXPECT_TRUE(c.pages->widget(0)->isAncestorOf(option)) << c.sheet << ": " << option->objectName().toStdString();
    }
    // Deleting a child widget takes it out of its parent's list, so the panel does not delete it a
    // second time in TearDown.
    delete pay;
}

// A click of the clerk's left button in the middle of the widget's left part.
void ClickOn(QWidget* w) {
    const QPointF at(8, w->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    // For a release, the button that changed is the left one, while the set of buttons still held
    // is empty.
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

// The colour the panel paints on its left edge, half way down ("#rrggbb").
std::string FrameColour(QWidget* panel) {
    return panel->grab().toImage().pixelColor(0, panel->height() / 2).name().toStdString();
}

TEST_F(MorePages, AClickOnAModeFramesItsOptionInLightBlueAndNotTheOther) {
    // QColor::name() gives lower-case digits and the comparison is between strings, so this
    // literal has to stay in lower case.
    const std::string lightBlue = "#8ad8f8";
    agent->SetSBMS(1);
    auto* declare = Embed<pierdeck::Tfrm_DeclareModeSet>();
    ASSERT_TRUE(declare);
    struct Option {
        const char* page;
        QRadioButton* radio;
        kit::TPlovaPanel* panel;
    };
    auto* pay = new pierdeck::Tfrm_PayTaxModelSet(panel.get());
    pay->setGeometry(0, 0, 720, 420);
    pay->show();
    QApplication::processEvents();
    const std::pair<Option, Option> pages[] = {
        {{"申报模式设置", declare->rbNetDeclare, declare->pnlNet},
         {"申报模式设置", declare->rbMediaDeclare, declare->pnlMedia}},
        {{"缴款模式设置", pay->rbSFXY, pay->pnlSFXY}, {"缴款模式设置", pay->rbYHD, pay->pnlYHD}},
    };
    for (const auto& [first, second] : pages) {
        // Both pages lie in the same panel. When the second pair comes up, the declaration page is
        // hidden and the payment page raised so that the clicks go to a page in view.
        if (first.panel == pay->pnlSFXY) {
            declare->hide();
            pay->raise();
        }
        // Nothing has been clicked yet for this pair. The first option is the stored one on both
        // pages: mode 1 was set on the agent, and the payment page falls back to SFXY.
        EXPECT_EQ(FrameColour(first.panel), lightBlue) << first.page << ": the stored mode is framed when shown";
        // The second option is clicked first because the first already holds the frame. So each of
        // the two clicks has to move the frame: away from the first, then back to it.
        for (const auto& [chosen, other] : {std::pair{second, first}, std::pair{first, second}}) {
            ClickOn(chosen.radio);
            const std::string what = std::string(chosen.page) + " " + chosen.radio->text().toStdString();
            EXPECT_TRUE(chosen.radio->isChecked()) << what;
            EXPECT_FALSE(other.radio->isChecked()) << what;
            EXPECT_EQ(chosen.panel->BorderWidth(), 1) << what;
            EXPECT_EQ(chosen.panel->BorderColor(), pierdeck::kChosenModeBorder) << what;
            // The properties above tell what the panel was given; the pixel tells that it is
            // painted that way.
            EXPECT_EQ(FrameColour(chosen.panel), lightBlue) << what;
            EXPECT_EQ(other.panel->BorderColor(), vcl::clHighlightText) << what;
            EXPECT_NE(FrameColour(other.panel), lightBlue) << what << ": the other option loses the frame";
        }
    }
}

TEST_F(MorePages, TheCompanyPageShowsTheRecordReadOnlyAndRefusesASemicolonInTheEmail) {
    agent->SetKJYWRMC("甲公司");
    agent->SetDZXX("a@b.cn");
    agent->SetSFSS(true);
    agent->SetGSGBZE(winsys::Currency::FromInt(1000));
    std::vector<std::string> saved;
    // The page gets a recorder in place of its save: each parameter string is kept and 0 reports
    // success. The list is captured by reference, so it must live as long as save can be clicked.
    auto* page = new pierdeck::Tfrm_CompanyInfo(panel.get(), [&saved](svc::IKjywrInfo*, const std::string& p,
                                                                      std::string&) {
        saved.push_back(p);
        return 0;
    });
    pierdeck::EmbedSettingsPage(page, panel.get());
    QApplication::processEvents();
    EXPECT_EQ(page->edtKJYWRBM->text().toStdString(), pierdecktest::kCompanyCode);
    EXPECT_TRUE(page->edtKJYWRBM->isReadOnly());
    EXPECT_EQ(page->edtKJYWRMC->text().toStdString(), "甲公司");
    EXPECT_EQ(page->cbbIsListed->currentText().toStdString(), "是");
    EXPECT_EQ(page->edtTotalCapitalStock->text().toStdString(), "1000.00");
    EXPECT_FALSE(page->edtEmail->isReadOnly());
    EXPECT_EQ(page->edtEmail->maxLength(), 30);
    // Parameters are joined as name=value pairs with semicolons, so this e-mail would add a second
    // pair, KJYWRMC=乙, and change the company name. It has 16 characters, so the limit of 30 does
    // not cut it short and the semicolon check itself is tested.
    page->edtEmail->setText(QStringLiteral("a@b.cn;KJYWRMC=乙"));
    page->btnSaveClick();
    EXPECT_TRUE(saved.empty());
    // Focus goes to the refused field when the window is active. Where the platform gives no
    // widget the focus, the second half accepts that.
    EXPECT_TRUE(page->edtEmail->hasFocus() || !QApplication::focusWidget());
    page->edtEmail->setText(QStringLiteral(" c@d.cn "));
    page->btnSaveClick();
    ASSERT_EQ(saved.size(), 1u);
    // The blanks around the e-mail are trimmed, true is written as "True" and the capital with two
    // decimals. The code and the name, shown on the page, are not sent.
    EXPECT_EQ(saved[0], "DZXX=c@d.cn;SFSS=True;GSGBZE=1000.00;");
}

// The application mode, tax handler and company pages hold their controls
// on one sheet of the page's caption, whole within it.
TEST_F(MorePages, TheModeHandlerAndCompanyPagesHoldTheirControlsOnASheetOfTheirOwnCaption) {
    panel->resize(640, 470);
    auto* appMode = Embed<pierdeck::TfrmAppModeSet>();
    ASSERT_TRUE(appMode);
    auto* taxor = new pierdeck::Tfrm_TaxDeclarerInfoMgr(panel.get());
    auto* company = new pierdeck::Tfrm_CompanyInfo(panel.get());
    // These two pages are built directly on the panel, so size and visibility are set here;
    // without them their layouts would not have the size that is measured below.
    for (QWidget* page : {static_cast<QWidget*>(taxor), static_cast<QWidget*>(company)}) {
        page->setGeometry(panel->rect());
        page->show();
    }
    QApplication::processEvents();
    const struct {
        QWidget* page;
        QTabWidget* pages;
        const char* sheet;
        std::vector<QWidget*> controls;
    } cases[] = {
        {appMode, appMode->pgConfig, "应用模式设置", {appMode->pnlSimple, appMode->pnlMulty}},
        {taxor, taxor->pgConfig, "办税人员信息", {taxor->edtName, taxor->edtMobilePhone, taxor->edtAddress}},
        {company, company->pgConfig, "基本信息",
         {company->edtKJYWRBM, company->edtKJYWRMC, company->cbbIsListed, company->edtTotalCapitalStock}},
    };
    for (const auto& c : cases) {
        // An empty variable counts as not set, so no picture is written to the root directory.
        if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
            c.page->grab().save(QString::fromLocal8Bit(keep) + "/" + c.page->objectName() + ".png");
        ASSERT_NE(c.pages, nullptr) << c.sheet;
        ASSERT_EQ(c.pages->count(), 1) << c.sheet;
        EXPECT_EQ(c.pages->tabText(0).toStdString(), c.sheet);
        QWidget* sheet = c.pages->widget(0);
        for (QWidget* control : c.controls) {
            EXPECT_TRUE(sheet->isAncestorOf(control)) << c.sheet << ": " << control->objectName().toStdString();
            // The control's rectangle in the sheet's own coordinates, whatever containers lie
            // between. On a sheet 600 wide, a control at x 500 with a width of 120 ends at 619 and
            // fails, although it is a descendant of the sheet.
            const QRect at(control->mapTo(sheet, QPoint(0, 0)), control->size());
            EXPECT_TRUE(sheet->rect().contains(at)) << c.sheet << ": " << control->objectName().toStdString()
                                                    << " leaves the sheet";
        }
    }
    delete taxor;
    delete company;
}

// At the page's own size every caption of 单位信息 shows its whole text and
// crosses no other control: "（或单位负责人）" under "法定代表人：" included.
TEST_F(MorePages, TheCompanyPageShowsEveryCaptionWholeAndApart) {
    auto* page = Embed<pierdeck::Tfrm_CompanyInfo>();
    ASSERT_NE(page, nullptr);
    const auto labels = page->findChildren<QLabel*>();
    // Remembers whether the second caption line was met. Without it the loop would pass quietly if
    // that label were missing or hidden.
    bool head = false;
    for (const QLabel* l : labels) {
        // isVisibleTo asks whether the label would show when the page does, so labels hidden on
        // purpose are left out. Empty labels have no text to cut.
        if (!l->isVisibleTo(page) || l->text().isEmpty()) continue;
        const std::string text = l->text().toStdString();
        head = head || text == "（或单位负责人）";
        // The size hint is the room the text wants. A label 60 wide whose hint is 72 would cut its
        // last characters.
        EXPECT_GE(l->width(), l->sizeHint().width()) << text << " is cut: " << l->width() << " wide";
        EXPECT_GE(l->height(), l->fontMetrics().height()) << text << " is cut: " << l->height() << " high";
        const QStringList crossed = testkit::OverlappedSiblings(l);
        EXPECT_TRUE(crossed.isEmpty()) << text << " crosses " << crossed.join(", ").toStdString();
    }
    EXPECT_TRUE(head) << "the second caption line of the legal representative is shown";
    // Drawn: the second line's text in its place (CORVANE_KEEP_PICTURES keeps the picture).
    const QImage shot = page->grab().toImage();
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
        shot.save(QString::fromUtf8(keep) + "/company_info_page.png");
    const auto* line = page->findChild<QLabel*>("lblFDDBRHead");
    ASSERT_NE(line, nullptr);
    const QRect r(line->mapTo(page, QPoint(0, 0)), line->size());
    // Counts the pixels darker than grey 110 inside the label. A label can have the right text,
    // size and place and still paint nothing readable, which the checks above would not notice.
    int dark = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=: a label at y
    // 50 and 16 high covers rows 50 to 65.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) dark += qGray(shot.pixel(x, y)) < 110;
    EXPECT_GT(dark, 40) << "the second caption line is not drawn";
    delete page;
}

TEST_F(MorePages, TheTaxInformationPageShowsItsColumnsAndNineRowsAfterAnUpdate) {
    pierdeck::settings::TaxInfoHost host;
    host.updateCompany = [](svc::IKjywrInfo* a, const std::string&, std::string&) {
        // Gives the agent a new update time, as a successful update would; the last column of the
        // grid needs one to be filled.
        a->SetGXSJ(46000);
        return 0;
    };
    host.refreshAfterUpdate = [](svc::IKjywrInfo*) {};
    host.log = [](const std::string&) {};
    auto* page = new pierdeck::Tfrm_TaxInfoMgr(panel.get(), host);
    pierdeck::EmbedSettingsPage(page, panel.get());
    QApplication::processEvents();
    EXPECT_EQ(page->windowTitle().toStdString(), "设置中心");
    EXPECT_EQ(page->btnSave->Caption().toStdString(), "导入");
    EXPECT_EQ(page->btnDownLoad->Caption().toStdString(), "下载");
    EXPECT_FALSE(page->pnlDownload->isVisible());
    ASSERT_EQ(page->VSTGrid->columnCount(), 4);
    // Column 0 is hidden but still holds the running number, which is read below as "1" for the
    // first row.
    EXPECT_TRUE(page->VSTGrid->isColumnHidden(0));
    EXPECT_EQ(page->VSTGrid->horizontalHeaderItem(1)->text().toStdString(), "项目名称");
    EXPECT_EQ(page->VSTGrid->horizontalHeaderItem(3)->text().toStdString(), "最新更新时间");
    EXPECT_EQ(page->VSTGrid->y(), 35);
    page->rbnMediumImpClick();
    // Choosing the medium import moves the grid down by 32 pixels, from 35 to 67.
    EXPECT_EQ(page->VSTGrid->y(), 67);

    page->btnSaveClick();   // an import without a file
    ASSERT_FALSE((*ui)->Shown().empty());
    EXPECT_EQ((*ui)->Shown().back(), "message|您没有选择导入文件！");
    page->btnDownLoadClick();
    // Fatal, because item() returns null for a cell that does not exist and the lines below
    // dereference it. Row 8 is the ninth and last.
    ASSERT_EQ(page->VSTGrid->rowCount(), 9);
    EXPECT_EQ(page->VSTGrid->item(0, 0)->text().toStdString(), "1");
    EXPECT_EQ(page->VSTGrid->item(0, 1)->text().toStdString(), "所得信息");
    EXPECT_EQ(page->VSTGrid->item(8, 1)->text().toStdString(), "减免事项");
    EXPECT_FALSE(page->VSTGrid->item(8, 3)->text().isEmpty());
    EXPECT_EQ((*ui)->Shown().back(), "message|办税信息下载成功！");
    page->btnDownLoadClick();
    EXPECT_EQ(page->VSTGrid->rowCount(), 9) << "a second update keeps nine rows";
}

TEST_F(MorePages, TheTaxInformationPagesChooseButtonTakesTheFileFromAnOpenDialog) {
    pierdeck::settings::TaxInfoHost host;
    // The update fails on purpose: this test is about how the file is chosen, not about a finished
    // import.
    host.updateCompany = [](svc::IKjywrInfo*, const std::string&, std::string&) { return -1; };
    host.refreshAfterUpdate = [](svc::IKjywrInfo*) {};
    host.log = [](const std::string&) {};
    auto* page = new pierdeck::Tfrm_TaxInfoMgr(panel.get(), host);
    pierdeck::EmbedSettingsPage(page, panel.get());
    QApplication::processEvents();
    // Uses click() on the real buttons, so the test also covers the connection from button to
    // handler.
    page->rbnMediumImp->click();
    (*ui)->QueueText("/media/usb/pzb.zip");
    page->sBtnSelectPzbFile->click();
    EXPECT_EQ(page->edtPZBFileName->text().toStdString(), "/media/usb/pzb.zip");
    ASSERT_FALSE((*ui)->Shown().empty());
    // The dialog is recorded as its kind, its title and the answer queued for it.
    EXPECT_EQ((*ui)->Shown().back(), "open|选择配置表信息导入文件|/media/usb/pzb.zip");
    // The import now goes for that file instead of asking for one.
    page->btnSaveClick();
    // The path need not exist. A file that was named but is missing gets a different message from
    // no file at all, so the absence of this one proves that the name arrived.
    EXPECT_NE((*ui)->Shown().back(), "message|您没有选择导入文件！");
}

}  // namespace

// Every page in the parameter centre's page area (its 820 by 560 client less
// the 180-wide menu column and the 90-high channel row): no field, text or
// tool button ("保存", "导入", "下载") sticks out of what the page shows.
TEST_F(MorePages, EveryPageFitsTheCentresPageArea) {
    // 820 less 180 is 640 and 560 less 90 is 470.
    panel->resize(640, 470);
    // A fatal assertion in a lambda leaves the lambda alone, so one page that fails to open does
    // not stop the checks of the rest. Each page is deleted before the next is embedded, so the
    // panel holds one at a time.
    auto check = [&](QWidget* page, const char* name) {
        ASSERT_NE(page, nullptr) << name;
        QApplication::processEvents();
        EXPECT_EQ(page->size(), panel->size()) << name;
        const QStringList cut = testkit::WidgetsCutOff(page);
        EXPECT_TRUE(cut.isEmpty()) << name << ":\n" << cut.join('\n').toStdString();
        delete page;
    };
    check(Embed<pierdeck::Tfrm_CompanyInfo>(), "单位信息");
    check(Embed<pierdeck::Tfrm_TaxInfoMgr>(), "办税信息");
    check(Embed<pierdeck::Tfrm_DeclareModeSet>(), "申报模式设置");
    check(Embed<pierdeck::Tfrm_PayTaxModelSet>(), "缴款模式设置");
    check(Embed<pierdeck::Tfrm_DeclareSecuritySet>(), "申报密码设置");
    check(Embed<pierdeck::Tfrm_LogPwdMgr>(), "登录密码设置");
    check(Embed<pierdeck::TFrmDeptSet>(), "分部门设置");
    check(Embed<pierdeck::TfrmAppModeSet>(), "应用模式设置");
    check(Embed<pierdeck::Tfrm_TaxDeclarerInfoMgr>(), "办税人员信息");
}
