/*
 * Keeps one account's login to the cloud store and runs locks, listings, transfers and server log
 * entries through it. Requests made under a login go through EnsureLoggedIn, then the client, then
 * CheckResult, which sorts the result code into a class and drops the login when the store no
 * longer accepts it. The callers loop on that class, so a lapsed login is renewed and the request
 * repeated. Account upkeep such as registration or password changes goes through AccountCall
 * instead, which needs a reachable network but no login. Messages for the caller travel back
 * inside the params text.
 */
#include "platform/cloudstore/cloud_account.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "contracts/values/func_params.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace cloudstore {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kResultMsg = "ResultMsgStr";
// How long, in seconds, Login and AccountCall trust the last connection test before asking the
// store again.
constexpr int kNetworkReuseSeconds = 5;
constexpr const char* kFetchCount = "99999";

void SetMessage(std::string& params, std::string_view message) {
    params = portal::SetFuncParamsValue(params, kResultMsg, message);
}

// Formats twice: the first call only measures, the second writes. The extra byte in the second
// size lets the terminator land on the string's own one. A formatting error gives an empty text.
// The arguments go through C varargs, so callers must pass c_str() and not a std::string.
std::string Printf(const char* format, auto... args) {
    int n = std::snprintf(nullptr, 0, format, args...);
    std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
    std::snprintf(out.data(), out.size() + 1, format, args...);
    return out;
}

// A JSON member read as an integer, whether the store wrote it as a text or
// a number.
int64_t JsonInt(const nlohmann::json& o, const char* name) {
    // A failed non-throwing parse yields a value that is not an object, so unreadable JSON ends
    // here as 0, like a missing member. Both "-1" and -1 read as -1.
    if (!o.is_object() || !o.contains(name)) return 0;
    const auto& v = o[name];
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_string()) return winsys::StrToInt64Def(v.get<std::string>(), 0);
    return 0;
}

// Values other than texts come back in their JSON spelling, so the number 5 gives "5". Null and
// missing members both give an empty text.
std::string JsonText(const nlohmann::json& o, const char* name) {
    if (!o.is_object() || !o.contains(name)) return {};
    const auto& v = o[name];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return v.dump();
}

// The user status that a userExtInfo text gives.
TUserStatus StatusOf(const std::string& userExtInfo) {
    // A blank text means closed. A text that is present but cannot be parsed reads Enabled as 0
    // and so gives disabled, not closed.
    if (winsys::Trim(userExtInfo).empty()) return TUserStatus::usClosed;
    auto info = nlohmann::json::parse(userExtInfo, nullptr, false);
    return JsonInt(info, "Enabled") != 0 ? TUserStatus::usEnabled : TUserStatus::usDisabled;
}

std::string NowText() { return winsys::LocalTimeText(); }

const TCorvaneCloudBackupCommon& Common() { return TCorvaneCloudBackupCommon::Instance(); }

}  // namespace

TCorvaneCloudBackupCommon& TCorvaneCloudBackupCommon::Instance() {
    static TCorvaneCloudBackupCommon common;
    return common;
}

// The class decides what callers do next: 0 is success, 1 makes CheckResult drop the login so that
// the request can be repeated under a new one, 2 is a failure that only the upload and download
// loops try again, and 3 ends those loops at once.
int TCorvaneCloudBackupCommon::ClassifyResult(int code) const {
    switch (code) {
        case 0: return 0;
        case 88880011:
        case 88880035:
        case 88880037: return 1;
        case 88880004:
        case 88880019:
        case kSkyCancelled: return 3;  // a cancelled request is not tried again
        default: return 2;
    }
}

std::string TCorvaneCloudBackupCommon::FormatResultMessage(std::string_view text, int code) const { return "[" + std::to_string(code) + "]" + std::string(text); }

