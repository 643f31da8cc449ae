// The import wizard: the saved rule's stored form, the header search and
// column matching of the encoder, the file page's mapping (required
// captions, choices, the last-file mark), a "~~" text file read through a
// tabbed copy, the choice page, and the taxpayer import's dialog end to end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "contracts/services/excel_service.h"
#include "platform/testkit/qt_layout.h"
#include "platform/testkit/qt_modal.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/view_accessors.h"
// The combo and edit headers need the bubble they hold a pointer to.
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/sheafview/importer/excel_data_encode.h"
#include "subapp/views/sheafview/importer/import_config_form.h"
#include "subapp/views/sheafview/importer/import_rule.h"
#include "subapp/views/sheafview/importer/import_text_file.h"
#include "subapp/views/sheafview/importer/import_wizard.h"
#include "subapp/views/sheafview/testing/sheafview_fixture.h"

namespace {

using namespace sheafview;
using Rows = std::vector<std::vector<std::string>>;

// Counted from 0, the headings are in row 2, the data in rows 3 to 5 and the id number in column
// 3. The title rows have one cell each, so their preview line ends with three tabs.
const Rows kTwoTitleRows = {{"2024年2月人员信息"},
                            {"单位：甲单位"},
                            {"工号", "姓名", "证照类型", "*证照号码"},
                            {"001", "张三", "居民身份证", "110101199003070010"},
                            {"002", "李四", "居民身份证", "110101199003070037"},
                            {"003", "王五", "居民身份证", "110101199003070053"}};

// Run on a display with SHEAF_PICTURE_HOLD_MS set, a test keeps its dialog
// open that long, so that a picture of it can be taken meanwhile.
void HoldForPicture(QWidget& dlg) {
    // Without the variable the function returns at once and ordinary runs lose no time. A value
    // that is not a number reads as 0 and ends the loop immediately.
    const char* hold = std::getenv("SHEAF_PICTURE_HOLD_MS");
    if (!hold) return;
    dlg.move(200, 100);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < std::atoi(hold)) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The helpers write input files below dir, open the dialog without a modal loop so that a test can
// press its buttons directly, and read back what was stored and what the user was shown.
class ImportWizardTest : public sheaftest::SheafviewFixture {
protected:
    // The literals in the tests are UTF-8; the file on disk gets the GBK bytes. A second call with
    // the same name replaces the file.
    std::string TextFile(const std::string& name, const std::string& utf8) {
        std::string path = dir.file(name);
        EXPECT_TRUE(winsys::WriteFileAtomic(path, winsys::Utf8ToGbk(utf8)));
        return path;
    }
    // The taxpayer manager's columns, as the taxpayer view hands them over.
    svc::Ref<svc::IColumnInfos> NsrColumns() {
        auto nsr = nsraccess::TaxNsrManager();
        EXPECT_TRUE(nsr);
        // EXPECT_TRUE records the failure but goes on, and ASSERT_TRUE cannot be used in a
        // function that returns a value, so the null case leaves here.
        if (!nsr) return {};
        EXPECT_EQ(nsr->Init(0, nullptr), 0);
        return nsr->GetColumnInfos();
    }
    // One string carries both the path of the XML file and, after the semicolon, the import key.
    std::string Spec() { return globalvars::GetSubAppInfo()->GetConfigsPath() + "DKDJInfoDict.xml;NSRJCXXZB"; }
    std::string Defaults() { return TImportCaptions(NsrColumns().get()).DefaultMatches(); }
    std::string UserValue(const std::string& section, const std::string& key) {
        return globalvars::GetUserConfig()->ReadUserValue(section, key, "<none>");
    }
    // What the clerk was told: the notes but the progress window's own.
    std::vector<std::string> Told() {
        // Leaves out "close" and the entries that begin with show, position or caption; an
        // "error|..." or "message|..." entry stays, with its prefix.
        std::vector<std::string> out;
        for (const auto& s : Shown())
            if (s.rfind("show|", 0) != 0 && s != "close" && s.rfind("position|", 0) != 0 && s.rfind("caption|", 0) != 0)
                out.push_back(s);
        return out;
    }
    // Returns the text behind the prefix "message|", which is 8 characters long. Error boxes are
    // recorded as "error|" and do not appear here, so a test for one has to look in Shown().
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& s : Shown())
            if (s.rfind("message|", 0) == 0) out.push_back(s.substr(8));
        return out;
    }
    // The file page of the import of key, shown; an income list's with its
    // manager.
    std::unique_ptr<Tfrm_import_config> FilePage(svc::IColumnInfos* columns, const std::string& caption,
                                                 const std::string& key, svc::ITaxItemManager* manager = nullptr) {
        auto dlg = std::make_unique<Tfrm_import_config>();
        if (manager) dlg->SetManager(manager);
        dlg->SetColumns(columns);
        dlg->SetItemCaption(caption);
        dlg->ImportKey = key;
        dlg->WizardKind = kWizardConfig;
        dlg->OfferPrev = false;
        // Comes after the fields are set, in the order the wizard functions use: manager, columns,
        // caption, key and kind first, then the page.
        dlg->ShowFilePage();
        dlg->show();
        QApplication::processEvents();
        return dlg;
    }
    // The taxpayer import's file page, shown.
    std::unique_ptr<Tfrm_import_config> FilePage() { return FilePage(NsrColumns().get(), "人员信息", "NSRJCXXZB"); }
    // Caption and key come from the manager, so the rule confirmed on the page is the one the
    // manager's ReadImportRule finds.
    std::unique_ptr<Tfrm_import_config> FilePageOf(svc::ITaxItemManager* manager) {
        return FilePage(manager->GetColumnInfos().get(), manager->GetItemCaption(), manager->GetImportRuleKey(), manager);
    }
    // Picks the item in the mapping cell of column col, as the user does.
    void Map(Tfrm_import_config& dlg, int col, const std::string& caption) {
        // Row 1 is the mapping row. A failed ASSERT leaves this helper but not the test that
        // called it.
        ASSERT_TRUE(dlg.Viewer()->SelectCell(col, 1));
        auto* combo = dlg.Viewer()->Combo();
        int at = combo->findText(QString::fromStdString(caption));
        ASSERT_GE(at, 0) << caption;
        combo->setCurrentIndex(at);
        // Setting the index from code does not raise activated, so the exit is called by hand; it
        // writes the caption into the cell and runs OnComboChanged.
        dlg.Viewer()->ComboExit();
    }
};

// Worked through for "abc": 97 * 131 + 98 = 12805, and 12805 * 131 + 99 = 1677554. The empty line
// keeps the starting value 0.
TEST(ImportLineHash, IsTheWrappingTimes131HashOfTheGbkBytes) {
    EXPECT_EQ(ImportLineHash("abc"), 1677554);
    EXPECT_EQ(ImportLineHash(""), 0);
    // Past 32 bits the value wraps as a signed number.
    uint32_t h = 0;
    const std::string line = "2024年2月人员信息\t\t\t";
    // Computed unsigned, because unsigned arithmetic wraps by definition while signed overflow is
    // undefined; the cast at the end gives the signed value to compare.
    for (unsigned char b : winsys::Utf8ToGbk(line)) h = h * 131u + b;
    EXPECT_EQ(ImportLineHash(line), static_cast<int32_t>(h));
}

