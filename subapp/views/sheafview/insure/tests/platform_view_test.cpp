// The insurance platform views against the fake platform and tax service:
// the declared month's notice shown once with "自动扣除" disabled, the
// download asking the declaration password and sending only its digest
// (J059, then J024 filling the list), the automatic deduction into the
// chosen income item's rows, and the refusals without a ticked row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sub_app_info.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/paths.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/testing/fake_tax_server.h"
#include "subapp/views/sheafview/insure/insurance_dialogs.h"
#include "subapp/views/sheafview/insure/insurance_platform_views.h"
#include "subapp/views/sheafview/insure/tests/insure_view_fixture.h"

namespace {

namespace fs = std::filesystem;
using insuretest::OnModal;
using insuretest::WaitFor;
using sheafview::insure::TfrmZBXSYJKBX;
using sheafview::insure::TfrmZBXSYYLBX;

// Tests open the health or pension view by its Show routine and then call the button handlers
// directly or click with the mouse. For a download, StartServer points the program's network
// settings at a local fake server and ServePolicy gives it the answers, both before the click. A
// modal dialog needs its OnModal handler registered before the call that opens it, since that call
// does not return until the dialog closes.
class PlatformViewTest : public insuretest::InsureViewTest {
protected:
    void TearDown() override {
        // The views go first, then the server they may have talked to, then the base fixture.
        // Views and server that a test never made are null, and deleting or resetting those does
        // nothing.
        delete health;
        delete pension;
        health = nullptr;
        pension = nullptr;
        server_.reset();
        InsureViewTest::TearDown();
    }
    TfrmZBXSYJKBX* OpenHealth() {
        CallShow(sheafview::insure::ShowZBXSYJKBXView, "MainFrameHandle=0;funccode=101-02-06-01-00;");
        health = sheafview::insure::ZbxHealthView();
        if (!health) return nullptr;
        health->resize(1100, 600);
        health->show();
        // The lock check arrives by the posted message.
        for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
        return health;
    }
    TfrmZBXSYYLBX* OpenPension() {
        CallShow(sheafview::insure::ShowZBXSYYLBXView, "MainFrameHandle=0;funccode=101-02-06-02-00;");
        pension = sheafview::insure::ZbxPensionView();
        if (!pension) return nullptr;
        pension->resize(1100, 600);
        pension->show();
        // As with the health view, the posted lock check needs the event loop to turn. Ten rounds
        // of at most 20 ms each give it time without a condition to wait for, so a test can also
        // show that no message came.
        for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
        return pension;
    }
    // The fake platform and tax service over TLS, the company's addresses
    // pointing at it.
    void StartServer() {
        server_ = std::make_unique<taxfake::FakeTaxServer>(true);
        {
            // Opened for appending, so the entries already in the file stay. The inner block
            // closes the stream, which writes it out before the Init calls below.
            std::ofstream ini(root_ + "DKDJ/Action.ini", std::ios::app);
            ini << "\r\n[J059]\r\nJSONUrl=/dkdj/json/J059\r\n[J024]\r\nJSONUrl=/sxfw/J024\r\n";
        }
        fs::create_directories(root_ + "DKDJ/AppComs/Net");
        {
            // The second service finds its server in this file, so host and port are written from
            // the running fake server, with a timeout of 5.
            std::ofstream f(root_ + "DKDJ/AppComs/Net/SxfwCommunication.ncc");
            f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SXFW><SERVERIP>" << server_->Host()
              << "</SERVERIP><PORT>" << server_->Port() << "</PORT><TIMEOUT>5</TIMEOUT></SXFW>";
        }
        auto agent = globalvars::GetKjywrInfo();
        agent->SetDJXH("10013100000000077");
        agent->SetSWDJZH("91310000MA1TEST07");
        (*platform)->SetAnswer("GetAcceptServerAddress:" + globalvars::GetSubAppInfo()->GetCode(),
                               server_->Host() + "||" + std::to_string(server_->Port()) + "|10");
        (*platform)->SetAnswer("GetCertType", "0006");
        // A failing ASSERT here leaves just this helper and not the test that called it, so
        // callers check HasFatalFailure() right afterwards.
        ASSERT_EQ(globalvars::GetNetManagerJson()->Init(""), 0);
        // Each client is handed the fake server's CA file, as the connections run over TLS and its
        // certificate could not be verified otherwise.
        globalvars::GetHttpClientJson()->SetCAFile(server_->CAFile());
        ASSERT_EQ(globalvars::GetNetManagerSxfw()->Init(""), 0);
        globalvars::GetHttpClientSxfw()->SetCAFile(server_->CAFile());
    }
    // One policy for 张三, with the identity number that the tests give to AddPerson, so the
    // download can be matched to the stored person. The identity type is sent as its exchange
    // code, mapped from card_, and not as the program's own code.
    void ServePolicy() {
        const std::string zjlx = svcbase::GetZZLXCodeDict()->MapToExchangeCode(card_);
        nlohmann::json data = nlohmann::json::array();
        data.push_back({{"sxclsjid", "L1"}, {"gj", "156"}, {"xm", "张三"}, {"zjlx", zjlx},
                        {"zjhm", "110101199001011237"}, {"ssyhm", "202400000000000011"}, {"ndbf", "2400"},
                        {"ydbf", "200"}, {"ndkdkbf", "2400"}, {"ydkdkbf", "200"}, {"bdsxrq", "2024-01-01"},
                        {"sjxgsj", "2024-02-05 10:00:00"}});
        // J059 answers with a token and J024 with the list of policies. The token is passed with
        // its quotation marks because it has to be a JSON string inside the envelope.
        server_->SetJson("/dkdj/json/J059",
                         {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "", "\"PZ-TOKEN\"")});
        server_->SetJson("/sxfw/J024",
                         {taxfake::Fault::None, nlohmann::json{{"type", "SUCCESS"}, {"data", data}}.dump()});
    }
    // Ticking a row means selecting it in the tree, which is what the deduction, export and print
    // buttons look at. Call it after the list is filled, as later rows are not covered.
    void TickAll(viewfw::TVSTGridViewer* grid) {
        viewfw::TVSTStringTree* tree = grid->vstMain();
        for (viewfw::TVSTNode* n = tree->GetFirst(); n; n = tree->GetNextSibling(n)) tree->SetSelected(n, true);
    }