std::string TCorvaneCloudBackupCommon::BuildUserId(std::string_view taxNumber, std::string_view registrationNumber,
                                                   std::string_view areaCode, std::string_view accountCode) const {
    // The order here is area, account, tax number, registration number, which differs from the
    // parameter order. Empty parts keep their separators: area "A" and tax number "T" alone give
    // "znbf2$A$$T$". The store knows the user by this text, so another layout would name another
    // user.
    return "znbf2$" + std::string(areaCode) + "$" + std::string(accountCode) + "$" + std::string(taxNumber) + "$" +
           std::string(registrationNumber);
}

std::string MacList() {
    std::vector<std::string> macs;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing, in which case the
    // list ends with what was gathered so far, possibly nothing.
    for (fs::directory_iterator it("/sys/class/net", ec), end; !ec && it != end; it.increment(ec)) {
        std::string text;
        if (!winsys::ReadFileBytes((it->path() / "address").string(), text)) continue;
        text = winsys::AsciiUpper(winsys::Trim(text));
        if (text.empty() || text.find_first_not_of("0:") == std::string::npos) continue;  // loopback and the like
        macs.push_back(winsys::ReplaceAll(text, ":", "-"));
    }
    // A directory listing has no fixed order. Sorting makes the same set of adapters give the same
    // text on every call.
    std::sort(macs.begin(), macs.end());
    std::string out;
    for (const auto& m : macs) out += (out.empty() ? "" : "|") + m;
    return out;
}

std::string TCorvaneCloudBackupCommon::BuildEnvInfo(const TUserInfo& user) const {
    // Written by the JSON library, so a quote or backslash in a value stays
    // inside its value.
    nlohmann::ordered_json j;
    j["Nsrsbh"] = user.taxNumber;
    j["Djxh"] = user.registrationNumber;
    j["AreaCode"] = user.areaCode;
    j["Maclist"] = MacList();
    // The ordered type keeps the members in the order they were set. The replace handler puts a
    // replacement character where a value is not valid UTF-8, which would otherwise make dump
    // throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string LocalCloudFolder() { return winsys::DriveRoot('C') + "Corvane/Cloud/"; }
std::string DownloadFolder() { return LocalCloudFolder() + "Download/"; }

// The name carries the year and month in local time, so the first entry of a new month starts a
// new file.
std::string AccountLogFile() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char ym[16];
    std::strftime(ym, sizeof ym, "%Y%m", &tm);
    return LocalCloudFolder() + "Log/log_" + ym + ".log";
}

// Adds one time-stamped line to the given file, or to the monthly one when no file is named.
// Throws std::runtime_error if the folder, the file or the line cannot be written.
void TCorvaneCloudBackupCommon::WriteAccountLog(std::string_view text, std::string_view file) const {
    std::string path = file.empty() ? AccountLogFile() : winsys::ToNativePath(file);
    if (!winsys::ForcePrivateDirectories(winsys::ExtractFileDir(path)))
        throw std::runtime_error("无法创建云账户日志目录：" + winsys::ExtractFileDir(path));
    std::string line = "【" + NowText() + "】" + std::string(text) + "\r\n";
    // O_APPEND puts each write at the current end even if another process has added lines since.
    // The mode lets only the owner read the log, and it takes effect only when this call creates
    // the file.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("无法写入云账户日志：" + path);
    // The line goes out in a single write so that it is not split among others. Fewer bytes than
    // asked for counts as a failure.
    bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!ok) throw std::runtime_error("无法写入云账户日志：" + path);
}

