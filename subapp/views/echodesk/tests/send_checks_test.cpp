// What comes before a sending: the report data generator and its check log,
// the declaration tip, the filer record dialog and the branch count.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>

#include "contracts/services/czy_manager.h"
#include "portal/kit/kit_skin.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sub_app_info.h"
#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/testing/thread_noting_view.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/echodesk/ca_verify.h"
#include "subapp/views/echodesk/declare_tips.h"
#include "subapp/views/echodesk/echodesk_services.h"
#include "subapp/views/echodesk/filer_dialog.h"
#include "subapp/views/echodesk/frm_declare_feedback.h"
#include "subapp/views/echodesk/report_generator.h"
#include "subapp/views/echodesk/tests/echodesk_fixture.h"

namespace {

using echotest::OnModal;

class SendChecks : public echotest::EchodeskFixture {
protected:
    // A taxpayer's wage of the month, and the month's record with its income
    // changed since it was made.
    void SeedChangedMonth() {
        auto hub = globalvars::GetGlobalVars();
        auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(svcbase::GetServiceProc(codedict::kLoadShippedTables));
        ASSERT_TRUE(load);
        ASSERT_GE(load(hub->GetDKDJConnection().get(), globalvars::GetSubAppInfo()->GetConfigsPath().c_str()), 0);
        const std::string card = svcbase::GetZZLXCodeDict()->NameToCode("居民身份证");
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, GH, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, LXDH, GXSJ, GXBZ) "
             "VALUES(7, '1001', '001', ?, '110101199003077774', '张三', '156', 1, 0, 0, 0, '13800000000', "
             "'2024-02-01 10:00:00', 1)",
             {card});
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(7, '1001', '202401', '999999', 0, 0, 1, 0, -1)");
        Exec("INSERT INTO ZCGZXJMXB(KJYWRID, WYID, NSRID, SDXM, QSRQ, ZZRQ, SDYF, KJYF, CBBZ, BBLB, SRE, FYKCBZ) "
             "VALUES(7, 'W-1001', '1001', '0101', '2024-02-01', '2024-02-29', '202402', '202403', 0, 'SB0603', 10000, "
             "5000)");
        // The month's record with income changed since it was made.
        Exec("INSERT INTO SBZB(KJYWRID, BBLB, SDYF, KJYF, SBLX, SBCS, XZCS, SBBZ, SBFKBZ, KKFKBZ, CBBZ) "
             "VALUES(7, 'SB0603', '202402', '202403', 0, 1, 0, 0, 0, 0, 0)");
        Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, GXBZ, RS, SRE) VALUES(7, '202402', 'SB0603', '0101', 1, 1, 10000)");
        globalvars::GetSBInfo()->RefreshDeclareInfos();
    }
};

TEST(CheckLog, AFailedCheckWithoutListsStillNamesTheMonthAndTheServicesMessage) {
    const std::string log = echodesk::FormatCheckLog("202402", "扣缴所得税报告表数据服务未提供", {}, {});
    EXPECT_EQ(log.rfind("生成申报数据的所得月份：2024年02月\r\n", 0), 0u);
    EXPECT_NE(log.find("扣缴所得税报告表数据服务未提供"), std::string::npos);
    EXPECT_EQ(log.find("以下纳税人"), std::string::npos);
    const std::string lists =
        echodesk::FormatCheckLog("202402", "", {"张三(110101199001011237)", "李四(110101199001011245)"},
                                 {"[正常工资薪金]王五(110101199001011253)：收入额不能为负"});
    EXPECT_NE(lists.find("以下纳税人没有填报收入数据：\r\n   张三(110101199001011237)\r\n"), std::string::npos);
    EXPECT_NE(lists.find("共2个纳税人"), std::string::npos);
    EXPECT_NE(lists.find("以下纳税人填报数据有错误：\r\n   [正常工资薪金]王五"), std::string::npos);
}

