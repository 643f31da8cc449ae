// The taxpayer view against the fake JSON service of the tax authority: the
// submission of person data (J063) and its feedback (J064) move the state
// column, and the declared information download (J077) writes its three
// workbooks, keeps the deciphered declaration inside a private folder that
// goes with the download, names the output folder safely and ends on any
// answer it cannot use without a crash.
#include <gtest/gtest.h>

#include <QByteArray>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "contracts/services/excel_service.h"
#include "contracts/services/kjywr_info.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/testing/fake_tax_server.h"
#include "subapp/views/sheafview/nsr/sbxx_download.h"
#include "subapp/views/sheafview/nsr/tests/nsr_view_fixture.h"

namespace {

namespace fs = std::filesystem;

// Shared setup for the submission, feedback and download tests. A test queues the service's
// answers on the fake server first, then presses a view button or runs TDownLoadNsr, and finally
// reads the recorded requests, the messages told and the files below its scratch folder.
class NsrDeclareViewTest : public nsrviewtest::NsrViewTest {
protected:
    static std::string PathOf(const std::string& service) { return "/dkdj/service/" + service; }
    void SetUp() override {
        NsrViewTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // setup would go on with a half-built view environment.
        if (HasFatalFailure()) return;
        UseJsonServer(server);
    }
    void QueueTaxML(const std::string& service, const std::string& taxml) {
        // The document travels as Base64 inside a JSON string. The dump below adds the quotes,
        // because the envelope's last argument is inserted as raw JSON text and not as a plain
        // string.
        const std::string b64 = QByteArray::fromStdString(taxml).toBase64().toStdString();
        server.QueueJson(PathOf(service),
                         {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "", nlohmann::json(b64).dump())});
    }
    // One person of a J064 answer: accepted ("00") or refused with a reason.
    static std::string Feedback(const std::string& zzhm, bool accepted) {
        // The answer has two result pairs, djjg/djsbyy and jdjg/jdsbyy. An accepted person gets an
        // empty djjg and jdjg 00, a refused one djjg 0 and jdjg 99. The text in djsbyy is there in
        // both cases, so a filled reason alone does not mean refusal.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><bsjg>1</bsjg><sbyy></sbyy><cjxxfkLb><cjxxfk>"
               "<sfzjlxDm>201</sfzjlxDm><sfzjhm>" + zzhm + "</sfzjhm><zrrdjxh>DJ" + zzhm + "</zrrdjxh><zrrdah>DA</zrrdah>"
               "<nsrsbh>S</nsrsbh><djjg>" + std::string(accepted ? "" : "0") + "</djjg><djsbyy>登记失败</djsbyy>"
               "<jdjg>" + std::string(accepted ? "00" : "99") + "</jdjg><jdsbyy></jdsbyy><sfyzzt>0</sfyzzt></cjxxfk>"
               "</cjxxfkLb></taxML>";
    }

    // A J077 answer carrying the rows as the tax authority's enciphered zip.
    std::string DeclaredAnswer(const std::string& rowsXml, const std::string& entryName = "sbxx.xml") {
        // The rows are put at exactly the path ReadSbxxRows looks for. With an empty rowsXml the
        // path still exists and merely holds no row, which is a different case from a missing
        // path.
        const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><kjgrsdsbgbBzds><body><kjgrsdsbgbs>" +
                                rowsXml + "</kjgrsdsbgbs></body></kjgrsdsbgbBzds></taxML>";
        // The layers are built in the reverse order of the download's work: XML into a zip, the
        // zip enciphered, the bytes as Base64. The entry name is a parameter so that a test can
        // place a path in the archive.
        const std::string zip = dir.write("answer.zip", taxfake::MakeZip({{entryName, xml}}));
        const std::string enc = dir.file("answer.dat");
        auto hub = globalvars::GetGlobalVars();
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and so
        // cannot be used in a function that returns a string. The key is the installation's data
        // file key, which the download needs to decipher the answer again.
        EXPECT_TRUE(hub->GetBaseFuncs()->EncryptDataFile(zip, enc, 1, hub->GetDataFileKey()));
        return taxfake::DeclaredInfoAnswer({QByteArray::fromStdString(testkit::ScratchDir::read(enc))
                                                .toBase64()
                                                .toStdString()});
    }
    // A cell of a written workbook.
    static std::string Cell(const std::string& file, int col, int row) {
        // The column comes before the row, and both count from 0, so row 1 is the first person
        // below the heading. A file that cannot be opened yields a marker text, which lets the
        // comparison fail with a readable value.
        auto excel = globalvars::GetExcelService();
        excel->Reset();
        if (!excel->OpenFile(file)) return "<unreadable>";
        return excel->GetSheet()->GetCells()->GetCellText(col, row);
    }
    // Built from the fixture's company name and code, so it is the right folder only while a test
    // leaves the agent's name as it was set up.
    std::string OutFolder() { return dir.file("out/" + sheafview::SbxxOutputFolderName(sheaftest::kCompanyName, sheaftest::kCompanyCode)); }

