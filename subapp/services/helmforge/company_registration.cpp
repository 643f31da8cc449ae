// The company manager's operations that change stored companies:
// registration from the tax service, update of registration data and
// assessed information, save of changed properties, deregistration.
#include <chrono>
#include <optional>
#include <thread>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/company_access.h"
#include "subapp/services/helmforge/company_list_items.h"
#include "subapp/services/helmforge/company_downloader.h"
#include "subapp/services/helmforge/company_manage_helper.h"
#include "subapp/services/helmforge/company_manager.h"
#include "subapp/services/helmforge/company_progress.h"
#include "subapp/services/helmforge/hdxx_downloader.h"
#include "subapp/services/helmforge/orvixportal_react.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/items.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace helmforge {
namespace {

// Used by the duplicate check before the download and by both checks after it, so a duplicate
// reads the same wherever it is found.
constexpr const char* kExists = "纳税人识别号【%s】已存在，请勿重复注册。";

void Append(svc::IItems* list, svc::IKjywrInfo* c) { list->Add(static_cast<svc::IInterface*>(c)); }
const char* BoolText(bool b) { return b ? "True" : "False"; }

// A failed step of a flow whose reason is already in the error list.
struct Stop {};

}  // namespace

// ---- registration ----

void TDKDJCompanyManager::RegisteCompany(svc::IDKDJRegisteInfo* info, svc::IProgressView* view,
                                         svc::Ref<svc::IKjywrInfo>& company) {
    svcbase::MethodTrace t("TDKDJCompanyManager.RegisteCompany");
    // The caller reads the outcome from company: a step that fails leaves it null instead of
    // letting its exception out.
    company = nullptr;
    auto v = ProgressOrDefault(view);
    try {
        ShowProgress(v.get(), "正在注册企业，请稍候...");
        if (!info) {
            FErrorInfo->SetError(svc::err::kMessage, "参数IDKDJRegisteInfo不能为空。");
            svcbase::LogMessage("TDKDJCompanyManager.RegisteCompany 参数ARegister为空。");
            // Stop does not derive from std::exception, so it lands in its own handler and Failed
            // is not called on top of the error just set.
            throw Stop{};
        }
        std::string message;
        if (!info->Verify(message)) {
            FErrorInfo->SetError(svc::err::kMessage, message);
            throw Stop{};
        }
        // These types must name their company, so a duplicate can be refused before a download is
        // spent on it. Types 1 and 2 skip this and are matched only in DoRegisteCompany, once the
        // download has told which companies are meant.
        if (info->GetRegisteType() != 1 && info->GetRegisteType() != 2) {
            const std::string code = info->GetKJYWRBM();
            if (code.empty()) throw std::runtime_error("注册时扣缴义务人编码未指定。");
            svc::Ref<svc::IItems> valid;
            GetValidCompanies(valid);
            for (int i = 0; valid && i < valid->GetCount(); ++i) {
                auto c = CompanyAt(valid.get(), i);
                if (!winsys::SameText(c->GetKJYWRBM(), code)) continue;
                // A stored company blocks the registration unless its FBMSBBABZ is set and the run
                // mode is not "93". With the flag 1 and mode "93" it is refused; with the flag 1
                // and another mode the flow goes on to the download. Only the first entry with
                // this number is judged.
                bool department = globalvars::GetPlatformManager()->GetRunMode() != "93" && c->GetFBMSBBABZ() != 0;
                if (!department) {
                    FErrorInfo->SetErrorFmt(svc::err::kMessage, kExists, {code});
                    throw Stop{};
                }
                break;
            }
        }
        SetProgressText(v.get(), "正在下载企业信息，请稍候...");
        SetProgressPosition(v.get(), Random(10));
        svc::Ref<svc::IItems> list;
        // DoDownloadCompany has already put the reason in FErrorInfo when it returns false, so
        // nothing is set here.
        if (!DoDownloadCompany(info, list, v.get())) throw Stop{};
        if (!list || list->GetCount() == 0) throw std::runtime_error("下载企业信息产生不可预期错误。");
        // Adds 0 to 49 to the 0 to 9 set above, so a view that keeps its position stands at 58 at
        // most and AdvanceRest still has room.
        AdvanceProgress(v.get(), 50);
        SetProgressText(v.get(), "正在处理企业信息，请稍候...");
        DoRegisteCompany(info, list.get(), company, v.get());
    } catch (const Stop&) {
        company = nullptr;
    } catch (const std::exception& e) {
        // Cleared again because DoRegisteCompany may have set company before it threw, for example
        // when the branch dialog fails after the first match was taken.
        company = nullptr;
        Failed("RegisteCompany", e);
    }
    CloseProgress(v.get());
}

