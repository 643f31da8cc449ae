// The security settings form, offscreen, over the crypt and task library
// stand-ins: what it offers, what it shows for a crypt type, saving and its
// checks, the server certificate run and the password dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QLineEdit>
#include <map>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/qt_modal.h"
#include "platform/winsys/module.h"
#include "portal/common/param_list.h"
#include "portal/modules/ca/crypt_types.h"
#include "portal/modules/ca/security_settings.h"
#include "portal/modules/ca/tests/ca_fixture.h"
#include "portal/modules/infra/base64.h"

namespace {

// Fixture that owns one form at a time in form_ and records text messages instead of showing them.
// A test writes its systems and stored choices first and calls Open afterwards, so the form finds
// them while it is being built. It then drives the form through Select, button clicks or direct
// calls, and reads the outcome from the widgets, from messages_ and from the stored configuration.
class SecuritySettingsTest : public catest::CaFixture {
protected:
    void SetUp() override {
        CaFixture::SetUp();
        // answer_ is read at the moment of the question, so a test can change the reply between
        // two questions to the same form. The lambda holds this fixture's address and must be
        // taken out again before the fixture goes.
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            messages_.push_back(text);
            return answer_;
        });
        // The same number turns up later as the section of the PIN file, in the logged library
        // call and in the query for the stored password, so those checks depend on it.
        basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "91110000SET01");
    }
    // The form goes first, while the presenter and the base fixture's set-up are still in place.
    // Deleting is harmless when no form was opened or a test has already set form_ to null.
    void TearDown() override {
        delete form_;
        basalt::SetTextMessagePresenter(nullptr);
        CaFixture::TearDown();
    }
    // Registers a system and writes the two files it is configured by. The types text goes into
    // the crypt file as raw XML, so a test controls which attributes are present and which are
    // missing.
    void AddSystem(const std::string& code, const std::string& name, const std::string& types) {
        basalt::SubAppInfo info;
        info.appCode = code;
        info.appName = name;
        basalt::RegisterSubAppInfo(std::move(info));
        dir_.write("install/AppComs/" + code + "/appcoms/crypt/cryptConfig.xml",
                   "<CryptConfig>" + types + "</CryptConfig>");
        // The systems share one replies folder, so a reply written once serves S1 and S2 alike.
        dir_.write("install/AppComs/" + code + "/appcoms/Task/ComponentCfg.xml",
                   "<ComponentCfg><StandIn replyDir=\"" + Install() + "replies\"/></ComponentCfg>");
        winsys::ForceDirectories(Install() + "replies");
    }
    // Building takes two steps, the constructor and then CompleteConstruction. The form is really
    // shown because Qt reports a child widget as visible only while its window is, and many checks
    // here ask isVisible().
    keelhub::Tfrm_certConfig* Open(const std::string& params = "") {
        form_ = new keelhub::Tfrm_certConfig(nullptr, params);
        // The fixture stays the owner: if closing freed the form, form_ would dangle and TearDown
        // would delete it a second time.
        form_->setAttribute(Qt::WA_DeleteOnClose, false);
        form_->CompleteConstruction();
        form_->resize(760, 520);
        form_->show();
        // Runs the events queued by showing the form, so that the checks see it settled.
        QApplication::processEvents();
        return form_;
    }
    // Reads the item data, which holds the type's name attribute, and not the visible text. The
    // order is that of the box, so comparisons with a list check the order too.
    std::vector<std::string> Types() const {
        std::vector<std::string> out;
        for (int i = 0; i < form_->cb_cryptType->count(); ++i)
            out.push_back(form_->cb_cryptType->itemData(i).toString().toStdString());
        return out;
    }
    // Runs the handler by hand after setting the index, so it also runs when the value was already
    // selected; the tests that show a type a second time depend on this. A value the box does not
    // offer gives index -1 from findData and clears the selection.
    void Select(QComboBox* box, const std::string& value) {
        box->setCurrentIndex(box->findData(QString::fromStdString(value)));
        if (box == form_->cb_system) form_->SystemChanged();
        else form_->ShowCryptType();
    }
    std::string Info() const { return form_->lab_cryptInfo->text().toStdString(); }
    // The stored choice: one crypt type for all systems, or one each.
    static void StoreCommonChoice(bool common) {
        basalt::SetCommonUserConfigParam("Crypt", "cryptComon", common ? "1" : "0");
    }

    // Null until Open. A test that deletes the form itself has to set this back to null, or
    // TearDown would delete it again.
    keelhub::Tfrm_certConfig* form_ = nullptr;
    std::vector<std::string> messages_;
    // The button code given back for a message: tests set 2 for cancel and 7 for "否".
    int answer_ = 1;
};

