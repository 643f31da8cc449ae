// The insurance platform's bodies, answers and stored rows: J059/J024/J025
// texts, the credential table (sealed SFPZ), the company's downloaded
// policies and the checks of the automatic deduction. Every value is bound
// and every statement limited to the current company.
#include "subapp/services/tallyforge/insplat_exchange.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "contracts/services/base_funcs.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/stock_option_text.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge::insplat {

using winsys::Currency;

namespace {

// The one text users see for a database failure; the statement and the reason go to the log only.
const char* const kInsplatDbText = "执行数据库操作失败，请联系服务商。";

// A column absent from the result and a NULL both read as empty text, so callers cannot tell them
// apart. The two readers below do the same with zero.
std::string InsplatField(dormath::IDBFields* f, const char* name) {
    auto v = f->FindField(name);
    return !v || v->IsNull() ? std::string() : v->AsString();
}
Currency InsplatMoney(dormath::IDBFields* f, const char* name) {
    auto v = f->FindField(name);
    return !v || v->IsNull() ? Currency() : v->AsCurrency();
}
// The value is narrowed to int, which suits marks, kinds and company ids. A NULL SFSC reads as 0,
// matching the COALESCE in ClaimUpload.
int InsplatInt(dormath::IDBFields* f, const char* name) {
    auto v = f->FindField(name);
    return !v || v->IsNull() ? 0 : static_cast<int>(v->AsInteger());
}
// A money value as the platform's tables keep it (two decimals).
std::string InsplatMoney2(Currency c) { return c.ToString(2); }
}  // namespace

// A failed statement's log line: the tag, the statement with its
// placeholders (no person's values) and the database's reason.
std::string InsplatSqlError(const std::string& tag, const std::string& sql, const std::string& why) {
    return tag + sql + (why.empty() ? std::string() : ", Reason:" + why);
}

namespace {

// "YYYYMM" → first and last day "yyyy-MM-dd"; empty texts when unreadable.
std::pair<std::string, std::string> InsplatMonthRange(const std::string& sdyf) {
    // Checked before the substr calls, which rely on six characters. "202402" gives 2024-02-01 and
    // 2024-02-29. Letters in the month part turn into 0 and are refused by the range test. Callers
    // put the empty texts into their body without reporting an error.
    if (sdyf.size() != 6) return {};
    int y = std::atoi(sdyf.substr(0, 4).c_str()), m = std::atoi(sdyf.substr(4, 2).c_str());
    if (y <= 0 || m < 1 || m > 12) return {};
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = days[m - 1] + ((m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) ? 1 : 0);
    char a[16], b[16];
    std::snprintf(a, sizeof a, "%04d-%02d-01", y, m);
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, last);
    return {a, b};
}

// A value of the answer as text: strings as they are, numbers by their
// JSON text, null and absent as empty.
std::string InsplatJsonText(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    // Covers numbers, so an amount is accepted whether it is sent as "12.5" or as 12.5;
    // InsplatAmount parses the resulting text in both cases.
    return it->dump();
}

std::string InsplatReadFile(const std::string& path) {
    // A file that cannot be opened yields an empty string, the same as an empty file; no error is
    // raised.
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A private temporary file holding bytes (0600), removed by its owner.
struct InsplatTempFile {
    std::string path;
    // Takes over the removal of the path but creates nothing. A copy would remove the same file a
    // second time, so objects are kept as locals.
    explicit InsplatTempFile(const std::string& p) : path(p) {}
    ~InsplatTempFile() {
        // The error code overload keeps a failed removal, such as a file that was never created,
        // from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove(path, ec);
    }
    // Opens the file twice on purpose. The first pass creates it empty, then the permissions are
    // narrowed, and only then are the bytes written, so they do not land in a file that still has
    // its default mode.
    bool Write(const std::string& bytes) const {
        {
            std::ofstream f(path, std::ios::binary | std::ios::trunc);
            if (!f) return false;
        }
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace, ec);
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << bytes;
        return static_cast<bool>(f);
    }
};

