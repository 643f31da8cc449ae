// The cloud in the running program's path: the company switch export, the
// main window's close and message 2323, and the cloud exports, with fake
// version stores, dialogs and runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <memory>
#include <algorithm>
#include <QWidget>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "contracts/portal/cloud_interfaces.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/cloudstore/cloud_account.h"
#include "platform/cloudstore/cloud_client.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/testkit/qt_click.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "portal/shell/app/cloud_wiring.h"
#include "portal/shell/app/mainframe_exports.h"
#include "portal/shell/app/tests/stalling_store.h"
#include "portal/shell/cloud/cloud_login_check.h"
#include "portal/shell/cloud/cloud_runs.h"
#include "portal/shell/cloud/forms/cloud_account_dlgs.h"
#include "portal/shell/cloud/forms/cloud_account_ops.h"
#include "portal/shell/cloud/forms/cloud_agreement.h"
#include "portal/common/param_list.h"
#include <nlohmann/json.hpp>
#include "portal/shell/cloud/forms/cloud_forms_env.h"
#include "portal/shell/cloud/forms/cloud_period_dlg.h"
#include "portal/shell/cloud/forms/cloud_progress_cake.h"
#include "portal/shell/cloud/forms/cloud_setup_page.h"
#include "portal/shell/cloud/progress_view.h"
#include "portal/shell/cloud/tests/fake_version_store.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/splash/splash_form.h"
#include "portal/shell/splash/splash_status.h"