    taxfake::FakeTaxServer server;
};

// Follows two persons through the state column: waiting to be sent, waiting for feedback, then
// accepted or refused. The second click in between shows that sent persons are not offered for
// sending again.
TEST_F(NsrDeclareViewTest, SubmissionAndFeedbackMoveTheStateColumn) {
    AddPerson({"A", "10", "110101199001011237", "张三"});
    AddPerson({"B", "10", "110101199002021230", "李四"});
    ASSERT_TRUE(OpenView());
    EXPECT_EQ(CellText("张三", "SBZT"), "待报送");
    (*ui)->QueueAnswer(svc::kAnswerYes);
    // The clerk's Yes has to be queued before the click, since the question is asked while the
    // click is still being handled.
    view->btnBSDJClick();
    EXPECT_TRUE(WasShown("question|系统共检测到有[2]位人员需要进行信息提交，请确认是否现在提交？|6"));
    EXPECT_TRUE(WasShown("message|人员信息报送成功，请稍后获取反馈。"));
    // Both persons go out in a single request; the count would be 2 if each were sent separately.
    ASSERT_EQ(server.JsonRequests(PathOf("J063")).size(), 1u);
    EXPECT_EQ(CellText("张三", "SBZT"), "待反馈");
    EXPECT_EQ(CellText("李四", "SBZT"), "待反馈");
    // Nothing waits any more: a second submission has nothing to send.
    (*ui)->ClearShown();
    view->btnBSDJClick();
    EXPECT_EQ(Said(), std::vector<std::string>{"message|系统未检测到有待报送的人员需要提交。"});

    // The feedback: one accepted, one refused.
    std::string both = Feedback("110101199001011237", true);
    const std::string second = Feedback("110101199002021230", false);
    // Cuts the second person's element out of its own document, from its opening tag up to the
    // closing tag of the list. The search for "<cjxxfk>" does not stop at "<cjxxfkLb>", because
    // the closing bracket is part of the text searched for.
    const size_t from = second.find("<cjxxfk>"), to = second.find("</cjxxfkLb>");
    // Inserted just before the list's closing tag, the element becomes the second entry of one
    // answer, so one click on the feedback button must settle both persons.
    both.insert(both.find("</cjxxfkLb>"), second.substr(from, to - from));
    QueueTaxML("J064", both);
    view->btnHQFKClick();
    EXPECT_EQ(CellText("张三", "SBZT"), "报送成功");
    EXPECT_EQ(CellText("李四", "SBZT"), "报送失败");
}

// An empty registration number stands for the agent that files on a medium. Each button then
// answers with the same message, and the submission must stop before a request leaves.
TEST_F(NsrDeclareViewTest, AnAgentWithoutRegistrationCannotSubmitOrFetch) {
    auto agent = globalvars::GetKjywrInfo();
    agent->SetDJXH("");
    ASSERT_TRUE(OpenView());
    view->btnBSDJClick();
    view->btnHQFKClick();
    const std::string text =
        "message|您当前选择的是介质申报模式，系统暂不支持网上报送人员信息，请在申报表报送功能下，点击【导出申报文件】带至大厅申报";
    EXPECT_EQ(Said(), (std::vector<std::string>{text, text}));
    EXPECT_TRUE(server.JsonRequests(PathOf("J063")).empty());
}

