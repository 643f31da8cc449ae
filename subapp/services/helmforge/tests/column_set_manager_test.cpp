// The column set manager reached by GUID: defaults from a column list, the
// stored text per column set name, agent and software mode, and the column
// list rebuilt from the stored choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "contracts/services/column_set_manager.h"
#include "platform/basalt/process_data.h"
#include "subapp/services/helmforge/tests/managers_fixture.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace {

using mgrtest::ManagersTest;

class ColumnSetManager : public ManagersTest {
protected:
    struct Col {
        const char* prop;
        int fieldType;
        bool visible;
    };
    svc::Ref<svc::IColumnInfos> Columns(std::initializer_list<Col> cols) {
        auto list = svcbase::CreateColumnInfos();
        for (auto& c : cols) {
            auto col = svcbase::CreateServiceObject<svc::IColumnInfo>();
            col->Init(std::string("列") + c.prop, c.visible, false, false, true, true, 0, c.prop, c.prop,
                      c.fieldType, "", 0, false, 80, false, "");
            list->Add(col.get());
        }
        return list;
    }
    std::string Stored(const std::string& section, const std::string& name) {
        return globalvars::GetUserConfig()->ReadUserValue(section, name, "<none>");
    }
    static std::vector<std::string> Props(svc::IColumnInfos* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetItem(i)->GetPropName());
        return out;
    }
};

TEST_F(ColumnSetManager, SavedSetReadsBackWithEveryChoice) {
    auto m = Create<svc::IColumnSetManager>();
    ASSERT_TRUE(m);
    auto cols = Columns({{"A", 0, true}, {"B", 2, true}});
    auto set = m->LoadColumnSet("NSRLB", cols.get());
    ASSERT_EQ(set->GetCount(), 2);
    auto a = set->FindByFieldName("A");
    auto b = set->FindByFieldName("B");
    a->SetXH(1);
    a->SetIsVisible(false);
    a->SetIsExport(false);
    a->SetIsFix(true);
    a->SetSortDirection(svc::sdDesc);
    b->SetXH(0);
    b->SetIsSum(0);
    ASSERT_EQ(m->SaveColumnSetItems("NSRLB", set.get()), 0);
    std::string text = Stored("DKDJ7", "NSRLB");
    EXPECT_EQ(text, "A,1,0,-1,0,1,2|B,0,1,0,1,0,0");
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 1);

    auto fresh = Create<svc::IColumnSetManager>();
    auto back = fresh->LoadColumnSet("NSRLB", Columns({{"A", 0, true}, {"B", 2, true}}).get());
    auto a2 = back->FindByFieldName("A");
    EXPECT_EQ(a2->GetXH(), 1);
    EXPECT_FALSE(a2->GetIsVisible());
    EXPECT_EQ(a2->GetIsSum(), -1);
    EXPECT_FALSE(a2->GetIsExport());
    EXPECT_TRUE(a2->GetIsFix());
    EXPECT_EQ(a2->GetSortDirection(), svc::sdDesc);
    EXPECT_EQ(back->FindByFieldName("B")->GetIsSum(), 0);
    svc::TColSortDirection dir = svc::sdNull;
    std::string field;
    fresh->GetSortColumn(dir, field);
    EXPECT_EQ(dir, svc::sdDesc);
    EXPECT_EQ(field, "A");
}

TEST_F(ColumnSetManager, StoredTextsOfOlderAndDamagedForms) {
    struct Case {
        const char* stored;
        int xhA, xhB;
        svc::TColSortDirection sortA;
        bool failed;
    } cases[] = {
        {"A,5,1,-1,1,0|B,6,1,-1,1,0", 5, 6, svc::sdNull, false},           // six fields: defaults' sort kept
        {"A,5,1,-1,1,0,x|B,6,1,-1,1,0,1", 5, 6, svc::sdNull, false},        // a sort that is no number is none
        {"GONE,9,1,1,1,1,1|B,3,1,-1,1,0,0", 0, 3, svc::sdNull, false},      // a column no longer present
        {"A,7,1,-1,1,0,1|B,x,1,-1,1,0,0|", 7, 1, svc::sdAsc, true},         // a bad position stops the reading
        {"", 0, 1, svc::sdNull, false},
    };
    for (auto& c : cases) {
        globalvars::GetUserConfig()->WriteUserValue("DKDJ7", "SET", c.stored);
        auto m = Create<svc::IColumnSetManager>();
        auto set = m->LoadColumnSet("SET", Columns({{"A", 0, true}, {"B", 0, true}}).get());
        EXPECT_EQ(set->FindByFieldName("A")->GetXH(), c.xhA) << c.stored;
        EXPECT_EQ(set->FindByFieldName("B")->GetXH(), c.xhB) << c.stored;
        EXPECT_EQ(set->FindByFieldName("A")->GetSortDirection(), c.sortA) << c.stored;
        EXPECT_EQ(m->GetLastError()->GetErrorCode() == 1000001, c.failed) << c.stored;
    }
}

