// Tests of the menu node tree, the view menu maker over a menu
// configuration and over a menus view model, and the JSON menu maker.
#include <nlohmann/json.hpp>

#include "nav_test_util.h"
#include "platform/basalt/function_rights.h"

namespace navtest {
namespace {

using harrowport::TAppMenuNode;
using harrowport::TAppViewMenuModelMaker;
using harrowport::TMenuConfigRecord;
using harrowport::TNavFuncConfig;

// Builds menu trees from made-up records and view models and checks the nodes that come out. A
// maker is given its root first, then reset, then told to build, with SetMenusViewModel called
// before a build from a view model; the resulting tree hangs under the caller's root. SetUp
// registers application A1 and places funcs_ behind the function lookup, so a test fills the map
// before it builds, and a code missing from the map has no configuration. Nodes can be left out or
// kept but hidden, and the tests keep these two outcomes apart.
class NavMenuModelTest : public NavEnvTest {
protected:
    void SetUp() override {
        NavEnvTest::SetUp();
        basalt::SubAppInfo info;
        info.appCode = "A1";
        info.appName = "Sub one";
        basalt::RegisterSubAppInfo(std::move(info));
        harrowport::SetNavFuncConfigLookup([this](const std::string& code) -> std::optional<TNavFuncConfig> {
            auto it = funcs_.find(code);
            if (it == funcs_.end()) return std::nullopt;
            return it->second;
        });
    }
    std::map<std::string, TNavFuncConfig> funcs_;
};

TEST_F(NavMenuModelTest, TreeFromMenuConfigurationFollowsParentsAndFunctions) {
    funcs_["F1"] = {"A1", "Func one", true};
    funcs_["F2"] = {"A1", "Func two", false};
    funcs_["F3"] = {"A1", "Func three", true};
    // By their use in these tests the fields are code, name, parent code, picture, names by
    // edition, tips and parameters. G-NOFUNC is kept without a configuration because of its
    // marker. UNKNOWN has neither, so it goes and takes the first F3 with it; the second F3 names
    // a parent that does not exist.
    harrowport::SetSubAppMenuConfig(
        "A1", {
                  {"G-NOFUNC", "Group", harrowport::kConstBaseMenuCode, "", "", "", ""},
                  {"F1", "", "G-NOFUNC", "", "", "tips", "include_appmenu=1;"},
                  {"F2", "Hidden one", "G-NOFUNC", "", "", "", ""},
                  {"UNKNOWN", "No config", "G-NOFUNC", "", "", "", ""},
                  {"F3", "Under unknown", "UNKNOWN", "", "", "", ""},
                  {"F3", "Other root", "OTHER", "", "", "", ""},
              });
    TAppMenuNode root;
    TAppViewMenuModelMaker maker("A1");
    maker.SetRoot(&root);
    maker.Reset();
    maker.BuildFromMenuConfig();
    // The root takes its name from the registered application, not from a menu record.
    EXPECT_EQ(root.GetDisplayName(), "Sub one");
    ASSERT_EQ(root.GetChildCount(), 1);
    TAppMenuNode* group = root.GetChild(0);
    EXPECT_EQ(group->GetDisplayName(), "Group");
    EXPECT_EQ(group->Level(), 1);
    ASSERT_EQ(group->GetChildCount(), 2) << "a record without configuration or marker is left out with its subtree";
    TAppMenuNode* f1 = group->GetChild(0);
    EXPECT_EQ(f1->GetDisplayName(), "Func one") << "an empty name takes the configuration's DISPLAY";
    EXPECT_EQ(f1->GetParentID(), "G-NOFUNC");
    EXPECT_EQ(f1->Level(), 2);
    EXPECT_EQ(f1->GetComment(), "F1");
    // Built entries get event type 1, the value that makes an entry selectable in the dispatch.
    EXPECT_EQ(f1->ExecPropModel()->GetEventType(), 1);
    EXPECT_EQ(f1->ExecPropModel()->GetExecCode(), "F1");
    // The maker adds to the record's own parameters: the function code goes in as funccode and the
    // tips field as DETAILTIPS, so code that receives only the parameters can still find both.
    EXPECT_EQ(portal::GetFuncParamsValue(f1->ExecPropModel()->GetParams(), "funccode"), "F1");
    EXPECT_EQ(portal::GetFuncParamsValue(f1->ExecPropModel()->GetParams(), "DETAILTIPS"), "tips");
    EXPECT_TRUE(f1->GetVisible());
    TAppMenuNode* f2 = group->GetChild(1);
    EXPECT_FALSE(f2->GetVisible()) << "a function configured invisible stays in the tree, hidden";
    EXPECT_FALSE(f2->GetEnabled());
    // The group, F1 and F2. The root belongs to the caller and is not counted.
    EXPECT_EQ(maker.Nodes().size(), 3u);

    // First-level records that name another parent build nothing.
    harrowport::SetSubAppMenuConfig("A1", {{"F1", "x", "OTHER", "", "", "", ""}});
    // Reset removes the earlier tree from the root and empties the node list, so the same maker
    // can build again without old entries staying behind.
    maker.Reset();
    maker.BuildFromMenuConfig();
    EXPECT_EQ(root.GetChildCount(), 0);
    EXPECT_TRUE(maker.Nodes().empty());
}

// An entry whose function the operator's role does not grant is not offered.
TEST_F(NavMenuModelTest, EntriesTheRoleDoesNotGrantAreLeftOut) {
    funcs_["F1"] = {"A1", "Func one", true};
    funcs_["F2"] = {"A1", "Func two", true};
    harrowport::SetSubAppMenuConfig("A1", {
                                              {"G-NOFUNC", "Group", harrowport::kConstBaseMenuCode, "", "", "", ""},
                                              {"F1", "", "G-NOFUNC", "", "", "", ""},
                                              {"F2", "", "G-NOFUNC", "", "", "", ""},
                                          });
    // F2 is configured visible, so only the missing right can remove it. It gets no node at all,
    // unlike a function configured invisible, which stays in the tree as a hidden node.
    basalt::SetFunctionRightsRoutine([](const std::string& code) { return code != "F2"; });
    TAppMenuNode root;
    TAppViewMenuModelMaker maker("A1");
    maker.SetRoot(&root);
    maker.Reset();
    maker.BuildFromMenuConfig();
    // Cleared before the assertions, because a failing ASSERT leaves the test at once and the
    // routine would then stay in force for later tests.
    basalt::SetFunctionRightsRoutine(nullptr);
    ASSERT_EQ(root.GetChildCount(), 1);
    ASSERT_EQ(root.GetChild(0)->GetChildCount(), 1);
    EXPECT_EQ(root.GetChild(0)->GetChild(0)->GetID(), "F1");
}

TEST_F(NavMenuModelTest, EditionNamesAndDefaultIcon) {
    // The fallback picture lies in the main frame's folder. The record below names missing.png,
    // which is never written, so the maker has to turn to this one.
    scratch_.write("AppComs/Main/Default.png", "png");
    basalt::SubAppInfo frame;
    frame.appCode = "02";
    basalt::SetMainFrameInfo(std::move(frame));
    // The main frame is known by its application code, and this path turns the code into the
    // folder that holds the default picture.
    basalt::SetSubAppPath("02", scratch_.str() + "/AppComs/Main/");
    harrowport::SetSubAppMenuConfig("A1", {{"M-NOFUNC", "Record name", harrowport::kConstBaseMenuCode, "missing.png",
                                            "50=Multi name;", "", ""}});
    struct Case {
        const char* edition;
        // The record lists a name for edition 50 only. Edition 100 finds no match there and falls
        // back to the record's own name.
        const char* name;
    } cases[] = {{"50", "Multi name"}, {"100", "Record name"}};
    for (const Case& c : cases) {
        basalt::SetAppVerTypeCode(c.edition);
        // A new root and maker for each edition, so no node named under the other edition can
        // remain.
        TAppMenuNode root;
        TAppViewMenuModelMaker maker("A1");
        maker.SetRoot(&root);
        maker.Reset();
        maker.BuildFromMenuConfig();
        ASSERT_EQ(root.GetChildCount(), 1);
        EXPECT_EQ(root.GetChild(0)->GetDisplayName(), c.name) << c.edition;
        EXPECT_EQ(root.GetChild(0)->IconModel()->GetNormal()->GetImageFile(),
                  scratch_.str() + "/AppComs/Main/Default.png");
    }
    // The main frame record is held outside the fixture and is removed for later tests.
    basalt::SetMainFrameInfo(std::nullopt);
}

// A view model reduced to its menus: tests put actions into list, and the other members give
// neutral answers to satisfy the interface.
class NodeMenusView : public portal::TCustomInfObject, public portal::IMenusViewModel {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::IMenusViewModel>(this, iid, out);
    }
    svc::Ref<portal::IColorModel> GetBackColor() override { return nullptr; }
    svc::Ref<portal::IImageModel> GetBackImage() override { return nullptr; }
    bool GetEnabled() override { return true; }
    int32_t GetHeight() override { return 0; }
    bool GetVisible() override { return true; }
    int32_t GetWidth() override { return 0; }
    void SetBackColor(const svc::Ref<portal::IColorModel>&) override {}
    void SetBackImage(const svc::Ref<portal::IImageModel>&) override {}
    void SetEnabled(bool) override {}
    void SetHeight(int32_t) override {}
    void SetVisible(bool) override {}
    void SetWidth(int32_t) override {}
    uint8_t GetHAlign() override { return 0; }
    uint8_t GetVAlign() override { return 0; }
    int32_t GetTop() override { return 0; }
    int32_t GetLeft() override { return 0; }
    void SetHAlign(uint8_t) override {}
    void SetVAlign(uint8_t) override {}
    void SetTop(int32_t) override {}
    void SetLeft(int32_t) override {}
    // The reference points to a member, so the view has to stay alive for as long as a maker works
    // with its menus.
    svc::Ref<portal::IActionList> GetMenus() override { return &list; }
    svc::Ref<portal::IAction> GetDefaultAction() override { return nullptr; }
    NodeActionList list;
};

TEST_F(NavMenuModelTest, ViewModelActionsWithAlwaysDisplay) {
    funcs_["HID"] = {"A1", "", false};
    NodeMenusView view;
    TAppMenuNode* top = view.list.Add("TOP");
    // An empty parent makes this action a top-level entry; the two below attach to it through its
    // identifier.
    top->SetParentID("");
    TAppMenuNode* always = view.list.Add("C1", "funccode=HID;");
    always->SetParentID("TOP");
    // The only difference between the two children. Both name the invisible function HID, so the
    // flag alone decides that C1 shows and C2 does not.
    always->SetAlwaysDisplay(true);
    TAppMenuNode* plain = view.list.Add("C2", "funccode=HID;");
    plain->SetParentID("TOP");

    TAppMenuNode root;
    TAppViewMenuModelMaker maker("A1");
    maker.SetRoot(&root);
    maker.Reset();
    maker.SetMenusViewModel(&view);
    maker.BuildFromMenusViewModel();
    ASSERT_EQ(root.GetChildCount(), 1);
    TAppMenuNode* t = root.GetChild(0);
    ASSERT_EQ(t->GetChildCount(), 2);
    EXPECT_TRUE(t->GetChild(0)->GetVisible()) << "AlwaysDisplay shows a function configured invisible";
    EXPECT_FALSE(t->GetChild(1)->GetVisible());
    EXPECT_FALSE(t->GetChild(1)->GetEnabled());
    // The comment holds the function code taken from the parameters, not the entry's identifier
    // C2.
    EXPECT_EQ(t->GetChild(1)->GetComment(), "HID");
    // The tree holds nodes of its own, so this checks a second object: the hidden state is written
    // to the source action as well as to its node.
    EXPECT_FALSE(plain->GetVisible()) << "the view model's own action is updated";
}

TEST_F(NavMenuModelTest, FindNodeSearchesDepthFirst) {
    TAppMenuNode root;
    TAppMenuNode* a = root.AddChild();
    a->SetID("A");
    TAppMenuNode* a1 = a->AddChild();
    a1->SetID("A1");
    TAppMenuNode* deep = a1->AddChild();
    // X occurs twice, here at depth three and again directly under the root. A search level by
    // level would return the shallow one, so the test tells the two orders apart.
    deep->SetID("X");
    TAppMenuNode* b = root.AddChild();
    b->SetID("X");
    TAppMenuNode* c = root.AddChild();
    c->SetID("C");
    // The node in between is given no identifier, so the search has to go on below nodes that
    // cannot match themselves.
    TAppMenuNode* third = c->AddChild()->AddChild();
    third->SetID("DEEP");
    TAppViewMenuModelMaker maker("A1");
    maker.SetRoot(&root);
    EXPECT_EQ(maker.FindNode("DEEP"), third);
    EXPECT_EQ(maker.FindNode("X"), deep) << "the first in depth-first order";
    // An empty identifier finds nothing, even though the tree contains a node that was never given
    // one.
    EXPECT_EQ(maker.FindNode(""), nullptr);
    EXPECT_EQ(maker.FindNode("NONE"), nullptr);
}

TEST_F(NavMenuModelTest, NodesDetachAndFreeTheirSubtrees) {
    TAppMenuNode root;
    root.SetID("R");
    TAppMenuNode* a = root.AddChild();
    // A new child takes its parent's identifier when it is added, which is why the root is named
    // first.
    EXPECT_EQ(a->GetParentID(), "R");
    a->AddChild()->AddChild();
    TAppMenuNode* b = root.AddChild();
    // RemoveChild passes ownership to the caller, so the node is caught in a unique_ptr. Its
    // parent link is cleared, and it no longer belongs to the root.
    std::unique_ptr<TAppMenuNode> removed(root.RemoveChild(1));
    EXPECT_EQ(removed.get(), b);
    EXPECT_EQ(removed->Parent(), nullptr);
    EXPECT_EQ(root.GetChildCount(), 1);
    // DeleteChild, in contrast, frees the node itself together with the two levels below it.
    root.DeleteChild(0);
    EXPECT_EQ(root.GetChildCount(), 0);
    // A counted reference taken through IAction never frees a node of a tree.
    TAppMenuNode* kept = root.AddChild();
    { svc::Ref<portal::IAction> ref(kept); }
    EXPECT_EQ(root.GetChild(0), kept);
    EXPECT_EQ(kept->RefCount(), 0);
}

// A node copies the execution code with the rest of an entry's execution
// properties; a background given to it is copied like its icon.
TEST_F(NavMenuModelTest, NodeCopiesKeepTheExecutionCodeAndTakeBackgroundsLikeIcons) {
    NodeMenusView view;
    TAppMenuNode* channel = view.list.Add("C1", "funccode=F9;");
    // Set because the dispatch leaves this code out when it copies an entry into an item, whereas
    // a node has to keep it.
    channel->ExecPropModel()->SetExecCode("M-01");
    channel->ExecPropModel()->SetAppCode("A1");
    TAppMenuNode root;
    TAppViewMenuModelMaker maker("A1");
    maker.SetRoot(&root);
    maker.Reset();
    maker.SetMenusViewModel(&view);
    maker.BuildFromMenusViewModel();
    ASSERT_EQ(root.GetChildCount(), 1);
    EXPECT_EQ(root.GetChild(0)->ExecPropModel()->GetExecCode(), "M-01");
    // The model is the node's own and names that node as its owner, not the view model's action.
    EXPECT_EQ(root.GetChild(0)->ExecPropModel()->Owner(), root.GetChild(0));

    TAppMenuNode copy;
    copy.Assign(root.GetChild(0));
    EXPECT_EQ(copy.ExecPropModel()->GetExecCode(), "M-01");
    EXPECT_EQ(copy.ExecPropModel()->GetAppCode(), "A1");
    // Assign copies the values but not the owner, so the copied model does not point back to the
    // node it came from.
    EXPECT_EQ(copy.ExecPropModel()->Owner(), &copy);

    portal::TBaseImageModel back;
    back.GetNormal()->SetImageFile("back.png");
    // A value other than zero, so that the margin of 0 expected below can only mean that it was
    // not copied.
    back.GetNormal()->SetLeftMargin(4);
    back.GetSelected()->SetImageFile("sel.png");
    TAppMenuNode node;
    node.SetBackImage(&back);
    EXPECT_EQ(node.BackImageModel()->GetNormal()->GetImageFile(), "back.png");
    EXPECT_EQ(node.BackImageModel()->GetSelected()->GetImageFile(), "sel.png");
    EXPECT_EQ(node.BackImageModel()->GetNormal()->GetLeftMargin(), 0) << "margins are not copied, as for the icon";
}

// A menu entry's background picture lies in the sub-application's folder,
// whatever application its function names.
TEST_F(NavMenuModelTest, AMenuBackgroundPictureLiesInTheSubApplicationsFolder) {
    // The function names no application here, so the picture's folder cannot come from the
    // function and has to be that of A1.
    funcs_["F1"] = {"", "One", true};
    basalt::SetSubAppPath("A1", scratch_.str() + "/A1/");
    scratch_.write("A1/Image/back.png", "png");
    harrowport::SetSubAppMenuConfig("A1",
                                    {{"F1", "", harrowport::kConstBaseMenuCode, "", "", "", "backimage=Image/back.png;"}});
    TAppMenuNode root;
    TAppViewMenuModelMaker maker("A1");
    maker.SetRoot(&root);
    maker.Reset();
    maker.BuildFromMenuConfig();
    ASSERT_EQ(root.GetChildCount(), 1);
    portal::TBaseImageModel* back = root.GetChild(0)->BackImageModel();
    EXPECT_EQ(back->GetNormal()->GetImageFile(), scratch_.str() + "/A1/Image/back.png");
    // One backimage parameter serves several states: the disabled state gets the same file as the
    // normal one, and the focus state is switched on too.
    EXPECT_EQ(back->GetDisable()->GetImageFile(), scratch_.str() + "/A1/Image/back.png");
    EXPECT_TRUE(back->GetFocus()->GetVisible());
}

// The running program's function configuration is OrvixLib's: a function
// configured invisible gives a hidden node, its application runs it, and its
// DISPLAY names an entry the menu leaves unnamed.
TEST_F(NavMenuModelTest, TheRuntimesFunctionEntriesDecideApplicationNameAndVisibility) {
    // Takes away the fixture's map, so that function settings come from the nodes registered
    // below.
    harrowport::SetNavFuncConfigLookup(nullptr);
    // After the code come two flags, the application and the display name. The second flag is the
    // visibility: it is the only one that differs between the two functions, and only the second
    // function is hidden.
    orvix::RegisterFuncNode("57101-01", true, true, "57", "人员信息");
    orvix::RegisterFuncNode("57101-02", true, false, "57", "已停用");
    harrowport::SetSubAppMenuConfig("A1", {
                                              {"57101-01", "", harrowport::kConstBaseMenuCode, "", "", "", ""},
                                              {"57101-02", "停用", harrowport::kConstBaseMenuCode, "", "", "", ""},
                                          });
    TAppMenuNode root;
    TAppViewMenuModelMaker maker("A1");
    maker.SetRoot(&root);
    maker.Reset();
    maker.BuildFromMenuConfig();
    ASSERT_EQ(root.GetChildCount(), 2);
    TAppMenuNode* shown = root.GetChild(0);
    EXPECT_EQ(shown->GetDisplayName(), "人员信息");
    // The menu belongs to A1, but the function's own application decides where the entry runs.
    EXPECT_EQ(shown->AppCode(), "57");
    EXPECT_EQ(shown->ExecPropModel()->GetAppCode(), "57");
    EXPECT_TRUE(shown->GetVisible());
    TAppMenuNode* hidden = root.GetChild(1);
    // The record's own name wins over the function's display name, which is used only when the
    // record leaves the name empty.
    EXPECT_EQ(hidden->GetDisplayName(), "停用");
    EXPECT_FALSE(hidden->GetVisible());
    EXPECT_FALSE(hidden->GetEnabled());
}

TEST_F(NavMenuModelTest, MenuJsonLeavesOutInvisibleSubtrees) {
    TAppMenuNode root;
    TAppMenuNode* shown = root.AddChild();
    shown->SetID("S");
    shown->SetDisplayName("显示");
    shown->SetComment("FS");
    shown->ExecPropModel()->SetParams("include_appmenu=1;");
    TAppMenuNode* hidden = root.AddChild();
    hidden->SetID("H");
    hidden->SetVisible(false);
    // This node is not hidden itself. It is missing from the result only because its parent is
    // invisible.
    TAppMenuNode* under = hidden->AddChild();
    under->SetID("U");
    TAppMenuNode* child = shown->AddChild();
    child->SetID("S1");
    child->ExecPropModel()->SetAppCode("B2");
    // The second argument stands in for an entry's application when it has none of its own: S gets
    // A1, while S1 keeps its B2.
    auto json = nlohmann::json::parse(harrowport::TSimpleMenuMakerImpl::TreeToJson(&root, "A1"));
    // The tree becomes a flat array with a parent before its children, linked by ParentId. Of the
    // four nodes below the root, S and S1 remain.
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[0]["Id"], "S");
    EXPECT_EQ(json[0]["Name"], "显示");
    EXPECT_EQ(json[0]["FuncCode"], "FS");
    EXPECT_EQ(json[0]["AppCode"], "A1");
    EXPECT_EQ(json[0]["include_appmenu"], "1");
    EXPECT_EQ(json[1]["Id"], "S1");
    EXPECT_EQ(json[1]["ParentId"], "S");
    EXPECT_EQ(json[1]["AppCode"], "B2");
}

