// The shared pieces of the person declaration: Base64, the private taxML
// working file, report files and the bound writes of a person's state.
#include "subapp/services/payerforge/nsr_declare_support.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "contracts/services/base_funcs.h"
#include "contracts/services/sub_app_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_dao.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/date_time.h"

namespace payerforge::nsrdecl {

std::string Base64Encode(const std::string& bytes) {
    if (bytes.empty()) return {};
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

bool Base64Decode(const std::string& text, std::string& bytes) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (static_cast<unsigned char>(c) > 0x20) clean += c;
    bytes.clear();
    if (clean.empty()) return true;
    if (clean.size() % 4 != 0) return false;
    std::string out(clean.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) return false;
    size_t pad = 0;
    if (clean.back() == '=') ++pad;
    if (clean.size() > 1 && clean[clean.size() - 2] == '=') ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    bytes = std::move(out);
    return true;
}

TaxMLWorkFile::TaxMLWorkFile(const std::string& name) {
    std::string folder = globalvars::GetSubAppInfo()->GetTempPath();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    path_ = (std::filesystem::path(folder) / name).string();
    // An older file of that name (another user's leftovers included) goes first,
    // so the new one is surely ours and private from its first byte.
    ::unlink(path_.c_str());
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::runtime_error("创建报文文件失败：" + path_ + " " + std::strerror(errno));
    ::fchmod(fd_, 0600);
}

TaxMLWorkFile::~TaxMLWorkFile() {
    Close();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

void TaxMLWorkFile::Append(const std::string& bytes) {
    if (fd_ < 0) throw std::runtime_error("报文文件已关闭：" + path_);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("写入报文文件失败：" + path_);
        }
        done += static_cast<size_t>(n);
    }
}

void TaxMLWorkFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

std::string TaxMLWorkFile::ReadAll() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) throw std::runtime_error("读取报文文件失败：" + path_);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string WriteDeclareReport(const std::string& text) {
    auto funcs = globalvars::GetBaseFuncs();
    if (!funcs) throw std::runtime_error("创建基础函数接口失败！");
    std::string file = funcs->TempFileName(".~tmp");
    svcbase::WriteStringToFile(winsys::Utf8ToGbk(text), file);
    return file;
}

bool StorePersonDeclareState(svc::INsrItem* item, int kjywrid, std::string& why) {
    auto conn = globalvars::GetDKDJConnection();
    if (!conn) {
        why = "连接代扣代缴数据库失败！";
        return false;
    }
    // The table name comes from our own two choices (persons and abnormal persons).
    std::string table = TNsrDAO::GetNsrjcxxzbTableName(item);
    auto cmd = conn->NewCommand();
    bool ok = cmd->ExecSQL("UPDATE " + table +
                               " SET SBZT = ?, WYSBH = ?, ZZRDJXH = ?, ZZRDZDAH = ?, NSRSBH = ?, RZZT = ?, FKXX = ? "
                               "WHERE KJYWRID = ? AND NSRID = ?",
                           {int64_t(item->GetSBZT()), item->GetWYSBH(), item->GetZZRDJXH(), item->GetZZRDZDAH(),
                            item->GetNSRSBH(), int64_t(item->GetRZZT()), item->GetFKXX(), int64_t(kjywrid),
                            item->GetNSRID()});
    if (!ok) {
        why = cmd->GetLastError();
        return false;
    }
    if (cmd->RowsAffected() < 1) {
        why = "当前扣缴义务人没有该人员：" + item->GetXM();
        return false;
    }
    return true;
}

std::string DeclareTimeText(double dt) { return svcbase::FormatDateTime("yyyy-mm-dd hh:nn:ss", dt); }

double DeclareTimeValue(const std::string& text) {
    return svcbase::StrToDateTimeDefEx(text, svcbase::kMinDateTime);
}

}  // namespace payerforge::nsrdecl
