// The taxpayer information manager in the real program on a virtual X
// display, as a clerk uses it: from the withholding sub-application's main
// view the first step "人员信息采集" opens the taxpayer view in a tab of its
// own; the clerk adds a person in the edit form and saves, and the view
// lists the person with the month's count beside "总人数：", as the widgets
// say and as the screen shows. Set CORVANE_KEEP_PICTURES to a folder to keep
// the pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/testkit/made_persons.h"
#include "portal/shell/app/tests/withholding_on_display.h"
#include "platform/testkit/made_persons.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::ProbeEntry;
using shelltest::WidgetState;

using NsrOnDisplayTest = shelltest::WithholdingOnDisplay;

TEST_F(NsrOnDisplayTest, AClerkAddsAPersonInTheTaxpayerViewAndSeesTheRowAndTheCount) {
    WidgetState s = OpenWithholdingChannel("cellClerk");

    // The first step opens the taxpayer view; its first start for the
    // company explains the function first.
    s = OpenTaxpayerView(s);
    EXPECT_TRUE(s.PageNamed("人员信息采集"));
    EXPECT_EQ(s.Widget("lblTitle", "frm_MainFrame")->text, "人员信息采集");
    EXPECT_EQ(s.Widget("lbl1", "frm_MainFrame")->text, "总人数：");
    EXPECT_EQ(s.Widget("lblPageInfo", "frm_MainFrame")->text, "0/0");
    Picture("nsr_list_empty");

    // 添加: the edit form; the clerk types a person and saves.
    s = AddPersonInTheEditForm(s, "张三", "110101199003077774", "13800138000", 1, "nsr_edit_form");
    EXPECT_EQ(s.Widget("lblPageInfo", "frm_MainFrame")->text, "1/1");
    auto total = s.Widget("lblZRS", "frm_MainFrame");
    ASSERT_TRUE(total);
    EXPECT_NE(total->text, "0") << "the month counts the new person";
    // What the screen shows: the person's row in the grid, the count.
    const QImage shot = PictureShowing(s, "nsr_list_with_person", "frm_MainFrame", "pnlGrid", 100, "the grid shows no row");
    EXPECT_GT(shelltest::CountPixels(shot, total->rect, shelltest::IsDark), 5) << "no count shows";
    // At the window's first size the help panel beside the grid shows whole.
    for (const auto& fault : shelltest::RightPanelFaults(shot, s)) ADD_FAILURE() << fault;
}

// The foreign persons' tab lists under the foreign persons' own columns,
// which the installation ships: the header shows their captions.
TEST_F(NsrOnDisplayTest, TheForeignTabShowsItsColumnCaptions) {
    WidgetState s = OpenWithholdingChannel("cellClerk");
    s = OpenTaxpayerView(s);
    s = AddPersonInTheEditForm(s, "张三", "110101199003077774", "13800138000", 1, "nsr_edit_form_foreign_test");
    auto grid = [](const WidgetState& st) { return st.Widget("vstMain", "frm_MainFrame"); };
    ASSERT_TRUE(grid(s));
    ASSERT_NE(grid(s)->detail.find("张三"), std::string::npos) << "the domestic tab lists the person";
    s = ClickUntil(s.Widget("btnForeigner", "frm_MainFrame"), "the foreign persons' tab", [&](const WidgetState& st) {
        auto g = grid(st);
        return g && g->detail.find("张三") == std::string::npos;
    });
    const QImage shot = Picture("nsr_list_foreign");
    ASSERT_FALSE(shot.isNull());
    // The caption row: beyond the check-box column, text in the header.
    const QRect tree = grid(s)->rect;
    const QRect header(tree.left() + 40, tree.top(), std::min(tree.width() - 40, 600), 28);
    EXPECT_GT(shelltest::CountPixels(shot, header, shelltest::IsDark), 150) << "the foreign tab shows no column caption";
}

constexpr char kId[] = "110101199001011237";