namespace {

// Runs the exported cloud functions and the main window's close against process-wide state that
// SetUp fills and TearDown empties. A test first says what the cloud is (no store, a fake one, or
// one that stalls), then triggers the switch, the close, message 2323 or a dialog. It reads the
// outcome from script_, uploads_ and shown_. The fake stores take their answers from script_ and
// record their calls there, and texts for the clerk land in shown_ and wait for no one.
class CloudHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The install root and the log folder move to the scratch directory before the database is
        // opened and the company's cloud state is saved, so later steps find the test's own paths.
        winsys::SetInstallRoot(dir_.str() + "/");
        winsys::SetLogFolder(dir_.str() + "/Log");
        ::setenv("CORVANE_RUNTIME_DIR", dir_.file("rt").c_str(), 1);
        orvix::SetFrameAppCode("A01");
        company_.setStringParameter("QYSBH", "91330200AAAA");
        company_.setStringParameter("QYDJXH", "10013302000012345");
        company_.setStringParameter("QYMC", "宁波甲公司");
        // company_ is handed over by address and stays the fixture's. A test can therefore change
        // a field later with setStringParameter, and TearDown has to withdraw the pointer before
        // the member goes.
        basalt::SetCompanyInfoVO(&company_);
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body and go on to TearDown, so no
        // test runs without this database.
        ASSERT_TRUE(basalt::InitADOCon("DKDJ", dir_.file("dkdj.db"), "k", error, true)) << error;
        basalt::SubAppInfo info;
        info.appCode = "DKDJ";
        basalt::RegisterSubAppInfo(std::move(info));
        script_ = std::make_shared<cloudtest::StoreScript>();
        auto s = script_;
        // The factory holds its own shared pointer to the script, not the fixture. Whichever
        // FakeVersionStore is made, and however many, they all share the one script, so a test can
        // set answers before a store exists and read the calls after it has gone.
        cloud::SetCloudVersionStoreFactory([s] { return std::make_unique<cloudtest::FakeVersionStore>(s); });
        cloud::CloudRuns runs;
        // Stands for the backup run. The 3 is an arbitrary mark that must come back as the answer
        // of SwitchCompayEvent(true, nullptr), which shows that the export passes the run's result
        // on. Tests that call InstallCloudRuns or SetCloudRuns({}) replace this run, and uploads_
        // no longer counts for them.
        runs.uploadModifiyData = [this] {
            ++uploads_;
            return 3;
        };
        runs.versionChanged = [](cloud::CloudRecord&) { return false; };
        cloud::SetCloudRuns(runs);
        // Collects the message instead of opening a box, which would wait for a clerk, and answers
        // 1 in his place.
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return 1;
        });
        // The company was settled with the cloud earlier.
        cloud::SavePendingCloudState("91330200AAAA", "", "", cloud::kCloudSettled, "");
    }
    // The hooks, records and account live in process-wide state, so what a test leaves behind
    // would meet the next one. Several hooks capture the fixture or a test's locals; they are
    // taken out here, while the fixture's members still exist.
    void TearDown() override {
        harrowport::SetSplashPresenter({});
        basalt::SetSplashHooks({});
        harrowport::cloud::SetProgressView(nullptr);
        frame_.reset();
        harrowport::GetAppFrameWork().SetMainFrame(nullptr);
        cloud::SetCloudRuns({});
        cloud::SetCloudDialogs({});
        cloud::SetRunDialogs({});
        harrowport::cloud::SetAccountStoreProvider(nullptr);
        cloud::ClearCloudRecords();
        cloud::ResetCloudMgntObjectForTests();
        cloud::ClearCloudAccount();
        cloud::SetCloudVersionStoreFactory(nullptr);
        basalt::SetTextMessagePresenter(nullptr);
        basalt::ClearSubAppInfos();
        basalt::CloseAllDBConn();
        basalt::SetCompanyInfoVO(nullptr);
        ::unsetenv("CORVANE_RUNTIME_DIR");
    }
    // This setting is what separates a configured installation from one without a cloud: with it
    // the company switch answers 1, without it 0. The ASSERT inside leaves only this helper, not
    // the test that called it.
    void ConfigureStore() {
        std::filesystem::create_directories(dir_.path() / "CloudBackup");
        ASSERT_TRUE(winsys::IniFile(dir_.file("CloudBackup/Skyrest.ini")).WriteString("Store", "Address",
                                                                                        "https://127.0.0.1:9"));
    }
    // Builds the main window on first use and registers it with the application framework, so a
    // test that never calls this has no window. After frame_.reset() the next call builds a new
    // one, which TheCloseRunsTheExitBackupAndTellsTheClerkWhenItCannot uses to close twice in one
    // test.
    harrowport::Tfrm_MainFrame& Frame() {
        if (!frame_) {
            frame_ = std::make_unique<harrowport::Tfrm_MainFrame>(harrowport::TMainFrameHooks{});
            harrowport::GetAppFrameWork().SetMainFrame(frame_.get());
        }
        return *frame_;
    }

    // Runs the call and answers the first modal window of the kind that it
    // opens (any other modal window fails the test and is closed, so that
    // nothing waits for a clerk). True when the window came.
    template <class Form>
    bool AnswerModal(const std::function<void()>& call, const std::function<void(Form*)>& answer) {
        // Shared with the handler, so that the handler's flag does not depend on this function's
        // stack frame.
        auto seen = std::make_shared<bool>(false);
        // The handler must be in place before call() runs: a modal window keeps call() from
        // returning until it is closed. For the same reason the answer has to close the form, or
        // the test would hang.
        testkit::OnModal<Form>([seen, answer](Form* form) {
            *seen = true;
            answer(form);
        });
        call();
        return *seen;
    }

    // The installation's store never answers; the network test of each
    // check gives up after a second.
    void ConfigureStallingStore() {
        // The trailing slash matters, since file names are joined to the folder by plain
        // concatenation. Use this helper once per test: copy_file throws when the target already
        // exists.
        const std::string folder = dir_.str() + "/CloudBackup/";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(testkit::DistDir() + "/CloudBackup/Skyrest.so", folder + "Skyrest.so");
        stall_.WriteClientSettings(folder, 1);
        // The version store's initialisation tests the network as the real
        // one does.
        script_->onInitialize = [folder] {
            // Any result but 0 becomes an exception, which is how the fake store reports a failed
            // initialisation. The folder is captured by value because this runs long after the
            // helper has returned.
            if (cloudstore::GetCloudClient(folder).TestConnection() != 0) throw std::runtime_error("网络不通。");
        };
    }

    // Declared first and so destroyed last: the members below go before the directory object does.
    testkit::ScratchDir dir_;
    shelltest::StallingStore stall_;
    portal::TDataVO company_;
    std::shared_ptr<cloudtest::StoreScript> script_;
    std::unique_ptr<harrowport::Tfrm_MainFrame> frame_;
    int uploads_ = 0;
    std::vector<std::string> shown_;
};

}  // namespace

