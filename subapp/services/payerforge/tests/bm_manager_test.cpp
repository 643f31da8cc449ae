// Departments: six-digit codes per agent, the unassigned department, saves
// of a list in one transaction, column changes, and the tree lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "subapp/services/payerforge/bm_manager.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/nsr_items.h"
#include "subapp/services/svcbase/testing/null_tax_nsr_manager.h"
#include "subapp/services/payerforge/tests/side_fixture.h"

// A taxpayer manager whose working list the test fills.
namespace bmtest {
// Only GetNsrItems differs from the null manager. The last-but-two test registers an instance with
// the service factory, so that the department manager can find out which departments the listed
// taxpayers belong to.
class WorkingListManager final : public svctest::NullTaxNsrManager {
    SVC_CLASS(WorkingListManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxNsrManager)
public:
    // Each call hands out the same list, so an entry the test adds or edits later shows up for
    // whoever asks next.
    svc::Ref<svc::INsrItems> GetNsrItems() override { return items; }
    svc::Ref<svc::INsrItems> items{new payerforge::TNsrItems()};
};
inline const svcbase::PropList& WorkingListManager::StaticProps() { return Inherited::StaticProps(); }
}  // namespace bmtest

namespace {

using payerforge::TBMManager;

// The base fixture supplies the database helpers and the current agent. Rows stored under KJYWRID
// 7 are the ones a manager sees until a test calls SetAgent.
class Departments : public sidetest::SideTest {
protected:
    // Builds a fresh manager per call, so a second call in one test starts without the first one's
    // in-memory list.
    svc::Ref<svc::ITaxBMManager> Manager() { return svc::Ref<svc::ITaxBMManager>(new TBMManager()); }
    // Uses EXPECT because gtest's ASSERT macros cannot return from a function with a result. On
    // failure the manager's own error text is added to the message.
    svc::Ref<svc::IBMItem> Add(svc::ITaxBMManager* m, const std::string& name, svc::IBMItem* parent = nullptr) {
        svc::Ref<svc::IBMItem> d;
        EXPECT_EQ(m->AddBM(name, parent, d), 0) << m->GetLastError()->GetErrorMsg();
        return d;
    }
    // Sorts the codes so that comparisons ignore list order. A check on position has to read the
    // list itself.
    static std::vector<std::string> Codes(svc::IBMItems* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetBMItem(i)->GetCode());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Departments, CodesCountUpPerAgentAndSkipTheUnassignedOne) {
    auto m = Manager();
    EXPECT_EQ(Add(m.get(), "财务部")->GetCode(), "000001");
    EXPECT_EQ(Add(m.get(), "销售部")->GetCode(), "000002");
    svc::Ref<svc::IBMItem> wfp;
    ASSERT_EQ(m->AddWFPBM(wfp), 0);
    EXPECT_EQ(wfp->GetCode(), "999999");
    EXPECT_EQ(wfp->GetName(), "未分配部门");
    svc::Ref<svc::IBMItem> again;
    ASSERT_EQ(m->AddWFPBM(again), 0);
    // Asking twice gives the same object, and the row count below confirms that no second 999999
    // row was written.
    EXPECT_EQ(again.get(), wfp.get());
    // The next code comes from the ordinary departments: after 000001, 000002 and 999999 it is
    // 000003, so the reserved code must not count as the highest one.
    EXPECT_EQ(Add(m.get(), "人事部")->GetCode(), "000003");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BMXXB WHERE BMID = '999999'"), "1");
    // Another agent starts from its own first code.
    SetAgent(8, "91310000MA1TEST08");
    auto other = Manager();
    EXPECT_EQ(other->GetBMItems()->GetCount(), 0);
    // The apostrophe in the name must reach the table unchanged, and must not end the SQL text
    // early.
    EXPECT_EQ(Add(other.get(), "O'Brien 组")->GetCode(), "000001");
    EXPECT_EQ(Scalar("SELECT BMMC FROM BMXXB WHERE KJYWRID = 8"), "O'Brien 组");
    EXPECT_EQ(other->AddBM("仓库"), 0);
    EXPECT_EQ(other->GetCodeByName("仓库"), "000002");
    EXPECT_EQ(other->GetNameByCode("000001"), "O'Brien 组");
    // An unknown code gives an empty name.
    EXPECT_EQ(other->GetNameByCode("000009"), "");
}

TEST_F(Departments, FailedInsertAddsNothingToTheList) {
    auto m = Manager();
    Add(m.get(), "财务部");
    // The trigger makes the database itself refuse each insert, so all three ways of adding are
    // tested past the point where a new item has been prepared.
    Exec("CREATE TRIGGER BM_REFUSE BEFORE INSERT ON BMXXB BEGIN SELECT RAISE(ABORT, 'no'); END");
    svc::Ref<svc::IBMItem> d;
    EXPECT_EQ(m->AddBM("销售部", nullptr, d), -1);
    EXPECT_EQ(m->AddBM("销售部"), -1);
    svc::Ref<svc::IBMItem> wfp;
    EXPECT_EQ(m->AddWFPBM(wfp), -1);
    // Only the department added before the trigger remains; an item listed before its insert
    // succeeded would make this 2 or more.
    EXPECT_EQ(m->GetBMItems()->GetCount(), 1);
    EXPECT_EQ(m->GetBMItems()->IndexOfName("销售部"), -1);
}

TEST_F(Departments, ListSavesRunInOneTransaction) {
    auto m = Manager();
    Add(m.get(), "一部");
    Add(m.get(), "二部");
    Add(m.get(), "三部");
    auto all = m->NewBMItems();
    // Works on a copy because a successful delete also empties the list passed in, as the count of
    // 0 further down shows.
    all->Assign(m->GetBMItems().get());
    std::string del = "SAVETYPE=DELETE;";
    // One row that cannot go keeps the others in place too.
    Exec("CREATE TRIGGER BM_KEEP BEFORE DELETE ON BMXXB WHEN old.BMID = '000001' BEGIN SELECT RAISE(ABORT, 'no'); END");
    // Whichever rows were deleted before 000001 was refused must come back, hence 3 rows in the
    // table and 3 items still in the list.
    EXPECT_EQ(m->SaveObjects(all.get(), del, nullptr), -1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BMXXB"), "3");
    EXPECT_EQ(all->GetCount(), 3);
    Exec("DROP TRIGGER BM_KEEP");
    EXPECT_EQ(m->SaveObjects(all.get(), del, nullptr), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BMXXB"), "0");
    EXPECT_EQ(all->GetCount(), 0);
    std::string none = "SAVETYPE=NOTHING;";
    // An unknown SAVETYPE is reported as an error instead of passing as a save with nothing to do.
    EXPECT_EQ(m->SaveObjects(m->GetBMItems().get(), none, nullptr), -1);
}

TEST_F(Departments, UpdateRenamesAndDeleteDropsOneDepartment) {
    auto m = Manager();
    auto d = Add(m.get(), "一部");
    d->SetName("第一部");
    auto one = m->NewBMItems();
    one->AddBMItem(d.get());
    std::string upd = "SAVETYPE=UPDATE;";
    ASSERT_EQ(m->SaveObjects(one.get(), upd, nullptr), 0);
    EXPECT_EQ(Scalar("SELECT BMMC FROM BMXXB WHERE BMID = '000001'"), "第一部");
    ASSERT_EQ(m->DeleteBM(d.get()), 0);
    EXPECT_EQ(m->GetBMItems()->GetCount(), 0);
    // The department is already gone, so deleting it again is a failure and not a silent success.
    EXPECT_EQ(m->DeleteBM(d.get()), -1);
}

TEST_F(Departments, ColumnChangesReachTableAndObject) {
    auto m = Manager();
    auto top = Add(m.get(), "总部");
    auto d = Add(m.get(), "一部");
    struct Case {
        std::string column, value;
        int result;
        std::string name, parent;
    };
    // The cases run in order on one department and build on each other: the first sets the name
    // that all later ones expect, the second the parent. The last three must be refused and change
    // nothing. Both code columns are fixed, and text that is more than a plain column name is
    // rejected whole.
    const std::vector<Case> cases = {
        {"BMMC", "第一部", 0, "第一部", ""},
        {"SJBMID", "000001", 0, "第一部", "000001"},
        {"Code", "000777", -1, "第一部", "000001"},
        {"BMID", "000777", -1, "第一部", "000001"},
        {"BMMC = 'x', SJBMID", "y", -1, "第一部", "000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(m->XGBMSX(d.get(), c.column, c.value), c.result);
        EXPECT_EQ(d->GetName(), c.name);
        EXPECT_EQ(d->GetSJBMID(), c.parent);
        // The code stays 000002 in each case, which also keeps the two queries below pointing at
        // the right row.
        EXPECT_EQ(d->GetCode(), "000002");
        EXPECT_EQ(Scalar("SELECT BMMC FROM BMXXB WHERE BMID = '000002'"), c.name);
        EXPECT_EQ(Scalar("SELECT SJBMID FROM BMXXB WHERE BMID = '000002'"), c.parent);
    }
}

TEST_F(Departments, SubDepartmentsFollowTheTree) {
    auto m = Manager();
    auto top = Add(m.get(), "总部");                  // 000001
    auto a = Add(m.get(), "一部", top.get());         // 000002
    auto a1 = Add(m.get(), "一部一组", a.get());      // 000003
    Add(m.get(), "二部", top.get());                  // 000004
    auto other = Add(m.get(), "分公司");              // 000005
    svc::Ref<svc::IBMItem> wfp;
    m->AddWFPBM(wfp);
    struct Case {
        std::string code;
        int result;
        std::vector<std::string> codes;
    };
    // A department's result includes itself: 000002 gives itself and its child 000003. The root
    // 000001 gives the whole list, even 000005 and 999999, which were not added beneath it.
    const std::vector<Case> cases = {
        {"000003", 0, {"000003"}},
        {"000002", 0, {"000002", "000003"}},
        {"000001", 0, {"000001", "000002", "000003", "000004", "000005", "999999"}},
        {"000404", -1, {}},
    };
    for (const auto& c : cases) {
        svc::Ref<svc::IBMItems> out;
        EXPECT_EQ(m->GetSubBMItems(c.code, out), c.result) << c.code;
        // Even for the unknown code 000404 the caller gets an empty list and not a null reference,
        // so it can be read without a check.
        ASSERT_TRUE(out);
        EXPECT_EQ(Codes(out.get()), c.codes) << c.code;
    }
    EXPECT_TRUE(m->IsRootBM(top.get()));
    EXPECT_FALSE(m->IsRootBM(a.get()));
    // The unassigned department is no root, although it is created without naming a parent.
    EXPECT_FALSE(m->IsRootBM(wfp.get()));
    // Top-level departments stay out of the normal list.
    EXPECT_EQ(Codes(m->GetBMItemsNormal().get()), (std::vector<std::string>{"000002", "000003", "000004"}));
}

TEST_F(Departments, UnassignedDepartmentIsListedOnlyWhileSomeoneIsInIt) {
    auto m = Manager();
    auto top = Add(m.get(), "总部");
    Add(m.get(), "一部", top.get());
    svc::Ref<svc::IBMItem> wfp;
    ASSERT_EQ(m->AddWFPBM(wfp), 0);
    // The raw pointer gives access to the items member, which the interface lacks; the reference
    // on the next line owns the object.
    auto* nsr = new bmtest::WorkingListManager();
    svc::Ref<svc::ITaxNsrManager> held(nsr);
    auto f = svcbase::GetServiceFactory();
    f->RegisterService(svc::ITaxNsrManager::kIID, static_cast<svc::IInterface*>(held.get()));
    svc::Ref<svc::INsrItem> person(new payerforge::TNsrItem());
    person->SetBMID("000002");
    nsr->items->Add(person.get());
    EXPECT_EQ(Codes(m->GetBMItemsNormal().get()), (std::vector<std::string>{"000002"}));
    // Changing the person already in the list is enough, so the normal list has to be worked out
    // anew on each call.
    person->SetBMID("999999");
    EXPECT_EQ(Codes(m->GetBMItemsNormal().get()), (std::vector<std::string>{"000002", "999999"}));
    // Reads the position directly, since Codes sorts and would hide a wrong order.
    EXPECT_EQ(m->GetBMItemsNormal()->GetBMItem(1)->GetCode(), "999999");   // at the end
    f->UnregisterService(svc::ITaxNsrManager::kIID);
}

TEST_F(Departments, CodesOfDigitsOnlyPass) {
    auto m = Manager();
    struct Case {
        std::string code;
        int result;
    };
    // Besides letters, an empty code and an inner space are refused; leading zeros are fine.
    for (const auto& c : std::vector<Case>{{"000012", 0}, {"00A012", -1}, {"", -1}, {"12 3", -1}}) {
        auto d = m->NewBMItem();
        d->SetCode(c.code);
        EXPECT_EQ(m->VerifyObject(d.get()), c.result) << c.code;
        if (c.result) EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "部门编码只能是由数字组成。");
    }
}

TEST_F(Departments, LoadedListIsOrderedByCodeAndItsCopiesAreNew) {
    // The rows go in before the manager exists and in reverse code order, so finding 甲 first
    // proves the sorting. Agent 8 has the same code 000001, and its row must not raise the count
    // to 3.
    Exec("INSERT INTO BMXXB(KJYWRID, BMID, BMMC, SJBMID) VALUES (7, '000002', '乙', ''), (7, '000001', '甲', ''),"
         " (8, '000001', '他', '')");
    auto m = Manager();
    auto list = m->GetBMItems();
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetBMItem(0)->GetName(), "甲");
    auto copy = m->NewBMItems();
    copy->Assign(list.get());
    ASSERT_EQ(copy->GetCount(), 2);
    // Assign creates new items and does not share the old ones, while codes and order carry over.
    EXPECT_NE(copy->GetBMItem(0).get(), list->GetBMItem(0).get());
    EXPECT_EQ(copy->GetBMItem(1)->GetCode(), "000002");
    EXPECT_EQ(copy->IndexOfCode("000002"), 1);
    EXPECT_EQ(copy->RemoveBMItem(copy->GetBMItem(0).get()), 0);
    EXPECT_EQ(copy->GetCount(), 1);
}

}  // namespace