// S1 offers A and B, S2 offers B and C plus the hidden H, so B is the one type left that both
// systems share.
TEST_F(SecuritySettingsTest, CommonChoiceOffersOnlyTheTypesEverySystemOffersAlike) {
    StoreCommonChoice(true);
    AddSystem("S1", "系统一", "<CryptType name=\"A\" desc=\"甲\"/><CryptType name=\"B\" desc=\"乙\"/>");
    AddSystem("S2", "系统二",
              "<CryptType name=\"B\" desc=\"乙\"/><CryptType name=\"C\" desc=\"丙\"/>"
              "<CryptType name=\"H\" desc=\"隐\" display=\"FALSE\"/>");
    Open();
    EXPECT_TRUE(form_->rb_common->isChecked());
    EXPECT_FALSE(form_->cb_system->isEnabled());
    // Three entries: the placeholder at index 0 and the two systems. The box is filled although
    // the common choice disables it.
    EXPECT_EQ(form_->cb_system->count(), 3);
    EXPECT_EQ(form_->cb_system->itemText(0).toStdString(), "--请选择--");
    EXPECT_EQ(Types(), std::vector<std::string>{"B"});
    // No saved type: nothing selected, nothing to save yet.
    EXPECT_EQ(form_->cb_cryptType->currentIndex(), -1);
    EXPECT_FALSE(form_->tb_save->isEnabled());
    EXPECT_EQ(Info(), "请选择所需要的加解密方式。");
    // The offscreen platform may give the window no focus at all, so a null focus widget passes as
    // well.
    EXPECT_TRUE(form_->rb_common->hasFocus() || QApplication::focusWidget() == nullptr);
}

// The hidden type is written display="False" here and "FALSE" in the test before; both must be
// left out, so the letter case of the value does not matter.
TEST_F(SecuritySettingsTest, PerSystemChoiceWithoutASystemOffersNothingAndCannotSave) {
    AddSystem("S1", "系统一", "<CryptType name=\"A\" desc=\"甲\"/><CryptType name=\"H\" desc=\"隐\" display=\"False\"/>");
    // Gives S1 a known empty saved type, against which the last check shows that the refused save
    // stored nothing.
    keelhub::SetCryptType(false, "S1", "");
    Open();
    form_->rb_single->setChecked(true);
    // setChecked does not emit clicked(), so the handler of the radio buttons is called directly.
    form_->ChoiceClicked(form_->rb_single);
    Select(form_->cb_system, "");
    EXPECT_TRUE(Types().empty());
    EXPECT_EQ(Info(), "无可用加解密方式。");
    Select(form_->cb_system, "S1");
    EXPECT_EQ(Types(), std::vector<std::string>{"A"});
    // Puts the system box back to its placeholder, and the next line names a type by hand. That
    // leaves the missing system as the reason for the refusal, not a missing type.
    form_->cb_system->setCurrentIndex(0);
    form_->SelectedCryptType = "A";
    // Drops whatever the earlier steps reported, so the comparison below sees the messages of this
    // save alone.
    messages_.clear();
    EXPECT_FALSE(form_->SaveSettings());
    EXPECT_EQ(messages_, std::vector<std::string>{"请选择子系统。"});
    EXPECT_EQ(keelhub::GetCryptType(false, "S1"), "");
}

