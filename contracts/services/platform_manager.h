// IPlatformManager: the portal's functions as the sub-application's services
// use them. Provided by the hosting side; only these answers are relied on.
// Results of the portal's write operations: 0 (or true) when done.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contracts/services/db_mechanism.h"
#include "contracts/services/interface.h"
#include "contracts/services/mem_data_set.h"
#include "contracts/services/string_list.h"

namespace svc {

// The portal's proxy settings (network configuration).
struct ProxySettings {
    bool enabled = false;
    int mode = 0;   // the client's proxy kind
    std::string server;
    int port = 0;
    std::string user;
    std::string password;
};

class IPlatformManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{644D3FE1-3F3E-47E4-A51C-8FC1179C5494}";
    // The portal's application folder, with a trailing separator.
    virtual std::string GetAppPath() = 0;
    virtual std::string GetCurSubAppCode() = 0;
    virtual std::vector<std::string> GetSubAppCodes() = 0;
    virtual std::string GetRunMode() = 0;      // compared with "Tavrin2" and "97"
    virtual std::string GetCurCompany() = 0;   // empty: none
    virtual std::string GetLoginType() = 0;
    virtual std::string GetUserName() = 0;
    virtual std::string GetRegionCode() = 0;
    // The portal's connection of that name ("VADIZMainCon"); empty when none.
    virtual Ref<IDBMechanism> GetConnection(const std::string& name) = 0;
    // Per sub-application code.
    virtual bool GetSubAppEnable(const std::string& code) = 0;
    virtual std::string GetSubAppName(const std::string& code) = 0;
    virtual std::string GetSubAppPath(const std::string& code) = 0;  // trailing separator
    virtual std::string GetSubAppUserDataPath(const std::string& code) = 0;
    virtual std::string GetSubAppProductCode(const std::string& code) = 0;
    virtual std::string GetSubAppVersion(const std::string& code) = 0;
    virtual std::string GetSubAppFrameLowVersion(const std::string& code) = 0;
    virtual std::string GetSubAppDbcFile(const std::string& code) = 0;
    virtual std::string GetSubAppSysConfigFile(const std::string& code) = 0;
    virtual std::string GetSubAppUserConfigFile(const std::string& code) = 0;

    // The portal's current company: its taxpayer number (company code), the
    // portal's company ID, its name, the text the debug log shows, its
    // values as a parameter text (key=value;..., "QYDJXH", "QYMC" ...; empty
    // when there is no current company) and the key its write-backs take.
    virtual std::string GetCurrentCompanyCode() = 0;
    virtual std::string GetCurrentCompanyId() = 0;
    virtual std::string GetCurrentCompanyName() = 0;
    virtual std::string GetCurrentCompanyText() = 0;
    virtual std::string GetCurrentCompanyVO() = 0;
    virtual std::string GetCurrentCompanyKey() = 0;
    virtual bool IsListedCompany() = 0;
    // Writes the current company's basic or tax-office values (a parameter
    // text) back to the portal under the key.
    virtual bool WriteCompanyBaseData(const std::string& key, const std::string& data) = 0;
    virtual bool WriteCompanyTaxOfficeData(const std::string& key, const std::string& data) = 0;
    virtual void SetFrameCompanyCaption(const std::string& caption, int kind) = 0;

    // The installation's area code (administrative division).
    virtual std::string GetCurrentXZQHDM() = 0;
    virtual std::string GetPlatformCode() = 0;   // "97": tax-management mode
    virtual int GetPlatformMode() = 0;           // 0: the company is switched on entry
    virtual bool IsMultiCompany() = 0;           // the multi-company edition
    virtual bool IsTavrinMode() = 0;
    virtual bool IsTavrinRun() = 0;
    virtual bool IsPortableRun() = 0;            // runs on the portable companion
    virtual std::string GetEntryMark() = 0;
    virtual std::string GetFrameAppCode() = 0;   // for example "A02"
    virtual int GetAppNumber() = 0;
    virtual std::string GetCertType() = 0;       // empty: no certificate type
    // A named platform parameter ("SFCAYH"); empty when unknown.
    virtual std::string GetPlatformParam(const std::string& name) = 0;
    // A start parameter of the portal by name ("ticket", "nsrsbh").
    virtual std::string GetStartParam(const std::string& name) = 0;
    // An installed application's description; empty when not installed.
    virtual std::string GetAppInfo(const std::string& appCode) = 0;
    // Runs a function of an application; its answer comes back in params.
    virtual bool ExecAppFunction(const std::string& appCode, const std::string& funcCode, std::string& params) = 0;

