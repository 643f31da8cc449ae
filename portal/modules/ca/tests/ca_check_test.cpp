// The CA common check against the stand-in task library and the software
// CA device: whether CA applies, the notice, the PIN, the device check and
// signing. The user interface is scripted.
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <filesystem>
#include <vector>

#include "platform/basalt/process_data.h"
#include "portal/common/param_list.h"
#include "platform/basalt/runtime.h"
#include "portal/modules/ca/ca_check.h"
#include "portal/modules/ca/ca_dialogs.h"
#include "portal/modules/ca/tests/ca_fixture.h"
#include "portal/modules/infra/base64.h"

namespace {

constexpr const char* kNsr = "91500000MA5U000001";
constexpr const char* kPin = "73914682";

class CaCheckTest : public catest::CaFixture {
protected:
    void SetUp() override {
        CaFixture::SetUp();
        dir_.write("install/AppComs/A01/SysConfig.ini", "[CAValidate]\nEnabled=1\n");
        WriteTaskConfig();
        WriteReply("login.xml", "<?xml version=\"1.0\"?><taxML><sessionId>S-9</sessionId></taxML>");
        WriteReply("XJCACHECK.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><RESPONSE><TYBZ>N</TYBZ></RESPONSE>");
        keelhub::TCaUserInterface ui;
        ui.showNotice = [this] {
            ++notices;
            return noticeAnswer;
        };
        ui.showDriverHelp = [this] {
            ++driverHelps;
            return true;
        };
        ui.promptPin = [this](const std::string&, const std::string& prompt, std::string& pin) {
            prompts.push_back(prompt);
            pin = typedPin;
            return !typedPin.empty();
        };
        keelhub::SetCaUserInterface(std::move(ui));
    }
    void TearDown() override {
        keelhub::SetCaUserInterface({});
        CaFixture::TearDown();
    }
    int Validate(keelhub::TCACheck_XJ& check, const std::string& nsr, std::string params = "") {
        int r = check.CAValidateLogin(nsr, params);
        message = portal::GetParamListValue(params, "ResultMsgStr");
        return r;
    }
    // Every file of the scratch installation and the device, read whole.
    bool AnyFileHolds(const std::string& text) {
        for (auto& e : std::filesystem::recursive_directory_iterator(dir_.path())) {
            if (!e.is_regular_file() || e.path().filename() == "key.pem") continue;
            if (testkit::ScratchDir::read(e.path().string()).find(text) != std::string::npos) return true;
        }
        return false;
    }

    int noticeAnswer = keelhub::kCaNoticeUseCA, notices = 0, driverHelps = 0;
    std::string typedPin = kPin, message;
    std::vector<std::string> prompts;
};

TEST_F(CaCheckTest, DeviceWhoseCertificateNamesTheTaxpayerPasses) {
    PlugDevice(kNsr, kPin);
    keelhub::TCACheck_XJ check;
    EXPECT_EQ(Validate(check, kNsr), 0) << message;
    EXPECT_EQ(notices, 1);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], std::string("CA将对您的操作提供安全保护。请输入税号[") + kNsr + "]对应的CA证书密码");
    EXPECT_EQ(check.StateOf(kNsr)->Pin, kPin);
    // Asked once: the server, then the notice, are remembered for the taxpayer.
    EXPECT_EQ(Validate(check, kNsr, "NeedInputPWD=0;"), 0);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(prompts.size(), 1u);
    EXPECT_EQ(Calls(), std::string("login|") + kNsr + "|\nXJCACHECK|" + kNsr + "|S-9\n");
}

TEST_F(CaCheckTest, DeviceNumberOnlyInsideTheTaxpayerNumberFails) {
    PlugDevice("MA5U000001", kPin);  // occurs within kNsr, but is another number
    keelhub::TCACheck_XJ check;
    EXPECT_EQ(Validate(check, kNsr), 1);
    EXPECT_EQ(message, "当前USBKEY纳税人识别号[MA5U000001]与当前登录的纳税人识别号不符，请检查。");
    EXPECT_EQ(check.StateOf(kNsr)->Pin, "");
}