TEST_F(SendChecks, TheGeneratorBuildsTheMonthsChangedReportAndSaysItMayBeSent) {
    SeedChangedMonth();

    echodesk::TTaxReportDataGenerator generator;
    ASSERT_TRUE(generator.LoadData());
    ASSERT_EQ(generator.Pending()->GetCount(), 1);
    ASSERT_TRUE(generator.BuildTaxData());
    EXPECT_NE(generator.ResultText().find("[扣缴所得税报告表]已生成,请点击[发送申报]向税局报送"), std::string::npos)
        << generator.ResultText();
    EXPECT_EQ(generator.Pending()->GetCount(), 0);
    EXPECT_EQ(Flags(), "1/0/0");
    bool shown = false;
    for (const auto& s : Shown()) shown = shown || s.rfind("result|结果|", 0) == 0;
    EXPECT_TRUE(shown);
}

// The check and the generation run beside a showing progress window: the
// report is made as without one, and the window's view is touched only on
// the window's thread (the services, working on another, are not given it).
TEST_F(SendChecks, WithAShowingViewTheGenerationMakesTheReportAndTouchesTheViewOnlyHere) {
    SeedChangedMonth();
    echodesk::TTaxReportDataGenerator generator;
    ASSERT_TRUE(generator.LoadData());
    ASSERT_EQ(generator.Pending()->GetCount(), 1);
    svctest::ThreadNotingView view;
    view.showing = true;
    EXPECT_TRUE(generator.GenerateReportData(generator.Pending()->GetDeclareInfo(0).get(), &view))
        << generator.CheckLog(generator.Pending()->GetDeclareInfo(0).get());
    EXPECT_EQ(Flags(), "1/0/0");
    EXPECT_EQ(view.foreign.load(), 0);
    EXPECT_TRUE(view.showing);
}

// A company that declares by file is told the way to its feedback file as
// the declaration view shows it: its own button in the simple mode, else
// the feedback button's menu.
TEST_F(SendChecks, TheGeneratorNamesTheWayToTheFeedbackFileThatTheViewShows) {
    SeedChangedMonth();
    globalvars::GetKjywrInfo()->SetSBMS(0);
    const struct {
        const char* simple;
        const char* way;
    } cases[] = {{"0", "通过[获取反馈]中的[介质反馈]查看申报结果。"}, {"1", "通过[导入反馈文件]查看申报结果。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.simple);
        globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "SimpleDeclareMode", c.simple);
        Exec("UPDATE SBZB SET SBBZ = 0");
        Exec("UPDATE SBCB SET GXBZ = 1");
        globalvars::GetSBInfo()->RefreshDeclareInfos();
        echodesk::TTaxReportDataGenerator generator;
        ASSERT_TRUE(generator.LoadData());
        ASSERT_EQ(generator.Pending()->GetCount(), 1);
        ASSERT_TRUE(generator.BuildTaxData());
        EXPECT_NE(generator.ResultText().find("已生成,请点击[导出申报文件]按钮保存申报文件"), std::string::npos)
            << generator.ResultText();
        EXPECT_NE(generator.ResultText().find(c.way), std::string::npos) << generator.ResultText();
    }
}

TEST_F(SendChecks, AReportWithoutTaxpayersIsNotGenerated) {
    Exec("INSERT INTO SBZB(KJYWRID, BBLB, SDYF, KJYF, SBCS, SBBZ, CBBZ) VALUES(7, 'SB0603', '202402', '202403', 1, 0, 0)");
    Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, GXBZ, RS, SRE) VALUES(7, '202402', 'SB0603', '0101', 1, 0, 0)");
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    echodesk::TTaxReportDataGenerator generator;
    ASSERT_TRUE(generator.LoadData());
    EXPECT_EQ(generator.Pending()->GetCount(), 0);
    ASSERT_TRUE(generator.BuildTaxData());
    EXPECT_TRUE(generator.ResultText().empty());
}

