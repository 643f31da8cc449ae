// The views' shared routines: the main view's message, error objects in the
// result viewer or the message box, the combo box's drop-down width, the
// controls' snapshot text, the text helpers and the pseudo-taxpayers.
#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <fstream>

#include "platform/winsys/window.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/view_routines.h"
#include "vfbase_fixture.h"

using namespace viewfw;

namespace {

// Runs the views' shared routines against scripted services and reads back what reached the
// outside: messages posted to a window, entries in the user interface script, and files left on
// disk. Error() fills the error object of the global services, which ShowErrorInfo then turns into
// a result viewer or a message box, and Shown() lists the outcome in order. The width and text
// helpers need no services, so most of their tests are plain TESTs without this fixture.
class ViewRoutinesTest : public vfbasetest::ServicesTest {
protected:
    svc::Ref<svc::IErrorInfo> Error(int code, const std::string& text) {
        auto e = globalvars::GetGlobalVars()->GetErrorInfo();
        e->SetError(code, text);
        return e;
    }
};

}  // namespace

TEST_F(ViewRoutinesTest, MainViewMessageGoesToTheKnownMainViewOnly) {
    std::vector<std::pair<uint32_t, winsys::LPARAM>> got;
    // The handler keeps the message and its LPARAM, and checks on the spot that WPARAM is zero. It
    // holds got by reference, so the window is destroyed before the test ends.
    const winsys::HWND view = winsys::CreateWindowHandle("TTestMainView", "", [&](winsys::HWND, uint32_t msg,
                                                                                  winsys::WPARAM w, winsys::LPARAM l) {
        EXPECT_EQ(w, 0u);
        got.emplace_back(msg, l);
        return winsys::LRESULT{0};
    });
    PostMainViewMessage(2);   // no main view yet
    // Posted messages arrive when the queue is pumped. Without this call the list would be empty
    // whether or not something had been posted.
    winsys::PumpMessages();
    EXPECT_TRUE(got.empty());
    globalvars::GetSubAppInfo()->SetMainViewHandle(static_cast<uint32_t>(view));
    PostMainViewMessage(2);
    PostMainViewMessage(4);
    winsys::PumpMessages();
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, winsys::LPARAM>>{{kMainViewMsg, 2}, {kMainViewMsg, 4}}));
    // The main view handle still names this window after it is destroyed; the fixture's TearDown
    // sets it back to 0 before the next test.
    winsys::DestroyWindowHandle(view);
}

TEST_F(ViewRoutinesTest, ReportFileGoesToTheResultViewerAndIsDeletedOtherErrorsToTheMessageBox) {
    // A real file is written because the routine gets its path as the error text, and the test
    // checks that the file is gone afterwards.
    const std::string report = scratch_->write("report.~tmp", "第1行：证件号码不正确\r\n");
    // The temporary reference returned by Error() lives until the end of the whole statement, so
    // the raw pointer from get() stays valid during the call.
    ShowErrorInfo("验证失败", Error(svc::err::kReportFile, report).get(), "关闭");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"result|验证失败|" + report}));
    EXPECT_FALSE(std::filesystem::exists(report)) << "the report is deleted after it was shown";

    (*ui_)->ClearShown();
    ShowErrorInfo("获取企业信息", Error(svc::err::kReportFile, "").get(), "关闭");
    ShowErrorInfo("获取企业信息", Error(svc::err::kMessage, "").get(), "关闭");
    EXPECT_TRUE(Shown().empty()) << "an empty message shows nothing";
    ShowErrorInfo("获取企业信息", Error(svc::err::kMessage, "未找到扣缴义务人").get(), "关闭");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"message|未找到扣缴义务人"}));
}

// Several button captions: the viewer offers them in one box and the answer
// is the pressed button; the report goes either way.
TEST_F(ViewRoutinesTest, AReportWithSeveralButtonsAnswersThePressedOne) {
    // Each round writes the report anew, since the call before deleted it, and queues the answer
    // before the viewer is opened.
    for (int pressed : {1, 2}) {
        const std::string report = scratch_->write("pay.~tmp", "应缴税款100.00元\r\n");
        (*ui_)->ClearShown();
        (*ui_)->QueueAnswer(pressed);
        EXPECT_EQ(ShowErrorInfo("网络反馈结果", Error(svc::err::kReportFile, report).get(), "立即缴款;取消"), pressed);
        // With several captions the entry also carries the caption list and the answer; the entry
        // for a single caption in the test above ends after the path.
        EXPECT_EQ(Shown(), (std::vector<std::string>{"result|网络反馈结果|" + report + "|立即缴款;取消|" +
                                                     std::to_string(pressed)}));
        EXPECT_FALSE(std::filesystem::exists(report));
    }
    // A plain message offers no choice.
    EXPECT_EQ(ShowErrorInfo("网络反馈结果", Error(svc::err::kMessage, "未找到扣缴义务人").get(), "立即缴款;取消"), 0);
}