bool TDKDJCompanyManager::DoDownloadCompany(svc::IDKDJRegisteInfo* info, svc::Ref<svc::IItems>& list,
                                            svc::IProgressView* view) {
    svcbase::MethodTrace t("TDKDJCompanyManager.DoDownloadCompany");
    (void)view;
    if (!FCompanyDownLoader) {
        FErrorInfo->SetError(svc::err::kMessage, "注册失败，请联系服务提供商。");
        svcbase::LogMessage("TDKDJCompanyManager.RegisteCompany FCompanyDownLoader = nil，详情：" + FErrorInfo->GetErrorMsg());
        return false;
    }
    long long start = NowMs();
    // A list handed in is emptied first, so entries left from before cannot pass the count test
    // below as downloaded ones.
    if (list) list->Clear();
    int result = FCompanyDownLoader->DoDownLoad(info, list, nullptr);
    bool ok = false;
    // Result 0 alone is not enough: with an empty list it falls through to the last branch and
    // counts as a failure, so a true return means at least one company in the list.
    if (result == 0 && list && list->GetCount() > 0) {
        // Only result 2 together with SBMS 0 comes here; any other failure passes on the
        // downloader's error.
        ok = true;
    } else if (info->GetSBMS() == 0 && result == 2) {
        // Local declaration needs no tax server: the company is built from the request.
        auto c = globalvars::GetGlobalVars()->NewKjywrInfo();
        c->SetKJYWRBM(info->GetKJYWRBM());
        // The requested number fills both KJYWRBM and SWDJZH. DJXH is not set here, which is one
        // reason the later steps have to cope with an empty one.
        c->SetSWDJZH(info->GetKJYWRBM());
        c->SetKJYWRMC(info->GetKJYWRMC());
        c->SetSBMS(info->GetSBMS());
        if (IsShanghai(globalvars::GetPlatformManager()->GetCurrentXZQHDM())) c->SetDZBSZH(info->GetStartParam());
        if (!list) list = svc::Ref<svc::IItems>(new svcbase::TItems());
        Append(list.get(), c.get());
        ok = true;
    } else {
        FErrorInfo->Assign(FCompanyDownLoader->GetLastError().get());
    }
    // The elapsed time is recorded for a failed download too, but not when the downloader is
    // missing, since that returns earlier.
    RecordHotSpot("fetchCompanyList", std::to_string(NowMs() - start));
    return ok;
}

void TDKDJCompanyManager::MatchList(svc::IItems* downloaded, svc::IItems* all, svc::Ref<svc::IItems>& valid,
                                    svc::Ref<svc::IItems>& invalid) {
    svcbase::MethodTrace t("TDKDJCompanyManager.MatchList");
    if (!downloaded || !all) throw std::runtime_error("参数异常。");
    // Both lists exist and are empty after this loop, whatever the caller passed, so
    // DoRegisteCompany can ask for their counts without a null test.
    for (auto* l : {&valid, &invalid}) {
        if (*l) (*l)->Clear();
        else *l = svc::Ref<svc::IItems>(new svcbase::TItems());
    }
    for (int d = 0; d < downloaded->GetCount(); ++d) {
        auto dc = CompanyAt(downloaded, d);
        // A downloaded company without a number is passed over entirely, even if it has a DJXH.
        if (dc->GetKJYWRBM().empty()) continue;
        for (int e = 0; e < all->GetCount(); ++e) {
            auto ec = CompanyAt(all, e);
            // Either key is enough: a download with number A and DJXH 100 matches a stored A/200
            // as well as a stored B/100. The test for an empty DJXH is needed because two empty
            // strings compare equal, and companies without one would otherwise match each other.
            bool match = winsys::SameText(ec->GetKJYWRBM(), dc->GetKJYWRBM()) ||
                         (!dc->GetDJXH().empty() && winsys::SameText(ec->GetDJXH(), dc->GetDJXH()));
            if (!match) continue;
            svc::IItems* target = ec->GetYXBZ() ? valid.get() : invalid.get();
            // Several downloads can match the same stored company, so it is added only once. The
            // entries are the stored instances, not the downloaded ones; DoRegisteCompany relies
            // on this when it updates a revived company in place.
            if (!ListHasCompany(target, ec.get())) Append(target, ec.get());
        }
    }
}

