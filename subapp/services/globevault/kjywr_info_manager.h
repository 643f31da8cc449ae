// TKjywrInfoManager: the withholding-agent manager: the list of agents read
// from the company and department tables, lookups, departments added to a
// company in one transaction, and export and print of the company list.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/kjywr_info_manager.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/items.h"

namespace globevault {

class TKjywrInfos : public svcbase::TItems, public virtual svc::IKjywrInfos {
public:
    int GetTempCount() override;
    void GetByKJYWRBM(const std::string& code, svc::Ref<svc::IKjywrInfo>& out) override;
    void GetByKJYWRID(int id, svc::Ref<svc::IKjywrInfo>& out) override;
    svc::Ref<svc::IKjywrInfo> Get(int index) override;
    void SetByKJYWRBM(const std::string& code, svc::IKjywrInfo* info) override;
    void SetByKJYWRID(int id, svc::IKjywrInfo* info) override;
    svc::Ref<svc::IKjywrInfo> First() override;
    int IndexOf(svc::IKjywrInfo* info) override;
    void Insert(int index, svc::IKjywrInfo* info) override;
    svc::Ref<svc::IKjywrInfo> Last() override;
    int Remove(svc::IKjywrInfo* info) override;
    int IndexOfKJYWRID(int id) override;
    int IndexOfKJYWRBM(const std::string& code) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

class TKjywrInfoManager : public svcbase::TBusinessObject, public virtual svc::IKjywrInfoManager {
    SVC_CLASS(TKjywrInfoManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IKjywrInfoManager)
public:
    TKjywrInfoManager();

    std::vector<svc::Ref<svc::IKjywrInfo>> GetKjywrInfoList() override;
    int Init() override;
    int LoadAllKjywrInfosByOrvixportal() override;
    std::string GetKJYWRIDText(const std::string& separator, const std::string& quote) override;
    svc::Ref<svc::IColumnInfos> GetColumnInfos() override { return columns_; }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    svc::Ref<svc::IKjywrInfo> GetKjywrInfo() override { return info_; }
    void SetKjywrInfo(svc::IKjywrInfo* info) override { info_ = svc::Ref<svc::IKjywrInfo>(info); }
    svc::Ref<svc::IKjywrInfos> GetKjywrInfos() override;
    void SetKjywrInfos(svc::IKjywrInfos* infos) override { infos_ = svc::Ref<svc::IKjywrInfos>(infos); }
    int GetTempCount() override { return infos_ ? infos_->GetTempCount() : 0; }
    int GetIDCounter() override;
    svc::Ref<svc::IKjywrInfo> NewKjywrInfo() override;
    svc::Ref<svc::IKjywrInfo> NewKjywrInfoByID(int id) override;
    svc::Ref<svc::IKjywrInfos> NewKjywrInfos() override;
    int LoadAllKjywrInfos(const std::string& ids) override;
    bool DoPrintObjects(svc::IKjywrInfos* infos) override;
    int ExportObjects(svc::IExportInfo* info, svc::IProgressView* progress) override;
    int LoadAllKjywrInfosByDKDJ(svc::Ref<svc::IKjywrInfos>& infos, const std::string& code, bool onlyValid) override;
    int GetMaxKJYWRID() override;
    void ExistKjywrByKJYWRBMAndBMBH(const std::string& code, const std::string& bmbh, bool byDepartment,
                                    svc::Ref<svc::IKjywrInfo>& out) override;
    int addBMInfo(const std::string& code, const std::string& bmbh, const std::string& bmmc) override;

    // The text of a record's column named by its caption (export and print).
    std::string GetColumnText(svc::IKjywrInfo* info, const std::string& caption);

private:
    int LoadColumnInfos();
    int ExportText(const std::vector<svc::Ref<svc::IKjywrInfo>>& items, const std::vector<svc::Ref<svc::IColumnInfo>>& cols,
                   const std::string& fileName, svc::IProgressView* progress);
    int ExportWorkbook(const std::vector<svc::Ref<svc::IKjywrInfo>>& items,
                       const std::vector<svc::Ref<svc::IColumnInfo>>& cols, const std::string& fileName,
                       svc::IProgressView* progress);

    svc::Ref<svc::IColumnInfos> columns_;
    svc::Ref<svc::IErrorInfo> error_;
    bool inited_ = false;
    svc::Ref<svc::IKjywrInfo> info_;
    svc::Ref<svc::IKjywrInfos> infos_;
};

}  // namespace globevault