// A successful answer without any data counts as a failed download: -1 and one message. As the
// output folder must not exist afterwards, it may be created only once there is a declaration to
// write.
TEST_F(NsrDeclareViewTest, AnEmptyDeclarationWritesNothing) {
    globalvars::GetKjywrInfo()->SetDJXH("10113101000000000007");
    server.QueueJson(PathOf("J077"), {taxfake::Fault::None, taxfake::DeclaredInfoAnswer({})});
    sheafview::TDownLoadNsr download;
    std::vector<std::string> told;
    // The download reports through Tell and not through the view's message boxes, so its texts are
    // collected here instead of being read with Said().
    download.Tell = [&](const std::string& t) { told.push_back(t); };
    EXPECT_EQ(download.DownLoadSbxx(dir.file("out")), -1);
    EXPECT_EQ(told, std::vector<std::string>{"未查询到申报信息。"});
    EXPECT_FALSE(fs::exists(dir.file("out")));
    // What the request asked: the agent, the month before the income month.
    const auto body = nlohmann::json::parse(server.JsonRequests(PathOf("J077")).back().body);
    EXPECT_EQ(body.value("kjywrdjxh", ""), "10113101000000000007");
    EXPECT_EQ(body.value("skssqq", ""), "2024-01-01");
    EXPECT_EQ(body.value("skssqz", ""), "2024-01-31");
    EXPECT_EQ(body.value("yzpzzlDm", ""), "BDA0610135");
    EXPECT_FALSE(body.value("yblsh", "").empty());
}

TEST_F(NsrDeclareViewTest, TheDeclarationBecomesThreeWorkbooksAndNoDecipheredFileStays) {
    // The item code is written in its new form, obtained from the dictionary for 0101, since that
    // is the form the declaration carries. The three incomes 10000, 9000 and 9500 differ on
    // purpose: the cell expected below can come only from hssre in the detail element.
    const std::string domestic =
        "<kjgrsdsbgb><sdxmdm>" + *svcbase::GetSDXMCodeDict()->GetSDXMDMNew("0101") +
        "</sdxmdm><nsrxm>张三</nsrxm><zzlxdm>201</zzlxdm><zzhm>110101199001011237</zzhm><gjhdqszdm>840</gjhdqszdm>"
        "<sre>10000</sre><ylbxje>800</ylbxje><kjgrsdsbgbMxXpzd><skfdfsMc>雇主定额负担</skfdfsMc><sre>9000</sre>"
        "<hssre>9500</hssre></kjgrsdsbgbMxXpzd></kjgrsdsbgb>";
    // This row has its detail code zhjzqkDm but no zwDm, and two different inside incomes, 700 and
    // 750, so the workbook cell shows which of the two elements was read.
    const std::string foreign =
        "<kjgrsdsbgb><sdxmdm>" + *svcbase::GetSDXMCodeDict()->GetSDXMDMNew("0102") +
        "</sdxmdm><nsrxm>SMITH JOHN</nsrxm><zzlxdm>208</zzlxdm><zzhm>P1234567</zzhm><gjhdqszdm>840</gjhdqszdm>"
        "<kjgrsdsbgbMxXpzd><skfdfsMc>雇主定额负担</skfdfsMc><zhjzqkDm>05</zhjzqkDm><srejnqyzf>700</srejnqyzf>"
        "<hssrejnqyzf>750</hssrejnqyzf></kjgrsdsbgbMxXpzd></kjgrsdsbgb>";
    const std::string other = "<kjgrsdsbgb><sdxmdm>9999</sdxmdm><nsrxm>王五</nsrxm></kjgrsdsbgb>";
    // The row with the unknown item stands between the two others. Were it skipped only after
    // taking up a line, the foreign person would land in row 3 of the persons workbook instead of
    // row 2.
    server.QueueJson(PathOf("J077"), {taxfake::Fault::None, DeclaredAnswer(domestic + other + foreign)});
    sheafview::TDownLoadNsr download;
    std::vector<std::string> told;
    download.Tell = [&](const std::string& t) { told.push_back(t); };
    // Fatal, because the cells below mean nothing without the workbooks; the first message told is
    // printed as the cause.
    ASSERT_EQ(download.DownLoadSbxx(dir.file("out")), 0) << (told.empty() ? "" : told.front());
    const std::string persons = OutFolder() + "/2024年01月_人员信息.xlsx";
    const std::string wages = OutFolder() + "/2024年01月_正常工资薪金.xlsx";
    const std::string foreignWages = OutFolder() + "/2024年01月_外籍人员正常工资薪金.xlsx";
    EXPECT_EQ(Cell(persons, 1, 1), "张三");
    EXPECT_EQ(Cell(persons, 4, 1), "中国") << "a resident card's holder is Chinese whatever the file says";
    EXPECT_EQ(Cell(persons, 7, 1), "正常");
    EXPECT_EQ(Cell(persons, 8, 1), "是");
    EXPECT_EQ(Cell(persons, 1, 2), "SMITH JOHN") << "the row of another income item is in no workbook";
    // The same declared text ends differently in the two wage books: the domestic row shows 自行负担,
    // while the foreign row below keeps 雇主定额负担 as declared.
    EXPECT_EQ(Cell(wages, 4, 1), "自行负担");
    EXPECT_EQ(Cell(wages, 5, 1), "9500") << "not borne in full by the employer: the tax-included income";
    EXPECT_EQ(Cell(wages, 19, 1), "1.0");
    EXPECT_EQ(Cell(foreignWages, 4, 1), "雇主定额负担");
    EXPECT_EQ(Cell(foreignWages, 7, 1), "公式(4) 居住满5年以上");
    EXPECT_EQ(Cell(foreignWages, 10, 1), "700") << "incomes paid inside, not the tax-included ones";
    // The deciphered declaration is gone: no private folder of the download
    // is left in the temporary folder.
    const std::string temp = winsys::ToNativePath(globalvars::GetSubAppInfo()->GetTempPath());
    // Iterating over a folder that does not exist throws, and a missing temporary folder also
    // means that nothing was left behind.
    if (fs::exists(temp))
        for (const auto& e : fs::directory_iterator(temp))
            EXPECT_EQ(e.path().filename().string().rfind("SBXX_", 0), std::string::npos) << e.path();
}

