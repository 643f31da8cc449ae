// TJMXXManager: the reductions of the income rows. Init builds the month's
// snapshots of the income rows that carry a reduction (JMSXLSB) or a treaty
// reduction (SSXDSXLSB); the loaders join them with the detail tables
// (KJSDSJMSXB, TSHYJMSXB for "0106") and the treaty table SSXDSXB; checks,
// totals, saves, import and export follow. Preparation and loading work on
// the current withholding agent's rows, or on every agent's after an Init
// with "AllCompany=1" until the next Init; every value is bound.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/db_mechanism.h"
#include "contracts/services/deduction_managers.h"
#include "platform/dormath/dormath.h"
#include "subapp/services/svcbase/business_object.h"

namespace tallyforge {

class TJMXXManager : public svcbase::TBusinessObject, public virtual svc::IJMXXManager {
    SVC_CLASS(TJMXXManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IJMXXManager)
public:
    TJMXXManager();

    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    int Init(const std::string& sdyf, const std::string& params) override;
    svc::Ref<svc::IJMSXItem> NewJMSXItem() override;
    svc::Ref<svc::IJMSXItems> NewJMSXItems() override;
    svc::Ref<svc::ISSXDItem> NewSSXDItem() override;
    svc::Ref<svc::ISSXDItems> NewSSXDItems() override;
    int LoadFilledJMSX(const std::string& sdyf, svc::Ref<svc::IJMSXItems>& items, const std::string& bblb,
                       svc::IProgressView* progress) override;
    int LoadUnFilledJMSX(const std::string& sdyf, svc::Ref<svc::IJMSXItems>& items, const std::string& bblb,
                         svc::IProgressView* progress) override;
    int LoadAllJMSXBySDYF(const std::string& sdyf, svc::Ref<svc::IJMSXItems>& items, const std::string& bblb,
                          svc::IProgressView* progress) override;
    int LoadNeedDelJMSX(const std::string& sdyf, svc::Ref<svc::IJMSXItems>& items, const std::string& bblb,
                        svc::IProgressView* progress) override;
    int LoadFilledSSXD(const std::string& sdyf, svc::Ref<svc::ISSXDItems>& items, const std::string& bblb,
                       svc::IProgressView* progress) override;
    int LoadUnFilledSSXD(const std::string& sdyf, svc::Ref<svc::ISSXDItems>& items, const std::string& bblb,
                         svc::IProgressView* progress) override;
    int LoadAllSSXD(const std::string& sdyf, svc::Ref<svc::ISSXDItems>& items, const std::string& bblb,
                    svc::IProgressView* progress) override;
    int LoadNeedDelSSXD(const std::string& sdyf, svc::Ref<svc::ISSXDItems>& items, const std::string& bblb,
                        svc::IProgressView* progress) override;
    int LoadAllData(const std::string& sdyf, svc::Ref<svc::IJMSXItems>& jmsxItems,
                    svc::Ref<svc::ISSXDItems>& ssxdItems, const std::string& bblb,
                    svc::IProgressView* progress) override;
    int SaveJMSX(svc::IJMSXItem* item) override;
    int SaveSSXD(svc::ISSXDItem* item) override;
    int DeleteUseLessData(const std::string& sdyf) override;
    int JMSXHJ(const std::string& sdyf, svc::Ref<svc::IStringList>& lines, const std::string& bblb) override;
    int SSXDHJ(const std::string& sdyf, svc::Ref<svc::IStringList>& lines, const std::string& bblb) override;
    bool CheckFilled(const std::string& sdyf, const std::string& bblb) override;
    int ExportObjects(svc::IJMSXItems* jmsxItems, svc::ISSXDItems* ssxdItems, const std::string& fileName,
                      const std::string& bblb) override;
    void JMXXSDYFList(svc::Ref<svc::IStringList>& months) override;
    svc::Ref<svc::IJMRecord> NewJMRecord() override;
    svc::Ref<svc::IJMRecords> NewJMRecords() override;
    int LoadAllRecord(const std::string& sdyf, svc::Ref<svc::IJMRecords>& records, const std::string& bblb,
                      svc::IProgressView* progress) override;
    int SaveJMSX(svc::IJMRecord* record) override;
    int Verify(svc::IJMRecord* record) override;
    int LoadAllJMSX(svc::IJMSXQueryCondition* condition, svc::Ref<svc::IJMSXItems>& items, const std::string& bblb,
                    svc::IProgressView* progress) override;
    svc::Ref<svc::IJMSXQueryCondition> NewJMSXQueryCondition() override;
    int LoadJMSX(svc::IJMSXQueryCondition* condition, svc::Ref<svc::IJMSXItems>& items,
                 svc::IProgressView* progress) override;
    int SSXDHJ_SJ(const std::string& sdyf, svc::Ref<svc::IStringList>& lines, const std::string& bblb) override;
    int SaveJMSXItems(svc::IJMRecords* records, svc::IProgressView* progress) override;
    void VerifyJMRecords(svc::Ref<svc::IJMRecords>& records, std::string& msg) override;
    void GetSDXMMC(svc::IJMRecord* record, std::string& name) override;
    int SaveJMRecords(svc::Ref<svc::IJMRecords>& records, const std::string& params) override;
    int ImportJMSXsFromFile(const std::string& fileName, svc::Ref<svc::IJMRecords>& records0603,
                            svc::Ref<svc::IJMRecords>& records0611, svc::IProgressView* progress) override;
    int ExportTemplate(const std::string& templateFile, const std::string& targetFile,
                       svc::IProgressView* progress) override;
    bool CheckJMXXExist(const std::string& sdxm) override;
    bool CheckJMXXExist(const std::string& sdxm, const std::string& tableName) override;