// The company's old 15-character number lies inside its unified number: a
// certificate issued under it still passes.
TEST_F(CaCheckTest, OldStyleNumberInsideTheTaxpayerNumberPasses) {
    PlugDevice("500000MA5U00000", kPin);
    keelhub::TCACheck_XJ check;
    EXPECT_EQ(Validate(check, kNsr), 0) << message;
    EXPECT_EQ(check.StateOf(kNsr)->Pin, kPin);
}

TEST_F(CaCheckTest, PreviousTaxpayerNumberFromTheServerAlsoMatches) {
    WriteReply("XJCACHECK.xml",
               "<?xml version=\"1.0\"?><RESPONSE><TYBZ>N</TYBZ><oldNsrsbh>500000OLD</oldNsrsbh></RESPONSE>");
    PlugDevice("500000OLD", kPin);
    keelhub::TCACheck_XJ check;
    EXPECT_EQ(Validate(check, kNsr), 0) << message;
}

TEST_F(CaCheckTest, MissingTaskLibraryFailsClosed) {
    keelhub::ResetTaskDlls(Install() + "Absent.dll");
    keelhub::TCACheck_XJ check;
    EXPECT_TRUE(check.CheckNsrCAState(kNsr));
    EXPECT_FALSE(check.LastServerError().empty());
    // Without a device the login check does not pass.
    InstallDriverOnly();
    EXPECT_EQ(Validate(check, kNsr), 1);
    EXPECT_EQ(message, "未找到CA设备，请确认已插入CA设备。");
}

TEST_F(CaCheckTest, ServerAnswerTable) {
    struct Case {
        const char* reply;
        const char* code;
        bool required;
    } cases[] = {
        {"<R><TYBZ>N</TYBZ></R>", "", true},
        {"<R><TYBZ>Y</TYBZ></R>", "", false},
        {"<R><TYBZ>N</TYBZ></R>", "1000", true},  // 1000 counts as success
        {"<R><TYBZ>Y</TYBZ></R>", "7", true},     // a failed task leaves CA required
        {"not xml", "", true},                    // an unreadable answer too
    };
    for (const Case& c : cases) {
        WriteReply("XJCACHECK.xml", c.reply);
        dir_.write("install/replies/XJCACHECK.code", c.code);
        keelhub::TCACheck_XJ check;
        std::string oldN, newN;
        EXPECT_EQ(check.IsValidateCAFromServer(kNsr, oldN, newN), c.required) << c.reply << " code " << c.code;
    }
}

TEST_F(CaCheckTest, TaxOfficeOnTheLocalListNeedsNoServer) {
    dir_.write("install/CA_SWJGDM.dat", "15000000000\r\n15001010000\r\n");
    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", kNsr);
    basalt::GetCompanyInfoVO()->setStringParameter("SWJGDM", "15001010000");
    WriteReply("XJCACHECK.xml", "<R><TYBZ>Y</TYBZ></R>");
    keelhub::TCACheck_XJ check;
    EXPECT_TRUE(check.CheckNsrCAState(kNsr));
    EXPECT_EQ(Calls(), "");
}

// With the real dialogs in place, the server question shows the portal's
// status window and closes it again.
TEST_F(CaCheckTest, TheServerQuestionShowsTheStatusWindow) {
    keelhub::InstallCaDialogs();
    std::vector<std::string> shown;
    basalt::SetSplashHooks({[&](const std::string& text) { shown.push_back(text); },
                            [&] { shown.push_back("<closed>"); }});
    keelhub::TCACheck_XJ check;
    EXPECT_TRUE(check.CheckNsrCAState(kNsr));
    basalt::SetSplashHooks({});
    keelhub::ca::SetChangePinPrompt(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"检查纳税人CA状态", "<closed>"}));
}