// A new person typed under the identity number 张三丰 holds: 保存 asks
// whether to update that person; 否 leaves him as he is and the form open,
// 是 updates him under the new name, which the list shows.
TEST_F(NsrOnDisplayTest, AddingUnderAnotherPersonsNumberAsksAndUpdatesThatPersonOnlyOnYes) {
    WidgetState s = OpenWithholdingChannel("cellClerk", [this] {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        db.Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, LXDH, LXDZ, RZSGRQ, "
                "GXSJ, GXBZ) VALUES(?, 'P1', '10', ?, '张三丰', '156', 1, 0, 0, 0, '13800000000', '上海市浦东新区2号', "
                "'2020-05-01', datetime('now', 'localtime'), 1)",
                {int64_t(shelltest::kSubAppKjywrId), std::string(kId)});
        db.Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                "VALUES(?, 'P1', '200001', '999999', 0, 0, 1, 0, -1)",
                {int64_t(shelltest::kSubAppKjywrId)});
    });
    s = CloseTheFirstNotice();
    s = OpenTaxpayerView(s, 1);
    auto stored = [this](const std::string& sql) {
        const std::string kept = install_.KeptKey("DKDJDBKey");
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, kept.empty() ? shelltest::kDkdjDbKey : kept, false);
        const auto v = db.Scalar(sql, {});
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
               : v && std::holds_alternative<int64_t>(*v) ? std::to_string(std::get<int64_t>(*v))
                                                          : std::string("<none>");
    };
    const std::string question = "]已经存在，是否更新该人员信息？";
    s = FillPersonInTheEditForm(s, "李四", kId, "13900000000", "nsr_add_existing_number");
    for (const char* answer : {"否", "是"}) {
        SCOPED_TRACE(answer);
        ClickOn(s.Widget("btnSave", "frmNsrEditView"), "保存");
        s = Await("the question about the person who holds the number", [&question](const WidgetState& st) {
            return st.Window("QMessageBox") && st.WindowShows("QMessageBox", question);
        });
        EXPECT_TRUE(s.WindowShows("QMessageBox", std::string("人员[姓名: 李四 证照类型: 居民身份证 证照号码: ") + kId +
                                                    question));
        if (std::string(answer) == "否") Picture("nsr_add_existing_number_question");
        AnswerMessage(question, answer);
        if (std::string(answer) == "否") {
            // Nothing changes; the clerk's typing stays in the open form.
            ::usleep(500 * 1000);
            s = Now();
            EXPECT_TRUE(s.Window("frmNsrEditView"));
            EXPECT_FALSE(s.Window("QMessageBox"));
            EXPECT_EQ(s.Widget("edtEdtXM", "frmNsrEditView")->text, "李四");
            EXPECT_EQ(stored("SELECT XM || '|' || LXDZ FROM NSRJCXXZB"), "张三丰|上海市浦东新区2号");
        }
    }
    // 是: the update of that person, told as such, and the list shows him
    // under the new name.
    s = CloseBoxesUntil("the updated person in the list", [](const WidgetState& st) {
        auto grid = st.Widget("vstMain", "frm_MainFrame");
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return !st.Window("frmNsrEditView") && count && count->text == "共1条记录" && grid &&
               grid->detail.find("李四") != std::string::npos;
    });
    EXPECT_EQ(s.Widget("vstMain", "frm_MainFrame")->detail.find("张三丰"), std::string::npos);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM NSRJCXXZB"), "1");
    EXPECT_EQ(stored("SELECT XM || '|' || NSRID FROM NSRJCXXZB"), "李四|P1");
    EXPECT_EQ(stored("SELECT CZNR FROM RZB ORDER BY RZID DESC LIMIT 1"),
              std::string("纳税人：【张三丰】（居民身份证-") + kId + "）的姓名改为【李四】");
    PictureShowing(s, "nsr_add_existing_number_updated", "frm_MainFrame", "pnlGrid", 100, "the grid shows no row");
}

