// IRYLBManager: the person categories of the current withholding agent
// (table NSGL_RYLB), with the category record INSRLBItem and its list.
// Implemented by the taxpayer management module.
#pragma once
#include <string>

#include "contracts/services/business_object.h"
#include "contracts/services/error_info.h"
#include "contracts/services/items.h"
#include "contracts/services/ui_service.h"

namespace svc {

// One category: LBBH (number; read back left-padded with "0" to two
// characters), LBMC (name) and SFMR (1 for the default category).
class INSRLBItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{8CDC7853-8045-4C54-93D4-BE9262486712}";
    virtual void SetLBBH(const std::string& v) = 0;
    virtual void SetLBMC(const std::string& v) = 0;
    virtual void SetSFMR(int v) = 0;
    virtual std::string GetLBBH() = 0;
    virtual std::string GetLBMC() = 0;
    virtual int GetSFMR() = 0;
};

class INSRLBItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{B0E1AE62-A8F0-4DF6-A3F2-15EC12E2004E}";
    virtual Ref<INSRLBItem> GetNSRLBItem(int index) = 0;   // empty outside the list
    virtual void SetNSRLBItem(int index, INSRLBItem* item) = 0;
    // Name of the category whose number equals number as integers (the
    // last such wins); empty when none. A number that is no integer raises
    // std::invalid_argument.
    virtual void GetNameByID(const std::string& number, std::string& name) = 0;
    // Padded number of the first category of that name; empty when none.
    virtual void GetIDByName(const std::string& name, std::string& number) = 0;
};

// Save kinds of SaveObject and CheckRepeat.
inline constexpr const char* kRYLBInsert = "SAVETYPE=INSERT;";
inline constexpr const char* kRYLBUpdate = "SAVETYPE=UPDATE;";
inline constexpr const char* kRYLBDelete = "SAVETYPE=DELETE;";

// Results are 0 for success and -1 for failure with the reason in
// GetLastError.
class IRYLBManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{49F790FE-6FCB-4DC8-BE3A-CB375037D7A2}";
    virtual void SetOption1(int v) = 0;
    virtual void SetMRLBMC(const std::string& name) = 0;
    virtual void SetOption2(int v) = 0;
    // Every category number followed by CR LF.
    virtual std::string GetLBBHList() = 0;
    // Name of the first default category; name is left as it was when none.
    virtual void GetMRLBMC(std::string& name) = 0;
    // Every category name followed by CR LF.
    virtual std::string GetLBMCList() = 0;
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual Ref<INSRLBItems> GetNSRLBItems() = 0;   // the manager's own list
    virtual Ref<INSRLBItem> NewNSRLBItem() = 0;
    virtual Ref<INSRLBItems> NewNSRLBItems() = 0;
    // Reloads the categories and fills list (made when empty) with them.
    virtual int LoadObject(Ref<INSRLBItems>& list) = 0;
    virtual int SaveObject(const std::string& saveKind, INSRLBItem* item, IProgressView* progress) = 0;
    // 0 when item clashes with a stored category for that save kind, else -1.
    virtual int CheckRepeat(INSRLBItem* item, const std::string& saveKind) = 0;
    // Highest category number of the agent, "00" when none; 0 or -1.
    virtual int SelectMaxLBBH(std::string& number) = 0;
    virtual int SetDefault(INSRLBItem* item) = 0;
    // Creates the four standard categories once per agent.
    virtual int InitDefaultRYLB() = 0;
};

}  // namespace svc