TEST_F(CaCheckTest, OrdinaryDeclarationPassesAndIsRemembered) {
    noticeAnswer = keelhub::kCaNoticeOrdinary;
    keelhub::TCACheck_XJ check;
    EXPECT_EQ(Validate(check, kNsr), 0);
    EXPECT_EQ(Validate(check, kNsr), 0);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(prompts.empty());
}

TEST_F(CaCheckTest, ClosingTheNoticeCancels) {
    noticeAnswer = keelhub::kCaNoticeCancel;
    keelhub::TCACheck_XJ check;
    EXPECT_EQ(Validate(check, kNsr), -1);
    EXPECT_EQ(message, "用户操作已取消。");
    typedPin.clear();
    noticeAnswer = keelhub::kCaNoticeUseCA;
    EXPECT_EQ(Validate(check, kNsr), -1);  // PIN prompt cancelled
    EXPECT_EQ(message, "用户操作已取消。");
}

TEST_F(CaCheckTest, SwitchedOffCheckNeedsNothing) {
    dir_.write("install/AppComs/A01/SysConfig.ini", "[CAValidate]\nEnabled=0\n");
    keelhub::TCACheck_XJ check;
    EXPECT_EQ(Validate(check, kNsr), 0);
    std::string data = "d", sig, cert, params;
    EXPECT_EQ(check.CASignData(kNsr, data, sig, cert, params), 0);
    EXPECT_EQ(portal::GetParamListValue(params, "isSignData"), "0");
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(Calls(), "");
}

TEST_F(CaCheckTest, DeviceErrorsTable) {
    keelhub::TCACheck_XJ check;
    std::string msg;
    // No driver at all.
    EXPECT_EQ(check.CheckDZ_ZJCa(kNsr, kPin, true, msg), -2);
    EXPECT_EQ(msg, "驱动识别错误，请先安装证书驱动。");
    // Driver but no device: code 167.
    InstallDriverOnly();
    EXPECT_EQ(check.CheckDZ_ZJCa(kNsr, kPin, true, msg), -2);
    // Wrong PIN: the phrase is replaced for the user.
    PlugDevice(kNsr, kPin);
    EXPECT_EQ(check.CheckDZ_ZJCa(kNsr, "0000", true, msg), -1);
    EXPECT_EQ(msg, "密码错误，请输入正确的密码");
}

TEST_F(CaCheckTest, ForcedNoticeWithoutDeviceShowsTheDriverHelp) {
    InstallDriverOnly();
    keelhub::TCACheck_XJ check;
    EXPECT_EQ(Validate(check, kNsr, "NeedCANoticeForce=1;"), -1);
    EXPECT_EQ(message, "");
    EXPECT_EQ(driverHelps, 1);
}

TEST_F(CaCheckTest, FactoryPinIsChangedOnceAndTheUserLogsInAgain) {
    PlugDevice(kNsr, "51736042");
    keelhub::ca::SetChangePinPrompt([](std::string& pin) {
        pin = "24681357";
        return true;
    });
    keelhub::TCACheck_XJ check;
    std::string msg;
    EXPECT_EQ(check.CheckDZ_ZJCa(kNsr, "51736042", true, msg), -1);
    EXPECT_EQ(msg, "修改密码成功！");
    EXPECT_EQ(check.CheckDZ_ZJCa(kNsr, "24681357", true, msg), 0) << msg;
    EXPECT_EQ(check.CheckDZ_ZJCa(kNsr, "51736042", true, msg), -1);  // the old PIN is gone
    keelhub::ca::SetChangePinPrompt(nullptr);
}