// The declaration view generates the month's changed report as soon as it
// is out of its show: a few passes of the event loop, with no pause between
// them, find the report made and its result shown; the generation runs once.
TEST_F(SendChecks, TheDeclarationViewGeneratesTheChangedReportAtTheLoopsNextPassWithoutAPause) {
    SeedChangedMonth();
    // The taxpayer is registered: nothing stops the generation.
    Exec("UPDATE NSRJCXXZB SET ZZRDJXH = 'DJ1001' WHERE KJYWRID = 7");
    auto* view = Open<echodesk::TFrmDeclareFeedback>(echodesk::ShowDeclareAndFeedbackView, "103-02-00-00-00");
    ASSERT_TRUE(view);
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
    EXPECT_FALSE(view->tmrCreateData->isActive());
    EXPECT_EQ(Flags(), "1/0/0");
    int results = 0;
    for (const auto& s : Shown()) results += s.rfind("result|结果|", 0) == 0 && s.find("已生成") != std::string::npos;
    std::string shown;
    for (const auto& s : Shown()) shown += s.substr(0, 200) + "\n";
    EXPECT_EQ(results, 1) << shown;
    ASSERT_EQ(view->Rows()->GetCount(), 1);
}

TEST_F(SendChecks, TheTipOnceConfirmedWithNotAgainIsNotShownAgainAndACancelStoresNothing) {
    // Cancelled with the box ticked: nothing stored, no declaration.
    OnModal("echodesk::Tfrm_declareTip", [](QWidget* w) {
        auto* tip = static_cast<echodesk::Tfrm_declareTip*>(w);
        tip->chkBztx->setChecked(true);
        tip->btnClose->Click();
    });
    EXPECT_FALSE(echodesk::ShowDeclareTip());
    EXPECT_EQ(echodesk::UserValue("SysConfig", "SHDeclareTip", "<none>"), "<none>");
    // Confirmed with the box ticked: "0" stored, and no tip next time.
    OnModal("echodesk::Tfrm_declareTip", [](QWidget* w) {
        auto* tip = static_cast<echodesk::Tfrm_declareTip*>(w);
        EXPECT_EQ(tip->windowTitle().toStdString(), "重要提醒");
        tip->chkBztx->setChecked(true);
        tip->btnOK->Click();
    });
    EXPECT_TRUE(echodesk::ShowDeclareTip());
    EXPECT_EQ(echodesk::UserValue("SysConfig", "SHDeclareTip", ""), "0");
    EXPECT_TRUE(echodesk::ShowDeclareTip());
}

TEST_F(SendChecks, TheSmallerCorrectionHintKeepsItsBoxsState) {
    for (bool tick : {false, true}) {
        OnModal("echodesk::Tfrm_GZSBHint", [tick](QWidget* w) {
            auto* hint = static_cast<echodesk::Tfrm_GZSBHint*>(w);
            hint->chkNotShow->setChecked(tick);
            hint->btnSave->Click();
        });
        echodesk::ShowGZSBHintDialog();
        EXPECT_EQ(echodesk::UserValue("SysConfig", "HideGZSBHint", ""), tick ? "True" : "False");
        EXPECT_EQ(echodesk::GZSBHintWanted(), !tick);
    }
}

// The hint's panel shows its warning sign at the left, before its two lines.
TEST_F(SendChecks, TheSmallerCorrectionHintShowsItsWarningSignBeforeItsLines) {
    echodesk::Tfrm_GZSBHint hint;
    hint.show();
    QApplication::processEvents();
    auto* panel = hint.findChild<QLabel*>("pnlHint");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(hint.imgWarn, nullptr);
    EXPECT_EQ(hint.imgWarn->parentWidget(), panel);
    EXPECT_TRUE(hint.imgWarn->isVisible());
    EXPECT_FALSE(hint.imgWarn->pixmap().isNull());
    EXPECT_TRUE(panel->rect().contains(hint.imgWarn->geometry()));
    EXPECT_LE(hint.imgWarn->geometry().right(), 40) << "the sign lies under the text";
    EXPECT_TRUE(panel->text().startsWith(QStringLiteral("您上次扣缴申报的应扣缴税额")));
}