void TDKDJCompanyManager::DoRegisteCompany(svc::IDKDJRegisteInfo* info, svc::IItems* downloaded,
                                           svc::Ref<svc::IKjywrInfo>& company, svc::IProgressView* view) {
    svcbase::MethodTrace t("TDKDJCompanyManager.DoRegisteCompany");
    // Refusals return normally with company still null. The save comes after the portal and
    // password steps, and the company list and log follow only when it succeeds, so a refusal on
    // the way adds nothing to the list.
    company = nullptr;
    svc::Ref<svc::IItems> all;
    GetAllCompanies(all);
    if (!all) return;
    svc::Ref<svc::IItems> valid, invalid;
    MatchList(downloaded, all.get(), valid, invalid);
    if (downloaded->GetCount() == 0) throw std::runtime_error("not predicted situation");
    auto pm = globalvars::GetPlatformManager();
    if (valid->GetCount() > 0) {
        // For these starts a company that is already registered is no error: it is handed back as
        // it is, with no save and no password check.
        if (IsTicketStart() || globalvars::GetSysConfig()->GetIsLogInByLedgerdock()) {
            // The first match stands when it is the only one or no selector has been set;
            // otherwise SelectBranch receives it as the starting value.
            company = CompanyAt(valid.get(), 0);
            if (valid->GetCount() >= 2 && FBranchSelector) {
                // The destructor shows the progress view again at the end of the block, also when
                // the dialog throws.
                ProgressPause pause(view);
                FBranchSelector->SelectBranch(valid.get(), company);
            }
            return;
        }
        auto first = CompanyAt(valid.get(), 0);
        // The same exception as in RegisteCompany, tested here for every registration type because
        // types 1 and 2 skipped the early check. Only the first valid match is looked at.
        if (!(first->GetFBMSBBABZ() != 0 && pm->GetRunMode() != "93")) {
            FErrorInfo->SetErrorFmt(svc::err::kMessage, kExists, {first->GetKJYWRBM()});
            return;
        }
    }
    svc::Ref<svc::IKjywrInfo> chosen;
    if (downloaded->GetCount() == 1) {
        chosen = CompanyAt(downloaded, 0);
    } else {
        if (!FCompanyPicker) {
            FErrorInfo->SetError(svc::err::kMessage, "系统错误，请联系服务提供商。");
            svcbase::LogMessage("TDKDJCompanyManager.DoRegisteCompany FCompanyPicker = nil，详情：" + FErrorInfo->GetErrorMsg());
            return;
        }
        // Lives to the end of this branch, so the view is shown again on the cancel return as
        // well.
        ProgressPause pause(view);
        FCompanyPicker->PickCompany(downloaded, chosen);
        if (!chosen) {
            FErrorInfo->SetError(svc::err::kMessage, "用户取消操作。");
            svcbase::LogMessage("TDKDJCompanyManager.DoRegisteCompany LKJYWR = nil，详情：" + FErrorInfo->GetErrorMsg());
            return;
        }
    }
    // Valid matches get this far only through the FBMSBBABZ exception above. The chosen company
    // must then differ from each of them in DJXH: with 100 stored, 100 is refused and 200 may be
    // added beside it. Two empty values count as equal and are refused too.
    for (int i = 0; i < valid->GetCount(); ++i) {
        auto m = CompanyAt(valid.get(), i);
        if (winsys::SameText(m->GetDJXH(), chosen->GetDJXH())) {
            FErrorInfo->SetErrorFmt(svc::err::kMessage, kExists, {m->GetKJYWRBM()});
            return;
        }
    }
    // When MatchList found a deregistered company, its ID is used again instead of a new one, so
    // rows stored under that KJYWRID stay attached to it.
    svc::Ref<svc::IKjywrInfo> revived = invalid->GetCount() > 0 ? CompanyAt(invalid.get(), 0) : nullptr;
    if (!revived) {
        int id = MaxValidKJYWRID();
        // A negative ID means the query failed and FErrorInfo is already set; 0 is a usable ID.
        if (id < 0) return;
        chosen->SetKJYWRID(id);
    } else {
        chosen->SetKJYWRID(revived->GetKJYWRID());
    }
    AdvanceRest(view);
    SetProgressText(view, "正在处理企业信息，请稍候....");
    if (!FOrvixportalReact->BaseInfoPerfection(chosen.get())) {
        FErrorInfo->Assign(FOrvixportalReact->GetLastError().get());
        return;
    }
    // Comes before the save so that a wrong password stores nothing. The check has set the error
    // itself.
    if (!DeclarePasswordCheck(info, chosen.get(), view)) return;
    if (IsShanghai(pm->GetCurrentXZQHDM())) chosen->SetDZBSZH(info->GetStartParam());
    if (!FManagHelper->SaveCompany(chosen.get(), all.get())) {
        FErrorInfo->Assign(FManagHelper->GetLastError().get());
        if (FManagHelper->GetLastError()->GetErrorMsg().empty())
            svcbase::LogMessage("TDKDJCompanyManager.DoRegisteCompany 保存企业出错，但辅助类无日志记录。");
        return;
    }
    auto hub = globalvars::GetGlobalVars();
    if (!revived) {
        // The new instance has to be in FCompanyList, because UpdateCompanyInfo and SaveCompany
        // accept only an entry of that list or the global current company.
        Append(FCompanyList.get(), chosen.get());
        hub->WriteDKDJLog(svcbase::Format("新增企业：ID【%d】，税号【%s】，名称【%s】，注册方式【%d】，登记序号【%s】",
                                          chosen->GetKJYWRID(), chosen->GetKJYWRBM(), chosen->GetKJYWRMC(),
                                          chosen->GetSBMS(), chosen->GetDJXH()));
        company = chosen;
    } else {
        // Written before the assignment below, which overwrites the old values this entry reports.
        hub->WriteDKDJLog(svcbase::Format(
            "更新企业：原ID【%d】，原税号【%s】，原名称【%s】，原注册方式【%d】，原登记序号【%s】，原有效性【%s】；"
            "ID【%d】，税号【%s】，名称【%s】，注册方式【%d】，登记序号【%s】，有效性【%s】。",
            revived->GetKJYWRID(), revived->GetKJYWRBM(), revived->GetKJYWRMC(), revived->GetSBMS(),
            revived->GetDJXH(), BoolText(revived->GetYXBZ()), chosen->GetKJYWRID(), chosen->GetKJYWRBM(),
            chosen->GetKJYWRMC(), chosen->GetSBMS(), chosen->GetDJXH(), BoolText(chosen->GetYXBZ())));
        // The data is copied into the existing instance instead of replacing it, so holders of
        // that instance see the new values and the list needs no new entry.
        revived->AssignFrom(chosen.get());
        company = revived;
    }
}

