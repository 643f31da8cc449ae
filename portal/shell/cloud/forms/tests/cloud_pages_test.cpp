// The settings page, the period selection and the agreement form.
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/orvixlib/orvix_services.h"
#include "platform/vcl/qt_color.h"
#include "portal/kit/doohckey.h"
#include "portal/common/param_list.h"
#include "portal/shell/cloud/forms/cloud_agreement.h"
#include "portal/kit/web_gate.h"
#include "portal/shell/cloud/forms/cloud_period_dlg.h"
#include "portal/shell/cloud/forms/cloud_setup_page.h"
#include "portal/shell/cloud/forms/tests/cloud_forms_fixture.h"

namespace {

// The engine reads these when it starts; they are set only for the tests.
const bool kEngineFlagsSet = [] {
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 0);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    return true;
}();

using namespace harrowport::cloud;
using cloudformstest::CloudFormsTest;

class RecordingUpdater : public orvix::IOrvixEnvUpdate {
public:
    int DataCollection(const std::string& taxpayerNo, const std::string&, const std::string& params,
                       const std::string& key) override {
        records.push_back(taxpayerNo + "|" + key + "|" + params);
        return 0;
    }
    std::vector<std::string> records;
};

class CloudPagesTest : public CloudFormsTest {
protected:
    void SetUp() override {
        CloudFormsTest::SetUp();
        updater_ = std::make_shared<RecordingUpdater>();
        orvix::SetOrvixEnvUpdateObject(updater_);
    }
    void TearDown() override {
        orvix::SetOrvixEnvUpdateObject(nullptr);
        CloudFormsTest::TearDown();
    }
    std::shared_ptr<RecordingUpdater> updater_;
};

TEST_F(CloudPagesTest, TheOpeningStatisticOfAManualOpeningWithoutTheAgreement) {
    const std::string params = CloudOpeningStatisticParams(false, 0, false);
    EXPECT_NE(params.find("AppVer=V1.0.0.0;"), std::string::npos) << params;
    const std::string gather = portal::GetParamListValue(params, "gatherData");
    const auto j = nlohmann::json::parse(gather);
    const auto& items = j["body"]["params"]["param"];
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]["key"], "OpenType");
    EXPECT_EQ(items[0]["value"], "手工点击");
    EXPECT_EQ(items[1]["value"], "0");
    EXPECT_EQ(items[2]["value"], "0");
    EXPECT_EQ(items[3]["value"], "0");
    EXPECT_TRUE(j["body"]["files"]["customField"].is_array());
    EXPECT_EQ(SendCloudOpeningStatistic(true, 12500, true), 0);
    ASSERT_EQ(updater_->records.size(), 1u);
    EXPECT_EQ(updater_->records[0].substr(0, 39), "91110000MA01ABCD2X|orvix-CloudRegister|");
    orvix::SetOrvixEnvUpdateObject(nullptr);
    EXPECT_EQ(SendCloudOpeningStatistic(true, 1, true), -1);
}

TEST_F(CloudPagesTest, TheSettingsPageShowsItsTwoStates) {
    Tfrm_CloudSetup page;
    page.SetCloudPageState(false);
    EXPECT_FALSE(page.btnSetEnable->isHidden());
    EXPECT_FALSE(page.pnlAgreement->isHidden());
    EXPECT_TRUE(page.btnBackup->isHidden());
    EXPECT_TRUE(page.btnSetup->isHidden());
    EXPECT_NE(page.rchContent->toPlainText().indexOf(QStringLiteral("只要云备份了数据")), -1);
    page.SetCloudPageState(true);
    EXPECT_TRUE(page.btnSetEnable->isHidden());
    EXPECT_FALSE(page.btnBackup->isHidden());
    EXPECT_FALSE(page.btnRestore->isHidden());
    EXPECT_FALSE(page.btnCloseFun->isHidden());
    EXPECT_FALSE(page.btnSetup->isHidden());  // the company's registration number is known
    EXPECT_NE(page.rchContent->toPlainText().indexOf(QStringLiteral("您已开通云备份服务")), -1);
    djxh.clear();
    page.SetCloudPageState(true);
    EXPECT_TRUE(page.btnSetup->isHidden());
}