    // Null until OpenHealth or OpenPension has run, and owned by the fixture from then on.
    TfrmZBXSYJKBX* health = nullptr;
    TfrmZBXSYYLBX* pension = nullptr;
    std::unique_ptr<taxfake::FakeTaxServer> server_;
};

TEST_F(PlatformViewTest, ADeclaredMonthIsToldOnceAndKeepsTheAutomaticDeductionDisabled) {
    LockMonth();
    ASSERT_TRUE(OpenHealth());
    // The count must be exactly 1: 0 would mean that the lock check did not arrive, 2 that it
    // spoke twice. Download and export stay usable, as the lock concerns the deduction alone.
    EXPECT_EQ(CountSaid("message|本月已申报，无法扣除商业健康保险费。"), 1);
    EXPECT_FALSE(health->btnAutoFill->isEnabled());
    EXPECT_TRUE(health->btnDownload->isEnabled());
    EXPECT_TRUE(health->btnExport->isEnabled());
    ASSERT_TRUE(OpenPension());
    EXPECT_EQ(CountSaid("message|本月已申报，无法扣除税延养老保险费。"), 1);
    EXPECT_FALSE(pension->btnAutoFill->isEnabled());
}

TEST_F(PlatformViewTest, AnOpenMonthLeavesTheAutomaticDeductionEnabledAndNothingIsTold) {
    ASSERT_TRUE(OpenHealth());
    EXPECT_TRUE(health->btnAutoFill->isEnabled());
    // The absence of the message means something here because OpenHealth has already let the
    // events run in which it would have come.
    EXPECT_EQ(CountSaid("message|本月已申报，无法扣除商业健康保险费。"), 0);
    EXPECT_EQ(health->windowTitle().toStdString(), "中保信商业健康保险");
    EXPECT_EQ(health->Grid()->Columns.GetColumn(6)->Caption, "税优识别码");
    EXPECT_EQ(health->Grid()->Columns.GetColumn(1)->Width, 80);
}

TEST_F(PlatformViewTest, WithoutATickedRowDeductionExportAndPrintAreRefused) {
    ASSERT_TRUE(OpenHealth());
    (*ui)->ClearShown();
    // Nothing is stored, so both lists are empty and no row can be ticked. Each click must give
    // its own refusal, and comparing the whole list also fixes their order and rules out further
    // messages.
    health->btnAutoFillClick();
    health->btnExportClick();
    health->btnPrintClick();
    EXPECT_EQ(Said(), (std::vector<std::string>{"message|请选择需要自动扣除的数据项。", "message|请先选择要导出保单信息。",
                                                "message|请先选择要打印的保单信息。"}));
    ASSERT_TRUE(OpenPension());
    (*ui)->ClearShown();
    pension->btnExportClick();
    pension->btnPrintClick();
    EXPECT_EQ(Said(), (std::vector<std::string>{"message|请先选择要导出凭证信息。", "message|请先选择要打印的凭证信息。"}));
}

