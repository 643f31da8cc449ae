// The software CA device over OpenSSL: device files, PIN check, certificate
// items and SHA1withRSA signatures behind the three control facades.
#include "portal/modules/ca/soft_ca_device.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/runtime_dir.h"
#include "portal/modules/infra/base64.h"

namespace keelhub::ca {
namespace {

constexpr const char* kNoDeviceText = "未找到CA设备，请确认已插入CA设备。";
constexpr const char* kPinWrongText = "打开加密设备时验证用户口令";
constexpr int kErrPin = 168;
constexpr int kErrState = 169;
ChangePinPrompt g_changePin = nullptr;

struct BioFree { void operator()(BIO* b) const { BIO_free(b); } };
struct PKeyFree { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct X509Free { void operator()(X509* x) const { X509_free(x); } };
struct MdCtxFree { void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); } };
using BioPtr = std::unique_ptr<BIO, BioFree>;
using PKeyPtr = std::unique_ptr<EVP_PKEY, PKeyFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;

std::string ToHex(const unsigned char* p, size_t n) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

std::string PinHash(const std::string& pin, const std::string& saltHex) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(pin.data(), static_cast<int>(pin.size()),
                      reinterpret_cast<const unsigned char*>(saltHex.data()), static_cast<int>(saltHex.size()), 100000,
                      EVP_sha256(), sizeof out, out);
    return ToHex(out, sizeof out);
}

std::string DeviceFile(const char* name) { return winsys::JoinPath(SoftCaDeviceFolder(), name); }

bool DevicePresent() { return winsys::FileExists(DeviceFile("device.ini")); }

std::string ReadText(const std::string& path) {
    std::string s;
    winsys::ReadFileBytes(path, s);
    return s;
}

bool WritePrivate(const std::string& path, const std::string& bytes) {
    if (!winsys::WriteFileAtomic(path, bytes)) return false;
    return ::chmod(path.c_str(), 0600) == 0;
}

bool PinMatches(const std::string& pin) {
    winsys::IniFile ini(DeviceFile("device.ini"));
    std::string salt = ini.ReadString("Device", "PinSalt", "");
    std::string hash = ini.ReadString("Device", "PinHash", "");
    return !salt.empty() && PinHash(pin, salt) == hash;
}

PKeyPtr LoadKey(const std::string& pin) {
    std::string pem = ReadText(DeviceFile("key.pem"));
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return nullptr;
    return PKeyPtr(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, const_cast<char*>(pin.c_str())));
}

std::string KeyToPem(EVP_PKEY* key, const std::string& pin) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!PEM_write_bio_PKCS8PrivateKey(bio.get(), key, EVP_aes_256_cbc(), const_cast<char*>(pin.data()),
                                       static_cast<int>(pin.size()), nullptr, nullptr))
        return {};
    char* p = nullptr;
    long n = BIO_get_mem_data(bio.get(), &p);
    return std::string(p, static_cast<size_t>(n));
}

// SHA1withRSA over the bytes, Base64; empty on failure.
std::string SignSha1Rsa(EVP_PKEY* key, const std::string& data) {
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    size_t len = 0;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
        return {};
    std::string sig(len, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
        return {};
    sig.resize(len);
    return portal::Base64EncodeStr(sig);
}

bool SetPin(const std::string& oldPin, const std::string& newPin) {
    PKeyPtr key = LoadKey(oldPin);
    if (!key) return false;
    std::string pem = KeyToPem(key.get(), newPin);
    if (pem.empty() || !WritePrivate(DeviceFile("key.pem"), pem)) return false;
    unsigned char salt[16];
    RAND_bytes(salt, sizeof salt);
    std::string saltHex = ToHex(salt, sizeof salt);
    winsys::IniFile ini(DeviceFile("device.ini"));
    return ini.WriteString("Device", "PinSalt", saltHex) && ini.WriteString("Device", "PinHash", PinHash(newPin, saltHex)) &&
           ::chmod(DeviceFile("device.ini").c_str(), 0600) == 0;
}

std::string SubjectText(X509* cert, int nid) {
    X509_NAME* name = X509_get_subject_name(cert);
    int idx = X509_NAME_get_index_by_NID(name, nid, -1);
    if (idx < 0) return {};
    ASN1_STRING* s = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, idx));
    unsigned char* utf8 = nullptr;
    int n = ASN1_STRING_to_UTF8(&utf8, s);
    if (n < 0) return {};
    std::string out(reinterpret_cast<char*>(utf8), static_cast<size_t>(n));
    OPENSSL_free(utf8);
    return out;
}

}  // namespace

