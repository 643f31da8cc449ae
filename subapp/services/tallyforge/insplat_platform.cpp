// The three exchanges of the health insurance platform on the global
// network managers: the JSON service for J059, the tax-insurance platform
// for J024/J025. Both servers must be TLS addresses: the credential, the
// password digest and ID numbers travel in bodies and headers.
#include "subapp/services/tallyforge/insplat_platform.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "contracts/services/base_funcs.h"
#include "contracts/services/http_client.h"
#include "contracts/services/ca_manager.h"
#include "contracts/services/error_info.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/net_errors.h"
#include "contracts/services/net_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/syjkbx_items.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge::insplat {

namespace {

const char* const kInsplatNoTls = "保险信息平台服务器地址必须使用https安全连接，请检查网络配置。";
const char* const kInsplatInTransaction = "上传抵扣信息不能在未完成的数据库事务中进行，请先提交或取消当前事务！";
const char* const kInsplatAnswerUnknown =
    "抵扣信息已发送至保险信息平台，但未收到平台的应答，平台可能已接收，为避免重复上报不再发送。";
const char* const kInsplatUnanswered =
    "该月抵扣信息已发送至保险信息平台，但未能记录平台的应答，为避免重复上报不再发送。";

// The network manager's failure, text and number, as the caller gets it.
std::string InsplatNetError(svc::INetManager* net, int* code = nullptr) {
    auto e = net ? net->GetLastError() : svc::Ref<svc::IErrorInfo>();
    InsplatFailCode(code, e ? e->GetErrorCode() : svc::err::kMessage);
    return e ? e->GetErrorMsg() : std::string("系统异常，请稍后再试！");
}

// SERVERIP of the platform's communication file (read the same way the
// transport reads it before each post).
std::string InsplatSxfwServer() {
    auto app = globalvars::GetSubAppInfo();
    std::string path = app->GetPath();
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    std::ifstream f(winsys::ToNativePath(path + "AppComs/Net/SxfwCommunication.ncc"), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::smatch m;
    std::string text = ss.str();
    static const std::regex kServer("<SERVERIP>\\s*([^<]*?)\\s*</SERVERIP>");
    return std::regex_search(text, m, kServer) ? m[1].str() : std::string();
}

std::string InsplatZzlxFromExchange(const std::string& code) {
    auto dict = svcbase::GetZZLXCodeDict();
    return dict ? dict->MapFromExchangeCode(code) : std::string();
}
std::string InsplatZzlxToExchange(const std::string& code) {
    auto dict = svcbase::GetZZLXCodeDict();
    return dict ? dict->MapToExchangeCode(code) : std::string();
}

}  // namespace

int DownLoadSFPZInfo(const std::string& password, int pzlx, std::string& message, int* code) {
    svcbase::MethodTrace trace("TZBXZDDKManager.DownLoadSFPZInfo");
    InsplatFailCode(code, svc::err::kMessage);
    try {
        auto k = globalvars::GetKjywrInfo();
        if (!k) {
            message = "未提供扣缴义务人信息。";
            return -1;
        }
        auto net = globalvars::GetNetManagerJson();
        auto client = globalvars::GetHttpClientJson();
        if (!net || !client) {
            message = "未提供税务局JSON服务。";
            return -1;
        }
        if (!InsplatAddressHasTls(client->GetServerUrl())) {
            message = kInsplatNoTls;
            return -1;
        }
        SfpzRequestInput in;
        in.yblsh = tim::Funcs()->CreateUniqueID();
        in.djxh = k->GetDJXH();
        in.kjywrbm = k->GetKJYWRBM();
        auto ca = globalvars::GetCAManager();
        // The two values the CA manager keeps for its callers start empty.
        if (ca) {
            ca->SetUserValue(0);
            ca->SetUserValue2(0);
        }
        in.caType = ca ? ca->GetCertType() : std::string();
        in.password = password;
        // The regional certificate is named by its serial number; without the
        // regional CA manager (logged by the accessor) the number stays empty.
        if (in.caType == "0013")
            if (auto regional = GetSHCAManager()) in.caxlh = regional->GetCANumber();
        const std::string list = ",0014,0017,0016,0019,0020,0022,0018,4402,0015,0021,0013,0023,";
        if (!in.caType.empty() && list.find("," + in.caType + ",") != std::string::npos) {
            // The proof of identity is the CA-encrypted Base64 of DJXH; both
            // files are private and removed after use.
            auto funcs = tim::Funcs();
            std::string plain = funcs->GetTempFileName("_SFPZ.xml"), enc = funcs->GetTempFileName("_SFPZ_Encrpt.dat");
            { std::ofstream touch(plain, std::ios::binary); }
            std::filesystem::permissions(plain, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::replace);
            {
                std::ofstream f(plain, std::ios::binary | std::ios::trunc);
                f << InsplatBase64(in.djxh);
            }
            std::string caMessage;
            // The CA manager's hooks frame its work, as for every encryption.
            if (auto before = ca->GetOnBeforeEncrypt()) before(nullptr);
            bool ok = ca->Encrypt(plain, enc, caMessage);
            if (ok)
                if (auto after = ca->GetOnAfterEncrypt()) after(nullptr);
            if (ok) {
                std::ifstream f(enc, std::ios::binary);
                std::stringstream ss;
                ss << f.rdbuf();
                in.encryptedFile = ss.str();
            }
            std::error_code ec;
            std::filesystem::remove(plain, ec);
            std::filesystem::remove(enc, ec);
            if (!ok) {
                svcbase::LogMessage("[TZBXZDDKManager.GetCAEncryptFile]" + caMessage);
                svcbase::LogMessage("[TZBXZDDKManager.BuildSFPZRequest] 获取CA加密文件失败。");
                message = caMessage.empty() ? "系统异常，加密失败。" : caMessage;
                return -1;
            }
        }
        std::string body;
        if (!BuildSfpzRequest(in, body, message)) {
            svcbase::LogMessage("[TZBXZDDKManager.BuildSFPZRequest] 获取CA加密文件失败。");
            return -1;
        }
        auto info = net->NewNetInfo("J059");
        info->SetRequestText(body);
        // The credential comes back under the answer's generic "data" (and
        // the request's "data" is the proof of identity): neither goes into
        // the exchange record.
        struct InsplatMaskGuard {
            svc::IHttpClient* c;
            ~InsplatMaskGuard() { c->SetLogMaskedKeys({}); }
        } mask{client.get()};
        client->SetLogMaskedKeys({"data", "cafile"});
        int rc = net->HttpPost(info.get());
        const std::string answer = info->GetResponseText();
        if (answer.empty()) {
            // Nothing came back (no answer, or none the service could have
            // meant): the clerk is told so; only a cancel of the clerk's own
            // is told as that.
            std::string why = rc == 0 ? std::string() : InsplatNetError(net.get(), code);
            if (why != svc::err::kCancelledExchangeText) {
                // The transport's own reason stays in the log for support.
                if (!why.empty()) svcbase::LogMessage("[TZBXZDDKManager.DownLoadSFPZInfo]" + why);
                why = "网络异常，未收到局端反馈信息，请稍后重试。";
                InsplatFailCode(code, svc::err::kMessage);
            }
            message = why;
            return -1;
        }
        if (rc != 0) {
            message = InsplatNetError(net.get(), code);
            return -1;
        }
        nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
        SfpzInfo rec;
        rec.KJYWRID = k->GetKJYWRID();
        rec.SDYF = globalvars::GetSBInfo()->GetSDYF();
        rec.PZLX = pzlx;
        if (j.is_object() && j.contains("data") && j["data"].is_string()) rec.SFPZ = j["data"].get<std::string>();
        if (SaveSfpzInfo(rec, message) != 0) {
            InsplatFailCode(code, svc::err::kDatabase);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        InsplatFailCode(code, svc::err::kUnexpected);
        message = std::string("[TZBXZDDKManager.DownLoadSFPZInfo]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

int InsplatPlatformPost(const std::string& code, const std::string& body, const SfpzInfo& cred, std::string& answer,
                        std::string& message, bool* answerUnknown, int* errorCode) {
    if (answerUnknown) *answerUnknown = false;
    InsplatFailCode(errorCode, svc::err::kMessage);
    if (!InsplatAddressHasTls(InsplatSxfwServer())) {
        message = kInsplatNoTls;
        return -1;
    }
    auto net = globalvars::GetNetManagerSxfw();
    if (!net) {
        message = "未提供税险服务平台网络服务。";
        return -1;
    }
    auto info = net->NewNetInfo(code);
    info->SetRequestText(body);
    info->GetHead()->SetSFPZ(cred.SFPZ);
    if (net->HttpPost(info.get()) != 0) {
        message = InsplatNetError(net.get(), errorCode);
        auto e = net->GetLastError();
        if (answerUnknown) *answerUnknown = e && e->GetErrorCode() == svc::kNetAnswerUnknown;
        return -1;
    }
    answer = info->GetResponseText();
    return 0;
}

int InsplatUploadAllowed(const SfpzInfo& stored, std::string& message) {
    if (tim::Connection()->InTransaction()) {
        message = kInsplatInTransaction;
        return -1;
    }
    if (stored.SFSC == kUploadSent) return 1;
    if (stored.SFSC == kUploadPosted) {
        message = kInsplatUnanswered;
        return -1;
    }
    return 0;
}

int InsplatUploadOnce(const std::string& code, const std::string& tag, int agent, const std::string& month, int pzlx,
                      const SfpzInfo& cred, const std::string& body, std::string& message, int* errorCode) {
    InsplatFailCode(errorCode, svc::err::kMessage);
    int mark = kUploadNotSent;
    int claimed = ClaimUpload(agent, month, pzlx, mark, message);
    if (claimed < 0) {
        InsplatFailCode(errorCode, svc::err::kDatabase);
        return -1;
    }
    if (claimed > 0) {
        if (mark == kUploadSent) return 0;
        message = kInsplatUnanswered;
        return -1;
    }
    std::string answer;
    bool unknown = false;
    if (InsplatPlatformPost(code, body, cred, answer, message, &unknown, errorCode) != 0) {
        svcbase::LogMessage("[" + tag + "] 上传抵扣信息失败。");
        // Sent with no answer (a time-out): the platform may hold the
        // month, so it stays marked posted and is not sent again.
        if (unknown) {
            message = std::string(kInsplatAnswerUnknown) + (message.empty() ? "" : "\r\n" + message);
            return -1;
        }
        // Refused or not reached: the month may go again. When even that
        // cannot be stored it stays marked posted and is not sent twice.
        std::string why;
        if (RecordUploadAnswer(agent, month, pzlx, false, why) != 0)
            svcbase::LogMessage("[" + tag + "] 更新上传标志失败。");
        return -1;
    }
    if (RecordUploadAnswer(agent, month, pzlx, true, message) != 0) {
        InsplatFailCode(errorCode, svc::err::kDatabase);
        svcbase::LogMessage("[" + tag + "] 更新身份凭证信息失败。");
        return -1;
    }
    return 0;
}

namespace {

// The health insurance manager's failure, text and number, copied.
std::string HealthErrorOf(svc::IErrorInfo* e, const char* fallback, int* code) {
    InsplatFailCode(code, e ? e->GetErrorCode() : svc::err::kMessage);
    return e && !e->GetErrorMsg().empty() ? e->GetErrorMsg() : std::string(fallback);
}

// Removes the month's policy rows of taxpayers without income in the month
// through the health insurance manager, its totals rebuilt for the month
// first so that no totals of another month decide. That manager works on the
// current company's income month only; for any other the rows stay.
int HealthCleanUp(int agent, const std::string& month, std::string& message, int* code) {
    auto k = globalvars::GetKjywrInfo();
    if (!k || k->GetKJYWRID() != agent || globalvars::GetSBInfo()->GetSDYF() != month) {
        svcbase::LogMessage("[TZBXSYJKBXManager.UpLoadSYJKBXXX] 非当前扣缴义务人或所得月份，未清理无收入的商业健康保险明细。");
        return 0;
    }
    auto mgr = GetSYJKBXManager();
    if (!mgr) {
        InsplatFailCode(code, svc::err::kPrecondition);
        message = "未提供商业健康保险管理服务。";
        return -1;
    }
    if (mgr->InitEx(month, "") != 0) {
        message = HealthErrorOf(mgr->GetLastError().get(), "创建商业健康保险临时表失败。", code);
        return -1;
    }
    svc::Ref<svc::ISYJKBXSummaryItems> summaries, withoutIncome;
    if (mgr->LoadObjectsEx(nullptr, summaries, withoutIncome, nullptr, false) != 0) {
        message = HealthErrorOf(mgr->GetLastError().get(), "商业健康保险未初始化。", code);
        return -1;
    }
    if (withoutIncome && withoutIncome->GetCount() > 0 &&
        mgr->SaveObject_SummaryItems(withoutIncome.get(), "SAVETYPE=DELETE;", nullptr) != 0) {
        message = HealthErrorOf(mgr->GetLastError().get(), "删除商业健康保险明细失败。", code);
        return -1;
    }
    return 0;
}

}  // namespace

int DownLoadSYJKBXXX(std::vector<ZbxPolicy>& items, std::string& message, const std::function<void(int)>& step,
                     int* code) {
    svcbase::MethodTrace trace("TZBXSYJKBXManager.DownLoadSYJKBXXX");
    InsplatFailCode(code, svc::err::kMessage);
    try {
        auto k = globalvars::GetKjywrInfo();
        if (!k) {
            InsplatFailCode(code, svc::err::kPrecondition);
            message = "未提供扣缴义务人信息。";
            return -1;
        }
        const int agent = k->GetKJYWRID();
        const std::string month = globalvars::GetSBInfo()->GetSDYF();
        SfpzInfo cred;
        if (LoadSfpzInfo(agent, month, kSfpzHealth, cred, message) != 0) {
            InsplatFailCode(code, svc::err::kDatabase);
            return -1;
        }
        if (step) step(10);
        std::string answer;
        if (InsplatPlatformPost("J024", BuildJ024Body(month), cred, answer, message, nullptr, code) != 0) return -1;
        if (step) step(50);
        if (!ParseJ024Answer(answer, items, &InsplatZzlxFromExchange)) {
            svcbase::LogMessage("[TZBXSYJKBXManager.DownLoadSYJKBXXX]反馈报文不合法");
            message.clear();
            return -1;
        }
        // The company's own taxpayer with the same certificate.
        auto q = tim::Connection()->NewQuery();
        for (auto& p : items) {
            const std::string sql = "SELECT NSRID, GH FROM NSRJCXXZB WHERE KJYWRID=? AND ZZLX=? AND ZZHM=? LIMIT 1";
            if (!q->OpenSQL(sql, {int64_t(agent), p.ZZLX, p.ZZHM})) {
                svcbase::LogMessage(
                    InsplatSqlError("[TZBXSYJKBXManager.DownLoadSYJKBXXX] SQL ERROR:", sql, q->GetLastError()));
                InsplatFailCode(code, svc::err::kDatabase);
                message = "执行数据库操作失败，请联系服务商。";
                return -1;
            }
            if (!q->Eof()) {
                auto f = q->GetFields();
                auto id = f->FindField("NSRID"), gh = f->FindField("GH");
                p.NSRID = id && !id->IsNull() ? id->AsString() : std::string();
                p.GH = gh && !gh->IsNull() ? gh->AsString() : std::string();
            }
        }
        if (step) step(60);
        int rc = SaveZbxPolicies(agent, month, items, message);
        if (rc != 0) InsplatFailCode(code, svc::err::kDatabase);
        if (step) step(100);
        return rc;
    } catch (const std::exception& e) {
        InsplatFailCode(code, svc::err::kUnexpected);
        message = std::string("[TZBXSYJKBXManager.DownLoadSYJKBXXX]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

int UpLoadSYJKBXXX(const std::string& fbscsj, std::string& message, int* code) {
    auto k = globalvars::GetKjywrInfo();
    if (!k) {
        InsplatFailCode(code, svc::err::kPrecondition);
        message = "未提供扣缴义务人信息。";
        return -1;
    }
    return UpLoadSYJKBXXXOf(k->GetKJYWRID(), globalvars::GetSBInfo()->GetSDYF(), fbscsj, message, code);
}

int UpLoadSYJKBXXXOf(int agent, const std::string& month, const std::string& fbscsj, std::string& message,
                     int* code) {
    svcbase::MethodTrace trace("TZBXSYJKBXManager.UpLoadSYJKBXXX");
    InsplatFailCode(code, svc::err::kMessage);
    try {
        SfpzInfo cred;
        if (LoadSfpzInfo(agent, month, kSfpzHealth, cred, message) != 0) {
            InsplatFailCode(code, svc::err::kDatabase);
            return -1;
        }
        int allowed = InsplatUploadAllowed(cred, message);
        if (allowed != 0) return allowed > 0 ? 0 : -1;
        if (HealthCleanUp(agent, month, message, code) != 0) return -1;
        std::vector<J025Row> rows;
        if (LoadJ025Rows(agent, month, rows, message) != 0) {
            InsplatFailCode(code, svc::err::kDatabase);
            return -1;
        }
        if (rows.empty()) return 0;
        for (auto& r : rows) r.ZJLX = InsplatZzlxToExchange(r.ZJLX);
        return InsplatUploadOnce("J025", "TZBXSYJKBXManager.UpLoadSYJKBXXX", agent, month, kSfpzHealth, cred,
                                 BuildJ025Body(month, fbscsj, rows), message, code);
    } catch (const std::exception& e) {
        InsplatFailCode(code, svc::err::kUnexpected);
        message = std::string("[TZBXSYJKBXManager.UpLoadSYJKBXXX]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

}  // namespace tallyforge::insplat