    // Internal steps, public for the tests.
    int AddDefualtJMRecord(const std::string& sdyf, bool allCompany);
    int DoVerifyJMRecords(svc::Ref<svc::IJMRecords>& records, std::string& msg);
    int DOGetJMSXLSBItems(svc::Ref<svc::IJMSXItems>& items, svc::IProgressView* progress);
    int DODeleteJMSXItems(svc::IJMSXItems* items);
    int DoDeleteJMSXItem(svc::IJMSXItem* item);
    int DoDeleteSSXDItems(svc::ISSXDItems* items);
    int DoDeleteSSXDItem(svc::ISSXDItem* item);
    bool DoCheckSSXDItemExist(svc::ISSXDItem* item);
    // Distinct "a|b|c" lines of the named values (item, else its taxpayer),
    // in order of first appearance; items with an empty value left out.
    std::vector<std::string> DoGetJMSXCodeList(svc::IJMSXItems* items, const std::vector<std::string>& names);
    std::vector<std::string> DoGetSSXDCodeList(svc::ISSXDItems* items, const std::vector<std::string>& names);
    // The detail table of an income item: TSHYJMSXB for "0106", else KJSDSJMSXB.
    static std::string DetailTableOf(const std::string& sdxm);
    // The month and the agents the last Init prepared ("" before any).
    const std::string& PreparedMonth() const { return preparedMonth_; }

private:
    enum class JmxxLoadKind { All, Filled, UnFilled };
    int LoadJMSXKind(JmxxLoadKind kind, const std::string& sdyfQ, const std::string& sdyfZ,
                     svc::IJMSXQueryCondition* condition, svc::Ref<svc::IJMSXItems>& items, const std::string& bblb,
                     svc::IProgressView* progress, const char* method);
    int LoadSSXDKind(JmxxLoadKind kind, const std::string& sdyf, svc::Ref<svc::ISSXDItems>& items,
                     const std::string& bblb, const char* method);
    int DOGetJMSXItemsByQuery(dormath::IDBQuery* query, svc::IJMSXItems* items, svc::IProgressView* progress);
    int DoGetSSXDItemsByQuery(dormath::IDBQuery* query, svc::ISSXDItems* items, svc::IProgressView* progress);
    int DOLoadNeedDelJMSX(const std::string& table, const std::string& sdyf, svc::IJMSXItems* items,
                          const char* failText);
    bool IsExcludedByCondition(svc::IJMSXItem* item, svc::IJMSXQueryCondition* condition);
    // True when the snapshot holds the current agent's rows of that month.
    bool IsPrepared(const std::string& sdyf);
    // The snapshot exists and the reduction dictionary is in force.
    bool SnapshotUsable(const char* table);
    int DoSaveJMSXRecord(svc::IJMRecord* record);
    bool JmxxDetailsExist(const std::string& sdxm, const std::string& tableName, bool positiveOnly);
    void ReportChange(const std::string& table, const std::string& sdyf);
    int Fail(const std::string& method, const std::exception& e);
    int CurrentAgent();
    // The company condition on column: " 1=1 " for every agent, else the
    // column bound to the current agent (appended to p).
    std::string CompanyFilter(const char* column, dormath::Params& p);

    svc::Ref<svc::IErrorInfo> error_;
    std::string preparedMonth_;
    bool preparedAll_ = false;
    // Set by every Init from its "AllCompany" key; the later loaders follow it.
    bool AllCompany = false;
    int preparedAgent_ = -1;
};

}  // namespace tallyforge
