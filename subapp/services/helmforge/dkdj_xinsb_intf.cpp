// The start parameters of the external declaration program: checked, turned
// into a JSON parameter file with nlohmann (so a "'" or "\"" in a name
// stays a valid string), written 0600 and removed when the process ends.
#include "subapp/services/helmforge/dkdj_xinsb_intf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_module.h"

namespace helmforge {
namespace {

namespace fs = std::filesystem;

std::string XinSBUpperHex(const unsigned char* p, size_t n) {
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += hex[p[i] >> 4];
        s += hex[p[i] & 15];
    }
    return s;
}

std::string XinSBNewGuid() {
    std::random_device rd;
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
    unsigned char b[16];
    for (auto& c : b) c = static_cast<unsigned char>(gen() & 0xFF);
    b[6] = (b[6] & 0x0F) | 0x40;
    b[8] = (b[8] & 0x3F) | 0x80;
    std::string h = XinSBUpperHex(b, 16);
    return "{" + h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
           h.substr(20) + "}";
}

std::string XinSBLocalTime() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return buf;
}

std::string XinSBProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("./") : exe.parent_path().string() + "/";
}

}  // namespace

TXinSBIntf::~TXinSBIntf() {
    if (fileName_.empty()) return;
    std::error_code ec;
    fs::remove(fileName_, ec);
}

std::string TXinSBIntf::TokenKey() {
    std::string file = winsys::ModuleDir(reinterpret_cast<const void*>(&TXinSBIntf::TokenKey)) + "Helmforge.ini";
    std::string key = winsys::IniFile(file).ReadString("Keys", "XinSBTokenKey", kDefaultTokenKey);
    if (key.size() != 16) {
        svcbase::LogMessage("[TXinSBIntf]XinSBTokenKey不是16个字符，使用默认值。");
        key = kDefaultTokenKey;
    }
    return key;
}

std::string TXinSBIntf::MakeToken(const std::string& timeText, const std::string& key) {
    std::string plain = timeText;
    uint64_t len = plain.size();
    plain.resize((plain.size() + 15) / 16 * 16, '\0');
    unsigned char lenBytes[8];
    for (int i = 0; i < 8; ++i) lenBytes[i] = static_cast<unsigned char>((len >> (8 * i)) & 0xFF);
    std::string out(plain.size() + 16, '\0');
    int n = 0, m = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr,
                                        reinterpret_cast<const unsigned char*>(key.data()), nullptr) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
              EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                                reinterpret_cast<const unsigned char*>(plain.data()),
                                static_cast<int>(plain.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &m) == 1;
    if (ctx) EVP_CIPHER_CTX_free(ctx);
    if (!ok || key.size() != 16) throw std::runtime_error("生成启动令牌失败！");
    out.resize(static_cast<size_t>(n + m));
    return XinSBUpperHex(lenBytes, 8) + XinSBUpperHex(reinterpret_cast<const unsigned char*>(out.data()), out.size());
}

