// The taxpayer manager's exchanges with the tax authority (person declaration
// J063 and its feedback J064, registration lookup J057, identity results J075),
// its pre-declaration checks, and its batch changes and state upkeep.
// Implemented by Payerforge's TTaxNsrManager beside ITaxNsrManager: ask the
// taxpayer manager for these interfaces with svc::QueryIntf.
#pragma once
#include <string>

#include "contracts/services/error_info.h"
#include "contracts/services/interface.h"
#include "contracts/services/nsr_items.h"
#include "contracts/services/ui_service.h"

namespace svc {

// Results: 0 success, -1 failure with the reason in the manager's error list
// (ITaxNsrManager::GetLastError). Error code 2 means the error text names a
// report file (GBK text, as the other report files) the views show; code 1
// a message for the user.
class ITaxNsrDeclare : public virtual IInterface {
public:
    static constexpr const char* kIID = "{5C0E7A1D-93B4-4E62-8F17-2D6B40A9C3E5}";
    // Sends the persons (J063) and marks them and a new NSRJCXXSBB row as
    // awaiting feedback. Progress may be nullptr.
    virtual int DeclareNSRJCXX(INsrItems* items, IProgressView* progress) = 0;
    // The three rules every person must pass before it is sent; messages
    // gets one CR LF line per failed rule.
    virtual int CheckDataBeforeDeclare(INsrItems* items, std::string& messages) = 0;
    // Builds the J063 JSON text and fills the request record; false on failure.
    virtual bool BulidNsrJCXXJson(std::string& json, INsrItems* items, INSRSBItem* request) = 0;
    // mode 1 inserts the rows, mode 2 updates them (current agent's rows only).
    virtual int SaveNsrSBInfo(INSRSBItems* requests, int mode) = 0;
    virtual Ref<INSRSBItems> NewNsrSBItems() = 0;

    // Asks J064 for every pending request of the current agent and applies
    // the answers.
    virtual int FeedBackNSRJCXX(IProgressView* progress) = 0;
    // The pending requests (SBZT 1) of the current agent; list is made when empty.
    virtual int LoadNsrSBInfo(Ref<INSRSBItems>& list) = 0;
    // Applies one answer document (Base64 taxML); messages collects the report.
    virtual int DealWithNSRXXFKWJ(INSRSBItem* request, const std::string& data, std::string& messages) = 0;
    // Withdraws a request: its persons back to SBZT 0, the request to 4.
    virtual void DoNsrXXTJSB(INSRSBItem* request) = 0;

    // J057 for one person: 0 when exactly one registered person was found
    // (item's NSRSBH set). The text argument is not used.
    virtual int SearchNSRInfo(INsrItem* item, const std::string& unused, IProgressView* progress) = 0;
    // J057 for each person of abnormal identity numbers; found persons get
    // the tag parameter "sfbmd" = "Y". 0 when all were found.
    virtual int VerifySFZYCRYInfo(INsrItems* items, IProgressView* progress) = 0;
    // J075 with the persons' registration numbers; stores the answer.
    virtual int GetIdentityVerifyResult(INsrItems* items, IProgressView* progress) = 0;

    // Pre-declaration checks: 0 nothing to report (or switched off), -1 a
    // report file (error code 2) or an error.
    virtual int CheckErrorData() = 0;
    virtual int CheckWarningData() = 0;
    virtual int CheckErrorData_CZTF() = 0;
    virtual int CheckWarningData_CZTF() = 0;
};

// Batch changes of stored taxpayers and the state kept in step with them.
class ITaxNsrBatch : public virtual IInterface {
public:
    static constexpr const char* kIID = "{A7D3F24B-1E58-4C09-B6A2-7F0C93E1D846}";
    // Sets one property for every taxpayer of the list (job numbers GH are
    // numbered on); 0 or -1. unused is not read.
    virtual int PLXGSX(INsrItems* items, const std::string& propName, const std::string& value, int unused,
                       IProgressView* progress) = 0;
    virtual int UpdateNSRZDYItems(INSRDYSXBItems* items) = 0;
    // Taxpayers whose earliest change record lies in the current income month.
    virtual int GetNewNsrCount() = 0;
    virtual bool CheckExistMxData(INsrItem* item, const std::string& month) = 0;
    virtual bool CheckIsDeclared(INsrItem* item) = 0;
    // Stamps the taxpayers (of the current agent only) with a request number.
    virtual int UpdateWYSBH(INsrItems* items, const std::string& wysbh, IInterface* unused) = 0;
    virtual int UpdateGXBZByWYSBH(const std::string& wysbh, int gxbz, IInterface* unused) = 0;
    // Taxpayers matched by the pasted text, filtered by "IsForeigner" of params.
    virtual int LoadDataByClipboard(INsrItems* dest, const std::string& params, IProgressView* progress) = 0;
};

}  // namespace svc
