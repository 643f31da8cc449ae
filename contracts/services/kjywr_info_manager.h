// IKjywrInfoManager: the withholding-agent manager: the list of agents with
// lookups, loading from the database, departments added to a company, and
// export and print of the company list. Implemented by the global services.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/column_infos.h"
#include "contracts/services/error_info.h"
#include "contracts/services/export_info.h"
#include "contracts/services/items.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/ui_service.h"

namespace svc {

// Agent records; codes compare without regard to the case of A-Z,
// identifiers exactly; searches answer the first match.
class IKjywrInfos : public virtual IItems {
public:
    static constexpr const char* kIID = "{05856CE9-1A45-47B5-8A97-F050A576687E}";
    virtual int GetTempCount() = 0;
    // out is left as it was when none matches.
    virtual void GetByKJYWRBM(const std::string& code, Ref<IKjywrInfo>& out) = 0;
    virtual void GetByKJYWRID(int id, Ref<IKjywrInfo>& out) = 0;
    virtual Ref<IKjywrInfo> Get(int index) = 0;   // std::out_of_range outside the list
    virtual void SetByKJYWRBM(const std::string& code, IKjywrInfo* info) = 0;
    virtual void SetByKJYWRID(int id, IKjywrInfo* info) = 0;
    virtual Ref<IKjywrInfo> First() = 0;           // std::out_of_range on an empty list
    virtual int IndexOf(IKjywrInfo* info) = 0;
    virtual void Insert(int index, IKjywrInfo* info) = 0;
    virtual Ref<IKjywrInfo> Last() = 0;            // std::out_of_range on an empty list
    virtual int Remove(IKjywrInfo* info) = 0;      // former index, -1 when absent
    virtual int IndexOfKJYWRID(int id) = 0;
    virtual int IndexOfKJYWRBM(const std::string& code) = 0;
};

class IKjywrInfoManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{B87C6B38-FDDC-4316-9C4F-FBF0D438FEB0}";
    // Every withholding agent, loaded on first use.
    virtual std::vector<Ref<IKjywrInfo>> GetKjywrInfoList() = 0;
    virtual int Init() = 0;
    // Reloads the agents; 0 or -1.
    virtual int LoadAllKjywrInfosByOrvixportal() = 0;

    // Each identifier of the list between quote texts, joined by separator.
    virtual std::string GetKJYWRIDText(const std::string& separator, const std::string& quote) = 0;
    virtual Ref<IColumnInfos> GetColumnInfos() = 0;
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual Ref<IKjywrInfo> GetKjywrInfo() = 0;
    virtual void SetKjywrInfo(IKjywrInfo* info) = 0;
    // The list; runs Init first until it has succeeded once.
    virtual Ref<IKjywrInfos> GetKjywrInfos() = 0;
    virtual void SetKjywrInfos(IKjywrInfos* infos) = 0;
    virtual int GetTempCount() = 0;
    virtual int GetIDCounter() = 0;
    virtual Ref<IKjywrInfo> NewKjywrInfo() = 0;
    virtual Ref<IKjywrInfo> NewKjywrInfoByID(int id) = 0;
    virtual Ref<IKjywrInfos> NewKjywrInfos() = 0;
    // Reloads the list from comma-separated identifiers; 0 or -1.
    virtual int LoadAllKjywrInfos(const std::string& ids) = 0;
    // Prints the records to a PDF through the print engine.
    virtual bool DoPrintObjects(IKjywrInfos* infos) = 0;
    // File type 0 text table, 1 workbook (.xlsx); 0 exported, -1 not.
    virtual int ExportObjects(IExportInfo* info, IProgressView* progress) = 0;
    virtual int LoadAllKjywrInfosByDKDJ(Ref<IKjywrInfos>& infos, const std::string& code, bool onlyValid) = 0;
    // Largest KJYWRID of KJYWRXXBMFB; -1 when none or the query failed.
    virtual int GetMaxKJYWRID() = 0;
    virtual void ExistKjywrByKJYWRBMAndBMBH(const std::string& code, const std::string& bmbh, bool byDepartment,
                                            Ref<IKjywrInfo>& out) = 0;
    // Adds a department row to a company, in one transaction; 0 or -1.
    virtual int addBMInfo(const std::string& code, const std::string& bmbh, const std::string& bmmc) = 0;
};

}  // namespace svc