TEST_F(PlatformViewTest, TheDownloadSendsThePasswordDigestFillsTheListAndTheDeductionUpdatesTheIncomeRow) {
    // The person and the wage row have to exist before the deduction runs: the premium is written
    // into that row's QTSYJKBX, which starts at 0.
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "0");
    StartServer();
    if (HasFatalFailure()) return;
    ServePolicy();
    ASSERT_TRUE(OpenHealth());
    ASSERT_EQ(health->Items().size(), 0u);
    // Registered before the click, because btnDownloadClick waits in the password dialog until the
    // handler closes it. The blanks around the password are there to be trimmed away.
    OnModal("sheafview::insure::TfrmSBMMEdit", [](QWidget* w) {
        auto* d = static_cast<sheafview::insure::TfrmSBMMEdit*>(w);
        d->edtSbmm->setText(QStringLiteral("  abc123  "));
        d->btnSaveClick();
    });
    (*ui)->ClearShown();
    health->btnDownloadClick();
    EXPECT_TRUE(health->btnDownload->isEnabled());
    auto j059 = server_->JsonRequests("/dkdj/json/J059");
    ASSERT_EQ(j059.size(), 1u);
    // The digest is that of the password without its blanks, so trimming comes before hashing. The
    // next check makes sure that the plain password is nowhere in the request.
    EXPECT_EQ(nlohmann::json::parse(j059[0].body)["sbmm"], "e9a5b934db6905019371cfe0d9a9ede8");  // md5("abc123")
    EXPECT_EQ(j059[0].body.find("abc123"), std::string::npos);
    // One request to each service shows that J059 is followed by a single J024, with no repeats.
    ASSERT_EQ(server_->JsonRequests("/sxfw/J024").size(), 1u);
    EXPECT_EQ(CountSaid("message|系统已下载到1位纳税人的商业健康保险信息，您可在列表中查看。"), 1);
    ASSERT_EQ(health->Items().size(), 1u);
    EXPECT_EQ(health->Items()[0]->GetPropTextByName("SYSBM"), "202400000000000011");

    TickAll(health->Grid());
    // The dialog must open with 0101 chosen, the income item of the stored wage row, so confirming
    // it without a change is enough to hit that row.
    OnModal("sheafview::insure::Tfrm_SelectInsurance", [](QWidget* w) {
        auto* d = static_cast<sheafview::insure::Tfrm_SelectInsurance*>(w);
        EXPECT_EQ(d->SelectedCode(), "0101");
        d->btnSaveClick();
    });
    health->btnAutoFillClick();
    // The income row goes from 0 to 200, the policy's monthly amount. Adding 0.0 makes SQLite
    // return a number, whichever form the amount is stored in.
    EXPECT_EQ(Scalar("SELECT QTSYJKBX + 0.0 FROM ZCGZXJMXB WHERE KJYWRID=7 AND NSRID='1001'"), "200")
        << ::testing::PrintToString(Shown());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB WHERE KJYWRID=7 AND SDYF='202402' AND NSRID='1001'"), "1");
    // The report is recognised by its kind and title alone, so its wording and counts can change
    // without breaking this test.
    bool reported = false;
    for (const std::string& line : Shown())
        if (line.rfind("result|结果|", 0) == 0) reported = true;
    EXPECT_TRUE(reported);
    ASSERT_EQ(health->Items().size(), 1u);
    // The list still has its one row, now marked as deducted, so the view's state follows the
    // database after the deduction.
    EXPECT_EQ(health->Items()[0]->GetPropTextByName("DKZT"), "1");
}