// With no store settings both directions of the switch answer 0. The zero stores, uploads and
// messages show that the cloud was not even tried, which is more than a failure passed over in
// silence.
TEST_F(CloudHooksTest, WithoutACloudStoreTheSwitchAndTheCloseLeaveTheCloudAlone) {
    EXPECT_EQ(SwitchCompayEvent(false, nullptr), 0);
    EXPECT_EQ(SwitchCompayEvent(true, nullptr), 0);
    Frame().show();
    harrowport::SetMainCloseEnabled(true);
    ASSERT_TRUE(Frame().CloseMainFrame(false));
    EXPECT_EQ(script_->stores, 0);
    EXPECT_EQ(uploads_, 0);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(CloudHooksTest, TheSwitchChecksTheNewCompanyAndBacksTheOldOneUp) {
    ConfigureStore();
    EXPECT_EQ(SwitchCompayEvent(false, nullptr), 1);  // the cloud is on for the company
    EXPECT_EQ(script_->stores, 1);
    // 3 is what the fixture's upload run returned, handed through by the export.
    EXPECT_EQ(SwitchCompayEvent(true, nullptr), 3);
    EXPECT_EQ(uploads_, 1);
}

TEST_F(CloudHooksTest, TheCloseRunsTheExitBackupAndTellsTheClerkWhenItCannot) {
    ConfigureStore();
    SwitchCompayEvent(false, nullptr);
    Frame().show();
    harrowport::SetMainCloseEnabled(true);
    // A backup that succeeds is silent: one upload and no message.
    ASSERT_TRUE(Frame().CloseMainFrame(false));
    EXPECT_EQ(uploads_, 1);
    EXPECT_TRUE(shown_.empty());

    // Without the backup run the clerk learns the data stayed local.
    frame_.reset();
    harrowport::GetAppFrameWork().SetMainFrame(nullptr);
    // Empty runs leave the close with nothing to call. It must still be granted, with exactly one
    // message, so a backup that cannot run informs the clerk without holding the window open.
    cloud::SetCloudRuns({});
    Frame().show();
    harrowport::SetMainCloseEnabled(true);
    ASSERT_TRUE(Frame().CloseMainFrame(false));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].find("未能备份到云端"), std::string::npos);
}

TEST_F(CloudHooksTest, Message2323AnswersTheSettingsPageOrSaysWhyNot) {
    ConfigureStore();
    EXPECT_EQ(Frame().WndProc(2323, 0, 0), 0);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0], "云备份设置页面尚未接入。");

    QWidget page;
    // Starts at a value other than the expected Opened, so the check below passes only if the hook
    // was really called with that state.
    cloud::SetupPageState seenState = cloud::SetupPageState::NotEffective;
    void* seenOwner = nullptr;
    cloud::CloudDialogs d;
    d.setupPage = [&](void* owner, cloud::SetupPageState state, const std::string&, cloud::SetupAction onAction) {
        seenOwner = owner;
        seenState = state;
        EXPECT_TRUE(static_cast<bool>(onAction));
        return static_cast<void*>(&page);
    };
    cloud::SetCloudDialogs(d);
    // The hook's widget pointer travels back through the window procedure as the message result,
    // whereas without a hook the answer is 0 and a text is shown.
    EXPECT_EQ(Frame().WndProc(2323, 0, 0), reinterpret_cast<winsys::LRESULT>(&page));
    EXPECT_EQ(seenOwner, static_cast<void*>(&Frame()));
    EXPECT_EQ(seenState, cloud::SetupPageState::Opened);
}

TEST_F(CloudHooksTest, TheExportsHandOutTheInterfacesAndTheBackup) {
    char message[512] = "x";
    void* face = nullptr;
    GetCloudInf(&face, "DKDJ", "qysbh=91330200AAAA;Password=typed;", message, sizeof message);
    ASSERT_NE(face, nullptr) << message;
    EXPECT_STREQ(message, "");
    auto* cloudFace = static_cast<portal::ICorvaneCloudInf*>(face);
    EXPECT_EQ(cloud::RecordOf(cloudFace)->Store().Password(), "");

    void* mgnt = nullptr;
    GetCloudMgntInf(&mgnt, 0, 0);
    ASSERT_NE(mgnt, nullptr);
    void* again = nullptr;
    GetCloudMgntInf(&again, 0, 0);
    // Both calls must give the same pointer: there is one management object, and TearDown resets
    // it so that it does not carry over into the next test.
    EXPECT_EQ(mgnt, again);

    char answer[16] = "";  // too small: cut, terminated
    EXPECT_TRUE(UploadDataToCloud(answer, sizeof answer)) << answer;
    // The buffer has 16 bytes, so 15 characters and the terminator fit. A longer answer is cut
    // there, and the export still returns true because the upload itself went through.
    EXPECT_EQ(std::strlen(answer), 15u);
    EXPECT_EQ(uploads_, 1);
}

