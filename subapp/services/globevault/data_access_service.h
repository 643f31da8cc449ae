// TDataAccessService: the declaration host service. Report data is built
// through the report service of the tax item module; declarations travel
// to the acceptance server as action 6012 (a zip of the report XML) and
// their feedback is polled with the serial kept in SBFSJLB before each send;
// an accepted one is voided through action 6013.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/data_access.h"
#include "subapp/services/svcbase/business_object.h"

namespace globevault {

// Server result codes the declaration side tells apart (our desk's codes;
// docs/declaration_package.md).
namespace declare_code {
inline constexpr int kReceived = 7001;     // declaration taken, feedback later
inline constexpr int kProcessing = 7002;   // feedback not ready yet
inline constexpr int kUnknownRequest = 7004;  // no declaration with that serial
inline constexpr int kMustUpgrade = 8001;  // the program is too old to declare
inline constexpr int kUnknownSerial = 9002;  // no sending with that serial (YBLSH)
}  // namespace declare_code

class TDeclareParam : public svcbase::TBusinessObject, public virtual svc::IDeclareParam {
    SVC_CLASS(TDeclareParam, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IDeclareParam)
public:
    int GetSBFS() override { return sbfs_; }
    void SetSBFS(int v) override { sbfs_ = v; }
    int GetFKFS() override { return fkfs_; }
    void SetFKFS(int v) override { fkfs_ = v; }
    std::string GetFKFilePath() override { return path_; }
    void SetFKFilePath(const std::string& v) override { path_ = v; }

private:
    int sbfs_ = 0, fkfs_ = 0;
    std::string path_;
};

class TGenerateReportData : public svcbase::TBusinessObject, public virtual svc::IGenerateReportData {
    SVC_CLASS(TGenerateReportData, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IGenerateReportData)
public:
    TGenerateReportData();
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    int CheckReportData(svc::IDeclareInfo* record, std::vector<std::string>& withoutIncome,
                        svc::IProgressView* progress, std::vector<std::string>& erroneousRows) override;
    int GenerateReportData(svc::IDeclareInfo* record, svc::IProgressView* progress) override;

private:
    svc::Ref<svc::IErrorInfo> error_;
};

class TDeclareFeedback : public svcbase::TBusinessObject, public virtual svc::IDeclareFeedback {
    SVC_CLASS(TDeclareFeedback, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IDeclareFeedback)
public:
    TDeclareFeedback();
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    svc::Ref<svc::IDeclareParam> NewDeclareParam() override;
    int Declare(svc::IDeclareParam* param, svc::IDeclareInfos* records, svc::IProgressView* progress) override;
    int GetFeedback(svc::IDeclareParam* param, svc::IDeclareInfos* records, svc::IProgressView* progress) override;
    int InvalidExported(svc::IDeclareInfos* records, int reserved) override;

private:
    int DeclareOne(svc::IDeclareInfo* record);
    int ExportOne(svc::IDeclareInfo* record, const std::string& file);
    int FeedbackOne(svc::IDeclareInfo* record);
    // The office's feedback file applied to the exported record of the
    // list it answers; refused when it answers none.
    int MediumFeedback(svc::IDeclareInfos* records, const std::string& file);
    svc::Ref<svc::IErrorInfo> error_;
};

class TAmendDeclare : public svcbase::TBusinessObject, public virtual svc::IAmendDeclare {
    SVC_CLASS(TAmendDeclare, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IAmendDeclare)
public:
    TAmendDeclare();
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    bool CanAmend(svc::IDeclareInfo* record) override;
    bool CanRevokeAmend(svc::IDeclareInfo* record) override;
    int StartAmend(svc::IDeclareInfo* record, svc::IProgressView* progress) override;
    int RevokeAmend(svc::IDeclareInfo* record, svc::IProgressView* progress) override;
    bool CanInvalid(svc::IDeclareInfo* record) override;
    bool Invalid(svc::IDeclareInfo* record, svc::IProgressView* progress) override;
    bool IsInvalidPending(svc::IDeclareInfo* record) override;

private:
    svc::Ref<svc::IErrorInfo> error_;
};

class TSolidifyService : public svcbase::TBusinessObject, public virtual svc::ISolidifyService {
    SVC_CLASS(TSolidifyService, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ISolidifyService)
public:
    TSolidifyService();
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    bool NeedSolidify(const std::string& month) override;
    int SolidifyData(svc::IDeclareInfos* records, svc::IProgressView* progress) override;

private:
    svc::Ref<svc::IErrorInfo> error_;
};

class TDataAccessService : public svcbase::TBusinessObject, public virtual svc::IDataAccessService {
    SVC_CLASS(TDataAccessService, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IDataAccessService)
public:
    TDataAccessService();
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    int PrintDeclareInfos(svc::IDeclareInfos* records, int kind, svc::IProgressView* progress) override;
    svc::Ref<svc::IGenerateReportData> GetGenerateReportData() override;
    svc::Ref<svc::IAmendDeclare> GetAmendDeclare() override;
    svc::Ref<svc::IDeclareFeedback> GetDeclareFeedback() override;
    svc::Ref<svc::ISolidifyService> GetSolidifyService() override;

private:
    svc::Ref<svc::IErrorInfo> error_;
    svc::Ref<svc::IGenerateReportData> generate_;
    svc::Ref<svc::IAmendDeclare> amend_;
    svc::Ref<svc::IDeclareFeedback> feedback_;
    svc::Ref<svc::ISolidifyService> solidify_;
};

// ---- shared by the units of the service ---------------------------------

// The report rows of the record's month as the package's XML files
// ("SBZB.xml" the record's head, "KJSDSBGB.xml" the rows), written 0600
// into folder; the paths in order. Raises with the user text on failure.
std::vector<std::string> WriteDeclarePackageFiles(svc::IDeclareInfo* record, const std::string& folder);

// The lower-case MD5 of the report rows' XML as the package carries them.
std::string DeclaredDataDigest(svc::IDeclareInfo* record);

// The current withholding agent's id; raises when there is none.
int64_t DeclareAgentId();

// What went wrong with an exchange whose answer is unknown, by the network
// manager's code (an HTTP status, a transport failure, -1 for an answer that
// could not be read), as the start of a sentence ending in "，".
std::string ExchangeFaultCause(int code);

// What is about to be done with a declaration record.
enum class DeclareStep { Generate, Send, Export };
// Why the step may not be done now, decided from the record's stored row,
// its detail rows and its sendings, never from the caller's object, which
// may be older than the last sending; empty when it may. Raises when the
// tables cannot be read.
std::string DeclareRefusal(svc::IDeclareInfo* record, DeclareStep step);

// Whether the record has a void in process (answer unknown or taken by the
// server); an unreadable table counts as pending.
bool DeclareVoidPending(svc::IDeclareInfo* record);
// Asks for the result of the record's void in process (6013 feedback) and
// applies it: 0 when the server answered with success or "in process".
int InvalidFeedbackOne(svc::IErrorInfo* error, svc::IDeclareInfo* record);

}  // namespace globevault