// The parameter centre hosts the page in about 640 pixels: its content moves
// left so the last button stays whole; at its own width nothing moves.
TEST_F(CloudPagesTest, InANarrowHostThePagesButtonsStayWhole) {
    Tfrm_CloudSetup page;
    page.SetCloudPageState(true);
    page.show();  // a shown page gets its resizes at once
    const int backupAtFullWidth = page.btnBackup->x();
    page.resize(639, 483);
    for (QWidget* b : {static_cast<QWidget*>(page.btnBackup), static_cast<QWidget*>(page.btnRestore),
                       static_cast<QWidget*>(page.btnSetup), static_cast<QWidget*>(page.rchContent)}) {
        EXPECT_GE(b->x(), 0) << b->objectName().toStdString();
        EXPECT_LE(b->x() + b->width(), 639) << b->objectName().toStdString();
    }
    EXPECT_LT(page.btnBackup->x(), backupAtFullWidth);
    page.resize(700, 483);
    EXPECT_EQ(page.btnBackup->x(), backupAtFullWidth);
}

TEST_F(CloudPagesTest, TheOpenButtonNeedsTheAgreementAndShowsTheHandlersAnswer) {
    Tfrm_CloudSetup page;
    page.SetCloudPageState(false);
    std::vector<int> calls;
    std::string answer;
    bool result = false;
    page.SetActionHandler([&](int action, const std::string& mobile, const std::string& account,
                              const std::string& password, std::string& message) {
        calls.push_back(action);
        EXPECT_EQ(mobile, "");
        EXPECT_EQ(account, "001");
        message = answer;
        return result;
    });
    page.chkAgreement->setChecked(false);
    page.btnSetEnableClick();
    EXPECT_EQ(boxes, std::vector<std::string>{"请同意《数据服务协议》"});
    EXPECT_TRUE(calls.empty());
    page.chkAgreement->setChecked(true);
    struct Case {
        const char* message;
        const char* shown;
    } cases[] = {{"取消", nullptr}, {"", "开通失败："}, {"无法连接云服务器，开通失败。", "无法连接云服务器，开通失败。"}};
    for (const Case& c : cases) {
        boxes.clear();
        answer = c.message;
        page.btnSetEnableClick();
        if (c.shown) EXPECT_EQ(boxes, std::vector<std::string>{c.shown}) << c.message;
        else EXPECT_TRUE(boxes.empty()) << c.message;
        EXPECT_FALSE(page.Opened());
    }
    result = true;
    boxes.clear();
    page.btnSetEnableClick();
    EXPECT_EQ(boxes, std::vector<std::string>{"开通成功，历史数据请使用“数据备份”功能手工备份！"});
    EXPECT_TRUE(page.Opened());
    page.btnBackupClick();
    page.btnRestoreClick();
    // Return on the opened page runs its first action, the backup.
    page.setFocus();
    QTest::keyClick(&page, Qt::Key_Return);
    // Closing asks first; "no" does nothing.
    yesAnswer = false;
    page.btnCloseFunClick();
    yesAnswer = true;
    page.btnCloseFunClick();
    EXPECT_FALSE(page.Opened());
    EXPECT_EQ(calls, (std::vector<int>{2, 2, 2, 2, 0, 1, 0, 3}));
}

TEST_F(CloudPagesTest, ClosingAndThenDestroyingThePageSendsOneStatistic) {
    auto* page = CreateCloudSetupPage(nullptr);
    page->SetCloudPageState(true);
    page->show();
    Settle();
    Picture(page, "cloud_settings");
    page->setAttribute(Qt::WA_DeleteOnClose, false);
    page->close();
    EXPECT_TRUE(page->Reported());
    delete page;
    ASSERT_EQ(updater_->records.size(), 1u);
    // Switched on: the open button was hidden.
    EXPECT_NE(updater_->records[0].find(R"({"key":"IsEnable","value":"1"})"), std::string::npos);
}

TEST_F(CloudPagesTest, ThePeriodHeaderCountsBackedUpAndMissingPeriods) {
    Tfrm_CloudDataRestore dlg;
    TRestoreInfoList rows;
    for (int rel : {3, 4, 5, 5, 5}) rows.push_back({"2024" + std::to_string(rows.size() + 1), "", rel, false});
    dlg.SetRows(&rows);
    dlg.SetPeriodDialogMode(true);
    EXPECT_EQ(dlg.PeriodHeaderText(false, false),
              "\\cf1\\fs18[O'Neil 商贸有限公司]在本软件中共有\\cf2\\fs18 5个税款所属期\\cf1\\fs18 的业务数据:"
              "其中\\cf2\\fs18 2个税款所属期\\cf1\\fs18 的数据在云端已有备份。"
              "还有\\cf2\\fs18 3个税款所属期\\cf1\\fs18 的数据在云端没有备份。");
    for (auto& r : rows) r.relation = 5;
    EXPECT_EQ(dlg.PeriodHeaderText(false, false).find("其中"), std::string::npos);
    EXPECT_NE(dlg.PeriodHeaderText(true, false).find("]当前年无数据可以备份。"), std::string::npos);
    dlg.SetPeriodDialogMode(false);
    EXPECT_NE(dlg.PeriodHeaderText(true, false).find("]当前年云端未备份数据。"), std::string::npos);
    EXPECT_NE(dlg.PeriodHeaderText(true, true).find("]获取云端备份信息失败。"), std::string::npos);
}