// Switches one open form through six types, so later steps also show that fields of an earlier
// type are hidden again. The expected texts show how the attributes are read: mode 1 is a
// certificate, 2 a password, 3 a user with password; camode 1 is a file and 0 a USB stick;
// caismulti 1 means two certificates and 0 one.
TEST_F(SecuritySettingsTest, WhatACryptTypeShows) {
    AddSystem("S1", "系统一",
              "<CryptType name=\"CAF\" desc=\"文件证书\" mode=\"1\" camode=\"1\" caismulti=\"1\"/>"
              "<CryptType name=\"USB\" desc=\"USB证书\" mode=\"1\" camode=\"0\" caismulti=\"0\"/>"
              "<CryptType name=\"NOC\" desc=\"无配置\" mode=\"1\" camode=\"1\" NoConfigCert=\"1\"/>"
              "<CryptType name=\"PW\" desc=\"密码\" mode=\"2\" Password=\"pw1\"/>"
              "<CryptType name=\"UP\" desc=\"用户\" mode=\"3\" UserName=\"张三\"/>"
              "<CryptType name=\"TXT\" desc=\"说明\" DescInfo=\"自定的说明\"/>");
    keelhub::SetCryptType(false, "S1", "CAF");
    basalt::SetSubAppUserConfigParam("S1", "Crypt", "cryptComon", "0");
    Open("InputSubAppCode=S1;");
    form_->rb_single->setChecked(true);
    form_->ChoiceClicked(form_->rb_single);
    Select(form_->cb_system, "S1");
    Select(form_->cb_cryptType, "CAF");
    EXPECT_TRUE(form_->tb_save->isEnabled());
    EXPECT_TRUE(form_->tb_uploadCert->isVisible());
    EXPECT_FALSE(form_->tb_uploadCert->isEnabled());  // no certificate file yet
    EXPECT_TRUE(form_->tb_getcert->isVisible());
    EXPECT_TRUE(form_->gb_cryptCert->isVisible());
    EXPECT_TRUE(form_->gb_signCert->isVisible());
    EXPECT_FALSE(form_->lblPIN->isVisible());
    // The text is put together from desc and the attributes: "文件证书" with camode 1 and caismulti 1
    // gives "文件、双证书", while the USB type below with 0 and 0 gives "USB棒、单证书".
    EXPECT_EQ(Info(), "文件证书是文件、双证书加解密方式。");

    Select(form_->cb_cryptType, "USB");
    EXPECT_EQ(form_->gb_cryptCert->title().toStdString(), "加密证书设置");
    // A USB certificate has no file to choose, so the certificate box goes and the PIN label and
    // edit take its place in the group, the edit at y 24.
    EXPECT_FALSE(form_->cb_CCert->isVisible());
    EXPECT_TRUE(form_->lblPIN->isVisible());
    EXPECT_EQ(form_->CB_Cpwd->y(), 24);
    EXPECT_FALSE(form_->gb_signCert->isVisible());
    EXPECT_EQ(Info(), "USB证书是USB棒、单证书加解密方式。");

    Select(form_->cb_cryptType, "NOC");
    // NoConfigCert="1" takes away the certificate fields alone; the button that fetches the server
    // certificate stays, as for other certificate types.
    EXPECT_FALSE(form_->gb_cryptCert->isVisible());
    EXPECT_TRUE(form_->tb_getcert->isVisible());

    Select(form_->cb_cryptType, "PW");
    EXPECT_TRUE(form_->Pnl_password->isVisible());
    EXPECT_FALSE(form_->cb_user->isVisible());
    // Without a user row the password edit sits at 6 and Label14 at 32. With the user row of the
    // UP type they move down to 30 and 58, and the repeated password edit stands 24 below the
    // first, at 54. Positions must be set for both layouts, since the same widgets serve both.
    EXPECT_EQ(form_->cb_pwd->y(), 6);
    EXPECT_EQ(form_->Label14->y(), 32);
    // The value comes from the Password attribute in the system's crypt file.
    EXPECT_EQ(form_->cb_pwd->text().toStdString(), "pw1");
    EXPECT_TRUE(form_->tb_updatePwd->isVisible());
    EXPECT_FALSE(form_->tb_getcert->isVisible());
    EXPECT_EQ(Info(), "密码是密码加解密方式。");

    Select(form_->cb_cryptType, "UP");
    EXPECT_TRUE(form_->cb_user->isVisible());
    EXPECT_EQ(form_->cb_user->text().toStdString(), "张三");
    EXPECT_EQ(form_->Label15->y(), 8);
    EXPECT_EQ(form_->cb_pwd->y(), 30);
    EXPECT_EQ(form_->Label14->y(), 58);
    EXPECT_EQ(form_->cb_pwd1->y(), 54);

    Select(form_->cb_cryptType, "TXT");
    // DescInfo replaces the composed text as a whole. The type has no mode, so neither the
    // password panel nor its button may remain from the UP type shown just before.
    EXPECT_EQ(Info(), "自定的说明");
    EXPECT_FALSE(form_->Pnl_password->isVisible());
    EXPECT_FALSE(form_->tb_updatePwd->isVisible());
}

