// The host base functions and the data-file cipher behind them.
#include "subapp/services/codedict/base_funcs.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/aes_gcm_seal.h"
#include "subapp/services/codedict/code_dict.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

namespace fs = std::filesystem;

const svcbase::PropList& TBaseFuncs::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

// Registered under IBaseFuncs when the service library starts the module.
static svcbase::ServiceUnit<svc::IBaseFuncs, TBaseFuncs> gBaseFuncsUnit;

svc::Ref<svc::IBaseFuncs> NewBaseFuncs() { return svc::Ref<svc::IBaseFuncs>(new TBaseFuncs()); }

// ---- data-file cipher ----

namespace {

constexpr char kMagic[4] = {'C', 'V', 'D', 'F'};
constexpr unsigned char kVersion = 1;

// PBKDF2 is slow on purpose; the derived keys of the few key texts in use
// are kept.
std::string DeriveKey(const std::string& key) {
    static std::mutex m;
    static std::map<std::string, std::string> cache;
    std::lock_guard lock(m);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    static const unsigned char salt[] = "corvane-data-file";
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(key.data(), static_cast<int>(key.size()), salt, sizeof(salt) - 1, 20000, EVP_sha256(),
                          sizeof(out), out) != 1)
        throw std::runtime_error("key derivation failed");
    std::string k(reinterpret_cast<char*>(out), sizeof(out));
    cache.emplace(key, k);
    return k;
}

std::string Base64Encode(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n);
    return out;
}

bool Base64Decode(const std::string& text, std::string& bytes) {
    std::string t = winsys::Trim(text);
    if (t.empty() || t.size() % 4 != 0) return false;
    bytes.assign(3 * t.size() / 4 + 1, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                            reinterpret_cast<const unsigned char*>(t.data()), static_cast<int>(t.size()));
    if (n < 0) return false;
    size_t pad = (t.back() == '=') + (t.size() > 1 && t[t.size() - 2] == '=');
    bytes.resize(n - pad);
    return true;
}

}  // namespace

std::string EncryptDataBytes(const std::string& plain, const std::string& key) {
    std::string out(kMagic, 4);
    out.push_back(static_cast<char>(kVersion));
    return out + SealAesGcm(DeriveKey(key), plain);
}

bool DecryptDataBytes(const std::string& data, const std::string& key, std::string& plain) {
    plain.clear();
    if (data.size() < 5 + kGcmNonceSize + kGcmTagSize || data.compare(0, 4, kMagic, 4) != 0 ||
        static_cast<unsigned char>(data[4]) != kVersion)
        return false;
    return OpenAesGcm(DeriveKey(key), data.data() + 5, data.size() - 5, plain);
}

std::string EncodeDataLine(const std::string& text, const std::string& key) {
    return Base64Encode(EncryptDataBytes(text, key));
}

std::string DecodeDataLineWith(const std::string& line, const std::string& key) {
    std::string bytes, plain;
    if (!Base64Decode(line, bytes)) return "";
    if (!DecryptDataBytes(bytes, key, plain)) return "";
    return plain;
}

namespace {

bool ReadWhole(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return static_cast<bool>(f) || f.eof();
}

// Deciphered text is for this user only: written 0600 under a new name and
// moved over the target, whatever file stood there and whatever its mode.
bool WritePrivateFile(const std::string& path, const std::string& bytes) {
    unsigned char r[8];
    if (RAND_bytes(r, sizeof(r)) != 1) return false;
    std::string tmp = path + ".~";
    for (unsigned char c : r) tmp += "0123456789abcdef"[c & 15];
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else if (!(n < 0 && errno == EINTR)) ok = false;
    }
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

}  // namespace

// Modes 0 and 1 are the same data-file cipher (callers that decrypt a
// server's answer pass 1).
bool TBaseFuncs::DecryptFile(const std::string& source, const std::string& dest, int mode, const std::string& key) {
    if (mode != 0 && mode != 1) return false;
    try {
        std::string data, plain;
        if (!ReadWhole(winsys::ToNativePath(source), data)) return false;
        if (!DecryptDataBytes(data, key, plain)) return false;
        return WritePrivateFile(winsys::ToNativePath(dest), plain);
    } catch (...) {
        return false;
    }
}