void TCorvaneCloudBackupCommon::UploadOne(TCorvaneCloud& client, TUploadInfo& info, std::string_view storageType,
                                          std::string_view storageKey, std::string_view loginToken,
                                          std::string_view userId) const {
    // Counted before the request, so a failed attempt counts too. The loop in UploadFile has no
    // counter of its own and relies on this to end.
    ++info.result.attempts;
    UploadRequest r;
    r.serverDir = info.storeFolder;
    r.serverPath = info.storePath;
    r.fileName = info.fileName;
    r.localFile = info.localFile;
    r.callerText = info.callerText;
    r.mode = "Replace";
    r.storageType = std::string(storageType);
    r.storageKey = std::string(storageKey);
    UploadAnswer a;
    info.result.code = client.UploadFile(userId, loginToken, r, a);
    // After a failure only the code and the attempt count change. The file id, version and times
    // are filled from a successful answer alone.
    if (info.result.code != 0) return;
    info.result.fileId = a.fileId;
    info.result.version = winsys::StrToInt64Def(a.version, 0);
    info.result.modifyFlag = winsys::StrToInt64Def(a.modifyFlag, 0);
    info.result.createTime = a.createTime;
}

// Frame code "A03" selects network mode 2, in which EnsureNetwork takes the network as reachable
// without testing it. An empty library folder falls back to CloudBackup under the installation
// root.
TCorvaneCloudBackup::TCorvaneCloudBackup(std::string machineId, std::string computerName, std::string_view frameCode,
                           std::string libraryFolder)
    : machineId_(std::move(machineId)),
      computerName_(std::move(computerName)),
      libraryFolder_(libraryFolder.empty() ? winsys::InstallRoot() + "CloudBackup/" : std::move(libraryFolder)),
      networkMode_(frameCode == "A03" ? 2 : 1) {}

TCorvaneCloud& TCorvaneCloudBackup::Client() { return GetCloudClient(libraryFolder_); }

// The password given here is loginPassword_, the copy Login last took up, and not password_, which
// may have been changed since.
TUserInfo TCorvaneCloudBackup::Identity() const {
    return {machineId_, taxNumber_, registrationNumber_, loginPassword_, areaCode_, accountCode_};
}

// The tax number is part of the user id, so a new one makes both the known status and the login
// worthless. The comparison uses the trimmed text, so setting the same number again with stray
// blanks keeps the login.
void TCorvaneCloudBackup::SetTaxNumber(std::string_view v) {
    std::string t = winsys::Trim(v);
    if (t == taxNumber_) return;
    taxNumber_ = t;
    status_ = TUserStatus::usUnknow;
    DropLogin();
}

void TCorvaneCloudBackup::SetRegistrationNumber(std::string_view v) {
    std::string t = winsys::Trim(v);
    if (t == registrationNumber_) return;
    registrationNumber_ = t;
    status_ = TUserStatus::usUnknow;
    DropLogin();
}

// The password is compared and stored untrimmed, since blanks may belong to it. The status stays,
// because the user id does not change with the password.
void TCorvaneCloudBackup::SetPassword(std::string_view v) {
    if (v == password_) return;
    password_ = std::string(v);
    DropLogin();
}

void TCorvaneCloudBackup::SetAccountCode(std::string_view v) {
    std::string t = winsys::Trim(v);
    if (t == accountCode_) return;
    accountCode_ = t;
    status_ = TUserStatus::usUnknow;
    DropLogin();
}

bool TCorvaneCloudBackup::InitAccount(std::string_view taxNumber, std::string_view registrationNumber,
                               std::string_view password, std::string_view areaCode, std::string_view accountCode,
                               int64_t& modifyCounter, std::string& params) {
    // Dropped even when the values below equal the present ones, so that Login really asks the
    // store and the caller gets a current modify counter.
    DropLogin();
    taxNumber_ = winsys::Trim(taxNumber);
    registrationNumber_ = winsys::Trim(registrationNumber);
    password_ = std::string(password);
    areaCode_ = std::string(areaCode);
    accountCode_ = std::string(accountCode);
    std::string message;
    if (Login(message)) {
        modifyCounter = modifyCounter_;
        return true;
    }
    SetMessage(params, message);
    return false;
}