// A crypt type's own configuration routine, named by function codes the way
// the installation's function files name them.
class OwnConfigPanelTest : public SecuritySettingsTest {
protected:
    // Puts a copy of the built panel library inside the scratch installation, because a module
    // outside that folder is expected to be refused. A failed ASSERT here ends the set-up, and
    // gtest then skips the test body.
    void SetUp() override {
        SecuritySettingsTest::SetUp();
        winsys::ForceDirectories(Install() + "Crypt");
        std::string lib;
        ASSERT_TRUE(winsys::ReadFileBytes(OWN_CONFIG_PANEL, lib));
        ASSERT_TRUE(winsys::WriteFileAtomic(Install() + "Crypt/OwnConfigPanel.so", lib));
        basalt::FunctionRunner runner;
        // Stands in for the lookup of a function code. One entry is good and the other four are
        // each wrong in one way: an export the library does not have, a file that does not exist,
        // the library at its place outside the installation, and an empty routine name. For an
        // unlisted code it returns false and leaves both outputs untouched.
        runner.funcEntry = [this](const std::string& code, std::string& exportName, std::string& moduleFile) {
            const std::map<std::string, std::pair<std::string, std::string>> entries = {
                {"OWN-CFG", {"OwnConfigPanel", Install() + "Crypt/OwnConfigPanel.so"}},
                {"NO-EXPORT", {"NoSuchRoutine", Install() + "Crypt/OwnConfigPanel.so"}},
                {"NO-MODULE", {"OwnConfigPanel", Install() + "Crypt/Gone.so"}},
                {"OUTSIDE", {"OwnConfigPanel", OWN_CONFIG_PANEL}},
                {"NO-NAME", {"", Install() + "Crypt/OwnConfigPanel.so"}}};
            auto it = entries.find(code);
            if (it == entries.end()) return false;
            exportName = it->second.first;
            moduleFile = it->second.second;
            return true;
        };
        basalt::SetFunctionRunner(std::move(runner));
        // The main window handle is shared by the whole process, so the earlier value is kept and
        // put back in TearDown. The panel library is expected to report 4711 as the window it was
        // called with.
        oldMainFrame_ = basalt::GetMainFrameHandle();
        basalt::SetMainFrameHandle(4711);
    }
    void TearDown() override {
        basalt::SetMainFrameHandle(oldMainFrame_);
        // The runner captures this fixture and has to be cleared before the fixture is destroyed.
        basalt::SetFunctionRunner({});
        SecuritySettingsTest::TearDown();
    }
    // Offers OWN with the given function code next to PW, which has no code. OWN has mode 2 as
    // well, so when its panel cannot be used the form has ordinary password fields to fall back
    // on, and the tests can check for them.
    void OpenWithTypes(const std::string& ownCode) {
        AddSystem("S1", "系统一",
                  "<CryptType name=\"OWN\" desc=\"自有面板\" mode=\"2\" CustomConfigFuncCode=\"" + ownCode +
                      "\"/><CryptType name=\"PW\" desc=\"密码\" mode=\"2\" Password=\"pw1\"/>");
        basalt::SetSubAppUserConfigParam("S1", "Crypt", "cryptComon", "0");
        Open("InputSubAppCode=S1;");
        form_->rb_single->setChecked(true);
        form_->ChoiceClicked(form_->rb_single);
        Select(form_->cb_system, "S1");
    }
    // Looks inside pnl_custom only; null means that the routine has put no edit there.
    QLineEdit* OwnEdit() const { return form_->pnl_custom->findChild<QLineEdit*>("own_config"); }
    winsys::HWND oldMainFrame_ = 0;
};

TEST_F(OwnConfigPanelTest, ATypesOwnPanelReplacesTheFieldsAndHidesSave) {
    OpenWithTypes("OWN-CFG");
    Select(form_->cb_cryptType, "OWN");
    EXPECT_TRUE(form_->pnl_custom->isVisible());
    EXPECT_FALSE(form_->tb_save->isVisible());
    // Qt stacks sibling widgets in child order with the last one on top, so being the last child
    // means that the panel covers the fields beneath it.
    EXPECT_EQ(form_->pnl_custom->parentWidget()->children().last(), form_->pnl_custom) << "in front of the fields";
    QLineEdit* edit = OwnEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    // The panel routine shows the parameter text it received in its edit, which lets the test read
    // it back. CommonCrypt is 0 for a choice per system; a common choice gives -1.
    const std::string params = edit->text().toStdString();
    EXPECT_EQ(portal::GetParamListValue(params, "CommonCrypt"), "0");
    EXPECT_EQ(portal::GetParamListValue(params, "CAType"), "OWN");
    EXPECT_EQ(portal::GetParamListValue(params, "Appcode"), "S1");
    // The routine keeps the window it was called with in the library. Loading the same file again
    // is meant to reach the copy the form already loaded, so the export returns that value;
    // FreeModule below gives back this extra load.
    winsys::ModuleHandle lib = winsys::LoadModule(Install() + "Crypt/OwnConfigPanel.so", nullptr);
    ASSERT_TRUE(lib);
    EXPECT_EQ(std::string(winsys::GetExportAs<const char* (*)()>(lib, "OwnConfigHost")()), "4711")
        << "called with the host's main window";
    winsys::FreeModule(lib);
    // Shown again (as after a save): one set of the routine's controls.
    Select(form_->cb_cryptType, "OWN");
    EXPECT_EQ(form_->pnl_custom->findChildren<QLineEdit*>().size(), 1);

    // A type without a panel of its own brings the fields and 保存 back, the
    // panel emptied.
    Select(form_->cb_cryptType, "PW");
    EXPECT_TRUE(form_->tb_save->isVisible());
    EXPECT_FALSE(form_->pnl_custom->isVisible());
    EXPECT_TRUE(form_->Pnl_password->isVisible());
    EXPECT_TRUE(form_->pnl_custom->findChildren<QWidget*>().isEmpty());
}

