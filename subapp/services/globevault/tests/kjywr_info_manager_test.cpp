// The withholding-agent manager on a keyed database: the agent list by
// code and identifier, departments added in one transaction, the texts of
// the company list's columns, and the export's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/sb_info.h"
#include "contracts/services/text_service.h"
#include "platform/winsys/paths.h"
#include "subapp/services/globevault/column_info.h"
#include "subapp/services/globevault/hub_parts.h"
#include "subapp/services/globevault/kjywr_info.h"
#include "subapp/services/globevault/kjywr_info_manager.h"
#include "subapp/services/globevault/param_infos.h"
#include "subapp/services/globevault/tests/fake_period.h"
#include "subapp/services/globevault/tests/fakes.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/testing/host_scripts.h"

// A text-table service that keeps its cells and writes them as lines of
// TAB-separated texts.
namespace kjywrtest {
// One object plays both the service and its cell table, so whatever the export writes through
// GetCells is what SaveToFile puts out.
class FakeTextService final : public svcbase::TBusinessObject,
                              public virtual svc::ITextService,
                              public virtual svc::ICells {
    SVC_CLASS(FakeTextService, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITextService, svc::ICells)
public:
    void Reset() override { cells_.clear(); }
    bool OpenFile(const std::string&) override { return false; }
    // Gives another reference to this same object, which keeps the service alive as long as the
    // cells are held.
    svc::Ref<svc::ICells> GetCells() override { return svc::Ref<svc::ICells>(this); }
    bool SaveToFile(const std::string& fileName) override {
        std::string text;
        for (auto& row : cells_) {
            // The TAB goes before every cell but the first, so a row of "a" and "b" becomes "a",
            // TAB, "b" and a line end, without a trailing TAB.
            for (size_t c = 0; c < row.size(); ++c) text += (c ? "\t" : "") + row[c];
            text += "\n";
        }
        return winsys::WriteFileAtomic(fileName, text);
    }
    std::string GetErrorText() override { return {}; }
    int GetRowCount() override { return int(cells_.size()); }
    int GetColCount() override { return 0; }
    bool IsRowEmpty(int) override { return false; }
    std::string GetCellText(int, int) override { return {}; }
    // The column comes first, then the row, both counted from 0 and never negative. The table
    // grows as needed: SetCellText(2, 0, "x") on an empty table makes one row of three cells, the
    // first two empty.
    void SetCellText(int col, int row, const std::string& text) override {
        if (int(cells_.size()) <= row) cells_.resize(row + 1);
        if (int(cells_[row].size()) <= col) cells_[row].resize(col + 1);
        cells_[row][col] = text;
    }
    // std::to_string writes six decimals, so 1.5 is kept as "1.500000".
    void SetCellFloat(int col, int row, double v) override { SetCellText(col, row, std::to_string(v)); }
    void Clear() override { cells_.clear(); }

private:
    std::vector<std::vector<std::string>> cells_;
};
inline const svcbase::PropList& FakeTextService::StaticProps() { return Inherited::StaticProps(); }
}  // namespace kjywrtest

