// The shared pieces of the person declaration: Base64, the private taxML
// working file, report files and the bound writes of a person's state.
#include "subapp/services/payerforge/nsr_declare_support.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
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
#include "subapp/services/svcbase/default_progress_view.h"

namespace payerforge::nsrdecl {

std::string Base64Encode(const std::string& bytes) {
    std::string out;
    AppendBase64(out, bytes);
    return out;
}

void AppendBase64(std::string& out, const std::string& bytes) {
    if (bytes.empty()) return;
    const size_t at = out.size();
    out.resize(at + 4 * ((bytes.size() + 2) / 3) + 1);
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + at),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(at + (n < 0 ? 0 : static_cast<size_t>(n)));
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
    std::ifstream in(path_, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("读取报文文件失败：" + path_);
    // Read in one piece at the file's size: the document of a hundred
    // thousand persons is some hundred megabytes, which a growing buffer
    // would copy over and over and then copy again.
    const std::streamoff size = in.tellg();
    in.seekg(0);
    std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

std::string WriteDeclareReport(const std::string& text) {
    auto funcs = globalvars::GetBaseFuncs();
    if (!funcs) throw std::runtime_error("创建基础函数接口失败！");
    std::string file = funcs->TempFileName(".~tmp");
    svcbase::WriteStringToFile(winsys::Utf8ToGbk(text), file);
    return file;
}

DeclareProgress::DeclareProgress(svc::IProgressView* view, const char* caption, int position)
    : view_(svcbase::ProgressOrDefault(view)) {
    view_->Show(caption, 100, "进度");
    view_->SetPosition(position);
}

DeclareProgress::~DeclareProgress() {
    try {
        view_->SetPosition(100);
        view_->Close();
    } catch (...) {
    }
}

DeclareState DeclareState::Of(const svc::Ref<svc::INsrItem>& person) {
    DeclareState s;
    s.person = person;
    s.sbzt = person->GetSBZT();
    s.wysbh = person->GetWYSBH();
    s.zzrdjxh = person->GetZZRDJXH();
    s.zzrdzdah = person->GetZZRDZDAH();
    s.nsrsbh = person->GetNSRSBH();
    s.rzzt = person->GetRZZT();
    s.fkxx = person->GetFKXX();
    return s;
}

void DeclareState::ApplyTo(svc::INsrItem* item) const {
    item->SetSBZT(sbzt);
    item->SetWYSBH(wysbh);
    item->SetZZRDJXH(zzrdjxh);
    item->SetZZRDZDAH(zzrdzdah);
    item->SetNSRSBH(nsrsbh);
    item->SetRZZT(rzzt);
    item->SetFKXX(fkxx);
}

namespace {

constexpr const char* kStateColumns = "SBZT, WYSBH, ZZRDJXH, ZZRDZDAH, NSRSBH, RZZT, FKXX";
// Nine values a row: a hundred rows stay below SQLite's 999 parameters.
constexpr size_t kStateRowsPerInsert = 100;

std::string StateInsertSQL(size_t rows) {
    std::string sql = "INSERT OR REPLACE INTO temp.NsrDeclareState(NSRID, SFYC, SBZT, WYSBH, ZZRDJXH, ZZRDZDAH, "
                      "NSRSBH, RZZT, FKXX) VALUES";
    for (size_t i = 0; i < rows; ++i) sql += i == 0 ? "(?, ?, ?, ?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    return sql;
}

}  // namespace

bool StoreDeclareStates(const std::vector<DeclareState>& states, int kjywrid, std::string& why) {
    if (states.empty()) return true;
    auto conn = globalvars::GetDKDJConnection();
    if (!conn) {
        why = "连接代扣代缴数据库失败！";
        return false;
    }
    auto cmd = conn->NewCommand();
    auto run = [&](const std::string& sql, dormath::Params params = {}) {
        if (cmd->ExecSQL(sql, std::move(params))) return true;
        why = cmd->GetLastError();
        return false;
    };
    // Untyped columns: the values keep the kinds they are bound with, and
    // the persons' tables give them their own column types on the update.
    if (!run("CREATE TEMP TABLE IF NOT EXISTS NsrDeclareState(NSRID PRIMARY KEY, SFYC, SBZT, WYSBH, ZZRDJXH, "
             "ZZRDZDAH, NSRSBH, RZZT, FKXX)") ||
        !run("DELETE FROM temp.NsrDeclareState"))
        return false;
    bool tables[2] = {false, false};   // the persons' table, the abnormal persons' table
    const std::string full = StateInsertSQL(kStateRowsPerInsert);
    for (size_t at = 0; at < states.size(); at += kStateRowsPerInsert) {
        const size_t rows = std::min(kStateRowsPerInsert, states.size() - at);
        dormath::Params params;
        params.reserve(rows * 9);
        for (size_t i = at; i < at + rows; ++i) {
            const DeclareState& s = states[i];
            const bool abnormal = TNsrDAO::GetNsrjcxxzbTableName(s.person.get()) == std::string(kNsrAbnormalTable);
            tables[abnormal] = true;
            params.insert(params.end(), {s.person->GetNSRID(), int64_t(abnormal), int64_t(s.sbzt), s.wysbh, s.zzrdjxh,
                                         s.zzrdzdah, s.nsrsbh, int64_t(s.rzzt), s.fkxx});
        }
        if (!run(rows == kStateRowsPerInsert ? full : StateInsertSQL(rows), std::move(params))) return false;
    }
    int64_t updated = 0;
    for (int abnormal = 0; abnormal < 2; ++abnormal) {
        if (!tables[abnormal]) continue;
        // The table name is one of our own two.
        const std::string table = abnormal ? kNsrAbnormalTable : kNsrMainTable;
        if (!run("UPDATE " + table + " SET (" + kStateColumns + ") = (SELECT " + kStateColumns +
                     " FROM temp.NsrDeclareState s WHERE s.NSRID = " + table + ".NSRID) "
                     "WHERE KJYWRID = ? AND NSRID IN (SELECT NSRID FROM temp.NsrDeclareState WHERE SFYC = ?)",
                 {int64_t(kjywrid), int64_t(abnormal)}))
            return false;
        updated += cmd->RowsAffected();
    }
    auto q = conn->NewQuery();
    if (!q->OpenSQL("SELECT COUNT(*) AS N FROM temp.NsrDeclareState")) {
        why = q->GetLastError();
        return false;
    }
    const int64_t persons = q->GetFields()->GetField(0)->AsInteger();
    q->Close();
    run("DELETE FROM temp.NsrDeclareState");
    if (updated < persons) {
        // Only the count: the person's name is not for the log.
        why = "当前扣缴义务人没有其中" + std::to_string(persons - updated) + "位人员";
        return false;
    }
    return true;
}

std::string DeclareTimeText(double dt) { return svcbase::FormatDateTime("yyyy-mm-dd hh:nn:ss", dt); }

double DeclareTimeValue(const std::string& text) {
    return svcbase::StrToDateTimeDefEx(text, svcbase::kMinDateTime);
}

}  // namespace payerforge::nsrdecl