// The stored text is the title flag, a bar and the rule. Just the first bar separates:
// "1|工号|*证照号码" gives the flag true and the rule "工号|*证照号码".
TEST_F(ImportWizardTest, TheStoredRuleKeepsItsTitleFlagAndAnEmptyRuleIsNeverWritten) {
    struct Case {
        const char* stored;
        bool title;
        const char* rule;
    } cases[] = {{"1|工号|*证照号码", true, "工号|*证照号码"}, {"0|", false, ""}, {"0|姓名", false, "姓名"}, {"", false, ""}};
    for (const auto& c : cases) {
        globalvars::GetUserConfig()->WriteExcelImportRule("K1", c.stored);
        TImportRuleObject rule;
        // The object starts with the rule "old" and the flag true, so reading an empty stored
        // value has to clear both instead of leaving them as they were.
        rule.SetRule("K1", "old", true);
        EXPECT_EQ(rule.ReadExcelRule("K1"), c.stored);
        EXPECT_EQ(rule.HasTitleLine, c.title) << c.stored;
        EXPECT_EQ(rule.Rule, c.rule) << c.stored;
    }
    TImportRuleObject rule;
    EXPECT_FALSE(rule.SaveTextRule(true, "", "K2"));
    // The refused save leaves the key absent altogether, not present with an empty text.
    EXPECT_EQ(UserValue("DRXXGZ", "K2"), "<none>");
    EXPECT_TRUE(rule.SaveTextRule(true, "工号|姓名", "K2"));
    EXPECT_EQ(UserValue("DRXXGZ", "K2"), "1|工号|姓名");
    EXPECT_TRUE(rule.SaveExcelRule(false, "姓名", "K2"));
    // A workbook's rule goes under the key with "EXCEL" appended, so the text rule and the
    // workbook rule of one import do not overwrite each other.
    EXPECT_EQ(UserValue("DRXXGZ", "K2EXCEL"), "0|姓名");
}

TEST_F(ImportWizardTest, TheHeaderIsFoundBelowTwoTitleRowsAndEveryColumnMatched) {
    const std::string file = Workbook("titles.xlsx", kTwoTitleRows);
    TExcelDataEncode encoder;
    ASSERT_EQ(encoder.LoadExcel(file, Spec(), Defaults()), 0);
    // Rows and columns are counted from 0 here: the id number in column 3 is the key, and the
    // headings in row 2 are followed by data in rows 3 to 5.
    EXPECT_EQ(encoder.GetKeyColumn(), 3);
    EXPECT_EQ(encoder.GetLastHeaderRow(), 2);
    EXPECT_EQ(encoder.GetFirstDataRow(), 3);
    EXPECT_EQ(encoder.GetLastDataRow(), 5);
    EXPECT_EQ(encoder.GetFirstColumn(), 0);
    EXPECT_EQ(encoder.GetLastColumn(), 3);
    const auto& items = encoder.GetColumns();
    ASSERT_EQ(items.size(), 4u);
    const char* fields[] = {"GH", "XM", "ZZLX", "ZZHM"};
    const char* letters[] = {"A", "B", "C", "D"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].ZDM, fields[i]);
        EXPECT_EQ(items[i].ExcelCaption, letters[i]);
        EXPECT_EQ(items[i].ColumnState, csMatch);
    }
    // The heading 证照类型 has no star in the file but has one in the rule, because the rule is
    // written in the system's captions. RuleFromMatch closes it with a bar, which the rule saved
    // by the dialog does not have.
    EXPECT_EQ(TImportCaptions(NsrColumns().get()).RuleFromMatch(items), "工号|姓名|*证照类型|*证照号码|");
}

// The file page reads its workbook once: the check hands the workbook it
// read to the header's match, which then needs the file no more.
TEST_F(ImportWizardTest, TheHeaderIsMatchedInTheWorkbookTheCheckReadWithoutReadingTheFileAgain) {
    const std::string file = Workbook("once.xlsx", kTwoTitleRows);
    // The result of reading by path is the yardstick. Both encoders get the same specification and
    // defaults, so a difference could come only from how the workbook was handed over.
    TExcelDataEncode fromFile;
    ASSERT_EQ(fromFile.LoadExcel(file, Spec(), Defaults()), 0);
    TFileCheck check = CheckExcelImportFile(file);
    ASSERT_TRUE(check.ok) << check.message;
    ASSERT_TRUE(check.workbook);
    std::filesystem::remove(file);   // a second read would now fail
    TExcelDataEncode fromCheck;
    ASSERT_EQ(fromCheck.LoadExcel(check.workbook, Spec(), Defaults()), 0);
    EXPECT_EQ(fromCheck.GetKeyColumn(), fromFile.GetKeyColumn());
    EXPECT_EQ(fromCheck.GetLastDataRow(), fromFile.GetLastDataRow());
    ASSERT_EQ(fromCheck.GetColumns().size(), fromFile.GetColumns().size());
    for (size_t i = 0; i < fromFile.GetColumns().size(); ++i)
        EXPECT_EQ(fromCheck.GetColumns()[i].ZDM, fromFile.GetColumns()[i].ZDM) << i;
    // A null workbook is answered with -1, the same code as a workbook without a usable header.
    EXPECT_EQ(TExcelDataEncode().LoadExcel(svc::Ref<svc::IExcelService>(), Spec(), Defaults()), -1);
}

TEST_F(ImportWizardTest, TheHeaderIsSearchedOnlyInTheFirstTenRowsAndNeedsADataRow) {
    // Ten filler rows take the places 0 to 9, which puts the captions in row 10, the first one
    // outside the search.
    Rows late(10, std::vector<std::string>{"说明"});
    late.push_back({"姓名", "证照号码"});
    late.push_back({"张三", "110101199003070010"});
    TExcelDataEncode encoder;
    EXPECT_EQ(encoder.LoadExcel(Workbook("late.xlsx", late), Spec(), Defaults()), -1);
    EXPECT_EQ(encoder.LoadExcel(Workbook("nodata.xlsx", {{"姓名", "证照号码"}}), Spec(), Defaults()), -1);
    // Three empty key cells end the data even when rows follow.
    Rows gaps = {{"姓名", "证照号码"}, {"甲", "1"}, {"乙", ""}, {"丙", "3"}, {"丁", ""}, {"戊", ""}, {"己", "6"}};
    ASSERT_EQ(encoder.LoadExcel(Workbook("gaps.xlsx", gaps), Spec(), Defaults()), 0);
    // The key cells of rows 2, 4 and 5 are empty. The filled row 3 between them does not restart
    // the count, so the third empty cell, in row 5, ends the data. Row 3 is then the last row with
    // a key, and row 6 is left out although it is filled.
    EXPECT_EQ(encoder.GetLastDataRow(), 3);
}