bool TDKDJCompanyManager::DeclarePasswordCheck(svc::IDKDJRegisteInfo* info, svc::IKjywrInfo* company,
                                               svc::IProgressView* view) {
    svcbase::MethodTrace t("DeclarePasswordCheck");
    try {
        // The check applies only to a request with SBMS 1 and with the setting switched on;
        // otherwise it passes without touching the current company.
        if (info->GetSBMS() != 1 || !globalvars::GetSysConfig()->GetisRegCheckSBMM()) return true;
        auto hub = globalvars::GetGlobalVars();
        auto current = hub->GetKjywrInfo();
        // The copy must be taken before the current company is overwritten below, since Restore
        // brings back exactly these values.
        auto backup = hub->NewKjywrInfo();
        backup->AssignFrom(current.get());
        const long long start = NowMs();
        AdvanceRest(view);
        SetProgressText(view, "正在进行申报密码校验，请稍候...");
        // The request names the company being registered; the current one
        // comes back whatever the check does.
        struct Restore {
            // Borrowed pointers: the references they come from are declared earlier in the
            // enclosing block, so they are released only after restore has run.
            svc::IKjywrInfo* current;
            svc::IKjywrInfo* backup;
            ~Restore() {
                // An exception must not leave a destructor, as that would end the process; it is
                // logged instead.
                try {
                    current->AssignFrom(backup);
                } catch (const std::exception& e) {
                    svcbase::LogMessage(std::string("[DeclarePasswordCheck]") + e.what());
                }
            }
        } restore{current.get(), backup.get()};
        // Overwritten only once restore exists, so the throw for a missing CA manager also puts
        // the old values back.
        current->AssignFrom(company);
        auto ca = hub->GetCAManager();
        if (!ca) throw std::runtime_error("创建CA管理接口失败！");
        std::string message;
        const int result = ca->VerifySbmm(info->GetPassword(), message);
        // Set after a wrong password as well as a right one; only a throw from VerifySbmm skips
        // it.
        ca->SetNeedVerify(true);
        if (result != 0) FErrorInfo->SetError(svc::err::kMessage, message);
        RecordHotSpot("securitySBMMConsume", std::to_string(NowMs() - start));
        return result == 0;
    } catch (const std::exception& e) {
        // An exception counts as a failed check, so registration stops here and does not go on
        // unchecked.
        svcbase::LogMessage(std::string("[DeclarePasswordCheck]") + e.what());
        FErrorInfo->SetError(svc::err::kUnexpected, e.what());
        return false;
    }
}

