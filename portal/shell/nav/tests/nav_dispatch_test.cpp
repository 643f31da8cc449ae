// Tests of the navigation dispatch: entry reactions, window-state entries,
// the skin's excluded entries, function-code groups, execution-property
// ownership, picture paths by edition and the industry drop-down.
#include <functional>

#include "nav_test_util.h"
#include "platform/winsys/log.h"
#include "platform/winsys/text.h"
#include "portal/shell/dllwrap/base_dll.h"

namespace navtest {
namespace {

using harrowport::TNavigateDispatch;

// Drives one dispatch against recording doubles. An action node goes into ApplyMenuItem or
// ApplyMenuBar, the dispatch puts its decisions and handlers into the item's fill record, and the
// tests call those handlers by hand to see what follows. SetUp connects the window and two
// counters first, so a click or selection that reaches the container shows up in menuClicks_ or
// menuSelects_. Much of what decides a fill is set through free functions, such as the edition,
// function codes, application records and hooks, so tests set it before they fill and several put
// it back afterwards.
class NavDispatchTest : public NavEnvTest {
protected:
    void SetUp() override {
        NavEnvTest::SetUp();
        dispatch_.SetMainWindow(&window_);
        dispatch_.SetOnMenuClick([this](void*) { ++menuClicks_; });
        dispatch_.SetOnMenuSelect([this](void*, bool&) { ++menuSelects_; });
    }
    TNavigateDispatch dispatch_;
    RecordingWindow window_;
    int menuClicks_ = 0, menuSelects_ = 0;
};

// The identifier alone does not settle the reaction. ORVIX-MESSAGE with event type 0 opens its
// pop-up on a click, with type 3 it has no click handler, and event type 1 makes PLAIN selectable.
// The lower-case orvix-min row shows that letter case does not matter.
TEST_F(NavDispatchTest, ReservedIdentifiersPickTheirReaction) {
    struct Case {
        const char* id;
        uint8_t eventType;
        const char* call;  // main-window call of a click; "" none; "menu" the container's
        bool selectable;
    } cases[] = {
        {"orvix-min", 0, "MinimizeApp", false},         {"ORVIX-CLOSE", 0, "CloseFrame", false},
        {"ORVIX-MAINMENU", 0, "PopupSystemMenu", false}, {"ORVIX-GOTOA01", 0, "RunOtherProcessAction", false},
        {"ORVIX-SETTING", 0, "RunNavExecProp", false},   {"ORVIX-CHANGECOMPANY", 0, "ChangeCompany", false},
        {"ORVIX-MESSAGE", 0, "ShowMenuItemPopup", false}, {"ORVIX-MESSAGE", 3, "", false},
        {"ORVIX-HOME", 1, "", true},                     {"PLAIN", 0, "menu", false},
        {"PLAIN", 1, "", true},
    };
    for (const Case& c : cases) {
        NodeActionList list;
        harrowport::TAppMenuNode* action = list.Add(c.id);
        action->ExecPropModel()->SetEventType(c.eventType);
        RecordingItem item;
        window_.calls.clear();
        menuClicks_ = 0;
        dispatch_.ApplyMenuItem(&item, action, 0);
        EXPECT_EQ(item.fill.canSelected, c.selectable) << c.id;
        if (item.fill.onClick) item.fill.onClick(&item);
        std::string call = c.call;
        if (call == "menu") {
            EXPECT_EQ(menuClicks_, 1) << c.id;
        } else if (call.empty()) {
            // Two kinds of row end here: the message entry with event type 3, and the selectable
            // entries, which have no click handler because this test never calls
            // SetOnSelectableClick.
            EXPECT_FALSE(item.fill.onClick) << c.id << " has no click handler";
        } else {
            ASSERT_EQ(window_.calls.size(), 1u) << c.id;
            EXPECT_EQ(window_.calls[0], call);
        }
        if (c.selectable) {
            // The flag goes in by reference, so a select handler could change it; the fixture's
            // handler only counts.
            bool can = true;
            ASSERT_TRUE(item.fill.onSelected);
            item.fill.onSelected(&item, can);
            EXPECT_EQ(menuSelects_, 1);
            // The select counter is shared by all rows and is not cleared at the top of the loop
            // as menuClicks_ is, so without this the second selectable row would see 2.
            menuSelects_ = 0;
        }
        EXPECT_EQ(item.applied, 1);
    }
}

TEST_F(NavDispatchTest, ASelectableEntrysClickGoesToTheSelectableClickHandler) {
    void* clicked = nullptr;
    dispatch_.SetOnSelectableClick([&clicked](void* s) { clicked = s; });
    // Type 1 makes the entry selectable and type 0 leaves it ordinary. Both get a click handler,
    // but it leads to different receivers.
    for (uint8_t eventType : {uint8_t{1}, uint8_t{0}}) {
        NodeActionList list;
        harrowport::TAppMenuNode* action = list.Add("PLAIN");
        action->ExecPropModel()->SetEventType(eventType);
        RecordingItem item;
        // Cleared for each event type, because the first pass leaves the item's address here and
        // the second pass has to end with null.
        clicked = nullptr;
        menuClicks_ = 0;
        dispatch_.ApplyMenuItem(&item, action, 0);
        ASSERT_TRUE(item.fill.onClick) << int(eventType);
        item.fill.onClick(&item);
        // The selectable entry's click is not an ordinary entry's click.
        EXPECT_EQ(clicked, eventType == 1 ? &item : nullptr) << int(eventType);
        EXPECT_EQ(menuClicks_, eventType == 1 ? 0 : 1) << int(eventType);
    }
}

TEST_F(NavDispatchTest, ChangeCompanyIsAnOrdinaryEntryInTheSingleEdition) {
    // Set before the fill. The same identifier calls ChangeCompany on the window in the reaction
    // table, which sets no edition; with this code the click goes to the container's handler
    // instead.
    basalt::SetAppVerTypeCode("10");
    NodeActionList list;
    RecordingItem item;
    dispatch_.ApplyMenuItem(&item, list.Add("ORVIX-CHANGECOMPANY"), 0);
    item.fill.onClick(&item);
    EXPECT_TRUE(window_.calls.empty());
    EXPECT_EQ(menuClicks_, 1);
}

TEST_F(NavDispatchTest, MaximiseAndRestoreFollowTheWindowState) {
    // Registered as not available, so a fill that followed the reference codes would hide both
    // entries in either window state.
    orvix::RegisterFuncNode("OFF1", false);
    for (int state : {0, 1}) {
        window_.windowState = state;
        NodeActionList list;
        // Rules that would hide both entries are not consulted.
        RecordingItem maxItem, restoreItem;
        dispatch_.ApplyMenuItem(&maxItem, list.Add("ORVIX-MAX", "reffunccodes=OFF1;"), 0);
        // Declared hidden, yet expected visible at state 1: the window state overrides the
        // declaration as well as the rules. At state 0 only the maximise entry shows, at state 1
        // only the restore entry.
        dispatch_.ApplyMenuItem(&restoreItem, list.Add("ORVIX-RESTORE", "reffunccodes=OFF1;", false), 0);
        EXPECT_EQ(maxItem.fill.visible, state == 0);
        EXPECT_EQ(restoreItem.fill.visible, state != 0);
    }
}

TEST_F(NavDispatchTest, ExecutionPropertiesDoNotPileUpAcrossRefills) {
    NodeActionList list;
    harrowport::TAppMenuNode* action = list.Add("PLAIN");
    action->ExecPropModel()->SetAppCode("A1");
    action->ExecPropModel()->SetExecCode("CODE");
    action->ExecPropModel()->SetParams("k=v;");
    {
        // The item is given the dispatch so that its destruction can return the model; the block
        // makes that happen before the count is read again.
        RecordingItem item(&dispatch_);
        for (int refill = 0; refill < 5; ++refill) dispatch_.ApplyMenuItem(&item, action, 0);
        EXPECT_EQ(dispatch_.ExecPropCount(), 1u) << "refilling one item keeps one model";
        ASSERT_NE(item.fill.data, nullptr);
        EXPECT_EQ(item.fill.data->GetAppCode(), "A1");
        EXPECT_EQ(item.fill.data->GetParams(), "k=v;");
        EXPECT_EQ(item.fill.data->GetExecCode(), "") << "the execution code is not copied";
        // The owner is the item and not the action, so several items can be filled from one
        // action, each with a model of its own.
        EXPECT_EQ(item.fill.data->Owner(), &item);
    }
    EXPECT_EQ(dispatch_.ExecPropCount(), 0u) << "an item that goes away gives its model back";
    // A banner refresh makes new items for the same actions: the count
    // follows the live items, not the number of refreshes.
    for (int refresh = 0; refresh < 3; ++refresh) {
        // The vector ends with each pass and its four items return their models, so the count is 4
        // every time and not 4, 8 and 12.
        std::vector<std::unique_ptr<RecordingItem>> items;
        for (int i = 0; i < 4; ++i) {
            items.push_back(std::make_unique<RecordingItem>(&dispatch_));
            dispatch_.ApplyMenuItem(items.back().get(), action, 0);
        }
        EXPECT_EQ(dispatch_.ExecPropCount(), 4u);
    }
}

TEST_F(NavDispatchTest, ExcludedEntriesAndFunctionCodeGroups) {
    // The spelling differs on purpose from the entry's HIDE-ME. The setting is written before the
    // bar is filled, because the fill is what applies it.
    WriteSysConfig("[CustomSkin]\nExcludeMenus=Hide-Me,other\n");
    orvix::RegisterFuncNode("ON1", true);
    orvix::RegisterFuncNode("ON2", true);
    basalt::SubAppInfo known;
    known.appCode = "K1";
    // Only K1 becomes a known application. UNKNOWN, given to DEF-1 below, stays unregistered,
    // which keeps that entry from being chosen for its group.
    basalt::RegisterSubAppInfo(std::move(known));
    NodeActionList list;
    harrowport::TAppMenuNode* excluded = list.Add("HIDE-ME");
    list.Add("REF-A", "reffunccodes=ON1;");
    list.Add("REF-B", "reffunccodes=ON1;");
    harrowport::TAppMenuNode* d1 = list.Add("DEF-1", "defunccodes=ON2;");
    d1->ExecPropModel()->SetAppCode("UNKNOWN");
    harrowport::TAppMenuNode* d2 = list.Add("DEF-2", "defunccodes=ON2;");
    d2->ExecPropModel()->SetAppCode("K1");
    harrowport::TAppMenuNode* d3 = list.Add("DEF-3", "defunccodes=ON2;");
    d3->ExecPropModel()->SetAppCode("K1");
    RecordingBar bar;
    dispatch_.ApplyMenuBar(&bar, &list, 5);
    EXPECT_FALSE(excluded->GetVisible()) << "ExcludeMenus compares without letter case";
    // Six entries give five items: the excluded one gets no item at all, so item indexes run one
    // behind the list. Item 0 is REF-A and item 4 is DEF-3.
    ASSERT_EQ(bar.items.size(), 5u);
    EXPECT_EQ(bar.updating, 0);
    EXPECT_TRUE(bar.fill.transparent);
    EXPECT_FALSE(bar.items[0]->fill.visible) << "a later visible entry of the same reference hides the earlier";
    EXPECT_TRUE(bar.items[1]->fill.visible);
    // DEF-1 comes first in its group but names an unregistered application, so it does not use up
    // the group's one visible place. DEF-2 takes it, and DEF-3 is hidden although its application
    // is known too.
    EXPECT_FALSE(bar.items[2]->fill.visible);
    EXPECT_TRUE(bar.items[3]->fill.visible) << "the first default entry of a known application is shown";
    EXPECT_FALSE(bar.items[4]->fill.visible);
    // The third argument of ApplyMenuBar arrives as the top padding of the item's styles.
    EXPECT_EQ(bar.items[1]->fill.styles[0].paddingTop, 5);

    WriteSysConfig("");
    RecordingBar all;
    dispatch_.ApplyMenuBar(&all, &list, 0);
    // The exclusion had set the entry's action to hidden, but the next fill decides anew from the
    // setting, so HIDE-ME gets an item again.
    EXPECT_EQ(all.items.size(), 6u) << "an empty ExcludeMenus keeps every entry";
}

// A banner refresh fills the same cached actions again: each fill and check
// decides from what the navigator declared, not from the previous fill's
// answer, in both directions, while the decision is still written back into
// the action.
TEST_F(NavDispatchTest, ARefillDecidesFromTheDeclaredVisibilityNotTheLastAnswer) {
    std::string channelAnswer;
    harrowport::NavContainerHooks hooks;
    // The deciding function answers through the parameter string: it writes ChannelCanVisible into
    // params, 1 to show and 0 to hide. The return value 0 stays the same for both answers.
    hooks.executeDiffAppsFunc = [&](const std::string&, const std::string&, std::string& params) {
        params = portal::SetFuncParamsValue(params, "ChannelCanVisible", channelAnswer);
        return 0;
    };
    bool toInstall = false;
    // Both the application code and the flag have to match, so the rows with an empty code are
    // untouched by this hook whatever toInstall holds.
    hooks.needAppTobeInstalled = [&](const std::string& app) { return app == "VZ" && toInstall; };
    harrowport::SetNavContainerHooks(hooks);
    struct Case {
        const char* rule;
        const char* params;
        const char* appCode;
        // False only in the install row. There the rule has to bring up an entry declared hidden,
        // while the other rules take down one declared shown.
        bool declared;
        // The skin's exclusion drops the item from the bar, whereas the other rules keep the item
        // and mark it invisible.
        bool hiddenMeansNoItem;
        std::function<void(bool shown)> turn;  // sets the world so the rule shows or hides the entry
    } cases[] = {
        {"deciding function", "CheckVisibleByFunccode=CV1;", "", true, false,
         [&](bool shown) { channelAnswer = shown ? "1" : "0"; }},
        {"reference codes", "reffunccodes=RF1;", "", true, false,
         [](bool shown) { orvix::RegisterFuncNode("RF1", shown); }},
        {"edition", "AppTypeVer=agency;", "", true, false,
         [](bool shown) { basalt::SetAppVerTypeCode(shown ? "100" : "10"); }},
        {"application to install, declared hidden", "", "VZ", false, false, [&](bool shown) { toInstall = shown; }},
        {"excluded by the skin", "", "", true, true,
         [this](bool shown) { WriteSysConfig(shown ? "" : "[CustomSkin]\nExcludeMenus=CH\n"); }},
    };
    for (const Case& c : cases) {
        NodeActionList list;
        harrowport::TAppMenuNode* channel = list.Add("CH", c.params, c.declared);
        channel->ExecPropModel()->SetAppCode(c.appCode);
        // The same action is filled four times. Each answer has to replace the opposite one
        // written back by the fill before, so a rule that started from the last result would stick
        // at hidden.
        for (bool shown : {false, true, false, true}) {
            c.turn(shown);
            // The check others make between fills (the container's channel
            // refresh) answers from the declaration too.
            EXPECT_EQ(dispatch_.CheckActionVisible(channel), shown || c.hiddenMeansNoItem) << c.rule;
            RecordingBar bar;
            dispatch_.ApplyMenuBar(&bar, &list, 0);
            // The action itself carries the decision after the fill, including the case where no
            // item was made for it.
            EXPECT_EQ(channel->GetVisible(), shown) << c.rule << " turned " << shown;
            ASSERT_EQ(bar.items.size(), c.hiddenMeansNoItem && !shown ? 0u : 1u) << c.rule;
            if (!bar.items.empty()) EXPECT_EQ(bar.items[0]->fill.visible, shown) << c.rule << " turned " << shown;
        }
        // Leaves the rule on its showing side before the next row. After the edition row, for
        // example, the edition code is 100 again and not 10.
        c.turn(true);
        WriteSysConfig("");
    }
}

TEST_F(NavDispatchTest, ImagePathByEdition) {
    // Three comma-separated names stand for three editions: 10 takes the first, 50 the second and
    // 100 the third. An empty place falls back to the first, so edition 50 with "n.png,,a.png"
    // gives n.png.
    struct Case {
        const char* edition;
        const char* names;
        const char* expected;
    } cases[] = {
        {"10", "n.png,m.png,a.png", "n.png"}, {"50", "n.png,m.png,a.png", "m.png"},
        {"100", "n.png,m.png,a.png", "a.png"}, {"50", "n.png,,a.png", "n.png"},
    };
    for (const Case& c : cases) {
        basalt::SetAppVerTypeCode(c.edition);
        std::string out = "unchanged";
        dispatch_.ResolveImagePath(scratch_.str(), c.names, out);
        // No picture is written to the scratch folder before this loop, so for a list of names the
        // path is put together without the file having to exist.
        EXPECT_EQ(out, scratch_.str() + "/" + c.expected) << c.edition << " " << c.names;
    }
    std::string out = "as passed";
    dispatch_.ResolveImagePath(scratch_.str(), "plain.png", out);
    // A single name is treated differently from a list: without a file of that name in the folder,
    // the caller's text is left as it was. Once logo.png exists, the full path is returned.
    EXPECT_EQ(out, "as passed");
    scratch_.write("logo.png", "x");
    dispatch_.ResolveImagePath(scratch_.str(), "logo.png", out);
    EXPECT_EQ(out, scratch_.str() + "/logo.png");
}

// The current micro portal names no product type: the default micro portal
// or the record of run-time posture 1 gives the type and its folder.
TEST_F(NavDispatchTest, ProductTypePictureFromTheFirstPortalRecordThatNamesAType) {
    // Registers an application and returns the portal record that points to it by its code.
    // ProductType is set only when a type is given, so an empty type means the record names none
    // rather than naming a blank one.
    auto record = [](const std::string& code, const std::string& type, const std::string& root) {
        basalt::SubAppInfo info;
        info.appCode = code;
        info.rootPath = root;
        if (!type.empty()) info.dataVO->setStringParameter("ProductType", type);
        basalt::RegisterSubAppInfo(std::move(info));
        return basalt::MicroPortalInfo{"P" + code, code, code};
    };
    // The current portal is given a record without a type, which forces the search on to the other
    // two sources.
    basalt::SetMicroPortalInfo(record("MP", "", "AppComs/MP/"));
    scratch_.write("AppComs/DP/pro.png", "x");
    scratch_.write("AppComs/RT/lite.png", "x");
    // Each type is paired with a picture name. The record that supplies the type also supplies the
    // folder: type pro from DP, whose root is AppComs/DP/, gives AppComs/DP/pro.png.
    const std::string text = "pro=pro.png;lite=lite.png;";
    struct Case {
        bool withDefault, withPosture;
        const char* expected;  // empty: left as passed
    } cases[] = {
        {true, true, "AppComs/DP/pro.png"},
        {false, true, "AppComs/RT/lite.png"},
        {false, false, ""},
    };
    // With both records present the default portal wins over the posture record. With neither, no
    // type is found and the output is not touched.
    for (const Case& c : cases) {
        basalt::SetDefaultMicroPortalInfo(c.withDefault ? std::optional(record("DP", "pro", "AppComs/DP/"))
                                                        : std::nullopt);
        basalt::SetPortalInfoByRTPosture(1, c.withPosture ? std::optional(record("RT", "lite", "AppComs/RT/"))
                                                          : std::nullopt);
        std::string out = "as passed";
        dispatch_.ResolveImagePath(scratch_.str(), text, out);
        EXPECT_EQ(out, *c.expected ? winsys::ToNativePath(scratch_.str() + "/" + c.expected) : "as passed")
            << c.withDefault << c.withPosture;
    }
    // These records are held outside the fixture, so they are emptied again for the tests that
    // follow.
    basalt::SetDefaultMicroPortalInfo(std::nullopt);
    basalt::SetPortalInfoByRTPosture(1, std::nullopt);
}

// The module library's file is there but does not load: the debug log says
// so, not that the file is missing, and no industry is found.
TEST_F(NavDispatchTest, ACompanyLibraryThatDoesNotLoadIsLoggedAsALoadFailure) {
    winsys::SetLogFolder(scratch_.file("Log"));
    // Drops managers obtained earlier, so that the next request works with the folder of this
    // test. The second call further down does the same before the scratch folder goes.
    harrowport::FreeManagerDlls();
    scratch_.write("prog/Modules/Keelhub.so", "not a library");
    // A manager object is handed out even though its library cannot be loaded, so a non-null
    // result here does not mean that industries can be looked up.
    ASSERT_NE(harrowport::GetCompanyMgr(scratch_.str() + "/prog"), nullptr);
    harrowport::TNavIndustryList list;
    EXPECT_EQ(dispatch_.FindCurIndustry(list), nullptr);
    // Read before the log folder is reset, because LogFilePath is asked for the file of the folder
    // set at that moment.
    const std::string log = testkit::ScratchDir::read(winsys::LogFilePath("Debug"));
    harrowport::FreeManagerDlls();
    winsys::SetLogFolder("");
    // The load message is checked in two pieces because a text that depends on the run stands
    // between them. The third check makes sure that the message for a missing file was not written
    // as well.
    EXPECT_NE(log.find("装载DLL["), std::string::npos) << log;
    EXPECT_NE(log.find("] 出现异常，请检查，LastErr:"), std::string::npos) << log;
    EXPECT_EQ(log.find("未找到，加载DLL 失败"), std::string::npos) << log;
}

// The installation's industry file is GBK, as the shipped one is.
TEST_F(NavDispatchTest, AGbkIndustryFileReadsAsItsText) {
    scratch_.write("AppComs/Dmzd/hy.txt", winsys::Utf8ToGbk("A|农、林、牧、渔业\r\nE|建筑业\r\n"));
    harrowport::TNavIndustryList list;
    EXPECT_TRUE(dispatch_.LoadIndustries(list));
    // Only the part after the bar becomes a line, without the carriage return; the code goes into
    // the object at the same index. Lines and objects have to stay parallel for that reason.
    ASSERT_EQ(list.lines, (std::vector<std::string>{"农、林、牧、渔业", "建筑业"}));
    ASSERT_TRUE(list.objects[1]);
    EXPECT_EQ(list.objects[1]->Code, "E");
    EXPECT_EQ(list.objects[1]->Name, "建筑业");
}

TEST_F(NavDispatchTest, IndustryListAndChange) {
    // One usable line out of three: the blank line and the line with a code but no name are both
    // skipped, so the list holds a single entry.
    scratch_.write("AppComs/Dmzd/hy.txt", "0101|农业\n    \n0102|\n");
    harrowport::TNavIndustryList list;
    EXPECT_TRUE(dispatch_.LoadIndustries(list));
    ASSERT_EQ(list.lines.size(), 1u);
    EXPECT_EQ(list.lines[0], "农业");
    ASSERT_TRUE(list.objects[0]);
    EXPECT_EQ(list.objects[0]->Code, "0101");

    std::map<std::string, std::string> company{{"qyid", "Q1"}, {"HYDM", "0101"}, {"HYMC", "农业"}};
    int changes = 0;
    std::vector<std::string> events;
    harrowport::NavCompanyHooks hooks;
    hooks.curCompanyId = [] { return std::string("Q1"); };
    // Indexing the map adds an empty value for a key it does not hold, so the hook answers any key
    // without failing.
    hooks.companyValue = [&](const std::string& k) { return company[k]; };
    hooks.setCompanyValue = [&](const std::string& k, const std::string& v) { company[k] = v; };
    hooks.changeIndustry = [&](const std::string&, const std::string&, const std::string&) {
        ++changes;
        return 0;
    };
    hooks.raiseEvent = [&](const std::string& e, const std::string& text) { events.push_back(e + ":" + text); };
    // The blanks around the code are deliberate: the lookup at the end of the test still has to
    // match it to 0101.
    hooks.curIndustryCode = [] { return std::string(" 0101 "); };
    dispatch_.SetCompanyHooks(hooks);
    // Choosing the industry that is already set counts as success but has no effect: neither the
    // change hook nor the event is called.
    EXPECT_TRUE(dispatch_.ChangeIndustry(list.objects[0].get()));
    EXPECT_EQ(changes, 0) << "the current industry calls nothing";
    EXPECT_TRUE(events.empty());
    harrowport::THyInfo other{"0201", "工业"};
    EXPECT_TRUE(dispatch_.ChangeIndustry(&other));
    EXPECT_EQ(changes, 1);
    // A successful change has three effects: the hook is called, the company's stored values are
    // updated, and an event carries the new name and code. Its text lists the name before the
    // code.
    EXPECT_EQ(company["HYDM"], "0201");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "OnHYChanged:HYMC=工业;HYDM=0201");
    EXPECT_FALSE(dispatch_.ChangeIndustry(nullptr));
    // The current industry comes from the curIndustryCode hook, not from the company values. HYDM
    // is 0201 by now, yet the hook's 0101 still finds the first entry.
    EXPECT_EQ(dispatch_.FindCurIndustry(list), list.objects[0].get());
}

TEST_F(NavDispatchTest, ExportHandsOutTheOneDispatch) {
    harrowport::IBaseBannerDeal* deal = nullptr;
    GetNavDispatch(&deal);
    ASSERT_NE(deal, nullptr);
    EXPECT_EQ(deal, static_cast<harrowport::IBaseBannerDeal*>(&harrowport::GetNavigateDispatch()));
    // The pointer is used again on the next line, so giving up this reference must not destroy the
    // dispatch, which is one shared object.
    deal->Release();
    svc::Ref<harrowport::IBaseBannerDeal> queried = svc::QueryIntf<harrowport::IBaseBannerDeal>(deal);
    EXPECT_TRUE(queried);
}

}  // namespace
}  // namespace navtest