TEST_F(NsrOnDisplayTest, AClerkChoosesAWorkbookInTheImportWizardAndSeesItsRowsUnderTheMatchedCaptions) {
    WidgetState s = OpenWithholdingChannel("cellClerk");
    // A title row above the captions, then three persons.
    const std::string book = install_.Scratch() + "/people.xlsx";
    WriteWorkbook(book, {{"2024年人员信息"},
                         {"工号", "姓名", "证照类型", "证照号码", "手机号码"},
                         {"001", "张三", "居民身份证", "110105199001010010", "13800138001"},
                         {"002", "李四", "居民身份证", "110105198505120024", "13800138002"},
                         {"003", "王五", "居民身份证", "310115197809230033", "13800138003"}});
    s = OpenTaxpayerView(s);

    // 导入 → 导入文件: the wizard; 选择: the clerk names the workbook in the
    // file dialog.
    s = PreviewPersonsWorkbook(s, book, "张三");
    // The captions found below the title row stand over the persons' rows.
    auto mapped = s.Row("StringGrid1", "*证照号码");
    ASSERT_TRUE(mapped) << "no row of matched captions";
    EXPECT_NE(mapped->text.find("*证照类型"), std::string::npos) << mapped->text;
    EXPECT_TRUE(s.Row("StringGrid1", "310115197809230033"));
    auto ok = s.Widget("btnOK", "frm_import_config");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->flag) << "导入 takes the mapped workbook";
    PictureShowing(s, "import_wizard_file", "frm_import_config", "StringGrid1", 300, "the preview shows no rows");

    // 关闭 leaves the list as it was.
    s = ClickUntil(s.Widget("sBtnClose", "frm_import_config"), "关闭",
                   [](const WidgetState& st) { return !st.Window("frm_import_config"); });
    EXPECT_EQ(s.Widget("lblPageRecCount", "frm_MainFrame")->text, "共0条记录");
}

// A workbook of a hundred thousand persons takes the wizard most of a second
// to read: its progress window comes over the wizard while it does. (The
// progress view's window, made at an earlier progress, was shown again where
// it stood, under the wizard made since, and the screen stood still.)
TEST_F(NsrOnDisplayTest, TheProgressOfALongWorkbooksReadShowsOverTheWizard) {
    WidgetState s = OpenWithholdingChannel("cellClerk");
    const std::string book = install_.Scratch() + "/many.xlsx";
    {
        std::vector<std::vector<std::string>> rows = {{"工号", "姓名", "证照类型", "证照号码", "手机号码"}};
        for (int i = 0; i < 100000; ++i)
            rows.push_back({"G" + std::to_string(i), testkit::MadePersonName(i), "居民身份证", testkit::MadeIdNumber(i),
                            "13900139000"});
        WriteWorkbook(book, rows);
    }
    s = OpenTaxpayerView(s);
    s = ClickUntil(s.Widget("btnImport", "frm_MainFrame"), "导入", [](const WidgetState& st) {
        return st.WidgetWithText("FrmPopMenuControl", "导入文件").has_value();
    });
    s = ClickUntil(s.WidgetWithText("FrmPopMenuControl", "导入文件"), "导入文件",
                   [](const WidgetState& st) { return st.Widget("BtnBrowser", "frm_import_config").has_value(); });
    // A picture is known to show the progress when the probe listed it
    // before the picture and again in a write after it; a read over too soon
    // for that is chosen again.
    bool pictured = false;
    for (int attempt = 0; attempt < 4 && !pictured; ++attempt) {
        s = ClickUntil(Now().Widget("BtnBrowser", "frm_import_config"), "选择",
                       [](const WidgetState& st) { return st.Widget("fileNameEdit", "OpenFileDialog").has_value(); });
        TypeInto("OpenFileDialog", "fileNameEdit", book);
        ASSERT_TRUE(display_.Key("Return"));
        std::optional<ProbeEntry> progress;
        for (int waited = 0; waited < kLongWait && !progress; waited += 10) {
            // Once the file dialog has gone, the probe writes from the
            // progress's events or after the preview was filled.
            const WidgetState st = Now();
            if (st.Window("OpenFileDialog")) {
                ::usleep(10 * 1000);
                continue;
            }
            progress = st.Window("QProgressDialog");
            if (!progress && st.Row("StringGrid1", "张零")) break;
            if (!progress) ::usleep(10 * 1000);
        }
        if (!progress) continue;
        // The screen as it is, kept only once it is known to be of the read.
        const QImage shot = display_.Shot();
        std::error_code ec;
        const auto writtenBefore = std::filesystem::last_write_time(state_, ec);
        for (int waited = 0; waited < kShortWait && std::filesystem::last_write_time(state_, ec) == writtenBefore;
             waited += 10)
            ::usleep(10 * 1000);
        if (!Now().Window("QProgressDialog")) continue;
        pictured = true;
        ASSERT_FALSE(shot.isNull());
        KeepPart(shot, shot.rect(), "import_wizard_reading");
        KeepPart(shot, progress->rect, "import_wizard_reading_progress");
        // Its caption "正在处理文件，请稍等" and the bar's figure, where the
        // wizard under it has its empty preview.
        EXPECT_GT(shelltest::CountPixels(shot, progress->rect, shelltest::IsDark), 100)
            << "the progress window does not show over the wizard";
    }
    ASSERT_TRUE(pictured) << "the workbook was read too soon to picture its progress";
    s = CloseBoxesUntil("the workbook's preview", [](const WidgetState& st) {
        return !st.Window("QProgressDialog") && st.Row("StringGrid1", "张零").has_value();
    });
}

