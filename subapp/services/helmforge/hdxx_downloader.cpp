// Assessed-information download (J042) and media import. The rule files of
// one answer are stored in one transaction: all of them or none.
#include "subapp/services/helmforge/hdxx_downloader.h"

#include <nlohmann/json.hpp>

#include "contracts/services/dkdj_manager.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/company_access.h"
#include "subapp/services/helmforge/company_downloader.h"
#include "subapp/services/helmforge/company_progress.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace helmforge {

using json = nlohmann::json;

// Refreshes one company's assessed data along two paths, both answering 0 or -1. Online,
// DoDownLoad sends the digests read by GetGzXX, and PhraseRequest takes the answer apart: the
// company block first, then the rule files through DealWithGzxx and SaveGzxx, then the code
// dictionaries. SaveGzxx writes the PZB_NEW digests that GetGzXX reads for the next request.
// Offline, DoImportMedia puts the company's data into the shared current-company object, runs the
// manager's query and then puts the former data back.
const char* const kGzxxTypes[21] = {"sdxxGz",   "ssxdGz",   "gjhdqGz",    "zyxxGz",  "pjgzxxGz", "jcfyxxGz",
                                    "syjkbxxxGz", "gjjxxGz", "zzlxGz",     "jmxxGz",  "shcaGz",   "zdgsxxGz",
                                    "njxxGz",   "xlGz",     "jzdzGz",     "jdxzGz",  "dztxfsGz", "khyhGz",
                                    "nsrgxGz",  "zxkcdmGz", "xtcsGz"};

TDKDJHdxxDownLoader::TDKDJHdxxDownLoader() : error_(svcbase::CreateErrorInfo()) {}

// The result starts at -1 and becomes 0 only after the digests were read, the post succeeded and
// PhraseRequest returned 0. The progress view is closed and the elapsed time recorded after a
// failure too.
int TDKDJHdxxDownLoader::DoDownLoad(svc::IKjywrInfo* company, svc::IProgressView* view) {
    svcbase::MethodTrace t("TDKDJHdxxDownLoader.DoDownLoad");
    auto v = ProgressOrDefault(view);
    long long start = NowMs();
    int result = -1;
    try {
        ShowProgress(v.get(), "正在下载核定信息");
        // An array from the start, so a company without stored rows sends [] and not null under
        // gzwjLb.
        json list = json::array();
        if (GetGzXX(company, list) == 0) {
            std::string response;
            bool posted = false;
            {
                // Scoped to this block, so the borrow object is gone before PhraseRequest starts
                // to store anything.
                BorrowCurrentCompany borrow(company->GetKJYWRBM());
                auto net = globalvars::GetNetManagerJson();
                auto request = net->NewNetInfo("J042");
                if (!request) {
                    error_->Assign(net->GetLastError().get());
                } else {
                    json body = {{"djxh", company->GetDJXH()},
                                 {"swjgdm", company->GetZGSWJG()},
                                 {"hqkzxx", "Y"},
                                 {"gzwjLb", list}};
                    request->SetRequestText(body.dump());
                    if (net->HttpPost(request.get()) != 0) error_->Assign(net->GetLastError().get());
                    else posted = true;
                    // Read even after a failed post; posted, not this text, decides whether
                    // PhraseRequest runs.
                    response = request->GetResponseText();
                }
            }
            if (posted && PhraseRequest(response, company) == 0) result = 0;
        }
    } catch (const std::exception& e) {
        t.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, e.what());
        result = -1;
    }
    CloseProgress(v.get());
    RecordHotSpot("updateRulesNetConsume", std::to_string(NowMs() - start));
    return result;
}

int TDKDJHdxxDownLoader::GetGzXX(svc::IKjywrInfo* company, json& list) {
    svcbase::MethodTrace t("TDKDJHdxxDownLoader.GetGzXX");
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    if (!q->OpenSQL("SELECT LXID, MD5BM FROM PZB_NEW WHERE KJYWRID = ?", {static_cast<int64_t>(company->GetKJYWRID())})) {
        svcbase::LogMessage("[TDKDJHdxxDownLoader.GetGzXX]" + q->GetLastError());
        error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
        return -1;
    }
    for (; !q->Eof(); q->Next()) {
        auto f = q->GetFields();
        // A row with LXID "xlGz" and digest "ab12" becomes {"name":"xlGz","md5":"ab12"}.
        list.push_back({{"name", f->FieldByName("LXID")->AsString()}, {"md5", f->FieldByName("MD5BM")->AsString()}});
    }
    return 0;
}

int TDKDJHdxxDownLoader::PhraseRequest(const std::string& response, svc::IKjywrInfo* company) {
    svcbase::MethodTrace t("TDKDJHdxxDownLoader.PhraseRequest");
    if (response.empty()) {
        svcbase::LogMessage("[TDKDJHdxxDownLoader.PhraseRequest]反馈报文不合法");
        return -1;
    }
    // The false turns parse exceptions off: malformed text gives a discarded value, which is no
    // object, so data falls back to empty and the call ends at the qyxx error.
    json answer = json::parse(response, nullptr, false);
    // data refers either to this object or into answer, so both have to live until the method
    // ends.
    const json empty = json::object();
    const json& data = answer.is_object() && answer.contains("data") && answer["data"].is_object() ? answer["data"] : empty;
    {
        svcbase::MethodTrace q("TDKDJHdxxDownLoader.DealWithQyxx");
        // contains() must come first, because operator[] on a const json may not be used with a
        // missing key.
        if (!data.contains("qyxx") || TDKDJCompanyDownLoader::PhraseQyxx(data["qyxx"], company) != 0) {
            error_->SetError(svc::err::kMessage, "解析企业信息报文出错。");
            return -1;
        }
    }
    // An answer without gzwj passes an empty object; nothing is stored and that counts as success.
    if (DealWithGzxx(data.contains("gzwj") ? data["gzwj"] : empty, company) != 0) return -1;
    // The rule files are stored by now, and committed if DealWithGzxx opened the transaction, so a
    // -1 from here on does not take them back.
    auto dict = GetCodeDictService();
    if (!dict) {
        error_->SetError(svc::err::kMessage, "代码字典服务未提供，核定信息未能生效。");
        return -1;
    }
    if (dict->UpdateAllDict(0) != 0) {
        error_->Assign(dict->GetLastError().get());
        return -1;
    }
    return 0;
}