std::string SoftCaDeviceRoot() {
    if (const char* dir = std::getenv("CORVANE_SOFT_CA_DIR"); dir && *dir) {
        std::string d = dir;
        if (d.back() != '/') d += '/';
        return d;
    }
    std::string rt = winsys::RuntimeFolder();
    return rt.empty() ? std::string() : winsys::JoinPath(rt, "ca-device") + "/";
}

std::string SoftCaDeviceFolder() {
    std::string root = SoftCaDeviceRoot();
    return root.empty() ? std::string() : root + "device";
}

bool CreateSoftCaDevice(const std::string& folder, const std::string& nsrsbh, const std::string& name,
                        const std::string& pin, const std::string& serial, std::string& error) {
    if (!winsys::ForceDirectories(folder) || ::chmod(folder.c_str(), 0700) != 0) {
        error = "cannot create the device folder";
        return false;
    }
    PKeyPtr key(EVP_RSA_gen(2048));
    X509Ptr cert(X509_new());
    if (!key || !cert) {
        error = "cannot create the key";
        return false;
    }
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 60L * 60 * 24 * 365);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* subj = X509_get_subject_name(cert.get());
    auto add = [&](const char* field, const std::string& v) {
        return X509_NAME_add_entry_by_txt(subj, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(v.c_str()),
                                          -1, -1, 0) == 1;
    };
    if (!add("CN", name) || !add("serialNumber", nsrsbh) || !add("UID", serial) ||
        !X509_set_issuer_name(cert.get(), subj) || !X509_sign(cert.get(), key.get(), EVP_sha256())) {
        error = "cannot make the certificate";
        return false;
    }
    BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), cert.get());
    char* p = nullptr;
    long n = BIO_get_mem_data(bio.get(), &p);
    std::string certPem(p, static_cast<size_t>(n));
    std::string keyPem = KeyToPem(key.get(), pin);
    unsigned char salt[16];
    RAND_bytes(salt, sizeof salt);
    std::string saltHex = ToHex(salt, sizeof salt);
    std::string ini = "[Device]\nSerial=" + serial + "\nProvider=SoftCSP\nContainer=" + nsrsbh +
                      "\nPinSalt=" + saltHex + "\nPinHash=" + PinHash(pin, saltHex) + "\n";
    if (keyPem.empty() || !WritePrivate(winsys::JoinPath(folder, "cert.pem"), certPem) ||
        !WritePrivate(winsys::JoinPath(folder, "key.pem"), keyPem) ||
        !WritePrivate(winsys::JoinPath(folder, "device.ini"), ini)) {
        error = "cannot write the device files";
        return false;
    }
    return true;
}

std::string CertItem(const std::string& certPem, int item) {
    BioPtr bio(BIO_new_mem_buf(certPem.data(), static_cast<int>(certPem.size())));
    if (!bio) return {};
    X509Ptr cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    if (!cert) return {};
    switch (item) {
        case 1: return SubjectText(cert.get(), NID_userId);
        case 27: return SubjectText(cert.get(), NID_commonName);
        case 71: return SubjectText(cert.get(), NID_serialNumber);
        default: return {};
    }
}

void SetChangePinPrompt(ChangePinPrompt prompt) { g_changePin = prompt; }

// ---- automation control ----

bool TCryptCtl::IsRegistered() {
    std::string root = SoftCaDeviceRoot();
    return !root.empty() && winsys::DirectoryExists(root);
}

int TCryptCtl::Fail(int code, const std::string& msg) {
    errCode_ = code;
    errMsg_ = msg;
    result_.clear();
    return code;
}

int TCryptCtl::Ok(std::string result) {
    errCode_ = 0;
    errMsg_.clear();
    result_ = std::move(result);
    return 0;
}

int TCryptCtl::OpenDevice(const std::string&, const std::string&, int, const std::string& pin) {
    if (!DevicePresent()) return Fail(kErrNoDevice, kNoDeviceText);
    if (!PinMatches(pin)) return Fail(kErrPin, kPinWrongText);
    opened_ = true;
    pin_ = pin;
    return Ok({});
}

int TCryptCtl::ReadCert(int, int) {
    if (!opened_) return Fail(kErrState, "设备未打开。");
    if (!DevicePresent()) return Fail(kErrNoDevice, kNoDeviceText);
    std::string pem = ReadText(DeviceFile("cert.pem"));
    if (pem.empty()) return Fail(kErrState, "读取证书失败。");
    return Ok(pem);
}

