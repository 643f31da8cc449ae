// INetManager: a network manager of one server kind (the acceptance server,
// the JSON services, the tax-risk platform), with the records of one
// exchange: INetInfo, its two heads IHttpHead and its file lists.
#pragma once
#include <functional>
#include <string>

#include "contracts/services/error_info.h"
#include "contracts/services/interface.h"

namespace svc {

// The error number of a failed HttpPost whose request went out and brought
// no answer that could be read (a time-out, a broken connection, a garbled
// answer): the server may hold the request. Other failures either never
// sent it or carry the server's own answer.
inline constexpr int kNetAnswerUnknown = 3;

// One file of a request or an answer: name without folder, full path.
class INetFileItem : public virtual IInterface {
public:
    static constexpr const char* kIID = "{3E0B7A52-8D1C-4F7E-9B61-5A2C7D40E913}";
    virtual std::string GetFileName() = 0;
    virtual std::string GetFilePath() = 0;
    virtual void SetFileName(const std::string& v) = 0;
    virtual void SetFilePath(const std::string& v) = 0;
};

class INetFileItems : public virtual IInterface {
public:
    static constexpr const char* kIID = "{9C4F21D8-6B3A-4E05-A7D2-1F8E6C93B4A0}";
    virtual int GetCount() = 0;
    virtual int Add(INetFileItem* item) = 0;            // the new index
    virtual Ref<INetFileItem> GetItem(int index) = 0;   // empty outside the list
    virtual int IndexOf(INetFileItem* item) = 0;        // by identity; -1 when absent
    virtual void Insert(int index, INetFileItem* item) = 0;
    virtual int Remove(INetFileItem* item) = 0;         // the former index; -1 when absent
    virtual Ref<INetFileItem> NewItem() = 0;            // a new empty item, not added
};

// The head of a request or of an answer. All texts except YBFKSJ (seconds
// between polls) and YBQQCS (requests of an asynchronous exchange).
class IHttpHead : public virtual IInterface {
public:
    static constexpr const char* kIID = "{6D81E4B2-0F3C-4A97-8E25-C4B7D1A06F38}";
    virtual std::string GetACTION_CODE() = 0;
    virtual std::string GetCPBM() = 0;
    virtual std::string GetCREATE_DATE() = 0;
    virtual std::string GetDATA() = 0;
    virtual std::string GetHAS_BODY() = 0;
    virtual std::string GetIS_COMPRESS() = 0;
    virtual std::string GetIS_CRYPT() = 0;
    virtual std::string GetNEWSBMM() = 0;
    virtual std::string GetRESERVE() = 0;
    virtual std::string GetRESUME() = 0;
    virtual std::string GetRESUME_BEGIN() = 0;
    virtual std::string GetSBMM() = 0;
    virtual std::string GetSENDER() = 0;
    virtual std::string GetSJJMFS() = 0;
    virtual std::string GetWYSBH() = 0;
    virtual std::string GetXJHZBZ() = 0;
    virtual std::string GetZIPFILENAME() = 0;
    virtual std::string GetZYXX() = 0;
    virtual std::string GetZZDJXH() = 0;
    virtual std::string GetSBPCH() = 0;
    virtual std::string GetSWJGDM() = 0;
    virtual void SetACTION_CODE(const std::string& v) = 0;
    virtual void SetCPBM(const std::string& v) = 0;
    virtual void SetCREATE_DATE(const std::string& v) = 0;
    virtual void SetDATA(const std::string& v) = 0;
    virtual void SetHAS_BODY(const std::string& v) = 0;
    virtual void SetIS_COMPRESS(const std::string& v) = 0;
    virtual void SetIS_CRYPT(const std::string& v) = 0;
    virtual void SetNEWSBMM(const std::string& v) = 0;
    virtual void SetRESERVE(const std::string& v) = 0;
    virtual void SetRESUME(const std::string& v) = 0;
    virtual void SetRESUME_BEGIN(const std::string& v) = 0;
    virtual void SetSBMM(const std::string& v) = 0;
    virtual void SetSENDER(const std::string& v) = 0;
    virtual void SetSJJMFS(const std::string& v) = 0;
    virtual void SetWYSBH(const std::string& v) = 0;
    virtual void SetXJHZBZ(const std::string& v) = 0;
    virtual void SetZIPFILENAME(const std::string& v) = 0;
    virtual void SetZYXX(const std::string& v) = 0;
    virtual void SetZZDJXH(const std::string& v) = 0;
    virtual void SetSBPCH(const std::string& v) = 0;
    virtual void SetSWJGDM(const std::string& v) = 0;
    virtual std::string GetVERSION() = 0;
    virtual void SetVERSION(const std::string& v) = 0;
    virtual std::string GetDZBSZHH() = 0;
    virtual void SetDZBSZHH(const std::string& v) = 0;
    virtual std::string GetCAXLH() = 0;
    virtual void SetCAXLH(const std::string& v) = 0;
    virtual std::string GetZFPCH() = 0;
    virtual void SetZFPCH(const std::string& v) = 0;
    virtual std::string GetTAG() = 0;
    virtual void SetTAG(const std::string& v) = 0;
    virtual std::string GetDJXHHZBZ() = 0;
    virtual void SetDJXHHZBZ(const std::string& v) = 0;
    virtual std::string GetYBLSH() = 0;
    virtual void SetYBLSH(const std::string& v) = 0;
    virtual std::string GetYBFK() = 0;
    virtual void SetYBFK(const std::string& v) = 0;
    virtual int GetYBFKSJ() = 0;
    virtual void SetYBFKSJ(int v) = 0;
    virtual int GetYBQQCS() = 0;
    virtual void SetYBQQCS(int v) = 0;
    virtual std::string GetJSONUrl() = 0;
    virtual void SetJSONUrl(const std::string& v) = 0;
    virtual std::string GetJSONUrlFK() = 0;
    virtual void SetJSONUrlFK(const std::string& v) = 0;
    virtual std::string GetSFPZ() = 0;
    virtual void SetSFPZ(const std::string& v) = 0;
};

// One exchange: request and answer heads and files, and the texts of a
// JSON exchange.
class INetInfo : public virtual IInterface {
public:
    static constexpr const char* kIID = "{B2E95C17-4A08-4D6F-93C1-7E0A58D2F64B}";
    virtual Ref<INetFileItems> GetRequestFiles() = 0;
    virtual Ref<IHttpHead> GetHead() = 0;
    virtual Ref<INetFileItems> GetResponseFiles() = 0;
    virtual Ref<IHttpHead> GetResponseHead() = 0;
    virtual void SetRequestFiles(INetFileItems* v) = 0;
    virtual void SetHead(IHttpHead* v) = 0;
    virtual void SetResponseFiles(INetFileItems* v) = 0;
    virtual void SetResponseHead(IHttpHead* v) = 0;
    virtual std::string GetResponseText() = 0;
    virtual void SetResponseText(const std::string& v) = 0;
    virtual std::string GetRequestText() = 0;
    virtual void SetRequestText(const std::string& v) = 0;
    virtual std::string GetErrorCode() = 0;
    virtual void SetErrorCode(const std::string& v) = 0;
    virtual std::string GetErrorMessage() = 0;
    virtual void SetErrorMessage(const std::string& v) = 0;
    virtual std::string GetReason() = 0;
    virtual void SetReason(const std::string& v) = 0;
};

// How a manager waits between the polls of an asynchronous exchange
// (milliseconds). The default waits on the clock while the user interface
// keeps running; tests put one in that only records the waits.
using NetWaitHandler = std::function<void(int ms)>;

class INetManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{AFE0DE50-13C0-40D2-8625-BAEDA0A46CBF}";
    // The manager's error object (one for the manager's lifetime).
    virtual Ref<IErrorInfo> GetLastError() = 0;
    // 0 on success; otherwise the reason is in GetErrorInfo.
    virtual int Init(const std::string& params) = 0;
    // 0 accepted, -1 failure with the error set, otherwise the server's
    // result code (GGCWDM) or the HTTP client's error code.
    virtual int HttpPost(INetInfo* netInfo) = 0;
    // 0 when the server can be reached, else the HTTP client's error code.
    virtual int TestConnection() = 0;
    // A new exchange whose request head is filled from Action.ini and the
    // current withholding agent; empty (error set) on failure.
    virtual Ref<INetInfo> NewNetInfo(const std::string& actionCode) = 0;
    // The same object as GetLastError.
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    // Replaces the wait between polls; an empty handler restores the default.
    virtual void SetWaitHandler(NetWaitHandler handler) = 0;
};

}  // namespace svc
