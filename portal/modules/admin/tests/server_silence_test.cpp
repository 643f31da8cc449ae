// A portal database server that stops answering (its process stopped, as a
// pulled cable leaves it): the log lines written meanwhile never hold the
// window, and "查 找" in the system log, the windows of 用户管理 and
// 代理机构设置 end within the connection's time-out with a message naming
// the server while the window's timers go on. The server is a private one of this test (skipped with a message where
// the server programs are not installed); a guard lets it go on after 30 s,
// so that a window held until then fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/basalt/db_mysql.h"
#include "platform/basalt/log.h"
#include "platform/basalt/log_sink.h"
#include "platform/basalt/runtime.h"
#include "platform/hostui/wait_dialog.h"
#include "platform/testkit/mariadb_server.h"
#include "portal/modules/admin/log_form.h"
#include "portal/modules/admin/log_store.h"
#include "portal/modules/admin/operator_dialog.h"
#include "portal/modules/admin/operator_form.h"
#include "portal/modules/admin/privilege_window.h"
#include "portal/modules/admin/role_dialog.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_list_mgr.h"
#include "portal/modules/companyinfo/agency_page.h"
#include "portal/modules/login/tests/login_test_env.h"

namespace {

constexpr unsigned kSilenceSeconds = 3;  // seconds an answer may take here
// What "within the time-out" allows: one wait and a busy machine's slack,
// never a second wait on a new connection.
constexpr qint64 kWithinTimeOutMs = 2 * kSilenceSeconds * 1000 - 500;

class ServerSilence : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        if (HasFatalFailure()) return;
        std::string why;
        if (!server_.Start(why)) {
            if (why.find("not installed") != std::string::npos) GTEST_SKIP() << why;
            FAIL() << why;
        }
        testkit::MariaDBServer::Account a;
        ASSERT_TRUE(server_.NewDatabase(a, why)) << why;
        basalt::MySQLConParams p;
        p.host = a.host;
        p.database = a.database;
        p.user = a.user;
        p.password = a.password;
        // The tables are made with the ordinary time-out: a busy test
        // machine's disk may take longer than the short one for a table.
        ASSERT_TRUE(basalt::InitMySQLCon("SchemaCon", p, why)) << why;
        ASSERT_TRUE(portal_schema::ApplyOnConnection("SchemaCon", why)) << why;
        p.readWriteTimeoutSeconds = kSilenceSeconds;
        ASSERT_TRUE(basalt::InitMySQLCon("MainAppCon", p, why)) << why;
        user_.setStringParameter("CZY_DM", "admin");
        keelhub::InstallPortalLogTable();
        basalt::SetMessagePresenter({[this](int no, const std::string&, const std::string&, int) {
                                         said_.push_back(std::to_string(no));
                                         return 1;
                                     },
                                     {}, this});
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            said_.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        winsys::SetWaitRunner({});
        Resume();
        if (guard_.joinable()) guard_.join();
        keelhub::WaitForLogLines(10000);
        basalt::SetLogSink(nullptr);
        basalt::TakeBackMessagePresenter(this);
        basalt::SetTextMessagePresenter(nullptr);
        LoginEnv::TearDown();
    }

    // The server stops answering; the guard lets it go on after 30 s.
    void Silence() {
        std::string why;
        ASSERT_TRUE(server_.Freeze(why)) << why;
        stopped_ = true;
        guard_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!resumed_.wait_for(lock, std::chrono::seconds(30), [this] { return !stopped_; })) server_.Thaw();
        });
    }
    // The server answering again after Resume, before the steps that
    // expect it back (its threads run again a moment after the signal).
    void AwaitAnswer() {
        std::string why;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!server_.AdminRun("SELECT 1", why) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(server_.AdminRun("SELECT 1", why)) << why;
    }
    // The window opened while the server is silent: it is there within the
    // time-out (the read waited for once), the window's timer went on
    // meanwhile, it shows nothing of what it could not read, and the
    // message holds the failure's words and names the server; with the
    // server back the same window opens without a word and shows what it
    // read (shownBack).
    void ExpectOpensThroughTheSilence(const std::string& window, const std::function<std::string()>& open,
                                      const std::string& failure, const std::string& shownBack) {
        SCOPED_TRACE(window);
        std::string shown;
        ExpectAnswersThroughTheSilence(window + " opened", [&] { shown = open(); }, failure);
        EXPECT_EQ(shown, "") << window;
        // The server back: the same window without a word, what it read shown.
        said_.clear();
        EXPECT_EQ(open(), shownBack) << window;
        EXPECT_TRUE(said_.empty()) << window << ": " << said_.back();
    }
    // What the clerk does (act) while the server is silent answers within
    // the time-out while the window's timer goes on, with a message that
    // holds the failure's words and names the server; the server is back
    // afterwards.
    void ExpectAnswersThroughTheSilence(const std::string& what, const std::function<void()>& act,
                                        const std::string& failure) {
        Silence();
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(50);
        said_.clear();
        QElapsedTimer clock;
        clock.start();
        act();
        const qint64 took = clock.elapsed();
        timer.stop();
        Resume();
        AwaitAnswer();
        EXPECT_LT(took, kWithinTimeOutMs) << "ms until " << what;
        EXPECT_GT(ticks, static_cast<int>(took / 50 / 3))
            << what << ": the window's timer fired " << ticks << " times in " << took << " ms";
        ASSERT_FALSE(said_.empty()) << what;
        EXPECT_NE(said_.back().find(failure), std::string::npos) << what << ": " << said_.back();
        EXPECT_NE(said_.back().find("数据库服务器[" + server_.Socket() + "]没有回答"), std::string::npos)
            << what << ": " << said_.back();
    }
    // The agency edition with the waiting window, its super administrator
    // and the agency "联合税务代理" on the server; answers the agency's ID
    // (empty when it could not be added).
    std::string AgencyEdition() {
        hostui::InstallWaitRunner();
        basalt::SetAppVerTypeCode("100");
        user_.setStringParameter("CZY_LB", "0");
        std::string p = portal::SetFuncParamsValue("", "nsrsbh", "91330200MA2AG0001X");
        p = portal::SetFuncParamsValue(p, "qymc", "联合税务代理");
        EXPECT_EQ(keelhub::GetOrvixAccountImp()->AddAgent(p), 0) << p;
        return portal::GetFuncParamsValue(p, "QyID");
    }
    void Resume() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!stopped_) return;
            server_.Thaw();
            stopped_ = false;
            resumed_.notify_all();
        }
        if (guard_.joinable()) guard_.join();
    }

    testkit::MariaDBServer server_;
    std::thread guard_;
    std::mutex mutex_;
    std::condition_variable resumed_;
    bool stopped_ = false;
    std::vector<std::string> said_;
};