TEST_F(CloudPagesTest, ThePeriodDialogTicksTheOneSidedPeriodsAndRunsTheTickedOnes) {
    TRestoreInfoList rows = {{"202401", "2024-02-01 10:00", 0, false},
                             {"202402", "2024-03-01 10:00", 1, false},
                             {"202403", "", 2, false}};
    int fetches = 0, runs = 0;
    std::vector<std::string> ran;
    auto year = [&](bool backup, int y, TRestoreInfoList& out) {
        ++fetches;
        EXPECT_FALSE(backup);
        if (y == 2023) return false;
        out = {{std::to_string(y) + "01", "", 2, false}, {std::to_string(y) + "02", "", 0, false}};
        return true;
    };
    auto run = [&](bool backup, int y, TRestoreInfoList& rs) {
        ++runs;
        for (const auto& r : rs)
            if (r.checked) ran.push_back(r.period);
        return true;
    };
    Tfrm_CloudDataRestore dlg;
    dlg.ThisYear = [] { return 2024; };
    dlg.SetRows(&rows);
    dlg.SetPeriodDialogMode(false);
    dlg.OnYear = year;
    dlg.OnRun = run;
    dlg.show();
    Settle();
    EXPECT_EQ(dlg.cmbYearSel->count(), 11);
    EXPECT_EQ(dlg.cmbYearSel->itemText(0), QStringLiteral("2024年 "));
    EXPECT_EQ(dlg.sBtnClose->text(), QStringLiteral("立即恢复"));
    ASSERT_EQ(dlg.VSTXhqd->topLevelItemCount(), 3);
    EXPECT_EQ(dlg.VSTXhqd->topLevelItem(1)->text(1), QStringLiteral("与本地不一致"));
    EXPECT_EQ(dlg.VSTXhqd->topLevelItem(1)->foreground(1).color(), QColor(Qt::red));
    EXPECT_EQ(dlg.VSTXhqd->topLevelItem(2)->checkState(3), Qt::Checked);
    EXPECT_TRUE(rows[2].checked);
    EXPECT_FALSE(rows[0].checked);
    // A tick reaches the caller's rows.
    dlg.VSTXhqd->topLevelItem(0)->setCheckState(3, Qt::Checked);
    EXPECT_TRUE(rows[0].checked);
    Picture(&dlg, "cloud_periods");
    // The year that is shown does nothing.
    dlg.cmbYearSel->setCurrentIndex(0);
    dlg.cmbYearSelChange();
    EXPECT_EQ(fetches, 0);
    // A failed year: empty grid, the failure header, fetched again next time.
    dlg.cmbYearSel->setCurrentIndex(1);
    dlg.cmbYearSelChange();
    EXPECT_EQ(dlg.CurrentYear(), -1);
    EXPECT_EQ(dlg.VSTXhqd->topLevelItemCount(), 0);
    EXPECT_NE(dlg.RichEdit1->toPlainText().indexOf(QStringLiteral("获取云端备份信息失败")), -1);
    dlg.cmbYearSelChange();
    EXPECT_EQ(fetches, 2);
    EXPECT_TRUE(dlg.cmbYearSel->isEnabled());
    // An empty grid reminds and runs nothing.
    dlg.sBtnCloseClick();
    EXPECT_EQ(boxes, std::vector<std::string>{"请选择需要恢复的数据。"});
    EXPECT_EQ(runs, 0);
    dlg.cmbYearSel->setCurrentIndex(2);
    dlg.cmbYearSelChange();
    EXPECT_EQ(dlg.CurrentYear(), 2022);
    EXPECT_EQ(dlg.VSTXhqd->topLevelItem(0)->checkState(3), Qt::Checked);
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ran, std::vector<std::string>{"202201"});
    // After the run the year is fetched anew and the dialog stays.
    EXPECT_EQ(fetches, 4);
    EXPECT_EQ(dlg.CurrentYear(), 2022);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.isEnabled());
}

