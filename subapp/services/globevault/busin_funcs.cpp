// Block-table functions: one statement per key range so that no statement
// works through a whole large table, all ranges in one transaction so that
// a failed range leaves the table as it was.
#include "subapp/services/globevault/busin_funcs.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "platform/winsys/log.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/globevault/hub_parts.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/owned_transaction.h"

namespace globevault {
namespace {

// Table and key names go into the statement text; only plain names of our
// own pass.
bool BlockIsPlainName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_')) return false;
    return !std::isdigit(static_cast<unsigned char>(name[0]));
}

// The range statements of a delete or an update.
struct BlockJob {
    const char* method;          // "TBusinFuncs.BlockDeleteTable"
    std::string plainSql;        // without a key
    std::string plainError;      // "删除[%s]表数据时出错！" filled in
    std::string rangeHead;       // "DELETE FROM T WHERE " or "UPDATE T SET … WHERE "
    const char* rangeError;      // "分段删除[%s]表%s为[%d-%d]间数据时出错！"
    dormath::Params headValues;  // bound before the range (the SET values)
};

bool RunBlocks(const std::string& table, const std::string& where, const dormath::Params& whereValues,
               const BlockJob& job, std::string& errMsg, svc::IBusinFuncs& self) {
    svcbase::MethodTrace trace(job.method);
    try {
        auto con = globalvars::GetDKDJConnection();
        if (!con) throw std::runtime_error(svc::err::kDKDJConnectText);
        std::string cond = where.empty() ? std::string() : " AND " + where;
        std::string key = self.GetKeyField(table);
        svcbase::TOwnedTransaction tx(con.get());
        auto cmd = con->NewCommand();
        dormath::Params all = job.headValues;
        all.insert(all.end(), whereValues.begin(), whereValues.end());
        if (key.empty()) {
            if (!cmd->ExecSQL(job.plainSql + cond, all)) {
                svcbase::DebugLog(cmd->GetLastError());
                errMsg = job.plainError;
                return false;
            }
            tx.Commit();
            return true;
        }
        winsys::PumpMessages();
        const int blockSize = globalvars::GetSysConfig()->GetBlockSize();
        if (blockSize <= 0) {
            errMsg = svcbase::Format("分段处理的记录数[%d]必须大于零！", blockSize);
            return false;
        }
        auto q = con->NewQuery();
        std::string countSql = "SELECT max(" + key + ") as max_id, min(" + key + ") as min_id, count(*) as count1 FROM " +
                               table + " WHERE 1=1" + cond;
        if (!q->OpenSQL(countSql, whereValues)) {
            svcbase::DebugLog(q->GetLastError());
            errMsg = svcbase::Format("查询[%s]表数据时出错！", table);
            return false;
        }
        auto fields = q->GetFields();
        const int64_t count = fields->FieldByName("count1")->AsInteger();
        const int64_t maxId = count > 0 ? fields->FieldByName("max_id")->AsInteger() : 0;
        const int64_t minId = count > 0 ? fields->FieldByName("min_id")->AsInteger() : 0;
        q->Close();
        if (count <= 0) {
            tx.Commit();
            return true;
        }
        const int64_t blocks = (maxId - minId + 1 + blockSize - 1) / blockSize;
        int64_t lower = minId - 1;
        for (int64_t k = 1; k <= blocks; ++k) {
            winsys::PumpMessages();
            const int64_t upper = k * blockSize + minId;
            dormath::Params values = job.headValues;
            values.push_back(lower);
            values.push_back(upper);
            values.insert(values.end(), whereValues.begin(), whereValues.end());
            if (!cmd->ExecSQL(job.rangeHead + key + ">? and " + key + "<=?" + cond, values)) {
                svcbase::DebugLog(cmd->GetLastError());
                errMsg = svcbase::Format(job.rangeError, table, key, lower, upper);
                return false;
            }
            lower = upper;
        }
        winsys::PumpMessages();
        tx.Commit();
        return true;
    } catch (const std::exception& e) {
        errMsg = e.what();
        trace.Fail(e.what());
        return false;
    }
}

// Refuses an empty or foreign table name; true when the name may be used.
bool BlockCheckTable(const std::string& table, std::string& errMsg) {
    if (winsys::Trim(table).empty()) {
        errMsg = "表名不能为空！";
        return false;
    }
    if (!BlockIsPlainName(table)) {
        errMsg = svcbase::Format("表名[%s]不合法！", table);
        return false;
    }
    return true;
}

// A name stamp of the current moment, unique enough for temporary files.
std::string BusinNameStamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::string t = winsys::LocalTimeText();   // yyyy-mm-dd hh:mm:ss
    std::string digits;
    for (char c : t)
        if (c >= '0' && c <= '9') digits += c;
    char tail[8];
    std::snprintf(tail, sizeof tail, "%03d", static_cast<int>(ms));
    return digits + tail;
}

std::string CurrentAgentCode() {
    auto info = globalvars::GetKjywrInfo();
    return info ? info->GetKJYWRBM() : std::string();
}

}  // namespace

