// TCompanyMgr: the keeper of a company's master data. It reads the account
// service's company and the portal rows (Orvix_QYKZXX, Orvix_QYGSXX,
// Orvix_QYDSXX) into the fixed records, makes a company current in Basalt's
// company bag, writes edited values back and stores a new company's row.
#pragma once
#include <functional>
#include <string>

#include "contracts/values/data_vo.h"
#include "contracts/values/company_records.h"
#include "portal/modules/company/company_tax_records.h"

namespace keelhub {

// How a new company is registered with the account service.
enum class TRegisterKind {
    Company,         // AddCompany, qyType "10"
    AccountCompany,  // AddAccountCompany, for the params' "userID"
    AgentCompany,    // AddAgentCompany, for the params' "agentid"
    Agent,           // AddAgent (an agency, qyType "20")
};

class TCompanyMgr {
public:
    // The last failure's text (SaveUnitInfo, RegisterUnit, the write-backs).
    const std::string& ErrorText() const { return error_; }

    // Makes the company current: every entry of the company bag is built in
    // a bag aside and copied over only when all steps succeeded, so a
    // failure leaves the previous company's entries whole.
    bool ChangeGlobalCompanyInfo(const std::string& qyid);

    bool GetCompanyInfo(const std::string& qyid, portal::TCompanyMainInfo& info, TCompanyJCEx* ex = nullptr);
    // GetCompanyInfo without extension; info is written only on success.
    bool GetCompanyMainInfo(const std::string& qyid, portal::TCompanyMainInfo& info);
    bool ReadCompanyFromAccount(const std::string& qyid, portal::TCompanyBaseInfo& rec, TCompanyJCEx* ex = nullptr);
    bool WriteCompanyToAccount(const std::string& qyid, const portal::TCompanyBaseInfo& rec,
                               const TCompanyJCEx* ex = nullptr);
    // False when the company has no base row.
    bool GetCompanyTaxOffice(const std::string& qyid, portal::TCompanyTaxOfficeExt& ext);
    bool SaveCompanyTaxOffice(const std::string& qyid, const portal::TCompanyTaxOfficeExt& ext);
    // A base row of Orvix_QYKZXX exists.
    bool CompanyExists(const std::string& qyid);

    // True with an empty record when the company has no row; false when the
    // row cannot be read.
    bool GetCompanyGSInfo(const std::string& qyid, TCompanyGSInfo& rec, TCompanyGSEx* ex = nullptr);
    bool GetCompanyDSInfo(const std::string& qyid, TCompanyDSInfo& rec, TCompanyDSEx* ex = nullptr);
    // Update, or insert when the company has no row.
    bool SaveCompanyGSInfo(const std::string& qyid, const TCompanyGSInfo& rec, std::string& error);
    bool SaveCompanyDSInfo(const std::string& qyid, const TCompanyDSInfo& rec, std::string& error);
    bool GSInfoExists(const std::string& qyid);
    bool DSInfoExists(const std::string& qyid);

    // The steps of ChangeGlobalCompanyInfo; target null means the current
    // company bag.
    bool SetGlobalSession(const portal::TCompanyMainInfo& info, const TCompanyJCEx* ex = nullptr,
                          portal::TDataVO* target = nullptr);
    bool SetGlobalCompanyGSInfo(const TCompanyGSInfo& rec, const TCompanyGSEx* ex = nullptr,
                                portal::TDataVO* target = nullptr);
    bool SetGlobalCompanyDSInfo(const TCompanyDSInfo& rec, const TCompanyDSEx* ex = nullptr,
                                portal::TDataVO* target = nullptr);
    void ClearGlobalCompanyGSInfo(portal::TDataVO* target = nullptr);
    void ClearGlobalCompanyDSInfo(portal::TDataVO* target = nullptr);

    // The agency ("DLJGXX") and personal-login ("GRDLXX") objects of the
    // company bag for the user bag's MAINID.
    bool SetGlobalMainInfo();
    bool SetAgencyInfo(const std::string& mainID);
    bool SetPersonalLoginInfo(const std::string& mainID);