TEST_F(OwnConfigPanelTest, AMissingCodeModuleOrExportOrAModuleOutsideTheInstallationKeepsTheOwnFields) {
    // The codes fail at different stages: no code at all, a code the lookup does not know, a
    // missing export, a missing file, no routine name, and a module outside the installation. The
    // outcome must be the same for all six, with the save button and password fields in place and
    // no control left in the panel.
    for (const char* code : {"", "UNKNOWN", "NO-EXPORT", "NO-MODULE", "NO-NAME", "OUTSIDE"}) {
        OpenWithTypes(code);
        Select(form_->cb_cryptType, "OWN");
        EXPECT_TRUE(form_->tb_save->isVisible()) << code;
        EXPECT_FALSE(form_->pnl_custom->isVisible()) << code;
        EXPECT_TRUE(form_->Pnl_password->isVisible()) << code;
        EXPECT_EQ(OwnEdit(), nullptr) << code;
        // Open overwrites form_, so the form of this pass is deleted first; the null keeps
        // TearDown from deleting the last one twice.
        delete form_;
        form_ = nullptr;
    }
}

// The two lengths stand on either side of the limit: with 440 letters the whole text stays below
// 500 bytes, with 470 it reaches it. This holds as long as the other parameters take 30 to 59
// bytes, so a new or longer parameter may call for other lengths here.
TEST_F(OwnConfigPanelTest, AParameterTextOf500BytesOrMoreIsNotHandedToThePanel) {
    OpenWithTypes("OWN-CFG");
    EXPECT_TRUE(form_->ShowCustomConfig("OWN-CFG", true, "S1", std::string(440, 'T')));
    ASSERT_NE(OwnEdit(), nullptr);
    EXPECT_EQ(portal::GetParamListValue(OwnEdit()->text().toStdString(), "CommonCrypt"), "-1");
    // Empties the panel, so that the missing edit below shows that the refused call created
    // nothing.
    form_->ClearCustomConfig();
    EXPECT_FALSE(form_->ShowCustomConfig("OWN-CFG", true, "S1", std::string(470, 'T')));
    EXPECT_EQ(OwnEdit(), nullptr);
}

TEST_F(SecuritySettingsTest, SavingStoresTheChoiceAndAPasswordOnlyAfterItsChecks) {
    StoreCommonChoice(true);
    AddSystem("S1", "系统一",
              "<CryptType name=\"PLAIN\" desc=\"不加密\"/><CryptType name=\"PW\" desc=\"密码\" mode=\"2\"/>");
    Open();
    // PLAIN has no mode, hence no password to check, and is saved straight away. It then serves as
    // the stored type that the refused saves below must leave alone.
    Select(form_->cb_cryptType, "PLAIN");
    messages_.clear();
    form_->tb_save->click();
    EXPECT_EQ(messages_, std::vector<std::string>{"安全设置保存成功。"});
    EXPECT_TRUE(keelhub::IsCryptCommon());
    EXPECT_EQ(keelhub::GetCryptType(true, ""), "PLAIN");
    EXPECT_EQ(form_->SavedCryptType, "PLAIN");
    EXPECT_FALSE(form_->IsModified());

    Select(form_->cb_cryptType, "PW");
    struct Case {
        const char* pwd;
        const char* again;
        const char* message;
    };
    // The empty password is reported before the comparison: "" and "" are equal and still refused.
    // After each refusal the stored type is still PLAIN, so the checks have to come before
    // anything is written.
    for (const Case& c : {Case{"", "", "加密密码不能为空。"}, Case{"a1", "a2", "加密密码两次输入不一致，请重新输入。"}}) {
        form_->cb_pwd->setText(QString::fromUtf8(c.pwd));
        form_->cb_pwd1->setText(QString::fromUtf8(c.again));
        messages_.clear();
        EXPECT_FALSE(form_->SaveSettings());
        EXPECT_EQ(messages_, std::vector<std::string>{c.message});
        EXPECT_EQ(keelhub::GetCryptType(true, ""), "PLAIN");
    }
    // Matching entries are kept by the crypt library, and the type is saved.
    form_->cb_pwd->setText("pass<1>");
    // The angle brackets show that a value with markup characters comes back from storage
    // unchanged.
    form_->cb_pwd1->setText("pass<1>");
    messages_.clear();
    EXPECT_TRUE(form_->SaveSettings());
    EXPECT_EQ(messages_, std::vector<std::string>{"安全设置保存成功。"});
    EXPECT_EQ(keelhub::GetCryptType(true, ""), "PW");
    EXPECT_EQ(form_->cb_pwd->text().toStdString(), "pass<1>");  // read back from the library
    EXPECT_FALSE(form_->IsModified());
    // Leaving with unsaved changes asks; "否" leaves without saving, cancel stays.
    form_->cb_pwd->setText("x");
    answer_ = 2;
    EXPECT_FALSE(form_->CanLeave());
    answer_ = 7;
    EXPECT_TRUE(form_->CanLeave());
    EXPECT_EQ(keelhub::GetCryptType(true, ""), "PW");
}