    // The acceptance server of a sub-application code; false when none.
    virtual bool GetAcceptServerAddress(const std::string& subAppCode, std::string& host, std::string& path,
                                        int& port, int& timeout) = 0;
    // False when the portal has no proxy settings.
    virtual bool GetProxySettings(ProxySettings& settings) = 0;
    // File ciphers of a certificate type; message: the portal's reason.
    virtual bool EncryptFile(const std::string& configPath, const std::string& certType, const std::string& source,
                             const std::string& target, std::string& message) = 0;
    virtual bool DecryptFile(const std::string& configPath, const std::string& certType, const std::string& source,
                             const std::string& target, std::string& message) = 0;

    // The portal's companies, one parameter text each (at least "QYSBH").
    virtual bool GetPortalCompanies(std::vector<std::string>& companies) = 0;
    // Company ID of a taxpayer number (agency: the agency of that number);
    // empty when the portal has none.
    virtual std::string GetQyidByNsrsbh(const std::string& nsrsbh, bool agency = false) = 0;
    virtual int SwitchPortalCompany(const std::string& code) = 0;
    virtual int SwitchCompanyContext(const std::string& nsrsbh) = 0;
    virtual int SwitchCompanyById(const std::string& qyid, int flag) = 0;
    // Adds a company ("XZQHDM=..." in params); fills its new company ID.
    virtual int AddPortalCompany(const std::string& params, const std::string& code,
                                 const std::string& trimmedCode, std::string& qyid) = 0;
    // Adds a company for a tax clerk; result and params carry the portal's
    // answer ("QYID=...").
    virtual int AddCompany(int kind, const std::string& bsyUser, const std::string& code, const std::string& name,
                           const std::string& tail, std::string& result, std::string& params) = 0;
    // The company's portal details as a parameter text; empty when none.
    virtual int GetPortalCompanyInfo(const std::string& qyid, std::string& info) = 0;
    // Writes the details (a parameter text, "QYSBH" among them) in place.
    virtual int UpdatePortalCompany(const std::string& qyid, const std::string& info) = 0;
    virtual int SyncPortalCompany(const std::string& qyid, const std::string& code, const std::string& params,
                                  const std::string& tail) = 0;
    // Adds a tax clerk (with the contact address, "" for none) under the
    // company; the new user's key into user.
    virtual int AddPortalTaxPerson(const std::string& params, const std::string& mobile, const std::string& qyid,
                                   const std::string& userCode, const std::string& userName,
                                   const std::string& address, std::string& user) = 0;
    // The portal's tax-clerk user; non-zero when it has none.
    virtual int GetBsyUser(std::string& user) = 0;
    virtual int DeleteCompany(const std::string& qyid, int flag, const std::string& bsyUser, std::string& message) = 0;
    virtual void NotifyCompanyCodeChanged(const std::string& newCode, const std::string& oldCode) = 0;
    // The sub-application now works for that withholding agent.
    virtual void SetSubAppCompany(int kjywrid, const std::string& subAppCode) = 0;

    // The sub-application's menu function codes; shows (1) or hides (0) the
    // menus of a comma text.
    virtual std::vector<std::string> GetSubAppMenus() = 0;
    virtual void SetMenusState(const std::string& codes, int state) = 0;
    // The portal's online help display; false when it could not show it.
    virtual bool ShowOnlineHelps(const std::string& value, std::string& message) = 0;
    virtual std::string GetTutorvalePath() = 0;   // trailing separator
    // Adds the page address under "bstInnerURL" to a parameter text.
    virtual void AddInnerURL(std::string& params, const std::string& url) = 0;

    // The stored form of an operator password (deterministic).
    virtual std::string TransformPassword(const std::string& password) = 0;
    // The company manager's portal steps: a pending message of a failed
    // upgrade (false when none), the network-declaration registration after
    // a network-mode company was registered (its answer is not read), and
    // the portal's taxpayer-number change tool (buffer: in "key=value;"
    // options, out the tool's answer, at most 4,096 bytes).
    virtual bool GetUpgradeFailMessage(std::string& message) = 0;
    virtual void RegisterNetDeclare(const std::string& text, const std::string& code, const std::string& tail,
                                    std::string& params, int flag) = 0;
    // 0 when the portal took the change, -1 when it refused or could not run it.
    virtual int StartChangeNsrsbhTool(const std::string& oldCode, const std::string& newCode, std::string& buffer) = 0;
    // Rows of a table changed (for the portal's change tracking).
    virtual void NotifyTableChange(const std::string& table, const std::string& djxh, int kjywrid,
                                   const std::string& swdjzh, const std::string& keyColumn,
                                   const std::string& keyValue) = 0;