TEST_F(CloudHooksTest, TheOpeningStatisticCarriesTheCompanyFieldsOfEveryCloudRecord) {
    harrowport::WireCloudDialogs();
    const std::string params = harrowport::cloud::CloudOpeningStatisticParams(true, 0, true);
    const auto doc = nlohmann::json::parse(portal::GetParamListValue(params, "gatherData"));
    std::vector<std::string> keys;
    std::string taxNumber;
    for (const auto& e : doc["body"]["params"]["param"]) {
        keys.push_back(e["key"].get<std::string>());
        if (keys.back() == "QYSBH") taxNumber = e["value"].get<std::string>();
    }
    // Compares the whole list, so a missing, additional or moved key fails the test.
    EXPECT_EQ(keys, (std::vector<std::string>{"OpenType", "IsOpenAgreement", "OpenAgreementTime", "IsEnable", "MAC",
                                              "QYSBH", "DJXH", "AreaCode"}));
    EXPECT_EQ(taxNumber, "91330200AAAA");
}

TEST_F(CloudHooksTest, TheAccountDialogsWorkOnTheFirstBoundRecordsStore) {
    harrowport::WireCloudDialogs();
    // Wiring the dialogs does not provide a store yet. One appears once CloudIsActive has bound a
    // record, which is why the same call is made again after it.
    EXPECT_EQ(harrowport::cloud::CurrentAccountStore(), nullptr);
    cloud::SetCloudAccount("001", "old");
    bool notRegistered = false;
    std::string message;
    ASSERT_TRUE(cloud::CloudIsActive(notRegistered, message, false, 0)) << message;
    harrowport::cloud::CloudAccountStore* store = harrowport::cloud::CurrentAccountStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->ModifyPassword("001", "old", "new").ok);
    // Reads the password back through the record, not through the account store. This proves that
    // the dialogs change the store the record itself uses, not a copy.
    EXPECT_EQ(cloud::GetFirstRecord()->Store().Password(), "new");
}

TEST_F(CloudHooksTest, TheCloudDialogsStandOverTheMainWindow) {
    harrowport::WireCloudDialogs();
    EXPECT_EQ(harrowport::cloud::MainFormWindow(), static_cast<QWidget*>(&Frame()));
}

TEST_F(CloudHooksTest, TheSettingsPagesSecurityButtonTakesTheNumberOfTheCompanysLoggedInRecord) {
    harrowport::WireCloudDialogs();
    // A module bound the company with the number it knows; the company
    // information has none yet.
    char message[512] = "";
    void* face = nullptr;
    GetCloudInf(&face, "DKDJ", "qysbh=91330200AAAA;djxh=10013302000099999;", message, sizeof message);
    ASSERT_NE(face, nullptr) << message;
    company_.setStringParameter("QYDJXH", "");
    // Created without a parent, so no other widget deletes it and the test has to own it.
    std::unique_ptr<harrowport::cloud::Tfrm_CloudSetup> page(harrowport::cloud::CreateCloudSetupPage(nullptr));
    page->SetCloudPageState(true);
    // isHidden looks at the button's own flag. isVisible would be false in both cases here,
    // because the page itself is never shown.
    EXPECT_TRUE(page->btnSetup->isHidden());  // not logged in yet
    std::vector<cloud::CloudRecord*> list;
    std::string why;
    ASSERT_TRUE(cloud::CollectActiveRecords(list, why, false)) << why;
    // The page is told its state once more after the login, so that it looks at the records again;
    // the button is checked on both sides of that call.
    page->SetCloudPageState(true);
    EXPECT_FALSE(page->btnSetup->isHidden());
}

