// The online-login tests' surroundings: a scratch installation with its
// system configuration and log folder, a local fake tax server, and an RSA
// key pair for the Gansu fake.
#pragma once
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "portal/modules/infra/base64.h"
#include "portal/netkit/tests/local_server.h"
#include "portal/netkit/tests/test_certificate.h"

namespace onlinetest {

class TestInstall {
public:
    TestInstall() {
        winsys::SetInstallRoot(dir_.str());
        winsys::SetLogFolder(dir_.file("Log"));
    }
    ~TestInstall() {
        winsys::SetLogFolder("");
        winsys::SetInstallRoot("");
    }
    const testkit::ScratchDir& dir() const { return dir_; }
    // Lines of section [SysCofig] of the portal's system configuration.
    void SysConfig(const std::string& lines) { dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\r\n" + lines); }
    // Every byte of every file below the installation (logs, temporaries).
    std::string AllFiles() const {
        std::string all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_.path())) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            all += ss.str();
        }
        return all;
    }

private:
    testkit::ScratchDir dir_;
};

// An RSA key pair: the public key as the Base64 DER text a server hands out,
// and private decryption of a Base64 ciphertext (PKCS#1 v1.5).
class RsaPair {
public:
    RsaPair() { key_ = EVP_RSA_gen(2048); }
    ~RsaPair() { EVP_PKEY_free(key_); }
    std::string PublicKeyBase64() const {
        unsigned char* der = nullptr;
        int n = i2d_PUBKEY(key_, &der);
        std::string out = portal::Base64EncodeStr(std::string_view(reinterpret_cast<char*>(der), n));
        OPENSSL_free(der);
        return out;
    }
    // Empty when the text does not decrypt.
    std::string Decrypt(const std::string& base64) const {
        std::string cipher = portal::Base64DecryptStr(base64);
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key_, nullptr);
        std::string out;
        size_t len = 0;
        if (ctx && EVP_PKEY_decrypt_init(ctx) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0 &&
            EVP_PKEY_decrypt(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(cipher.data()),
                             cipher.size()) > 0) {
            out.resize(len);
            if (EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                                 reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size()) > 0)
                out.resize(len);
            else
                out.clear();
        }
        EVP_PKEY_CTX_free(ctx);
        return out;
    }

private:
    EVP_PKEY* key_ = nullptr;
};

// A self-signed certificate for 127.0.0.1 as PEM files.
using nettest::MakeLocalCertificate;

}  // namespace onlinetest