bool TBaseFuncs::DecryptConfigFile(const std::string& source, const std::string& dest, const std::string& key) {
    return DecryptFile(source, dest, 0, key);
}

bool TBaseFuncs::DecryptDataFile(const std::string& source, const std::string& dest, int mode, const std::string& key) {
    return DecryptFile(source, dest, mode, key);
}

bool TBaseFuncs::EncryptDataFile(const std::string& source, const std::string& dest, int mode, const std::string& key) {
    if (mode != 0 && mode != 1) return false;
    try {
        std::string plain;
        if (!ReadWhole(winsys::ToNativePath(source), plain)) return false;
        return winsys::WriteFileAtomic(winsys::ToNativePath(dest), EncryptDataBytes(plain, key));
    } catch (...) {
        return false;
    }
}

std::string TBaseFuncs::DecodeDataLine(const std::string& line) { return DecodeDataLineWith(line, lineKey_); }

// ---- parameter strings ----

namespace {

std::string DecodeParamValue(std::string v) {
    v = winsys::ReplaceAll(v, "&eq%", "=");
    return winsys::ReplaceAll(v, "&lim%", ";");
}

std::string EncodeParamValue(std::string v) {
    v = winsys::ReplaceAll(v, "=", "&eq%");
    return winsys::ReplaceAll(v, ";", "&lim%");
}

}  // namespace

std::string TBaseFuncs::GetParamValue(const std::string& params, const std::string& key) {
    for (const auto& part : winsys::Split(params, ';', false)) {
        size_t eq = part.find('=');
        if (eq == std::string::npos) continue;
        if (winsys::SameText(winsys::Trim(part.substr(0, eq)), key)) return DecodeParamValue(part.substr(eq + 1));
    }
    return "";
}

bool TBaseFuncs::HasParam(const std::string& params, const std::string& key) {
    for (const auto& part : winsys::Split(params, ';', false)) {
        size_t eq = part.find('=');
        if (winsys::SameText(winsys::Trim(part.substr(0, eq)), key)) return true;
    }
    return false;
}

std::string TBaseFuncs::SetParamValue(const std::string& params, const std::string& key, const std::string& value) {
    std::string out;
    bool done = false;
    for (const auto& part : winsys::Split(params, ';', false)) {
        size_t eq = part.find('=');
        if (!done && winsys::SameText(winsys::Trim(part.substr(0, eq)), key)) {
            out += key + "=" + EncodeParamValue(value) + ";";
            done = true;
        } else {
            out += part + ";";
        }
    }
    if (!done) out += key + "=" + EncodeParamValue(value) + ";";
    return out;
}

// ---- files ----

void TBaseFuncs::SetTempPath(const std::string& folder, int) { tempFolder_ = folder; }

std::string TBaseFuncs::CreateUniqueID() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof(b)) != 1) {
        static std::atomic<uint64_t> n{0};
        uint64_t t = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        uint64_t c = ++n;
        std::memcpy(b, &t, 8);
        std::memcpy(b + 8, &c, 8);
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += hex[b[i] >> 4];
        s += hex[b[i] & 15];
    }
    return s;
}

namespace {

// The user's runtime folder when it is a real folder of this user's that
// nobody else may enter (0700); "" otherwise.
std::string PrivateRuntimeFolder() {
    std::string folder = winsys::RuntimeFolder();
    if (folder.empty()) return "";
    struct stat st{};
    if (::lstat(folder.c_str(), &st) != 0) return "";
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) return "";
    return folder;
}

}  // namespace

std::string TBaseFuncs::GetTempFileName(const std::string& ext) {
    // Deciphered data passes through the folder: without a folder of the
    // caller's choice only the user's private runtime folder will do.
    fs::path folder;
    if (!tempFolder_.empty()) {
        folder = fs::path(winsys::ToNativePath(tempFolder_));
        std::error_code ec;
        fs::create_directories(folder, ec);
    } else {
        std::string own = PrivateRuntimeFolder();
        if (own.empty()) throw std::runtime_error("no private temporary folder (the runtime folder is not the user's own)");
        folder = own;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = folder / (CreateUniqueID() + ext);
        int fd = ::open(p.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd >= 0) {
            ::close(fd);
            return p.string();
        }
    }
    throw std::runtime_error("cannot make a temporary file in " + folder.string());
}

