// The permission tree's lookup and marking rules, which saving depends on.
#include <gtest/gtest.h>

#include "platform/basalt/frame.h"
#include "portal/modules/login/permit_tree.h"

namespace {

using keelhub::TAppPermit;
using keelhub::TCompPermit;
using keelhub::TRolePermissions;
using portal::TAbstractPermit;

TEST(PermitTree, GetItemOutsideTheChildrenIsNull) {
    TRolePermissions root;
    root.AddCompany(TAbstractPermit::kStateKept);
    // With one child the only valid index is 0, so 1 probes the first place past the end, 5 one
    // well beyond it and -1 the negative side. The streamed index tells which of them failed.
    for (int index : {-1, 1, 5}) EXPECT_EQ(root.GetItem(index), nullptr) << index;
    EXPECT_NE(root.GetItem(0), nullptr);
}

TEST(PermitTree, FindOrAddChildMarksAddsAndRefuses) {
    TRolePermissions root;
    TCompPermit* kept = root.AddCompany(TAbstractPermit::kStateKept);
    // The id is set by hand because the lookups below find the company by it. They must return
    // this same pointer and not a second node.
    kept->QYID = "1";
    // Unselected and absent: nothing added.
    EXPECT_EQ(root.FindOrAddChild("2", false), nullptr);
    EXPECT_EQ(root.Count(), 1);
    // Unselecting marks for removal; selecting again keeps it.
    EXPECT_EQ(root.FindOrAddChild("1", false), kept);
    EXPECT_EQ(kept->State, TAbstractPermit::kStateRemoved);
    EXPECT_EQ(root.FindOrAddChild("1", true), kept);
    EXPECT_EQ(kept->State, TAbstractPermit::kStateKept);
    // A new company is added with State 1 and found again by the root.
    TAbstractPermit* added = root.FindOrAddChild("2", true);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->State, TAbstractPermit::kStateAdded);
    // Unselecting a node that is still kStateAdded returns it but leaves its state alone, unlike
    // the kept company above, which went to kStateRemoved.
    EXPECT_EQ(root.FindOrAddChild("2", false), added);
    EXPECT_EQ(added->State, TAbstractPermit::kStateAdded);
    // An application added in the same pass is not handed back by its company.
    TAbstractPermit* app = kept->FindOrAddChild("APP", true);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(kept->FindOrAddChild("APP", true), nullptr);
    EXPECT_EQ(root.FindOrAddChild("", true), nullptr);
}

TEST(PermitTree, GetFuncStateSearchesApplicationsAndFunctionsOnly) {
    TRolePermissions root;
    TCompPermit* company = root.AddCompany(TAbstractPermit::kStateKept);
    company->QYID = "77";
    TAppPermit* app = company->AddApp(TAbstractPermit::kStateKept);
    app->AppCode = "VADIZ";
    auto* func = app->AddFunc(TAbstractPermit::kStateRemoved);
    func->FuncCode = "F01";
    EXPECT_EQ(root.GetFuncState("VADIZ"), 1);
    EXPECT_EQ(root.GetFuncState("F01"), 2);
    // A company's own id and the empty text both answer 0, the answer for no match. That stays
    // distinct from 1 for the kept application and 2 for the removed function.
    EXPECT_EQ(root.GetFuncState("77"), 0);
    EXPECT_EQ(root.GetFuncState(""), 0);
}

TEST(PermitTree, FunctionLinesLoadAndMalformedNumbersThrow) {
    TAppPermit app(TAbstractPermit::kStateKept);
    // A line is id, parent id and code=name, parted by '|'. The second line has two '=' signs to
    // show that the code ends at the first one and the name keeps the rest.
    ASSERT_TRUE(app.LoadFuncsFromList({"12|7|F0101=Print", "13|7|F0102=Save=As"}));
    ASSERT_EQ(app.Count(), 2);
    auto* f = app.GetItem(0);
    std::string code, name;
    f->GetCode(code);
    f->GetName(name);
    EXPECT_EQ(f->PermitID, 12);
    EXPECT_EQ(f->ParentID, 7);
    EXPECT_EQ(code, "F0101");
    EXPECT_EQ(name, "Print");
    app.GetItem(1)->GetName(name);
    EXPECT_EQ(name, "Save=As");
    EXPECT_THROW(app.LoadFuncsFromList({"x|7|F=Print"}), std::exception);
}

TEST(PermitTree, FunctionsFromApplicationFollowTheRoleList) {
    basalt::SubAppInfo info;
    // The role lists are comma separated. AUDITOR stands second in F1's list, is absent from F2's,
    // and F3's empty list matches no role, so one function loads.
    info.functions = {{"F1", "One", "SYSTEM,AUDITOR"}, {"F2", "Two", "BUSINESS"}, {"F3", "Three", ""}};
    TAppPermit app(TAbstractPermit::kStateKept);
    app.LoadFuncsFromAppInfo(info, "AUDITOR", false);
    ASSERT_EQ(app.Count(), 1);
    std::string code;
    app.GetItem(0)->GetCode(code);
    EXPECT_EQ(code, "F1");
    // With this flag the lists are ignored and even F3 loads. A count of 3 and not 4 also shows
    // that the second load replaced the F1 left by the first.
    app.LoadFuncsFromAppInfo(info, "0", true);
    EXPECT_EQ(app.Count(), 3);
}

}  // namespace