TEST_F(ImportWizardTest, TheCallersKeywordsFindTheHeaderAndColumnsPastTheLettersAreLeftOut) {
    Rows rows = {{"说明"}, {"单位"}, {"月份"}, {"姓名", "证照号码", "股票代码"}, {"甲", "1", "600000"}};
    // The header row is widened to 58 cells so that a known caption can stand at index 57.
    rows[3].resize(58);
    rows[3][57] = "工号";
    TExcelDataEncode encoder;
    encoder.SetHeaderKeywords("股票代码");
    ASSERT_EQ(encoder.LoadExcel(Workbook("stock.xlsx", rows), Spec(), Defaults()), 0);
    // The keyword decides the key column: it is 股票代码 in column 2, although 证照号码 stands before it
    // in column 1.
    EXPECT_EQ(encoder.GetKeyColumn(), 2);
    EXPECT_EQ(encoder.GetLastHeaderRow(), 3);
    EXPECT_EQ(encoder.GetFirstDataRow(), 4);
    EXPECT_EQ(encoder.GetLastColumn(), 57);
    // The last column is reported as 57, yet the matched columns stop below 56, so the 工号 placed
    // at 57 does not turn up among them.
    for (const auto& item : encoder.GetColumns()) EXPECT_LT(item.ColumnIndex, 56) << item.Caption;
}

TEST_F(ImportWizardTest, AFieldClaimedTwiceStaysWithTheStrongerMatchAndTheRuleKeepsFilePositions) {
    struct Case {
        const char* header;
        const char* rule;
    } cases[] = {
        // Two equal captions: the first keeps the field, the second is not imported.
        {"姓名\t姓名\t证照号码", "姓名|不导入|*证照号码|"},
        // A heading matched through another caption loses the field to the exact caption after it.
        {"员工姓名\t证照号码\t姓名", "不导入|*证照号码|姓名|"},
        // An empty heading keeps its position.
        {"姓名\t\t证照号码", "姓名|不导入|*证照号码|"},
    };
    for (const auto& c : cases) {
        // The data row has three fields to suit the three headings, and the id number in the last
        // is filled, so the header search has a data row to find. The file is written anew for
        // each case.
        const std::string file = TextFile("h.txt", std::string(c.header) + "\r\n甲\t\t1\r\n");
        TExcelDataEncode encoder;
        ASSERT_EQ(encoder.LoadText(file, Spec(), Defaults()), 0) << c.header;
        // The rule has one entry for each file column, in file order. A column that gets no field
        // is written as 不导入 and not dropped, since leaving it out would shift the columns after
        // it.
        EXPECT_EQ(TImportCaptions(NsrColumns().get()).RuleFromMatch(encoder.GetColumns()), c.rule) << c.header;
    }
    TExcelDataEncode encoder;
    // A single column is not taken as a header, even though it carries the id caption and a data
    // row follows.
    EXPECT_EQ(encoder.LoadText(TextFile("one.txt", "证照号码\r\n1\r\n"), Spec(), Defaults()), -1);
}

TEST(ImportHeader, SplitsAtTheDelimiterOnlyAndKeepsQuotedFieldsWhole) {
    using V = std::vector<std::string>;
    // Spaces around an unquoted field are cut off, the comma inside the quotes stays, and the
    // delimiter at the end adds an empty last field.
    EXPECT_EQ(SplitImportHeader("工号,姓名 , \"证照,号码\",", ','), (V{"工号", "姓名", "证照,号码", ""}));
    EXPECT_EQ(SplitImportHeader("证照 号码\t\tc", '\t'), (V{"证照 号码", "", "c"}));
    // With '\0' as delimiter the line is split at runs of spaces, and leading or trailing spaces
    // produce no empty fields. With a tab, as above, a space inside a caption is kept.
    EXPECT_EQ(SplitImportHeader("  a  b ", '\0'), (V{"a", "b"}));
    // A doubled quote inside a quoted field stands for one quote.
    EXPECT_EQ(SplitImportHeader("\"x\"\"y\"", ','), (V{"x\"y"}));
    // A blank line has no fields at all, not one empty field.
    EXPECT_TRUE(SplitImportHeader("   ", ',').empty());
}

TEST_F(ImportWizardTest, AWorkbookWithTwoTitleRowsSavesTheRuleAndTheMarkOfTheFile) {
    const std::string file = Workbook("titles.xlsx", kTwoTitleRows);
    auto dlg = FilePage();
    ASSERT_TRUE(dlg->ChooseFile(file));
    EXPECT_EQ(dlg->MappingRow(), (std::vector<std::string>{"工号", "姓名", "*证照类型", "*证照号码"}));
    EXPECT_EQ(dlg->LabelTips->text().toStdString(), "系统所有必导项已为您自动匹配，您可进行导入处理。");
    EXPECT_EQ(dlg->Mode, "2");
    // Grid row 0 holds the column letters, row 1 the mapping and row 2 the first line shown of the
    // file. QTableWidget takes the row before the column, the reverse of the viewer's GetCell.
    EXPECT_EQ(dlg->StringGrid1->item(0, 3)->text().toStdString(), "D");
    EXPECT_EQ(dlg->StringGrid1->item(2, 0)->text().toStdString(), "2024年2月人员信息");
    // Ticking the title line takes the file's first row out of the preview, so grid row 2 moves
    // from the month's title to the unit line.
    dlg->cbtnHasTitleLine->SetChecked(true);
    EXPECT_EQ(dlg->StringGrid1->item(2, 0)->text().toStdString(), "单位：甲单位");
    ASSERT_TRUE(dlg->Confirm());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(UserValue("DRXXGZ", "NSRJCXXZBEXCEL"), "1|工号|姓名|*证照类型|*证照号码");
    ASSERT_FALSE(dlg->PreviewLines().empty());
    // The preview lines still begin with the file's first row although the tick hides it in the
    // grid. The mark below is the hash of that line, trailing tabs included, and so does not
    // depend on the tick.
    EXPECT_EQ(dlg->PreviewLines().front(), "2024年2月人员信息\t\t\t");
    EXPECT_EQ(UserValue("NSRJCXXZB", "LastImportFile"), std::to_string(ImportLineHash("2024年2月人员信息\t\t\t")));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ImportWizardTest, TheFileImportedLastShowsItsSavedMappingAndAnotherIsMatchedAgain) {
    const std::string file = Workbook("titles.xlsx", kTwoTitleRows);
    {
        auto dlg = FilePage();
        ASSERT_TRUE(dlg->ChooseFile(file));
        // Changes a mapping that the automatic match had made, so that the saved rule and a fresh
        // match differ in the first column and the next opening shows which of them was used.
        Map(*dlg, 0, "不导入");
        ASSERT_TRUE(dlg->Confirm());
    }
    EXPECT_EQ(UserValue("DRXXGZ", "NSRJCXXZBEXCEL"), "0|不导入|姓名|*证照类型|*证照号码");
    {
        auto dlg = FilePage();
        ASSERT_TRUE(dlg->ChooseFile(file));
        EXPECT_EQ(dlg->MappingRow().front(), "不导入") << "the saved mapping, not a new match";
    }
    Rows other = kTwoTitleRows;
    // One changed title cell changes the first line and with it the hash. The mark no longer fits,
    // so the columns are matched afresh and 工号 replaces the saved 不导入, although the headings are
    // the same.
    other[0][0] = "2024年3月人员信息";
    auto dlg = FilePage();
    ASSERT_TRUE(dlg->ChooseFile(Workbook("other.xlsx", other)));
    EXPECT_EQ(dlg->MappingRow().front(), "工号");
}