// A workbook whose first row holds the captions: the clerk ticks
// "导入的数据文件有标题行", the preview drops that row from the data, and the
// import reads the three persons only.
TEST_F(NsrOnDisplayTest, TheTickedTitleLineIsNotImportedAsAPerson) {
    WidgetState s = OpenWithholdingChannel("cellClerk");
    const std::string book = install_.Scratch() + "/captions.xlsx";
    WriteWorkbook(book, {{"工号", "姓名", "证照类型", "证照号码", "手机号码"},
                         {"001", "张三", "居民身份证", "110105199001010010", "13800138001"},
                         {"002", "李四", "居民身份证", "110105198505120024", "13800138002"},
                         {"003", "王五", "居民身份证", "310115197809230033", "13800138003"}});
    s = OpenTaxpayerView(s);
    s = PreviewPersonsWorkbook(s, book, "张三");
    ASSERT_TRUE(s.Row("StringGrid1", "|证照类型|")) << "the caption row is not in the preview's data";
    s = ClickUntil(s.Widget("cbtnHasTitleLine", "frm_import_config"), "导入的数据文件有标题行",
                   [](const WidgetState& st) { return !st.Row("StringGrid1", "|证照类型|") && st.Row("StringGrid1", "张三"); });
    PictureShowing(s, "import_wizard_title_line", "frm_import_config", "StringGrid1", 300, "the preview shows no rows");
    std::string results;
    RunTheImport([](const WidgetState& st) {
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return !st.Window("frm_import_config") && !st.Window("ResultViewer") && !BoxShows(st) && count &&
               count->text == "共3条记录";
    }, "", "import_title_line_result_", results);
    EXPECT_NE(results.find("共读取[3]条信息，其中[3]条信息正确"), std::string::npos) << results;
}

