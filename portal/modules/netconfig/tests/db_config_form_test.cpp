// The database connection settings dialog offscreen: the fields a "MYSQL"
// connection shows, the confirm that stores the edits into the enciphered
// connection file only after the server answered (the password enciphered
// there), the edits kept while moving between connections, and the local
// database's key left alone.
#include <gtest/gtest.h>

#include <QApplication>

#include "contracts/values/data_vo.h"
#include "platform/basalt/config.h"
#include "platform/passtext/stored_password.h"
#include "platform/ciphers/cfg_file.h"
#include "portal/netkit/tests/local_server.h"
#include "portal/modules/netconfig/frm_db_config.h"
#include "netconfig_env.h"

using namespace keelhub;

namespace {

// Plain concatenation with no XML escaping, so the arguments must hold no markup characters of
// their own. The details argument is the exception: callers pass ready child elements in it.
// ENABLE is fixed at 1, which is why the tests find the use box checked.
std::string Database(const std::string& display, const std::string& name, const std::string& type,
                     const std::string& details) {
    return "<DATABASE><DISPLAY>" + display + "</DISPLAY><NAME>" + name + "</NAME><ENABLE>1</ENABLE><DBTYPE>" + type +
           "</DBTYPE><DETAILS>" + details + "</DETAILS></DATABASE>";
}

// Registers a main application whose connection file lies in the scratch folder, but writes no
// file itself. A test therefore calls WriteMysqlMain or WriteDbc before it constructs the dialog,
// and closes or re-creates the dialog when it wants to see what was stored.
class DBConfigForm : public netconfigtest::NetConfigEnv {
protected:
    void SetUp() override {
        NetConfigEnv::SetUp();
        basalt::SubAppInfo main;
        main.appCode = "MAIN";
        main.appName = "门户";
        main.dataVO->setStringParameter("DBCONFIG", "DB/MainDB.dbc");
        basalt::SetSubAppPath("MAIN", dir_.file("AppComs/Main") + "/");
        // The parameters are set before this move gives the object away. The registered folder
        // plus the DBCONFIG value must spell the same path as mainFile_: AppComs/Main/ and
        // DB/MainDB.dbc. Otherwise the helpers would write one file and the dialog read another.
        basalt::SetMainFrameInfo(std::move(main));
        mainFile_ = dir_.file("AppComs/Main/DB/MainDB.dbc");
    }
    void WriteDbc(const std::string& file, const std::string& databases) {
        std::string reason;
        ASSERT_TRUE(ciphers::FileEncrypt(file, "<DBCONFIG><DATABASES>" + databases + "</DATABASES></DBCONFIG>", reason))
            << reason;
    }
    // Removes the file's outer encipherment, so tests can look at the XML as stored, with the
    // password still in its own encoded form. It returns a value, so it uses EXPECT: the ASSERT
    // macros need a void function.
    std::string Plain(const std::string& file) {
        std::string content, reason;
        EXPECT_TRUE(ciphers::FileDecrypt(file, content, reason)) << reason;
        return content;
    }
    // Two layers are at work here: the password is encoded on its own, then the whole file is
    // enciphered around it. Neither SSL_CA nor TIMEOUT is written, and the certificate test relies
    // on that for its empty box and the default of 5.
    void WriteMysqlMain() {
        WriteDbc(mainFile_, Database("门户数据库", "MainAppCon", "MYSQL",
                                     "<DATASOURCE>db.office.lan</DATASOURCE><PORT>3306</PORT>"
                                     "<INITIAL_CATALOG>portal</INITIAL_CATALOG><USERID>clerk</USERID><PASSWORD>" +
                                         passtext::EncodeStoredPassword("0ld#pw") + "</PASSWORD>"));
    }
    // setText alone moves no focus, so the exit handler is called by hand, as if the clerk had
    // left the box. A test that wants an edit still pending sets the text without this helper.
    static void Edit(Tfrm_DBConfig& f, QLineEdit* box, const char* text) {
        box->setText(QString::fromUtf8(text));
        f.edtdbnameExit(box);
    }
    std::string mainFile_;
};

TEST_F(DBConfigForm, MysqlShowsHostPortDatabaseUserAndPassword) {
    WriteMysqlMain();
    Tfrm_DBConfig f;
    // An ASSERT, because the next line dereferences item 0. Nothing is selected by the test: the
    // boxes must be filled by the dialog's own construction.
    ASSERT_EQ(f.tv->topLevelItemCount(), 1);
    EXPECT_EQ(f.tv->topLevelItem(0)->text(0), "门户");
    EXPECT_EQ(f.edtname->text(), "MainAppCon");
    EXPECT_EQ(f.edttype->text(), "MYSQL");
    EXPECT_TRUE(f.cbxuse->isChecked());
    const struct {
        QLineEdit* box;
        const char* text;
    } shown[] = {{f.edtip, "db.office.lan"}, {f.edtport, "3306"}, {f.edtdbname, "portal"},
                 {f.edtuser, "clerk"},       {f.edtpass, "0ld#pw"}};
    // The dialog is not shown in this test, so isVisible would be false for every box. isHidden
    // tells whether the dialog itself hid the box, which is what the connection type decides.
    for (const auto& s : shown) {
        EXPECT_FALSE(s.box->isHidden()) << s.box->objectName().toStdString();
        EXPECT_EQ(s.box->text().toStdString(), s.text);
    }
    EXPECT_EQ(f.lblDBName->text(), "数据库名:");
    // Password mode masks the drawing, not the value: text() still returns the clear password, so
    // this check and the one in the loop hold together.
    EXPECT_EQ(f.edtpass->echoMode(), QLineEdit::Password);
}

TEST_F(DBConfigForm, ConfirmStoresTheEditsAfterTheServerAnsweredThePasswordEnciphered) {
    WriteMysqlMain();
    Tfrm_DBConfig f;
    std::vector<std::string> tested;
    // Stands in for the server and joins the five values into one string, so a single comparison
    // shows both what was tested and how often. The password has to arrive here in clear, since a
    // server could not be asked with the encoded form.
    f.ServerTest = [&](const TDBConnection& c, std::string&) {
        tested.push_back(c.Value("DATASOURCE") + "|" + c.Value("PORT") + "|" + c.Value("INITIAL_CATALOG") + "|" +
                         c.Value("USERID") + "|" + c.Value("PASSWORD"));
        return true;
    };
    Edit(f, f.edtip, "10.1.2.3");
    Edit(f, f.edtport, "3307");
    Edit(f, f.edtdbname, "portal2");
    Edit(f, f.edtuser, "O'Brien");
    f.edtpass->setText("N3w#pw;x");  // not left yet: the confirm takes it
    f.BtnSave->click();
    EXPECT_EQ(LastMessage(), "数据库参数已保存，重新启动系统后生效。");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // One entry means one test for the whole confirm, not one per edited box, and it already holds
    // the password that was never left.
    EXPECT_EQ(tested, std::vector<std::string>{"10.1.2.3|3307|portal2|O'Brien|N3w#pw;x"});

    std::vector<TDBConnection> read;
    std::string error;
    ASSERT_TRUE(ReadDBConnections(mainFile_, read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Value("DATASOURCE"), "10.1.2.3");
    EXPECT_EQ(read[0].Value("PORT"), "3307");
    EXPECT_EQ(read[0].Value("INITIAL_CATALOG"), "portal2");
    EXPECT_EQ(read[0].Value("USERID"), "O'Brien");
    EXPECT_EQ(read[0].Value("PASSWORD"), "N3w#pw;x");
    // Searched in the deciphered XML and by a prefix of the new password, so even a part of it in
    // clear would be found. The next check shows that the encoded form took its place.
    EXPECT_EQ(Plain(mainFile_).find("N3w#pw"), std::string::npos);
    EXPECT_NE(Plain(mainFile_).find("<PASSWORD>CVP1:"), std::string::npos);
    EXPECT_TRUE(FilesHolding("N3w#pw").empty());
    EXPECT_FALSE(std::filesystem::exists(mainFile_ + ".tmp"));
}

// The CA certificate file and the time-out of a "MYSQL" connection: shown
// (the default 5 seconds where none is stored), a time-out that is no whole
// number of seconds refused with the box in focus and nothing stored, a
// certificate that is not there refused, and the accepted values in the
// connection file's DETAILS, shown again by the dialog opened anew.
TEST_F(DBConfigForm, TheCertificateFileAndTheTimeOutAreCheckedStoredAndShownAgain) {
    WriteMysqlMain();
    // The folder and file names contain blanks, so the path must come through the box, the check
    // and the XML unchanged.
    const std::string ca = dir_.file("My Certs/Office CA.pem");
    dir_.write("My Certs/Office CA.pem", "-----BEGIN CERTIFICATE-----\n");
    // The raw enciphered bytes are kept. Comparing them after a refusal shows whether the file was
    // touched, without deciphering it.
    const std::string before = testkit::ScratchDir::read(mainFile_);
    {
        Tfrm_DBConfig f;
        f.ServerTest = [](const TDBConnection&, std::string&) { return true; };
        EXPECT_FALSE(f.edtca->isHidden());
        EXPECT_FALSE(f.btnca->isHidden());
        EXPECT_EQ(f.edtca->text(), "");
        EXPECT_EQ(f.edttimeout->text(), "5") << "the default shown";
        Edit(f, f.edtca, ca.c_str());
        // 0 and 301 lie just outside the range of 1 to 300. 1.5 is a number but not whole, and the
        // last value starts with valid digits, so a conversion that stops at the first other
        // character would take it as 12.
        const struct {
            const char* timeout;
        } refused[] = {{"abc"}, {"0"}, {"-3"}, {"301"}, {"1.5"}, {"12秒"}};
        for (const auto& r : refused) {
            SCOPED_TRACE(r.timeout);
            Edit(f, f.edttimeout, r.timeout);
            f.BtnSave->click();
            EXPECT_NE(LastMessage().find("超时时间"), std::string::npos) << LastMessage();
            EXPECT_NE(LastMessage().find("1至300之间的整数秒"), std::string::npos) << LastMessage();
            EXPECT_NE(f.result(), QDialog::Accepted);
            EXPECT_EQ(testkit::ScratchDir::read(mainFile_), before);
        }
        // The time-out is put right first, since the last refused value is still in its box. The
        // missing certificate is then the one thing left to refuse.
        Edit(f, f.edttimeout, "12");
        Edit(f, f.edtca, (ca + ".missing").c_str());
        f.BtnSave->click();
        EXPECT_NE(LastMessage().find("CA证书文件不存在"), std::string::npos) << LastMessage();
        EXPECT_EQ(testkit::ScratchDir::read(mainFile_), before);
        Edit(f, f.edtca, ca.c_str());
        f.BtnSave->click();
        EXPECT_EQ(LastMessage(), "数据库参数已保存，重新启动系统后生效。");
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    std::vector<TDBConnection> read;
    std::string error;
    ASSERT_TRUE(ReadDBConnections(mainFile_, read, error)) << error;
    EXPECT_EQ(read[0].Value("SSL_CA"), ca);
    EXPECT_EQ(read[0].Value("TIMEOUT"), "12");
    EXPECT_NE(Plain(mainFile_).find("<TIMEOUT>12</TIMEOUT>"), std::string::npos) << Plain(mainFile_);
    // Built after the first dialog was destroyed, so what it shows can come from the file alone.
    Tfrm_DBConfig again;
    EXPECT_EQ(again.edtca->text().toStdString(), ca);
    EXPECT_EQ(again.edttimeout->text(), "12");
    // Confirmed unchanged: nothing to store, no test of the server.
    bool tested = false;
    again.ServerTest = [&tested](const TDBConnection&, std::string&) { return tested = true; };
    again.BtnSave->click();
    EXPECT_FALSE(tested);
    EXPECT_EQ(again.result(), QDialog::Accepted);
}

TEST_F(DBConfigForm, AServerThatDoesNotAnswerStoresNothing) {
    WriteMysqlMain();
    const std::string before = testkit::ScratchDir::read(mainFile_);
    {
        Tfrm_DBConfig f;
        // The reason set here has to reach the clerk: the message is searched for the address that
        // appears in the edit and in this text.
        f.ServerTest = [](const TDBConnection&, std::string& error) {
            error = "Can't connect to server on '10.1.2.3'";
            return false;
        };
        Edit(f, f.edtip, "10.1.2.3");
        f.BtnSave->click();
        EXPECT_NE(LastMessage().find("测试失败"), std::string::npos) << LastMessage();
        EXPECT_NE(LastMessage().find("10.1.2.3"), std::string::npos);
        EXPECT_NE(f.result(), QDialog::Accepted);
        // The records still hold the old host although the edit was made and confirmed. An edit
        // becomes part of them no earlier than a successful test.
        EXPECT_EQ(f.Records()[0].connections[0].Value("DATASOURCE"), "db.office.lan");
    }
    EXPECT_EQ(testkit::ScratchDir::read(mainFile_), before);
    // The dialog's own test: nothing listens where the edit points.
    Tfrm_DBConfig f;
    Edit(f, f.edtip, "127.0.0.1");
    // No ServerTest is set on this dialog, so the confirm makes a real attempt. With no listener
    // on the port it fails without any server being installed. The temporary string lives until
    // Edit returns, so its c_str() stays valid.
    Edit(f, f.edtport, std::to_string(nettest::ClosedPort()).c_str());
    f.BtnSave->click();
    EXPECT_NE(LastMessage().find("测试失败"), std::string::npos) << LastMessage();
    EXPECT_EQ(LastMessage().find("0ld#pw"), std::string::npos) << "no password in the message";
    EXPECT_EQ(testkit::ScratchDir::read(mainFile_), before);
}

TEST_F(DBConfigForm, EditsAreShownAgainWhenComingBackToAConnection) {
    // For a local database PASSWORD holds the file's key, written here as plain text inside the
    // enciphered file, not encoded like a server's password.
    WriteDbc(mainFile_, Database("门户数据库", "MainAppCon", "SQLITE3", "<PASSWORD>file-key</PASSWORD>"));
    basalt::SubAppInfo sub;
    sub.appCode = "DKDJ";
    sub.appName = "扣缴";
    sub.dataVO->setStringParameter("DBCONFIG", "DKDJ.dbc");
    basalt::SetSubAppPath("DKDJ", dir_.file("DKDJ") + "/");
    basalt::RegisterSubAppInfo(std::move(sub));
    WriteDbc(dir_.file("DKDJ/DKDJ.dbc"),
             Database("业务库", "VADIZMainCon", "MSSQLSERVER",
                      "<DATASOURCE>sql.lan</DATASOURCE><INITIAL_CATALOG>dkdj</INITIAL_CATALOG><USERID>sa</USERID>") +
                 Database("报表库", "ReportCon", "ORACLE", "<DATASOURCE>orcl</DATASOURCE><USERID>rep</USERID>"));
    Tfrm_DBConfig f;
    // One top-level node per application. The portal has a single connection and shows it on its
    // own node; the second application has two, so they become child nodes.
    ASSERT_EQ(f.tv->topLevelItemCount(), 2);
    // The portal's local file shows only name, type and use.
    EXPECT_EQ(f.edtname->text(), "MainAppCon");
    for (QLineEdit* b : {f.edtdbname, f.edtip, f.edtport, f.edtuser, f.edtpass}) EXPECT_TRUE(b->isHidden());
    QTreeWidgetItem* dkdj = f.tv->topLevelItem(1);
    ASSERT_EQ(dkdj->childCount(), 2);
    f.tv->setCurrentItem(dkdj->child(0));
    EXPECT_EQ(f.edtuser->text(), "sa");
    EXPECT_EQ(f.edtip->text(), "sql.lan");
    EXPECT_EQ(f.edtdbname->text(), "dkdj");
    Edit(f, f.edtuser, "clerk2");
    f.tv->setCurrentItem(dkdj->child(1));
    // The type decides which box a value belongs to. For MSSQLSERVER, DATASOURCE fills the address
    // box and INITIAL_CATALOG the database box; for ORACLE, DATASOURCE is shown in the database
    // box under another label, and the address box is hidden.
    EXPECT_EQ(f.lblDBName->text(), "服务名:");
    EXPECT_EQ(f.edtdbname->text(), "orcl");
    EXPECT_TRUE(f.edtip->isHidden());
    f.tv->setCurrentItem(dkdj->child(0));
    EXPECT_EQ(f.edtuser->text(), "clerk2");
    // A node with children shows no connection.
    f.tv->setCurrentItem(dkdj);
    EXPECT_TRUE(f.edtname->isHidden());

    // Kept as settings: stored without a test; the portal's file untouched.
    const std::string mainBefore = testkit::ScratchDir::read(mainFile_);
    f.BtnSave->click();
    EXPECT_EQ(LastMessage(), "数据库参数已保存，重新启动系统后生效。");
    std::vector<TDBConnection> read;
    std::string error;
    ASSERT_TRUE(ReadDBConnections(dir_.file("DKDJ/DKDJ.dbc"), read, error)) << error;
    EXPECT_EQ(read[0].Value("USERID"), "clerk2");
    // The second connection was visited but not edited, so it must come back unchanged although it
    // shares the rewritten file with the first.
    EXPECT_EQ(read[1].Value("USERID"), "rep");
    EXPECT_EQ(testkit::ScratchDir::read(mainFile_), mainBefore);
    // The key must stay readable as it was written. Encoding it like a server's password would
    // change this text.
    EXPECT_NE(Plain(mainFile_).find("file-key"), std::string::npos);
}

}  // namespace