bool TCorvaneCloudBackup::EnsureNetwork(std::string& params, int seconds) {
    if (networkMode_ == 2) {
        networkReachable_ = true;
    } else {
        auto now = std::chrono::steady_clock::now();
        // A result is reused for up to the given number of seconds, a negative one included, so a
        // network that comes back may still be reported as down for that long. Zero seconds forces
        // a test. The steady clock keeps changes to the system time from stretching or cutting the
        // interval.
        bool fresh = networkTested_ && seconds != 0 && now - lastTest_ <= std::chrono::seconds(seconds);
        if (!fresh) {
            networkReachable_ = Client().TestConnection() == 0;
            lastTest_ = now;
            networkTested_ = true;
        }
    }
    if (!networkReachable_) SetMessage(params, "网络不通。");
    return networkReachable_;
}

bool TCorvaneCloudBackup::Login(std::string& message) {
    message.clear();
    std::string params;
    if (!EnsureNetwork(params, kNetworkReuseSeconds)) {
        message = portal::GetFuncParamsValue(params, kResultMsg);
        return false;
    }
    // A standing login keeps the password it was made with. Once it is gone, the current password_
    // is taken up for the next attempt.
    if (!(credentialsReady_ && loggedIn_)) {
        loginPassword_ = password_;
        credentialsReady_ = true;
    }
    if (credentialsReady_ && !loggedIn_) {
        std::string userId = Common().BuildUserId(taxNumber_, registrationNumber_, areaCode_, accountCode_);
        LoginAnswer a;
        int rc;
        try {
            rc = Client().Login(userId, loginPassword_, Common().BuildEnvInfo(Identity()), a);
        } catch (...) {
            // Whatever the client throws becomes an ordinary result code, so the failure branch
            // below reports it like a refusal and no exception leaves Login.
            rc = kCodeLoginRaised;
        }
        if (rc == 0) {
            loggedIn_ = true;
            loginToken_ = a.token;
            storageKey_ = a.storageKey;
            modifyCounter_ = winsys::StrToInt64Def(a.modifyFlag, 0);
            // Kept only after success and used for later requests with this token. It stays as
            // sent even if the registration number is filled in below, because the token was
            // issued for this id.
            userId_ = userId;
            auto body = nlohmann::json::parse(a.body, nullptr, false);
            // userExtInfo is a JSON text held inside the JSON body, so it has to be parsed a
            // second time to reach djxh.
            std::string ext = JsonText(body, "userExtInfo");
            status_ = StatusOf(ext);
            if (!ext.empty()) {
                std::string djxh = JsonText(nlohmann::json::parse(ext, nullptr, false), "djxh");
                // The store's number only fills a gap and never replaces one the caller gave. The
                // extended information is asked first, and the answer's own field below counts
                // only if the number is still empty.
                if (!djxh.empty() && registrationNumber_.empty()) registrationNumber_ = djxh;
            }
            if (!a.djxh.empty() && registrationNumber_.empty()) registrationNumber_ = a.djxh;
            mobile_ = a.mobile;
        } else {
            loggedIn_ = false;
            // Only this code says something about the account itself. After other failures the
            // status stays as it was known before.
            if (rc == kCodeNoSuchUser) status_ = TUserStatus::usClosed;
            message = Common().FormatResultMessage(Client().GetErrorText(rc), rc);
        }
    }
    return credentialsReady_ && loggedIn_;
}

// Leaves params alone while a login stands. Otherwise the message is written in either case, so a
// successful login replaces an older error text with an empty one.
bool TCorvaneCloudBackup::EnsureLoggedIn(std::string& params) {
    if (loggedIn_) return true;
    std::string message;
    bool ok = Login(message);
    SetMessage(params, message);
    return ok;
}

// Returns true only for class 0 and then leaves params untouched. On failure it stores
// "[code]text" for the caller and passes the class out through cls, which the retry loops test.
bool TCorvaneCloudBackup::CheckResult(int code, int& cls, std::string& params) {
    cls = Common().ClassifyResult(code);
    if (cls == 0) return true;
    std::string text = Client().GetErrorText(code);
    if (text.empty()) text = "未知错误";
    SetMessage(params, Common().FormatResultMessage(text, code));
    if (cls == 1) DropLogin();
    return false;
}