// Sixty persons imported and saved: the list shown after the save fits its
// columns to the rows in view, and a long name and its identity number in
// view read whole at the window's first size, as the screen shows.
TEST_F(NsrOnDisplayTest, AfterTheImportsSaveALongNameInViewReadsWholeInTheList) {
    WidgetState s = OpenWithholdingChannel("cellClerk");
    const std::string book = install_.Scratch() + "/sixty.xlsx";
    const std::string longName = "欧阳司马上官诸葛慕容端木皇甫";
    std::vector<std::vector<std::string>> rows = {{"工号", "姓名", "证照类型", "证照号码", "手机号码"}};
    for (int i = 0; i < 60; ++i)
        rows.push_back({"G" + std::to_string(100 + i), i == 2 ? longName : testkit::MadePersonName(i), "居民身份证",
                        testkit::MadeIdNumber(i), "13800138000"});
    WriteWorkbook(book, rows);
    s = OpenTaxpayerView(s);
    s = PreviewPersonsWorkbook(s, book, longName);
    std::string results;
    s = RunTheImport([](const WidgetState& st) {
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return !st.Window("frm_import_config") && !st.Window("ResultViewer") && !BoxShows(st) && count &&
               count->text == "共60条记录";
    }, "", "import_sixty_result_", results);
    // The grid tells its rows in view as they read on the screen ("caption=
    // text" joined by "|", a cut text ending in "…").
    auto grid = [&](const WidgetState& st) {
        auto g = st.Widget("vstMain", "frm_MainFrame");
        return g ? g->detail : std::string();
    };
    s = Await("the long name's row", [&](const WidgetState& st) { return grid(st).find(longName) != std::string::npos; });
    EXPECT_NE(grid(s).find("姓名=" + longName + "|"), std::string::npos) << grid(s);
    EXPECT_NE(grid(s).find("证照号码=" + testkit::MadeIdNumber(2) + "|"), std::string::npos) << grid(s);
    PictureShowing(s, "nsr_list_after_import_save", "frm_MainFrame", "vstMain", 300, "the list shows no rows");
}

// 业务指引 beside the taxpayer list opens the function's business guide in
// the classroom program of the installation (a stand-in that keeps what it
// was given).
TEST_F(NsrOnDisplayTest, TheBusinessGuideButtonOpensTheFunctionsGuideInTheClassroomProgram) {
    const std::string seen = install_.Root() + "classroom-args.txt";
    install_.SetIni("Tutorvale", "#!/bin/sh\nprintf '%s' \"$1\" > '" + seen + ".part' && mv '" + seen + ".part' '" +
                                     seen + "'\n");
    std::filesystem::permissions(install_.Root() + "Tutorvale", std::filesystem::perms::owner_all);
    WidgetState s = OpenWithholdingChannel("cellClerk");
    s = OpenTaxpayerView(s);
    ClickOn(s.Widget("imgYWZY", "frm_MainFrame"), "the business guide button 业务指引");
    for (int waited = 0; waited < kLongWait && !std::filesystem::exists(seen); waited += 50) ::usleep(50 * 1000);
    if (!std::filesystem::exists(seen)) {
        std::string logs;
        for (const std::string& f : install_.LogFiles()) logs += f + "\n";
        for (const char* stem : {"DKDJ", "Tollbury", "Warn", "Error", "Info"}) logs += install_.Log(stem);
        FAIL() << "the classroom program was not started\n" << logs;
    }
    const std::string args = testkit::ScratchDir::read(seen);
    EXPECT_NE(args.find("type=content"), std::string::npos) << args;
    // The page of 人员信息采集's business guide, as the parameter text writes it.
    EXPECT_NE(args.find("bstInnerURL=https://help.corvane.example/dkdj/ywzy?page"), std::string::npos) << args;
    EXPECT_NE(args.find("rycj"), std::string::npos) << args;
}


// With the identity-check switch of the rule lists on and nobody waiting
// for a verification result, opening the taxpayer view asks the tax
// authority nothing and shows no message.
TEST_F(NsrOnDisplayTest, WithTheIdentityCheckOnAndNobodyInVerificationTheViewOpensWithoutAMessage) {
    WidgetState s = OpenWithholdingChannel("cellClerk", [this] {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        db.Exec("INSERT INTO PZB_NEW(KJYWRID, LXID, GZXX, GXSJ) VALUES(?, 'xtcsGz', ?, '2020-01-01 00:00:00')",
                {int64_t(shelltest::kSubAppKjywrId),
                 std::string(R"({"gzLb":[{"dm":"GZ_SFYZCXKG","mc":"是否验证查询开关","ywlxdm":"01","nr":"Y"}]})")});
    });
    s = ClickUntil(s.Widget("cellClerk", "frm_MainFrame"), "the step 人员信息采集", [](const WidgetState& st) {
        return st.Window("frmGNSMView") || st.Window("QMessageBox") || st.Widget("btnAdd", "frm_MainFrame");
    });
    bool described = false, messaged = false;
    for (int round = 0; round < 8; ++round) {
        WidgetState now("");
        const bool loaded = WaitForState(state_, [&](const WidgetState& st) {
            auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
            return BoxShows(st) || (described && st.Widget("btnAdd", "frm_MainFrame") && count &&
                                    count->text == "共0条记录");
        }, kLongWait, &now);
        ASSERT_TRUE(loaded) << "the taxpayer view did not load";
        if (!BoxShows(now)) break;
        described = described || now.Window("frmGNSMView").has_value();
        if (now.Window("QMessageBox")) {
            messaged = true;
            Picture("nsr_identity_check_message");
        }
        ASSERT_TRUE(CloseBox(now));
    }
    EXPECT_FALSE(messaged) << "a message showed while the view opened";
    EXPECT_TRUE(server_.JsonRequests("/dkdj/service/J075").empty()) << "the tax authority was asked about nobody";
}

}  // namespace

