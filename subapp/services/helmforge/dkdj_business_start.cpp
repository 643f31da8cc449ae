// The withholding-system manager's business start of a company (taxpayers,
// dictionaries, the month's SB0603 record, item managers reset) and its
// change to another income month. A month change that fails part-way
// leaves the database and the declaration state as they were before it.
#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/company_access.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/tax_links.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/host_accessors.h"
#include "subapp/services/svcbase/owned_transaction.h"

namespace helmforge {
namespace {

// The month's declaration record of the report; 0 created, -1 not.
int BusinessCreateDeclareRecord(const std::string& month, const std::string& report) {
    auto gv = globalvars::GetGlobalVars();
    auto sb = gv->GetSBInfo();
    if (gv->GetSysConfig()->GetConnectedBIMS()) return sb->CreateBIMSDeclareInfo(month, 0) == 0 ? 0 : -1;
    auto record = sb->NewDeclareInfos()->MakeDeclareInfo(report, 0, 1, month, "", "");
    if (!record) return -1;
    if (auto agent = gv->GetKjywrInfo()) record->SetKJYWRID(agent->GetKJYWRID());
    return sb->SaveDeclareInfo(record.get(), false, nullptr) == 0 ? 0 : -1;
}

// The taxpayer manager started afresh for the current company.
int BusinessStartTaxpayers(svc::ITaxNsrManager* nsr, int option, svc::IProgressView* view) {
    nsr->Clear();
    return nsr->Init(option, view);
}

}  // namespace

int TDKDJManager::InitDKDJBusinessInfo(int option, svc::IProgressView* progress) {
    return Frame("InitDKDJBusinessInfo", -1, [&] {
        svc::Ref<svc::IProgressView> view = svcbase::ProgressOrDefault(progress);
        if (Init_SBInfo() != 0) return -1;
        auto gv = globalvars::GetGlobalVars();
        auto sb = gv->GetSBInfo();
        if (gv->GetStartType() == "0") WriteCompanyDebugBlock();
        svc::Ref<svc::ITaxNsrManager> nsr = TaxNsrManager();
        if (BusinessStartTaxpayers(nsr.get(), option, view.get()) != 0) {
            Err().Assign(nsr->GetLastError().get());
            return -1;
        }
        auto all = nsr->GetAllNsrItems();
        if (!all || all->GetCount() == 0) {
            // Without taxpayers of the month the change records start at it.
            nsr->ChangeBLSDYF(sb->GetSDYF());
            if (BusinessStartTaxpayers(nsr.get(), option, view.get()) != 0) {
                Err().Assign(nsr->GetLastError().get());
                return -1;
            }
        }
        if (svc::Ref<svc::ICodeDictService> dicts = GetCodeDictService()) dicts->UpdateAllDict(0);
        const std::string month = sb->GetSDYF();
        svc::Ref<svc::IDeclareInfos> records = sb->GetDeclareInfos();
        svc::Ref<svc::IDeclareInfo> record = records ? records->FindDeclareInfo(month, "SB0603") : nullptr;
        if (!record) {
            record = records->MakeDeclareInfo("SB0603", 0, 1, month, "", "");
            if (auto agent = gv->GetKjywrInfo()) record->SetKJYWRID(agent->GetKJYWRID());
            if (sb->SaveDeclareInfo(record.get(), false, nullptr) != 0) {
                Err().SetError(1, "保存申报信息错误");
                return -1;
            }
            records->Add(record.get());
        }
        sb->SetCurDeclareInfo(record.get());
        auto tax = GetTaxService();
        for (auto& manager : tax->GetTaxItemManagers())
            if (manager) manager->ResetManager();
        for (auto manager : {tax->GetTaxTDHYManager(), tax->GetTaxXSGManager()})
            if (manager) manager->ResetManager();
        return 0;
    });
}

int TDKDJManager::ChangeSDYF(const std::string& month, const std::string& report) {
    return Frame("ChangeSDYF", -1, [&] {
        auto sb = globalvars::GetSBInfo();
        auto self = GetDKDJManagerOrNone();
        svc::IDKDJManager* manager = self ? self.get() : static_cast<svc::IDKDJManager*>(this);
        if (manager->SetSDYF(month, report, nullptr, "") == 0) {
            sb->RefreshDeclareInfos();
            return 0;
        }
        auto con = globalvars::GetDKDJConnection();
        svc::Ref<svc::ITaxNsrManager> nsr = TaxNsrManager();
        bool done = false;
        {
            // The taxpayers' month and the new record stand or fall together.
            svcbase::TOwnedTransaction tx(con.get(), "TDKDJManager.ChangeSDYF");
            if (nsr->ChangeBLSDYF(month) != 0) {
                Err().SetError(1, "更新纳税人所得月份失败！");
            } else if (BusinessCreateDeclareRecord(month, report) != 0) {
                Err().SetError(1, "创建申报记录失败！");
            } else {
                sb->RefreshDeclareInfos();
                svc::Ref<svc::IProgressView> view = globalvars::GetUIService()->NewProgressView();
                if (manager->SetSDYF(month, report, view.get(), "") != 0) {
                    Err().SetError(1, "修改系统所得月份失败！");
                } else {
                    tx.Commit();
                    done = true;
                }
            }
        }
        sb->RefreshDeclareInfos();
        if (!done) {
            // The taxpayers' change records reload from the restored tables.
            try {
                if (nsr->GetAllNsrItems()) BusinessStartTaxpayers(nsr.get(), 0, nullptr);
            } catch (const std::exception&) {
                // Never loaded: nothing to reload.
            }
            return -1;
        }
        return 0;
    });
}

}  // namespace helmforge