    // --- What the views ask of the portal (the default bodies are a portal
    // that offers none of it: they fail, saying so). ---
    // Runs a portal or sub-application function by its code through the
    // container's execution; true when it ran. On failure the result holds
    // "ExecuteMsg" with the reason. parent: the asking form's window (0: none).
    virtual bool OpenFunction(intptr_t parent, const std::string& funcCode, std::string& result) {
        (void)parent;
        result = "ExecuteMsg=门户未提供功能[" + funcCode + "]的执行;";
        return false;
    }
    // Opens the report submission (the declaration view) for the report code
    // ("SB0603", "SB0636", "SB0611"); true when it opened, else "ExecuteMsg" in result.
    virtual bool ShowReportSubmit(const std::string& reportCode, std::string& result) {
        result = "ExecuteMsg=门户未提供报表[" + reportCode + "]的报送;";
        return false;
    }
    // Whether OpenFunction has a function to run under the code (the
    // installation's function configuration declares it).
    virtual bool CanOpenFunction(const std::string& funcCode) {
        (void)funcCode;
        return false;
    }
    // A password text enciphered for storage, and back; Decode answers empty
    // for a text that Encode did not make.
    virtual std::string EncodePasswordText(const std::string& text) {
        (void)text;
        return {};
    }
    virtual std::string DecodePasswordText(const std::string& text) {
        (void)text;
        return {};
    }
    // A value of the current company's data by its key ("DJZCLX"); empty when
    // absent.
    virtual std::string GetCompanyValue(const std::string& key) {
        (void)key;
        return {};
    }
    // The portal's code ("22", "93" are tested by views); the company's
    // display title; whether the portal was entered from the companion edition.
    virtual std::string GetPortalCode() { return {}; }
    virtual std::string GetCompanyTitle() { return GetCurrentCompanyName(); }
    virtual bool IsTavrinEntry() { return false; }
    // The version (1, 2 or 3) of the region's tax-office system; 0 unknown.
    virtual int GetGdsVersion() { return 0; }
    // Shows notice noticeCode of the channel's application with the
    // parameters ("key=value;..."); the application's answer comes back in
    // params, its "hasNotice" saying whether a notice was there. False (and
    // no notice) when the application could not be run.
    virtual bool ShowNotice(const std::string& channel, const std::string& noticeCode, std::string& params) {
        (void)channel, (void)noticeCode, (void)params;
        return false;
    }
    // The declaration reminder subscription page: the address template, in
    // which five "%s" take the area id, the login channel, the MAC value, the
    // companies value and the page title in this order, and those three
    // values of this computer and portal. False when the portal offers no
    // such page.
    virtual bool GetSubscribeParams(std::string& addressTemplate, std::string& areaId, std::string& mac,
                                    std::string& companies) {
        (void)addressTemplate, (void)areaId, (void)mac, (void)companies;
        return false;
    }
    // Shows the web page inside the panel (a widget of this process, passed
    // as its address) with the browser's parameter text ("Title=..."); false
    // when the portal has no browser to show it in.
    virtual bool ShowWebPage(intptr_t panel, const std::string& url, const std::string& params) {
        (void)panel, (void)url, (void)params;
        return false;
    }
    // The portal's version text ("V3.0.181"); empty when unknown.
    virtual std::string GetPortalVersion() { return {}; }
    // Rewrites the portal's tax-clerk user under its key with the filer's
    // mobile, name, user code and address ("SyncType=2;..." in params); 0
    // when done.
    virtual int UpdatePortalTaxPerson(const std::string& user, const std::string& mobile, const std::string& name,
                                      const std::string& userCode, const std::string& address,
                                      const std::string& params) {
        (void)user, (void)mobile, (void)name, (void)userCode, (void)address, (void)params;
        return -1;
    }
    // The portal's state flag (a start-up notice needs it set); false when
    // the portal has none.
    virtual bool GetStateFlag() { return false; }
    // Keeps the certificate type ("0013", "0006") the sub-application of that
    // code works with; false when the portal cannot keep it.
    virtual bool SetSubAppCertType(const std::string& subAppCode, const std::string& certType) {
        (void)subAppCode, (void)certType;
        return false;
    }

    // The sub-application found the income month's report stored under
    // another company than the current one (kjywrid, its code, the report's
    // identifier): the portal keeps the data of that company from being taken
    // for this one's. The default portal does nothing.
    virtual void ProtectCrossCompanyData(int kjywrid, const std::string& companyCode, const std::string& wysbh) {
        (void)kjywrid, (void)companyCode, (void)wysbh;
    }

    // The report printing: the data set and the "name=value" parameters in
    // the layout of the template (.rav) and the definition (.xml), printed
    // to a PDF by the host's print engine (IReportPrinter). extra may be
    // null; mainWindow owns any dialog; the two flags are kept for the
    // callers' sake. True when printed (message: the PDF's path), else false
    // with the reason in message. A host without a print engine says so.
    virtual bool PrintReport(const std::string& templateFile, const std::string& definitionFile,
                             IStringList* extra, std::string& message, IStringList* params, IMemDataSet* data,
                             intptr_t mainWindow, int flag1, int flag2, const std::string& printerSettingsFile) {
        (void)templateFile, (void)definitionFile, (void)extra, (void)params, (void)data, (void)mainWindow,
            (void)flag1, (void)flag2, (void)printerSettingsFile;
        message = "门户未提供报表打印。";
        return false;
    }
};

}  // namespace svc