namespace {

using shelltest::WidgetState;
class NsrDialogsOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // 更多操作 and an entry of its list, until the dialog's field shows.
    WidgetState OpenFromMoreActions(const WidgetState& s, const std::string& entry, const std::string& window,
                                    const std::string& field) {
        const WidgetState list = ClickUntil(s.Widget("btnTopAdvance", "frm_MainFrame"), "更多操作",
                                            [&](const WidgetState& st) {
                                                return st.WidgetWithText("FrmPopMenuControl", entry).has_value();
                                            });
        return ClickUntil(list.WidgetWithText("FrmPopMenuControl", entry), entry,
                          [&](const WidgetState& st) { return st.Widget(field, window).has_value(); });
    }
};

constexpr char kOldId[] = "11010119900307109X";
constexpr char kNewId[] = "110101199001011237";

// 更换纳税人证照号码 of 更多操作: the clerk types the old number in lower
// case, leaves the field and sees the person's name; the new number and 确认
// change the person, and the list shows the new number.
TEST_F(NsrDialogsOnDisplayTest, TheChangeOfIdentityNumberShowsThePersonsNameAndChangesTheNumber) {
    WidgetState s = OpenWithholdingChannel("cellClerk", [this] {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        db.Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, LXDH, LXDZ, RZSGRQ, "
                "GXSJ, GXBZ) VALUES(?, 'P1', '10', ?, '王五', '156', 1, 0, 0, 0, '13800000000', '上海市浦东新区2号', "
                "'2020-05-01', datetime('now', 'localtime'), 1)",
                {int64_t(shelltest::kSubAppKjywrId), std::string(kOldId)});
        db.Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                "VALUES(?, 'P1', '200001', '999999', 0, 0, 1, 0, -1)",
                {int64_t(shelltest::kSubAppKjywrId)});
    });
    s = CloseTheFirstNotice();
    s = OpenTaxpayerView(s, 1);
    s = OpenFromMoreActions(s, "更换纳税人证照号码", "frmNsrChangeID", "edtZZHM_OLD");
    EXPECT_EQ(s.Window("frmNsrChangeID")->text, "更换纳税人证照号码");
    EXPECT_EQ(s.Widget("cbxZZLX_OLD", "frmNsrChangeID")->text, "居民身份证");
    EXPECT_EQ(s.Widget("edtZZLX_NEW", "frmNsrChangeID")->text, "居民身份证");
    EXPECT_EQ(s.Widget("edtXM", "frmNsrChangeID")->text, "");
    for (const auto& fault : shelltest::ScreenFitFaults(s)) ADD_FAILURE() << fault;
    Picture("nsr_change_id");

    // Typed in lower case, the field shows capitals; Tab leaves it.
    ClickOn(s.Widget("edtZZHM_OLD", "frmNsrChangeID"), "原证照号码");
    std::string lower(kOldId);
    lower.back() = 'x';
    ASSERT_TRUE(display_.Type(lower));
    Await("the old number in capitals", [](const WidgetState& st) {
        auto f = st.Widget("edtZZHM_OLD", "frmNsrChangeID");
        return f && f->text == kOldId;
    });
    ASSERT_TRUE(display_.Key("Tab"));
    s = Await("the person's name", [](const WidgetState& st) {
        auto f = st.Widget("edtXM", "frmNsrChangeID");
        return f && f->text == "王五";
    });
    Picture("nsr_change_id_found");

    TypeInto("frmNsrChangeID", "edtZZHM_NEW", kNewId);
    ClickOn(Now().Widget("btnok", "frmNsrChangeID"), "确认");
    AnswerMessage("修改成功！", "确定");
    s = CloseBoxesUntil("the list with the new number", [](const WidgetState& st) {
        auto grid = st.Widget("vstMain", "frm_MainFrame");
        return !st.Window("frmNsrChangeID") && grid && grid->detail.find(kNewId) != std::string::npos;
    });
    EXPECT_EQ(s.Widget("vstMain", "frm_MainFrame")->detail.find(kOldId), std::string::npos);
}

