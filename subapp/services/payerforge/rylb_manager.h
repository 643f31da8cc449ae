// TRYLBManager: the person categories of the current withholding agent
// (table NSGL_RYLB), the default category and the four standard ones, with
// the category record TNSRLBItem and its list TNSRLBItems.
#pragma once
#include <string>

#include "contracts/services/db_mechanism.h"
#include "contracts/services/rylb_manager.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/items.h"

namespace payerforge {

// Carries person categories between the database and its callers through a record, a list and a
// manager. The record's setters work in memory; rows are read and written through the manager's
// load, save and default operations. The list translates between a category's number and its name.
// The manager hands out its own list and error object by reference, so a caller works on the
// objects the manager holds, not on copies.
class TNSRLBItem : public svcbase::TBusinessObject, public virtual svc::INSRLBItem {
    SVC_CLASS(TNSRLBItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::INSRLBItem)
public:
    void SetLBBH(const std::string& v) override { lbbh_ = v; }
    void SetLBMC(const std::string& v) override { lbmc_ = v; }
    void SetSFMR(int v) override { sfmr_ = v; }
    // Left-padded with "0" to two characters, and kept so.
    std::string GetLBBH() override;
    std::string GetLBMC() override { return lbmc_; }
    int GetSFMR() override { return sfmr_; }

private:
    // Const, so it works out the padded form without writing it back: for "1" it gives "01" while
    // lbbh_ still holds "1".
    std::string PaddedLBBH() const;
    void StoreLBBH(const std::string& v) { lbbh_ = v; }
    std::string lbbh_, lbmc_;
    // Starts at 0 so that a new record has a defined flag before SetSFMR is called.
    int sfmr_ = 0;
};

class TNSRLBItems : public svcbase::TItems, public virtual svc::INSRLBItems {
public:
    svc::Ref<svc::INSRLBItem> GetNSRLBItem(int index) override;
    void SetNSRLBItem(int index, svc::INSRLBItem* item) override;
    // Both lookups answer through the reference argument and return nothing, so the return value
    // cannot tell a caller of a miss.
    void GetNameByID(const std::string& number, std::string& name) override;
    void GetIDByName(const std::string& name, std::string& number) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

class TRYLBManager : public svcbase::TBusinessObject, public virtual svc::IRYLBManager {
    SVC_CLASS(TRYLBManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IRYLBManager)
public:
    TRYLBManager();

    void SetOption1(int v) override { option1_ = v; }
    void SetMRLBMC(const std::string& name) override { mrlbmc_ = name; }
    void SetOption2(int v) override { option2_ = v; }
    std::string GetLBBHList() override;
    void GetMRLBMC(std::string& name) override;
    std::string GetLBMCList() override;
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    svc::Ref<svc::INSRLBItems> GetNSRLBItems() override { return items_; }
    svc::Ref<svc::INSRLBItem> NewNSRLBItem() override;
    svc::Ref<svc::INSRLBItems> NewNSRLBItems() override;
    // The argument refers to the caller's own Ref, so the call is able to put another list in it
    // as well as fill the present one.
    int LoadObject(svc::Ref<svc::INSRLBItems>& list) override;
    int SaveObject(const std::string& saveKind, svc::INSRLBItem* item, svc::IProgressView* progress) override;
    int CheckRepeat(svc::INSRLBItem* item, const std::string& saveKind) override;
    int SelectMaxLBBH(std::string& number) override;
    int SetDefault(svc::INSRLBItem* item) override;
    int InitDefaultRYLB() override;

private:
    int LoadDataFromDB(svc::INSRLBItems* list);
    int AddDataToDB(svc::INSRLBItem* item);
    int ModifyDataToDB(svc::INSRLBItem* item);
    int DeleteDataToDB(svc::INSRLBItem* item);
    // The statement, and for a default category the clearing of the others'
    // flag, in one transaction.
    int WriteWithDefault(const char* method, const std::string& sql, const dormath::Params& values,
                         svc::INSRLBItem* item);

    svc::Ref<svc::INSRLBItems> items_;
    svc::Ref<svc::IErrorInfo> error_;
    // SetMRLBMC changes this string alone; it touches no category record or row.
    std::string mrlbmc_;
    int option1_ = 0, option2_ = 0;
};

}  // namespace payerforge