TEST(ComboDropWidth, WidthFollowsTheLongestItemTheScrollBarAndTheScreen) {
    const QStringList items{"男", "女", "中华人民共和国居民身份证"};   // 2, 2, 24 bytes
    struct Case {
        const char* what;
        int dropCount, comboWidth, left, screen;
        TComboDropWidth want;
    } cases[] = {
        {"wider box: no extent, its own width", 8, 200, 10, 1024, {0, 200, false}},
        {"no scroll bar: the items' width", 8, 100, 10, 1024, {0, 6 * 24 + 5, true}},
        {"scroll bar: extent and capped width", 2, 100, 10, 1024, {6 * 24 + 5 + 20 + 10, 6 * 24 + 5 + 20, true}},
        {"near the screen edge: cut, not below the box", 2, 100, 950, 1024, {6 * 24 + 5 + 20 + 10, 100, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each byte counts 6 here, so the longest item needs 24 * 6 + 5 = 149. Three items in a
        // list of 2 rows add 20 for the scroll bar, giving 169, and the extent is 10 more, 179. At
        // left 950 only 74 remain up to 1024, less than the box's own 100, so 100 wins.
        const TComboDropWidth r = ComputeComboDropWidth(items, -12, c.dropCount, c.comboWidth, c.left, c.screen);
        EXPECT_EQ(r.horizontalExtent, c.want.horizontalExtent);
        EXPECT_EQ(r.dropWidth, c.want.dropWidth);
        EXPECT_EQ(r.showHint, c.want.showHint);
    }
}

TEST(ViewTextHelpers, FieldsHeadsPromptsAndCounts) {
    std::string f;
    GetDelimitedField("a,b,c", 1, ',', f);
    EXPECT_EQ(f, "b");
    GetDelimitedField("a,b,c", 0, ',', f);
    EXPECT_EQ(f, "a");
    GetDelimitedField("a,b,c", 2, ',', f);
    EXPECT_EQ(f, "c");
    // f still holds "c" from the call before, so this also shows that an index past the last field
    // clears the output.
    GetDelimitedField("a,b,c", 3, ',', f);
    EXPECT_EQ(f, "");

    std::string s = "abc", head;
    // Without a separator the whole text is the head, and the source is left empty.
    FetchHeadstrTrim(true, "|", s, head);
    EXPECT_EQ(head, "abc");
    EXPECT_EQ(s, "");
    s = " 张三 |110101|男";
    FetchHeadstrTrim(true, "|", s, head);
    EXPECT_EQ(head, "张三");
    EXPECT_EQ(s, "110101|男");
    s = " 张三 |110101";
    // With false as first argument the source keeps its head, and this variant leaves the spaces
    // around the head alone.
    FetchHeadstr(false, "|", s, head);
    EXPECT_EQ(head, " 张三 ");
    EXPECT_EQ(s, " 张三 |110101");

    // A list of nothing but white space gives the prompt alone, with no line break or empty entry
    // after it.
    EXPECT_EQ(InsertSelectPrompt("  \r\n"), "－请选择－");
    EXPECT_EQ(InsertSelectPrompt("男\r\n女"), "－请选择－\r\n男\r\n女");
    // Separators are counted, not fields: "a,b,,c" has three commas but four fields.
    EXPECT_EQ(CountChar("a,b,,c", ','), 3);
    EXPECT_EQ(CountChar("", ','), 0);
    EXPECT_EQ(IfThenInt(true, 1, 2), 1);
}

TEST_F(ViewRoutinesTest, BlankLinesGoWhateverTabsTheyHold) {
    std::vector<std::string> lines{"张三\t110101", "\t\t", "   ", "", " \t 李四"};
    DeleteBlankLines(lines);
    // Lines that stay keep their own tabs and spaces; they are not trimmed.
    EXPECT_EQ(lines, (std::vector<std::string>{"张三\t110101", " \t 李四"}));
}

TEST_F(ViewRoutinesTest, ControlValuesTextHoldsTheVisibleInputsInOrder) {
    // The form is never shown, so isVisible() would be false for every child. What must keep an
    // input out of the text is its own hide() call.
    QWidget form;
    auto* name = new TITSEdit(&form);
    name->setText("张三");
    auto* hidden = new TITSEdit(&form);
    hidden->setText("不显示");
    hidden->hide();
    auto* label = new QLabel("lbl说明", &form);
    auto* caption = new QLabel("姓名", &form);
    auto* sex = new TITSComboBox(&form);
    sex->addItems({"男", "女"});
    sex->SetItemIndex(1);
    auto* check = new TITSCheckBox(&form);
    check->setChecked(true);
    (void)label, (void)caption;
    // The values are joined without separators, in the order the controls were created. The label
    // starting with lbl is included while the caption 姓名 is not, and the check box reads as 是 or
    // 否.
    EXPECT_EQ(GetControlValuesStr(&form), "张三lbl说明女是");
    check->setChecked(false);
    EXPECT_EQ(GetControlValuesStr(&form), "张三lbl说明女否") << "a change changes the text";
}

TEST_F(ViewRoutinesTest, PseudoTaxpayersCarryTheSpecialIdType) {
    std::string no;
    GetCreditCoopNo(no);
    EXPECT_EQ(no, "50_NCXYS0000000000");
    GetSummaryDeclNo(no);
    EXPECT_EQ(no, "50_HZSB0000000000");
    GetAgentPseudoNo(no);
    // Just the prefix of this number is pinned. The whole of it stays in no and is the base of the
    // group number below, so the order of these calls matters.
    EXPECT_EQ(no.rfind("XX", 0), 0u);
    std::string group;
    GetShareholderGroupNo(group);
    EXPECT_EQ(group, "50_" + no);
}