TEST_F(ImportWizardTest, AFileWithoutTheIdColumnIsRefusedWithTheTemplateMessage) {
    auto dlg = FilePage();
    EXPECT_FALSE(dlg->ChooseFile(Workbook("noid.xlsx", {{"工号", "姓名", "证照类型"}, {"1", "张三", "居民身份证"}})));
    // The refusal is an error box, which Messages() leaves out; it is looked up below in the full
    // record.
    EXPECT_TRUE(Messages().empty());
    const auto shown = Shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), std::string("error|") + kMissingIdColumn), shown.end())
        << "an error box";
    EXPECT_FALSE(dlg->btnOK->isEnabled());
    EXPECT_EQ(dlg->Mode, "0");
    // A refused file leaves no rule behind, so a later file does not meet a mapping from it.
    EXPECT_EQ(UserValue("DRXXGZ", "NSRJCXXZBEXCEL"), "<none>");
}

TEST_F(ImportWizardTest, ARequiredCaptionMappedNowhereBlocksTheImportAndChoicesAreTakenOnce) {
    auto dlg = FilePage();
    ASSERT_TRUE(dlg->ChooseFile(Workbook("titles.xlsx", kTwoTitleRows)));
    // Returns a copy of the items offered in a column's list as they are now, so it has to be
    // called again after each mapping; a column without a list gives an empty vector.
    auto itemsOf = [&](int col) {
        for (int i = 0; i < dlg->Viewer()->DropBoxCount(); ++i)
            if (dlg->Viewer()->DropBox(i)->Col == col) return dlg->Viewer()->DropBox(i)->Items;
        return std::vector<std::string>();
    };
    auto has = [](const std::vector<std::string>& v, const char* s) { return std::find(v.begin(), v.end(), s) != v.end(); };
    // Column 3 was matched to *证照号码, so the caption is not offered in column 0 until column 3
    // gives it up.
    EXPECT_FALSE(has(itemsOf(0), "*证照号码"));
    Map(*dlg, 3, "不导入");
    EXPECT_TRUE(has(itemsOf(0), "*证照号码")) << "不导入 gives the caption back";
    EXPECT_EQ(dlg->LabelTips->text().toStdString(), kFirstUseTip);
    EXPECT_FALSE(dlg->Confirm());
    // The message and the label name the caption without its star, in square brackets.
    EXPECT_EQ(Messages(), std::vector<std::string>{"如下系统必导项尚未关联您选择文件的表格列，请选择表格第一行进行关联：[证照号码]"});
    EXPECT_EQ(dlg->LabelBDX->text().toStdString(), "[证照号码]");
    EXPECT_FALSE(dlg->LabelBDX->isHidden());
    // The required caption may go to another column than the one it was matched to: column 0 takes
    // it while column 3 stays at 不导入. That satisfies the check, and the caption disappears from
    // the other lists again.
    Map(*dlg, 0, "*证照号码");
    EXPECT_FALSE(has(itemsOf(1), "*证照号码"));
    EXPECT_TRUE(dlg->Confirm());
    EXPECT_EQ(UserValue("DRXXGZ", "NSRJCXXZBEXCEL"), "0|*证照号码|姓名|*证照类型|不导入");
}

TEST_F(ImportWizardTest, ATildeTextFileIsReadWithTabsThroughACopyAndTheUsersFileStays) {
    const std::string utf8 = "工号~~姓名~~证照类型~~证照号码\r\n001~~张三~~居民身份证~~110101199003070010\r\n";
    const std::string file = TextFile("tilde.txt", utf8);
    std::string before;
    ASSERT_TRUE(winsys::ReadFileBytes(file, before));
    auto dlg = FilePage();
    ASSERT_TRUE(dlg->ChooseFile(file));
    std::string after;
    ASSERT_TRUE(winsys::ReadFileBytes(file, after));
    EXPECT_EQ(after, before) << "the user's file is not rewritten";
    // After a "~~" file is chosen the dialog keeps two paths: FileName is the tabbed copy to
    // import, UserFile() the file the user picked.
    EXPECT_NE(dlg->FileName, file);
    EXPECT_EQ(dlg->UserFile(), file);
    std::string copy;
    ASSERT_TRUE(winsys::ReadFileBytes(dlg->FileName, copy));
    EXPECT_NE(copy.find("工号\t姓名\t证照类型\t证照号码"), std::string::npos);
    EXPECT_EQ(dlg->MappingRow(), (std::vector<std::string>{"工号", "姓名", "*证照类型", "*证照号码"}));
    // Without the tick the file's heading line is grid row 2, so the first person stands in row 3.
    EXPECT_EQ(dlg->StringGrid1->item(3, 1)->text().toStdString(), "张三");
    dlg->cbtnHasTitleLine->SetChecked(true);
    ASSERT_TRUE(dlg->Confirm());
    // A text file's rule is stored under the plain key, without the "EXCEL" ending.
    EXPECT_EQ(UserValue("DRXXGZ", "NSRJCXXZB"), "1|工号|姓名|*证照类型|*证照号码");
}

TEST_F(ImportWizardTest, AOneLineTextFileCannotHaveATitleLine) {
    auto dlg = FilePage();
    // The second line is blank and does not count, which leaves the heading line as the whole
    // content. Taking it as a title would leave no line, so the tick is both cleared and disabled.
    ASSERT_TRUE(dlg->ChooseFile(TextFile("one.txt", "工号\t姓名\t证照类型\t证照号码\r\n\r\n")));
    EXPECT_FALSE(dlg->cbtnHasTitleLine->Checked());
    EXPECT_FALSE(dlg->cbtnHasTitleLine->isEnabled());
}

TEST_F(ImportWizardTest, OtherFileKindsAndMissingFilesAreRefused) {
    auto dlg = FilePage();
    const std::string csv = TextFile("a.csv", "证照号码,姓名\r\n");
    EXPECT_FALSE(dlg->ChooseFile(csv));
    // The ending is a supported one, so the check of the file kind passes and the missing file
    // itself is reported.
    EXPECT_FALSE(dlg->ChooseFile(dir.file("gone.xlsx")));
    const std::string et = TextFile("b.ET", "x");
    EXPECT_FALSE(dlg->ChooseFile(et));
    auto shown = Messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "您指定的导入文件类型不符合要求，目前系统支持四种格式[*.txt、*.xls、*.xlsx、*.et]！");
    EXPECT_EQ(shown[1], "没有找到指定的导入文件：[" + dir.file("gone.xlsx") + "]");
    // The path ends in ".ET" in capitals, so the ".et" found here belongs to the message's own
    // wording and not to the file name it may quote.
    EXPECT_NE(shown[2].find(".et"), std::string::npos) << shown[2];
}