namespace navtest {
namespace {

class HintItem : public RecordingItem {
public:
    // Fixed numbers make the balloon's place predictable. The middle between 100 and 139 is 119.5
    // and the expected x is 120, so plain integer division, which gives 119, would be wrong. The y
    // is the bottom edge, 40.
    bool ScreenRect(int& l, int& t, int& r, int& b) override {
        l = 100, t = 10, r = 139, b = 40;
        return true;
    }
};

TEST_F(NavDispatchTest, HintBalloonUnderTheMiddleOfTheItem) {
    std::vector<basalt::BalloonRequest> shown;
    int closed = 0;
    basalt::SetBalloonHooks([&](const basalt::BalloonRequest& r) { shown.push_back(r); }, [&] { ++closed; });
    HintItem item;
    // Blanks only, not an empty text, so the hint has to be trimmed before it is judged empty.
    item.fill.hint = "  ";
    dispatch_.ShowMenuHint(&item);
    EXPECT_TRUE(shown.empty()) << "a blank hint shows nothing";
    item.fill.hint = "首页";
    dispatch_.ShowMenuHint(&item);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].heading, "首页") << "a hint balloon carries its text as the heading";
    EXPECT_EQ(shown[0].text, "");
    EXPECT_EQ(shown[0].iconKind, 2);
    EXPECT_EQ(shown[0].x, 120);
    EXPECT_EQ(shown[0].y, 40);
    EXPECT_EQ(shown[0].displayTimeMs, 2000);
    dispatch_.HideMenuHint(&item);
    EXPECT_EQ(closed, 1);
    // The hooks refer to local variables of this test and must not outlive it.
    basalt::SetBalloonHooks(nullptr, nullptr);
}

}  // namespace
}  // namespace navtest

