// TCqwjrPzxxManager: the vouchers (receipts, contracts) of foreign persons'
// income rows, one record per file in CQWJRPZXXB, which the foreign wage
// manager removes with a deleted row in the same transaction, each sent to
// the tax authority's voucher service (JSON action kVoucherUploadAction)
// when it is uploaded; and the identity pictures of foreign persons
// (CQWJRRYPZXXB). Uploaded files of both kinds are copied into the
// sub-application's private store.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/error_info.h"
#include "contracts/services/outside_managers.h"
#include "subapp/services/svcbase/business_object.h"

namespace tallyforge {

// The JSON service that takes a voucher of an income row (its address is the
// action's JSONUrl in Action.ini).
inline constexpr const char* kVoucherUploadAction = "J090";
// The largest voucher or identity picture taken, in bytes.
inline constexpr int64_t kVoucherMaxBytes = 1000000;

class TCqwjrPzxxItem : public svcbase::TBusinessObject, public virtual svc::ICqwjrPzxxItem {
    SVC_CLASS(TCqwjrPzxxItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ICqwjrPzxxItem)

public:
    std::string GetFileName() override { return fileName_; }
    void SetFileName(const std::string& v) override { fileName_ = v; }
    std::string GetFilePath() override { return filePath_; }
    void SetFilePath(const std::string& v) override { filePath_ = v; }
    std::string GetFileSize() override { return fileSize_; }
    void SetFileSize(const std::string& v) override { fileSize_ = v; }
    int64_t GetByteCount() override { return bytes_; }
    void SetByteCount(int64_t v) override { bytes_ = v; }
    std::string GetUploadTime() override { return uploadTime_; }
    void SetUploadTime(const std::string& v) override { uploadTime_ = v; }
    int GetState() override { return state_; }
    void SetState(int v) override { state_ = v; }

private:
    std::string fileName_, filePath_, fileSize_, uploadTime_;
    int64_t bytes_ = 0;
    int state_ = 0;
};

class TCqwjrPzxxItems : public svcbase::TBusinessObject, public virtual svc::ICqwjrPzxxItems {
    SVC_CLASS(TCqwjrPzxxItems, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ICqwjrPzxxItems)

public:
    int GetCount() override { return static_cast<int>(items_.size()); }
    svc::Ref<svc::ICqwjrPzxxItem> GetPzxx(int index) override;
    void AddPzxx(svc::ICqwjrPzxxItem* item) override;
    void Delete(int index) override;
    void Clear() override { items_.clear(); }
    int IndexOfFileName(const std::string& name) override;

    // The income row LoadObjects filled the list for.
    int64_t kjywrid = 0;
    std::string nsrid, sdyf, sdxm;
    bool loaded = false;

private:
    std::vector<svc::Ref<svc::ICqwjrPzxxItem>> items_;
};

class TCqwjrRyxxItem : public svcbase::TBusinessObject, public virtual svc::ICqwjrRyxxItem {
    SVC_CLASS(TCqwjrRyxxItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ICqwjrRyxxItem)

public:
    TCqwjrRyxxItem();
    svc::Ref<svc::ICqwjrPzxxItems> GetPzxxItems() override { return pictures_; }
    // The person the record was loaded for.
    std::string zzlx, zzhm;
    bool loaded = false;

private:
    svc::Ref<svc::ICqwjrPzxxItems> pictures_;
};

class TCqwjrPzxxManager : public svcbase::TBusinessObject, public virtual svc::ICqwjrPzxxManager {
    SVC_CLASS(TCqwjrPzxxManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ICqwjrPzxxManager)

public:
    TCqwjrPzxxManager();
    int DeleteTaxItemPzxx(svc::ITaxItem* item) override;
    svc::Ref<svc::IErrorInfo> GetLastError() override { return LastError; }
    svc::Ref<svc::ICqwjrRyxxItem> NewRyxxItem() override;
    svc::Ref<svc::ICqwjrPzxxItems> NewPzxxItems() override;
    svc::Ref<svc::ICqwjrPzxxItem> NewPzxxItem() override;
    int LoadRyxx(svc::INsrItem* person, svc::ICqwjrRyxxItem* record) override;
    int UploadPzxx(svc::INsrItem* person, svc::ICqwjrPzxxItem* picture) override;
    int SaveRyxx(svc::ICqwjrRyxxItem* record) override;
    svc::Ref<svc::ICqwjrPzxxItems> NewItems() override { return NewPzxxItems(); }
    svc::Ref<svc::ICqwjrPzxxItem> NewItem() override { return NewPzxxItem(); }
    int LoadObjects(svc::ITaxItem* item, svc::ICqwjrPzxxItems* vouchers) override;
    int UploadFile(svc::ITaxItem* item, svc::ICqwjrPzxxItem* voucher) override;
    int SaveObjects(svc::ICqwjrPzxxItems* vouchers) override;

private:
    int Fail(const char* method, const std::exception& e);
    // Checks the picture's file (a .jpg or .png of at most kVoucherMaxBytes)
    // and reads it: false with the reason set.
    bool ReadPicture(svc::ICqwjrPzxxItem* picture, std::string& bytes);
    // Copies the picture's file into the private store and points the
    // picture at the copy (state 1): false with the reason set.
    bool StoreCopy(svc::ICqwjrPzxxItem* picture);
    svc::Ref<svc::IErrorInfo> LastError;
};

}  // namespace tallyforge