TEST_F(ColumnSetManager, ResetOrdersColumnsByStoredPositionsLaterFirstOnTies) {
    auto m = Create<svc::IColumnSetManager>();
    globalvars::GetUserConfig()->WriteUserValue("DKDJ7", "R", "A,2,1,1,1,0,0|B,1,0,0,1,0,0|C,0,1,-1,1,0,0");
    auto cols = Columns({{"A", 2, true}, {"B", 2, true}, {"C", 0, true}});
    m->ResetColumnSet("R", cols.get());
    EXPECT_EQ(Props(cols.get()), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_FALSE(cols->GetItem(1)->GetVisible());
    EXPECT_EQ(cols->GetItem(1)->GetTag(), "0");
    EXPECT_EQ(cols->GetItem(2)->GetTag(), "1");
    EXPECT_EQ(cols->GetItem(0)->GetTag(), "-1");

    globalvars::GetUserConfig()->WriteUserValue("DKDJ7", "T", "A,0,1,-1,1,0,0|B,0,1,-1,1,0,0|C,0,1,-1,1,0,0");
    auto tied = Columns({{"A", 0, true}, {"B", 0, true}, {"C", 0, true}});
    m->ResetColumnSet("T", tied.get());
    EXPECT_EQ(Props(tied.get()), (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(ColumnSetManager, SumFlagsByFieldTypeVisibilityAndSetName) {
    auto m = Create<svc::IColumnSetManager>();
    auto cols = Columns({{"GH", 2, true}, {"SRE", 3, false}, {"XM", 0, true}, {"SE", 2, true}, {"", 2, true}});
    auto set = m->LoadColumnSet("ANY", cols.get());
    EXPECT_EQ(set->GetCount(), 4);   // the column without a property name is left out
    EXPECT_EQ(set->FindByFieldName("GH")->GetIsSum(), 1);
    EXPECT_EQ(set->FindByFieldName("SRE")->GetIsSum(), 0);
    EXPECT_EQ(set->FindByFieldName("XM")->GetIsSum(), -1);
    set = m->LoadColumnSet("KXPZ", cols.get());
    EXPECT_EQ(set->FindByFieldName("GH")->GetIsSum(), -1);
    EXPECT_EQ(set->FindByFieldName("XM")->GetIsSum(), -1);
    EXPECT_EQ(set->FindByFieldName("SE")->GetIsSum(), 1);
    EXPECT_EQ(set->FindByFieldName("SRE")->GetIsSum(), 0);
    set = m->LoadColumnSet("RYTZ_foreign", cols.get());
    EXPECT_EQ(set->FindByFieldName("GH")->GetIsSum(), -1);
}

TEST_F(ColumnSetManager, SameNameIsKeptPerAgentAndPerSoftwareMode) {
    auto m = Create<svc::IColumnSetManager>();
    auto cols = Columns({{"A", 0, true}});
    auto set = m->LoadColumnSet("L", cols.get());
    set->FindByFieldName("A")->SetXH(3);
    ASSERT_EQ(m->SaveColumnSetItems("L", set.get()), 0);
    SetAgent(8, "91310000MA1TEST08");
    set->FindByFieldName("A")->SetXH(4);
    ASSERT_EQ(m->SaveColumnSetItems("L", set.get()), 0);
    basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "97");   // the tax-management software
    ASSERT_TRUE(globalvars::GetSubAppInfo()->GetSFNSGLRJ());
    set->FindByFieldName("A")->SetXH(5);
    ASSERT_EQ(m->SaveColumnSetItems("L", set.get()), 0);
    EXPECT_EQ(Stored("DKDJ7", "L"), "A,3,1,-1,1,0,0");
    EXPECT_EQ(Stored("DKDJ8", "L"), "A,4,1,-1,1,0,0");
    EXPECT_EQ(Stored("NSGL8", "L"), "A,5,1,-1,1,0,0");
    EXPECT_EQ(m->LoadColumnSet("L", cols.get())->FindByFieldName("A")->GetXH(), 5);
}

TEST_F(ColumnSetManager, ASaveThatCannotBeWrittenFailsAndKeepsTheStoredSet) {
    auto m = Create<svc::IColumnSetManager>();
    auto set = m->LoadColumnSet("NSRLB", Columns({{"A", 0, true}}).get());
    ASSERT_EQ(m->SaveColumnSetItems("NSRLB", set.get()), 0);
    // A folder where the user configuration file should be: nothing can be written there.
    namespace fs = std::filesystem;
    auto pm = globalvars::GetPlatformManager();
    fs::path file = pm->GetSubAppUserConfigFile(globalvars::GetSubAppInfo()->GetCode());
    fs::path kept = file.string() + ".kept";
    fs::rename(file, kept);
    fs::create_directories(file);
    std::ofstream(file / "in-the-way") << "x";
    set->FindByFieldName("A")->SetXH(7);
    EXPECT_EQ(m->SaveColumnSetItems("NSRLB", set.get()), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 1000001);
    EXPECT_NE(m->GetLastError()->GetErrorMsg().find("SaveColumnSetItems"), std::string::npos);
    fs::remove_all(file);
    fs::rename(kept, file);
    EXPECT_EQ(Stored("DKDJ7", "NSRLB"), "A,0,1,-1,1,0,0");
}

}  // namespace