// The entry's name climbs two levels. Seen from a private folder directly inside the temporary
// folder, the first step reaches the temporary folder and the second its parent. Such an entry
// must make the whole unpacking fail, not just be skipped.
TEST_F(NsrDeclareViewTest, TheArchiveIsUnpackedOnlyInsideItsPrivateFolder) {
    server.QueueJson(PathOf("J077"),
                     {taxfake::Fault::None, DeclaredAnswer("<kjgrsdsbgb/>", "../../escaped.xml")});
    sheafview::TDownLoadNsr download;
    std::vector<std::string> told;
    download.Tell = [&](const std::string& t) { told.push_back(t); };
    EXPECT_EQ(download.DownLoadSbxx(dir.file("out")), -1);
    EXPECT_EQ(told, std::vector<std::string>{"系统异常，解压缩失败。"});
    const std::string temp = winsys::ToNativePath(globalvars::GetSubAppInfo()->GetTempPath());
    EXPECT_FALSE(fs::exists(fs::path(temp).parent_path() / "escaped.xml"));
    EXPECT_FALSE(fs::exists(fs::path(temp) / "escaped.xml"));
}

// An archive that does not decipher is told as a decryption failure (not as
// the enciphering one), writes nothing and leaves no work file behind.
TEST_F(NsrDeclareViewTest, AnAnswerThatDoesNotDecipherIsToldSoAndLeavesNothing) {
    // The text is proper Base64, so decoding succeeds and the failure arises in the deciphering
    // step, which has its own message.
    const std::string garbage = QByteArray("this is not an enciphered archive").toBase64().toStdString();
    server.QueueJson(PathOf("J077"), {taxfake::Fault::None, taxfake::DeclaredInfoAnswer({garbage})});
    sheafview::TDownLoadNsr download;
    std::vector<std::string> told;
    download.Tell = [&](const std::string& t) { told.push_back(t); };
    EXPECT_EQ(download.DownLoadSbxx(dir.file("out")), -1);
    EXPECT_EQ(told, std::vector<std::string>{"系统异常，解密失败。"});
    EXPECT_FALSE(fs::exists(OutFolder()));
    const std::string temp = winsys::ToNativePath(globalvars::GetSubAppInfo()->GetTempPath());
    if (fs::exists(temp))
        for (const auto& e : fs::directory_iterator(temp))
            EXPECT_EQ(e.path().filename().string().rfind("SBXX_", 0), std::string::npos) << e.path();
}