    // Write-backs of the company forms' bags (keys as in the company bag).
    bool CallBackToWriteQYJCXX(const std::string& qyid, portal::TDataVO* vo, std::string& error);
    bool CallBackToWriteQYGSXX(const std::string& qyid, portal::TDataVO* vo, std::string& error);
    bool CallBackToWriteQYDSXX(const std::string& qyid, portal::TDataVO* vo, std::string& error);

    // Stores the portal's base row of a company (update when the QYID has a
    // row, else insert). False with ErrorText() on failure.
    bool SaveUnitInfo(const TUnitInfo& unit, bool syncDevice);

    // Registers a new company with the account service and stores its base
    // row (and, with an industry code, its base data) together or not at
    // all: a failing row store removes the account company again. A company
    // (or agency) already registered under the tax number is refused, never
    // replaced. params carries the registration keys the kind needs
    // ("userID", "agentid", ...) and receives "ResultMsgStr" on failure. On
    // success unit.QYID holds the new id.
    bool RegisterUnit(TRegisterKind kind, TUnitInfo& unit, std::string& params, bool syncDevice);
    // After a failed RegisterUnit: whether the account service had accepted
    // the company (and the registration was then undone).
    bool RegisteredBeforeFailure() const { return registered_; }

private:
    std::string error_;
    bool registered_ = false;
};

// Region code of a region or tax office text, checked against the static
// "AreaCode" (replaced by it when outside the province).
std::string NormalizeXZQHDM(const std::string& text);
// Frame inner version followed by the static AreaCode, padded to 11 with "0".
std::string GetDefaultSWJGDM();
// The installation's inner version the shell publishes at start (1 until
// it does), used by GetDefaultSWJGDM.
int GetFrameInnerVer();
// Tax office code of the company's base row or tax rows; empty when none.
std::string GetCompanyTaxOfficeCode(const std::string& qyid);
// Tax office code of the (non-agency) company with that tax number; empty
// when no such company is kept.
std::string GetTaxOfficeByNsrsbh(const std::string& nsrsbh);
bool UpdateCompanyBaseInfo(const std::string& qyid, const std::string& swjgdm, const std::string& qymc,
                           const std::string& xzqhdm, const std::string& hymc, const std::string& hydm);
bool SetCompanyBsyOfficePhone(const std::string& qyid, const std::string& phone);
// QYSBH of the company's base row; empty when absent.
std::string GetQysbhByQyid(const std::string& qyid);
// Characters 2 to 5 of the current ZONECODE, else XZQHDM, else "AreaCode".
std::string GetCompanyAreaCode();

// The message centre's initialisation with the company's parameters
// (taxpayerNo, user, areaCode) when a company becomes current: the runtime's
// centre takes them as its user data (none installed: nothing is called).
// SetCompanyMessageCenter puts a routine in the centre's place, a seam only
// tests need; an empty routine gives the runtime's centre back.
using TMessageCenterInit = std::function<void(const std::string& params)>;
void SetCompanyMessageCenter(TMessageCenterInit init);

// The companion-device operations the company core calls; the device area
// installs them. Unset members read as "not on a device" / "sync disabled".
struct TCompanyDeviceHooks {
    std::function<bool()> isCompanySyncEnabled;
    // Reports a binding (mode 0) or unbinding (mode 1) of the tax number.
    std::function<bool(const std::string& nsrsbh, int mode, std::string& error)> syncBinding;
    std::function<bool(const std::string& nsrsbh, const std::string& name, const std::string& zoneCode)> addTaxpayer;
    std::function<bool(const std::string& nsrsbh)> removeTaxpayer;
    // "QYSBH_CHANGE", "QYSBH_OLD", "QYSBH_NEW" on a generation-4 device.
    std::function<bool(const std::string& params)> changeCompanyInfo;
};
void SetCompanyDeviceHooks(TCompanyDeviceHooks hooks);
const TCompanyDeviceHooks& CompanyDeviceHooks();

}  // namespace keelhub