TEST_F(ServerSilence, LogLinesWrittenMeanwhileNeverHoldTheWindow) {
    basalt::Info("1", "登录系统。");
    ASSERT_TRUE(keelhub::WaitForLogLines(10000));
    Silence();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 3; ++i) basalt::Info("1", "新增一个用户。");
    EXPECT_LT(clock.elapsed(), 1000) << "ms the window was held by three log lines";
}

TEST_F(ServerSilence, FindInTheSystemLogNamesTheServerWithinTheTimeOutAndTheWindowGoesOn) {
    keelhub::Tfrm_Log form;
    Silence();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(50);
    said_.clear();
    QElapsedTimer clock;
    clock.start();
    form.sBtnFind->click();
    const qint64 took = clock.elapsed();
    EXPECT_LT(took, kWithinTimeOutMs) << "ms until 查 找 answered";
    EXPECT_GT(ticks, static_cast<int>(took / 50 / 3)) << "the window's timer fired " << ticks << " times in " << took << " ms";
    ASSERT_FALSE(said_.empty());
    EXPECT_NE(said_.back().find("取日志信息出错"), std::string::npos) << said_.back();
    EXPECT_NE(said_.back().find("数据库服务器[" + server_.Socket() + "]没有回答"), std::string::npos) << said_.back();
    // The server back: the same search answers again.
    Resume();
    AwaitAnswer();
    said_.clear();
    form.sBtnFind->click();
    EXPECT_TRUE(said_.empty()) << said_.back();
}

