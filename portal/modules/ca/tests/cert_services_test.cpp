// Certificate services against the task and crypt library stand-ins: the
// server certificate download, the password change request, a crypt type's
// own library routine and the requests sent to the tax server.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/common/param_list.h"
#include "portal/modules/ca/cert_services.h"
#include "portal/modules/ca/tests/ca_fixture.h"
#include "portal/modules/infra/base64.h"

namespace {

constexpr char kCertNsr[] = "91110000CERT01";

class CertServicesTest : public catest::CaFixture {
protected:
    void SetUp() override {
        CaFixture::SetUp();
        basalt::SubAppInfo info;
        info.appCode = "DKDJ";
        info.appName = "扣缴客户端";
        info.productCode = "P01";
        info.version = "3.1.0";
        basalt::RegisterSubAppInfo(std::move(info));
        dir_.write("install/AppComs/DKDJ/appcoms/crypt/cryptConfig.xml",
                   "<CryptConfig>"
                   "<CryptType name=\"CA1\" desc=\"文件证书\" mode=\"1\" camode=\"1\" caismulti=\"1\"/>"
                   "<CryptType name=\"PW1\" desc=\"\" mode=\"2\"/>"
                   "<CryptType name=\"OWN\" desc=\"自带组件\" mode=\"2\" LibPath=\"Crypt\\Own.dll\" "
                   "changePassword=\"StandInCustomFunc\"/>"
                   "</CryptConfig>");
        dir_.write("install/AppComs/DKDJ/appcoms/Task/ComponentCfg.xml",
                   "<ComponentCfg><StandIn replyDir=\"" + Install() + "replies\"/></ComponentCfg>");
        winsys::ForceDirectories(Install() + "replies");
        basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", kCertNsr);
    }
    void TearDown() override {
        keelhub::SetCertTaskRunner({});
        CaFixture::TearDown();
    }
    std::string CryptDir() const { return Install() + "AppComs/DKDJ/appcoms/crypt/"; }
    std::string Temp() const { return keelhub::CertTempFolder(); }
    void ExpectNoTempFiles() {
        for (const char* f : {"RevenueEncCertFile.dat", "RevenueSignCertFile.dat", "temprequest.xml"})
            EXPECT_FALSE(winsys::FileExists(Temp() + f)) << f;
    }
    std::string Read(const std::string& path) { return testkit::ScratchDir::read(path); }
    // The file of a folder under the replies whose name ends so (the stand-in
    // numbers its files across the whole test program); empty when none.
    std::string Kept(const std::string& folder, const std::string& ending) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(Install() + "replies/" + folder, ec)) {
            std::string name = e.path().filename().string();
            if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                return e.path().string();
        }
        return {};
    }
};

TEST_F(CertServicesTest, ServerCertificatesReachTheCryptLibraryDecodedAndTheTempFilesGo) {
    WriteReply("downloadCert.xml", "<?xml version=\"1.0\" encoding=\"GBK\"?><RESPONSE><JMZS> " +
                                       portal::Base64EncodeStr("ENC-CERT-BYTES") + " </JMZS><QMZS>" +
                                       portal::Base64EncodeStr("SIGN-CERT-BYTES") + "</QMZS></RESPONSE>");
    std::string params;
    ASSERT_TRUE(keelhub::DownloadRevenueCertRun("DKDJ", "CA1", params)) << params;
    EXPECT_EQ(Read(CryptDir() + "revenue/CA1_enc.dat"), "ENC-CERT-BYTES");
    EXPECT_EQ(Read(CryptDir() + "revenue/CA1_sign.dat"), "SIGN-CERT-BYTES");
    std::string handed = Read(CryptDir() + "revenue.log");
    EXPECT_NE(handed.find("CAISMULTI=1"), std::string::npos) << handed;
    EXPECT_NE(handed.find("RevenueSignCertFile="), std::string::npos) << handed;
    ExpectNoTempFiles();
    // The request went out for the certificates' taxpayer and type; the
    // reply the task library wrote is gone too.
    std::string request = Read(Kept("requests", "_downloadCert.xml"));
    EXPECT_NE(request.find("<NSRSBH>91110000CERT01</NSRSBH>"), std::string::npos) << request;
    EXPECT_NE(request.find("<KZBZ>CA1</KZBZ>"), std::string::npos) << request;
    EXPECT_EQ(Kept("out", "_downloadCert.xml"), "");
}