bool TCorvaneCloudBackup::SetEnabled(bool on, std::string& params) {
    // A login that ran out is renewed once; a second refusal stands.
    for (int round = 0; round < 2; ++round) {
        if (!EnsureLoggedIn(params)) return false;
        nlohmann::ordered_json info;
        // StatusOf takes any non-zero number as enabled, so "-1" reads back as on and "0" as off.
        info["Enabled"] = on ? "-1" : "0";
        info["nsrsbh"] = taxNumber_;
        info["djxh"] = registrationNumber_;
        info["OperTime"] = NowText();
        int rc = Client().UpdateUserExtInfo(userId_, loginToken_, info.dump());
        int cls = 0;
        if (CheckResult(rc, cls, params)) {
            // The local status follows only after the store has accepted the change, so a refusal
            // leaves the last known state.
            status_ = on ? TUserStatus::usEnabled : TUserStatus::usDisabled;
            return true;
        }
        if (cls != 1) return false;
    }
    return false;
}

// Returns 1 when the store granted the request, 2 when another device holds the target and 0 for
// other failures. A refused forced unlock also gives 0. The holder texts go both ways: they may
// name this installation on entry and carry the store's answer on return.
int TCorvaneCloudBackup::LockOrUnlock(bool lock, std::string_view path, std::string& holderMachineId,
                               std::string& holderComputerName, std::string& lockTime, bool force,
                               std::string& params) {
    for (int round = 0; round < 2; ++round) {
        if (!EnsureLoggedIn(params)) return 0;
        // A holder given in speaks for this installation from now on, once
        // there is a login to ask with.
        if (round == 0 && !holderMachineId.empty()) machineId_ = holderMachineId;
        // Restricted to the first round because the answer is written into the same variables
        // below. In a second round they would hold what the store returned, and this installation
        // would take on that identity.
        if (round == 0 && !holderComputerName.empty()) computerName_ = holderComputerName;
        LockAnswer a;
        std::string storePath = StoreFolder(path);
        int rc = lock ? Client().Lock(userId_, loginToken_, machineId_, storePath, "", force ? "True" : "False", "D",
                                      computerName_, a)
                      : Client().Unlock(userId_, loginToken_, machineId_, storePath, "", force ? "True" : "False", "D",
                                        a);
        holderMachineId = a.machineId;
        holderComputerName = a.extinfo;
        lockTime = a.lockTime;
        int cls = 0;
        if (CheckResult(rc, cls, params)) return 1;
        if (rc == kCodeLockRefused || rc == kCodeUnlockRefused) {
            // Replaces the general text CheckResult has just stored with one that names the
            // holder, by machine id if the store gave no computer name.
            if (holderComputerName.empty()) holderComputerName = holderMachineId;
            SetMessage(params, Printf(lock ? "目标已被其他设备[%s]锁定，无法锁定" : "目标已被其他设备[%s]锁定，无法解锁",
                                      holderComputerName.c_str()));
            return lock ? 2 : (force ? 0 : 2);
        }
        // A login that ran out is renewed and the request made once more.
        if (cls != 1) return 0;
    }
    return 0;
}

int TCorvaneCloudBackup::LockPath(std::string_view path, std::string& holderMachineId, std::string& holderComputerName,
                           std::string& lockTime, bool force, std::string& params) {
    return LockOrUnlock(true, path, holderMachineId, holderComputerName, lockTime, force, params);
}

int TCorvaneCloudBackup::UnlockPath(std::string_view path, std::string& holderMachineId, std::string& holderComputerName,
                             std::string& lockTime, bool force, std::string& params) {
    return LockOrUnlock(false, path, holderMachineId, holderComputerName, lockTime, force, params);
}

