// TDKDJManager: company registration and entry, switching the current
// company, and keeping the portal's company list in step with the
// withholding agents.
#include <chrono>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_host_calls.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/dkdj_util.h"
#include "subapp/services/helmforge/dkdj_net_steps.h"
#include "subapp/services/svcbase/service_module.h"

namespace helmforge {

namespace {

constexpr const char* kJoin =
    "SELECT * FROM KJYWRXXBMFB t1 LEFT JOIN KJYWRXXB t2 ON t1.KJYWRBM = t2.KJYWRBM "
    "WHERE ((t1.KJYWRBM = ?) OR (t2.KJYWRBM_OLD = ?)) AND COALESCE(t2.KJYWRMC, '') <> ''";

// The local records of a code (valid ones only, or all); false when the
// query fails.
bool LoadAgentsByCode(const std::string& code, bool validOnly, std::vector<svc::Ref<svc::IKjywrInfo>>& out) {
    out.clear();
    auto gv = globalvars::GetGlobalVars();
    auto q = gv->GetDKDJConnection()->NewQuery();
    std::string sql = std::string(kJoin) + (validOnly ? " AND t1.YXBZ = 1" : "") + " ORDER BY t1.KJYWRID";
    if (!q->OpenSQL(sql, {code, code})) return false;
    for (; !q->Eof(); q->Next()) {
        auto rec = gv->NewKjywrInfo();
        if (rec->UpdateKjywrInfoByQuery(q.get()) != 0) return false;
        out.push_back(rec);
    }
    return true;
}

// The largest withholding agent ID, -1 when there is none.
int MaxKJYWRID() {
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    if (!q->OpenSQL("SELECT MAX(KJYWRID) AS M FROM KJYWRXXBMFB")) throw std::runtime_error("查询扣缴义务人ID失败。");
    auto v = q->GetFields()->FieldByName("M");
    return v->IsNull() ? -1 : static_cast<int>(v->AsInteger());
}

int SBMSOfMode(int mode) { return mode == 1 ? 0 : 1; }

std::string ImportFilePath() {
    return globalvars::GetSubAppInfo()->GetPath() + globalvars::GetSysConfig()->GetRevenueFilePath();
}

void WriteDepartmentSetting(svc::IKjywrInfo* agent) {
    globalvars::GetUserConfig()->WriteUserValue("SEC_DEPARTMENT_SETTING;", agent->GetKJYWRBM() + "_CanShowDepartmentSet",
                                            "1");
}

// Copies the current agent and puts it back when the scope ends (when armed).
struct CurrentAgentKeeper {
    svc::Ref<svc::IKjywrInfo> current, saved;
    bool armed = false;
    explicit CurrentAgentKeeper(bool keep) {
        if (!keep) return;
        auto gv = globalvars::GetGlobalVars();
        current = gv->GetKjywrInfo();
        saved = gv->NewKjywrInfo();
        saved->AssignFrom(current.get());
        armed = true;
    }
    ~CurrentAgentKeeper() {
        if (armed) current->AssignFrom(saved.get());
    }
};

}  // namespace

bool TDKDJManager::RegisteCompany(svc::IDKDJRegInfo* source, svc::IProgressView* progress, svc::TRunType occasion) {
    Progress pg(progress);
    svc::IProgressView* view = pg.View();
    // The registration source is consulted while the downloaded agent is
    // saved, for this call only.
    struct SourceScope {
        svc::Ref<svc::IDKDJRegInfo>& slot;
        ~SourceScope() { slot.reset(); }
    } scope{registeSource_};
    return Frame("RegisteCompany", 0, [&]() -> int {
        registeSource_ = source;
        return DoRegisteCompany(source, occasion, view) ? 1 : 0;
    }) == 1;
}

bool TDKDJManager::DoRegisteCompany(svc::IDKDJRegInfo* source, svc::TRunType occasion, svc::IProgressView* progress) {
    return Frame("DoRegisteCompany", 0, [&]() -> int {
        std::string code = source->GetAgentCode();
        if (code.empty()) {
            svcbase::LogMessage("TDKDJManager.DoRegisteCompany 传入纳税人识别号为空。");
            GetLastError()->SetError(svc::err::kMessage, "注册时未传入纳税人识别号。");
            return 0;
        }
        svcbase::LogMessage(std::string("传入的注册时机为：") + (occasion == svc::TRunType::rtRun ? "rtRun" : "rtLogIn"));
        int mode = source->GetRegMode();
        if (mode == 0) {
            if (globalvars::GetNetManager()->TestConnection() != 0) {
                svcbase::LogMessage("TDKDJManager.DoRegisteCompany 网络注册 测试网络连接异常。");
                GetLastError()->SetError(svc::err::kMessage,
                                         "连接税局网络失败，请确认本地网络连接通畅后重新操作。若您采用了代理服务请通过[网络设置]进行配置。");
                return 0;
            }
        } else if (mode == 1) {
            source->SetImportFile(ImportFilePath());
        }
        std::vector<svc::Ref<svc::IKjywrInfo>> records;
        if (!LoadAgentsByCode(code, false, records)) throw std::runtime_error("查询扣缴义务人信息失败。");
        auto gv = globalvars::GetGlobalVars();
        auto current = gv->GetKjywrInfo();
        if (records.empty()) {
            if (!DoRegisterDKDJ(source, progress, occasion)) return 0;
            gv->WriteDKDJLog(svcbase::Format("新增企业：税号[%s]，扣缴义务人ID[%d]", current->GetKJYWRBM(),
                                             current->GetKJYWRID()));
        } else {
            for (auto& r : records) {
                if (r->GetYXBZ()) {
                    svcbase::LogMessage("TDKDJManager.DoRegisteCompany 企业已注册。");
                    GetLastError()->SetErrorFmt(svc::err::kMessage, "纳税人识别号【%s】已在本机注册过，不允许重复注册。",
                                                {records.front()->GetKJYWRBM()});
                    return 0;
                }
            }
            svc::Ref<svc::IKjywrInfo> rec = records.front();
            if (mode == 0) {
                if (rec->GetKJYWRBM() != code) rec->SetKJYWRBM(code);
                rec->SetDJXH("");
                GetLastError()->Clear();
                if (DownLoadKjywrInfoEx(rec.get(), 0, progress, source->GetOnChooseCompany()) != 0) {
                    if (GetLastError()->GetErrorMsg().empty())
                        GetLastError()->SetError(svc::err::kMessage, "获取企业信息失败。");
                    return 0;
                }
            }
            rec->SetDZBSZH(source->GetSecondText());
            rec->SetFBMSBSFQY(false);
            rec->SetYXBZ(true);
            rec->SetSBMS(SBMSOfMode(mode));
            rec->SetNeedDownLoad(false);
            if (mode == 0 && !DoSBMMCheckWhileReg(rec.get(), source->GetSBMM(), progress)) return 0;
            if (rec->SaveKjywrInfo() != 0) {
                svcbase::LogMessage("[TDKDJManager.DoRegisteCompany 保存扣缴义务人信息失败]");
                GetLastError()->SetError(svc::err::kMessage, "保存扣缴义务人信息失败");
                return 0;
            }
            gv->WriteDKDJLog(
                svcbase::Format("新增企业：原税号[%s]，扣缴义务人ID[%d]", rec->GetKJYWRBM(), rec->GetKJYWRID()));
            CurrentAgentKeeper keep(occasion == svc::TRunType::rtRun);
            current->AssignFrom(rec.get());
            if (mode == 0) {
                auto infos = NewRevenueInfos();
                infos->SetRegMode(0);
                if (QueryRevenueInfos(infos.get(), "", progress) != 0) {
                    ShowUserMessage("获取企业信息失败。");
                    return 0;
                }
            }
            if (current->GetFBMSBBABZ() == 1) WriteDepartmentSetting(current.get());
        }
        // With rtRun the company current before is back in place: only a
        // registration at login leaves the registered company current.
        if (occasion == svc::TRunType::rtLogIn && !winsys::SameText(current->GetKJYWRBM(), code))
            globalvars::GetPlatformManager()->NotifyCompanyCodeChanged(code, current->GetKJYWRBM());
        return 1;
    }) == 1;
}

bool TDKDJManager::DoRegisterDKDJ(svc::IDKDJRegInfo* source, svc::IProgressView* progress, svc::TRunType occasion) {
    return Frame("DoRegisterDKDJ", 0, [&]() -> int {
        auto gv = globalvars::GetGlobalVars();
        auto current = gv->GetKjywrInfo();
        svc::Ref<svc::IKjywrInfo> saved;
        if (occasion == svc::TRunType::rtRun) {
            saved = gv->NewKjywrInfo();
            saved->AssignFrom(current.get());
        }
        auto con = gv->GetDKDJConnection();
        bool own = !con->InTransaction();
        if (own) con->BeginTrans();
        bool done = false;
        auto finish = [&] {
            if (own) {
                if (done)
                    con->Commit();
                else
                    con->Rollback();
            }
            if (saved) {
                PortalSwitchCompany(saved->GetKJYWRBM());
                current->AssignFrom(saved.get());
            }
        };
        try {
            current->Clear();
            current->SetKJYWRID(MaxKJYWRID() + 1);
            std::string region = PortalRegionCode();
            current->SetXZQH(region);
            current->SetKJYWRBM(source->GetAgentCode());
            current->SetSWDJZH(source->GetAgentCode());
            current->SetDJXH("");
            current->SetDZBSZH(source->GetSecondText());
            current->SetKJYWRMC(source->GetAgentName());
            current->SetSBMS(SBMSOfMode(source->GetRegMode()));
            current->SetYXBZ(true);
            if (current->GetSBMS() == 0) source->SetImportFile(ImportFilePath());
            if (RegisterDKDJWithCallback(source, progress, source->GetOnChooseCompany()) == 0) {
                current->SetNeedDownLoad(false);
                if (current->GetFBMSBBABZ() == 1) WriteDepartmentSetting(current.get());
                done = true;
            }
        } catch (...) {
            finish();
            throw;
        }
        finish();
        return done ? 1 : 0;
    }) == 1;
}

int TDKDJManager::RegisterDKDJWithCallback(svc::IDKDJRegInfo* source, svc::IProgressView* progress,
                                           svc::ChooseCompanyEvent chooser) {
    ChooserScope scope(onChooseCompany_, std::move(chooser));
    return Frame("RegisterDKDJWithCallback", -1, [&]() -> int { return RegisterDKDJ(source, progress); });
}

bool TDKDJManager::EnterCompany(svc::IKjywrInfo* agent, int mode, svc::IProgressView* progress,
                                svc::ChooseCompanyEvent chooser) {
    Progress pg(progress);
    svc::IProgressView* view = pg.View();
    return Frame("EnterCompany", 0, [&]() -> int {
        auto gv = globalvars::GetGlobalVars();
        auto current = gv->GetKjywrInfo();
        svc::Ref<svc::IKjywrInfo> saved;
        if (mode == 1) {
            saved = gv->NewKjywrInfo();
            saved->AssignFrom(current.get());
        }
        bool ok = false;
        auto restore = [&] {
            if (saved && !ok) {
                current->AssignFrom(saved.get());
                PortalSwitchCompany(saved->GetKJYWRBM());
            }
        };
        try {
            if (GetPlatformMode() == 0) PortalSwitchCompany(agent->GetKJYWRBM());
            current->AssignFrom(agent);
            svcbase::LogMessage(svcbase::Format("*********Before Update CompanyInfo = ID【%d】,税号【%s】,名称【%s】*********",
                                                current->GetKJYWRID(), current->GetKJYWRBM(), current->GetKJYWRMC()));
            auto infos = NewRevenueInfos();
            if (agent->GetSBMS() == 1) {
                infos->SetRegMode(0);
            } else {
                infos->SetRegMode(1);
                infos->SetImportFile(ImportFilePath());
            }
            auto start = std::chrono::steady_clock::now();
            if (GetRevenueInfosEx(infos.get(), "", view, chooser) != 0) {
                std::string id;
                if (!IsExistCompanyInOrvixportal(agent, id)) AddCompanyToOrvixportal(current.get());
            }
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            gv->GetUserConfig()->WriteUserValue("XNCJ", "EnterCompany", std::to_string(ms.count()));
            PortalSwitchCompany(agent->GetKJYWRBM());
            current->UpdateByKJYWRID();
            svcbase::LogMessage(svcbase::Format("*********End Update CompanyInfo = ID【%d】,税号【%s】,名称【%s】*********",
                                                current->GetKJYWRID(), current->GetKJYWRBM(), current->GetKJYWRMC()));
            current->SetNeedDownLoad(false);
            ok = true;
        } catch (...) {
            restore();
            throw;
        }
        restore();
        return 1;
    }) == 1;
}

int TDKDJManager::ChangeCompany(const std::string& code) {
    return Frame("ChangeCompany", -1, [&]() -> int {
        std::vector<svc::Ref<svc::IKjywrInfo>> records;
        if (!LoadAgentsByCode(code, true, records)) return -1;
        svc::Ref<svc::IKjywrInfo> found;
        for (auto& r : records)
            if (winsys::SameText(r->GetKJYWRBM(), code)) {
                found = r;
                break;
            }
        if (!found) {
            GetLastError()->SetErrorFmt(svc::err::kMessage, "纳税人识别号【%s】未在本机注册。", {code});
            return -1;
        }
        auto current = globalvars::GetKjywrInfo();
        current->SetKJYWRID(found->GetKJYWRID());
        if (current->UpdateByKJYWRID() != 0) {
            GetLastError()->Assign(current->GetErrorInfo().get());
            return -1;
        }
        std::string start;
        return InitSubApp(start, nullptr);
    });
}

void TDKDJManager::RefreshFrameCompanyInfo() {
    Frame("RefreshFrameCompanyInfo", -1, [&]() -> int {
        DoRefreshFrameCompanyInfo(nullptr);
        return 0;
    });
}

void TDKDJManager::DoRefreshFrameCompanyInfo(svc::IKjywrInfo* agent) {
    Frame("DoRefreshFrameCompanyInfo", -1, [&]() -> int {
        svc::Ref<svc::IKjywrInfo> a(agent);
        if (!a) a = globalvars::GetKjywrInfo();
        std::string caption;
        if (PortalRegionCode() != "31")
            caption = a->GetKJYWRMC() + "[" + a->GetKJYWRBM() + "]";
        else if (!winsys::Trim(a->GetDZBSZH()).empty())
            caption = a->GetKJYWRMC() + "[" + a->GetDZBSZH() + "]";
        if (a->GetFBMSBSFQY())
            caption = a->GetKJYWRMC() + "-" + a->GetBMMC() + "[" + a->GetKJYWRBM() + "-" + a->GetBMBH() + "]";
        if (!caption.empty()) globalvars::GetPlatformManager()->SetFrameCompanyCaption(caption, 1);
        return 0;
    });
}

bool TDKDJManager::IsExistCompanyInOrvixportal(svc::IKjywrInfo* agent, std::string& companyId) {
    return Frame("IsExistCompanyInOrvixportal", 0, [&]() -> int {
        std::vector<std::string> companies;
        if (!PortalCompanies(companies)) {
            GetLastError()->SetError(svc::err::kMessage, "获取门户注册企业信息失败");
            return 0;
        }
        for (const std::string& code : {agent->GetKJYWRBM(), agent->GetKJYWRBM_OLD()}) {
            if (code.empty()) continue;
            for (const auto& c : companies) {
                std::string qysbh = ParamValue(c, "QYSBH");
                if (qysbh.empty() || !winsys::SameText(qysbh, code)) continue;
                if (qysbh == code) {
                    companyId = agent->GetKJYWRBM();
                    return 1;
                }
                // The portal holds the number in another letter case: the
                // number is changed in place, the company keeps its ID.
                auto pm = globalvars::GetPlatformManager();
                std::string qyid = pm->GetQyidByNsrsbh(qysbh);
                std::string info = PortalCompanyInfo(qyid);
                if (!qyid.empty() && !info.empty())
                    pm->UpdatePortalCompany(qyid, globalvars::GetBaseFuncs()->SetParamValue(info, "QYSBH", agent->GetKJYWRBM()));
                companyId = agent->GetKJYWRBM();
                return 1;
            }
        }
        if (!RunsInTaxManagementApp()) return 0;
        std::string qydjxh, id;
        if (!PortalCurrentCompanyValues(qydjxh, id)) {
            svcbase::LogMessage("[TDKDJManager.IsExistCompanyInOrvixportal] 纳管中获取当前企业VO失败。");
            return 0;
        }
        if ((!agent->GetDJXH().empty() && winsys::SameText(qydjxh, agent->GetDJXH())) ||
            (qydjxh.empty() && !id.empty())) {
            companyId = id;
            return 1;
        }
        return 0;
    }) == 1;
}

bool TDKDJManager::AddCompanyToOrvixportal(svc::IKjywrInfo* agent) {
    return Frame("AddCompanyToOrvixportal", 0, [&]() -> int {
        std::string id, account;
        if (!DoReisteOrvixportal(id, account, agent->GetKJYWRBM(), agent->GetSBMS())) return 0;
        globalvars::GetGlobalVars()->WriteDKDJLog(
            svcbase::Format("门户新增企业：税号[%s]，企业ID[%s]", agent->GetKJYWRBM(), id));
        return 1;
    }) == 1;
}

bool TDKDJManager::DoReisteOrvixportal(std::string& companyId, std::string& account, const std::string& code,
                                       int mode) {
    return Frame("DoReisteOrvixportal", 0, [&]() -> int {
        std::string region = PortalRegionCode();
        if (region.empty()) {
            GetLastError()->SetError(svc::err::kMessage, "获取行政区划代码失败。");
            return 0;
        }
        std::string trimmed = winsys::Trim(code);
        std::string tail = trimmed.size() > 6 ? trimmed.substr(trimmed.size() - 6) : trimmed;
        auto add = [&] {
            companyId.clear();
            if (globalvars::GetPlatformManager()->AddPortalCompany("XZQHDM=" + region, code, trimmed, companyId) != 0) {
                GetLastError()->SetError(svc::err::kMessage, "新增企业信息失败。");
                svcbase::LogMessage("TDKDJManager.DoReisteOrvixportal 新增企业信息失败");
            }
        };
        bool platformZero = GetPlatformMode() == 0;
        if (platformZero) add();
        account = PortalCompanyInfo(companyId);
        if (account.empty()) {
            try {
                account.clear();
                if (globalvars::GetPlatformManager()->AddPortalTaxPerson("SyncType=2", "18888888888", companyId, "admin",
                                                                         "超级管理员", "", account) != 0) {
                    GetLastError()->SetError(svc::err::kMessage, "新增办税员信息失败。");
                    svcbase::LogMessage("TDKDJManager.DoReisteOrvixportal 新增办税员信息失败");
                    return 0;
                }
            } catch (const std::exception&) {
                svcbase::LogMessage("企业新增办税员信息失败。");
            }
        }
        if (!platformZero) add();
        if (mode == 0) globalvars::GetPlatformManager()->SyncPortalCompany(companyId, trimmed, "XZQHDM=" + region, tail);
        return 1;
    }) == 1;
}

int TDKDJManager::ThreeLicenseToOne(svc::IKjywrInfo* agent) {
    svcbase::LogMethodEnter("TDKDJManager.ThreeLicenseToOne");
    int result = -1;
    try {
        std::string account = globalvars::GetKjywrInfo()->GetDZBSZH();
        if (account.find('-') == std::string::npos) {
            agent->SetDZBSZH(agent->GetKJYWRBM());
        } else if (showFrmEditWSBS_) {
            result = showFrmEditWSBS_(agent);
        } else {
            svcbase::LogMessage("[TDKDJManager.ThreeLicenseToOne] FShowFrmEditWSBS is nil");
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TDKDJManager.ThreeLicenseToOne]") + e.what());
        GetLastError()->SetError(svc::err::kUnexpected, std::string("[TDKDJManager.SanlicenseToOne]") + e.what());
        result = -1;
    }
    svcbase::LogMethodLeave("TDKDJManager.SanlicenseToOne");
    return result;
}

void TDKDJManager::KeepPortalCompanyInStep(svc::IKjywrInfo* record, svc::IKjywrInfo* current) {
    std::string id, code;
    if (!IsExistCompanyInOrvixportal(record, id)) {
        AddCompanyToOrvixportal(record);
        code = record->GetKJYWRBM();
    } else {
        code = id;
    }
    if (PortalCurrentCompanyCode() != code && PortalSwitchCompany(code) != 0) {
        svcbase::LogMessage(
            svcbase::Format("TDKDJManager.DoSaveKjywrInfos 门户存在企业【%s】，但切换失败。", current->GetKJYWRBM()));
        GetLastError()->SetError(svc::err::kMessage, "切换企业信息失败，可能原因数据库异常，请联系服务提供商。");
    }
    if (PortalCurrentCompanyCode().empty()) {
        svcbase::LogMessage("TDKDJManager.DoSaveKjywrInfos 门户企业切换后 获取的纳税人识别号为空。");
        GetLastError()->SetError(svc::err::kMessage, "切换企业信息后纳税人识别号为空，可能原因数据库异常，请联系服务提供商。");
    }
}

}  // namespace helmforge