// A deduction whose schedule record the database refuses is undone: the
// clerk is told why, not shown the report that counts the payee as
// deducted, and the income row keeps its amount.
TEST_F(PlatformViewTest, ARefusedScheduleWriteIsToldAndNoReportCountsThePayeeDeducted) {
    AddPerson("1001", "001", "张三", "110101199001011237");
    Income("1001", "0");
    // The policy is put straight into the table that the view lists, as if downloaded earlier, so
    // this test needs no server.
    Exec("INSERT INTO SYJKBXMXB_ZBX(KJYWRID, SDYF, LSID, NSRID, XM, GJ, ZZLX, ZZHM, SYSBM, NDBF, YDBF, NDKDKBF, "
         "YDKDKBF, BQKCJE, BDSXRQ, SJXGSJ, BDZT) VALUES(7, '202402', 'L1', '1001', '张三', '156', ?, "
         "'110101199001011237', '202400000000000011', '2400', '200', '2400', '200', '200', '2024-01-01', "
         "'2024-02-05 10:00:00', '01')",
         {card_});
    // The trigger aborts any insert into the schedule table, which makes that one write fail while
    // the table stays readable. The counts below can therefore still be queried.
    Exec("CREATE TRIGGER refuse_schedule BEFORE INSERT ON SYJKBXMXB BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(OpenHealth());
    ASSERT_EQ(health->Items().size(), 1u);
    TickAll(health->Grid());
    OnModal("sheafview::insure::Tfrm_SelectInsurance",
            [](QWidget* w) { static_cast<sheafview::insure::Tfrm_SelectInsurance*>(w)->btnSaveClick(); });
    (*ui)->ClearShown();
    health->btnAutoFillClick();
    const auto said = Said();
    // Said() also collects result lines, so comparing the whole list already rules out the report.
    // The loop after it names the offending line should one appear.
    EXPECT_EQ(said, (std::vector<std::string>{"message|执行数据库操作失败，请联系服务商。"}));
    for (const std::string& line : said) EXPECT_EQ(line.find("本次需自动扣除"), std::string::npos) << line;
    // An amount of 200 here would mean that the income row was changed without its schedule
    // record; both tables have to be as they were before the click.
    EXPECT_EQ(Scalar("SELECT QTSYJKBX + 0.0 FROM ZCGZXJMXB WHERE KJYWRID=7 AND NSRID='1001'"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB"), "0");
}

TEST_F(PlatformViewTest, ClosingThePasswordDialogDownloadsNothingAndEnablesTheButtonAgain) {
    StartServer();
    if (HasFatalFailure()) return;
    // The answers are set up although none should be fetched, so that empty request lists can be
    // put down to the cancelled dialog and not to a server without answers.
    ServePolicy();
    ASSERT_TRUE(OpenHealth());
    OnModal("sheafview::insure::TfrmSBMMEdit",
            [](QWidget* w) { static_cast<sheafview::insure::TfrmSBMMEdit*>(w)->btnCancelClick(); });
    health->btnDownloadClick();
    EXPECT_TRUE(server_->JsonRequests("/dkdj/json/J059").empty());
    EXPECT_TRUE(server_->JsonRequests("/sxfw/J024").empty());
    EXPECT_TRUE(health->btnDownload->isEnabled());
}

TEST_F(PlatformViewTest, TheStateTabsFilterTheLoadedRowsAndASearchPressesAllAgain) {
    ASSERT_TRUE(OpenHealth());
    // The filter is 0 for all, 1 for deducted and 2 for not deducted. Searching sets it back to 0
    // and moves the pressed look back to the first tab too.
    health->TabButtonClick(health->btnDone);
    EXPECT_EQ(health->StateFilter(), 1);
    EXPECT_TRUE(health->btnDone->Down());
    EXPECT_FALSE(health->btnAll->Down());
    health->btnSearchClick();
    EXPECT_EQ(health->StateFilter(), 0);
    EXPECT_TRUE(health->btnAll->Down());
    health->btnQueryClick();
    // The same click opens the query panel and turns the button's caption into the one for folding
    // it away.
    EXPECT_FALSE(health->pnlQuery->isHidden());
    EXPECT_EQ(health->btnQuery->Caption().toStdString(), "收折查询条件");
}

// The tab in force is filled blue with white text, the others white with
// grey text, and the look follows the clerk's clicks on either view.
TEST_F(PlatformViewTest, TheStateTabInForceIsFilledBlueAndTheOthersWhite) {
    ASSERT_TRUE(OpenHealth());
    ASSERT_TRUE(OpenPension());
    const QColor blue(67, 130, 196), white(255, 255, 255), grey(102, 102, 102);
    // The fill beside the caption, as painted.
    auto fill = [](viewfw::TITSSpeedButton* b) { return QColor::fromRgb(b->Render().pixel(3, b->height() / 2)); };
    auto font = [](viewfw::TITSSpeedButton* b) { return vcl::ToQColor(b->FontColor()); };
    // Both views are handled through the base class they share, so one set of checks covers the
    // tabs of either.
    for (viewfw::Tfrm_DKDJCustomForm* form : {static_cast<viewfw::Tfrm_DKDJCustomForm*>(health),
                                              static_cast<viewfw::Tfrm_DKDJCustomForm*>(pension)}) {
        auto* view = static_cast<sheafview::insure::TZbxInsuranceBase*>(form);
        SCOPED_TRACE(view->objectName().toStdString());
        // The order matters: a tab's index here is also the filter value it sets, and the loop
        // below compares StateFilter() with that index.
        const std::vector<viewfw::TITSSpeedButton*> tabs = {view->btnAll, view->btnDone, view->btnUnDone};
        // Checks fill, font colour and pressed state of all three tabs, so a tab that keeps its
        // blue after another was clicked is caught as well.
        auto expectChosen = [&](viewfw::TITSSpeedButton* chosen) {
            for (viewfw::TITSSpeedButton* t : tabs) {
                SCOPED_TRACE(t->Caption().toStdString());
                EXPECT_EQ(fill(t), t == chosen ? blue : white);
                EXPECT_EQ(font(t), t == chosen ? white : grey);
                EXPECT_EQ(t->Down(), t == chosen);
            }
        };
        expectChosen(view->btnAll);   // "全部" is in force when the view opens
        // Visits each tab and ends on 2, so that the first tab is not in force when the mouse is
        // moved over it afterwards.
        for (int i : {2, 1, 0, 2}) {
            QTest::mouseClick(tabs[i], Qt::LeftButton, {}, QPoint(5, 5));
            EXPECT_EQ(view->StateFilter(), i);
            expectChosen(tabs[i]);
        }
        // The mouse over a tab that is not in force leaves it white.
        QTest::mouseMove(view->btnAll, QPoint(5, 5));
        // The Enter event is sent directly as well, so the hover check does not depend on the
        // platform producing one from the mouse move.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(view->btnAll, &enter);
        EXPECT_EQ(fill(view->btnAll), white);
        if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"))
            view->btnAll->parentWidget()->grab().save(QString::fromLocal8Bit(keep) + "/" + view->objectName() +
                                                      "_tabs.png");
    }
}

TEST_F(PlatformViewTest, ThePensionViewListsTheStoredVouchersSearchesAndShowsTheAveragePremiumAsStored) {
    // Each string holds nine column values and is joined into the statement as it stands; just the
    // identity type is bound. Both rows are marked 01 and belong to 202402, the month the view
    // lists.
    for (const char* row : {"'L1', '1001', '001', '张三', 'ZH-1', '1111', 3600, 300, 123.4567",
                            "'L2', '1002', '002', '李四', 'ZH-2', '2222', 1200, 100, 100"})
        Exec(std::string("INSERT INTO SYYLBXMXB_ZBX(KJYWRID, SDYF, LSID, NSRID, GH, XM, SYYLZHBH, BSJYM, NDBF, YDBF, "
                         "YDPJBF, GJ, ZZLX, ZZHM, JFQQ, JFQZ, SBKCYF, BDZT) VALUES(7, '202402', ") +
             row + ", '156', ?, '110101199001011237', '202401', '202412', '202402', '01')",
             {card_});
    ASSERT_TRUE(OpenPension());
    ASSERT_EQ(pension->Items().size(), 2u);
    EXPECT_EQ(pension->Grid()->Columns.GetColumn(1)->Width, 100);
    EXPECT_EQ(pension->Grid()->Columns.GetColumn(10)->Caption, "月度平均保费");
    QString text;
    viewfw::TVSTStringTree* tree = pension->Grid()->vstMain();
    text = tree->Model()->Text(tree->GetFirst(), 10);
    // The stored average 123.4567 is shown with two decimals. It matches neither the monthly
    // premium of 300 nor 3600 / 12 = 300, so the column must come from the stored average and not
    // from a calculation.
    EXPECT_EQ(text.toStdString(), "123.46");
    text = tree->Model()->Text(tree->GetFirst(), 6);
    EXPECT_EQ(text.toStdString(), "ZH-1");
    // Neither is deducted: the state tabs split them so.
    pension->TabButtonClick(pension->btnDone);
    // The tabs narrow the grid's DataList, not the loaded Items, so switching from deducted to not
    // deducted goes from 0 rows to 2 without a new search.
    EXPECT_EQ(pension->Grid()->DataList.size(), 0u);
    pension->TabButtonClick(pension->btnUnDone);
    EXPECT_EQ(pension->Grid()->DataList.size(), 2u);
    // The blanks are trimmed and a part of the name is enough: 李 finds 李四. The search also takes
    // the filter from 2 back to 0.
    pension->edtXM->setText(QStringLiteral(" 李 "));
    pension->btnSearchClick();
    ASSERT_EQ(pension->Items().size(), 1u);
    EXPECT_EQ(pension->Items()[0]->GetPropTextByName("XM"), "李四");
    EXPECT_EQ(pension->StateFilter(), 0);
    pension->edtXM->clear();
    pension->btnSearchClick();
    EXPECT_EQ(pension->Items().size(), 2u) << "empty conditions list every stored voucher of the month";
}

TEST_F(PlatformViewTest, AMissingIntroductionDocumentIsToldByItsName) {
    ASSERT_TRUE(OpenHealth());
    ASSERT_TRUE(OpenPension());
    const std::string help = globalvars::GetSubAppInfo()->GetHelpPath();
    // Removing the documents sets up the case whatever was installed; remove reports a file that
    // is not there by its return value and does not throw.
    for (const char* doc : {"商业健康险扣除功能简介.doc", "税延养老险扣除功能简介.doc"})
        fs::remove(winsys::ToNativePath(winsys::JoinPath(help, doc)));
    (*ui)->ClearShown();
    QTest::mouseClick(health->imgYWZY, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(pension->imgYWZY, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(Said(), (std::vector<std::string>{"message|商业健康险扣除功能简介文件不存在。",
                                                "message|税延养老险扣除功能简介文件不存在。"}));
}

// The right panel's help picture shows the business guide's picture, not an
// empty box, and a click hands the introduction document the installation
// ships to the desktop's opener (a stand-in that notes what it was given).
TEST_F(PlatformViewTest, TheHelpPictureShowsAndAClickOpensTheShippedIntroductionDocument) {
    ASSERT_TRUE(OpenHealth());
    ASSERT_TRUE(OpenPension());
    const fs::path bin = fs::path(root_) / "opener";
    fs::create_directories(bin);
    const std::string record = root_ + "opened.txt";
    {
        std::ofstream f(bin / "xdg-open");
        f << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    struct PathFirst {
        std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
        explicit PathFirst(const std::string& dir) { ::setenv("PATH", (dir + ":" + saved).c_str(), 1); }
        ~PathFirst() { ::setenv("PATH", saved.c_str(), 1); }
    } path(bin.string());
    // Reads the record afresh on each call. Before the first click the file does not exist, and
    // the result is then an empty list.
    auto opened = [&record] {
        std::vector<std::string> lines;
        std::ifstream f(record);
        for (std::string line; std::getline(f, line);) lines.push_back(line);
        return lines;
    };
    const std::string help = globalvars::GetSubAppInfo()->GetHelpPath();
    (*ui)->ClearShown();
    const struct {
        viewfw::Tfrm_DKDJCustomForm* view;
        const char* doc;
    } cases[] = {{health, "商业健康险扣除功能简介.doc"}, {pension, "税延养老险扣除功能简介.doc"}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        viewfw::Tfrm_DKDJCustomForm* view = cases[i].view;
        SCOPED_TRACE(view->objectName().toStdString());
        ASSERT_TRUE(view->imgYWZY->isVisible());
        // The picture's blue caption and border, where an empty button
        // shows only a dashed outline.
        const QImage shown = view->imgYWZY->Render();
        // Counts the solid pixels whose blue exceeds red by more than 60. A blue like (67, 130,
        // 196) counts, as 196 is above 127, while a grey such as (102, 102, 102) does not.
        int blue = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c.alpha() > 128 && c.blue() > c.red() + 60) ++blue;
            }
        EXPECT_GT(blue, 150) << "the help picture is drawn";
        if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"))
            view->pnlRight1->grab().save(QString::fromLocal8Bit(keep) + "/" + view->objectName() + "_help.png");
        QTest::mouseClick(view->imgYWZY, Qt::LeftButton, {}, view->imgYWZY->rect().center());
        // The opener runs as a process of its own, so its line may come some time after the click.
        // Click number i, from 0, needs more than i lines in the record: one after the first
        // click, two after the second.
        ASSERT_TRUE(WaitFor([&] { return opened().size() > i; }, 10000)) << "the opener was not started";
        const fs::path expected = winsys::ToNativePath(winsys::JoinPath(help, cases[i].doc));
        // Both paths are normalised first, so that a doubled separator or a dot segment does not
        // count as a different document.
        EXPECT_EQ(fs::path(opened()[i]).lexically_normal(), expected.lexically_normal());
        // The document: rich text under the name the view looks for, its
        // title the document's name.
        std::ifstream f(expected, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.rfind("{\\rtf1", 0), 0u) << cases[i].doc;
        // RTF writes a character as a signed 16-bit number followed by a substitute, here a
        // question mark. 功 is 21151, and 能 is 33021, which is over 32767 and so becomes 33021 -
        // 65536 = -32515.
        EXPECT_NE(text.find("\\u21151?\\u-32515?"), std::string::npos) << cases[i].doc << " has no title 功能简介";
    }
    EXPECT_TRUE(Said().empty()) << Said().front();
}

// ---- the two dialogs ---------------------------------------------------------------

// The dialog checks nothing: confirming an empty entry gives 1 and an
// empty password, without a word; blanks around the password go, those
// inside stay; a 21st character does not go in; 关闭 keeps the output.
TEST_F(PlatformViewTest, ThePasswordDialogTrimsAcceptsAnEmptyEntryAndKeepsTheOutputOnClose) {
    std::string password = "before";
    OnModal("sheafview::insure::TfrmSBMMEdit",
            [](QWidget* w) { static_cast<sheafview::insure::TfrmSBMMEdit*>(w)->btnCancelClick(); });
    // The return value is 2 for a closed dialog and 1 for a confirmed one. The string starts as
    // "before" so that an untouched output can be told from one emptied by confirming.
    EXPECT_EQ(sheafview::insure::InputSBMM(password), 2);
    EXPECT_EQ(password, "before");

    (*ui)->ClearShown();
    OnModal("sheafview::insure::TfrmSBMMEdit", [](QWidget* w) {
        auto* d = static_cast<sheafview::insure::TfrmSBMMEdit*>(w);
        EXPECT_EQ(d->edtSbmm->echoMode(), QLineEdit::Password);
        QTest::mouseClick(d->btnSave, Qt::LeftButton);
    });
    EXPECT_EQ(sheafview::insure::InputSBMM(password), 1);
    EXPECT_EQ(password, "");
    EXPECT_TRUE(Said().empty()) << Said().front();

    OnModal("sheafview::insure::TfrmSBMMEdit", [](QWidget* w) {
        auto* d = static_cast<sheafview::insure::TfrmSBMMEdit*>(w);
        d->edtSbmm->setFocus();
        // Typed key by key, a to u make 21 letters, and the u must be missing from the box, so the
        // limit is 20.
        QTest::keyClicks(d->edtSbmm, QStringLiteral("abcdefghijklmnopqrstu"));
        EXPECT_EQ(d->edtSbmm->text().toStdString(), "abcdefghijklmnopqrst");
        // Setting the text replaces the 20 letters. Of " a b " the outer blanks go and the inner
        // one stays, giving "a b".
        d->edtSbmm->setText(QStringLiteral(" a b "));
        QTest::mouseClick(d->btnSave, Qt::LeftButton);
    });
    EXPECT_EQ(sheafview::insure::InputSBMM(password), 1);
    EXPECT_EQ(password, "a b");
    EXPECT_EQ(sheafview::insure::DeclarePasswordDigest("abc123"), "e9a5b934db6905019371cfe0d9a9ede8");
}

TEST_F(PlatformViewTest, TheDeductionDialogOffersFourIncomeItemsAndItsWordingByKind) {
    // The argument picks the wording: 0 for health insurance, 1 for pension insurance.
    sheafview::insure::Tfrm_SelectInsurance health(0), pension(1);
    ASSERT_EQ(health.cbbState->count(), 4);
    std::vector<std::string> codes;
    for (int i = 0; i < 4; ++i) codes.push_back(health.cbbState->itemData(i).toString().toStdString());
    // The order is fixed and not ascending, since 0103 stands last. Index 2, used further down, is
    // therefore 0401.
    EXPECT_EQ(codes, (std::vector<std::string>{"0101", "0102", "0401", "0103"}));
    EXPECT_EQ(health.cbbState->itemText(0).toStdString(), svcbase::GetSDXMCodeDict()->CodeToName("0101"));
    EXPECT_NE(health.lbl1->text().indexOf(QStringLiteral("【商业")), -1);
    EXPECT_NE(pension.lbl1->text().indexOf(QStringLiteral("【税延")), -1);
    EXPECT_NE(pension.lbl2->text().indexOf(QStringLiteral("养老险】")), -1);

    // Closed by the title bar: false, the code still the selected item's.
    std::string code;
    OnModal("sheafview::insure::Tfrm_SelectInsurance", [](QWidget* w) {
        auto* d = static_cast<sheafview::insure::Tfrm_SelectInsurance*>(w);
        d->cbbState->setCurrentIndex(2);
        d->sbtn_CloseClick();
    });
    // The code is filled in even though the dialog was closed, so a caller has to go by the return
    // value: a non-empty code does not mean that the clerk confirmed.
    EXPECT_FALSE(sheafview::insure::SelectAutoDeductItem(code, 0));
    EXPECT_EQ(code, "0401");
}

}  // namespace

// The note on the monthly average premium has its picture before it in the
// tab bar, the one the installation ships in its images folder.
TEST_F(PlatformViewTest, ThePensionViewsTabNoteHasItsPictureBesideIt) {
    ASSERT_TRUE(OpenPension());
    auto* picture = pension->findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(picture, nullptr) << "no picture beside the note";
    QLabel* note = pension->Label2;
    QWidget* bar = note->parentWidget();
    // The shipped file is loaded separately, so that the label's picture can be compared with it
    // at the end and a missing file fails with its own message.
    const QImage shipped(QString::fromStdString(globalvars::GetSubAppInfo()->GetImagesPath() + "/Insure/imgTip.png"));
    ASSERT_FALSE(shipped.isNull()) << "the installation ships no note picture";
    for (const int width : {1340, 800}) {
        SCOPED_TRACE(width);
        pension->resize(width, 640);
        // Lets the layout take up the new width before any geometry is read.
        QApplication::processEvents();
        EXPECT_EQ(picture->parentWidget(), bar);
        EXPECT_TRUE(picture->isVisibleTo(pension));
        // The picture has to lie inside the tab bar, right of the last tab, left of the note and
        // level with its first line. The narrower width matters most, as there the room between
        // tabs and note is smallest.
        EXPECT_TRUE(bar->rect().contains(picture->geometry()));
        EXPECT_LE(picture->geometry().right(), note->x()) << "the picture lies over the note";
        EXPECT_GE(picture->x(), pension->btnUnDone->geometry().right()) << "the picture lies over the tabs";
        EXPECT_LT(picture->y(), note->y() + note->fontMetrics().height()) << "the picture is not by the note's first line";
    }
    ASSERT_FALSE(picture->pixmap().isNull());
    // Both images are brought to one format first, because the same picture held in two pixel
    // formats would not compare as equal.
    EXPECT_EQ(picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              shipped.convertToFormat(QImage::Format_ARGB32));
}

// The note on the monthly average premium is read whole at any width: it
// wraps at the tab bar's right edge, and the bar grows to hold its lines,
// the grid moving down under it.
TEST_F(PlatformViewTest, ThePensionViewsTabNoteWrapsInsideTheTabBarAtEveryWidth) {
    ASSERT_TRUE(OpenPension());
    QLabel* note = pension->Label2;
    QWidget* bar = note->parentWidget();
    // The window gets narrower from round to round, so the note needs as many lines as before or
    // more, and the bar has to follow.
    for (const int width : {1340, 1000, 800}) {
        SCOPED_TRACE(width);
        pension->resize(width, 640);
        // The new layout may take several turns of the event loop. The wait ends when the bar fits
        // the width and the grid's panel lies below it, or after 2000 ms; the checks that follow
        // then tell what is wrong.
        WaitFor([&] {
            QWidget* data = bar->parentWidget()->findChild<QWidget*>("pnlData");
            return bar->width() <= width && data && data->y() > bar->geometry().bottom();
        }, 2000);
        EXPECT_LE(note->geometry().right(), bar->width()) << "the note leaves the bar";
        // Measures the text wrapped at the label's own width, with a height of 10000 that does not
        // limit it. A needed width above the label's means a piece that cannot be wrapped, a
        // needed height above it means lines cut off.
        const QRect needed = note->fontMetrics().boundingRect(QRect(0, 0, note->width(), 10000), Qt::TextWordWrap, note->text());
        EXPECT_LE(needed.width(), note->width()) << "the note is cut";
        EXPECT_LE(needed.height(), note->height()) << "the note is cut";
        EXPECT_GE(bar->height(), note->geometry().bottom()) << "the bar cuts the note";
        QWidget* data = bar->parentWidget()->findChild<QWidget*>("pnlData");
        ASSERT_TRUE(data);
        EXPECT_GE(data->y(), bar->geometry().bottom()) << "the grid lies under the bar";
    }
}
