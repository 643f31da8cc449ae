// The records of one exchange with a server: the head of a request or
// answer (THttpHead), the file records and lists, and the exchange record
// TNetInfo that holds two of each and the texts of a JSON exchange.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "contracts/services/net_manager.h"
#include "subapp/services/svcbase/business_object.h"

namespace globevault {

class THttpHead : public svcbase::TBusinessObject, public virtual svc::IHttpHead {
    SVC_CLASS(THttpHead, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IHttpHead)

public:
    THttpHead();
    std::string GetACTION_CODE() override { return Text("ACTION_CODE"); }
    void SetACTION_CODE(const std::string& v) override { texts_["ACTION_CODE"] = v; }
    std::string GetCPBM() override { return Text("CPBM"); }
    void SetCPBM(const std::string& v) override { texts_["CPBM"] = v; }
    std::string GetCREATE_DATE() override { return Text("CREATE_DATE"); }
    void SetCREATE_DATE(const std::string& v) override { texts_["CREATE_DATE"] = v; }
    std::string GetDATA() override { return Text("DATA"); }
    void SetDATA(const std::string& v) override { texts_["DATA"] = v; }
    std::string GetHAS_BODY() override { return Text("HAS_BODY"); }
    void SetHAS_BODY(const std::string& v) override { texts_["HAS_BODY"] = v; }
    std::string GetIS_COMPRESS() override { return Text("IS_COMPRESS"); }
    void SetIS_COMPRESS(const std::string& v) override { texts_["IS_COMPRESS"] = v; }
    std::string GetIS_CRYPT() override { return Text("IS_CRYPT"); }
    void SetIS_CRYPT(const std::string& v) override { texts_["IS_CRYPT"] = v; }
    std::string GetNEWSBMM() override { return Text("NEWSBMM"); }
    void SetNEWSBMM(const std::string& v) override { texts_["NEWSBMM"] = v; }
    std::string GetRESERVE() override { return Text("RESERVE"); }
    void SetRESERVE(const std::string& v) override { texts_["RESERVE"] = v; }
    std::string GetRESUME() override { return Text("RESUME"); }
    void SetRESUME(const std::string& v) override { texts_["RESUME"] = v; }
    std::string GetRESUME_BEGIN() override { return Text("RESUME_BEGIN"); }
    void SetRESUME_BEGIN(const std::string& v) override { texts_["RESUME_BEGIN"] = v; }
    std::string GetSBMM() override { return Text("SBMM"); }
    void SetSBMM(const std::string& v) override { texts_["SBMM"] = v; }
    std::string GetSENDER() override { return Text("SENDER"); }
    void SetSENDER(const std::string& v) override { texts_["SENDER"] = v; }
    std::string GetSJJMFS() override { return Text("SJJMFS"); }
    void SetSJJMFS(const std::string& v) override { texts_["SJJMFS"] = v; }
    std::string GetWYSBH() override { return Text("WYSBH"); }
    void SetWYSBH(const std::string& v) override { texts_["WYSBH"] = v; }
    std::string GetXJHZBZ() override { return Text("XJHZBZ"); }
    void SetXJHZBZ(const std::string& v) override { texts_["XJHZBZ"] = v; }
    std::string GetZIPFILENAME() override { return Text("ZIPFILENAME"); }
    void SetZIPFILENAME(const std::string& v) override { texts_["ZIPFILENAME"] = v; }
    std::string GetZYXX() override { return Text("ZYXX"); }
    void SetZYXX(const std::string& v) override { texts_["ZYXX"] = v; }
    std::string GetZZDJXH() override { return Text("ZZDJXH"); }
    void SetZZDJXH(const std::string& v) override { texts_["ZZDJXH"] = v; }
    std::string GetSBPCH() override { return Text("SBPCH"); }
    void SetSBPCH(const std::string& v) override { texts_["SBPCH"] = v; }
    std::string GetSWJGDM() override { return Text("SWJGDM"); }
    void SetSWJGDM(const std::string& v) override { texts_["SWJGDM"] = v; }
    std::string GetVERSION() override { return Text("VERSION"); }
    void SetVERSION(const std::string& v) override { texts_["VERSION"] = v; }
    std::string GetDZBSZHH() override { return Text("DZBSZHH"); }
    void SetDZBSZHH(const std::string& v) override { texts_["DZBSZHH"] = v; }
    std::string GetCAXLH() override { return Text("CAXLH"); }
    void SetCAXLH(const std::string& v) override { texts_["CAXLH"] = v; }
    std::string GetZFPCH() override { return Text("ZFPCH"); }
    void SetZFPCH(const std::string& v) override { texts_["ZFPCH"] = v; }
    std::string GetTAG() override { return Text("TAG"); }
    void SetTAG(const std::string& v) override { texts_["TAG"] = v; }
    std::string GetDJXHHZBZ() override { return Text("DJXHHZBZ"); }
    void SetDJXHHZBZ(const std::string& v) override { texts_["DJXHHZBZ"] = v; }
    std::string GetYBLSH() override { return Text("YBLSH"); }
    void SetYBLSH(const std::string& v) override { texts_["YBLSH"] = v; }
    std::string GetYBFK() override { return Text("YBFK"); }
    void SetYBFK(const std::string& v) override { texts_["YBFK"] = v; }
    std::string GetJSONUrl() override { return Text("JSONUrl"); }
    void SetJSONUrl(const std::string& v) override { texts_["JSONUrl"] = v; }
    std::string GetJSONUrlFK() override { return Text("JSONUrlFK"); }
    void SetJSONUrlFK(const std::string& v) override { texts_["JSONUrlFK"] = v; }
    std::string GetSFPZ() override { return Text("SFPZ"); }
    void SetSFPZ(const std::string& v) override { texts_["SFPZ"] = v; }
    int GetYBFKSJ() override { return ybfksj_; }
    void SetYBFKSJ(int v) override { ybfksj_ = v; }
    int GetYBQQCS() override { return ybqqcs_; }
    void SetYBQQCS(int v) override { ybqqcs_ = v; }

private:
    std::string Text(const char* name) const;
    std::map<std::string, std::string> texts_;
    int ybfksj_ = 0;
    int ybqqcs_ = 0;
};

class TNetFileItem : public svcbase::TBusinessObject, public virtual svc::INetFileItem {
    SVC_CLASS(TNetFileItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::INetFileItem)

public:
    std::string GetFileName() override { return fileName_; }
    std::string GetFilePath() override { return filePath_; }
    void SetFileName(const std::string& v) override { fileName_ = v; }
    void SetFilePath(const std::string& v) override { filePath_ = v; }

private:
    std::string fileName_, filePath_;
};

class TNetFileItems : public svcbase::TBusinessObject, public virtual svc::INetFileItems {
    SVC_CLASS(TNetFileItems, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::INetFileItems)

public:
    // The folder an answer was unpacked into goes with the list that names
    // its files: once nobody holds the list, the answer has been read.
    ~TNetFileItems() override;
    void OwnFolder(const std::string& folder) { ownedFolder_ = folder; }
    const std::string& OwnedFolder() const { return ownedFolder_; }
    int GetCount() override { return static_cast<int>(items_.size()); }
    int Add(svc::INetFileItem* item) override;
    svc::Ref<svc::INetFileItem> GetItem(int index) override;
    int IndexOf(svc::INetFileItem* item) override;
    void Insert(int index, svc::INetFileItem* item) override;
    int Remove(svc::INetFileItem* item) override;
    svc::Ref<svc::INetFileItem> NewItem() override;

private:
    std::vector<svc::Ref<svc::INetFileItem>> items_;
    std::string ownedFolder_;
};

class TNetInfo : public svcbase::TBusinessObject, public virtual svc::INetInfo {
    SVC_CLASS(TNetInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::INetInfo)

public:
    TNetInfo();
    svc::Ref<svc::INetFileItems> GetRequestFiles() override { return requestFiles_; }
    svc::Ref<svc::IHttpHead> GetHead() override { return requestHead_; }
    svc::Ref<svc::INetFileItems> GetResponseFiles() override { return responseFiles_; }
    svc::Ref<svc::IHttpHead> GetResponseHead() override { return responseHead_; }
    void SetRequestFiles(svc::INetFileItems* v) override { requestFiles_ = svc::Ref<svc::INetFileItems>(v); }
    void SetHead(svc::IHttpHead* v) override { requestHead_ = svc::Ref<svc::IHttpHead>(v); }
    void SetResponseFiles(svc::INetFileItems* v) override { responseFiles_ = svc::Ref<svc::INetFileItems>(v); }
    void SetResponseHead(svc::IHttpHead* v) override { responseHead_ = svc::Ref<svc::IHttpHead>(v); }
    std::string GetResponseText() override { return jsonResponse_; }
    void SetResponseText(const std::string& v) override { jsonResponse_ = v; }
    std::string GetRequestText() override { return jsonRequest_; }
    // The request without a copy (a declaration's is megabytes).
    const std::string& JsonRequestText() const { return jsonRequest_; }
    void SetRequestText(const std::string& v) override { jsonRequest_ = v; }
    std::string GetErrorCode() override { return errorCode_; }
    void SetErrorCode(const std::string& v) override { errorCode_ = v; }
    std::string GetErrorMessage() override { return errorMessage_; }
    void SetErrorMessage(const std::string& v) override { errorMessage_ = v; }
    std::string GetReason() override { return reason_; }
    void SetReason(const std::string& v) override { reason_ = v; }

private:
    svc::Ref<svc::INetFileItems> requestFiles_, responseFiles_;
    svc::Ref<svc::IHttpHead> requestHead_, responseHead_;
    std::string jsonResponse_, jsonRequest_, errorCode_, errorMessage_, reason_;
};

}  // namespace globevault