int TCryptCtl::GetCertInfo(const std::string& certPem, int item) {
    std::string v = CertItem(certPem, item);
    if (v.empty()) return Fail(kErrState, "读取证书信息失败。");
    return Ok(v);
}

int TCryptCtl::ChangePinEx() {
    if (!opened_) return Fail(kErrState, "设备未打开。");
    std::string newPin;
    if (!g_changePin || !g_changePin(newPin)) return Fail(kErrState, "用户放弃操作。");
    if (newPin.size() < 4) return Fail(kErrState, "修改口令失败：新口令太短。");
    if (!SetPin(pin_, newPin)) return Fail(kErrState, "修改口令失败。");
    pin_ = newPin;
    return Ok({});
}

int TCryptCtl::signData(const std::string& data, int, const std::string& algorithm, const std::string&, int) {
    if (!opened_) return Fail(kErrState, "设备未打开。");
    if (algorithm != "SHA1withRSA") return Fail(kErrState, "不支持的签名算法。");
    PKeyPtr key = LoadKey(pin_);
    if (!key) return Fail(kErrState, "读取私钥失败。");
    std::string sig = SignSha1Rsa(key.get(), data);
    if (sig.empty()) return Fail(kErrState, "签名失败。");
    // The control hands the signature's bytes; its callers encode them.
    return Ok(portal::Base64DecryptStr(sig));
}

void TCryptCtl::CloseDevice() {
    opened_ = false;
    pin_.clear();
}

// ---- control by dispatch number ----

int TCryptCtlDispatch::Fail(int code, const std::string& msg) {
    errCode_ = code;
    errMsg_ = msg;
    result_.clear();
    return code;
}

int TCryptCtlDispatch::Ok(std::string result) {
    errCode_ = 0;
    errMsg_.clear();
    result_ = std::move(result);
    return 0;
}

int TCryptCtlDispatch::Invoke(int dispId, const std::vector<std::string>& args) {
    auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::string(); };
    if (dispId == 19) return DevicePresent() ? Ok("1") : Fail(TCryptCtl::kErrNoDevice, kNoDeviceText);
    if (!DevicePresent()) {
        opened_ = false;
        pin_.clear();
        return Fail(TCryptCtl::kErrNoDevice, kNoDeviceText);
    }
    winsys::IniFile ini(DeviceFile("device.ini"));
    switch (dispId) {
        case 5:
            if (!PinMatches(arg(3))) return Fail(kErrPin, kPinWrongText);
            opened_ = true;
            pin_ = arg(3);
            return Ok({});
        case 20:
            if (!PinMatches(arg(0))) return Fail(kErrPin, kPinWrongText);
            pin_ = arg(0);
            return Ok({});
        case 25:
            return Ok("SoftCA||" + ini.ReadString("Device", "Serial", "") + "||" +
                      ini.ReadString("Device", "Provider", "") + "||" + ini.ReadString("Device", "Container", ""));
        case 18: {
            std::string v = CertItem(ReadText(DeviceFile("cert.pem")), std::atoi(arg(1).c_str()));
            return v.empty() ? Fail(kErrState, "读取证书信息失败。") : Ok(v);
        }
        case 14: {
            if (!opened_) return Fail(kErrState, "设备未打开。");
            unsigned char r[16];
            RAND_bytes(r, sizeof r);
            challenge_ = ToHex(r, sizeof r);
            return Ok(challenge_);
        }
        case 15: {
            if (!opened_) return Fail(kErrState, "设备未打开。");
            PKeyPtr key = LoadKey(pin_);
            std::string sig = key ? SignSha1Rsa(key.get(), arg(0)) : std::string();
            return sig.empty() ? Fail(kErrState, "客户端认证失败。") : Ok(sig);
        }
        default:
            return Fail(kErrState, "不支持的设备调用。");
    }
}

// ---- USB-key library ----

std::string TCoUSBKEY::GetKeyNumber(const std::string&, int) {
    if (!DevicePresent()) throw std::runtime_error(kNoDeviceText);
    return winsys::IniFile(DeviceFile("device.ini")).ReadString("Device", "Serial", "");
}

std::string TCoUSBKEY::GetCertSerial(const std::string&, const std::string& keyNumber, const std::string&) {
    if (!DevicePresent()) throw std::runtime_error(kNoDeviceText);
    if (keyNumber != winsys::IniFile(DeviceFile("device.ini")).ReadString("Device", "Serial", ""))
        throw std::runtime_error("设备编号不符。");
    return CertItem(ReadText(DeviceFile("cert.pem")), 1);
}

}  // namespace keelhub::ca
