// The CA-device login with the CA area's software CA device: the PIN opens
// the device, and the fake service accepts the client authentication only
// when it verifies as the device certificate's SHA1withRSA signature over
// the service's challenge.
#include <gtest/gtest.h>
#include <openssl/pem.h>

#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>

#include "portal/modules/ca/soft_ca_device.h"
#include "portal/modules/infra/base64.h"
#include "portal/modules/onlinelogin/ca_login_cq.h"
#include "portal/modules/onlinelogin/tests/online_test_env.h"

using namespace keelhub;

namespace {

bool VerifiesWithCertificate(const std::string& certPem, const std::string& data, const std::string& signatureB64) {
    BIO* bio = BIO_new_mem_buf(certPem.data(), static_cast<int>(certPem.size()));
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!cert) return false;
    EVP_PKEY* key = X509_get_pubkey(cert);
    std::string sig = portal::Base64DecryptStr(signatureB64);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = key && ctx && EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, key) == 1 &&
              EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                               reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    X509_free(cert);
    return ok;
}

class SoftDeviceCALogin : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = install_.dir().str() + "/cadev/";
        ::setenv("CORVANE_SOFT_CA_DIR", root.c_str(), 1);
        std::string error;
        ASSERT_TRUE(ca::CreateSoftCaDevice(root + "device", "91500000SOFT0002", "软证书企业", "pin-8642-soft", "SN0042",
                                           error))
            << error;
        certPem_ = testkit::ScratchDir::read(root + "device/cert.pem");
        server_.server().Post(R"(/dkdj/service/csslogin/(\w+))", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> lock(mutex_);
            auto body = nlohmann::json::parse(q.body);
            bodies_.push_back(body);
            if (q.matches[1] == "caws") {
                r.set_content(R"({"type":"SUCCESS","data":{"strResult":"CHALLENGE-XYZ","authcode":"A1"}})",
                              "application/json");
            } else if (VerifiesWithCertificate(certPem_, "CHALLENGE-XYZ", body.value("clientauth", ""))) {
                r.set_content(R"({"type":"SUCCESS","data":{"yhxm":"孙八","nsrsbh":"91500000SOFT0002",)"
                              R"("nsrmc":"软证书企业","djxh":"7","zgsws":"15002"}})",
                              "application/json");
            } else {
                r.set_content(R"({"type":"ERROR","errorMessage":"客户端认证失败"})", "application/json");
            }
        });
        server_.Start();
    }
    void TearDown() override { ::unsetenv("CORVANE_SOFT_CA_DIR"); }

    onlinetest::TestInstall install_;
    nettest::LocalServer server_;
    std::mutex mutex_;
    std::string certPem_;
    std::vector<nlohmann::json> bodies_;
};

}  // namespace

TEST_F(SoftDeviceCALogin, DeviceSignatureIsAcceptedByTheService) {
    svc::Ref<TCALogin_CQ> login(new TCALogin_CQ);
    login->SetLoginUrl(server_.Url(""));
    ASSERT_TRUE(login->initLogin()) << login->GetErrMsg();
    EXPECT_EQ(login->Login("", "0000"), -1);  // wrong PIN: refused by the device
    EXPECT_FALSE(login->GetErrMsg().empty());
    EXPECT_TRUE(bodies_.empty());

    ASSERT_EQ(login->Login("", "pin-8642-soft"), 0) << login->GetErrMsg();
    ASSERT_EQ(bodies_.size(), 2u);
    EXPECT_EQ(bodies_[0]["nsrsbh"], "91500000SOFT0002");
    EXPECT_FALSE(bodies_[0]["cryptcode"].get<std::string>().empty());
    EXPECT_EQ(login->GetLoginUserName(), "孙八");
    ASSERT_EQ(login->GetCompanyCount(), 1);
    EXPECT_EQ((*login->GetCompanyList())[0].main.base.QYSBH.Get(), "91500000SOFT0002");
    std::string name;
    login->GetCANsrmc(name);
    EXPECT_EQ(name, "软证书企业");
    EXPECT_EQ(install_.AllFiles().find("pin-8642-soft"), std::string::npos);
}