bool TBaseFuncs::IsFileInUse(const std::string& path) {
    std::string p = winsys::ToNativePath(path);
    std::error_code ec;
    if (!fs::exists(p, ec)) return false;
    int fd = ::open(p.c_str(), O_RDWR);
    if (fd < 0) return true;
    bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!busy) ::flock(fd, LOCK_UN);
    ::close(fd);
    return busy;
}

bool TBaseFuncs::CheckExportFile(std::string& path) {
    if (winsys::Trim(path).empty()) return false;
    fs::path p(winsys::ToNativePath(path));
    std::error_code ec;
    fs::path parent = p.parent_path().empty() ? fs::current_path(ec) : p.parent_path();
    if (!fs::is_directory(parent, ec)) return false;
    if (fs::is_directory(p, ec)) return false;
    return !IsFileInUse(p.string());
}

bool TBaseFuncs::CheckSaveFile(std::string& path) { return CheckExportFile(path); }

// ---- INI ----

std::string TBaseFuncs::ReadIniString(const std::string& file, const std::string& section, const std::string& key,
                                      const std::string& def) {
    return winsys::IniFile(file).ReadString(section, key, def);
}
bool TBaseFuncs::WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                                const std::string& value) {
    return winsys::IniFile(file).WriteString(section, key, value);
}
bool TBaseFuncs::IniSectionExists(const std::string& file, const std::string& section) {
    return winsys::IniFile(file).SectionExists(section);
}
bool TBaseFuncs::EraseIniSection(const std::string& file, const std::string& section) {
    return winsys::IniFile(file).EraseSection(section);
}

// ---- months, comparisons, numbers ----