TEST_F(ImportWizardTest, NormalWagesWithoutHistoryOfferZeroRowsAndCloseAnswersNothing) {
    auto dlg = std::make_unique<Tfrm_import_config>();
    dlg->SetItemCaption("正常工资薪金");
    ASSERT_EQ(dlg->ItemKind(), Tfrm_import_config::TItemKind::NormalWage);
    // With no month to copy from, the page turns to zero-income rows as its preset choice, and the
    // button's caption follows that choice.
    dlg->SetupChoicePage("", "202402");
    dlg->show();
    QApplication::processEvents();
    EXPECT_FALSE(dlg->RBtnYQYF->isEnabled());
    EXPECT_TRUE(dlg->RBtnYGXX->Checked());
    EXPECT_EQ(dlg->btnOK->Caption().toStdString(), "立即生成数据");
    EXPECT_FALSE(dlg->btnHistory->isHidden());
    EXPECT_EQ(dlg->focusWidget(), dlg->RBtnYGXX);
    HoldForPicture(*dlg);
    dlg->sBtnCloseClick();
    // Closing gives "0" although the zero rows were preselected: a preset is not an answer until
    // the user confirms it.
    EXPECT_EQ(dlg->Mode, "0");
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

TEST_F(ImportWizardTest, CopyingAMonthAnswersItsCodeAndReturnDoesTheDefault) {
    auto dlg = std::make_unique<Tfrm_import_config>();
    dlg->SetItemCaption("正常工资薪金");
    dlg->SetupChoicePage("2024年02月\r\n2024年01月\r\n2023年12月", "202402");
    ASSERT_EQ(dlg->cbExistsYF->count(), 3) << "the current month is not offered";
    EXPECT_EQ(dlg->cbExistsYF->currentText().toStdString(), "2024年01月");
    EXPECT_TRUE(dlg->RBtnYQYF->Checked());
    EXPECT_TRUE(dlg->btnHistory->isHidden());
    dlg->show();
    QApplication::processEvents();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers at once and does not take over the event, so an event on the stack is
    // fine here; postEvent would need one from the heap.
    QApplication::sendEvent(dlg.get(), &enter);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->Mode, "1");
    // The entry 2024年01月 comes back as 202401, the same form in which SetupChoicePage takes the
    // current month.
    EXPECT_EQ(dlg->Month, "202401");
}

// The file page's first-use line carries its link to the template itself:
// nothing lies over the line (a link laid over it in another font covered
// "请下载"), and a click on "标准模板" offers the template for saving.
TEST_F(ImportWizardTest, TheTemplateLinkIsPartOfItsLineAndOffersTheTemplate) {
    auto dlg = FilePage();
    EXPECT_TRUE(dlg->LabelTips->text().contains(QStringLiteral("\">标准模板</a>")));
    EXPECT_TRUE(dlg->LabelTips->textInteractionFlags() & Qt::LinksAccessibleByMouse);
    const QStringList over = testkit::OverlappedSiblings(dlg->LabelTips);
    EXPECT_TRUE(over.isEmpty()) << over.join('\n').toStdString();
    (*ui)->ClearShown();
    // Raises the signal directly instead of aiming a click at the text. What was shown before has
    // been cleared, so a "save|" entry must come from the link.
    emit dlg->LabelTips->linkActivated(QStringLiteral("#"));
    const auto shown = (*ui)->Shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& l) { return l.rfind("save|", 0) == 0; }))
        << ::testing::PrintToString(shown);
}

TEST_F(ImportWizardTest, TheTemplateChoiceLeadsToTheFilePage) {
    auto dlg = std::make_unique<Tfrm_import_config>();
    dlg->SetColumns(NsrColumns().get());
    dlg->SetItemCaption("劳务报酬所得");
    dlg->ImportKey = "NSRJCXXZB";
    dlg->SetupChoicePage("", "202402");
    dlg->show();
    EXPECT_TRUE(dlg->RBtnWBSJ->Checked());
    EXPECT_EQ(dlg->btnOK->Caption().toStdString(), "下一步");
    EXPECT_FALSE(dlg->lblMBXZ->isHidden());
    // On the choice page the button reads 下一步 and leads to the file page; the dialog stays open.
    dlg->btnOKClick();
    EXPECT_EQ(dlg->pgcPages->currentWidget(), dlg->tsFile);
    // "导入" shows greyed until a file was read.
    EXPECT_FALSE(dlg->btnOK->isHidden());
    EXPECT_FALSE(dlg->btnOK->isEnabled());
    EXPECT_EQ(dlg->btnOK->Caption().toStdString(), "导入");
    ASSERT_TRUE(dlg->ChooseFile(Workbook("titles.xlsx", kTwoTitleRows)));
    EXPECT_FALSE(dlg->btnOK->isHidden());
    EXPECT_TRUE(dlg->btnOK->isEnabled());
    EXPECT_FALSE(dlg->btnPrevForm->isHidden());
    dlg->btnPrevFormClick();
    EXPECT_EQ(dlg->pgcPages->currentWidget(), dlg->tsChoice);
    EXPECT_EQ(dlg->btnOK->Caption().toStdString(), "下一步");
    // Going back forgets the file, so returning to the choice page does not leave an earlier file
    // selected.
    EXPECT_TRUE(dlg->UserFile().empty());
}

TEST_F(ImportWizardTest, TheTaxpayerImportDialogAnswersTheChosenWorkbook) {
    const std::string file = Workbook("people.xlsx", kTwoTitleRows);
    (*ui)->QueueText(file);
    bool ran = false;
    // Registered before the call, because ShowImportFileDialog does not return until its modal
    // loop ends; the callback presses the buttons from inside that loop.
    testkit::OnModal<Tfrm_import_config>([&](Tfrm_import_config* dlg) {
        ran = true;
        EXPECT_TRUE(dlg->btnPrevForm->isHidden());
        dlg->BtnBrowserClick();
        dlg->btnOKClick();
        // Should the confirmation be refused, the dialog is still open and the modal loop would
        // hang the test. Closing it lets the call return false, and the expectation below fails
        // instead.
        if (dlg->isVisible()) dlg->sBtnCloseClick();
    });
    int kind = -1;
    std::string chosen;
    EXPECT_TRUE(ShowImportFileDialog("人员信息", "NSRJCXXZB", kind, chosen, NsrColumns().get(), nullptr));
    // Guards against a call that returned without opening the dialog, in which case none of the
    // expectations in the callback would have run.
    EXPECT_TRUE(ran);
    EXPECT_EQ(kind, kImportFileExcel);
    // A workbook is imported from where it lies, so the path returned is the user's own and not
    // that of a copy.
    EXPECT_EQ(chosen, file);
    EXPECT_EQ(UserValue("DRXXGZ", "NSRJCXXZBEXCEL"), "0|工号|姓名|*证照类型|*证照号码");
    std::string rule;
    bool title = true;
    nsraccess::TaxNsrManager()->ReadImportRule(kImportFileExcel, rule, title);
    // The manager gives the rule back without the stored "0|", which comes out separately as the
    // title flag.
    EXPECT_EQ(rule, "工号|姓名|*证照类型|*证照号码");
}