// Opens a transaction only when none is running. Inside a caller's transaction it neither commits
// nor rolls back: the -1 leaves that decision to the caller.
int TDKDJHdxxDownLoader::DealWithGzxx(const json& gzwj, svc::IKjywrInfo* company) {
    svcbase::MethodTrace t("TDKDJHdxxDownLoader.DealWithGzxx");
    auto con = globalvars::GetDKDJConnection();
    bool own = !con->InTransaction();
    try {
        if (own) con->BeginTrans();
        for (const char* type : kGzxxTypes) {
            if (!SaveGzxx(gzwj, type, company)) {
                if (own) con->Rollback();
                return -1;
            }
        }
        if (own) con->Commit();
        return 0;
    } catch (const std::exception& e) {
        t.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, e.what());
        // The transaction may not be open here, for instance when BeginTrans itself threw.
        if (own && con->InTransaction()) con->Rollback();
        return -1;
    }
}

bool TDKDJHdxxDownLoader::SaveGzxx(const json& gzwj, const std::string& type, svc::IKjywrInfo* company) {
    // A type missing from the answer is no failure: its stored row stays unchanged and the loop
    // goes on.
    if (!gzwj.is_object() || !gzwj.contains(type)) return true;
    svcbase::MethodTrace t("TDKDJHdxxDownLoader._SaveGzxx");
    auto con = globalvars::GetDKDJConnection();
    const int64_t id = company->GetKJYWRID();
    const char* select = "SELECT * FROM PZB_NEW WHERE KJYWRID=? AND LXID=?";
    svcbase::DebugLogSQL(select);
    auto q = con->NewQuery();
    if (!q->OpenSQL(select, {id, type})) {
        svcbase::LogMessage("[TDKDJHdxxDownLoader._SaveGzxx]" + q->GetLastError());
        error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
        return false;
    }
    bool exists = !q->Eof();
    q->Close();
    const json& node = gzwj[type];
    // The type tests keep get() from throwing. A missing or non-text digest is stored as empty
    // text, and GetGzXX sends it like that next time.
    std::string md5 = node.is_object() && node.contains("md5") && node["md5"].is_string() ? node["md5"].get<std::string>() : "";
    std::string now = svcbase::FormatDateTime("yyyy-mm-dd hh:nn:ss", svcbase::Now());
    // Both statements take their five values in the same order, so one argument list serves
    // either; a change to one must be made to the other.
    std::string sql = exists ? "UPDATE PZB_NEW SET GZXX=?,MD5BM=?,GXSJ=? WHERE KJYWRID=? AND LXID=?"
                             : "INSERT INTO PZB_NEW(GZXX,MD5BM,GXSJ,KJYWRID,LXID) VALUES(?,?,?,?,?)";
    svcbase::DebugLogSQL(sql);
    auto cmd = con->NewCommand();
    if (!cmd->ExecSQL(sql, {node.dump(), md5, now, id, type})) {
        svcbase::LogMessage("[TDKDJHdxxDownLoader._SaveGzxx]" + cmd->GetLastError());
        error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
        return false;
    }
    return true;
}

// The query gets no company argument; the company's data reaches it through the shared
// current-company object, which is overwritten for the duration of the call.
int TDKDJHdxxDownLoader::DoImportMedia(svc::IKjywrInfo* company, const std::string& mediaFile,
                                      svc::IProgressView* view) {
    svcbase::MethodTrace t("TDKDJHdxxDownLoader.DoImportMedia");
    auto v = ProgressOrDefault(view);
    long long start = NowMs();
    int result = -1;
    svc::Ref<svc::IKjywrInfo> current;
    svc::Ref<svc::IKjywrInfo> backup;
    try {
        ShowProgress(v.get(), "正在导入介质文件");
        auto hub = globalvars::GetGlobalVars();
        current = hub->GetKjywrInfo();
        backup = hub->NewKjywrInfo();
        // Must precede the next assignment, or the backup would hold the imported company's data
        // instead of the former one's.
        backup->AssignFrom(current.get());
        current->AssignFrom(company);
        auto manager = GetDKDJManager();
        // Thrown, not returned, so that the restore and the closing of the progress view below
        // still run.
        if (!manager) throw std::runtime_error("代扣代缴管理服务未提供，介质文件未导入。");
        auto infos = manager->NewRevenueInfos();
        infos->SetRegMode(1);
        infos->SetImportFile(winsys::Trim(mediaFile));
        if (manager->QueryRevenueInfos(infos.get(), "", v.get()) == -1) {
            error_->Assign(manager->GetLastError().get());
        } else {
            // Has to happen before the restore, while current still holds what the query left in
            // it.
            company->AssignFrom(current.get());
            result = 0;
        }
    } catch (const std::exception& e) {
        t.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, e.what());
        result = -1;
    }
    // Either reference is still null if the hub calls threw before it was set; then current was
    // not overwritten either.
    if (current && backup) current->AssignFrom(backup.get());
    CloseProgress(v.get());
    RecordHotSpot("updateRulesMediaConsume", std::to_string(NowMs() - start));
    return result;
}

}  // namespace helmforge
