// User configuration (the user file through the base functions' INI access)
// and the per-company settings of USERPZB, replaced in one transaction.
#include "subapp/services/globevault/user_config.h"

#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/prop_helpers.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

// The settings are published properties as well, read and written through
// their stores like the interface's accessors.
const svcbase::PropList& TUserConfig::StaticProps() {
    static const svcbase::PropList list = svcbase::DeriveProps<TUserConfig>(
        Inherited::StaticProps(), [](svcbase::PropBuilder<TUserConfig>& b) {
            using C = TUserConfig;
            b.Custom(svcbase::TextProp<C>("ExpNsrType", &C::GetExpNsrType, &C::SetExpNsrType))
                .Custom(svcbase::TextProp<C>("FirstYM", &C::GetFirstYM, &C::SetFirstYM))
                .Custom(svcbase::BoolProp<C>("HideNsr", &C::GetHideNsr, &C::SetHideNsr))
                .Custom(svcbase::BoolProp<C>("UseAuth", &C::GetUseAuth, &C::SetUseAuth))
                .Custom(svcbase::IntProp<C, int>("SendMethod", &C::GetSendMethod, &C::SetSendMethod))
                .Custom(svcbase::IntProp<C, int>("BackMethod", &C::GetBackMethod, &C::SetBackMethod))
                .Custom(svcbase::BoolProp<C>("TipShow", &C::GetTipShow, &C::SetTipShow))
                .Custom(svcbase::TextProp<C>("LastSBFKTime", &C::GetLastSBFKTime, &C::SetLastSBFKTime))
                .Custom(svcbase::TextProp<C>("NavBtnPosition", &C::GetNavBtnPosition, &C::SetNavBtnPosition))
                .Custom(svcbase::TextProp<C>("BackupPath", &C::GetBackupPath, &C::SetBackupPath))
                .Custom(svcbase::TextProp<C>("HideMenus", &C::GetHideMenus, &C::SetHideMenus))
                .Custom(svcbase::TextProp<C>("LastSMZCMXZTime", &C::GetLastSMZCMXZTime, &C::SetLastSMZCMXZTime))
                .Custom(svcbase::BoolProp<C>("Tavrin2MRQD", &C::GetTavrin2MRQD, &C::SetTavrin2MRQD))
                .Custom(svcbase::BoolProp<C>("Tavrin2ZDNSGL", &C::GetTavrin2ZDNSGL, nullptr));
        });
    return list;
}

const svcbase::PropList& TUserDBConfig::StaticProps() {
    static const svcbase::PropList list = svcbase::DeriveProps<TUserDBConfig>(
        Inherited::StaticProps(), [](svcbase::PropBuilder<TUserDBConfig>& b) {
            using C = TUserDBConfig;
            b.Custom(svcbase::BoolProp<C>("SFJZSBMM", &C::GetSFJZSBMM, &C::SetSFJZSBMM))
                .Custom(svcbase::TextProp<C>("SBMMPWD", &C::GetSBMMPWD, &C::SetSBMMPWD))
                .Custom(svcbase::BoolProp<C>("SFSZSBMM", &C::GetSFSZSBMM, &C::SetSFSZSBMM));
        });
    return list;
}

int TUserConfig::Init() {
    svcbase::MethodTrace t("TUserConfig.Init");
    return 0;
}

int TUserConfig::StrictInt(const std::string& text) {
    int64_t v = 0;
    if (!winsys::TryStrToInt64(winsys::Trim(text), v) || v < INT32_MIN || v > INT32_MAX)
        throw std::invalid_argument("'" + text + "' is not a valid integer value");
    return static_cast<int>(v);
}

std::string TUserConfig::DateTime(const std::string& text) {
    if (text == kMaxDateTime) return text;
    return svcbase::FormatDateTime("yyyy-mm-dd hh:nn:ss", svcbase::StrToDateTimeEx(text));
}

std::string TUserConfig::ReadUserValue(const std::string& section, const std::string& key, const std::string& def) {
    auto info = globalvars::GetSubAppInfo();
    return info ? info->ReadUserConfig(section, key, def) : def;
}