TEST(StrGridViewer, AnEmptyGridRefusesAndTheListMovesWithinTheRow) {
    QWidget parent;
    auto* grid = new QTableWidget(2, 3, &parent);
    TStrGridViewer viewer(grid);
    EXPECT_FALSE(viewer.SelectCell(1, 1));
    // One text in column 0 of row 1 is enough for a grid of two rows to count as filled, so the
    // selections below are accepted.
    viewer.SetCell(0, 1, "a");
    int events = 0;
    viewer.OnComboChanged = [&](int, int, const std::string&, const std::string&) { ++events; };
    for (int c = 0; c < 3; ++c) {
        TDropBoxInfo* box = viewer.AddDropBox();
        box->Col = c;
        box->Row = 1;
        box->Items = {"x", "y"};
    }
    ASSERT_TRUE(viewer.SelectCell(2, 1));
    viewer.ComboKeyDown(Qt::Key_Right);
    // Column 2 is the last one, so Right neither moves nor closes the list.
    EXPECT_EQ(grid->currentColumn(), 2);
    // Leaving without an item chosen changes nothing.
    viewer.ComboExit();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(viewer.GetCell(2, 1), "");
    ASSERT_TRUE(viewer.SelectCell(0, 1));
    viewer.ComboKeyDown(Qt::Key_Left);
    EXPECT_EQ(grid->currentColumn(), 0);
    // Index 1 is "y". The index was -1 until now, because the cell's text "a" is not among the
    // items.
    viewer.Combo()->setCurrentIndex(1);
    viewer.ComboKeyDown(Qt::Key_Right);
    EXPECT_EQ(viewer.GetCell(0, 1), "y") << "moving on writes the chosen item";
    // Leaving column 0 is the one exit with a selected item. The list just opened in column 1 has
    // none, as its cell is empty.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(grid->currentColumn(), 1);
}

}  // namespace