TEST_F(SecuritySettingsTest, ServerCertificatesForEverySystemOfTheCommonChoice) {
    StoreCommonChoice(true);
    AddSystem("S1", "系统一", "<CryptType name=\"CA\" desc=\"证书\" mode=\"1\" camode=\"1\" caismulti=\"1\"/>");
    AddSystem("S2", "系统二", "<CryptType name=\"CA\" desc=\"证书\" mode=\"1\" camode=\"1\" caismulti=\"1\"/>");
    // The reply carries two certificates in Base64, "E" in the first element and "S" in the
    // second. The second is expected, decoded, in the CA_sign.dat file of the system.
    WriteReply("downloadCert.xml",
               "<R><JMZS>" + portal::Base64EncodeStr("E") + "</JMZS><QMZS>" + portal::Base64EncodeStr("S") + "</QMZS></R>");
    Open();
    Select(form_->cb_cryptType, "CA");
    kit::TDispResultList results;
    // Starts at a value the run would not leave behind, so the 100 below must come from the run
    // itself.
    int16_t percent = -1;
    form_->SelectedCryptType = "CA";
    EXPECT_TRUE(form_->DoGetServerCert(results, percent));
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(results.Messages(),
              (std::vector<std::string>{"子系统[系统一]服务器证书获取成功。", "子系统[系统二]服务器证书获取成功。"}));
    EXPECT_EQ(testkit::ScratchDir::read(Install() + "AppComs/S2/appcoms/crypt/revenue/CA_sign.dat"), "S");
    // The downloaded certificates and the request are working files in the temp folder and must be
    // gone once the run has ended.
    for (const char* f : {"RevenueEncCertFile.dat", "RevenueSignCertFile.dat", "temprequest.xml"})
        EXPECT_FALSE(winsys::FileExists(keelhub::CertTempFolder() + f)) << f;

    // A failing system is reported in red and the next one still runs.
    WriteReply("downloadCert.code", "5");
    // A fresh list, because items 0 and 1 of the first one are the success lines of the earlier
    // run.
    kit::TDispResultList failed;
    form_->DoGetServerCert(failed, percent);
    ASSERT_EQ(failed.Count(), 2);
    EXPECT_EQ(failed.GetItem(0).Color, 255u);
    // rfind with position 0 tests for a beginning: the system's name and the fixed words must
    // match, while the reason after the colon is left open.
    EXPECT_EQ(failed.GetItem(0).Message.rfind("子系统[系统一]服务器证书获取失败:", 0), 0u);
}

// With a password type there is no certificate to send, so the run answers with a single result
// line and does not need a prepared reply.
TEST_F(SecuritySettingsTest, UploadOfAPasswordTypeNeedsNoCertificate) {
    StoreCommonChoice(true);
    AddSystem("S1", "系统一", "<CryptType name=\"PW\" desc=\"密码\" mode=\"2\"/>");
    Open();
    Select(form_->cb_cryptType, "PW");
    kit::TDispResultList results;
    int16_t percent = 0;
    form_->DoUploadCert(results, percent);
    EXPECT_EQ(results.Messages(), std::vector<std::string>{"非CA模式不需要上传本地证书。"});
}

TEST_F(SecuritySettingsTest, ThePasswordButtonAsksAndSendsTheChangeAndKeepsTheNewPassword) {
    StoreCommonChoice(true);
    AddSystem("S1", "系统一", "<CryptType name=\"PW\" desc=\"\" mode=\"2\" Password=\"old1\"/>");
    // Stored before the form opens, so PW is already selected and the password button visible
    // without a call to Select.
    keelhub::SetCryptType(true, "", "PW");
    WriteReply("updateCryptInfo.xml", "<RESPONSE/>");
    Open();
    ASSERT_TRUE(form_->tb_updatePwd->isVisible());
    std::string title;
    bool shown = false;
    // The handler must be registered before the click below, because the click opens a modal
    // dialog and does not return until that dialog is closed. The handler fills in the dialog from
    // within.
    testkit::OnModal("keelhub::Tfrm_updatePwd", [&](QWidget* w) {
        auto* dlg = static_cast<keelhub::Tfrm_updatePwd*>(w);
        title = dlg->SysTitle().toStdString();
        dlg->cb_oldpwd->setText("old1");
        dlg->cb_pwd->setText("new2");
        dlg->cb_pwd1->setText("new2");
        // The run's result lines come up once the progress has closed.
        testkit::OnModal("keelhub::Tfrm_DispResult", [&](QWidget* result) {
            shown = true;
            result->close();
        });
        // The handler for the result window has to be in place by now, since confirming starts the
        // run whose result lines that window shows.
        dlg->btn_ok->click();
    });
    form_->tb_updatePwd->click();
    EXPECT_EQ(title, "修改加密密码");
    EXPECT_TRUE(shown) << "the run's result lines";
    EXPECT_EQ(form_->Info.Password, "new2");
    EXPECT_TRUE(form_->pnlToolBar->isEnabled());
    EXPECT_NE(Calls().find("updateCryptInfo|91110000SET01|"), std::string::npos) << Calls();
    // The request text contains the old and the new password, so its file may not stay on disk
    // after the run.
    EXPECT_FALSE(winsys::FileExists(keelhub::SecurityInfoRequestFile("91110000SET01")));
    std::string info;
    // Asks the crypt library itself, which shows that the new password reached S1's stored
    // configuration and not just the form's Info.
    ASSERT_TRUE(keelhub::QueryCryptInfo(keelhub::GetSystemCryptConfigFile("S1"), "PW", "91110000SET01", info));
    EXPECT_EQ(portal::GetParamListValue(info, "Password"), "new2");
}

