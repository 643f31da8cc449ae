// The fiscal payroll totals: reading the month's figure (stored value or
// detail sum), saving it and its corrections. Every value is bound; a save
// looks for the month's row itself, so it never adds a second one.
#include "subapp/services/tallyforge/cztf_manager.h"

#include <exception>
#include <stdexcept>

#include "contracts/services/global_vars.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/tax_error_info.h"

namespace tallyforge {

namespace {

constexpr int kCztfReadError = 2002038;
constexpr int kCztfSaveError = 2002039;
constexpr const char* kCztfReadText = "获取企业财政统发信息出错。";
constexpr const char* kCztfSaveText = "保存企业财政统发信息出错。";

int CztfCurrentAgent() { return globalvars::GetKjywrInfo()->GetKJYWRID(); }
std::string CztfCurrentSdyf() { return globalvars::GetSBInfo()->GetSDYF(); }

// The amount as stored: two decimals.
double CztfStoredAmount(winsys::Currency c) { return c.RoundTo(2, winsys::Rounding::HalfUp).ToDouble(); }

// Whether the row of that agent, month and flag exists in the table (one
// of the two fixed names); raises when the query cannot run.
bool CztfRowExists(svc::IDBMechanism* con, const char* table, int kjywrid, const std::string& sdyf, int cbbz) {
    auto q = con->NewQuery();
    if (!q->OpenSQL(std::string("SELECT 1 FROM ") + table + " WHERE KJYWRID=? AND SDYF=? AND CBBZ=?",
                    {int64_t(kjywrid), sdyf, int64_t(cbbz)}))
        throw std::runtime_error(q->GetLastError());
    return !q->Eof();
}

}  // namespace

const svcbase::PropList& TTaxCZTFManager::StaticProps() { return Inherited::StaticProps(); }

TTaxCZTFManager::TTaxCZTFManager() : error_(NewTaxErrorInfo()) {}

int TTaxCZTFManager::Fail(const char* method, const std::exception& e) {
    std::string text = std::string("[TTaxCZTFManager.") + method + "]" + e.what();
    svcbase::LogMessage(text);
    error_->SetError(svc::err::kUnexpected, text);
    return -1;
}

bool TTaxCZTFManager::DetailMode() {
    auto agent = globalvars::GetKjywrInfo();
    auto cfg = globalvars::GetSysConfig();
    return agent && cfg && agent->GetIsAdminInstitute() && cfg->GetIsCZTFMXMS();
}

bool TTaxCZTFManager::ReadFigure(bool detail, int kjywrid, const std::string& sdyf, int cbbz,
                                 winsys::Currency& out) {
    auto con = globalvars::GetDKDJConnection();
    auto q = con->NewQuery();
    bool opened =
        detail ? q->OpenSQL("SELECT SUM(CZTFSE) + 0.0 AS DYYSBSE FROM (SELECT SUM(YSBSE) + 0.0 AS CZTFSE FROM "
                            "ZCGZXJMXB WHERE KJYWRID = ? AND SDYF = ? UNION ALL SELECT SUM(YSBSE) + 0.0 AS CZTFSE "
                            "FROM QNYCXSR WHERE KJYWRID = ? AND SDYF = ?)",
                            {int64_t(kjywrid), sdyf, int64_t(kjywrid), sdyf})
               : q->OpenSQL("SELECT DYYSBSE FROM CZTFYSBSEB WHERE KJYWRID=? AND SDYF=? AND CBBZ=?",
                            {int64_t(kjywrid), sdyf, int64_t(cbbz)});
    if (!opened) {
        svcbase::LogMessage(std::string("[TTaxCZTFManager]") + q->GetLastError());
        error_->SetError(kCztfReadError, kCztfReadText);
        return false;
    }
    hasRecord_ = !q->Eof();
    if (hasRecord_) {
        auto v = q->GetFields()->GetField(0);
        // The detail sum of a month without rows is NULL: 0.
        out = v->IsNull() ? winsys::Currency() : v->AsCurrency();
    }
    return true;
}

int TTaxCZTFManager::Init() {
    svcbase::MethodTrace trace("TTaxCZTFManager.Init");
    try {
        inited_ = false;
        dyysbse_ = {};
        auto sb = globalvars::GetSBInfo();
        winsys::Currency value;
        if (!ReadFigure(DetailMode(), CztfCurrentAgent(), sb->GetSDYF(), sb->GetCBBZ(), value)) return -1;
        if (hasRecord_) dyysbse_ = value;
        inited_ = true;
        return 0;
    } catch (const std::exception& e) {
        return Fail("Init", e);
    }
}

winsys::Currency TTaxCZTFManager::GetDYYSBSE() {
    if (!inited_ && Init() != 0) throw std::runtime_error(error_->GetErrorMsg());
    return dyysbse_;
}

winsys::Currency TTaxCZTFManager::GetHistoryDYYSBSE(const std::string& sdyf, int cbbz) {
    svcbase::MethodTrace trace("TTaxCZTFManager.GetHistoryDYYSBSE");
    winsys::Currency value;
    try {
        error_->Clear();
        ReadFigure(DetailMode(), CztfCurrentAgent(), sdyf, cbbz, value);
    } catch (const std::exception& e) {
        Fail("GetHistoryDYYSBSE", e);
    }
    return value;
}

winsys::Currency TTaxCZTFManager::GetDYYSBSEFromCZTFB(const std::string& sdyf, int cbbz) {
    svcbase::MethodTrace trace("TTaxCZTFManager.GetDYYSBSEFromCZTFB");
    winsys::Currency value;
    try {
        error_->Clear();
        ReadFigure(false, CztfCurrentAgent(), sdyf, cbbz, value);
    } catch (const std::exception& e) {
        Fail("GetDYYSBSEFromCZTFB", e);
    }
    return value;
}

int TTaxCZTFManager::SaveDYYSBSE(const std::string& sdyf, int cbbz, winsys::Currency dyysbse, int kjywrid,
                                 const std::string& kjyf) {
    svcbase::MethodTrace trace("TTaxCZTFManager.SaveDYYSBSE");
    int result = -1;
    {
        auto con = globalvars::GetDKDJConnection();
        svcbase::TOwnedTransaction tx(con.get(), "TTaxCZTFManager.SaveDYYSBSE");
        result = DoSaveDYYSBSE(sdyf, cbbz, dyysbse, kjywrid, kjyf);
        if (result == 0) tx.Commit();
    }
    // The portal's change tracking names the current month, saved or not.
    auto agent = globalvars::GetKjywrInfo();
    if (auto pm = globalvars::GetPlatformManager(); pm && agent)
        pm->NotifyTableChange("CZTFYSBSEB", agent->GetDJXH(), agent->GetKJYWRID(), agent->GetSWDJZH(), "SDYF",
                              CztfCurrentSdyf());
    return result;
}

int TTaxCZTFManager::DoSaveDYYSBSE(const std::string& sdyf, int cbbz, winsys::Currency dyysbse, int kjywrid,
                                   const std::string& kjyf) {
    svcbase::MethodTrace trace("TTaxCZTFManager.DoSaveDYYSBSE");
    try {
        auto sb = globalvars::GetSBInfo();
        const std::string month = sdyf.empty() ? sb->GetSDYF() : sdyf;
        const int agent = kjywrid < 0 ? CztfCurrentAgent() : kjywrid;
        const std::string kjMonth = kjyf.empty() ? sb->GetKJYF() : kjyf;
        auto con = globalvars::GetDKDJConnection();
        // The row is looked up here rather than trusted to the last read:
        // a save without a read (or after a detail-mode read, which always
        // "finds" the sum) must still update the one row or insert it.
        auto cmd = con->NewCommand();
        bool ok = CztfRowExists(con.get(), "CZTFYSBSEB", agent, month, cbbz)
                      ? cmd->ExecSQL("UPDATE CZTFYSBSEB SET DYYSBSE=? WHERE KJYWRID=? AND SDYF=? AND CBBZ=?",
                                     {CztfStoredAmount(dyysbse), int64_t(agent), month, int64_t(cbbz)}) &&
                            cmd->RowsAffected() > 0
                      : cmd->ExecSQL("INSERT INTO CZTFYSBSEB(DYYSBSE, KJYWRID, SDYF, CBBZ, KJYF) VALUES(?, ?, ?, ?, ?)",
                                     {CztfStoredAmount(dyysbse), int64_t(agent), month, int64_t(cbbz), kjMonth});
        if (!ok) {
            svcbase::LogMessage("[TTaxCZTFManager.DoSaveDYYSBSE]" + cmd->GetLastError());
            error_->SetError(kCztfSaveError, kCztfSaveText);
            return -1;
        }
        hasRecord_ = true;
        if (month == sb->GetSDYF()) dyysbse_ = dyysbse;
        if (globalvars::GetGlobalVars()->GetStartType() == "0" && refreshSBStatus_)
            sb->UpdateSBStatus("0101", "SB0603", sb->GetSDYF());
        return 0;
    } catch (const std::exception& e) {
        return Fail("DoSaveDYYSBSE", e);
    }
}

int TTaxCZTFManager::SaveDYYSBSE_BG(int xzcs, const std::string& sdyf, winsys::Currency dyysbse, int cbbz,
                                    int kjywrid, const std::string& kjyf) {
    svcbase::MethodTrace trace("TTaxCZTFManager.SaveDYYSBSE_BG");
    try {
        auto sb = globalvars::GetSBInfo();
        const std::string month = sdyf.empty() ? sb->GetSDYF() : sdyf;
        const int agent = kjywrid < 0 ? CztfCurrentAgent() : kjywrid;
        const std::string kjMonth = kjyf.empty() ? sb->GetKJYF() : kjyf;
        auto con = globalvars::GetDKDJConnection();
        bool exists = false;
        try {
            exists = CztfRowExists(con.get(), "CZTFYSBSEBBG", agent, month, cbbz);
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TTaxCZTFManager.SaveDYYSBSE_BG]") + e.what());
            error_->SetError(kCztfSaveError, kCztfSaveText);
            return -1;
        }
        auto cmd = con->NewCommand();
        bool ok = exists ? cmd->ExecSQL("UPDATE CZTFYSBSEBBG SET DYYSBSE=?, XZCS=? WHERE KJYWRID=? AND SDYF=? AND "
                                        "CBBZ=?",
                                        {CztfStoredAmount(dyysbse), int64_t(xzcs), int64_t(agent), month,
                                         int64_t(cbbz)})
                         : cmd->ExecSQL("INSERT INTO CZTFYSBSEBBG(DYYSBSE, XZCS, KJYWRID, SDYF, CBBZ, KJYF) "
                                        "VALUES(?, ?, ?, ?, ?, ?)",
                                        {CztfStoredAmount(dyysbse), int64_t(xzcs), int64_t(agent), month,
                                         int64_t(cbbz), kjMonth});
        if (!ok) {
            svcbase::LogMessage("[TTaxCZTFManager.SaveDYYSBSE_BG]" + cmd->GetLastError());
            error_->SetError(kCztfSaveError, kCztfSaveText);
            return -1;
        }
        if (month == sb->GetSDYF()) dyysbse_ = dyysbse;
        sb->UpdateSBStatus("0101", "SB0603", sb->GetSDYF());
        return 0;
    } catch (const std::exception& e) {
        return Fail("SaveDYYSBSE_BG", e);
    }
}

}  // namespace tallyforge
