// What the company information view ("单位信息") reads and stores besides
// its widgets: which fields the installed sub-applications let the user edit
// (CmdCompanyInfo.xml), the save of the base record, the local-tax row and
// the national-tax row as one unit, and the company's real-name account.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/winsys/money.h"
#include "contracts/values/company_records.h"
#include "portal/modules/company/company_tax_records.h"

namespace keelhub {

class TCompanyMgr;

// Edit permissions merged from every sub-application's
// AppComs/BaseInfo/CmdCompanyInfo.xml: a key listed "true" by any file is
// editable, an unlisted key is not.
class TCmdCompanyInfo {
public:
    // Reads the files of all registered sub-applications in order; a
    // missing or broken file is skipped.
    void LoadAll();
    // False with "配置文件不存在。" or "解析文件<name>出错：<reason>".
    bool LoadFile(const std::string& fileName, std::string& error);
    bool IsJcEditable(const std::string& key) const { return Editable(jcxx_, key); }
    bool IsGsEditable(const std::string& key) const { return Editable(gsxx_, key); }
    bool GsVisible() const { return gsVisible_; }
    bool DsVisible() const { return dsVisible_; }

    using TKeyList = std::vector<std::pair<std::string, std::string>>;
    // Index of the key (ignoring case and surrounding blanks); -1 when absent.
    static int IndexOfKey(const TKeyList& list, const std::string& key);

private:
    static bool Editable(const TKeyList& list, const std::string& key);
    TKeyList jcxx_, gsxx_, dsxx_;
    bool gsVisible_ = false;
    bool dsVisible_ = false;
};

// The local-tax values the view edits.
struct TCompanyDsEdit {
    std::string registration;  // NSRSBH of the local-tax row
    winsys::Currency capital;  // GSGBZE
    int listedIndex = 1;       // SFSS: 0 "是", 1 "否"
};

// One save of the view.
struct TCompanyInfoSave {
    std::string qyid;
    portal::TCompanyBaseInfo base;
    TCompanyJCEx ex;
    bool hasDs = false;  // the company has a local-tax row
    TCompanyDsEdit ds;
    bool hasGs = false;  // national-tax information (a row, or one the configuration asks for)
    TCompanyGSInfo gs;
};

// Stores the local-tax row, the national-tax row (updated, or inserted when
// the company has none) and the base record in the account service as one
// unit: the rows are written in one transaction, the account service last,
// so that a refused write of any of them leaves all three as they were
// (the account's previous base record is written back should the commit
// fail after it). Every value is bound. False with the reason in error.
bool SaveCompanyInfoUnit(TCompanyMgr& mgr, const TCompanyInfoSave& save, std::string& error);

// The company's real-name account ("AUTH_ACCOUNT" parameter, CSZ holding CZY
// and PWD). The password is stored enciphered under the installation's key,
// never as typed; a value that does not decipher reads as empty.
struct TAuthAccount {
    std::string account;
    std::string password;
};
TAuthAccount LoadAuthAccount(const std::string& qyid);
bool SaveAuthAccount(const std::string& qyid, const TAuthAccount& auth, std::string* error = nullptr);

}  // namespace keelhub