int TDKDJCompanyManager::MaxValidKJYWRID() {
    svcbase::MethodTrace t("TDKDJCompanyManager.MaxValidKJYWRID");
    // The maximum runs over all rows, deregistered companies included, so a new company does not
    // take over the ID of a deregistered one. With 7 as the highest ID the method returns 8.
    const char* sql = "SELECT MAX(KJYWRID) FROM KJYWRXXBMFB";
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    if (!q->OpenSQL(sql)) {
        svcbase::LogMessageFmt("TDKDJCompanyManager.MaxValidKJYWRID 执行SQL：【%s】失败，错误原因：%s", sql,
                               q->GetLastError());
        FErrorInfo->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
        return -1;
    }
    // MAX over an empty table gives one row holding NULL, so the null test is what makes the first
    // ID 0.
    if (q->Eof() || q->GetFields()->GetField(0)->IsNull()) return 0;
    return static_cast<int>(q->GetFields()->GetField(0)->AsInteger()) + 1;
}

// ---- update ----

int TDKDJCompanyManager::UpdateCompanyInfo(svc::IKjywrInfo* company, const std::string& params,
                                           svc::IProgressView* view) {
    svcbase::MethodTrace t("TDKDJCompanyManager.UpdateCompanyInfo");
    try {
        if (!company) {
            FErrorInfo->SetError(svc::err::kMessage, "更新企业信息时未指定扣缴义务人信息。");
            svcbase::LogMessage("TDKDJCompanyManager.UpdateCompanyInfo AKJYWR = nil，详情：" + FErrorInfo->GetErrorMsg());
            return -1;
        }
        // The update is written back into the object passed in, so it has to be the instance the
        // manager holds; changing a mere copy would leave the list with old data.
        if (!IsKnownInstance(company)) {
            FErrorInfo->SetError(svc::err::kMessage, "指定纳税人信息不存在。");
            int index = -1;
            // This search serves the log line only; -1 there means that no entry matches.
            for (int i = 0; FCompanyList && i < FCompanyList->GetCount(); ++i)
                if (SameCompany(CompanyAt(FCompanyList.get(), i).get(), company)) index = i;
            svcbase::LogMessage("TDKDJCompanyManager.UpdateCompanyInfo 更新企业信息时传入的扣缴义务人实例异常：" +
                                svcbase::Format("FCompanyList.IndexOf(AKJYWR) = %d，AKJYWR <> KjywrInfo = %s，提示：%s",
                                                index, "True", FErrorInfo->GetErrorMsg()));
            return -1;
        }
        return DoUpdateCompanyInfo(company, params, view);
    } catch (const std::exception& e) {
        Failed("UpdateCompanyInfo", e);
        return -1;
    }
}