bool TXinSBIntf::InitParam(const std::string& aGeshuiExeFile, const std::string& aEntryMark,
                           const std::string& aCurNsrsbh, const std::string& aCompanyListJsonStr,
                           const std::string& aGDSVer, const std::string& aLoginChannel, std::string& errMsg) {
    initialised_ = false;
    errMsg.clear();
    if (!winsys::FileExists(winsys::ToNativePath(aGeshuiExeFile))) {
        errMsg = "aGeshuiExeFile个税程序 参数的文件不存在。";
    } else if (aEntryMark != "PC" && aEntryMark != "Tavrin") {
        errMsg = "aEntryMark入口标记 参数值范围不正确。";
    } else if (aGDSVer.size() != 1 || std::string("123").find(aGDSVer) == std::string::npos) {
        errMsg = "aGDSVer国地税版本 参数值不正确，应该为1 或 2 或 3。";
    } else if (aCurNsrsbh.empty()) {
        errMsg = "aCurNsrsbh当前税号 参数值不能为空。";
    } else if (aLoginChannel.empty()) {
        errMsg = "aLoginChannel登录渠道 参数值不能为空。";
    } else if (aCompanyListJsonStr.empty()) {
        errMsg = "aCompanyListJsonStr企业列表 参数值不能为空。";
    } else {
        try {
            auto list = nlohmann::json::parse(aCompanyListJsonStr);
            if (!list.is_array() || list.empty()) {
                errMsg = "企业列表不能为空。";
            } else {
                for (const auto& c : list) {
                    auto text = [&](const char* k) {
                        return c.is_object() && c.contains(k) && c[k].is_string() ? c[k].get<std::string>()
                                                                                   : std::string();
                    };
                    if (text("nsrsbh").empty() || text("companyName").empty() || text("locationCode").empty()) {
                        errMsg = "企业信息不完整，请检查：" + c.dump(-1, ' ', false);
                        break;
                    }
                }
            }
        } catch (const std::exception&) {
            errMsg = "aCompanyListJsonStr 参数值错误。";
        }
    }
    if (!errMsg.empty()) return false;
    exeFile_ = aGeshuiExeFile;
    entryMark_ = aEntryMark;
    curNsrsbh_ = aCurNsrsbh;
    companyList_ = aCompanyListJsonStr;
    gdsVer_ = aGDSVer;
    loginChannel_ = aLoginChannel;
    initialised_ = true;
    return true;
}

std::string TXinSBIntf::GetParamFileName() {
    if (fileName_.empty()) {
        std::string guid = XinSBNewGuid();
        if (guid.size() != 38) throw std::runtime_error("系统异常[临时文件名失败]！");
        fileName_ = XinSBProgramFolder() + "Temp/" + guid + ".json";
    }
    return fileName_;
}

std::string TXinSBIntf::BuildParamJson() {
    nlohmann::ordered_json j;
    j["gsExeFile"] = exeFile_;
    j["token"] = MakeToken(XinSBLocalTime(), TokenKey());
    j["entryMark"] = entryMark_;
    j["companyList"] = {{"defaultCompany", curNsrsbh_},
                        {"companys", nlohmann::ordered_json::parse(companyList_)},
                        {"loginChannel", loginChannel_}};
    j["gdsVer"] = gdsVer_;
    std::string text = j.dump(2, ' ', false);
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

std::string TXinSBIntf::GetStartParams() {
    if (!initialised_) throw std::runtime_error("请先执行InitParam。");
    std::string bytes = winsys::Utf8ToGbk(BuildParamJson());
    std::string file = GetParamFileName();
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    // The token lets the program in: the file is the user's alone.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("写启动参数文件失败！");
    ::fchmod(fd, 0600);
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ::close(fd) == 0 && ok;
    if (!ok) throw std::runtime_error("写启动参数文件失败！");
    return " paramFile=\"" + file + "\" ";
}

TXinSBIntf& GetXinSBIntf() {
    static TXinSBIntf instance;
    return instance;
}

// The area code of the service-centre call: the region code padded with "0"
// on the right and cut to six characters.
std::string ServiceCentreAreaCode(const std::string& region) {
    std::string s = region;
    if (s.size() < 6) s.append(6 - s.size(), '0');
    return s.substr(0, 6);
}

// The argument of the service-centre tool for the registered companies
// (the first 81 of them).
std::string ServiceCentreArgument(const std::string& region, const std::vector<std::string>& codes, bool start) {
    std::string joined;
    for (size_t i = 0; i < codes.size() && i < 81; ++i) joined += (i ? "," : "") + codes[i];
    return "ChannelId=dkdj;AreaCode=" + ServiceCentreAreaCode(region) + ";Mode=" + (start ? "start" : "stop") +
           ";RegNsrsbh=" + joined;
}

std::string XinSBCompanyListJson(const std::vector<XinSBCompany>& companies) {
    if (companies.empty()) return {};
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& c : companies)
        list.push_back({{"locationCode", c.locationCode},
                        {"nsrsbh", c.nsrsbh},
                        {"shxydm", c.shxydm},
                        {"djxh", c.djxh},
                        {"companyName", c.companyName}});
    return list.dump(-1, ' ', false);
}

}  // namespace helmforge