// Collects six bits per character and emits a byte whenever eight are ready. On false, out may
// hold the bytes decoded so far, so callers must not use it.
bool InsplatBase64Decode(const std::string& text, std::string& out) {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.clear();
    // bits starts at -8 so that the first byte appears once eight bits are in. For "QQ==": the
    // first Q (16) gives bits -2, the second gives val 1040 and bits 4, and 1040 >> 4 is 65, the
    // letter A.
    int val = 0, bits = -8;
    for (char c : text) {
        // Padding ends the text; anything after the first '=' is ignored.
        if (c == '=') break;
        auto pos = chars.find(c);
        // Line breaks and spaces are refused as well, so the text must be one unbroken run, as
        // InsplatBase64 writes it.
        if (pos == std::string::npos) return false;
        val = (val << 6) + static_cast<int>(pos);
        bits += 6;
        if (bits >= 0) {
            out.push_back(static_cast<char>((val >> bits) & 0xFF));
            bits -= 8;
        }
    }
    return true;
}

// The credential is sealed with the installation's data-file cipher and key
// (the base functions' file cipher); the clear text exists only in private
// temporary files that are removed at once.
const char* const kInsplatSealMark = "SEALED:";

// Goes through two temporary files because the cipher works on files. Failures throw instead of
// returning, so a caller cannot store the clear text by mistake.
std::string InsplatSeal(const std::string& clear) {
    // No credential stays empty and gets no mark; InsplatUnseal returns it unchanged.
    if (clear.empty()) return {};
    auto funcs = tim::Funcs();
    // Both files are removed when the function is left, also when one of the throws below is
    // taken.
    InsplatTempFile plain(funcs->GetTempFileName(".~sp")), sealed(funcs->GetTempFileName(".~ss"));
    if (!plain.Write(clear)) throw std::runtime_error("不能写临时文件");
    if (!funcs->EncryptDataFile(plain.path, sealed.path, 0, globalvars::GetGlobalVars()->GetDataFileKey()))
        throw std::runtime_error("身份凭证加密失败");
    // The mark tells InsplatUnseal which rows to decrypt; Base64 lets the sealed bytes live in a
    // text column.
    return kInsplatSealMark + InsplatBase64(InsplatReadFile(sealed.path));
}

// The reverse of InsplatSeal, but it does not throw: a damaged text, a failed write or a failed
// decryption all return an empty credential, which looks the same as none stored.
std::string InsplatUnseal(const std::string& stored) {
    if (stored.rfind(kInsplatSealMark, 0) != 0) return stored;  // rows written before sealing
    std::string bytes;
    // Cuts off the seven characters of the mark; the rest must be pure Base64.
    if (!InsplatBase64Decode(stored.substr(std::char_traits<char>::length(kInsplatSealMark)), bytes)) return {};
    auto funcs = tim::Funcs();
    InsplatTempFile sealed(funcs->GetTempFileName(".~ss")), plain(funcs->GetTempFileName(".~sp"));
    if (!sealed.Write(bytes)) return {};
    if (!funcs->DecryptDataFile(sealed.path, plain.path, 0, globalvars::GetGlobalVars()->GetDataFileKey())) return {};
    return InsplatReadFile(plain.path);
}

}  // namespace

bool InsplatAddressHasTls(const std::string& address) {
    // Looks only at the start of the trimmed text; the rest of the address is not examined.
    return winsys::StartsText("https://", winsys::Trim(address));
}

