// Error information, column descriptions, paging and the parameter objects.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "subapp/services/globevault/column_info.h"
#include "subapp/services/globevault/error_info.h"
#include "subapp/services/globevault/file_keys.h"
#include "subapp/services/globevault/page_info.h"
#include "subapp/services/globevault/param_infos.h"
#include "subapp/services/globevault/tests/fakes.h"
#include "subapp/services/svcbase/items.h"
#include "subapp/services/svcbase/service_locator.h"

using namespace globevault;

// The table walks both sides of the limit between the two kinds of text. A filled message is shown
// as it stands for codes below 1000000, negative ones included, so 999999 with "x" gives "x". From
// 1000000 on, or with an empty message as for code 5, the user gets the general sentence with the
// number in brackets.
TEST(ErrorInfo, TextForTheUserByNumber) {
    auto e = NewErrorInfo();
    EXPECT_EQ(e->GetErrorCode(), 0);
    EXPECT_EQ(e->GetErrorMsg(), "");
    EXPECT_EQ(e->GetErrorText(), "系统处理失败，请联系服务商。错误代码[0]");
    // Clear leaves code 1, not the 0 of a new object, so a cleared object can be told from one
    // that was never used.
    e->Clear();
    EXPECT_EQ(e->GetErrorCode(), 1);
    EXPECT_EQ(e->GetErrorText(), "系统处理失败，请联系服务商。错误代码[1]");
    struct Case {
        int code;
        const char* msg;
        const char* text;
    } cases[] = {
        {1, "没有可处理的数据！", "没有可处理的数据！"},
        {999999, "x", "x"},
        {1000000, "x", "系统处理失败，请联系服务商。错误代码[1000000]"},
        {1000002, "执行数据库操作失败，请联系服务商。", "系统处理失败，请联系服务商。错误代码[1000002]"},
        {-1, "neg", "neg"},
        {5, "", "系统处理失败，请联系服务商。错误代码[5]"},
    };
    for (auto& c : cases) {
        e->SetError(c.code, c.msg);
        EXPECT_EQ(e->GetErrorText(), c.text) << c.code;
        // The stored message stays readable even where the user's text replaces it, so nothing is
        // lost for logs or support.
        EXPECT_EQ(e->GetErrorMsg(), c.msg);
    }
}

TEST(ErrorInfo, AssignAndFormat) {
    auto a = NewErrorInfo();
    a->SetError(2, "/tmp/report.~tmp");
    auto b = NewErrorInfo();
    b->SetError(7, "old");
    // Assign copies code and message over the old pair; the 7 and "old" set before show that
    // neither survives.
    b->Assign(a.get());
    EXPECT_EQ(b->GetErrorCode(), 2);
    EXPECT_EQ(b->GetErrorMsg(), "/tmp/report.~tmp");
    // Each %s takes the next value of the list in order, so the number of values must fit the
    // format. The square brackets are plain text.
    b->SetErrorFmt(2002023, "纳税人[%s]证照号码[%s]状态不能为[非正常]。", {std::string("张三"), std::string("110")});
    EXPECT_EQ(b->GetErrorMsg(), "纳税人[张三]证照号码[110]状态不能为[非正常]。");
    // A format that does not fit its values stores nothing.
    EXPECT_THROW(b->SetErrorFmt(9, "%d", {std::string("x")}), std::invalid_argument);
    // The code is still the one of the successful call. Formatting therefore has to finish before
    // code or message is changed.
    EXPECT_EQ(b->GetErrorCode(), 2002023);
}

using gvtest::LogCapture;