TEST_F(CloudHooksTest, TheSettingsPagesBackupButtonShowsTheYearsPeriodsAndBacksUpTheTickedOnes) {
    harrowport::WireCloudDialogs();
    cloud::InstallCloudRuns();
    // January of the current year: "202405" gives "2024" + "01" = "202401". It is never later than
    // the current month, so the expected list does not depend on when the test runs.
    const std::string month = cloud::CurrentMonthText().substr(0, 4) + "01";
    script_->businessMonths = {month};
    bool notRegistered = false;
    std::string message;
    ASSERT_TRUE(cloud::CloudIsActive(notRegistered, message, false, 0)) << message;
    QString period, relation;
    const bool shown = AnswerModal<harrowport::cloud::Tfrm_CloudDataRestore>(
        [&] { cloud::OnCloudSetupAction(0, "", "001", "pw", message); },
        [&](harrowport::cloud::Tfrm_CloudDataRestore* dlg) {
            // The row is read only when there is exactly one. With any other count period and
            // relation stay empty and the checks after the dialog fail, instead of a null item
            // being used.
            if (dlg->VSTXhqd->topLevelItemCount() == 1) {
                period = dlg->VSTXhqd->topLevelItem(0)->text(0);
                relation = dlg->VSTXhqd->topLevelItem(0)->text(1);
                // Only this computer holds it: ticked at first.
                dlg->sBtnClose->click();
            }
            // Clicked in every case, also when the list was wrong, so that the dialog ends and the
            // call that opened it returns.
            dlg->sBtnCancle->click();
        });
    ASSERT_TRUE(shown);
    EXPECT_EQ(period.toStdString(), month);
    EXPECT_EQ(relation, QStringLiteral("云端无数据"));
    EXPECT_NE(std::find(script_->calls.begin(), script_->calls.end(), "RestoreDatas:0:" + month),
              script_->calls.end());
    // gtest evaluates the streamed part only when the check fails, and then shown_ has a first
    // entry.
    EXPECT_TRUE(shown_.empty()) << shown_[0];
}

TEST_F(CloudHooksTest, AFreshInstallationsLoginAsksBeforeRestoringTheCloudsData) {
    ConfigureStore();
    harrowport::WireCloudDialogs();
    cloud::InstallCloudRuns();
    // Nothing settled on this computer yet; the cloud holds this month.
    cloud::SavePendingCloudState("91330200AAAA", "", "", cloud::kCloudNothingPending, "");
    const std::string now = cloud::CurrentMonthText();
    script_->groupLines = {now + "|2024-01-02 10:00:00|3|"};
    // The month is both held by the cloud and marked as differing. Together with the state saved
    // above, which replaces SetUp's settled one, this leads to the question.
    script_->differing = {now};
    QString enter;
    const bool asked = AnswerModal<harrowport::cloud::TfrmCloudSvrConfig>(
        [&] { SwitchCompayEvent(false, nullptr); },
        [&](harrowport::cloud::TfrmCloudSvrConfig* form) {
            // Read before the cancel, while the form is still open.
            enter = form->btnEnter->text();
            form->btnCancel->click();
        });
    ASSERT_TRUE(asked);
    EXPECT_EQ(enter, QStringLiteral("开始恢复"));
    // rfind with position 0 tests the beginning of the text: "RestoreDatas:0:202401" gives 0 and
    // fails, while any other call gives npos. Cancelling must leave the data untouched.
    for (const auto& c : script_->calls) EXPECT_NE(c.rfind("RestoreDatas:", 0), 0u) << c;
    EXPECT_TRUE(shown_.empty()) << shown_[0];
}

// What the window thread did while a check waited on the stalling store:
// its timer's ticks, the splash's text and paints, and the band's moves.
struct WindowThreadWhileWaiting : QObject {
    // The timer belongs to the window thread and fires only while that thread handles events.
    // Ticks during a blocking call therefore show that the wait keeps the event loop going.
    WindowThreadWhileWaiting() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            ++ticks;
            // Looked up anew on each tick, since the splash comes and goes during the step. The
            // text is kept from the last tick on which it was visible.
            if (harrowport::Tfrm_PngSplashStatus* splash = harrowport::CurrentSplashForm()) {
                if (splash->isVisible()) text = splash->StatusText().toStdString();
                bands.insert(splash->BandPosition());
            }
        });
        qApp->installEventFilter(this);
        timer.start();
    }
    ~WindowThreadWhileWaiting() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        // Installed on the application, the filter sees the events of other objects too, so it
        // picks out the splash's paints. It returns false, which lets the events go on to their
        // receivers.
        if (e->type() == QEvent::Paint && o == harrowport::CurrentSplashForm()) ++splashPaints;
        return false;
    }
    QTimer timer;
    int ticks = 0, splashPaints = 0;
    std::string text;
    std::set<int> bands;
};