// The type has no Password attribute, so the dialog has nothing to compare the old password with.
// What the user types is accepted and must reach the request as it stands.
TEST_F(SecuritySettingsTest, WithoutAStoredPasswordTheTypedOldPasswordIsSent) {
    StoreCommonChoice(true);
    AddSystem("S1", "系统一", "<CryptType name=\"PW\" desc=\"\" mode=\"2\"/>");
    keelhub::SetCryptType(true, "", "PW");
    WriteReply("updateCryptInfo.xml", "<RESPONSE/>");
    Open();
    ASSERT_TRUE(form_->tb_updatePwd->isVisible());
    testkit::OnModal("keelhub::Tfrm_updatePwd", [&](QWidget* w) {
        auto* dlg = static_cast<keelhub::Tfrm_updatePwd*>(w);
        dlg->cb_oldpwd->setText("typedOld");
        dlg->cb_pwd->setText("new3");
        dlg->cb_pwd1->setText("new3");
        testkit::OnModal("keelhub::Tfrm_DispResult", [&](QWidget* result) { result->close(); });
        dlg->btn_ok->click();
    });
    form_->tb_updatePwd->click();
    std::string sent;
    std::error_code ec;
    // The requests folder holds copies of what was sent, with the function in the file name. With
    // an error code the iterator of a missing folder is simply at its end, so a request that was
    // not sent shows up in the ASSERT below and not as an exception.
    for (const auto& e : std::filesystem::directory_iterator(Install() + "replies/requests", ec)) {
        const std::string name = e.path().filename().string();
        if (name.find("_updateCryptInfo.xml") != std::string::npos) sent = testkit::ScratchDir::read(e.path().string());
    }
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.find("<OLDPASS>typedOld</OLDPASS><NEWPASS>new3</NEWPASS>"), std::string::npos) << sent;
    EXPECT_EQ(form_->Info.Password, "new3");
}

// The password edits of the form and of its password dialog show "*".
TEST_F(SecuritySettingsTest, PasswordEditsShowStars) {
    keelhub::Tfrm_updatePwd dlg;
    Open("");
    for (QLineEdit* e : {dlg.cb_oldpwd, dlg.cb_pwd, dlg.cb_pwd1, form_->CB_Cpwd, form_->CB_Cpwd1, form_->cb_Spwd,
                         form_->cb_Spwd1, form_->cb_pwd, form_->cb_pwd1}) {
        // displayText() gives what is drawn, one mask character for each character typed, so four
        // characters give four stars. Qt takes the mask from the style unless told otherwise,
        // which is why the star is checked.
        e->setText(QStringLiteral("Ab#1"));
        EXPECT_EQ(e->displayText(), QStringLiteral("****")) << e->objectName().toStdString();
    }
}

TEST_F(SecuritySettingsTest, PasswordDialogChecksItsEntries) {
    keelhub::Tfrm_updatePwd dlg;
    // With a known old password the dialog compares the typed one against it. The second dialog,
    // at the end, leaves this field unset and accepts any old password.
    dlg.KnownOldPwd = "old";
    struct Case {
        const char *old, *pwd, *again, *message;
        bool ok;
    };
    // The first three cases each break one rule while those checked earlier hold, which also fixes
    // the order: old password, then empty, then differing new ones. The accepted case expects no
    // message, which the comparison below treats as an empty text.
    for (const Case& c : {Case{"bad", "n", "n", "原密码不正确，请核对重新输入。", false},
                          Case{"old", "", "", "新密码不能为空，请重新输入。", false},
                          Case{"old", "n1", "n2", "您两次输入的新密码不相同，请核对重新输入。", false},
                          Case{"old", "n1", "n1", "", true}}) {
        dlg.cb_oldpwd->setText(c.old);
        dlg.cb_pwd->setText(c.pwd);
        dlg.cb_pwd1->setText(c.again);
        messages_.clear();
        EXPECT_EQ(dlg.sBtnCloseClick(), c.ok) << c.message;
        EXPECT_EQ(messages_.empty() ? std::string() : messages_.front(), c.message);
    }
    // Set from the accepted entry; this is where the caller finds the new password after the
    // dialog.
    EXPECT_EQ(dlg.NewPwd, "n1");
    keelhub::Tfrm_updatePwd anyOld;
    anyOld.cb_oldpwd->setText("whatever");
    anyOld.cb_pwd->setText("p");
    anyOld.cb_pwd1->setText("p");
    EXPECT_TRUE(anyOld.sBtnCloseClick());
}