namespace {

bool ReadPlainMonth(const std::string& m, int& y, int& mo) {
    if (m.size() < 6) return false;
    for (int i = 0; i < 6; ++i)
        if (m[i] < '0' || m[i] > '9') return false;
    y = std::stoi(m.substr(0, 4));
    mo = std::stoi(m.substr(4, 2));
    return mo >= 1 && mo <= 12;
}

std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

namespace {

// Year and month of "yyyyMM" or of four digits, one separator ("-", "/",
// ".", "年") and one or two digits with an optional "月".
bool ReadMonthText(const std::string& text, int& y, int& m) {
    const std::string t = winsys::Trim(text);
    if (t.size() == 6 && ReadPlainMonth(t, y, m)) return true;
    size_t i = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    if (i != 4) return false;
    size_t j = i;
    for (const char* sep : {"-", "/", ".", "年"}) {
        if (t.compare(i, std::strlen(sep), sep) == 0) {
            j = i + std::strlen(sep);
            break;
        }
    }
    if (j == i) return false;
    size_t k = j;
    while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k;
    if (k == j || k - j > 2) return false;
    const std::string rest = t.substr(k);
    if (!rest.empty() && rest != "月") return false;
    y = std::stoi(t.substr(0, 4));
    m = std::stoi(t.substr(j, k - j));
    return m >= 1 && m <= 12;
}

}  // namespace

std::string TBaseFuncs::ParseMonth(const std::string& text) {
    int y, m;
    if (!ReadMonthText(text, y, m)) return "";
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%04d%02d", y, m);
    return buf;
}

std::string TBaseFuncs::FormatMonth(const std::string& month, const std::string& mask) {
    const std::string plain = ParseMonth(month);
    return plain.empty() ? std::string() : FormatYM(plain, mask);
}

double TBaseFuncs::FirstDayOfMonth(const std::string& month) {
    int y, m;
    svcbase::TDateTime d;
    if (!ReadMonthText(month, y, m) || !svcbase::TryEncodeDate(y, m, 1, d)) return svcbase::kMinDateTime;
    return d;
}

double TBaseFuncs::LastDayOfMonth(const std::string& month) {
    int y, m;
    svcbase::TDateTime d;
    if (!ReadMonthText(month, y, m)) return svcbase::kMinDateTime;
    for (int day = 31; day >= 28; --day)
        if (svcbase::TryEncodeDate(y, m, day, d)) return d;
    return svcbase::kMinDateTime;
}

std::string TBaseFuncs::FormatMoney(winsys::Currency amount) {
    std::string text = amount.ToString(2);
    const bool negative = !text.empty() && text[0] == '-';
    const size_t start = negative ? 1 : 0;
    size_t point = text.find('.');
    if (point == std::string::npos) point = text.size();
    for (size_t at = point; at > start + 3; at -= 3) text.insert(at - 3, ",");
    return text;
}

int TBaseFuncs::CompareNumbers(const std::string& a, const std::string& b) {
    double x = 0, y = 0;
    const bool nx = winsys::TryStrToFloat(winsys::Trim(a), x), ny = winsys::TryStrToFloat(winsys::Trim(b), y);
    if (nx && ny) return x < y ? -1 : (x > y ? 1 : 0);
    if (nx != ny) return nx ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string TBaseFuncs::FormatYM(const std::string& month, const std::string& mask) {
    int y, m;
    if (!ReadPlainMonth(month, y, m)) return "";
    std::string out;
    for (size_t i = 0; i < mask.size();) {
        if (mask.compare(i, 4, "yyyy") == 0) { out += std::to_string(y); i += 4; }
        else if (mask.compare(i, 2, "yy") == 0) { out += Two(y % 100); i += 2; }
        else if (mask.compare(i, 2, "MM") == 0 || mask.compare(i, 2, "mm") == 0) { out += Two(m); i += 2; }
        else if (mask[i] == 'M' || mask[i] == 'm') { out += std::to_string(m); i += 1; }
        else { out += mask[i]; i += 1; }
    }
    return out;
}

std::string TBaseFuncs::GetPriorMonth(const std::string& month) {
    int y, m;
    if (!ReadPlainMonth(month, y, m)) return "";
    if (--m == 0) { m = 12; --y; }
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%04d%02d", y, m);
    return buf;
}

int TBaseFuncs::CompareGH(const std::string& a, const std::string& b) {
    auto digits = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    if (digits(a) && digits(b)) {
        std::string x = a.substr(std::min(a.find_first_not_of('0'), a.size()));
        std::string y = b.substr(std::min(b.find_first_not_of('0'), b.size()));
        if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
        int c = x.compare(y);
        if (c != 0) return c < 0 ? -1 : 1;
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    int c = winsys::AsciiLower(a).compare(winsys::AsciiLower(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int TBaseFuncs::CompareSL(const std::string& a, const std::string& b) {
    auto num = [](const std::string& s, double& v) {
        std::string t = winsys::Trim(winsys::ReplaceAll(s, "%", ""));
        return winsys::TryStrToFloat(t, v);
    };
    double x = 0, y = 0;
    bool nx = num(a, x), ny = num(b, y);
    if (nx && ny) return x < y ? -1 : (x > y ? 1 : 0);
    if (nx != ny) return nx ? 1 : -1;
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

double RoundHalfAway(double value, int decimals) {
    if (!std::isfinite(value) || decimals < 0 || decimals > 15) return value;
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed);
    if (r.ec != std::errc()) return value;
    std::string s(buf, r.ptr);
    bool neg = !s.empty() && s[0] == '-';
    if (neg) s.erase(0, 1);
    size_t dot = s.find('.');
    std::string ip = dot == std::string::npos ? s : s.substr(0, dot);
    std::string fp = dot == std::string::npos ? "" : s.substr(dot + 1);
    if (static_cast<int>(fp.size()) <= decimals) return value;
    bool up = fp[decimals] >= '5';
    std::string digits = ip + fp.substr(0, decimals);
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0) digits.insert(digits.begin(), '1');
        else ++digits[i];
    }
    std::string text = digits.substr(0, digits.size() - decimals);
    if (decimals > 0) text += "." + digits.substr(digits.size() - decimals);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return neg ? -out : out;
}

double TBaseFuncs::RoundFloat(int decimals, double value) { return RoundHalfAway(value, decimals); }

std::string TBaseFuncs::FormatAmount(int decimals, double value) {
    double v = RoundHalfAway(value, decimals);
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed, std::max(0, decimals));
    std::string s(buf, r.ptr);
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
    return s;
}

std::string TBaseFuncs::EscapeSQLValue(const std::string& text) { return winsys::ReplaceAll(text, "'", "''"); }

std::string TBaseFuncs::GetJsonMemberText(const nlohmann::json& object, const std::string& member) {
    return JsonMemberText(object, member);
}

}  // namespace codedict