// Each window of 用户管理 (and 权限分配) opened while the server is silent: it is there
// within the time-out (the role's read waited for once), the window's timer
// went on meanwhile, and the message names the server; with the server back
// the same window opens without a word and shows the roles.
TEST_F(ServerSilence, UserManagementOpensWithinTheTimeOutNamingTheServerAndTheWindowGoesOn) {
    hostui::InstallWaitRunner();
    AddOperator("wang", "Secret#2026", "BUSINESS", "王五");
    keelhub::TOperatorInfo wang;
    keelhub::ClearRecord(wang);
    ASSERT_TRUE(keelhub::TOperatorMgr().GetOperatorInfo("wang", wang));
    ASSERT_EQ(wang.role.JS_DM.Get(), "BUSINESS");
    const struct {
        const char* window;
        std::function<std::string()> open;  // what it shows of wang's role, or of the roles
    } windows[] = {
        {"用户管理",
         [] {
             keelhub::Tfrm_Operator page;
             for (int i = 0; i < page.vstOperator->topLevelItemCount(); ++i)
                 if (page.vstOperator->topLevelItem(i)->text(0) == "wang")
                     return page.vstOperator->topLevelItem(i)->text(2).toStdString();
             return std::string();
         }},
        {"岗位设置",
         [] {
             keelhub::TfrmUserPost dialog;
             return dialog.cbxPostName->findText("业务员") > 0 ? std::string("业务员") : std::string();
         }},
        {"修改用户信息",
         [&wang] {
             auto* dialog = kit::Tfrm_CustomDlgNew::Create<keelhub::Tfrm_OperatorAddNew>(false, wang, nullptr);
             const std::string role =
                 dialog->cbb_js->currentIndex() > 0 ? dialog->cbb_js->currentText().toStdString() : std::string();
             kit::Tfrm_CustomDlgNew::Destroy(dialog);
             return role;
         }},
        {"权限分配",
         [] {
             std::unique_ptr<keelhub::TfrmPrivilegeAssignEx> window(keelhub::CreatePrivilegeWindow(""));
             return window && window->cbxRoles->findText("业务员") > 0 ? std::string("业务员") : std::string();
         }},
    };
    for (const auto& w : windows) ExpectOpensThroughTheSilence(w.window, w.open, "信息出错", "业务员");
}

// 代理机构设置 opened while the server is silent: the agency and its three
// companies on the server are read anew, not taken from memory, so nothing
// is shown; the page is there within the time-out naming the server, and
// with the server back it shows 3.
TEST_F(ServerSilence, TheAgencyPageNamesTheServerWithinTheTimeOutAndShowsNoWrongCount) {
    const std::string agency = AgencyEdition();
    ASSERT_FALSE(agency.empty());
    for (const char* nsrsbh : {"91330200MA2AG0011A", "91330200MA2AG0012B", "91330200MA2AG0013C"}) {
        std::string c = portal::SetFuncParamsValue("", "nsrsbh", nsrsbh);
        c = portal::SetFuncParamsValue(c, "qymc", std::string("客户") + nsrsbh);
        c = portal::SetFuncParamsValue(c, "qyType", "10");
        c = portal::SetFuncParamsValue(c, "agentid", agency);
        ASSERT_EQ(keelhub::GetOrvixAccountImp()->AddAgentCompany(c), 0) << c;
    }
    keelhub::TAgentImp agent(agency);
    ASSERT_EQ(agent.GetName(), "联合税务代理");
    company_.setObjectParameter("DLJGXX", &agent);
    ExpectOpensThroughTheSilence(
        "代理机构设置",
        [] {
            keelhub::TfrmGljgsz page;
            return page.edtCount->text().toStdString();
        },
        "取代理机构信息出错", "3");
    company_.setObjectParameter("DLJGXX", nullptr);
}

// 保存 of 代理机构设置 while the server is silent: the window goes on, the
// refusal comes within the time-out and says why (the server named); with
// the server back the same 保存 goes through.
TEST_F(ServerSilence, TheAgencyPagesSaveWaitsOnAWorkerAndNamesTheServer) {
    const std::string agency = AgencyEdition();
    ASSERT_FALSE(agency.empty());
    keelhub::TAgentImp agent(agency);
    company_.setObjectParameter("DLJGXX", &agent);
    keelhub::TfrmGljgsz page;
    ASSERT_EQ(page.edtAgentName->text().toStdString(), "联合税务代理");
    page.edtAgentName->setText(QString::fromUtf8("联合税务师事务所"));
    ExpectAnswersThroughTheSilence("保存 answered", [&] { EXPECT_FALSE(page.tbtnSaveClick()); }, "代理机构信息设置失败！");
    said_.clear();
    EXPECT_TRUE(page.tbtnSaveClick());
    ASSERT_FALSE(said_.empty());
    EXPECT_EQ(said_.back(), "代理机构信息设置成功！");
    EXPECT_EQ(keelhub::TAgentImp(agent.GetID()).GetName(), "联合税务师事务所");
    company_.setObjectParameter("DLJGXX", nullptr);
}

}  // namespace