bool TCorvaneCloudBackup::ListFiles(const std::vector<std::string>& folders, std::string& body, std::string& params,
                             TFileDigestInfoList& files) {
    files.clear();
    body.clear();
    std::string dirs;
    // Several folders travel in one request as a comma-separated list of store paths.
    for (const auto& f : folders) dirs += (dirs.empty() ? "" : ",") + StoreFolder(f);
    int rc = 0;
    ListAnswer a;
    for (int round = 0; round < 2; ++round) {
        if (!EnsureLoggedIn(params)) return false;
        a = ListAnswer();
        rc = Client().ListSubDirAndFile(userId_, loginToken_, "", dirs, "0", kFetchCount, "", "false", "true", a);
        // The store reports an empty folder as an error code. It is turned into success here, so
        // the caller gets true with no files and an empty body.
        if (rc == kCodeEmptyListing) {
            a.body.clear();
            rc = 0;
        }
        int cls = 0;
        if (CheckResult(rc, cls, params)) break;
        if (cls != 1 || round == 1) return false;
    }
    if (winsys::Trim(a.body).empty()) return true;
    auto list = nlohmann::json::parse(a.body, nullptr, false);
    if (!list.is_array()) {
        SetMessage(params, "转化信息串出错");
        return false;
    }
    // Collects the entries that are files, in step with the files list, so the returned body and
    // the list describe the same items in the same order. Folders, type "D", are left out of both.
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& o : list) {
        if (!o.is_object()) {
            SetMessage(params, "转化信息串出错");
            return false;
        }
        if (JsonText(o, "type") == "D") continue;
        TFileDigestInfo f;
        f.fileSize = JsonInt(o, "fileSize");
        f.id = JsonText(o, "id");
        f.fileUrl = JsonText(o, "fileUrl");
        f.modifyTime = JsonText(o, "modifyTime");
        f.name = JsonText(o, "name");
        f.type = JsonText(o, "type");
        f.customFileId = JsonText(o, "customFileId");
        // The folder keeps its closing slash: "a/b/c.txt" gives "a/b/". An id without a slash
        // gives an empty folder.
        size_t slash = f.customFileId.rfind('/');
        f.customFileFolder = slash == std::string::npos ? std::string() : f.customFileId.substr(0, slash + 1);
        f.md5 = JsonText(o, "md5");
        f.version = JsonInt(o, "version");
        f.bz = JsonText(o, "bz");
        files.push_back(f);
        kept.push_back(o);
    }
    body = winsys::ReplaceAll(kept.dump(), "\\/", "/");
    return true;
}

bool TCorvaneCloudBackup::UploadFile(std::string_view storePath, std::string_view localFile, std::string& params,
                              TUploadFileResult& result, std::string_view callerText) {
    result = TUploadFileResult();
    if (!EnsureLoggedIn(params)) return false;
    TUploadInfo info;
    info.user = Identity();
    info.storePath = StoreFilePath(storePath);
    // Splits at the last slash: "a/b/c.txt" gives the folder part "a/b/" and the name "c.txt".
    // Without a slash, rfind's npos plus 1 wraps to 0, so the folder part is empty and the whole
    // text is the name.
    info.storeFolder = StoreFolder(info.storePath.substr(0, info.storePath.rfind('/') + 1));
    info.fileName = info.storePath.substr(info.storePath.rfind('/') + 1);
    info.localFile = std::string(localFile);
    info.callerText = std::string(callerText);
    info.result.storeFolder = info.storeFolder;
    bool ok = false;
    while (!ok && info.result.attempts < uploadAttempts_) {
        // A class 1 result in the previous round dropped the login. It is renewed here, and
        // UploadOne then gets the new token and storage key. A failed login ends the loop without
        // counting as an attempt.
        if (!loggedIn_ && !EnsureLoggedIn(params)) break;
        Common().UploadOne(Client(), info, storageType_, storageKey_, loginToken_, userId_);
        int cls = 0;
        ok = CheckResult(info.result.code, cls, params);
        if (ok) break;
        Common().WriteAccountLog(Printf("第%d次上传文件[Serverdir:%s;filename:%s]失败：[%d]%s", info.result.attempts,
                               info.storeFolder.c_str(), info.localFile.c_str(), info.result.code,
                               Client().GetErrorText(info.result.code).c_str()));
        // Lapsed logins and general failures go round again until the attempts are used up. Class
        // 3, which includes a cancelled request, stops at once.
        if (cls != 1 && cls != 2) break;
    }
    // The counter only moves forward: with 12 known, an answer of 10 leaves it at 12.
    if (ok && info.result.modifyFlag > modifyCounter_) modifyCounter_ = info.result.modifyFlag;
    // Handed over after failures as well, so the caller sees the last code and the number of
    // attempts.
    result = info.result;
    return ok;
}