// 异常身份证处理 of 更多操作: the empty edits show their hints in grey, also
// once the clerk left one; the number's birth date fills the date edit, and
// 保存 without a name says so.
TEST_F(NsrDialogsOnDisplayTest, TheAbnormalIdentityCardDialogShowsGreyHintsAndTheNumbersBirthDate) {
    WidgetState s = OpenWithholdingChannel("cellClerk");
    s = OpenTaxpayerView(s);
    s = OpenFromMoreActions(s, "异常身份证处理", "frmAddSFZYCRYView", "edtSFZ");
    EXPECT_EQ(s.Window("frmAddSFZYCRYView")->text, "添加身份证异常人员");
    for (const auto& fault : shelltest::ScreenFitFaults(s)) ADD_FAILURE() << fault;
    const std::string hintXM = "请填写居民身份证上的姓名", hintSFZ = "请填写18位居民身份证号码",
                      hintLXDH = "请填写手机号码";
    s = Await("the hints of the number and the phone", [&](const WidgetState& st) {
        auto sfz = st.Widget("edtSFZ", "frmAddSFZYCRYView");
        auto lxdh = st.Widget("edtLXDH", "frmAddSFZYCRYView");
        return sfz && sfz->text == hintSFZ && lxdh && lxdh->text == hintLXDH;
    });
    // A hint is grey: drawn, but nothing dark.
    auto grey = [this](const std::string& field, const std::string& name) {
        const WidgetState now = Now();
        auto f = now.Widget(field, "frmAddSFZYCRYView");
        ASSERT_TRUE(f) << field;
        const QImage shot = Picture(name);
        const QRect inner = f->rect.adjusted(4, 4, -4, -4);
        EXPECT_GT(shelltest::CountPixels(shot, inner, [](const QColor& c) { return !shelltest::IsLight(c); }), 20)
            << field << ": no hint shows";
        EXPECT_EQ(shelltest::CountPixels(shot, inner, shelltest::IsDark), 0) << field << ": the hint is not grey";
    };
    grey("edtSFZ", "nsr_sfzycry_hints");

    // The clerk enters the number field: the hint goes; the name field left
    // empty shows its hint again, grey.
    ClickOn(s.Widget("edtSFZ", "frmAddSFZYCRYView"), "居民身份证号码");
    s = Await("the number field emptied and the name's hint back", [&](const WidgetState& st) {
        auto sfz = st.Widget("edtSFZ", "frmAddSFZYCRYView");
        auto xm = st.Widget("edtXM", "frmAddSFZYCRYView");
        return sfz && sfz->text.empty() && xm && xm->text == hintXM;
    });
    grey("edtXM", "nsr_sfzycry_name_hint_back");
    ASSERT_TRUE(display_.Type("110101198505121005"));
    Await("the number typed", [](const WidgetState& st) {
        auto f = st.Widget("edtSFZ", "frmAddSFZYCRYView");
        return f && f->text == "110101198505121005";
    });
    ASSERT_TRUE(display_.Key("Tab"));
    s = Await("the birth date from the number", [](const WidgetState& st) {
        // The date edit shows its date in its inner edit.
        auto f = st.Widget("EditControl", "frmAddSFZYCRYView");
        return f && f->text == "1985-05-12";
    });
    Picture("nsr_sfzycry_number");

    ClickOn(s.Widget("btnSave", "frmAddSFZYCRYView"), "保存");
    AnswerMessage("纳税人[姓名]未填写。", "确定");
    s = Await("the dialog still open", [](const WidgetState& st) {
        auto f = st.Widget("edtSFZ", "frmAddSFZYCRYView");
        return !st.Window("QMessageBox") && f && f->text == "110101198505121005";
    });
}

}  // namespace