TEST_F(SendChecks, TheFilerDialogRefusesABlankNameAndFocusesIt) {
    echodesk::TfrmAddBSRY dlg;
    dlg.show();
    dlg.edt_XM->setText(QStringLiteral("   "));
    dlg.edt_SJ->setText(QStringLiteral("13800000000"));
    dlg.btnLeftClick();
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), "message|请输入姓名。");
    EXPECT_TRUE(dlg.isVisible());
    dlg.edt_XM->setText(QStringLiteral("张三"));
    dlg.edt_SJ->clear();
    dlg.btnLeftClick();
    EXPECT_EQ(Shown().back(), "message|请输入手机号码。");
    dlg.edt_SJ->setText(QStringLiteral("13800000000"));
    dlg.btnLeftClick();
    EXPECT_EQ(Shown().back(), "message|请选择岗位。");
    EXPECT_EQ(dlg.result(), 0);
}

TEST_F(SendChecks, TheFilerDialogOpensInTheNameWithItsBlueSaveButton) {
    echodesk::TfrmAddBSRY dlg;
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QApplication::processEvents();
    // No name recorded yet: every field empty, the clerk starts at the name.
    EXPECT_TRUE(dlg.edt_XM->text().isEmpty());
    EXPECT_EQ(dlg.focusWidget(), dlg.edt_XM);
    QImage picture = dlg.grab().toImage();
    const QPoint inButton = dlg.btnLeft->mapTo(&dlg, QPoint(8, dlg.btnLeft->height() / 2));
    EXPECT_EQ(QColor(picture.pixel(inButton)), QColor(0x42, 0x8B, 0xCA));
    kit::SaveImageSnapshot(picture, QDir::tempPath().toStdString() + "/echodesk_pictures", "frmAddBSRY");
}

TEST_F(SendChecks, TheBranchCountTakesATaxNumberAsAValue) {
    Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, BMBH, YXBZ) VALUES(101, ?, '01', 1)", {std::string("913'A")});
    Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, BMBH, YXBZ) VALUES(102, ?, '02', 1)", {std::string("913'A")});
    Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, BMBH, YXBZ) VALUES(103, ?, '03', 0)", {std::string("913'A")});
    EXPECT_EQ(echodesk::KJYWRBMCount("913'A"), 2);
    EXPECT_EQ(echodesk::KJYWRBMCount("x' OR '1'='1"), 0);
}

TEST_F(SendChecks, WithoutACARuleTheCACheckFailsAndSaysSo) {
    EXPECT_FALSE(echodesk::CheckCARule());
    EXPECT_FALSE(echodesk::DoCaVerify());
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), "message|请在申报设置信息获取中获取最新规则文件。");
    // A rule row of the company's configuration passes the rule check.
    Exec("INSERT INTO PZB_NEW(KJYWRID, LXID, GZXX) VALUES(7, 'shcaGz', '{}')");
    EXPECT_TRUE(echodesk::CheckCARule());
    // Another company's rule is not this one's.
    Exec("UPDATE PZB_NEW SET KJYWRID = 8");
    Exec("INSERT INTO PZB_NEW(KJYWRID, LXID, GZXX) VALUES(8, 'other', '{}')");
    EXPECT_FALSE(echodesk::CheckCARule());
}

TEST_F(SendChecks, TheCAHelpDialogShowsTheAskedPanelOnly) {
    for (int panel : {0, 1, 2}) {
        echodesk::Tfrm_CANumberErr dlg(panel);
        EXPECT_EQ(dlg.pnlDlgClient1->isVisibleTo(&dlg), panel == 0);
        EXPECT_EQ(dlg.pnlDlgClient2->isVisibleTo(&dlg), panel == 1);
        EXPECT_EQ(dlg.pnlDlgClient3->isVisibleTo(&dlg), panel == 2);
    }
}

}  // namespace