TEST_F(CertServicesTest, FailedDownloadsLeaveNoTempFilesAndSayWhy) {
    struct Case {
        const char* reply;
        const char* code;
        const char* message;
    };
    for (const Case& c : {Case{"<RESPONSE><JMZS>x</JMZS></RESPONSE>", "7", ""},
                          Case{"not xml at all", nullptr, "反馈文件不符合格式"},
                          Case{nullptr, nullptr, "任务[downloadCert]没有应答"}}) {
        ::unlink((Install() + "replies/downloadCert.xml").c_str());
        ::unlink((Install() + "replies/downloadCert.code").c_str());
        if (c.reply) WriteReply("downloadCert.xml", c.reply);
        if (c.code) WriteReply("downloadCert.code", c.code);
        std::string params;
        EXPECT_FALSE(keelhub::DownloadRevenueCertRun("DKDJ", "CA1", params));
        EXPECT_EQ(portal::GetParamListValue(params, "ResultMsgStr"), c.message);
        ExpectNoTempFiles();
        EXPECT_FALSE(winsys::FileExists(CryptDir() + "revenue.log"));
    }
}

TEST_F(CertServicesTest, DownloadWithoutATypeOrWithAnExceptionKeepsNothing) {
    std::string params;
    EXPECT_FALSE(keelhub::DownloadRevenueCertRun("DKDJ", "", params));
    EXPECT_EQ(portal::GetParamListValue(params, "ResultMsgStr"), "请在安全设置里设置加解密类型,才能下载服务器证书。");
    keelhub::SetCertTaskRunner([](auto&&...) -> int { throw std::runtime_error("断线"); });
    params.clear();
    EXPECT_THROW(keelhub::DownloadRevenueCertRun("DKDJ", "CA1", params), std::runtime_error);
    ExpectNoTempFiles();
}

TEST_F(CertServicesTest, PasswordChangeSendsBothPasswordsInAPrivateRequestThatIsRemoved) {
    WriteReply("updateCryptInfo.xml", "<RESPONSE/>");
    keelhub::TCryptInfoNew record;
    record.Info.MODE = "2";
    record.Info.Password = "old<&pw";
    record.Info.Extra3 = "new-pw";
    std::string message;
    ASSERT_TRUE(keelhub::ChangeCryptPassword("DKDJ", "PW1", record, kCertNsr, message)) << message;
    EXPECT_EQ(message, "修改密码成功。");
    EXPECT_EQ(record.Info.Password, "new-pw");
    std::string sent = Read(Kept("requests", "_updateCryptInfo.xml"));
    EXPECT_NE(sent.find("<XGBZ>Y</XGBZ><OLDPASS>old&lt;&amp;pw</OLDPASS><NEWPASS>new-pw</NEWPASS>"),
              std::string::npos)
        << sent;
    EXPECT_EQ(Read(Kept("requests", "_updateCryptInfo.mode")), "600");
    EXPECT_FALSE(winsys::FileExists(keelhub::SecurityInfoRequestFile(kCertNsr)));
}

TEST_F(CertServicesTest, PasswordRequestIsRemovedWhenTheRunEndsInAnException) {
    std::string seenMode;
    keelhub::SetCertTaskRunner([&](const std::string&, const std::string&, const std::string&, std::string&,
                                   std::string&, const std::string&) -> int {
        struct stat st {};
        EXPECT_EQ(::stat(keelhub::SecurityInfoRequestFile(kCertNsr).c_str(), &st), 0);
        seenMode = std::to_string(st.st_mode & 0777);
        throw std::runtime_error("任务组件异常");
    });
    keelhub::TCryptInfoNew record;
    record.Info.MODE = "3";
    record.Info.Password = "a";
    record.Info.Extra3 = "b";
    std::string message;
    EXPECT_THROW(keelhub::ChangeCryptPassword("DKDJ", "PW1", record, kCertNsr, message), std::runtime_error);
    EXPECT_EQ(seenMode, std::to_string(0600));
    EXPECT_FALSE(winsys::FileExists(keelhub::SecurityInfoRequestFile(kCertNsr)));
    EXPECT_EQ(record.Info.Password, "a");
}