namespace {

using globevault::TKjywrInfo;
using globevault::TKjywrInfoManager;
using gvtest::TheWorld;

// Runs the manager on the hub's connection to a fresh keyed database, with an agent record the
// test supplies and a fake in place of the SBInfo part.
class KjywrManager : public gvtest::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // Set before anything asks the hub for its connection, since Con() and the manager both
        // work through the hub.
        TheWorld().portalConnection = MakeDatabase(dir.file("portal.db"), "pk");
        // These fields are static and keep the values of earlier tests unless they are set here.
        gvtest::FakeSBInfo::month.clear();
        gvtest::FakeSBInfo::withholdingMonth = "202611";
        globevault::RegisterHubPart(globevault::part::kSBInfo, [] {
            return svc::Ref<svc::IInterface>(static_cast<svc::ISBInfo*>(new gvtest::FakeSBInfo()));
        });
        // The hub gets only the bare pointer, so the fixture holds its own reference for the whole
        // test.
        current = svc::Ref<TKjywrInfo>(new TKjywrInfo(true));
        GV()->SetKjywrInfo(current.get());
        manager = svc::Ref<TKjywrInfoManager>(new TKjywrInfoManager());
    }
    void TearDown() override {
        // Taken down in reverse: the manager goes first, then the hub lets go of the record, and
        // only then is the fixture's own reference dropped. The hub itself is still needed until
        // the base tear-down.
        manager.reset();
        globevault::RegisterHubPart(globevault::part::kSBInfo, nullptr);
        if (auto hub = GV()) hub->SetKjywrInfo(nullptr);
        current.reset();
        HubTest::TearDown();
    }
    svc::Ref<svc::IDBMechanism> Con() { return GV()->GetDKDJConnection(); }
    // A failing statement leaves only this helper; the test is marked as failed and continues.
    void Exec(const std::string& sql, dormath::Params params = {}) {
        auto cmd = Con()->NewCommand();
        ASSERT_TRUE(cmd->ExecSQL(sql, std::move(params))) << cmd->GetLastError();
    }
    std::string Cell(const std::string& sql, dormath::Params params = {}) {
        auto q = Con()->NewQuery();
        if (!q->OpenSQL(sql, std::move(params))) return "<error>";
        return q->Eof() ? "<none>" : q->GetFields()->GetField(0)->AsString();
    }
    // A registered company (its row and its own department row).
    void Company(int id, const std::string& code, const std::string& oldCode = "", int sbms = 2) {
        // The code serves as taxpayer number as well, and the previous code stays empty unless
        // given.
        Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, NSRSBH, KJYWRBM_OLD) VALUES(?, ?, ?, ?, ?)",
             {int64_t(id), code, std::string("公司") + code, code, oldCode});
        // The company's own row in the department table has an empty department number, the
        // department switch off and the valid mark on. The manager has to find a company through
        // this row before it can add a department.
        Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, FBMSBSFQY, BMBH, BMMC, SBMS, YXBZ) VALUES(?, ?, 0, '', '', ?, 1)",
             {int64_t(id), code, int64_t(sbms)});
    }
    svc::Ref<TKjywrInfo> current;
    svc::Ref<TKjywrInfoManager> manager;
};

// Adding the first department does two things: it inserts the row and sets FBMSBSFQY to 1 on all
// rows of that company. Identifiers are shared by all companies, so the new row gets 9, after the
// 8 of the other company.
TEST_F(KjywrManager, AddsADepartmentRowAndSwitchesTheCompanyToDepartments) {
    Company(3, "91310000AAA", "", 4);
    Company(8, "91310000BBB");
    ASSERT_EQ(manager->addBMInfo("91310000AAA", "D01", "销售部"), 0) << manager->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Cell("SELECT KJYWRID FROM KJYWRXXBMFB WHERE BMBH = 'D01'"), "9");   // the highest + 1
    // Taken over from the company's own row; that is why this company was given 4 and not the
    // helper's default of 2.
    EXPECT_EQ(Cell("SELECT SBMS FROM KJYWRXXBMFB WHERE BMBH = 'D01'"), "4");
    // Two rows: the company's own and the new department, both switched.
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM KJYWRXXBMFB WHERE KJYWRBM = '91310000AAA' AND FBMSBSFQY = 1"), "2");
    EXPECT_EQ(Cell("SELECT FBMSBSFQY FROM KJYWRXXBMFB WHERE KJYWRID = 8"), "0");
    // A code that differs only in letter case is another department.
    EXPECT_EQ(manager->addBMInfo("91310000AAA", "d01", "采购部"), 0);
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM KJYWRXXBMFB WHERE KJYWRBM = '91310000AAA'"), "3");
}

TEST_F(KjywrManager, RefusedDepartmentsLeaveTheTableAsItWas) {
    Company(3, "91310000AAA");
    // Takes D01, so that the second case below meets an existing number.
    ASSERT_EQ(manager->addBMInfo("91310000AAA", "D01", "销售部"), 0);
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string code;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"no such company", [] {}, "91310000ZZZ", "不存在当前税号对应的企业信息。"},
        {"department code taken", [] {}, "91310000AAA", "部门编号已经存在！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        EXPECT_EQ(manager->addBMInfo(c.code, "D01", "又一个"), -1);
        EXPECT_EQ(manager->GetLastError()->GetErrorCode(), 1);
        EXPECT_EQ(manager->GetLastError()->GetErrorMsg(), c.text);
        // Still the company's own row and the first D01: a refusal inserts nothing.
        EXPECT_EQ(Cell("SELECT COUNT(*) FROM KJYWRXXBMFB"), "2");
    }
}