// SetError writes one UpdateError line when its message is not empty. SetErrorCode and SetErrorMsg
// change the object without logging, so of the four calls below one leaves a trace.
TEST(ErrorInfo, ATextGoesToTheDebugLogAndAnEmptyOneDoesNot) {
    LogCapture log;
    auto debugger = svcbase::GetDebugger();
    ASSERT_TRUE(debugger);
    // The flag belongs to the debugger that the locator hands out, not to this test, so its old
    // value is kept here and put back before the log is judged.
    bool was = debugger->DebugOn();
    debugger->SetDebugOn(true);
    auto e = NewErrorInfo();
    e->SetError(1, "没有可处理的数据！");
    e->SetError(3, "");
    e->SetErrorCode(4);
    e->SetErrorMsg("不记录");
    debugger->SetDebugOn(was);
    std::string text = log.Text();
    EXPECT_NE(text.find("UpdateError:没有可处理的数据！"), std::string::npos) << text;
    EXPECT_EQ(text.find("UpdateError:不记录"), std::string::npos);
    size_t lines = 0;
    // The search goes on from p + 1, one past the start of the last hit; starting at p again would
    // find the same hit for ever.
    for (size_t p = text.find("UpdateError:"); p != std::string::npos; p = text.find("UpdateError:", p + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << text;
}

namespace {
// Wraps the column elements in the declaration and root element of a definition file; an empty
// body gives a well-formed document without columns.
std::string Doc(const std::string& body) { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Columns>" + body + "</Columns>"; }
}  // namespace

// The three columns cover the loose spellings the reader accepts. Outer blanks of a caption are
// trimmed, "1", "true", "TRUE" and "2" count as true, "0", "yes" and a missing attribute as false,
// and a width that is no number becomes 0.
TEST(ColumnInfos, LoadsAttributesAsTheFilesWriteThem) {
    testkit::ScratchDir dir;
    // LoadDocument is called on the class itself, hence the plain pointer. The Ref on the next
    // line holds the object for the rest of the test, so the pointer must not be used beyond it.
    auto* raw = new TColumnInfos();
    svc::Ref<svc::IColumnInfos> keep(raw);
    TColumnInfos& list = *raw;
    list.LoadDocument(dir.write("a.xml", Doc(
        "<C Caption=' 姓名 ' Fix='1' Visible='true' Width='abc' PropName='XM' FieldName='XM' ColumnType='$C'/>"
        "<C Caption='收入额' Editable='0' Width='80' IsMust='TRUE' FieldKey='2' FieldDef='0.00'/>"
        "<C Caption='备注' Editable='yes'/>")));
    ASSERT_EQ(list.GetCount(), 3);
    auto c = list.GetItem(0);
    EXPECT_EQ(c->GetCaption(), "姓名");
    EXPECT_TRUE(c->GetFix());
    EXPECT_TRUE(c->GetVisible());
    EXPECT_EQ(c->GetWidth(), 0);
    // A leading dollar sign marks a hexadecimal number: $C is 12.
    EXPECT_EQ(c->GetColumnType(), 12);
    EXPECT_FALSE(c->GetEditable());
    auto d = list.GetItem(1);
    EXPECT_EQ(d->GetWidth(), 80);
    EXPECT_TRUE(d->GetIsMust());
    EXPECT_TRUE(d->GetFieldKey());
    EXPECT_EQ(d->GetFieldDef(), "0.00");
    EXPECT_FALSE(d->GetEditable());
    EXPECT_FALSE(list.GetItem(2)->GetEditable());
    list.LoadDocument(dir.write("b.xml", Doc("")));
    EXPECT_EQ(list.GetCount(), 3);  // LoadDocument appends; Init clears first
}

// Lookups by caption, property and field must agree with the list after Add, SetItem, Remove and
// Clear. A search without a hit gives -1 for an index and an empty string for a name.
TEST(ColumnInfos, LookupsFollowChangesAndTheLastEqualKeyWins) {
    svc::Ref<svc::IColumnInfos> list(new TColumnInfos());
    // Builds a column in which just the caption, property name and field name differ; the
    // remaining arguments are fixed filler for these lookups.
    auto mk = [](const char* cap, const char* prop, const char* field) {
        auto c = NewColumnInfo();
        c->Init(cap, true, false, false, true, true, 0, prop, field, 0, "", 0, false, 100, false, "");
        return c;
    };
    list->Add(mk("工号", "GH", "GH").get());
    list->Add(mk("姓名", "XM", "XM").get());
    EXPECT_EQ(list->IndexOfCaption("姓名"), 1);
    list->Add(mk("姓名", "XM2", "XM2").get());
    // Positions 1 and 2 now carry the same caption. The later one answers, and the field name
    // below comes from that same column.
    EXPECT_EQ(list->IndexOfCaption("姓名"), 2);
    EXPECT_EQ(list->FieldNameOfCaption("姓名"), "XM2");
    list->SetItem(0, mk("员工号", "GH", "GH").get());
    EXPECT_EQ(list->IndexOfCaption("员工号"), 0);
    EXPECT_EQ(list->IndexOfCaption("工号"), -1);
    // Names are compared with their case: "GH" is in the list, "gh" is not.
    EXPECT_EQ(list->IndexOfPropName("gh"), -1);
    EXPECT_EQ(list->CaptionOfField("none"), "");
    auto copy = svc::Ref<svc::IColumnInfos>(new TColumnInfos());
    copy->Assign(list.get());
    ASSERT_EQ(copy->GetCount(), 3);
    // Assign builds new column objects with equal content, so changing a column of the copy does
    // not reach the source list.
    EXPECT_NE(copy->GetItem(0).get(), list->GetItem(0).get());
    EXPECT_EQ(copy->GetItem(0)->GetCaption(), "员工号");
    // Remove returns the position the column had. XM2 then moves from 2 to 1, and the lookup has
    // to follow the shift.
    EXPECT_EQ(list->Remove(list->GetItem(1).get()), 1);
    EXPECT_EQ(list->IndexOfPropName("XM2"), 1);
    list->Clear();
    // Access by position has no empty answer as the name lookups do: it throws on an empty list
    // and on a negative index.
    EXPECT_THROW(list->First(), std::out_of_range);
    EXPECT_THROW(list->GetItem(-1), std::out_of_range);
}

class ColumnFileTest : public gvtest::HubTest {};

// One list object and one path serve every attempt, so a count of 0 after the wrong key shows that
// the two columns of the earlier load were dropped and not left standing.
TEST_F(ColumnFileTest, InitDeciphersTheFileAndReportsAFailure) {
    std::string plain = dir.write("plain.xml", Doc("<C Caption='A' PropName='PA'/><C Caption='B'/>"));
    std::string enc = dir.file("ZCGZXJ.dat");
    ASSERT_TRUE(gvtest::FakeEncrypt(plain, enc, DataFileKey()));
    svc::Ref<svc::IColumnInfos> list(new TColumnInfos());
    EXPECT_TRUE(list->Init(enc));
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->PropNameOfCaption("A"), "PA");
    // A file enciphered with another key does not decipher: empty list.
    ASSERT_TRUE(gvtest::FakeEncrypt(plain, enc, "other"));
    EXPECT_FALSE(list->Init(enc));
    EXPECT_EQ(list->GetCount(), 0);
    // A missing file is reported through the return value, like a failed deciphering, and not by
    // an exception.
    EXPECT_FALSE(list->Init(dir.file("missing.dat")));
    // A malformed document keeps the columns read before nothing: still false.
    ASSERT_TRUE(gvtest::FakeEncrypt(dir.write("bad.xml", "<Columns><C Caption='x'>"), enc, DataFileKey()));
    EXPECT_FALSE(list->Init(enc));
}

// A definition without columns is a success with an empty list, while a failed deciphering also
// ends empty. Callers therefore have to look at the return value, not at the count.
TEST_F(ColumnFileTest, AnEmptyDefinitionLoadsNoColumnsAndAFailedDecipheringIsLogged) {
    std::string enc = dir.file("Empty.dat");
    ASSERT_TRUE(gvtest::FakeEncrypt(dir.write("empty.xml", Doc("")), enc, DataFileKey()));
    svc::Ref<svc::IColumnInfos> list(new TColumnInfos());
    // The entry added beforehand shows that Init clears the list even when the file brings nothing
    // to replace it.
    list->Add(NewColumnInfo().get());
    EXPECT_TRUE(list->Init(enc));
    EXPECT_EQ(list->GetCount(), 0);

    // Capturing starts after the successful load, so the text searched below belongs to the
    // failing one.
    LogCapture log;
    ASSERT_TRUE(gvtest::FakeEncrypt(dir.write("one.xml", Doc("<C Caption='A'/>")), enc, "other"));
    EXPECT_FALSE(list->Init(enc));
    EXPECT_EQ(list->GetCount(), 0);
    std::string text = log.Text();
    // The log has to name the file in brackets, because the return value alone does not say which
    // definition could not be read.
    EXPECT_NE(text.find("[" + enc + "]"), std::string::npos) << text;
    EXPECT_NE(text.find("[TColumnInfos.Init]系统异常，解密失败！"), std::string::npos) << text;
}

// Init is run once for each way it can end: loaded, wrong key, malformed text, missing file. The
// demand on the plain files is the same for all four, so cleaning up must not depend on success.
TEST_F(ColumnFileTest, DecipheredDefinitionsArePrivateAndNeverOutliveTheLoad) {
    std::string good = dir.file("good.dat"), otherKey = dir.file("other.dat"), malformed = dir.file("bad.dat");
    std::string plain = dir.write("plain.xml", Doc("<C Caption='A' PropName='PA'/>"));
    ASSERT_TRUE(gvtest::FakeEncrypt(plain, good, DataFileKey()));
    ASSERT_TRUE(gvtest::FakeEncrypt(plain, otherKey, "other"));
    ASSERT_TRUE(gvtest::FakeEncrypt(dir.write("bad.xml", "<Columns><C"), malformed, DataFileKey()));
    const struct {
        std::string file;
        bool loads;
    } cases[] = {{good, true}, {otherKey, false}, {malformed, false}, {dir.file("missing.dat"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The record of plain files is shared by the cases and is emptied first, so each check
        // sees the files of its own load.
        gvtest::TheWorld().plainFiles.clear();
        svc::Ref<svc::IColumnInfos> list(new TColumnInfos());
        EXPECT_EQ(list->Init(c.file), c.loads);
        gvtest::ExpectPlainFilesPrivateAndGone();
    }
}

namespace {
// Returns a list of n new objects. Error objects serve as filler, since the paging tests look at
// counts and not at content.
svc::Ref<svc::IItems> Numbers(int n) {
    svc::Ref<svc::IItems> items(new svcbase::TItems());
    for (int i = 0; i < n; ++i) items->Add(NewErrorInfo().get());
    return items;
}
}  // namespace

// The page count is rounded up: 2500 records at 1000 a page give 3 pages with 500 on the last,
// 2000 give exactly 2 full ones, and no records give 0 pages.
TEST(PageInfo, PagesOfAList) {
    struct Case {
        int items, size, pages, lastPageItems;
    } cases[] = {{2500, 1000, 3, 500}, {2000, 1000, 2, 1000}, {1, 1000, 1, 1}, {0, 1000, 0, 0}};
    for (auto& c : cases) {
        svc::Ref<svc::IPageInfo> p(new TPageInfo());
        auto items = Numbers(c.items);
        ASSERT_EQ(p->InitWithOwnPage(items.get(), c.size), 0);
        EXPECT_EQ(p->GetPageCount(), c.pages) << c.items;
        p->GotoPage(c.pages);
        EXPECT_EQ(p->GetPageItems()->GetCount(), c.lastPageItems) << c.items;
        // With no pages the index is 0, and the position counts as first and last at once, so a
        // view can switch off both directions.
        if (c.items == 0) {
            EXPECT_EQ(p->GetPageIndex(), 0);
            EXPECT_TRUE(p->IsLastPage());
            EXPECT_TRUE(p->IsFirstPage());
        }
    }
}

// A requested index is moved into the range from 1 to the page count instead of being refused: 0
// and -5 become 1, and 99 becomes 3.
TEST(PageInfo, IndexBoundsSizeAndLaterChanges) {
    svc::Ref<svc::IPageInfo> p(new TPageInfo());
    auto items = Numbers(2500);
    svc::Ref<svc::IItems> page(new svcbase::TItems());
    ASSERT_EQ(p->Init(items.get(), page.get(), 1000), 0);
    EXPECT_EQ(p->GetPageIndex(), 0);  // no page chosen yet: the first is shown
    EXPECT_EQ(p->GetPageItems()->GetCount(), 1000);
    // Leaving page 1 first makes the next check meaningful, since the index has to come back from
    // 2.
    p->SetPageIndex(2);
    p->SetPageIndex(0);
    EXPECT_EQ(p->GetPageIndex(), 1);
    p->SetPageIndex(-5);
    EXPECT_EQ(p->GetPageIndex(), 1);
    p->SetPageIndex(99);
    EXPECT_EQ(p->GetPageIndex(), 3);
    p->SetPageIndex(2);
    // A false result does not mean that the move failed: the index did go from 2 to 3.
    EXPECT_FALSE(p->NextPage());  // now on the last page
    EXPECT_EQ(p->GetPageIndex(), 3);
    EXPECT_TRUE(p->PriorPage());
    EXPECT_EQ(p->GetPageIndex(), 2);
    p->GotoPage(3);
    EXPECT_EQ(p->GetPageItems()->GetCount(), 500);
    for (int i = 0; i < 10; ++i) items->Add(NewErrorInfo().get());
    // The page follows its record list: 2510 records less the 2000 on the first two pages leave
    // 510.
    EXPECT_EQ(p->GetPageItems()->GetCount(), 510);  // no page change needed
    p->SetPageSize(0);
    // A page size below 1 is raised to 1, which keeps the division for the page count defined.
    EXPECT_EQ(p->GetPageSize(), 1);
    // The list handed to Init is itself filled and returned, so a caller may keep its own
    // reference to it.
    EXPECT_EQ(page.get(), p->GetPageItems().get());
}

// The page object listens to the record list, and its end must cut that tie; a later Add would
// otherwise call into a destroyed object.
TEST(PageInfo, AListOutlivesItsPageAndAMissingListFails) {
    auto items = Numbers(3);
    {
        svc::Ref<svc::IPageInfo> p(new TPageInfo());
        ASSERT_EQ(p->InitWithOwnPage(items.get(), 2), 0);
    }
    items->Add(NewErrorInfo().get());  // must not reach the freed page object
    EXPECT_EQ(items->GetCount(), 4);
    svc::Ref<svc::IPageInfo> p(new TPageInfo());
    EXPECT_EQ(p->Init(nullptr, nullptr, 10), -1);
    // The number is above the limit for own messages, so the user would see the general text.
    EXPECT_EQ(p->GetLastError()->GetErrorCode(), 1000001);
    // After a failed Init the object still answers, with no records.
    EXPECT_EQ(p->GetRecordCount(), 0);
}

// Clear differs between the kinds. Export info needs an item list, throws without one, empties
// that list and keeps it attached. Print info lets go of its list and keeps the preview setting.
TEST(ParamInfos, ClearAndItemLists) {
    svc::Ref<svc::IExportInfo> e(new TExportInfo());
    EXPECT_EQ(e->GetIntParam(), 0);
    EXPECT_THROW(e->Clear(), std::logic_error);
    auto items = Numbers(2);
    e->SetItems(items.get());
    e->SetFileName("a.xlsx");
    e->Clear();
    // The caller's own list is emptied, because the export info holds that very object and not a
    // copy.
    EXPECT_EQ(items->GetCount(), 0);
    EXPECT_EQ(e->GetItems().get(), items.get());
    // A new object starts at 0 but a cleared one holds -1, so the two states can be told apart.
    EXPECT_EQ(e->GetIntParam(), -1);
    EXPECT_EQ(e->GetFileName(), "");
    svc::Ref<svc::IImportInfo> i(new TImportInfo());
    EXPECT_EQ(i->GetFileType(), 0);
    svc::Ref<svc::IPrintInfo> pr(new TPrintInfo());
    pr->SetPreview(1);
    pr->SetItems(items.get());
    pr->Clear();
    EXPECT_EQ(pr->GetPreview(), 1);
    EXPECT_EQ(pr->GetIntParam(), -1);
    EXPECT_FALSE(pr->GetItems());
}

// A null entry keeps its place, so the real column is found at 1. It has no caption, and a search
// for an empty caption must not hit it.
TEST(ColumnInfos, ANullEntryNeverBreaksTheLookups) {
    svc::Ref<svc::IColumnInfos> list(new TColumnInfos());
    list->Add(nullptr);
    auto c = NewColumnInfo();
    c->Init("姓名", true, false, false, true, true, 0, "XM", "XM", 0, "", 0, false, 100, false, "");
    list->Add(c.get());
    EXPECT_EQ(list->IndexOfCaption("姓名"), 1);
    EXPECT_EQ(list->IndexOfCaption(""), -1);
    EXPECT_EQ(list->PropNameOfField("XM"), "XM");
}