TEST_F(CaCheckTest, SignatureVerifiesWithTheDevicesCertificate) {
    PlugDevice(kNsr, kPin);
    keelhub::TCACheck_XJ check;
    const std::string original = "报文<摘要>";
    std::string data = original, sig, cert, params;
    ASSERT_EQ(check.CASignData(kNsr, data, sig, cert, params), 0) << params;
    EXPECT_EQ(portal::GetParamListValue(params, "isSignData"), "1");
    // The data's Base64 text is what was signed, and what the caller holds.
    EXPECT_EQ(data, portal::Base64EncodeStr(original));
    BIO* bio = BIO_new_mem_buf(cert.data(), static_cast<int>(cert.size()));
    X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    ASSERT_NE(x, nullptr);
    EVP_PKEY* pub = X509_get_pubkey(x);
    std::string raw = portal::Base64DecryptStr(sig);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, pub);
    EXPECT_EQ(EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(raw.data()), raw.size(),
                               reinterpret_cast<const unsigned char*>(data.data()), data.size()),
              1);
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pub);
    X509_free(x);
}

TEST_F(CaCheckTest, SigningFailuresTellTheUserWhichStepFailed) {
    struct Case {
        const char* removed;  // device file taken away after plugging
        const char* expected;
    } cases[] = {
        {"cert.pem", "ReadCert error:[169]读取证书失败。"},
        {"key.pem", "证书签名失败。Sign error:[169]读取私钥失败。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        std::filesystem::remove_all(dir_.str() + "/cadev");
        PlugDevice(kNsr, kPin);
        std::filesystem::remove(dir_.str() + "/cadev/device/" + c.removed);
        keelhub::TCACheck_XJ check;
        std::string data = "x", sig, cert, msg;
        EXPECT_FALSE(check.SignData(kNsr, kPin, data, sig, cert, msg));
        EXPECT_EQ(msg, c.expected);
        EXPECT_EQ(sig, "");
    }
}

TEST_F(CaCheckTest, SigningWritesItsStepsToTheDebugLog) {
    keelhub::TCACheck_XJ check;
    std::string data = "x", sig, cert, msg;
    // Without the driver the control cannot be made, and the log says so.
    EXPECT_FALSE(check.SignData(kNsr, kPin, data, sig, cert, msg));
    EXPECT_EQ(msg, "驱动识别错误，请先安装证书驱动。");
    EXPECT_TRUE(AnyFileHolds("CreateOleObject [Cryp_Ctl.CryptCtl],Exception :["));
    EXPECT_FALSE(AnyFileHolds("  SignData 0 "));
    PlugDevice(kNsr, kPin);
    ASSERT_TRUE(check.SignData(kNsr, kPin, data, sig, cert, msg)) << msg;
    for (const char* step : {"  SignData 0 ", "  SignData 1 ", "  SignData 2 ", "  SignData 3 ", "  SignData 3.1 ",
                             "  SignData 4 ", "  SignData 5 ", "  SignData 6 ", "  SignData 7 "})
        EXPECT_TRUE(AnyFileHolds(step)) << step;
}

TEST_F(CaCheckTest, PinNeverReachesALogOrAFile) {
    PlugDevice(kNsr, kPin);
    keelhub::TCACheck_XJ check;
    EXPECT_EQ(Validate(check, kNsr), 0);
    std::string data = "x", sig, cert, params;
    EXPECT_EQ(check.CASignData(kNsr, data, sig, cert, params), 0);
    EXPECT_EQ(check.CheckDZ_ZJCa(kNsr, "99999999", true, message), -1);
    EXPECT_FALSE(AnyFileHolds(kPin));
    EXPECT_FALSE(AnyFileHolds("99999999"));
}

TEST_F(CaCheckTest, OneCheckPerProcessUntilFreed) {
    portal::ICACommonCheck* a = nullptr;
    portal::ICACommonCheck* b = nullptr;
    ASSERT_TRUE(keelhub::GetCACommonCheck(&a));
    ASSERT_TRUE(keelhub::GetCACommonCheck(&b));
    EXPECT_EQ(a, b);
    b->Release();
    keelhub::FreeCACommonCheck();
    ASSERT_TRUE(keelhub::GetCACommonCheck(&b));
    EXPECT_NE(a, b);  // a fresh object; the old one lives while a holds it
    a->Release();
    b->Release();
    keelhub::FreeCACommonCheck();
}

}  // namespace