namespace {

using shelltest::WidgetState;
using NsrSearchOnDisplayTest = shelltest::WithholdingOnDisplay;

// 展开查询条件 at the window's first size: every field and both buttons of
// the search panel lie inside the view; on the foreign persons' tab the
// nationality is a search edit with its grey hint, and typing "国" lists
// the names holding it.
TEST_F(NsrSearchOnDisplayTest, TheOpenedSearchPanelFitsTheViewAndTheForeignTabSearchesNationalities) {
    WidgetState s = OpenWithholdingChannel("cellClerk");
    s = OpenTaxpayerView(s);
    s = ClickUntil(s.Widget("btnSearch", "frm_MainFrame"), "展开查询条件", [](const WidgetState& st) {
        return st.Widget("btn1", "frm_MainFrame").has_value() && st.Widget("btn6", "frm_MainFrame").has_value();
    });
    const auto view = s.Widget("pnlGrid", "frm_MainFrame");
    ASSERT_TRUE(view);
    const QImage shot = Picture("nsr_search_open");
    for (const char* name : {"edtGH_search", "edtXM_search", "cbxZZLX_search", "cbxGJ_search", "edtZZHM_search",
                             "cbxNSRZT_search", "btn1", "btn6"}) {
        auto w = s.Widget(name, "frm_MainFrame");
        ASSERT_TRUE(w) << name;
        EXPECT_GE(w->rect.left(), view->rect.left()) << name;
        EXPECT_LE(w->rect.right(), view->rect.right()) << name << " reaches beyond the view";
    }
    EXPECT_GT(shelltest::CountPixels(shot, s.Widget("btn1", "frm_MainFrame")->rect, shelltest::IsLight), 20)
        << "查询 does not show";

    // The nationality box gives way to the search edit, whose hint (the
    // edit's placeholder, not its text) shows grey.
    s = ClickUntil(s.Widget("btnForeigner", "frm_MainFrame"), "the foreign persons' tab", [](const WidgetState& st) {
        auto gj = st.Widget("edtGJ", "frm_MainFrame");
        return gj && gj->text.empty() && !st.Widget("cbxGJ_search", "frm_MainFrame");
    });
    {
        const QImage tab = Picture("nsr_search_foreign");
        const QRect inner = s.Widget("edtGJ", "frm_MainFrame")->rect.adjusted(4, 4, -4, -4);
        EXPECT_GT(shelltest::CountPixels(tab, inner, [](const QColor& c) { return !shelltest::IsLight(c); }), 20)
            << "the nationality hint does not show";
        EXPECT_EQ(shelltest::CountPixels(tab, inner, shelltest::IsDark), 0) << "the nationality hint is not grey";
    }
    ClickOn(s.Widget("edtGJ", "frm_MainFrame"), "国籍(地区)");
    s = Await("the whole list shown", [](const WidgetState& st) {
        return st.Widget("lstNsr", "frm_MainFrame").has_value();
    });
    ASSERT_TRUE(display_.Type("国"));
    s = Await("the names holding 国", [](const WidgetState& st) {
        auto gj = st.Widget("edtGJ", "frm_MainFrame");
        return gj && gj->text == "国" && st.Widget("lstNsr", "frm_MainFrame").has_value();
    });
    Picture("nsr_search_nationality");
    ASSERT_TRUE(display_.Key("Escape"));
    Await("the list hidden", [](const WidgetState& st) { return !st.Widget("lstNsr", "frm_MainFrame"); });
}

}  // namespace