TEST_F(CloudHooksTest, TheLoginAndTheCloseShowTheSplashAndKeepTheWindowThreadRunningWhileTheStoreStalls) {
    ConfigureStallingStore();
    harrowport::InstallSplashForm();
    harrowport::cloud::InstallCloudForms();
    // Puts the program's own runs in place of the fixture's, so the close really goes to the
    // store.
    cloud::InstallCloudRuns();
    Frame().show();
    const struct {
        const char* step;
        std::function<void()> run;
    } steps[] = {{"the login check", [] { SwitchCompayEvent(false, nullptr); }},
                 {"the close", [this] {
                      harrowport::SetMainCloseEnabled(true);
                      // Inside the lambda a failed ASSERT leaves only the lambda; the checks after
                      // step.run() are still made.
                      ASSERT_TRUE(Frame().CloseMainFrame(false));
                  }}};
    for (const auto& step : steps) {
        // New for each step, so the counts and the band positions of the login check cannot make
        // the close pass.
        WindowThreadWhileWaiting seen;
        step.run();
        EXPECT_GT(stall_.Connections(), 0) << step.step << ": the store was not asked";
        // At 10 ms a tick, a wait of about a second gives some 100 ticks when the loop runs and
        // next to none when it is blocked. The low limit leaves room for a slow machine.
        EXPECT_GT(seen.ticks, 5) << step.step << ": the window thread's timer did not run";
        EXPECT_EQ(seen.text, "正在请求业务数据，请稍候...") << step.step;
        EXPECT_GT(seen.splashPaints, 2) << step.step << ": the splash was not drawn again";
        // bands is a set, so a band that stands still counts once however often it is read; at
        // least three different positions are needed.
        EXPECT_GT(seen.bands.size(), 2u) << step.step << ": the splash's band stood still";
        // Both the splash and the request wait must be gone after the step, or they would reach
        // into whatever the window does next.
        EXPECT_EQ(harrowport::CurrentSplashForm(), nullptr) << step.step << ": the splash stayed";
        EXPECT_FALSE(cloudstore::RequestWaitInstalled()) << step.step;
    }
}