TEST_F(NsrDeclareViewTest, TheOutputFolderStaysUnderTheChosenOne) {
    // Both slashes become underscores and the dots stay, because without separators around them
    // they no longer form a path part of their own.
    EXPECT_EQ(sheafview::SbxxOutputFolderName("甲/../乙", "91310000"), "甲_.._乙(91310000)_人员及工资信息");
    EXPECT_EQ(sheafview::SbxxOutputFolderName("..", "X").find('/'), std::string::npos);
    // The changed name leads to another folder than OutFolder(), hence the count of entries below.
    // The declaration without rows still ends with 0, unlike an answer without data.
    globalvars::GetKjywrInfo()->SetKJYWRMC("../../外面");
    server.QueueJson(PathOf("J077"), {taxfake::Fault::None, DeclaredAnswer("")});
    sheafview::TDownLoadNsr download;
    ASSERT_EQ(download.DownLoadSbxx(dir.file("out")), 0);
    size_t folders = 0;
    for (const auto& e : fs::directory_iterator(dir.file("out"))) {
        ++folders;
        EXPECT_TRUE(e.is_directory());
    }
    EXPECT_EQ(folders, 1u);
    EXPECT_FALSE(fs::exists(dir.file("外面(" + std::string(sheaftest::kCompanyCode) + ")_人员及工资信息")));
}

// Garbled answers come in two groups: six bodies sent as they are, and five contents placed in a
// valid envelope, so that the checks behind the envelope are reached too. Wrong types are tried at
// each depth: the body, data, its elements and their own data.
TEST_F(NsrDeclareViewTest, AnAnswerThatIsNoObjectWithADataArrayEndsTheDownload) {
    const char* answers[] = {"not json", "[1,2]", "{\"data\":\"x\"}", "{\"data\":[1]}", "{\"data\":[{\"data\":5}]}",
                             "{\"data\":[{\"data\":\"%%%\"}]}"};
    // Inside a well-formed envelope the same garbled contents.
    const char* inner[] = {"\"x\"", "[1]", "[{\"data\":5}]", "[{\"data\":\"%%%\"}]", "{\"data\":[1,2]}"};
    std::vector<std::string> all(std::begin(answers), std::end(answers));
    for (const char* i : inner) all.push_back(taxfake::JsonEnvelope("SUCCESS", "", "", "", i));
    for (const std::string& a : all) {
        server.QueueJson(PathOf("J077"), {taxfake::Fault::None, a});
        // A new object for each answer, so that no message or work folder of the previous round
        // can influence the next.
        sheafview::TDownLoadNsr download;
        std::vector<std::string> told;
        download.Tell = [&](const std::string& t) { told.push_back(t); };
        EXPECT_EQ(download.DownLoadSbxx(dir.file("out")), -1) << a;
        // The clerk learns that the download failed, not only the log.
        ASSERT_EQ(told.size(), 1u) << a;
        EXPECT_FALSE(told.front().empty()) << a;
        // Two messages are accepted, since some bodies already fail as a network error before
        // their contents are looked at. Anything else must be the text for an unrecognisable
        // declaration.
        if (told.front().find("网络异常") == std::string::npos)
            EXPECT_EQ(told.front(), "局端返回的申报信息无法识别，下载失败，请稍后重试。") << a;
    }
    EXPECT_FALSE(fs::exists(dir.file("out")));
}

TEST_F(NsrDeclareViewTest, ForeignFormulaRules) {
    // The text depends on zwDm and zhjzqkDm together: 02 gives formula 3 with zwDm 1 but formula 2
    // with zwDm 2, and 01 gives formula 5 with zwDm 1 but formula 1 without it. Code 06 gives
    // formula 4 even with zwDm 1, and 09 matches no rule.
    struct Case {
        const char* zw;
        const char* zh;
        const char* text;
    } cases[] = {{"1", "02", "公式(3) 满1年不超过5年(外籍高管满90或183天不超过5年)"},
                 {"1", "01", "公式(5) 外籍高管不超过90天或183天"},
                 {"", "01", "公式(1) 不超过90天或183天"},
                 {"2", "02", "公式(2) 超过90天或183天但不满1年"},
                 {"1", "06", "公式(4) 居住满5年以上"},
                 {"2", "09", ""}};
    for (const Case& c : cases) {
        sheafview::TSbxxRow row;
        row.hasDetail = true;
        // An empty zw leaves the key out altogether, so the row looks like one whose element is
        // absent, not like one with an empty element.
        if (*c.zw) row.detail["zwDm"] = c.zw;
        row.detail["zhjzqkDm"] = c.zh;
        EXPECT_EQ(sheafview::WjrFormulaText(row), c.text) << c.zw << "/" << c.zh;
    }
}

}  // namespace
