// The non-wage income managers over table FGZXJB: TTaxFGZXJManager handles
// ten codes at once (the three virtual taxpayers of shareholder groups, rural
// credit cooperatives and summary declarations included), and one manager
// per code narrows it to that code, its item class, its column
// configuration and its print template.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/tax_fgzxj_managers.h"
#include "subapp/services/tallyforge/tax_item_manager.h"

namespace tallyforge {

class TTaxFGZXJManager : public TTaxItemManager, public virtual svc::ITaxFGZXJManager {
    SVC_CLASS(TTaxFGZXJManager, TTaxItemManager)
    SVC_INTERFACES(svc::ITaxFGZXJManager)
public:
    TTaxFGZXJManager();

    std::string GetItemCaption() override { return GetCaption(); }
    std::string GetSDXMList() override { return GetSDXMListText(); }
    void ResetManager() override { ClearData(); }

    std::string GetTableName() override { return "FGZXJB"; }
    std::string GetCaption() override { return "非工资薪金"; }
    std::string GetManagerName() override { return GetCaption(); }
    std::string GetSDXMName() override { return GetCaption(); }
    // Items of every code of the list, with the class the registry holds.
    bool AcceptAnyItemCode() override { return true; }

    // The person, code, month, period and flag criteria with the virtual
    // taxpayers' rows as alternatives; every value bound.
    int DoGetConditionSQL(svc::ITaxQueryCondition* condition, std::string& clauses, dormath::Params& params,
                          bool& joinNsr) override;
    // The parameter lists follow each row's own class.
    int DoSetSQLParams(TSaveCommand& command, svc::ITaxItem* item, std::string& messageLine,
                       TSaveParams& saveParams) override;
    int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                         std::string& printerSettings, std::string& secondText, std::string& templateFile) override;
    int DoUpdateNsrInfo(const std::string& key, svc::ITaxItem* item, int reserved, bool byId) override;
    int DoQueryNsrInfos(const std::string& filter, svc::Ref<svc::INsrItems>& list, bool pump) override;
};

// One code of the non-wage family: its item class, column configuration and
// fixed item name; the caption is the income-item dictionary's name.
class TTaxFGZXJCodeManager : public TTaxFGZXJManager {
    SVC_CLASS(TTaxFGZXJCodeManager, TTaxFGZXJManager)
public:
    TTaxFGZXJCodeManager(const char* code, const svc::ClassRef* itemClass, const char* configName,
                         const char* itemName);

    std::string GetColumnConfigName() override { return configName_; }
    std::string GetCaption() override;
    std::string GetSDXMName() override { return GetCaption(); }
    std::string GetManagerName() override { return itemName_; }
    bool AcceptAnyItemCode() override { return false; }

private:
    std::string code_, configName_, itemName_;
};

#define TALLYFORGE_FGZXJ_CODE_MANAGER(Cls, Intf)                                    \
    class Cls : public TTaxFGZXJCodeManager, public virtual svc::Intf {            \
        SVC_CLASS(Cls, TTaxFGZXJCodeManager)                                        \
        SVC_INTERFACES(svc::Intf)                                                   \
    public:                                                                         \
        Cls();                                                                      \
    EXTRA_MEMBERS_##Cls                                                             \
    };

#define EXTRA_MEMBERS_TTaxLWBCSDManager \
public:                                 \
    int DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) override;
#define EXTRA_MEMBERS_TTaxCCPMSDHLWWPMSDManager \
public:                                         \
    int DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag) override;
#define EXTRA_MEMBERS_TTaxGCSDManager
#define EXTRA_MEMBERS_TTaxTXQSYFSDManager
#define EXTRA_MEMBERS_TTaxLXGXHLSDManager
#define EXTRA_MEMBERS_TTaxCCZLSDManager
#define EXTRA_MEMBERS_TTaxGRFWCZSDManager
#define EXTRA_MEMBERS_TTaxQTCCZLSDManager
#define EXTRA_MEMBERS_TTaxCCZRSDManager
#define EXTRA_MEMBERS_TTaxGRFWZRSDManager
#define EXTRA_MEMBERS_TTaxGQZRSDManager
#define EXTRA_MEMBERS_TTaxGPZRSDManager
#define EXTRA_MEMBERS_TTaxQTCCZRSDManager
#define EXTRA_MEMBERS_TTaxORSDManager
#define EXTRA_MEMBERS_TTaxQTSDManager
#define EXTRA_MEMBERS_TTaxSYYLJManager

TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxLWBCSDManager, ITaxLWBCSDManager)
TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxGCSDManager, ITaxGCSDManager)
TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxTXQSYFSDManager, ITaxTXQSYFSDManager)
TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxLXGXHLSDManager, ITaxLXGXHLSDManager)
TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxCCZLSDManager, ITaxCCZLSDManager)
TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxGRFWCZSDManager, ITaxGRFWCZSDManager)
TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxQTCCZLSDManager, ITaxQTCCZLSDManager)
TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxCCZRSDManager, ITaxCCZRSDManager)
TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxGRFWZRSDManager, ITaxGRFWZRSDManager)
TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxCCPMSDHLWWPMSDManager, ITaxCCPMSDHLWWPMSDManager)
TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxGQZRSDManager, ITaxGQZRSDManager)
TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxGPZRSDManager, ITaxGPZRSDManager)
TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxQTCCZRSDManager, ITaxQTCCZRSDManager)
TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxORSDManager, ITaxORSDManager)
TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxQTSDManager, ITaxQTSDManager)
TALLYFORGE_FGZXJ_CODE_MANAGER(TTaxSYYLJManager, ITaxSYYLJManager)

}  // namespace tallyforge