int32_t TBusinFuncs::QueryInterface(std::string_view iid, void** out) {
    if (!out) return svc::E_NOINTERFACE_;
    *out = nullptr;
    if (svc::SameGuid(iid, svc::IInterface::kIID) || svc::SameGuid(iid, svc::IBusinFuncs::kIID))
        *out = static_cast<svc::IBusinFuncs*>(this);
    if (!*out) return svc::E_NOINTERFACE_;
    AddRef();
    return svc::S_OK_;
}

std::string TBusinFuncs::GetKeyField(const std::string& tableName) {
    auto con = globalvars::GetDKDJConnection();
    if (winsys::SameText(con->GetDBType(), "SQLITE")) return "ROWID";
    return con->FieldExists(tableName, "ID") ? "ID" : "";
}

bool TBusinFuncs::BlockDeleteTable(const std::string& tableName, std::string& errMsg, const std::string& where,
                                   const dormath::Params& whereValues) {
    errMsg.clear();
    if (!BlockCheckTable(tableName, errMsg)) return false;
    BlockJob job;
    job.method = "TBusinFuncs.BlockDeleteTable";
    job.plainSql = "DELETE FROM " + tableName + " WHERE 1=1";
    job.plainError = svcbase::Format("删除[%s]表数据时出错！", tableName);
    job.rangeHead = "DELETE FROM " + tableName + " WHERE ";
    job.rangeError = "分段删除[%s]表%s为[%d-%d]间数据时出错！";
    return RunBlocks(tableName, where, whereValues, job, errMsg, *this);
}

bool TBusinFuncs::BlockUpdateTable(const std::string& tableName, const std::string& setClause, std::string& errMsg,
                                   const std::string& where, const dormath::Params& values) {
    errMsg.clear();
    if (!BlockCheckTable(tableName, errMsg)) return false;
    if (winsys::Trim(setClause).empty()) {
        errMsg = "更新字段信息不能为空！";
        return false;
    }
    // The "?" of the SET clause take the first values, those of where the rest.
    size_t setMarks = 0;
    for (char c : setClause)
        if (c == '?') ++setMarks;
    if (setMarks > values.size()) {
        errMsg = "更新字段信息的参数不足！";
        return false;
    }
    BlockJob job;
    job.method = "TBusinFuncs.BlockUpdateTable";
    job.plainSql = "UPDATE " + tableName + " SET " + setClause + " WHERE 1=1";
    job.plainError = svcbase::Format("更新[%s]表数据时出错！", tableName);
    job.rangeHead = "UPDATE " + tableName + " SET " + setClause + " WHERE ";
    job.rangeError = "分段更新[%s]表%s为[%d-%d]间数据时出错！";
    job.headValues.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(setMarks));
    dormath::Params whereValues(values.begin() + static_cast<std::ptrdiff_t>(setMarks), values.end());
    return RunBlocks(tableName, where, whereValues, job, errMsg, *this);
}

bool TBusinFuncs::UpdateDKDJCSB(const std::string& cslx, const std::string& csm, const std::string& csz,
                                const std::string& bz) {
    svcbase::MethodTrace trace("TBusinFuncs.UpdateDKDJCSB");
    try {
        auto con = globalvars::GetDKDJConnection();
        if (!con->TableExists("CSB")) return false;
        std::string type = winsys::AsciiUpper(winsys::Trim(cslx));
        std::string name = winsys::AsciiUpper(winsys::Trim(csm));
        std::string value = winsys::Trim(csz);
        std::string remark = winsys::Trim(bz);
        if (type.empty() || name.empty()) return false;
        auto q = con->NewQuery();
        if (!q->OpenSQL("SELECT 1 FROM CSB WHERE CSLX=? and CSM=?", {type, name})) return false;
        const bool exists = !q->Eof();
        q->Close();
        std::string now = winsys::LocalTimeText();
        auto cmd = con->NewCommand();
        if (!exists)
            return cmd->ExecSQL("INSERT INTO CSB(CSZ, GXSJ, CSLX, CSM, BZ) VALUES(?, ?, ?, ?, ?)",
                                {value, now, type, name, remark});
        return cmd->ExecSQL("UPDATE CSB SET CSZ=?, GXSJ=?, BZ=? WHERE CSLX=? AND CSM=?",
                            {value, now, remark, type, name});
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

std::string TBusinFuncs::GetAgentTempFileName(const std::string& prefix, const std::string& suffix) {
    std::string folder = globalvars::GetSubAppInfo()->GetTempPath();
    return folder + svcbase::Format("%s_%s_%s", prefix, CurrentAgentCode(), BusinNameStamp()) + suffix;
}

std::string TBusinFuncs::BuildAgentName(const std::string& text) {
    auto parts = winsys::Split(text, '_');
    std::string second = parts.size() > 1 ? parts[1] : std::string();
    return CurrentAgentCode() + "_" + second;
}

namespace {
struct RegisterBusinFuncs {
    RegisterBusinFuncs() {
        RegisterHubPart(part::kBusinFuncs,
                        [] { return svc::Ref<svc::IInterface>(static_cast<svc::IBusinFuncs*>(new TBusinFuncs())); });
    }
} gRegisterBusinFuncs;
}  // namespace

}  // namespace globevault