namespace navtest {
namespace {

class FakeImage : public harrowport::INavImage {
public:
    bool Load(const std::string& file) override {
        loaded = file;
        return true;
    }
    // Only the last flag is kept, as the picture test needs no other part of the look.
    void SetLook(bool, bool, bool v) override { visible = v; }
    int Width() override { return width; }
    void SetSize(int w, int h) override {
        width = w;
        height = h;
    }
    std::string loaded;
    bool visible = false;
    // The width starts at 77 so that a width left alone can be told from one that was set.
    int width = 77, height = 0;
};

// Only the channel bar and the collapse counter record anything; the other members give fixed
// answers to complete the interface.
class FakeBanner : public harrowport::INavBanner {
public:
    harrowport::INavMenuBar* GetNavigatorChannelBar() override { return &channels; }
    void CollapseLeftShape() override { ++collapsed; }
    void ShowSysMenuButton(bool, harrowport::TNavNotify) override {}
    bool ShowTavrinButton(harrowport::TNavNotify) override { return false; }
    bool SetViewModelToControls() override { return true; }
    RecordingBar channels;
    int collapsed = 0;
};

TEST_F(NavDispatchTest, BannerPictureOfWidth999KeepsTheControlWidth) {
    scratch_.write("img/logo.png", "x");
    // A relative picture name is resolved against this folder, so it has to be set before the
    // picture is applied.
    dispatch_.SetImageFolder(scratch_.str() + "/img");
    FakeBanner banner;
    dispatch_.SetBanner(&banner);
    portal::TBaseImageModel model;
    model.GetNormal()->SetImageFile("logo.png");
    model.GetNormal()->SetVisible(true);
    model.GetNormal()->SetHeight(60);
    struct Case {
        int width;
        int expectedWidth;
        // A running total, since the banner lives across both rows. Width 999 collapses the left
        // shape once; width 120 adds nothing, so the total stays 1.
        int collapsed;
    } cases[] = {{999, 77, 1}, {120, 120, 1}};
    for (const Case& c : cases) {
        model.GetNormal()->SetWidth(c.width);
        // A new image for each row starts again at width 77, so the second row does not inherit
        // the first row's size.
        FakeImage image;
        dispatch_.ApplyImage(&image, &model);
        EXPECT_EQ(image.loaded, scratch_.str() + "/img/logo.png");
        EXPECT_EQ(image.width, c.expectedWidth) << c.width;
        EXPECT_EQ(image.height, 60);
        EXPECT_EQ(banner.collapsed, c.collapsed) << c.width;
    }
}

TEST_F(NavDispatchTest, HomeClearsTheChannelSelection) {
    FakeBanner banner;
    dispatch_.SetBanner(&banner);
    NodeActionList list;
    RecordingItem item;
    dispatch_.ApplyMenuItem(&item, list.Add("ORVIX-HOME"), 0);
    item.fill.onClick(&item);
    EXPECT_EQ(menuClicks_, 1);
    // The home click does two things: it reaches the container like an ordinary click, and it
    // clears the selection of the banner's channel bar. The second needs the banner to be set.
    EXPECT_EQ(banner.channels.cleared, 1);
}

// The learning-centre entry the dispatch keeps goes when its item goes, so
// a click on an older learning-centre entry touches no freed item.
TEST_F(NavDispatchTest, TheKeptLearningCentreEntryGoesWithItsItem) {
    NodeActionList list;
    harrowport::TAppMenuNode* action = list.Add("ORVIX-LEARNXXZX");
    RecordingItem older(&dispatch_);
    dispatch_.ApplyMenuItem(&older, action, 0);
    {
        RecordingItem newer(&dispatch_);
        dispatch_.ApplyMenuItem(&newer, action, 0);
        EXPECT_EQ(dispatch_.LearnCenterItem(), &newer);
    }
    // The kept entry becomes null when its item goes; it does not fall back to older, even though
    // that item is still alive.
    EXPECT_EQ(dispatch_.LearnCenterItem(), nullptr);
    older.fill.onClick(&older);
    EXPECT_EQ(menuClicks_, 1);
}

TEST_F(NavDispatchTest, LearningCentreTipsUntilClickedToday) {
    basalt::SubAppInfo micro;
    micro.appCode = "MP";
    basalt::RegisterSubAppInfo(std::move(micro));
    // The tips settings are looked up through the current micro portal, so its application record,
    // this portal record and its path all have to be in place before the first fill.
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"P", "Micro", "MP"});
    basalt::SetSubAppPath("MP", scratch_.str() + "/mp/");
    scratch_.write("mp/SysConfig.ini", "[individuation]\nLearnCenterTipsImg=tips.png\n");
    std::string tips = scratch_.write("mp/tips.png", "x");
    std::string normal = scratch_.write("mp/learn.png", "x");
    NodeActionList list;
    harrowport::TAppMenuNode* action = list.Add("ORVIX-LEARNXXZX");
    action->IconModel()->GetNormal()->SetImageFile(normal);
    RecordingItem first;
    dispatch_.ApplyMenuItem(&first, action, 0);
    EXPECT_EQ(first.fill.styles[0].icon.file, tips) << "unread today: the tips picture";
    // The click does more than restore the icons: it also stores that the entry was read today,
    // which the next fill relies on.
    first.fill.onClick(&first);
    EXPECT_EQ(menuClicks_, 1);
    EXPECT_EQ(first.fill.styles[0].icon.file, normal) << "a click restores the icons";
    RecordingItem again;
    dispatch_.ApplyMenuItem(&again, action, 0);
    EXPECT_EQ(again.fill.styles[0].icon.file, normal) << "read today: no tips at the next fill";
    // Replaces the stored day with a past one, so the comparison with today fails and the tips
    // come back without waiting for a real day to pass.
    basalt::SetSubAppUserConfigParam("MP", "HasRead", "learnCenter", "20000101");
    RecordingItem later;
    dispatch_.ApplyMenuItem(&later, action, 0);
    EXPECT_EQ(later.fill.styles[0].icon.file, tips) << "read on an earlier day: tips again";
}

}  // namespace
}  // namespace navtest