// The settings page's security dialog asks the store when the clerk opens
// its mobile tab and when he saves a new password. With the program's quiet
// wait on the window thread and a store that takes the requests and never
// answers, the new tab is drawn and the window thread's timers run while
// the request is still out, and the dialog's input waits.
TEST_F(CloudHooksTest, TheSettingsPagesAccountButtonsKeepTheWindowThreadRunningWhileTheStoreStalls) {
    harrowport::WireCloudDialogs();
    harrowport::cloud::InstallCloudForms();
    harrowport::cloud::SetQuietStoreWait(true);  // as the program's windows have it
    // A guard rather than a call at the end, because a failing ASSERT returns from the test early
    // and TearDown does not switch the quiet wait off.
    struct QuietOff {
        ~QuietOff() { harrowport::cloud::SetQuietStoreWait(false); }
    } quietOff;
    char message[512] = "";
    void* face = nullptr;
    GetCloudInf(&face, "DKDJ", "qysbh=91330200AAAA;djxh=10013302000012345;", message, sizeof message);
    ASSERT_NE(face, nullptr) << message;
    std::vector<cloud::CloudRecord*> list;
    std::string why;
    ASSERT_TRUE(cloud::CollectActiveRecords(list, why, false)) << why;
    // Comes after the record is bound and logged in: from here on initialising a version store
    // throws, and CollectActiveRecords above must not run into that.
    ConfigureStallingStore();
    // A client each for the two requests: a client takes a failed network
    // test for a while without asking again.
    cloudstore::TCorvaneCloudBackup mobileClient("machine", "pc", "A01", dir_.str() + "/CloudBackup/");
    cloudstore::TCorvaneCloudBackup passwordClient("machine", "pc", "A01", dir_.str() + "/CloudBackup/");
    auto mobileStore =
        harrowport::cloud::MakeCloudAccountStore(mobileClient, "91330200AAAA", "10013302000012345", "3302");
    auto passwordStore =
        harrowport::cloud::MakeCloudAccountStore(passwordClient, "91330200AAAA", "10013302000012345", "3302");
    harrowport::cloud::CloudAccountStore* store = mobileStore.get();
    // Captures the variable store by reference, so assigning passwordStore to it later moves the
    // dialog to the second client without setting a new provider.
    harrowport::cloud::SetAccountStoreProvider([&] { return store; });
    std::unique_ptr<harrowport::cloud::Tfrm_CloudSetup> page(harrowport::cloud::CreateCloudSetupPage(nullptr));
    page->SetCloudPageState(true);
    page->show();
    // The click below is a mouse click at the button's place, so the page must be shown and the
    // button visible for it to arrive.
    ASSERT_FALSE(page->btnSetup->isHidden());

    auto click = [](QWidget* w) { testkit::ClickAt(w, QPointF(w->width() / 2.0, w->height() / 2.0)); };
    struct Seen : QObject {
        bool eventFilter(QObject* o, QEvent* e) override {
            // Paints count only while a request is out. A tab drawn after the store was given up
            // on would look right in the end but does not count here.
            if (e->type() == QEvent::Paint && inRequest && watched && o == watched) ++paints;
            return false;
        }
        QWidget* watched = nullptr;
        bool inRequest = false;
        int paints = 0, ticks = 0;
    } seen;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { seen.ticks += seen.inRequest ? 1 : 0; });
    timer.start(10);
    qApp->installEventFilter(&seen);
    int typed = 0, mobileConnections = 0, passwordTicks = 0, passwordConnections = 0;
    std::string oldPassword;
    const bool shown = AnswerModal<harrowport::cloud::TfrmValidateCloud>(
        [&] { click(page->btnSetup); },
        [&](harrowport::cloud::TfrmValidateCloud* dlg) {
            dlg->SetAccount("001");
            stall_.Connections();
            // 修改手机: the tab shows, then the mobile is asked for.
            seen.watched = dlg->tabChangeMobile;
            // The click returns when the request is over, so setting the flag before it and
            // clearing it after marks exactly the time of the request.
            seen.inRequest = true;
            click(dlg->LblModiMobile);
            seen.inRequest = false;
            mobileConnections = stall_.Connections();
            // seen.ticks runs on over both requests, so the first count is noted here and taken
            // off later: 100 after the mobile and 190 after the password give 90 for the password.
            const int mobileTicks = seen.ticks;
            EXPECT_GT(mobileTicks, 5) << "the window thread's timer did not run while the mobile was asked for";
            EXPECT_GT(seen.paints, 0) << "the mobile tab was not drawn before the store answered";
            // 修改密码 and 保存: the new password goes to the store.
            store = passwordStore.get();
            click(dlg->lblModiPwd);
            dlg->edtOldPwd->setText("Old2468");
            dlg->edtPwd1->setText("New2468a");
            dlg->edtPwd2->setText("New2468a");
            // Types an x every 50 ms while the password request is out. It has to start before the
            // click on btnEnter, which does not return until the request ends.
            auto* typing = new QTimer(dlg);
            QObject::connect(typing, &QTimer::timeout, [&] {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
                // Sent straight to the edit and counted in typed whether or not it is accepted. If
                // the dialog took it, the old password would read "Old2468x" or longer.
                QApplication::sendEvent(dlg->edtOldPwd, &key);
                ++typed;
            });
            typing->start(50);
            seen.inRequest = true;
            click(dlg->btnEnter);
            seen.inRequest = false;
            typing->stop();
            // Read before reject, while the dialog still exists, and checked after it has closed.
            oldPassword = dlg->edtOldPwd->text().toStdString();
            passwordTicks = seen.ticks - mobileTicks;
            passwordConnections = stall_.Connections();
            // Ends the modal dialog, which lets the click on btnSetup and with it AnswerModal
            // return.
            dlg->reject();
        });
    qApp->removeEventFilter(&seen);
    ASSERT_TRUE(shown) << "the security dialog did not open";
    EXPECT_GT(mobileConnections, 0) << "the store was not asked for the mobile";
    EXPECT_GT(passwordConnections, 0) << "the store was not asked to change the password";
    EXPECT_GT(passwordTicks, 5) << "the window thread's timer did not run while the password was sent";
    // Without at least one key sent, the unchanged password below would prove nothing.
    EXPECT_GT(typed, 0) << "nothing was typed meanwhile";
    EXPECT_EQ(oldPassword, "Old2468") << "what was typed while the request was out reached the dialog";
}