bool TUserConfig::WriteUserValue(const std::string& section, const std::string& key, const std::string& value) {
    auto info = globalvars::GetSubAppInfo();
    return info && info->WriteUserConfig(section, key, value);
}

void TUserConfig::EraseUserSection(const std::string& section) {
    if (auto info = globalvars::GetSubAppInfo()) info->EraseUserConfigSection(section);
}

bool TUserConfig::UserSectionExists(const std::string& section) {
    auto info = globalvars::GetSubAppInfo();
    return info && info->UserConfigSectionExists(section);
}

std::string TUserConfig::GetNavBtnPosition() {
    auto info = globalvars::GetSubAppInfo();
    return info ? info->ReadSysConfigFile("SysConfig", "NavBtnPosition", "") : std::string();
}

void TUserConfig::SetNavBtnPosition(const std::string& v) {
    if (auto info = globalvars::GetSubAppInfo()) info->WriteSysConfigFile("SysConfig", "NavBtnPosition", v);
}

int TUserDBConfig::Init() {
    svcbase::MethodTrace t("TUserDBConfig.Init");
    return 0;
}

int TUserDBConfig::CurrentKjywrid() {
    auto k = globalvars::GetKjywrInfo();
    return k ? winsys::StrToIntDef(k->GetPropTextByName("KJYWRID"), 0) : 0;
}

std::string TUserDBConfig::Get(const char* pzmc, const char* pzlx, const char* def) {
    return GetConfigParam(CurrentKjywrid(), pzmc, pzlx, def);
}

void TUserDBConfig::Set(const char* pzmc, const char* pzms, const char* pzlx, const std::string& value) {
    SetConfigParam(CurrentKjywrid(), pzmc, pzms, pzlx, value);
}

std::string TUserDBConfig::GetConfigParam(int kjywrid, const std::string& pzmc, const std::string& pzlx,
                                          const std::string& def) {
    svcbase::MethodTrace t("TUserDBConfig.GetConfigParam");
    try {
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        const char* sql =
            "SELECT * FROM USERPZB t1 LEFT JOIN KJYWRXXB t2 ON t1.KJYWRID = t2.KJYWRID WHERE "
            " t1.KJYWRID =? and t1.PZMC=? and t1.PZLX=? and t1.YXBZ = 1";
        if (!q->OpenSQL(sql, {int64_t(kjywrid), pzmc, pzlx})) return def;
        if (q->Eof()) return def;
        return q->GetFields()->FieldByName("PZVALUE")->AsString();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TUserDBConfig.GetConfigParam]") + e.what());
        return def;
    }
}

void TUserDBConfig::SetConfigParam(int kjywrid, const std::string& pzmc, const std::string& pzms,
                                   const std::string& pzlx, const std::string& pzvalue) {
    svcbase::MethodTrace t("TUserDBConfig.SetConfigParam");
    svc::Ref<svc::IDBMechanism> con;
    bool own = false;
    try {
        con = globalvars::GetDKDJConnection();
        // Its own transaction, unless the caller already holds one.
        own = !con->InTransaction();
        if (own) con->BeginTrans();
        auto cmd = con->NewCommand();
        const char* del = "DELETE FROM USERPZB WHERE KJYWRID =? and PZMC=? and PZLX=? ";
        const char* ins = "INSERT INTO USERPZB (KJYWRID,PZMC,PZMS,PZLX,PZVALUE,YXBZ) VALUES(?,?,?,?,?,1)";
        std::string failed;
        if (!cmd->ExecSQL(del, {int64_t(kjywrid), pzmc, pzlx})) failed = del;
        else if (!cmd->ExecSQL(ins, {int64_t(kjywrid), pzmc, pzms, pzlx, pzvalue})) failed = ins;
        if (!failed.empty()) {
            svcbase::LogMessage("TUserDBConfig.SetConfigParam SQL EXECUTE ERROR: " + failed);
            errorInfo_->SetError(svc::err::kKjywrSave, svc::err::kKjywrSaveText);
            if (own) con->Rollback();
            return;
        }
        if (own) con->Commit();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TUserDBConfig.SetConfigParam]") + e.what());
        try {
            if (own && con && con->InTransaction()) con->Rollback();
        } catch (...) {
        }
    }
}

}  // namespace globevault