int TDKDJCompanyManager::DoUpdateCompanyInfo(svc::IKjywrInfo* company, const std::string& params,
                                             svc::IProgressView* view) {
    svcbase::MethodTrace t("TDKDJCompanyManager.DoUpdateCompanyInfo");
    auto v = ProgressOrDefault(view);
    // Starts as failure: 0 is given only after a good download, or one skipped for today, and a
    // good portal step, and 1 when the number changed and was handed to the portal's tool.
    int result = -1;
    try {
        ShowProgress(v.get(), "正在更新企业信息，请稍候...");
        if (!company || !FHDXXDownloader) {
            FErrorInfo->SetError(svc::err::kMessage, "更新企业信息失败。");
            svcbase::LogMessage(std::string(company ? "TDKDJCompanyManager.DoUpdateCompanyInfo FHDXXDownloader = nil，详情："
                                                    : "TDKDJCompanyManager.DoUpdateCompanyInfo AKJYWR = nil，详情：") +
                                FErrorInfo->GetErrorMsg());
            throw Stop{};
        }
        SetProgressPosition(v.get(), Random(10));
        // Works on company itself and before the copy is made, so whatever it fills in is carried
        // into work.
        if (!FOrvixportalReact->BaseInfoPerfection(company)) {
            FErrorInfo->Assign(FOrvixportalReact->GetLastError().get());
            throw Stop{};
        }
        auto hub = globalvars::GetGlobalVars();
        // The download or import writes into this copy, so its failure leaves company untouched.
        auto work = hub->NewKjywrInfo();
        work->AssignFrom(company);
        int a = 0;
        // Cutting both times to whole numbers compares days: 45000.3 and 45000.9 both give 45000.
        // An unset time of 0 never counts as today. When it is today, a stays 0 and the rest runs
        // as after a good download.
        bool today = static_cast<long long>(company->GetGXSJ()) == static_cast<long long>(svcbase::Now()) &&
                     company->GetGXSJ() > 0;
        if (today) {
            svcbase::LogMessageFmt(
                "TDKDJCompanyManager.DoUpdateCompanyInfo 登记序号【%s】，税号【%s】，名称【%s】当日已更新过核定信息，本次不再更新。",
                company->GetDJXH(), company->GetKJYWRBM(), company->GetKJYWRMC());
        } else {
            std::string media = hub->GetBaseFuncs()->GetParamValue(params, "MediaFile");
            AdvanceProgress(v.get(), 40);
            SetProgressText(v.get(), "正在下载核定信息，请稍候...");
            // A file named in params is imported whatever the DJXH. Without one, a DJXH leads to
            // the download, an empty DJXH with SBMS other than 0 is an error, and with SBMS 0 the
            // default file under the configs path is imported.
            if (media.empty() && !company->GetDJXH().empty()) {
                a = FHDXXDownloader->DoDownLoad(work.get(), nullptr);
            } else if (media.empty() && company->GetSBMS() != 0) {
                FErrorInfo->SetError(svc::err::kMessage, "更新核定信息失败，企业登记序号为空。");
                svcbase::LogMessage("TDKDJCompanyManager.DoUpdateCompanyInfo 网络申报模式更新企业信息时登记序号为空。");
                throw Stop{};
            } else {
                if (media.empty())
                    media = winsys::IncludeTrailingSlash(globalvars::GetSubAppInfo()->GetConfigsPath()) +
                            "RevenueFile/RevenueFile.dat";
                a = FHDXXDownloader->DoImportMedia(work.get(), media, nullptr);
            }
        }
        AdvanceRest(v.get());
        SetProgressText(v.get(), "正在处理企业信息，请稍候...");
        if (a != 0) {
            FErrorInfo->Assign(FHDXXDownloader->GetLastError().get());
            svcbase::LogMessage("TDKDJCompanyManager.DoUpdateCompanyInfo 更新核定信息失败，提示：" + FErrorInfo->GetErrorMsg());
            // Stored assessed information lets the update go on (the result
            // stays -1); the error of the download is kept for the caller.
            auto downloadError = svcbase::CreateErrorInfo();
            // IsCompanyHasHDXX may write its own error into FErrorInfo, hence the copy taken
            // before the call and put back after it.
            downloadError->Assign(FErrorInfo.get());
            // Looks for the bare word in params, not for a value, so even an empty "MediaFile="
            // keeps the update from going on.
            bool goOn = IsCompanyHasHDXX(company) && params.find("MediaFile") == std::string::npos;
            FErrorInfo->Assign(downloadError.get());
            if (!goOn) throw Stop{};
        } else {
            // This stamp is what makes a later update on the same day skip the download; it lasts
            // only if the transaction is committed.
            work->SetGXSJ(svcbase::Now());
        }
        const std::string downloaded = work->GetKJYWRBM();
        // The row is saved under the number it already has. The downloaded number is kept aside
        // and put back after the save, where the two are compared.
        work->SetKJYWRBM(company->GetKJYWRBM());
        work->SetSWDJZH(company->GetKJYWRBM());
        // The stored row changes only when the whole update succeeds: a
        // failed portal step (or download) leaves the company as it was
        // stored and as the manager holds it, since the caller reports the
        // change as not made.
        const bool current = SameCompany(company, hub->GetKjywrInfo().get());
        // Tested before the transaction opens, so the throw leaves nothing to take back.
        if (current && !FCurrentKJYWR) throw std::runtime_error("系统错误，更新扣缴义务人信息时内存变量无记录。");
        // AssignFrom overwrites objects in place, so undo needs copies of company and of the
        // manager's current company from before the save.
        auto companyBefore = hub->NewKjywrInfo();
        companyBefore->AssignFrom(company);
        auto currentBefore = hub->NewKjywrInfo();
        if (current) currentBefore->AssignFrom(FCurrentKJYWR.get());
        auto con = globalvars::GetDKDJConnection();
        if (!con) {
            FErrorInfo->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
            throw Stop{};
        }
        // Held in an optional so that it can be ended at a chosen point: undo resets it without
        // Commit, and the good path commits first.
        std::optional<svcbase::TOwnedTransaction> transaction;
        transaction.emplace(con.get(), "TDKDJCompanyManager.DoUpdateCompanyInfo");
        // Drops the stored change and the one in memory together; doing only one would leave the
        // manager and the database telling different things.
        auto undo = [&] {
            transaction.reset();
            company->AssignFrom(companyBefore.get());
            if (current) FCurrentKJYWR->AssignFrom(currentBefore.get());
        };
        if (!FManagHelper->SaveCompany(work.get())) {
            FErrorInfo->Assign(FManagHelper->GetLastError().get());
            undo();
            throw Stop{};
        }
        work->SetKJYWRBM(downloaded);
        work->SetSWDJZH(downloaded);
        if (current) {
            FCurrentKJYWR->AssignFrom(work.get());
            svcbase::LogMessage("TDKDJCompanyManager.DoUpdateCompanyInfo 根据全局的KjywrInfo更新企业信息");
        }
        // company still carries the old number here, as it takes over work only in the other
        // branch. With A stored and B downloaded, the save made under A is dropped and the tool
        // receives both sides.
        if (!winsys::SameText(downloaded, company->GetKJYWRBM())) {
            // The number changes through the portal's tool: nothing of this
            // update is kept under the old number.
            undo();
            result = 1;
            FOrvixportalReact->ChangeKJYWRBM(company, work.get());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            company->AssignFrom(work.get());
            if (FOrvixportalReact->UpdateCompanyInfo(work.get())) {
                // A good portal step does not make up for a failed download: with a at 2 the
                // result stays -1, and the save is undone below.
                if (a == 0) result = 0;
            } else {
                FErrorInfo->Assign(FOrvixportalReact->GetLastError().get());
            }
            if (result == 0) {
                transaction->Commit();
                transaction.reset();
            } else {
                undo();
            }
            // Comes after the commit or undo, so the frame shows what is really held: the new
            // data, or company with its old values restored.
            FOrvixportalReact->RefreshFrameCompanyInfo(result == 0 ? work.get() : company);
        }
    } catch (const Stop&) {
        result = -1;
    } catch (const std::exception& e) {
        Failed("DoUpdateCompanyInfo", e);
        result = -1;
    }
    CloseProgress(v.get());
    return result;
}