TEST_F(NavMenuModelTest, MakeMenuJsonBuildsTheViewsTree) {
    std::string out = "x";
    // An empty application code gives an empty array, and the previous content of out is replaced
    // rather than kept.
    harrowport::GetSimpleMenuMaker().MakeMenuJson("", "V", out);
    EXPECT_EQ(out, "[]");
    // Without the container the answer is the empty array.
    harrowport::GetSimpleMenuMaker().MakeMenuJson("A1", "V", out);
    EXPECT_EQ(out, "[]");

    funcs_["F1"] = {"A1", "One", true};
    harrowport::SetSubAppMenuConfig("A1", {{"F1", "", harrowport::kConstBaseMenuCode, "", "", "", ""}});
    harrowport::NavMenuJsonHooks hooks;
    hooks.createSubAppView = [](const std::string&, const std::string&) { return true; };
    // MAIN counts as the main view here, and its entries are expected to come from the menu
    // configuration set for A1.
    hooks.isMainView = [](const std::string&, const std::string& view) { return view == "MAIN"; };
    harrowport::SetNavMenuJsonHooks(hooks);
    harrowport::GetSimpleMenuMaker().MakeMenuJson("A1", "MAIN", out);
    auto json = nlohmann::json::parse(out);
    // The same call gave an empty array before the hooks were set, so the one entry shows that
    // they are needed. Its name comes from the function, because the record's is empty.
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["Name"], "One");
}

}  // namespace
}  // namespace navtest