TEST_F(CertServicesTest, OwnLibrariesLoadOnlyFromTheInstallationFolder) {
    winsys::ForceDirectories(Install() + "Crypt");
    std::string lib;
    ASSERT_TRUE(winsys::ReadFileBytes(catest::StandIn("Rededov"), lib));
    ASSERT_TRUE(winsys::WriteFileAtomic(Install() + "Crypt/Own.so", lib));
    struct Case {
        std::string libPath;
        bool runs;
    };
    for (const Case& c : {Case{"Crypt\\Own.dll", true}, Case{Install() + "Crypt/Own.so", true},
                          Case{catest::StandIn("Rededov"), false}, Case{"..\\..\\" + catest::StandIn("Rededov"), false},
                          Case{"Crypt\\..\\..\\outside.dll", false}, Case{"Crypt\\Missing.dll", false}}) {
        std::string params = "Old=1;";
        bool ok = keelhub::ExecuteCustomFunc("OWN", c.libPath, "StandInCustomFunc", params);
        EXPECT_EQ(ok, c.runs) << c.libPath << " " << params;
        EXPECT_EQ(portal::GetParamListValue(params, "Echo"), c.runs ? "OWN" : "") << c.libPath;
        if (!c.runs) EXPECT_NE(portal::GetParamListValue(params, "ResultMsgStr").find("组件失败"), std::string::npos);
    }
    std::string params;
    EXPECT_FALSE(keelhub::ExecuteCustomFunc("OWN", "Crypt\\Own.dll", "NoSuchRoutine", params));
    EXPECT_EQ(portal::GetParamListValue(params, "ResultMsgStr"), "[Own.so]组件未实现[NoSuchRoutine]函数！");
}

TEST_F(CertServicesTest, AParameterStringOf500BytesIsRefusedBeforeTheCall) {
    winsys::ForceDirectories(Install() + "Crypt");
    std::string lib;
    ASSERT_TRUE(winsys::ReadFileBytes(catest::StandIn("Rededov"), lib));
    ASSERT_TRUE(winsys::WriteFileAtomic(Install() + "Crypt/Own.so", lib));
    for (size_t bytes : {size_t(480), size_t(499), size_t(500), size_t(20000)}) {
        std::string params = "K=" + std::string(bytes - 3, 'x') + ";";
        ASSERT_EQ(params.size(), bytes);
        bool ok = keelhub::ExecuteCustomFunc("O", "Crypt\\Own.dll", "StandInCustomFunc", params);
        if (bytes >= 500) {
            EXPECT_FALSE(ok) << bytes;
            EXPECT_EQ(portal::GetParamListValue(params, "Echo"), "") << bytes;
            EXPECT_EQ(portal::GetParamListValue(params, "ResultMsgStr"), "调用[StandInCustomFunc]的参数过长。");
        } else if (bytes == 480) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(portal::GetParamListValue(params, "Echo"), "O");
        } else {
            // The echo does not fit behind 499 bytes: the routine answers
            // false, but it ran on the whole string.
            EXPECT_EQ(portal::GetParamListValue(params, "K").size(), bytes - 3) << bytes;
        }
    }
}

TEST_F(CertServicesTest, PasswordChangeThroughTheTypesOwnRoutine) {
    winsys::ForceDirectories(Install() + "Crypt");
    std::string lib;
    ASSERT_TRUE(winsys::ReadFileBytes(catest::StandIn("Rededov"), lib));
    ASSERT_TRUE(winsys::WriteFileAtomic(Install() + "Crypt/Own.so", lib));
    std::string infoText;
    ASSERT_TRUE(keelhub::QueryCryptInfo(CryptDir() + "cryptConfig.xml", "OWN", kCertNsr, infoText)) << infoText;
    keelhub::TCryptInfoNew record;
    keelhub::ParseCryptInfo(infoText, record.Info);
    keelhub::ParseCryptInfoEx(infoText, record.Ex);
    record.Info.Password = "a";
    record.Info.Extra3 = "b";
    std::string message;
    EXPECT_TRUE(keelhub::ChangeCryptPassword("DKDJ", "OWN", record, kCertNsr, message)) << message;
    EXPECT_EQ(message, "修改自带组件成功。");
    EXPECT_TRUE(Calls().empty());  // no server task
}

TEST_F(CertServicesTest, WriteBackNeverPassesTheCallersBuffer) {
    std::vector<char> buf(64 + 8, '#');
    keelhub::WriteBackCertParams("ResultMsgStr=短;", buf.data(), 64);
    EXPECT_STREQ(buf.data(), winsys::Utf8ToGbk("ResultMsgStr=短;").c_str());
    std::string longParams = "Big=" + std::string(200, 'y') + ";ResultMsgStr=保存服务器证书失败：很长的原因很长的原因;";
    std::fill(buf.begin(), buf.end(), '#');
    keelhub::WriteBackCertParams(longParams, buf.data(), 64);
    std::string back = buf.data();
    EXPECT_LT(back.size(), 64u);
    EXPECT_EQ(back.rfind(winsys::Utf8ToGbk("ResultMsgStr=保存服务器证书失败"), 0), 0u) << back;
    EXPECT_EQ(winsys::Utf8ToGbk(winsys::GbkToUtf8(back)), back);  // whole characters only
    for (size_t i = 64; i < buf.size(); ++i) EXPECT_EQ(buf[i], '#');
}