bool TDKDJCompanyManager::IsCompanyHasHDXX(svc::IKjywrInfo* company) {
    // False stands for no rows as well as for a failed query; in the second case FErrorInfo is set
    // too, which is why the caller keeps its own copy.
    svcbase::MethodTrace t("TDKDJCompanyManager.IsCompanyHasHDXX");
    auto con = globalvars::GetDKDJConnection();
    // Without a connection the query stays null, so the one test below covers both, and con can be
    // used after it.
    auto q = con ? con->NewQuery() : dormath::Ref<dormath::IDBQuery>();
    if (!q) {
        FErrorInfo->SetError(svc::err::kMessage, svc::err::kDatabaseText);
        svcbase::LogMessage("TDKDJCompanyManager.IsCompanyHasHDXX 创建数据库查询接口失败，提示：" + FErrorInfo->GetErrorMsg());
        return false;
    }
    if (!con->TableExists("PZB_NEW")) {
        FErrorInfo->SetError(svc::err::kMessage, "数据库异常。");
        svcbase::LogMessage("TDKDJCompanyManager.IsCompanyHasHDXX 核定信息配置表不存在，提示：" + FErrorInfo->GetErrorMsg());
        return false;
    }
    // Rows of both tables are added up: 0 in PZB_NEW and 3 in PZB give 3, which counts as present.
    // Each half takes its own parameter, so the ID is passed twice.
    const char* sql = "SELECT SUM(HDXX) AS HDXXCOUNT FROM (SELECT COUNT(1) AS HDXX FROM PZB_NEW WHERE KJYWRID = ? "
                      "UNION ALL SELECT COUNT(1) AS HDXX FROM PZB WHERE KJYWRID = ?)";
    const int64_t id = company->GetKJYWRID();
    if (!q->OpenSQL(sql, {id, id})) {
        FErrorInfo->SetError(svc::err::kMessage, svc::err::kDatabaseText);
        svcbase::LogMessageFmt("TDKDJCompanyManager.IsCompanyHasHDXX 执行SQL【%s】失败，提示：%s。", sql, q->GetLastError());
        return false;
    }
    return !q->Eof() && q->GetFields()->GetField(0)->AsInteger() > 0;
}

// ---- deregistration and save ----