TEST_F(SecuritySettingsTest, DecliningTheSaveQuestionKeepsTheEarlierChoice) {
    StoreCommonChoice(true);
    AddSystem("S1", "系统一", "<CryptType name=\"PW\" desc=\"密码\" mode=\"2\"/>");
    Open();
    Select(form_->cb_cryptType, "PW");
    // Makes the form modified, without which leaving the common choice would raise no question.
    form_->cb_pwd->setText("typed");
    answer_ = 2;  // cancel
    form_->rb_single->setChecked(true);
    form_->ChoiceClicked(form_->rb_single);
    // The radio button may go back only after the handler has returned, so the test waits for it
    // instead of checking at once. The typed password must survive, since cancelling discards
    // nothing.
    ASSERT_TRUE(testkit::WaitFor([&] { return form_->rb_common->isChecked(); }, 2000));
    EXPECT_TRUE(form_->Common);
    EXPECT_EQ(form_->cb_pwd->text().toStdString(), "typed");
    EXPECT_EQ(messages_.back(), "安全设置信息已经发生改变，您要保存么？");
}

TEST_F(SecuritySettingsTest, RevocationEmptiesThePinsAndHidesItsButtonEvenWithoutTheFile) {
    StoreCommonChoice(true);
    AddSystem("S1", "系统一", "<CryptType name=\"CA\" desc=\"证书\" mode=\"1\" camode=\"1\" qxzs=\"1\" EncKeyPwd=\"123456\"/>");
    keelhub::SetCryptType(true, "", "CA");
    const std::string ini = basalt::GetSubAppUserPath(keelhub::BaseAppCode()) + "CA/CA/UserCa_CA.ini";
    // dir_.write takes a path relative to the scratch folder, so the folder's own path and the
    // slash after it are cut off. This requires the user path to lie inside that folder. Of the
    // two sections, the one of the current number must go and OTHER must stay.
    dir_.write(ini.substr(dir_.str().size() + 1), "[91110000SET01]\nPin=1\n[OTHER]\nPin=2\n");
    Open();
    ASSERT_TRUE(form_->tb_qxzs->isVisible());
    // The PIN shown comes from the EncKeyPwd attribute, so the edit is known to be filled before
    // revocation empties it.
    EXPECT_EQ(form_->CB_Cpwd->text().toStdString(), "123456");
    form_->tb_qxzs->click();
    EXPECT_TRUE(form_->CB_Cpwd->text().isEmpty());
    EXPECT_TRUE(form_->CB_Cpwd1->text().isEmpty());
    EXPECT_FALSE(form_->tb_qxzs->isVisible());
    std::string left = testkit::ScratchDir::read(ini);
    EXPECT_EQ(left.find("91110000SET01"), std::string::npos) << left;
    EXPECT_NE(left.find("OTHER"), std::string::npos) << left;
    ::unlink(ini.c_str());
    // Shows the type anew for a second click, this time with the PIN file deleted; the button must
    // disappear all the same.
    Select(form_->cb_cryptType, "CA");
    form_->tb_qxzs->click();
    EXPECT_FALSE(form_->tb_qxzs->isVisible());
}

TEST_F(SecuritySettingsTest, TheOpenFormIsRegisteredAndRefreshed) {
    AddSystem("S1", "系统一", "<CryptType name=\"A\" desc=\"甲\"/>");
    keelhub::RefreshSecurityConfig();  // nothing open: nothing happens
    Open();
    EXPECT_EQ(keelhub::OpenCertConfigForm(), form_);
    // Changes the stored type without going through the form, so the selection below can only
    // follow from the refresh.
    keelhub::SetCryptType(true, "", "A");
    keelhub::RefreshSecurityConfig();
    EXPECT_EQ(form_->cb_cryptType->currentData().toString().toStdString(), "A");
    // The form is closed but not deleted here, so it must take itself off the register on closing
    // and not just in its destructor.
    form_->close();
    EXPECT_EQ(keelhub::OpenCertConfigForm(), nullptr);
}

}  // namespace