TEST_F(CertServicesTest, RequestsCarryTheirFieldsInOrder) {
    EXPECT_EQ(keelhub::BuildCertDownloadRequest("N1", "T"),
              "<?xml version=\"1.0\" encoding=\"GBK\"?><REQUEST><NSRSBH>N1</NSRSBH><SSSQ>000000</SSSQ>"
              "<SCRQ_Q></SCRQ_Q><SCRQ_Z></SCRQ_Z><QQWJ></QQWJ><YHQBZ></YHQBZ><KZBZ>T</KZBZ></REQUEST>");
    dir_.write("c/enc.cer", "E");
    dir_.write("c/sign.cer", "S");
    std::string e = dir_.str() + "/c/enc.cer", s = dir_.str() + "/c/sign.cer";
    std::string one = keelhub::BuildCertInfoXml("T", false, e, s), two = keelhub::BuildCertInfoXml("T", true, e, s);
    EXPECT_NE(one.find("<JMZS>RQ==</JMZS><QMZS>RQ==</QMZS>"), std::string::npos) << one;
    EXPECT_NE(two.find("<JMZS>RQ==</JMZS><QMZS>Uw==</QMZS>"), std::string::npos) << two;
    keelhub::TCryptInfo info;
    info.MODE = "3";
    info.Password = "p";
    info.Extra3 = "q";
    info.UserName = "u";
    std::string change = keelhub::BuildSecurityInfoXml("T", info, true, "N1");
    EXPECT_NE(change.find("<YWLX>01</YWLX><NSRSBH>N1</NSRSBH><MMXX><CRYPT>T</CRYPT><XGBZ>Y</XGBZ><OLDPASS>p</OLDPASS>"
                          "<NEWPASS>q</NEWPASS><USERNAME>u</USERNAME></MMXX>"),
              std::string::npos)
        << change;
    info.MODE = "1";
    std::string plain = keelhub::BuildSecurityInfoXml("T", info, true, "N1");
    EXPECT_NE(plain.find("<YWLX>02</YWLX>"), std::string::npos);
    EXPECT_NE(plain.find("<XGBZ>N</XGBZ><OLDPASS>p</OLDPASS><NEWPASS>p</NEWPASS></MMXX>"), std::string::npos) << plain;
}

TEST_F(CertServicesTest, ExtendedInformationAndEditionsAndTaxNumber) {
    keelhub::TCryptInfoEx ex;
    keelhub::ParseCryptInfoEx("notupcert=1;NoConfigCert=1;", ex);
    EXPECT_FALSE(ex.UploadAllowed);
    EXPECT_FALSE(ex.CertSettingsShown);
    EXPECT_TRUE(ex.DownloadAllowed);
    EXPECT_EQ(ex.ForgetPwdCaption, "密码找回");
    basalt::SetAppVerTypeCode("100");
    EXPECT_FALSE(keelhub::IsEditionListed("10,50"));
    basalt::SetAppVerTypeCode("50");
    EXPECT_TRUE(keelhub::IsEditionListed("10,50"));
    EXPECT_TRUE(keelhub::IsEditionListed(""));
    basalt::SetAppVerTypeCode("");
    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "91110000X@branch");
    EXPECT_EQ(keelhub::GetCertTaxNumber(), "91110000X");
}

TEST_F(CertServicesTest, AnEmptyProtocolIsStoredAsPlovaMessage) {
    WriteReply("uploadCert.xml", "<RESPONSE/>");
    std::string params, result;
    EXPECT_EQ(keelhub::RunCertTask("DKDJ", "uploadCert", kCertNsr, params, result, ""), 0) << params;
    EXPECT_EQ(basalt::GetSubAppIndividuationParam("DKDJ", "ProtocolType", ""), "plovaMessage");
}

TEST_F(CertServicesTest, SettingTheCaFileLetsTheWindowRepaintOnceInTheOldFolder) {
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    int pumps = 0;
    std::string folderAtPump;
    winsys::SetPendingEventsHook([&] {
        ++pumps;
        char now[4096];
        if (::getcwd(now, sizeof now)) folderAtPump = now;
    });
    std::string info, params;
    keelhub::QueryCryptInfo(CryptDir() + "cryptConfig.xml", "CA1", kCertNsr, info);
    const int afterQuery = pumps;
    keelhub::CallSetCaFile(CryptDir() + "cryptConfig.xml", "CA1", params, kCertNsr);
    winsys::SetPendingEventsHook({});
    EXPECT_EQ(afterQuery, 0);
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(folderAtPump, before);
}

}  // namespace
