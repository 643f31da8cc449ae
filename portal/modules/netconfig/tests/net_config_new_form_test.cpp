// The network parameter settings dialog offscreen: the proxy test through a
// local HTTP proxy and a SOCKS 5 proxy, the update-server test, what a save
// stores for each use type (the password never in clear), the type switch,
// the checks and the cooperation client.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/orvixlib/orvix_services.h"
#include "platform/winsys/ini_file.h"
#include "portal/netkit/tests/local_server.h"
#include "portal/modules/netconfig/frm_net_config_new.h"
#include "netconfig_env.h"

using namespace keelhub;
using netconfigtest::CommunicationXml;

namespace {

// Takes the place of the real updater and contacts nothing. A SetProxy call becomes one string:
// server, user, password, mode and port, then two digits for enabled and authenticate. An ending
// of 1080|11 thus means port 1080, switched on, with credentials.
class RecordingUpdater : public orvix::IOrvixEnvUpdate {
public:
    int DataCollection(const std::string&, const std::string&, const std::string&, const std::string&) override {
        return 0;
    }
    int SetProxy(const std::string& server, const std::string& user, const std::string& password, int mode, int port,
                 bool enabled, bool authenticate) override {
        calls.push_back(server + "|" + user + "|" + password + "|" + std::to_string(mode) + "|" +
                        std::to_string(port) + "|" + (enabled ? "1" : "0") + (authenticate ? "1" : "0"));
        return 0;
    }
    std::vector<std::string> calls;
};

// The updater is registered through a free function and so outlives a single dialog. SetUp
// installs a fresh recorder and TearDown takes it out again, which keeps one test's calls from
// reaching the next.
class NetConfigNewForm : public netconfigtest::NetConfigEnv {
protected:
    void SetUp() override {
        NetConfigEnv::SetUp();
        updater_ = std::make_shared<RecordingUpdater>();
        orvix::SetOrvixEnvUpdateObject(updater_);
        dir_.write("MainCommunication.ncc",
                   CommunicationXml({{"AUTHCOMMUNICATION", "0", "", {{"update.test.invalid", 8000, "/upd"}}, ""}}));
    }
    void TearDown() override {
        orvix::SetOrvixEnvUpdateObject(nullptr);
        NetConfigEnv::TearDown();
    }
    // Names the address that the proxy test asks for through the proxy. The callers write it
    // before they build the dialog.
    void SetTestTarget(const std::string& host, int port) {
        dir_.write("AppComs/Main/OrvixCommon.ini",
                   "[SysCofig]\r\nNetTestUrl=" + host + "\r\nNetTestPort=" + std::to_string(port) + "\r\n");
    }
    // The proxy typed in as a clerk does.
    static void TypeProxy(Tfrm_NetConfignew& f, int type, int port, const std::string& user, const std::string& pwd) {
        f.pc->setCurrentWidget(f.tsProxySet);
        // click() toggles, so the state is asked first; a second click would switch the proxy off
        // again. The credentials box below is guarded in the same way.
        if (!f.chkUseProxy->isChecked()) f.chkUseProxy->click();
        f.cbxProxySvrType->setCurrentIndex(type);
        // Must come before the address and port are typed: changing the type clears the address
        // and puts in that type's usual port. In the other order the values meant for the test
        // would be lost.
        f.cbxProxySvrTypeChange();
        f.edtProxySvrAddress->setText("127.0.0.1");
        f.edtProxySvrPort->setText(QString::number(port));
        if (!user.empty() && !f.chkProxyUserValidate->isChecked()) f.chkProxyUserValidate->click();
        f.edtProxyUserName->setText(QString::fromStdString(user));
        f.edtProxyUserPwd->setText(QString::fromStdString(pwd));
    }
    std::shared_ptr<RecordingUpdater> updater_;
};

TEST_F(NetConfigNewForm, ProxyTestGoesThroughTheHttpProxyWithItsCredentials) {
    nettest::LocalServer proxy;
    std::mutex mutex;
    std::string target, auth;
    // The pre-routing handler answers before any route is looked up, so the target need not exist.
    // Names under .invalid never resolve, so a success shows that the request went to the proxy
    // without the client looking up the host.
    proxy.server().set_pre_routing_handler([&](const httplib::Request& q, httplib::Response& r) {
        // The handler runs on a thread of the server while the test body reads the same strings,
        // so both sides take the lock.
        std::lock_guard<std::mutex> lock(mutex);
        target = q.target;
        auth = q.get_header_value("Proxy-Authorization");
        r.set_content("via proxy", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    proxy.Start();
    SetTestTarget("probe.test.invalid", 80);
    Tfrm_NetConfignew f;
    TypeProxy(f, 0, proxy.port(), "clerk", "pw");
    f.BtnTestProxy->click();
    EXPECT_EQ(LastMessage(), "代理服务器通讯测试成功！");
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A request to an HTTP proxy carries the absolute URL rather than a bare path; port 80 is
        // the default for http and does not appear in it.
        EXPECT_EQ(target, "http://probe.test.invalid/");
        // Basic authentication sends user, colon and password in Base64, here built from the pair
        // that TypeProxy entered.
        EXPECT_EQ(auth, "Basic Y2xlcms6cHc=");
    }
    // The controls must be usable again after the test has finished, otherwise the second click
    // further down would do nothing.
    EXPECT_TRUE(f.BtnTestProxy->isEnabled());
    EXPECT_TRUE(f.pnlProxy->isEnabled());

    // With the proxy gone the same test fails, whatever the target.
    proxy.Stop();
    f.edtProxySvrPort->setText(QString::number(nettest::ClosedPort()));
    f.BtnTestProxy->click();
    EXPECT_EQ(LastMessage(), "代理服务器通讯测试失败！");
}

TEST_F(NetConfigNewForm, ProxyTestGoesThroughTheSocks5ProxyWithUserAndPassword) {
    nettest::LocalServer site;
    int hits = 0;
    site.server().Get("/", [&](const httplib::Request&, httplib::Response& r) {
        ++hits;
        r.set_content("ok", "text/plain");
    });
    site.Start();
    SetTestTarget("127.0.0.1", site.port());
    // The semicolon in the password is deliberate test input: it must reach the proxy uncut, which
    // the Credentials check confirms.
    nettest::Socks5Server socks("clerk", "s0cks;pw");
    Tfrm_NetConfignew f;
    TypeProxy(f, 2, socks.port(), "clerk", "s0cks;pw");
    f.BtnTestProxy->click();
    EXPECT_EQ(LastMessage(), "代理服务器通讯测试成功！");
    // The site would also answer a direct request, so its hit count alone proves little. The
    // target noted by the SOCKS server shows that the connection went through it.
    EXPECT_EQ(socks.Targets(), std::vector<std::string>{"127.0.0.1:" + std::to_string(site.port())});
    EXPECT_EQ(socks.Credentials(), std::vector<std::string>{"clerk:s0cks;pw"});
    EXPECT_GE(hits, 1);

    // The proxy refuses another password: the test fails.
    f.edtProxyUserPwd->setText("wrong");
    f.BtnTestProxy->click();
    EXPECT_EQ(LastMessage(), "代理服务器通讯测试失败！");
}

TEST_F(NetConfigNewForm, UpdateTestGoesDirectWhenOnlyTheBusinessSystemsUseTheProxy) {
    nettest::LocalServer update;
    std::string path;
    update.server().Get("/upd", [&](const httplib::Request& q, httplib::Response& r) {
        path = q.path;
        r.set_content("ok", "text/plain");
    });
    update.Start();
    // Written again because the port is known only once the server has started, and before the
    // dialog is built, since the dialog takes the update server from this file.
    dir_.write("MainCommunication.ncc",
               CommunicationXml({{"AUTHCOMMUNICATION", "0", "", {{"127.0.0.1", update.port(), "/upd"}}, ""}}));
    Tfrm_NetConfignew f;
    // A proxy that cannot be reached: used, the test would fail.
    TypeProxy(f, 0, nettest::ClosedPort(), "", "");
    // Use type 2 gives the proxy to the business systems alone, 0 gives it to both sides. As the
    // proxy port is closed, the outcome of the update test reveals the route: success means
    // direct, failure means through the proxy.
    f.cbx_proxyusetype->setCurrentIndex(2);
    f.pc->setCurrentWidget(f.tsNetSet);
    f.BtnTestUpdate->click();
    EXPECT_EQ(LastMessage(), "升级服务器通讯测试成功！");
    EXPECT_EQ(path, "/upd");
    f.cbx_proxyusetype->setCurrentIndex(0);
    f.BtnTestUpdate->click();
    EXPECT_EQ(LastMessage(), "升级服务器通讯测试失败！");
}

TEST_F(NetConfigNewForm, SaveStoresTheProxyPasswordEncipheredForEachUseType) {
    // Use type 0 switches on both sections, 1 the portal's, 2 the business one. The updater
    // follows the business side: for type 1 it receives no server, mode 0, port 80 and both flags
    // off, although a proxy was typed in.
    const struct {
        int useType;
        bool portalEnabled, businessEnabled;
        std::string updater;
    } cases[] = {
        {0, true, true, "127.0.0.1|clerk|Pr0xy#pw|2|1080|11"},
        {1, true, false, "|||0|80|00"},
        {2, false, true, "127.0.0.1|clerk|Pr0xy#pw|2|1080|11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.useType);
        // The recorder and the messages live as long as the fixture, not the loop pass. Without
        // clearing, the second pass would find two calls where one is expected.
        updater_->calls.clear();
        messages_.clear();
        {
            Tfrm_NetConfignew f;
            TypeProxy(f, 2, 1080, "clerk", "Pr0xy#pw");
            f.cbx_proxyusetype->setCurrentIndex(c.useType);
            f.BtnSave->click();
            EXPECT_EQ(LastMessage(), "保存成功。");
            EXPECT_EQ(f.result(), QDialog::Accepted);
        }
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(FilesHolding("Pr0xy#pw").empty()) << FilesHolding("Pr0xy#pw").front();
        EXPECT_EQ(netkit::GetProxyUseType(netkit::kProxyUseTypeSection, ""), c.useType);
        const netkit::TProxyInfor portal = netkit::GetProxyInfor(netkit::kPortalProxySection, "");
        const netkit::TProxyInfor business = netkit::GetProxyInfor(netkit::kBusinessProxySection, "");
        EXPECT_EQ(portal.ProxyEnable, c.portalEnabled);
        EXPECT_EQ(business.ProxyEnable, c.businessEnabled);
        // Whichever section is switched on must give the typed password back in clear, so the
        // encipherment in the files is undone on reading. For use type 1 that is the portal's
        // section.
        EXPECT_EQ((c.businessEnabled ? business : portal).ProxyPassword, "Pr0xy#pw");
        if (!c.businessEnabled) {
            // The section left off gets its default port, not the 1080 that was typed.
            EXPECT_EQ(business.ProxyPort, 8080);
        }
        EXPECT_EQ(updater_->calls, std::vector<std::string>{c.updater});
        // The update server went into the user configuration and the file.
        EXPECT_NE(testkit::ScratchDir::read(dir_.file("MainCommunication.ncc")).find("update.test.invalid"),
                  std::string::npos);

        // Opened again, the dialog shows what was stored.
        Tfrm_NetConfignew again;
        EXPECT_EQ(again.cbx_proxyusetype->currentIndex(), c.useType);
        // Holds for use type 1 as well, where the business section is off: the dialog must then
        // take its proxy from the portal's section.
        EXPECT_TRUE(again.chkUseProxy->isChecked());
        EXPECT_EQ(again.edtProxyUserPwd->text().toStdString(), "Pr0xy#pw");
    }
}

TEST_F(NetConfigNewForm, SaveThatCannotWriteTheProxyFileSaysSoAndStaysOpen) {
    // The common proxy file's folder is a file: nothing can be written there.
    dir_.write("drive_c/Corvane/common", "not a folder");
    Tfrm_NetConfignew f;
    // A valid proxy without credentials, so the input checks pass and the failing write is what
    // the message reports.
    TypeProxy(f, 0, 3128, "", "");
    f.BtnSave->click();
    EXPECT_EQ(LastMessage(), "保存代理信息发生异常。");
    EXPECT_NE(f.result(), QDialog::Accepted);
}

TEST_F(NetConfigNewForm, SwitchingTheProxyTypeSetsItsPortAndCredentialsRule) {
    netkit::TProxyInfor stored;
    stored.ProxyEnable = true;
    stored.ProxyServer = "proxy.local";
    stored.ProxyPort = 3128;
    // Stored in the business section alone and without a use type; the opened dialog still shows
    // this proxy.
    ASSERT_TRUE(netkit::SetProxyInfor(stored, netkit::kBusinessProxySection, ""));
    Tfrm_NetConfignew f;
    EXPECT_EQ(f.edtProxySvrAddress->text(), "proxy.local");
    EXPECT_EQ(f.edtProxySvrPort->text(), "3128");
    f.cbxProxySvrType->setCurrentIndex(2);
    f.cbxProxySvrTypeChange();
    // The stored 3128 gives way to the usual SOCKS port. Going back to HTTP below yields 8080, not
    // 3128: the earlier value is not remembered.
    EXPECT_EQ(f.edtProxySvrPort->text(), "1080");
    EXPECT_EQ(f.edtProxySvrAddress->text(), "");
    f.cbxProxySvrType->setCurrentIndex(0);
    f.cbxProxySvrTypeChange();
    EXPECT_EQ(f.edtProxySvrPort->text(), "8080");
    f.chkProxyUserValidate->click();
    EXPECT_TRUE(f.edtProxyUserName->isEnabled());
    // SOCKS4 has no password authentication, so the tick set just before must be removed and
    // locked, and the name box must follow it.
    f.cbxProxySvrType->setCurrentIndex(1);
    f.cbxProxySvrTypeChange();
    EXPECT_FALSE(f.chkProxyUserValidate->isChecked());
    EXPECT_FALSE(f.chkProxyUserValidate->isEnabled());
    EXPECT_FALSE(f.edtProxyUserName->isEnabled());
    f.chkUseProxy->click();  // off: nothing of the proxy can be edited
    // The element type is spelled out because the list mixes different widget classes, from which
    // no common type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{f.cbxProxySvrType, f.edtProxySvrAddress, f.edtProxySvrPort,
                                                      f.BtnTestProxy, f.cbx_proxyusetype})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(NetConfigNewForm, UpdateServersAreAPickListUnlessTheEntrySaysReadonly0) {
    // Only an explicit 0 makes the server editable; a missing value counts as read-only, just like
    // 1.
    const struct {
        std::string readonly;
        bool editable;
    } cases[] = {{"", false}, {"1", false}, {"0", true}};
    for (const auto& c : cases) {
        dir_.write("MainCommunication.ncc",
                   CommunicationXml({{"AUTHCOMMUNICATION", c.readonly, "",
                                      {{"a.test.invalid", 81, "/a"}, {"b.test.invalid", 82, "/b"}}, ""}}));
        Tfrm_NetConfignew f;
        EXPECT_EQ(f.UpdateServer->isEditable(), c.editable) << c.readonly;
        EXPECT_EQ(f.UpdatePort->isEnabled(), c.editable) << c.readonly;
        EXPECT_EQ(f.UpdateServer->count(), 2);
        EXPECT_EQ(f.UpdateServer->currentText(), "b.test.invalid");  // the last one
        EXPECT_EQ(f.UpdatePort->text(), "82");
        EXPECT_EQ(f.ServerAction(), "/b");
        // The port has to follow the chosen server, from 82 to 81. Otherwise a save would pair one
        // server's address with the other's port.
        f.UpdateServer->setCurrentIndex(0);
        EXPECT_EQ(f.UpdatePort->text(), "81");
    }
    // No file: the box stays empty and nothing is said.
    std::filesystem::remove(dir_.file("MainCommunication.ncc"));
    Tfrm_NetConfignew f;
    EXPECT_EQ(f.UpdateServer->count(), 0);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(NetConfigNewForm, ChecksNameTheFieldAndStoreNothing) {
    // The rows also fix the order of the checks. The first two leave the user empty with
    // validation ticked, yet the message names the address or the port, so those are checked
    // before the credentials. Blanks alone count as empty for both user and password.
    const struct {
        std::string address, port, user, pwd;
        std::string message;
        std::string focus;
    } cases[] = {
        {"", "8080", "", "", "代理服务器地址不能为空！", "edtProxySvrAddress"},
        {"p.local", "70000", "", "", "代理服务器端口号不能大于65535！", "edtProxySvrPort"},
        {"p.local", "8080", " ", "x", "请选择用户名!", "edtProxyUserName"},
        {"p.local", "8080", "u", "  ", "密码不能为空!", "edtProxyUserPwd"},
    };
    for (const auto& c : cases) {
        Tfrm_NetConfignew f;
        f.show();
        f.pc->setCurrentWidget(f.tsProxySet);
        f.chkUseProxy->click();
        f.edtProxySvrAddress->setText(QString::fromStdString(c.address));
        f.edtProxySvrPort->setText(QString::fromStdString(c.port));
        f.chkProxyUserValidate->click();
        f.edtProxyUserName->setText(QString::fromStdString(c.user));
        f.edtProxyUserPwd->setText(QString::fromStdString(c.pwd));
        f.BtnSave->click();
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(f.focusWidget() ? f.focusWidget()->objectName().toStdString() : "", c.focus);
        // The scratch folder starts without this file, so its absence shows that the refusal came
        // before any writing.
        EXPECT_FALSE(std::filesystem::exists(dir_.file("drive_c/Corvane/common/proxy.ini")));
    }
    // An empty update server is refused on the server page.
    dir_.write("MainCommunication.ncc", CommunicationXml({{"AUTHCOMMUNICATION", "0", "", {{"", 80, ""}}, ""}}));
    Tfrm_NetConfignew f;
    // The proxy is not in use here, so its checks do not apply and the empty update server is what
    // stops the save. The dialog must also turn to the page with the faulty box.
    f.BtnSave->click();
    EXPECT_EQ(LastMessage(), "更新服务器地址不能为空！");
    EXPECT_EQ(f.pc->currentWidget(), f.tsNetSet);
}

TEST_F(NetConfigNewForm, CooperationClientIsCreatedOnlyWhenTheHostIsStored) {
    dir_.write("AppComs/Main/SysConfig.ini", "[Cooperative]\r\nEnabled=1\r\n");
    Tfrm_NetConfignew f;
    EXPECT_TRUE(f.pc->isTabVisible(f.pc->indexOf(f.tsXZ)));
    // The restore page stays hidden even on a cooperative installation; the Enabled setting brings
    // up only the cooperation page.
    EXPECT_FALSE(f.pc->isTabVisible(f.pc->indexOf(f.tsDataRestore)));
    f.btnXZCreate->click();
    EXPECT_EQ(f.lblKHJMsg->text(), "主机IP不能为空！");
    EXPECT_EQ(f.StatusKind(), 1);
    EXPECT_FALSE(f.RestartWanted());
    // Not empty, but no host name or address either. It must be refused like the empty one, with
    // status 1 and no restart wanted, so that such text does not get into the configuration.
    f.edtHostIP->setText("host;rm -rf");
    f.btnXZCreate->click();
    EXPECT_EQ(f.StatusKind(), 1);
    EXPECT_FALSE(f.RestartWanted());
    // The blanks around the address must be trimmed before it is stored; the file is compared with
    // the bare address below.
    f.edtHostIP->setText(" 192.168.1.20 ");
    f.btnXZCreate->click();
    EXPECT_EQ(f.lblKHJMsg->text(), "创建成功。");
    EXPECT_EQ(f.StatusKind(), 0);
    // The restart is asked for only now, after two refusals that left it false: the host takes
    // part in it once it has been stored.
    EXPECT_TRUE(f.RestartWanted());
    EXPECT_EQ(winsys::IniFile(dir_.file("AppComs/Main/SysConfig.ini")).ReadString("Cooperative", "HostIP", ""),
              "192.168.1.20");
    // Not a cooperative installation: no such page.
    dir_.write("AppComs/Main/SysConfig.ini", "[Cooperative]\r\nEnabled=0\r\n");
    // A new dialog is needed, since the page's visibility is checked on one built after the file
    // was changed.
    Tfrm_NetConfignew plain;
    EXPECT_FALSE(plain.pc->isTabVisible(plain.pc->indexOf(plain.tsXZ)));
}

TEST_F(NetConfigNewForm, AHiddenServerPageNeitherBlocksNorStoresTheSave) {
    // The installation hides the update server; its file has none either.
    dir_.write("SysConfig.ini", "[individuation]\r\nupgradeServVisible=0\r\n");
    // The same empty server that stops a save when its page is visible. Here the clerk could not
    // correct it, so it must not block the save.
    dir_.write("MainCommunication.ncc", CommunicationXml({{"AUTHCOMMUNICATION", "0", "", {{"", 80, ""}}, ""}}));
    const std::string before = testkit::ScratchDir::read(dir_.file("MainCommunication.ncc"));
    Tfrm_NetConfignew f;
    EXPECT_FALSE(f.pc->isTabVisible(f.pc->indexOf(f.tsNetSet)));
    // With the server page hidden, the proxy page has to be the one in front when the dialog
    // opens.
    EXPECT_EQ(f.pc->currentWidget(), f.tsProxySet);
    f.BtnSave->click();
    EXPECT_EQ(LastMessage(), "保存成功。");
    // The byte comparison shows that the save skipped the update server's file altogether and did
    // not write the empty entry back.
    EXPECT_EQ(testkit::ScratchDir::read(dir_.file("MainCommunication.ncc")), before);
}

}  // namespace