namespace {

class TemplateDownloadTest : public ImportWizardTest {
protected:
    // A template workbook in the sub-application's help folder.
    std::string Template(const std::string& name, const Rows& rows) {
        // The help path is joined with a backslash, so the whole is converted before the file
        // system calls use it.
        std::string path = winsys::ToNativePath(globalvars::GetSubAppInfo()->GetHelpPath() + "zy\\" + name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Overwriting is asked for because a template of that name may already be there; copy_file
        // would otherwise fail on it.
        std::filesystem::copy_file(Workbook("t.xlsx", rows), path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }
    // Reads row 0 of the first sheet handed out by the service; a file that cannot be opened gives
    // an empty list, which then fails the comparison in the test. GetCellText takes the column
    // first.
    std::vector<std::string> HeaderOf(const std::string& file) {
        auto excel = svctest::NewHostService<svc::IExcelService>();
        std::vector<std::string> out;
        if (!excel->OpenFile(file)) return out;
        auto cells = excel->GetSheet()->GetCells();
        for (int c = 0; c < cells->GetColCount(); ++c) out.push_back(cells->GetCellText(c, 0));
        return out;
    }
};

TEST_F(TemplateDownloadTest, ThePersonTemplateIsCopiedUnderTheChosenNameWithItsEnding) {
    // Without the template the installation ships.
    std::filesystem::remove(winsys::ToNativePath(globalvars::GetSubAppInfo()->GetHelpPath() + "zy\\人员信息.xlsx"));
    auto dlg = FilePage();
    dlg->ModuleInfoDownload();
    EXPECT_EQ(Messages(), std::vector<std::string>{"模板文件不存在！"});
    (*ui)->ClearShown();
    Template("人员信息.xlsx", {{"工号", "姓名", "证照类型", "证照号码"}});
    dlg->ModuleInfoDownload();   // the save dialog cancelled
    EXPECT_TRUE(Messages().empty());
    (*ui)->QueueText(dir.file("我的人员"));
    dlg->ModuleInfoDownload();
    EXPECT_EQ(Messages(), std::vector<std::string>{"人员信息模板下载成功！"});
    // The chosen name had no ending, and the copy is found under the name with ".xlsx" added.
    EXPECT_EQ(HeaderOf(dir.file("我的人员.xlsx")), (std::vector<std::string>{"工号", "姓名", "证照类型", "证照号码"}));
}

TEST_F(TemplateDownloadTest, AFileInUseIsNamedAndKept) {
    Template("人员信息.xlsx", {{"工号"}});
    const std::string target = TextFile("busy.xlsx", "old");
    int fd = ::open(target.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // The lock belongs to this descriptor's own open of the file, so a lock attempted through
    // another open conflicts with it even within the same process. It has to be held until the
    // download has tried its target.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    auto dlg = FilePage();
    (*ui)->QueueText(target);
    dlg->ModuleInfoDownload();
    ::close(fd);
    EXPECT_EQ(Messages(), std::vector<std::string>{"\"" + target + "\"文件正在被使用，请先关闭该文件，再进行本操作。"});
    std::string bytes;
    ASSERT_TRUE(winsys::ReadFileBytes(target, bytes));
    // The old content shows that the refusal came before anything was written to the target.
    EXPECT_EQ(bytes, "old");
}

TEST_F(TemplateDownloadTest, AWageTemplateLosesTheColumnsTheSettingsHide) {
    auto wages = svcbase::GetTaxService()->GetTaxZCGZXJManager();
    ASSERT_TRUE(wages);
    Template(wages->GetItemCaption() + ".xlsx", {{"工号", "姓名", "通讯费", "收入额"}});
    auto dlg = std::make_unique<Tfrm_import_config>();
    dlg->SetManager(wages.get());
    dlg->SetItemCaption(wages->GetItemCaption());
    (*ui)->QueueText(dir.file("wage.XLSX"));
    dlg->ModuleInfoDownload();
    EXPECT_EQ(Messages(), std::vector<std::string>{wages->GetItemCaption() + "模板下载成功！"});
    // 通讯费 is gone and the columns after it move up, so 收入额 follows 姓名 directly. The name wage.XLSX
    // already has its ending in capitals and gets no second one.
    EXPECT_EQ(HeaderOf(dir.file("wage.XLSX")), (std::vector<std::string>{"工号", "姓名", "收入额"}));
}

// Only the stock-option list's own manager has the fixed mapping; the
// withholding report's managers, which handle the stock options among all
// their items, map their columns as every other list does.
TEST_F(ImportWizardTest, OnlyTheStockOptionListHasTheFixedMapping) {
    auto tax = svcbase::GetTaxService();
    ASSERT_TRUE(tax);
    const std::string file = Workbook("report.xlsx", {{"工号", "姓名", "证照类型", "证照号码", "收入额"},
                                                      {"001", "张三", "居民身份证", "110101199001011237", "100"}});
    // The same workbook goes to the three managers, so the differing answer comes from the manager
    // and not from the file.
    struct Case {
        svc::Ref<svc::ITaxItemManager> manager;
        bool fixed;
    } cases[] = {{tax->GetTaxKJSBManager_China(), false},
                 {tax->GetTaxKJSBManager_Foreign(), false},
                 {tax->GetTaxGPQQXQSRManager(), true}};
    for (auto& c : cases) {
        ASSERT_TRUE(c.manager);
        ASSERT_EQ(c.manager->Init(0), 0);
        SCOPED_TRACE(c.manager->GetItemCaption());
        auto dlg = FilePageOf(c.manager.get());
        ASSERT_TRUE(dlg->ChooseFile(file));
        EXPECT_EQ(dlg->FixedMapping(), c.fixed);
    }
}

// Every list that imports through the wizard finds its shipped template.
TEST_F(TemplateDownloadTest, EveryWizardListDownloadsTheTemplateTheInstallationShips) {
    auto tax = svcbase::GetTaxService();
    ASSERT_TRUE(tax);
    const std::vector<svc::Ref<svc::ITaxItemManager>> managers = {
        tax->GetTaxZCGZXJManager(), tax->GetTaxWJRYGZXJManager(), tax->GetTaxQNYCXJJManager(),
        tax->GetTaxNJLQManager(),   tax->GetTaxKJSBManager_China(), tax->GetTaxKJSBManager_Foreign()};
    int n = 0;
    for (const auto& m : managers) {
        ASSERT_TRUE(m);
        SCOPED_TRACE(m->GetItemCaption());
        (*ui)->ClearShown();
        auto dlg = std::make_unique<Tfrm_import_config>();
        dlg->SetManager(m.get());
        dlg->SetItemCaption(m->GetItemCaption());
        // Each list writes to a target of its own, so a file left by the one before cannot make
        // the check at the end succeed.
        const std::string target = dir.file("template" + std::to_string(++n) + ".xlsx");
        (*ui)->QueueText(target);
        dlg->ModuleInfoDownload();
        // The text shown to the user takes GetSDXMName(), not the item caption that the dialog was
        // given.
        EXPECT_EQ(Messages(), std::vector<std::string>{m->GetSDXMName() + "模板下载成功！"});
        EXPECT_TRUE(std::filesystem::is_regular_file(target));
    }
}

TEST_F(ImportWizardTest, AnEndingInCapitalsIsReadLikeItsSmallForm) {
    const std::string lower = Workbook("caps.xlsx", kTwoTitleRows);
    const std::string upper = dir.file("CAPS.XLSX");
    // Two files whose names differ in case alone need a file system that tells them apart; on
    // another one this copy would fail.
    std::filesystem::copy_file(lower, upper);
    auto dlg = FilePage();
    ASSERT_TRUE(dlg->ChooseFile(upper));
    EXPECT_EQ(dlg->FileKind, Tfrm_import_config::kExcel);
    EXPECT_EQ(dlg->MappingRow().size(), 4u);
}

TEST_F(ImportWizardTest, TheAnnualBonusOffersZeroBonusRowsWithoutTheCopyRow) {
    auto bonus = svcbase::GetTaxService()->GetTaxQNYCXJJManager();
    ASSERT_TRUE(bonus);
    auto dlg = std::make_unique<Tfrm_import_config>();
    // Read before SetupChoicePage, which moves the button up by 56 into the place of the hidden
    // copy row.
    const int templateTop = dlg->RBtnWBSJ->y();
    dlg->SetItemCaption(bonus->GetItemCaption());
    // An earlier month is passed in on purpose: even with one to copy from, this item does not
    // offer the copy.
    dlg->SetupChoicePage("2024年01月", "202402");
    EXPECT_TRUE(dlg->RBtnYGXX->Checked());
    EXPECT_EQ(dlg->RBtnYGXX->text().toStdString(), "  生成零奖金记录，用户手工修改");
    EXPECT_TRUE(dlg->RBtnYQYF->isHidden());
    EXPECT_TRUE(dlg->cbExistsYF->isHidden());
    EXPECT_EQ(dlg->RBtnWBSJ->y(), templateTop - 56);
    dlg->btnOKClick();
    EXPECT_EQ(dlg->Mode, "3");
}

}  // namespace

namespace {

// The number of colours in the grid's part of the dialog's picture: a grid
// with its letters, captions and data shows many, an empty frame one or two.
int ColoursIn(const QImage& image, const QRect& area) {
    // Looks at every second pixel in both directions, a quarter of the area, and stays within the
    // picture if the area reaches beyond it.
    std::set<QRgb> seen;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); y += 2)
        for (int x = area.left(); x <= area.right() && x < image.width(); x += 2) seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

TEST_F(ImportWizardTest, TheFilePageShowsTheWorkbookWithItsMappingRow) {
    auto dlg = FilePage();
    ASSERT_TRUE(dlg->ChooseFile(Workbook("titles.xlsx", kTwoTitleRows)));
    dlg->cbtnHasTitleLine->SetChecked(true);
    QApplication::processEvents();
    EXPECT_TRUE(dlg->StringGrid1->isVisible());
    EXPECT_EQ(dlg->focusWidget(), dlg->BtnBrowser);
    const QImage picture = dlg->grab().toImage();
    // The grid sits inside other widgets, so its corner is mapped into the dialog's coordinates,
    // those of the grabbed picture.
    const QRect grid(dlg->StringGrid1->mapTo(dlg.get(), QPoint(0, 0)), dlg->StringGrid1->size());
    EXPECT_GT(ColoursIn(picture, grid), 8) << "the grid shows letters, the mapping and the rows";
    HoldForPicture(*dlg);
}

// The wage wizard's file page refuses a file it cannot read once, naming
// the file and why, and keeps "导入" off until a file was read: also after
// a good file was loaded before.
TEST_F(ImportWizardTest, TheWageWizardRefusesAnUnreadableFileOnceAndKeepsImportOff) {
    auto wages = svcbase::GetTaxService()->GetTaxZCGZXJManager();
    ASSERT_TRUE(wages);
    // The manager may have been initialised already; Init runs here just when it has not.
    if (!wages->GetInited()) ASSERT_EQ(wages->Init(0), 0);
    const std::string good = Workbook("wages.xlsx", {{"工号", "姓名", "*证照类型", "*证照号码", "*本期收入"},
                                                     {"001", "张三", "居民身份证", "110101199003070010", "10000"}});
    std::string zipped;
    ASSERT_TRUE(winsys::ReadFileBytes(good, zipped));
    auto raw = [this](const std::string& name, const std::string& bytes) {
        const std::string path = dir.file(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    };
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"zero bytes", raw("empty.xls", "")},
        {"truncated", raw("cut.xlsx", zipped.substr(0, zipped.size() / 2))},
        {"a renamed text file", raw("text.xls", winsys::Utf8ToGbk("工号\t姓名\t证照号码\r\n001\t张三\t110101199003070010\r\n"))},
        {"an HTML page", raw("page.xls", "<html><body><table><tr><td>工号</td><td>姓名</td></tr>"
                                         "<tr><td>001</td><td>张三</td></tr></table></body></html>")},
    };
    // The second round loads a good file first, so the button is enabled beforehand and the
    // refusal has to switch it off again.
    for (const bool goodBefore : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (goodBefore ? " after a good file" : ""));
            auto dlg = std::make_unique<Tfrm_import_config>();
            dlg->SetManager(wages.get());
            dlg->SetColumns(wages->GetColumnInfos().get());
            dlg->SetItemCaption(wages->GetItemCaption());
            dlg->ImportKey = wages->GetImportRuleKey();
            dlg->SetupChoicePage("", "202402");
            dlg->show();
            QApplication::processEvents();
            dlg->RBtnWBSJ->SetChecked(true);
            // The handler is called directly after the choice is set, as a click on the button
            // would do, and btnOKClick then leads to the file page.
            dlg->ChoiceClick(dlg->RBtnWBSJ);
            dlg->btnOKClick();
            ASSERT_EQ(dlg->pgcPages->currentWidget(), dlg->tsFile);
            if (goodBefore) {
                ASSERT_TRUE(dlg->ChooseFile(good));
                ASSERT_TRUE(dlg->btnOK->isEnabled() && dlg->btnOK->isVisible());
            }
            (*ui)->ClearShown();
            EXPECT_FALSE(dlg->ChooseFile(c.file));
            EXPECT_TRUE(dlg->btnOK->isVisible()) << "导入 shows";
            EXPECT_FALSE(dlg->btnOK->isEnabled()) << "导入 stays off";
            // The read runs under the progress window, closed before the refusal.
            const auto all = Shown();
            // The expected order is the progress window's opening first, its "close" last but one
            // and the refusal last. Three entries are needed before the index size() - 2 makes
            // sense.
            ASSERT_GE(all.size(), 3u) << ::testing::PrintToString(all);
            EXPECT_EQ(all.front(), "show|正在处理文件，请稍等|100|进度");
            EXPECT_EQ(all[all.size() - 2], "close");
            const auto shown = Told();
            // With the progress window's entries taken out, one refusal must be left, and it names
            // the file.
            ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(Shown());
            EXPECT_NE(shown[0].find(c.file), std::string::npos) << shown[0];
            EXPECT_EQ(shown[0].find("2002018"), std::string::npos) << shown[0];
            // Pressing it does nothing more.
            dlg->btnOKClick();
            // The handler is called although the button is disabled, and even so it adds no
            // message and does not accept the dialog.
            EXPECT_EQ(Told().size(), 1u) << ::testing::PrintToString(Shown());
            EXPECT_NE(dlg->result(), QDialog::Accepted);
        }
    }
}

}  // namespace

