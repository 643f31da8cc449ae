// IDataAccessService: the host's declaration service the declaration views
// hand records to: report-data checks and generation, network and medium
// declaration with feedback, correction and void, signing, and printing.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/declare_info.h"
#include "contracts/services/error_info.h"
#include "contracts/services/interface.h"
#include "contracts/services/ui_service.h"

namespace svc {

// Integer results: 0 success, -1 failure with the text in GetLastError().
// An error code 2 (err::kReportFile) means the message is the path of a
// report file the caller shows and then deletes. A null progress view is
// allowed everywhere.

class IGenerateReportData : public virtual IInterface {
public:
    static constexpr const char* kIID = "{A6578545-ABA7-4737-9386-A16578ABFE43}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    // Taxpayers of the month without any income row ("证照类型[…] 证照号码[…]
    // 姓名[…]" lines) and income rows that fail their verification (the same,
    // then " 原因：" and the reason, or " 状态为[非正常] 存在[所得项目]收入"
    // for a taxpayer no longer normal); -1 when the check cannot run or a row
    // is wrong.
    virtual int CheckReportData(IDeclareInfo* record, std::vector<std::string>& withoutIncome,
                                IProgressView* progress, std::vector<std::string>& erroneousRows) = 0;
    // Builds the report rows of the record's month and category and marks
    // the record generated (SBBZ 1, detail rows GXBZ 0).
    virtual int GenerateReportData(IDeclareInfo* record, IProgressView* progress) = 0;
};

class IAmendDeclare : public virtual IInterface {
public:
    static constexpr const char* kIID = "{9CC4E318-10DB-4BFB-92D9-596727D0DED0}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual bool CanAmend(IDeclareInfo* record) = 0;
    virtual bool CanRevokeAmend(IDeclareInfo* record) = 0;
    virtual int StartAmend(IDeclareInfo* record, IProgressView* progress) = 0;   // 0 success
    virtual int RevokeAmend(IDeclareInfo* record, IProgressView* progress) = 0;  // 0 success
    virtual bool CanInvalid(IDeclareInfo* record) = 0;
    virtual bool Invalid(IDeclareInfo* record, IProgressView* progress) = 0;     // true success
    virtual bool IsInvalidPending(IDeclareInfo* record) = 0;
};

// How one declaration travels: way 0 network, 1 medium (an exported file).
class IDeclareParam : public virtual IInterface {
public:
    static constexpr const char* kIID = "{8EF19B81-B747-40BC-96AA-08A25C1BB736}";
    virtual int GetSBFS() = 0;   // declaration way
    virtual void SetSBFS(int v) = 0;
    virtual int GetFKFS() = 0;   // feedback way
    virtual void SetFKFS(int v) = 0;
    // Medium declaration: the file written; medium feedback: the file read.
    virtual std::string GetFKFilePath() = 0;
    virtual void SetFKFilePath(const std::string& v) = 0;
};

class IDeclareFeedback : public virtual IInterface {
public:
    static constexpr const char* kIID = "{CFDD4E07-0EEC-45A9-A1FC-8D08109AB53E}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual Ref<IDeclareParam> NewDeclareParam() = 0;   // network both ways
    virtual int Declare(IDeclareParam* param, IDeclareInfos* records, IProgressView* progress) = 0;
    virtual int GetFeedback(IDeclareParam* param, IDeclareInfos* records, IProgressView* progress) = 0;
    // Takes back a medium declaration that was exported but never sent;
    // non-zero on failure.
    virtual int InvalidExported(IDeclareInfos* records, int reserved) = 0;
};

// Signing (fixing) a month's declared data.
class ISolidifyService : public virtual IInterface {
public:
    static constexpr const char* kIID = "{A3D7BB9C-F75E-45B4-BD03-10F9E04F29C9}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual bool NeedSolidify(const std::string& month) = 0;   // "YYYYMM"
    virtual int SolidifyData(IDeclareInfos* records, IProgressView* progress) = 0;   // 0 success
};

class IDataAccessService : public virtual IInterface {
public:
    static constexpr const char* kIID = "{99F0D130-E561-4C1E-914F-3E796CAB6E79}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    // kind 1: the declaration summary of each record; -1 on failure.
    virtual int PrintDeclareInfos(IDeclareInfos* records, int kind, IProgressView* progress) = 0;
    virtual Ref<IGenerateReportData> GetGenerateReportData() = 0;
    virtual Ref<IAmendDeclare> GetAmendDeclare() = 0;
    virtual Ref<IDeclareFeedback> GetDeclareFeedback() = 0;
    virtual Ref<ISolidifyService> GetSolidifyService() = 0;
};

// Texts the declaration views look for in the answers.
namespace declare_text {
inline constexpr const char* kReceived = "[7001]";
inline constexpr const char* kUserCancelled = "用户取消了申报。";
inline constexpr const char* kMustUpgrade =
    "当前系统版本过低，您必须升级后才能进行申报，点击【确定】按钮后获取升级相关帮助！";
}  // namespace declare_text

}  // namespace svc