// The insertion succeeds and the following update fails, so the new row must be rolled back with
// it. Otherwise the department would exist while its company is not switched to departments.
TEST_F(KjywrManager, FailedSwitchTakesTheNewDepartmentRowBack) {
    Company(3, "91310000AAA");
    // The trigger aborts updates only, which lets the insertion through and stops exactly the
    // second step.
    Exec("CREATE TRIGGER KJYWR_NO_SWITCH BEFORE UPDATE ON KJYWRXXBMFB BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_EQ(manager->addBMInfo("91310000AAA", "D01", "销售部"), -1);
    EXPECT_EQ(manager->GetLastError()->GetErrorMsg(), "更新部门信息失败！");
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM KJYWRXXBMFB WHERE BMBH = 'D01'"), "0");
    // The failing path must also end the transaction, or the connection would carry it into the
    // next statement.
    EXPECT_FALSE(Con()->InTransaction());
}

// A company is found by its present code or its previous one, and an empty code means no
// restriction. With onlyValid set, a company whose YXBZ is 0 is left out: 91310000XYZ gives
// nothing with it and identifier 4 without it.
TEST_F(KjywrManager, FindsCompaniesByCurrentAndPreviousCode) {
    Company(3, "91310000NEW", "91310000OLD");
    Company(4, "91310000XYZ");
    Exec("UPDATE KJYWRXXBMFB SET YXBZ = 0 WHERE KJYWRID = 4");
    struct Case {
        std::string code;
        bool onlyValid;
        std::vector<int> ids;
    };
    const std::vector<Case> cases = {
        {"91310000NEW", true, {3}}, {"91310000OLD", true, {3}}, {"91310000XYZ", true, {}},
        {"91310000XYZ", false, {4}}, {"", false, {3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code + (c.onlyValid ? " valid" : " all"));
        svc::Ref<svc::IKjywrInfos> list;
        ASSERT_EQ(manager->LoadAllKjywrInfosByDKDJ(list, c.code, c.onlyValid), 0);
        std::vector<int> ids;
        for (int i = 0; i < list->GetCount(); ++i) ids.push_back(list->Get(i)->GetKJYWRID());
        // Sorted first, so the test does not depend on the order in which the database returns the
        // rows.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
    }
}

// From "5,5,99" one entry remains: the repeated 5 is taken once and 99, which has no row, is
// passed over without an error. A part that is no number, as in "5,x", makes the whole call fail.
TEST_F(KjywrManager, LoadsEachIdentifierOnceAndSkipsUnregisteredOnes) {
    Company(5, "91310000FIVE");
    ASSERT_EQ(manager->LoadAllKjywrInfos("5,5,99"), 0) << manager->GetLastError()->GetErrorMsg();
    auto list = manager->GetKjywrInfos();
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->Get(0)->GetKJYWRBM(), "91310000FIVE");
    // The second argument is put on both sides of each identifier; the first separates them and so
    // does not appear with a single one.
    EXPECT_EQ(manager->GetKJYWRIDText(",", "'"), "'5'");
    EXPECT_EQ(manager->LoadAllKjywrInfos("5,x"), -1);
    EXPECT_EQ(manager->GetLastError()->GetErrorCode(), 1000001);
}

// The -1 tells an empty table from one that holds identifiers.
TEST_F(KjywrManager, HighestIdentifierIsMinusOneForAnEmptyTable) {
    EXPECT_EQ(manager->GetMaxKJYWRID(), -1);
    Company(12, "91310000C12");
    EXPECT_EQ(manager->GetMaxKJYWRID(), 12);
}

TEST_F(KjywrManager, IdentifierCounterCountsTheOrderedTail) {
    // Three ascending identifiers give 3, while {1, 0} gives 1 although it has two entries,
    // because the order breaks before the last. An empty list also gives 1, not 0.
    const std::vector<std::pair<std::vector<int>, int>> cases = {{{1, 2, 3}, 3}, {{1, 0}, 1}, {{7}, 1}, {{}, 1}};
    for (const auto& [ids, want] : cases) {
        auto list = manager->NewKjywrInfos();
        for (int id : ids) list->Add(manager->NewKjywrInfoByID(id).get());
        manager->SetKjywrInfos(list.get());
        EXPECT_EQ(manager->GetIDCounter(), want) << ids.size();
    }
}

// The column type decides how a value is written, and what stands in for a property that the
// record does not have: "0" for type 1, "0.00" for type 2 and nothing for type 6. A caption
// without a column gives an empty text.
TEST_F(KjywrManager, ColumnTextsFollowTheColumnType) {
    auto add = [&](const std::string& caption, int type, const std::string& prop) {
        svc::Ref<svc::IColumnInfo> c(new globevault::TColumnInfo());
        // Only caption, type and property vary; the property name is passed twice because Init
        // takes two names.
        c->Init(caption, true, false, false, false, true, type, prop, prop, 1, "", 0, false, 10, false, "");
        manager->GetColumnInfos()->Add(c.get());
    };
    add("名称", 0, "KJYWRMC");
    add("特定行业", 11, "SFTDHY");
    add("无此属性数", 1, "NOSUCH");
    add("无此属性额", 2, "NOSUCH2");
    add("无此属性文", 6, "NOSUCH3");
    auto r = manager->NewKjywrInfoByID(1);
    r->SetKJYWRMC("O'Brien 公司");
    struct Case {
        std::string caption;
        bool sftdhy;
        std::string text;
    };
    // Type 11 turns the flag into 是 or 否, so the same caption is tried with both values of SFTDHY.
    const std::vector<Case> cases = {{"名称", false, "O'Brien 公司"}, {"特定行业", true, "是"}, {"特定行业", false, "否"},
                                     {"无此属性数", false, "0"},       {"无此属性额", false, "0.00"},
                                     {"无此属性文", false, ""},        {"没有这一列", false, ""}};
    for (const auto& c : cases) {
        r->SetSFTDHY(c.sftdhy);
        EXPECT_EQ(manager->GetColumnText(r.get(), c.caption), c.text) << c.caption;
    }
    EXPECT_EQ(manager->GetColumnText(nullptr, "名称"), "");
}

// Type 0 is the text export tried below; for type 2 the call answers -1 and must not leave even an
// empty file behind.
TEST_F(KjywrManager, ExportOfAnUnknownFileTypeDoesNothing) {
    svc::Ref<svc::IExportInfo> info(new globevault::TExportInfo());
    info->SetFileType(2);
    info->SetFileName(dir.file("x.txt"));
    EXPECT_EQ(manager->ExportObjects(info.get(), nullptr), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.txt")));
}

TEST_F(KjywrManager, TextExportWritesCaptionsAndOneLinePerCompany) {
    // The manager gets its text service from the service library, so the fake is registered there
    // for the length of this test and taken out again at its end.
    svcbase::RegisterServiceClass(svc::ITextService::kIID, svc::ClassOf<kjywrtest::FakeTextService>());
    // Created before the export, so that it records the messages the manager shows.
    svctest::UIScript ui;
    ASSERT_TRUE(ui);
    auto add = [&](const std::string& caption, int type, const std::string& prop, bool exported) {
        svc::Ref<svc::IColumnInfo> c(new globevault::TColumnInfo());
        c->Init(caption, true, false, false, false, exported, type, prop, prop, 1, "", 0, false, 10, false, "");
        manager->GetColumnInfos()->Add(c.get());
    };
    add("税号", 0, "KJYWRBM", true);
    // Marked as not exported: neither its caption nor an empty cell may appear in the file.
    add("内部", 0, "BZ", false);
    add("特定行业", 11, "SFTDHY", true);
    auto list = manager->NewKjywrInfos();
    auto a = manager->NewKjywrInfoByID(1);
    a->SetKJYWRBM("91310000AAA");
    a->SetSFTDHY(true);
    auto b = manager->NewKjywrInfoByID(2);
    b->SetKJYWRBM("91310000BBB");
    list->Add(a.get());
    list->Add(b.get());
    svc::Ref<svc::IExportInfo> info(new globevault::TExportInfo());
    info->SetFileType(0);
    info->SetFileName(dir.file("list.txt"));
    info->SetItems(list.get());
    ASSERT_EQ(manager->ExportObjects(info.get(), nullptr), 0);
    std::string text;
    ASSERT_TRUE(winsys::ReadFileBytes(dir.file("list.txt"), text));
    // One line of captions, then a line per company in list order. The second company never had
    // SFTDHY set, and its cell reads 否 instead of staying empty.
    EXPECT_EQ(text, "税号\t特定行业\n91310000AAA\t是\n91310000BBB\t否\n");
    auto shown = ui->Shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "message|成功导出2条信息。"), shown.end());
    // Nothing to export: said so, nothing written.
    info->SetItems(manager->NewKjywrInfos().get());
    info->SetFileName(dir.file("none.txt"));
    EXPECT_EQ(manager->ExportObjects(info.get(), nullptr), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.txt")));
    shown = ui->Shown();
    // The earlier success message is still in the record, hence the look at the last one.
    EXPECT_EQ(shown.back(), "message|没有可处理的数据！");
    svcbase::UnregisterServiceClass(svc::ITextService::kIID);
}

// The scratch folder holds no column file, so Init answers -1. The company list does not depend on
// the columns and is still filled.
TEST_F(KjywrManager, InitFailsWithoutTheColumnFile) {
    Company(5, "91310000FIVE");
    EXPECT_EQ(manager->Init(), -1);
    EXPECT_EQ(manager->GetKjywrInfos()->GetCount(), 1);   // the list loaded all the same
}

}  // namespace