bool TCorvaneCloudBackup::DownloadFile(std::string_view idOrPath, std::string_view localTarget, std::string& params,
                                TDownloadFileResult& result, bool byId) {
    result = TDownloadFileResult();
    if (!EnsureLoggedIn(params)) return false;
    TDownloadInfo info;
    info.user = Identity();
    info.byId = byId;
    info.idOrPath = byId ? std::string(idOrPath) : StoreFilePath(idOrPath);
    // Exactly one of the two is passed on filled, depending on byId. The other stays empty.
    const std::string fileId = byId ? info.idOrPath : std::string();
    const std::string storePath = byId ? std::string() : info.idOrPath;
    std::string target(localTarget);
    // Without a target the file goes to the download folder, named after the id or the last part
    // of the path: id "77" gives 77.dat and path "a/b.txt" gives b.txt.
    if (target.empty())
        target = DownloadFolder() + (byId ? fileId + ".dat" : storePath.substr(storePath.rfind('/') + 1));
    info.localFile = winsys::ToNativePath(target);
    winsys::ForcePrivateDirectories(winsys::ExtractFileDir(info.localFile));
    info.result.fileId = fileId;
    info.result.storePath = storePath;
    info.result.localFile = info.localFile;
    bool ok = false;
    while (!ok && info.result.attempts < downloadAttempts_) {
        if (!loggedIn_ && !EnsureLoggedIn(params)) break;
        ++info.result.attempts;
        // Token and storage key are read from the fields in each round, so a repeat after a
        // renewed login uses the new ones.
        info.result.code = Client().DownloadFile(userId_, loginToken_, fileId, storePath, info.localFile, storageKey_);
        int cls = 0;
        ok = CheckResult(info.result.code, cls, params);
        if (ok) break;
        Common().WriteAccountLog(Printf("第%d次下载文件[fileId:%s;filename:%s]失败：[%d]%s", info.result.attempts, fileId.c_str(),
                               info.localFile.c_str(), info.result.code, Client().GetErrorText(info.result.code).c_str()));
        if (cls != 1 && cls != 2) break;
    }
    result = info.result;
    return ok;
}

bool TCorvaneCloudBackup::WriteServerLog(int logType, std::string_view text, std::string& params) {
    for (int round = 0; round < 2; ++round) {
        if (!EnsureLoggedIn(params)) return false;
        int cls = 0;
        if (CheckResult(Client().WriteServerLog(userId_, loginToken_, logType, text), cls, params)) return true;
        // Only a lapsed login earns the second round. Other failures are final here, unlike in the
        // transfers.
        if (cls != 1) return false;
    }
    return false;
}

// Makes one request for the account named in the arguments, not for the one held in the fields, so
// it works before any login. There is no second attempt. The call runs before this returns, which
// is why the callers' lambdas may capture by reference.
template <class Call>
bool TCorvaneCloudBackup::AccountCall(std::string_view taxNumber, std::string_view registrationNumber,
                               std::string_view areaCode, std::string_view accountCode, std::string& params,
                               Call call) {
    if (!EnsureNetwork(params, kNetworkReuseSeconds)) return false;
    std::string userId = Common().BuildUserId(taxNumber, registrationNumber, areaCode, accountCode);
    int cls = 0;
    return CheckResult(call(userId), cls, params);
}