TEST_F(CloudPagesTest, ThePeriodGridWearsTheShellsListLookWithoutSortingAndKeepsTextDarkOnSelectedRows) {
    const int before = kit::GetDoohckeyMgr()->Count();
    {
        TRestoreInfoList rows = {{"202402", "", 1, false}, {"202401", "", 0, false}};
        Tfrm_CloudDataRestore dlg;
        dlg.ThisYear = [] { return 2024; };
        dlg.SetRows(&rows);
        dlg.SetPeriodDialogMode(false);
        EXPECT_GE(kit::GetDoohckeyMgr()->IndexOfTree(dlg.VSTXhqd), 0);
        EXPECT_EQ(dlg.VSTXhqd->DefaultNodeHeight, 30);
        dlg.show();
        Settle();
        EXPECT_EQ(dlg.VSTXhqd->header()->height(), 32);
        // A click on a header keeps the rows in the order of the entries.
        dlg.VSTXhqd->ClickHeader(0, Qt::LeftButton);
        EXPECT_EQ(dlg.VSTXhqd->topLevelItem(0)->text(0), QStringLiteral("202402"));
        QTreeWidgetItem* first = dlg.VSTXhqd->topLevelItem(0);
        dlg.VSTXhqd->setCurrentItem(first);
        first->setSelected(true);
        EXPECT_EQ(dlg.VSTXhqd->TextColor(first, 0), vcl::ToQColor(vcl::clWindowText));
        EXPECT_EQ(first->foreground(1).color(), QColor(Qt::red));
    }
    // The dialog gives its grid back when it is freed.
    EXPECT_EQ(kit::GetDoohckeyMgr()->Count(), before);
}

TEST_F(CloudPagesTest, TheSettingsPagesAgreementLinkHasItsColour) {
    Tfrm_CloudSetup page;
    EXPECT_NE(page.lblCloudAgreement->styleSheet().indexOf(QStringLiteral("color:#4aadff;")), -1)
        << page.lblCloudAgreement->styleSheet().toStdString();
    page.SetCloudPageState(false);
    Picture(&page, "cloud_settings_not_opened");
}

TEST_F(CloudPagesTest, TheAgreementPageShowsAndAnErrorPageGivesTheHint) {
    EXPECT_TRUE(IsBrowserErrorPage("RES://ieframe.dll/navcancl.htm", true));
    EXPECT_FALSE(IsBrowserErrorPage("file:///x/index.html", true));
    EXPECT_TRUE(IsBrowserErrorPage("file:///x/index.html", false));
    // The page of the build's installation when there is one, else a page
    // of the same title in the scratch installation.
    const std::string dist = testkit::DistDir();
    const std::string page = "CloudBackup/kq24/staticPage/views/index.html";
    if (!dist.empty() && std::filesystem::exists(dist + "/" + page))
        winsys::SetInstallRoot(dist + "/");
    else
        Dir().write(page, "<html><head><meta charset=\"utf-8\"><title>数据服务协议</title></head><body>协议</body></html>");
    TfrmCloudAgreement form;
    form.show();
    Settle();
    // The page's browser, made at its first page, in the browsers' library.
    const kit::TWebGateTable* web = kit::WebGate();
    ASSERT_NE(web, nullptr);
    for (int i = 0; i < 300 && web->browserTitle(form.WebBrowser1) != "数据服务协议"; ++i) QTest::qWait(50);
    EXPECT_EQ(web->browserTitle(form.WebBrowser1), "数据服务协议");
    EXPECT_FALSE(form.OfflineHintShown());
    QTest::qWait(300);
    Picture(&form, "cloud_agreement");
    form.WebBrowser1DocumentComplete("res://ieframe.dll/dnserror.htm", true);
    EXPECT_TRUE(form.OfflineHintShown());
    EXPECT_EQ(form.pnlOfflineHintSub->x(), (form.pnl1->width() - 241) / 2);
    form.btnRefreshClick();
    EXPECT_FALSE(form.OfflineHintShown());
    form.close();
    EXPECT_GE(form.OpenTime(), 0);
    const int64_t t = form.OpenTime();
    QTest::qWait(30);
    EXPECT_EQ(form.OpenTime(), t);  // fixed once closed
}

}  // namespace