namespace {
// The report an import wrote, named by the manager's last error.
std::string ImportReport(svc::IErrorInfo* errors) {
    // Error code 2 means that the message holds the path of the report file. Otherwise a text
    // starting with "no report" is returned, which makes the searches in the test fail with the
    // cause in view.
    if (!errors || errors->GetErrorCode() != 2) return "no report: " + (errors ? errors->GetErrorMsg() : std::string());
    std::ifstream in(errors->GetErrorMsg(), std::ios::binary);
    const std::string gbk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The report file is in GBK and the expected texts are UTF-8 literals.
    return winsys::GbkToUtf8(gbk);
}
}  // namespace

// The tick "导入的数据文件有标题行" on the file page decides what the import
// reads: ticked, the workbook's caption row is not data; not ticked, it is
// read as a row like the others (and refused). For the persons' import and
// for an income list's, each through the rule the page saved and the rule
// text the lists hand the manager.
TEST_F(ImportWizardTest, TheTitleLineTickDecidesWhetherTheCaptionRowIsRead) {
    const std::string file = Workbook("captions.xlsx", {{"工号", "姓名", "证照类型", "证照号码", "收入额"},
                                                        {"001", "张三", "居民身份证", "110101199003070010", "8000"},
                                                        {"002", "李四", "居民身份证", "110101199003070037", "9000"}});
    auto tax = svcbase::GetTaxService();
    ASSERT_TRUE(tax);
    svc::Ref<svc::ITaxItemManager> wages = tax->GetTaxZCGZXJManager();
    ASSERT_TRUE(wages);
    ASSERT_EQ(wages->Init(0), 0);
    auto nsr = nsraccess::TaxNsrManager();
    ASSERT_TRUE(nsr);
    // Each import as its list runs it: the file page, the rule it saved
    // read back, the manager's import of the rule text; the report.
    struct Kind {
        // The two imports differ in their manager, their items and the wording of the refusal, so
        // each brings its own functions and the loop below runs the same steps for both.
        const char* what;
        std::function<std::unique_ptr<Tfrm_import_config>()> page;
        std::function<void(std::string&, bool&)> readRule;
        std::function<svc::Ref<svc::IErrorInfo>(const std::string&)> import;
        const char* captionRowRefused;   // the caption row read as data
    } kinds[] = {
        {"persons", [&] { return FilePage(); },
         [&](std::string& rule, bool& title) { nsr->ReadImportRule(kImportFileExcel, rule, title); },
         [&](const std::string& param) {
             svc::Ref<svc::INsrItems> list = nsr->NewNsrItems();
             svc::Ref<svc::IImportInfo> info = nsr->NewImportInfo();
             info->SetFileName(file);
             info->SetFileType(1);
             info->SetImportColumns(param);
             EXPECT_EQ(nsr->ImportObjects(list, info.get(), true, nullptr), 0);
             return nsr->GetLastError();
         },
         "行:1 \r\n证照类型不能为空。"},
        {"wages", [&] { return FilePageOf(wages.get()); },
         [&](std::string& rule, bool& title) { wages->ReadImportRule(0, rule, title); },
         [&](const std::string& param) {
             svc::Ref<svc::ITaxItems> items = wages->CreateTaxItems();
             svc::Ref<svc::IImportInfo> info = wages->CreateImportInfo();
             info->SetFileName(file);
             info->SetFileType(1);
             info->SetImportColumns(param);
             EXPECT_EQ(wages->ImportObjects(items.get(), info.get(), nullptr, true), 0)
                 << wages->GetLastError()->GetErrorMsg();
             return wages->GetLastError();
         },
         "证照类型:证照类型"},
    };
    for (const Kind& kind : kinds)
        for (bool ticked : {true, false}) {
            SCOPED_TRACE(std::string(kind.what) + (ticked ? " ticked" : " not ticked"));
            auto dlg = kind.page();
            ASSERT_TRUE(dlg->ChooseFile(file));
            dlg->cbtnHasTitleLine->SetChecked(ticked);
            ASSERT_TRUE(dlg->Confirm());
            std::string rule;
            // Starts as the opposite of the expected value, so that a readRule which leaves the
            // flag alone is noticed.
            bool title = !ticked;
            kind.readRule(rule, title);
            EXPECT_EQ(title, ticked);
            // The flag and the rule read back are joined into the text that SetImportColumns
            // takes, so what the page saved is what the import acts on.
            const std::string report = ImportReport(kind.import(ImportRuleParam(title, rule)).get());
            // The workbook has a caption row and two persons: two rows are read with the tick,
            // three without it.
            EXPECT_NE(report.find(ticked ? "共读取[2]条信息" : "共读取[3]条信息"), std::string::npos) << report;
            // The refusal of the caption row must be missing when ticked and present when not, so
            // one comparison with ticked covers both cases.
            EXPECT_EQ(report.find(kind.captionRowRefused) == std::string::npos, ticked) << report;
        }
}