bool TCorvaneCloudBackup::GetValidCode(std::string_view taxNumber, std::string_view registrationNumber,
                                std::string_view accountCode, std::string_view areaCode, std::string& params) {
    // The public methods take the account code before the area code, while AccountCall and
    // BuildUserId want the area first. Both are plain texts, so the compiler would not notice a
    // swap.
    return AccountCall(taxNumber, registrationNumber, areaCode, accountCode, params,
                       [&](const std::string& u) { return Client().GetValidCode(u, ""); });
}

bool TCorvaneCloudBackup::GetValidCodeForMobile(std::string_view taxNumber, std::string_view registrationNumber,
                                         std::string_view accountCode, std::string_view areaCode,
                                         std::string_view mobile, std::string& params) {
    return AccountCall(taxNumber, registrationNumber, areaCode, accountCode, params,
                       [&](const std::string& u) { return Client().GetValidCode(u, mobile); });
}

bool TCorvaneCloudBackup::RegisterAccount(std::string_view taxNumber, std::string_view registrationNumber,
                                   std::string_view accountCode, std::string_view areaCode, std::string_view password,
                                   std::string_view mobile, std::string& params) {
    return AccountCall(taxNumber, registrationNumber, areaCode, accountCode, params,
                       [&](const std::string& u) { return Client().RegisterWithMobile(u, password, mobile); });
}

bool TCorvaneCloudBackup::ResetPassword(std::string_view taxNumber, std::string_view registrationNumber,
                                 std::string_view accountCode, std::string_view areaCode, std::string_view validCode,
                                 std::string_view newPassword, std::string& params) {
    return AccountCall(taxNumber, registrationNumber, areaCode, accountCode, params,
                       [&](const std::string& u) { return Client().ResetPassword(u, validCode, newPassword); });
}

bool TCorvaneCloudBackup::UpdateMobile(std::string_view taxNumber, std::string_view registrationNumber,
                                std::string_view accountCode, std::string_view areaCode, std::string_view password,
                                std::string_view newMobile, std::string_view validCode, std::string& params) {
    return AccountCall(taxNumber, registrationNumber, areaCode, accountCode, params, [&](const std::string& u) {
        return Client().UpdateMobile(u, password, newMobile, validCode);
    });
}

bool TCorvaneCloudBackup::UpdatePassword(std::string_view taxNumber, std::string_view registrationNumber,
                                  std::string_view accountCode, std::string_view areaCode,
                                  std::string_view oldPassword, std::string_view newPassword, std::string& params) {
    return AccountCall(taxNumber, registrationNumber, areaCode, accountCode, params,
                       [&](const std::string& u) { return Client().UpdatePassword(u, oldPassword, newPassword); });
}

bool TCorvaneCloudBackup::ObtainMobile(std::string_view taxNumber, std::string_view registrationNumber,
                                std::string_view accountCode, std::string_view areaCode, std::string& mobile,
                                std::string& params) {
    return AccountCall(taxNumber, registrationNumber, areaCode, accountCode, params,
                       [&](const std::string& u) { return Client().ObtainMobile(u, mobile); });
}

bool TCorvaneCloudBackup::ObtainUserStatus(std::string_view taxNumber, std::string_view areaCode,
                                    std::string_view accountCode, std::string& registrationNumber,
                                    TUserStatus& status, std::string& mobile, std::string& params) {
    std::string ext;
    bool ok = AccountCall(taxNumber, registrationNumber, areaCode, accountCode, params,
                          [&](const std::string& u) { return Client().ObtainUserStatus(u, ext, mobile); });
    // On failure status keeps the caller's value. The registration number may come in empty, and
    // it is then filled from the store's extended information if that names one.
    if (!ok) return false;
    status = StatusOf(ext);
    if (!ext.empty() && registrationNumber.empty())
        registrationNumber = JsonText(nlohmann::json::parse(ext, nullptr, false), "djxh");
    return true;
}

}  // namespace cloudstore
