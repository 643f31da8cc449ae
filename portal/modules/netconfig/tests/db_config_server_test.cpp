// The database connection dialog against a real MariaDB server (the test
// program's private one): a "MYSQL" connection corrected in the dialog is
// stored once the server answers, and a wrong password stores nothing.
// Skipped with a message where the server programs are not installed.
#include <gtest/gtest.h>

#include <QApplication>

#include "contracts/values/data_vo.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/passtext/stored_password.h"
#include "platform/ciphers/cfg_file.h"
#include "portal/modules/netconfig/frm_db_config.h"
#include "portal/schema/testing/portal_backends.h"
#include "netconfig_env.h"

using namespace keelhub;

namespace {

// db_.server holds settings known to work. The tests write a connection file from them or in the
// local form, let the dialog change it, and compare the stored result with db_.server again.
class DBConfigServer : public netconfigtest::NetConfigEnv {
protected:
    void SetUp() override {
        NetConfigEnv::SetUp();
        std::string why;
        bool skipped = false;
        // Skipping and failing both return from SetUp here, before the application is registered.
        // GoogleTest then leaves out the test body but still runs TearDown, so TearDown must cope
        // with a half-finished set-up.
        if (!portal_testing::OpenPortalDatabase(portal_testing::Backend::MySQL, dir_.file("server"), db_, why, skipped,
                                                "DialogCheck")) {
            if (skipped) GTEST_SKIP() << why;
            FAIL() << why;
        }
        basalt::SubAppInfo main;
        main.appCode = "MAIN";
        main.appName = "门户";
        main.dataVO->setStringParameter("DBCONFIG", "DB/MainDB.dbc");
        basalt::SetSubAppPath("MAIN", dir_.file("AppComs/Main") + "/");
        basalt::SetMainFrameInfo(std::move(main));
        file_ = dir_.file("AppComs/Main/DB/MainDB.dbc");
    }
    // The connections are closed before the base fixture cleans up and before the member db_ is
    // destroyed, so none outlives the server it belongs to.
    void TearDown() override {
        basalt::CloseAllDBConn();
        NetConfigEnv::TearDown();
    }
    // The server's settings with another database name and password.
    void WriteDbc(const std::string& database, const std::string& password) {
        // Host, port and user are always the working ones; just the two arguments can differ. The
        // values go into the XML unescaped, and the password is encoded first because that is the
        // form the dialog reads.
        const basalt::MySQLConParams& s = db_.server;
        const std::string xml = "<DBCONFIG><DATABASES><DATABASE><DISPLAY>门户数据库</DISPLAY><NAME>MainAppCon</NAME>"
                                "<ENABLE>1</ENABLE><DBTYPE>MYSQL</DBTYPE><DETAILS><DATASOURCE>" + s.host +
                                "</DATASOURCE><PORT>" + std::to_string(s.port) + "</PORT><INITIAL_CATALOG>" +
                                database + "</INITIAL_CATALOG><USERID>" + s.user + "</USERID><PASSWORD>" +
                                passtext::EncodeStoredPassword(password) +
                                "</PASSWORD></DETAILS></DATABASE></DATABASES></DBCONFIG>";
        std::string reason;
        ASSERT_TRUE(ciphers::FileEncrypt(file_, xml, reason)) << reason;
    }
    portal_testing::PortalDatabase db_;
    std::string file_;
};

TEST_F(DBConfigServer, AConnectionThatReachesTheServerIsStored) {
    // The stored database name does not exist on the server. The confirm can succeed only if the
    // dialog tests the corrected value from the box instead of the one in the file.
    WriteDbc("no_such_db", db_.server.password);
    Tfrm_DBConfig f;
    ASSERT_EQ(f.edtdbname->text().toStdString(), "no_such_db");
    f.edtdbname->setText(QString::fromStdString(db_.server.database));
    f.edtdbnameExit(f.edtdbname);
    // ServerTest is not replaced, so this click runs the dialog's own test against the running
    // server.
    f.BtnSave->click();
    EXPECT_EQ(LastMessage(), "数据库参数已保存，重新启动系统后生效。");
    std::vector<TDBConnection> read;
    std::string error;
    ASSERT_TRUE(ReadDBConnections(file_, read, error)) << error;
    EXPECT_EQ(read[0].Value("INITIAL_CATALOG"), db_.server.database);
    EXPECT_EQ(read[0].Value("PASSWORD"), db_.server.password);
}

TEST_F(DBConfigServer, AWrongPasswordStoresNothingAndIsNotShown) {
    WriteDbc(db_.server.database, db_.server.password);
    const std::string before = testkit::ScratchDir::read(file_);
    Tfrm_DBConfig f;
    // The exit handler is not called, so the confirm itself must pick up the pending password. If
    // it were missed, nothing would have changed and no failed test would be reported.
    f.edtpass->setText("Wr0ng#secret");
    f.BtnSave->click();
    EXPECT_NE(LastMessage().find("测试失败"), std::string::npos) << LastMessage();
    EXPECT_EQ(LastMessage().find("Wr0ng#secret"), std::string::npos);
    EXPECT_EQ(testkit::ScratchDir::read(file_), before);
}

// A computer of the office pointed at the server from the program: the
// portal's own database, a file as shipped, set to "MYSQL" in the dialog with
// the server's settings typed in; the file's key waits aside and comes back
// when the clerk takes this computer's database again.
TEST_F(DBConfigServer, TheShippedFileIsMovedToTheServerAndBack) {
    // The local form: the key sits in DETAILS as PASSWORD, while LOCALDB stands outside DETAILS.
    // The doubled backslash is C++ escaping; the file holds one.
    const std::string shipped =
        "<DBCONFIG><DATABASES><DATABASE><DISPLAY>门户数据库</DISPLAY><NAME>MainAppCon</NAME><ENABLE>1</ENABLE>"
        "<DBTYPE>SQLITE3</DBTYPE><CONTYPE>SQLITE</CONTYPE><LOCALDB>Data\\MainApp.db</LOCALDB><DETAILS>"
        "<PASSWORD>file-key-1</PASSWORD></DETAILS></DATABASE></DATABASES></DBCONFIG>";
    std::string reason;
    ASSERT_TRUE(ciphers::FileEncrypt(file_, shipped, reason)) << reason;
    {
        Tfrm_DBConfig f;
        // The dialog is not shown here, so isVisibleTo is asked instead of isVisible: would the
        // box appear if the dialog did?
        ASSERT_TRUE(f.cbxtype->isVisibleTo(&f)) << "the portal's database offers its type";
        EXPECT_FALSE(f.edtip->isVisibleTo(&f));
        // Choosing the type must exchange the boxes at once, before anything is stored. The
        // address box goes from not visible to visible, and the values are typed after that.
        f.cbxtype->setCurrentText("MYSQL");
        ASSERT_TRUE(f.edtip->isVisibleTo(&f)) << "a server's boxes are shown";
        const basalt::MySQLConParams& s = db_.server;
        const std::pair<QLineEdit*, std::string> typed[] = {{f.edtip, s.host},
                                                           {f.edtport, std::to_string(s.port)},
                                                           {f.edtdbname, s.database},
                                                           {f.edtuser, s.user},
                                                           {f.edtpass, s.password}};
        for (const auto& [box, text] : typed) {
            box->setText(QString::fromStdString(text));
            f.edtdbnameExit(box);
        }
        f.BtnSave->click();
        EXPECT_EQ(LastMessage(), "数据库参数已保存，重新启动系统后生效。");
    }
    std::string xml;
    ASSERT_TRUE(ciphers::FileDecrypt(file_, xml, reason)) << reason;
    EXPECT_NE(xml.find("<DBTYPE>MYSQL</DBTYPE>"), std::string::npos) << xml;
    // PASSWORD now belongs to the server, so the local key has to move to an element of its own.
    // Overwriting it would leave the local database without its key.
    EXPECT_NE(xml.find("<LOCALKEY>file-key-1</LOCALKEY>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find(db_.server.password), std::string::npos) << "the password is kept enciphered";
    std::vector<TDBConnection> read;
    ASSERT_TRUE(ReadDBConnections(file_, read, reason)) << reason;
    EXPECT_EQ(read[0].Value("PASSWORD"), db_.server.password);
    EXPECT_EQ(read[0].Value("DATASOURCE"), db_.server.host);

    // The way back runs without the dialog. The key returns from LOCALKEY to PASSWORD, replacing
    // the server's password, and LOCALKEY disappears, so a later move to the server starts from
    // the shipped layout again.
    ASSERT_TRUE(MovePortalDatabase("SQLITE3", reason)) << reason;
    ASSERT_TRUE(ciphers::FileDecrypt(file_, xml, reason)) << reason;
    EXPECT_NE(xml.find("<DBTYPE>SQLITE3</DBTYPE>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<PASSWORD>file-key-1</PASSWORD>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("LOCALKEY"), std::string::npos) << xml;
}

}  // namespace