bool TDKDJCompanyManager::UnRegisteCompany(svc::IKjywrInfo* company) {
    svcbase::MethodTrace t("TDKDJCompanyManager.UnRegisteCompany");
    if (!company) {
        FErrorInfo->SetError(svc::err::kMessage, "注销扣缴义务人失败。");
        svcbase::LogMessage("TDKDJCompanyManager.UnRegisteCompany AKJYWR = nil，详情：" + FErrorInfo->GetErrorMsg());
        return false;
    }
    svc::Ref<svc::IItems> valid;
    GetValidCompanies(valid);
    // Only a valid company may be deregistered, which is also why putting YXBZ back to true after
    // a failed save restores its former state.
    if (!ListHasCompany(valid.get(), company)) {
        FErrorInfo->SetError(svc::err::kMessage, "无效的扣缴义务人信息。");
        return false;
    }
    try {
        // The row is kept and only marked invalid, which lets a later registration find it and
        // revive it under the same ID.
        company->SetYXBZ(false);
        if (FManagHelper->SaveCompany(company)) {
            // The portal entry goes only after the save succeeded, so a company that stays
            // registered keeps its entry.
            FOrvixportalReact->DeleteOrvixportalCompany(company);
            globalvars::GetGlobalVars()->WriteDKDJLog(
                svcbase::Format("注销企业：ID【%d】，税号【%s】，申报方式【%d】，登记序号【%s】", company->GetKJYWRID(),
                                company->GetKJYWRBM(), company->GetSBMS(), company->GetDJXH()));
            return true;
        }
        FErrorInfo->Assign(FManagHelper->GetLastError().get());
    } catch (const std::exception& e) {
        Failed("UnRegisteCompany", e);
    }
    company->SetYXBZ(true);
    return false;
}

int TDKDJCompanyManager::SaveCompany(svc::IKjywrInfo* company, const std::string& params) {
    svcbase::MethodTrace t("TDKDJCompanyManager.SaveCompany");
    try {
        if (!FManagHelper) {
            FErrorInfo->SetError(svc::err::kMessage, "系统异常，保存扣缴义务人失败。");
            svcbase::LogMessage("TDKDJCompanyManager.SaveCompany FManagHelper = nil，提示：" + FErrorInfo->GetErrorMsg());
            return -1;
        }
        if (!company || !IsKnownInstance(company)) {
            FErrorInfo->SetError(svc::err::kMessage, "无效的扣缴义务人，保存失败。");
            svcbase::LogMessage("TDKDJCompanyManager.SaveCompany AKJYWR 在缓存的内存中不存在，提示：" + FErrorInfo->GetErrorMsg());
            return -1;
        }
        auto hub = globalvars::GetGlobalVars();
        // The properties are set on a copy, so a failed save leaves company and the current
        // company as they were.
        auto copy = hub->NewKjywrInfo();
        copy->AssignFrom(company);
        // Entries are split at ";" only: a value keeps its blanks.
        size_t pos = 0;
        // The <= lets the loop run once for empty params and once after a trailing ";". Both give
        // an entry without "=", which is ignored, so empty params simply save the company as it
        // stands.
        while (pos <= params.size()) {
            size_t end = params.find(';', pos);
            std::string entry = params.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            // Only the first "=" separates: "A=x=y" sets A to "x=y". A value cannot contain ";",
            // since that ends the entry.
            size_t eq = entry.find('=');
            if (eq != std::string::npos) {
                std::string name = winsys::Trim(entry.substr(0, eq));
                // A name the company does not have is passed over without an error, and the last
                // of several entries with one name wins.
                if (!name.empty() && copy->HasProp(name)) copy->SetPropTextByName(name, entry.substr(eq + 1));
            }
            if (end == std::string::npos) break;
            pos = end + 1;
        }
        if (!FManagHelper->SaveCompany(copy.get())) {
            FErrorInfo->Assign(FManagHelper->GetLastError().get());
            return -1;
        }
        // FCurrentKJYWR is the manager's own reference to the current company, so it has to follow
        // a change made to that company through another instance.
        if (SameCompany(company, hub->GetKjywrInfo().get())) {
            if (!FCurrentKJYWR) throw std::runtime_error("系统错误，保存扣缴义务人信息时异常。");
            FCurrentKJYWR->AssignFrom(copy.get());
        }
        company->AssignFrom(copy.get());
        return 0;
    } catch (const std::exception& e) {
        Failed("SaveCompany", e);
        return -1;
    }
}

}  // namespace helmforge