std::string InsplatBase64(const std::string& bytes) {
    static const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size rather than i < size - 2, because size is unsigned and the
    // subtraction would wrap for inputs under two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts matter: a plain char of 0x80 or more may be negative, and its sign bits would
        // spill into the neighbouring groups.
        unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += chars[(n >> 18) & 63];
        out += chars[(n >> 12) & 63];
        out += chars[(n >> 6) & 63];
        out += chars[n & 63];
    }
    // One byte left gives two characters and "==", two bytes give three and "=". For the letter A
    // (65), n >> 18 is 16 and (n >> 12) & 63 is 16, so the text is "QQ==".
    if (i < bytes.size()) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += chars[(n >> 18) & 63];
        out += chars[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? chars[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// The fields sent depend on caType: a file kind, the password kind 0006, or any other, which gets
// neither rzfs nor a credential. On false the body is left untouched and message is set.
bool BuildSfpzRequest(const SfpzRequestInput& in, std::string& body, std::string& message) {
    nlohmann::json j = nlohmann::json::object();
    j["yblsh"] = in.yblsh;
    j["djxh"] = in.djxh;
    j["nsrsbh"] = in.kjywrbm;
    // The commas at both ends let the search below match whole codes only; "001" is not found
    // although it is part of "0014".
    const std::string list = ",0014,0017,0016,0019,0020,0022,0018,4402,0015,0021,0013,0023,";
    const bool fileKind = !in.caType.empty() && list.find("," + in.caType + ",") != std::string::npos;
    // For these two kinds the encrypted file travels in data, and cafile is left out. The other
    // kinds put Base64 of djxh in data.
    const bool dataIsFile = in.caType == "0013" || in.caType == "0023";
    if (fileKind) {
        // An empty file means the encryption before this call produced nothing, so the request is
        // refused rather than sent without its proof.
        if (in.encryptedFile.empty()) {
            message = "系统异常，加密失败。";
            return false;
        }
        j["rzfs"] = in.caType;
        if (!dataIsFile) j["cafile"] = InsplatBase64(in.encryptedFile);
    } else if (in.caType == "0006") {
        // The password kind is sent under a different code from its own caType; the file kinds
        // send caType as it is.
        j["rzfs"] = "0001";
        j["sbmm"] = in.password;
    }
    j["data"] = dataIsFile ? InsplatBase64(in.encryptedFile) : InsplatBase64(in.djxh);
    if (in.caType == "0013") j["caxlh"] = in.caxlh;
    // The JSON library throws here if one of the texts is not valid UTF-8.
    body = j.dump();
    return true;
}

// Spaces around the number are dropped and surplus digits are rounded half up. Unreadable text
// becomes zero, which VerifyZbxPolicy later refuses for the amounts it checks.
Currency InsplatAmount(const std::string& text) {
    auto c = Currency::Parse(winsys::Trim(text), winsys::Rounding::HalfUp);
    return c ? *c : Currency();
}

std::string BuildJ024Body(const std::string& sdyf) {
    auto [first, last] = InsplatMonthRange(sdyf);
    return nlohmann::json{{"skssqq", first}, {"skssqz", last}}.dump();
}

// False means only that the answer is not a JSON object. out is emptied first, so a failed parse
// does not leave policies of an earlier call. NSRID is not in the answer; FillZbxNsrIds supplies
// it once the policies are stored.
bool ParseJ024Answer(const std::string& answer, std::vector<ZbxPolicy>& out,
                     std::string (*zzlxMap)(const std::string&)) {
    out.clear();
    // The last argument turns parse exceptions off; a broken text comes back as a discarded value,
    // tested on the next line.
    nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    auto data = j.find("data");
    // An answer without a policy array counts as no policies.
    if (data == j.end() || !data->is_array()) return true;
    for (const auto& e : *data) {
        // An entry of the wrong shape is passed over without failing the others.
        if (!e.is_object()) continue;
        ZbxPolicy p;
        p.LSID = InsplatJsonText(e, "sxclsjid");
        p.GJ = InsplatJsonText(e, "gj");
        p.XM = InsplatJsonText(e, "xm");
        std::string zjlx = InsplatJsonText(e, "zjlx");
        // Without a map the platform's own document code is kept. Taxpayers and income rows are
        // later matched by this value, so it has to be in the local code system by then.
        p.ZZLX = zzlxMap ? zzlxMap(zjlx) : zjlx;
        p.ZZHM = InsplatJsonText(e, "zjhm");
        p.SYSBM = InsplatJsonText(e, "ssyhm");
        p.NDBF = InsplatAmount(InsplatJsonText(e, "ndbf"));
        p.YDBF = InsplatAmount(InsplatJsonText(e, "ydbf"));
        p.NDKDKBF = InsplatAmount(InsplatJsonText(e, "ndkdkbf"));
        p.YDKDKBF = InsplatAmount(InsplatJsonText(e, "ydkdkbf"));
        // The month's deductible premium is the starting value for the deduction; ImportToDKDJ
        // adds BQKCJE to the income row.
        p.BQKCJE = p.YDKDKBF;
        p.BDSXRQ = InsplatJsonText(e, "bdsxrq");
        p.SJXGSJ = InsplatJsonText(e, "sjxgsj");
        p.BDZT = "01";
        out.push_back(std::move(p));
    }
    return true;
}

std::string BuildJ025Body(const std::string& sdyf, const std::string& fbscsj, const std::vector<J025Row>& rows) {
    auto [first, last] = InsplatMonthRange(sdyf);
    nlohmann::json j = nlohmann::json::object();
    j["pzzldm"] = "BDA0610135";
    j["skssqq"] = first;
    j["skssqz"] = last;
    j["fbscsj"] = fbscsj;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& r : rows) {
        // Skips negative premiums only; a row with exactly zero is still sent.
        if (r.YDBF < Currency()) continue;
        nlohmann::json e = nlohmann::json::object();
        e["xm"] = r.XM;
        e["gj"] = r.GJ;
        e["zjlx"] = r.ZJLX;
        e["zjhm"] = r.ZJHM;
        e["ssyhm"] = r.SYSBM;
        // Keeps the date of a date with time: "2024-01-01 00:00:00" becomes "2024-01-01". A
        // shorter text stays whole.
        e["bdsxrq"] = r.BDSXRQ.substr(0, 10);
        // A yearly premium of zero or less is left out of the entry altogether instead of being
        // sent as 0.
        if (r.NDBF > Currency()) e["ndbf"] = r.NDBF.ToPlainString();
        e["ydbf"] = r.YDBF.ToPlainString();
        e["bqkcje"] = r.BQKCJE.ToPlainString();
        list.push_back(std::move(e));
    }
    // Set even when no row qualified, so the body then carries an empty array.
    j["mxsjx"] = std::move(list);
    return j.dump();
}

// Replaces the credential of one company, month and kind while keeping an upload mark that is
// already set. info.SFSC and info.SCSJ count only when no such mark exists.
int SaveSfpzInfo(const SfpzInfo& info, std::string& message) {
    auto conn = tim::Connection();
    // Sealed before the transaction opens: if sealing throws, the stored credential has not been
    // touched.
    const std::string sealed = InsplatSeal(info.SFPZ);
    svcbase::TOwnedTransaction tx(conn.get(), "TZBXZDDKManager.SaveSFPZInfo");
    // A new credential of a month already reported must not reopen the
    // month for another upload.
    int64_t sfsc = info.SFSC;
    std::string scsj = info.SCSJ;
    auto q = conn->NewQuery();
    const std::string mark = "SELECT SFSC, SCSJ FROM ZBXSFPZXXB WHERE KJYWRID=? AND SDYF=? AND PZLX=? AND SFSC IN (?, ?) "
                             "LIMIT 1";
    if (!q->OpenSQL(mark, {int64_t(info.KJYWRID), info.SDYF, int64_t(info.PZLX), int64_t(kUploadSent),
                           int64_t(kUploadPosted)})) {
        svcbase::LogMessage(InsplatSqlError("[TZBXZDDKManager.SaveSFPZInfo] SQL ERROR:", mark, q->GetLastError()));
        message = kInsplatDbText;
        return -1;
    }
    // The mark and its time are carried into the new row. Without this the insert below would
    // write the caller's values, and ClaimUpload could claim the month again.
    if (!q->Eof()) {
        auto f = q->GetFields();
        sfsc = InsplatInt(f.get(), "SFSC");
        scsj = InsplatField(f.get(), "SCSJ");
    }
    auto cmd = conn->NewCommand();
    // The delete and the insert stand or fall together: a failed insert
    // keeps the old credential.
    std::string sql = "DELETE FROM ZBXSFPZXXB WHERE KJYWRID=? AND SDYF=? AND PZLX=?";
    bool ok = cmd->ExecSQL(sql, {int64_t(info.KJYWRID), info.SDYF, int64_t(info.PZLX)});
    if (ok) {
        sql = "INSERT INTO ZBXSFPZXXB(KJYWRID, SDYF, SFPZ, PZLX, SFSC, SCSJ) VALUES(?, ?, ?, ?, ?, ?)";
        ok = cmd->ExecSQL(sql, {int64_t(info.KJYWRID), info.SDYF, sealed, int64_t(info.PZLX), sfsc, scsj});
    }
    // sql holds whichever of the two statements ran last, so the log names the one that failed.
    if (!ok) {
        svcbase::LogMessage(InsplatSqlError("[TZBXZDDKManager.SaveSFPZInfo] SQL ERROR:", sql, cmd->GetLastError()));
        message = kInsplatDbText;
        return -1;
    }
    tx.Commit();
    return 0;
}

// Returns 0 also when no row exists, and then leaves info as it came in. The caller has to pass a
// fresh info to notice that nothing was found.
int LoadSfpzInfo(int kjywrid, const std::string& sdyf, int pzlx, SfpzInfo& info, std::string& message) {
    auto q = tim::Connection()->NewQuery();
    const std::string sql = "SELECT * FROM ZBXSFPZXXB WHERE KJYWRID=? AND SDYF=? AND PZLX=?";
    if (!q->OpenSQL(sql, {int64_t(kjywrid), sdyf, int64_t(pzlx)})) {
        svcbase::LogMessage(InsplatSqlError("[TZBXZDDKManager.LoadCurSFPZInfo] SQL ERROR:", sql, q->GetLastError()));
        message = kInsplatDbText;
        return -1;
    }
    if (!q->Eof()) {
        auto f = q->GetFields();
        info.KJYWRID = InsplatInt(f.get(), "KJYWRID");
        info.SDYF = InsplatField(f.get(), "SDYF");
        // Comes back empty both for a row that ClaimUpload made without a credential and for one
        // that cannot be unsealed.
        info.SFPZ = InsplatUnseal(InsplatField(f.get(), "SFPZ"));
        info.PZLX = InsplatInt(f.get(), "PZLX");
        info.SFSC = InsplatInt(f.get(), "SFSC");
        info.SCSJ = InsplatField(f.get(), "SCSJ");
    }
    return 0;
}

// Takes the month for one upload: 0 when claimed, 1 when it was already marked (mark tells how),
// -1 on a database failure. Call it before sending, and RecordUploadAnswer once the answer is
// known.
int ClaimUpload(int kjywrid, const std::string& sdyf, int pzlx, int& mark, std::string& message) {
    auto conn = tim::Connection();
    svcbase::TOwnedTransaction tx(conn.get(), "TZBXZDDKManager.ClaimUpload");
    auto cmd = conn->NewCommand();
    auto q = conn->NewQuery();
    // Only an unmarked row is claimed, so that two uploads of one month
    // cannot both go out.
    const std::string claim = "UPDATE ZBXSFPZXXB SET SFSC=? WHERE KJYWRID=? AND SDYF=? AND PZLX=? AND "
                              "COALESCE(SFSC, 0) NOT IN (?, ?)";
    if (!cmd->ExecSQL(claim, {int64_t(kUploadPosted), int64_t(kjywrid), sdyf, int64_t(pzlx), int64_t(kUploadSent),
                              int64_t(kUploadPosted)})) {
        svcbase::LogMessage(InsplatSqlError("[TZBXZDDKManager.ClaimUpload] SQL ERROR:", claim, cmd->GetLastError()));
        message = kInsplatDbText;
        return -1;
    }
    const std::string held = "SELECT SFSC FROM ZBXSFPZXXB WHERE KJYWRID=? AND SDYF=? AND PZLX=? LIMIT 1";
    // Reads the row only if the update changed nothing, to tell a month already marked from one
    // with no row at all.
    if (cmd->RowsAffected() == 0 && !q->OpenSQL(held, {int64_t(kjywrid), sdyf, int64_t(pzlx)})) {
        svcbase::LogMessage(InsplatSqlError("[TZBXZDDKManager.ClaimUpload] SQL ERROR:", held, q->GetLastError()));
        message = kInsplatDbText;
        return -1;
    }
    if (cmd->RowsAffected() == 0) {
        // The query was opened only on this path, so q may be read only here. Returning without
        // Commit loses nothing, as no row was changed.
        if (!q->Eof()) {
            mark = InsplatInt(q->GetFields().get(), "SFSC");
            return 1;
        }
        // No credential stored: the mark gets a row of its own.
        const std::string row = "INSERT INTO ZBXSFPZXXB(KJYWRID, SDYF, SFPZ, PZLX, SFSC, SCSJ) VALUES(?, ?, '', ?, ?, '')";
        if (!cmd->ExecSQL(row, {int64_t(kjywrid), sdyf, int64_t(pzlx), int64_t(kUploadPosted)})) {
            svcbase::LogMessage(InsplatSqlError("[TZBXZDDKManager.ClaimUpload] SQL ERROR:", row, cmd->GetLastError()));
            message = kInsplatDbText;
            return -1;
        }
    }
    // The claim is committed before the function returns, so it already stands when the caller
    // sends and remains if the program stops in between.
    tx.Commit();
    mark = kUploadPosted;
    return 0;
}

// Settles a claim made by ClaimUpload. A refused upload goes to kUploadNotSent with an empty time,
// a mark ClaimUpload does not turn away, so the month can be tried again.
int RecordUploadAnswer(int kjywrid, const std::string& sdyf, int pzlx, bool taken, std::string& message) {
    auto conn = tim::Connection();
    svcbase::TOwnedTransaction tx(conn.get(), "TZBXZDDKManager.RecordUploadAnswer");
    auto cmd = conn->NewCommand();
    std::string scsj = taken ? svcbase::FormatDateTime("yyyy-MM-dd HH:mm:ss", svcbase::Now()) : std::string();
    // The last condition changes only a row still marked as posted; a late or repeated answer
    // cannot overwrite a mark that has moved on.
    const std::string sql = "UPDATE ZBXSFPZXXB SET SFSC=?, SCSJ=? WHERE KJYWRID=? AND SDYF=? AND PZLX=? AND SFSC=?";
    if (!cmd->ExecSQL(sql, {int64_t(taken ? kUploadSent : kUploadNotSent), scsj, int64_t(kjywrid), sdyf,
                            int64_t(pzlx), int64_t(kUploadPosted)}) ||
        cmd->RowsAffected() == 0) {
        // No row changed has no reason of the database's: the mark is gone.
        svcbase::LogMessage(InsplatSqlError("[TZBXZDDKManager.RecordUploadAnswer] SQL ERROR:", sql,
                                            cmd->GetLastError()));
        message = kInsplatDbText;
        return -1;
    }
    tx.Commit();
    return 0;
}

// Replaces the company's whole month: the old rows go first, then the new list is written. An
// empty list therefore clears the month, and a failed insert leaves the commit out, so the old
// rows stay.
int SaveZbxPolicies(int kjywrid, const std::string& sdyf, const std::vector<ZbxPolicy>& items, std::string& message) {
    auto conn = tim::Connection();
    svcbase::TOwnedTransaction tx(conn.get(), "TZBXSYJKBXManager.SaveObjects");
    auto cmd = conn->NewCommand();
    std::string sql = "DELETE FROM SYJKBXMXB_ZBX WHERE KJYWRID=? AND SDYF=?";
    bool ok = cmd->ExecSQL(sql, {int64_t(kjywrid), sdyf});
    // Stops at the first failure with sql still holding that statement for the log.
    for (size_t i = 0; ok && i < items.size(); ++i) {
        const auto& p = items[i];
        sql = "INSERT INTO SYJKBXMXB_ZBX(KJYWRID, SDYF, LSID, NSRID, XM, GJ, ZZLX, ZZHM, SYSBM, NDBF, YDBF, NDKDKBF, "
              "YDKDKBF, BQKCJE, BDSXRQ, SJXGSJ, BDZT) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
        // The values follow the 17 columns in order. Amounts are written in full, not cut to two
        // decimals as in the schedule table.
        ok = cmd->ExecSQL(
            sql,
            {int64_t(kjywrid), sdyf, p.LSID, p.NSRID, p.XM, p.GJ, p.ZZLX, p.ZZHM, p.SYSBM, p.NDBF.ToPlainString(),
             p.YDBF.ToPlainString(), p.NDKDKBF.ToPlainString(), p.YDKDKBF.ToPlainString(), p.BQKCJE.ToPlainString(),
             p.BDSXRQ, p.SJXGSJ, p.BDZT});
    }
    if (!ok) {
        svcbase::LogMessage(InsplatSqlError("[TZBXSYJKBXManager.SaveObjects] SQL ERROR:", sql, cmd->GetLastError()));
        message = kInsplatDbText;
        return -1;
    }
    tx.Commit();
    return 0;
}

// Rows come back in rowid order, the order SaveZbxPolicies inserted them. out is emptied first and
// stays empty when the query fails.
int LoadZbxPolicies(int kjywrid, const std::string& sdyf, std::vector<ZbxPolicy>& out, std::string& message) {
    out.clear();
    auto q = tim::Connection()->NewQuery();
    if (!q->OpenSQL("SELECT * FROM SYJKBXMXB_ZBX WHERE KJYWRID=? AND SDYF=? ORDER BY rowid", {int64_t(kjywrid), sdyf})) {
        svcbase::LogMessage("TZBXSYJKBXManager.LoadObjects Execute SQL ERROR：" + q->GetLastError());
        message = kInsplatDbText;
        return -1;
    }
    for (; !q->Eof(); q->Next()) {
        auto f = q->GetFields();
        ZbxPolicy p;
        p.LSID = InsplatField(f.get(), "LSID");
        p.NSRID = InsplatField(f.get(), "NSRID");
        p.GJ = InsplatField(f.get(), "GJ");
        p.XM = InsplatField(f.get(), "XM");
        p.ZZLX = InsplatField(f.get(), "ZZLX");
        p.ZZHM = InsplatField(f.get(), "ZZHM");
        p.SYSBM = InsplatField(f.get(), "SYSBM");
        p.NDBF = InsplatMoney(f.get(), "NDBF");
        p.YDBF = InsplatMoney(f.get(), "YDBF");
        p.NDKDKBF = InsplatMoney(f.get(), "NDKDKBF");
        p.YDKDKBF = InsplatMoney(f.get(), "YDKDKBF");
        p.BQKCJE = InsplatMoney(f.get(), "BQKCJE");
        p.BDSXRQ = InsplatField(f.get(), "BDSXRQ");
        p.SJXGSJ = InsplatField(f.get(), "SJXGSJ");
        p.BDZT = InsplatField(f.get(), "BDZT");
        out.push_back(std::move(p));
    }
    return 0;
}

// Matches by document type and number and touches only rows without an id, in every month of the
// company. Where no taxpayer matches, the subquery gives NULL and the row is tried again next
// time. ImportToDKDJ calls it before opening its transaction, so filled ids stay even if the
// deduction fails.
int FillZbxNsrIds(int kjywrid, std::string& message) {
    auto conn = tim::Connection();
    auto cmd = conn->NewCommand();
    // Only this company's rows, and only from its own taxpayers.
    if (!cmd->ExecSQL("UPDATE SYJKBXMXB_ZBX SET NSRID = (SELECT B.NSRID FROM NSRJCXXZB B WHERE B.KJYWRID = "
                      "SYJKBXMXB_ZBX.KJYWRID AND B.ZZLX = SYJKBXMXB_ZBX.ZZLX AND B.ZZHM = SYJKBXMXB_ZBX.ZZHM) "
                      "WHERE KJYWRID = ? AND (NSRID = '' OR NSRID IS NULL)",
                      {int64_t(kjywrid)})) {
        svcbase::LogMessage("[TZBXSYJKBXManager.SyncInfoFormNSRJCXXB] SQL ERROR:" + cmd->GetLastError());
        message = kInsplatDbText;
        return -1;
    }
    return 0;
}

int LoadJ025Rows(int kjywrid, const std::string& sdyf, std::vector<J025Row>& out, std::string& message) {
    out.clear();
    auto q = tim::Connection()->NewQuery();
    // Name, document and nationality come from the taxpayer table as it is now, not from the
    // downloaded policy. The inner join drops schedule records whose taxpayer no longer exists in
    // this company.
    const std::string sql =
        "SELECT t1.NDBF, t1.YDBF, t1.BDSXRQ, t1.SYSBM, t1.BQKCJE, t2.XM, t2.ZZLX, t2.ZZHM, t2.GJ "
        "FROM SYJKBXMXB t1 JOIN NSRJCXXZB t2 ON t1.NSRID = t2.NSRID AND t2.KJYWRID = t1.KJYWRID "
        "WHERE t1.KJYWRID = ? AND t1.SDYF = ? AND t1.BBLB = ? ORDER BY t1.rowid";
    if (!q->OpenSQL(sql, {int64_t(kjywrid), sdyf, std::string("SB0603")})) {
        svcbase::LogMessage(InsplatSqlError("[TZBXSYJKBXManager.UpLoadSYJKBXXX] SQL ERROR:", sql, q->GetLastError()));
        message = kInsplatDbText;
        return -1;
    }
    for (; !q->Eof(); q->Next()) {
        auto f = q->GetFields();
        J025Row r;
        r.XM = InsplatField(f.get(), "XM");
        r.GJ = InsplatField(f.get(), "GJ");
        // The taxpayer's own document code is passed on unmapped; BuildJ025Body sends it as it
        // stands.
        r.ZJLX = InsplatField(f.get(), "ZZLX");
        r.ZJHM = InsplatField(f.get(), "ZZHM");
        r.SYSBM = InsplatField(f.get(), "SYSBM");
        r.BDSXRQ = InsplatField(f.get(), "BDSXRQ");
        r.NDBF = InsplatMoney(f.get(), "NDBF");
        r.YDBF = InsplatMoney(f.get(), "YDBF");
        r.BQKCJE = InsplatMoney(f.get(), "BQKCJE");
        out.push_back(std::move(r));
    }
    return 0;
}

// Stops at the first rule broken and puts its column into field and its text into message; on true
// both stay untouched. Income is checked before the policy's own data, so a person without income
// gets that message even if the policy is faulty too.
bool VerifyZbxPolicy(const ZbxPolicy& p, const std::vector<DeductIncomeRow>& rows, const std::string& sdxmName,
                     std::string& field, std::string& message) {
    char buf[512];
    bool found = false;
    // Goes through all rows of the person instead of stopping at the first match, since one row
    // that already carries a deduction is enough to refuse the policy.
    for (const auto& r : rows) {
        if (r.ZZLX != p.ZZLX || r.ZZHM != p.ZZHM) continue;
        found = true;
        if (r.QTSYJKBX > Currency()) {
            field = "QTSYJKBX";
            // The conversion to double serves the text only; the comparison above uses Currency.
            // snprintf cuts a very long item name to fit the buffer.
            std::snprintf(buf, sizeof buf, "已在[%s]所得项目中税前扣除[商业健康保险]%.2f，无需进行商业健康险税优抵扣。",
                          sdxmName.c_str(), r.QTSYJKBX.ToDouble());
            message = buf;
            return false;
        }
    }
    auto fail = [&](const char* f, const std::string& m) {
        field = f;
        message = m;
        return false;
    };
    // Can be decided only after the whole list was searched without a match.
    if (!found) {
        std::snprintf(buf, sizeof buf, "未填写[%s]所得，无需进行商业健康险税优抵扣。", sdxmName.c_str());
        return fail("QTSYJKBX", buf);
    }
    if (p.SYSBM.empty()) return fail("SYSBM", "税优识别码不能为空。");
    {
        // The length is counted in GBK bytes, where a Chinese character takes two, so 18 means 18
        // plain characters. The code must also end in '1' and begin with a year of 2015 or later.
        // The size test comes first because back and substr depend on it.
        std::string gbk = winsys::Utf8ToGbk(p.SYSBM);
        int64_t year = 0;
        if (gbk.size() != 18 || gbk.back() != '1' || !winsys::TryStrToInt64(gbk.substr(0, 4), year) || year < 2015)
            return fail("SYSBM", "税优识别码不符合规则，请修改。");
    }
    // The list text names the first eleven characters of the shared table.
    if (StockOptionContainsSpecialChar(p.SYSBM))
        return fail("SYSBM", "税优识别码不能包含特殊字符'~','?','!','@','#','$','%','^','&','*','\x7f'等。");
    if (p.BDSXRQ.empty()) return fail("BDSXRQ", "保单生效日期不能为空，请补充。");
    // The three amounts share the same two bounds; the table supplies the column for field and the
    // name for the text. NDKDKBF and YDKDKBF are not checked.
    const struct {
        const char* field;
        const char* name;
        Currency value;
    } amounts[] = {{"NDBF", "年度保费", p.NDBF}, {"YDBF", "月度保费", p.YDBF}, {"BQKCJE", "本期扣除金额", p.BQKCJE}};
    const Currency kMax = *Currency::Parse("9999999999999.9999");
    for (const auto& a : amounts) {
        // Zero is refused as well, which also catches amounts that InsplatAmount could not read.
        if (a.value <= Currency()) {
            std::snprintf(buf, sizeof buf, "项目[%s]不能小于等于零！", a.name);
            return fail(a.field, buf);
        }
        // An amount equal to kMax still passes.
        if (a.value > kMax) {
            std::snprintf(buf, sizeof buf, "项目[%s]数据超过了最大范围，请检查！", a.name);
            return fail(a.field, buf);
        }
    }
    // Equal premiums pass: 2400 a year with 200 or with 2400 a month is accepted, 2400.01 a month
    // is not.
    if (p.NDBF < p.YDBF) return fail("YDBF", "月度保费不能大于年度保费，请修改。");
    return true;
}

}  // namespace tallyforge::insplat
