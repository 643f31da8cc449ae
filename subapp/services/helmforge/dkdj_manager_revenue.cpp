// Withholding-system manager: reading the stored configuration tables of a
// withholding agent from PZB, and the stored time of its information file.
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/dkdj_util.h"

namespace helmforge {
namespace {

// Turns a stored time into a date for both readers below. NULL gives kMinDateTime at once; other
// text is first tried with '-' as its date separator, and text that fails there goes to the
// default-format parser, which falls back to kMinDateTime.
svcbase::TDateTime DateTimeOf(dormath::IDBValue& v) {
    if (v.IsNull()) return svcbase::kMinDateTime;
    svcbase::TDateTime dt = 0;
    if (svcbase::TryStrToDateTime(v.AsString(), '-', dt)) return dt;
    return svcbase::StrToDateTimeDefEx(v.AsString(), svcbase::kMinDateTime);
}

}  // namespace

int TDKDJManager::LoadRevenueInfos(svc::IRevenueInfos* infos, bool clearFirst, const std::string& params) {
    return Frame("LoadRevenueInfos", -1, [&] {
        // Checked before anything is cleared, so a missing collection changes neither the error
        // state nor any entries.
        if (!infos) throw std::invalid_argument("没有传入配置表集合。");
        // Without clearFirst the rows are added to what the collection already holds. The clearing
        // comes before the query, so a failed query leaves the collection empty.
        if (clearFirst) infos->Clear();
        Err().Clear();
        int64_t id = AgentIdOfParams(params);
        auto query = globalvars::GetDKDJConnection()->NewQuery();
        // The inner query finds the newest GXSJ of each LXID and the join brings back its full
        // row: of two rows dated 2020-01-01 and 2020-03-01 for one LXID, the March one is
        // returned. Both places test KJYWRID, because another agent's row may have the same LXID
        // and GXSJ.
        const char* sql =
            "SELECT p1.* FROM PZB p1, (SELECT LXID, MAX(GXSJ) AS GXSJ1 FROM PZB WHERE KJYWRID=? GROUP BY LXID) p2 "
            "WHERE p1.LXID=p2.LXID AND p1.GXSJ=p2.GXSJ1 AND p1.KJYWRID=? ";
        if (!query->OpenSQL(sql, {id, id})) {
            svcbase::LogMessage("[TDKDJManager.LoadRevenueInfos]" + query->GetLastError());
            Err().SetError(2001013, "获取企业税务局信息出错。");
            return -1;
        }
        for (; !query->Eof(); query->Next()) {
            auto f = query->GetFields();
            auto info = infos->Add(f->FieldByName("LXSM")->AsString());
            info->SetLXID(f->FieldByName("LXID")->AsString());
            info->SetMD5BM(f->FieldByName("MD5BM")->AsString());
            info->SetGXSJ(DateTimeOf(*f->FieldByName("GXSJ")));
            info->SetSYLX(static_cast<int>(f->FieldByName("SYLX")->AsInteger()));
            info->SetXMLWJ(f->FieldByName("XMLWJ")->AsString());
            info->SetNewGXSJ(svcbase::kMinDateTime);
        }
        return 0;
    });
}

bool TDKDJManager::GetKjywrFileTime(std::string& text) {
    return Frame("GetKjywrFileTime", false, [&] {
        // Emptied first: a true result with empty text means that the query worked but found no
        // row.
        text.clear();
        auto agent = globalvars::GetKjywrInfo();
        if (!agent) throw std::runtime_error("没有当前扣缴义务人。");
        auto query = globalvars::GetDKDJConnection()->NewQuery();
        if (!query->OpenSQL("SELECT gxsj FROM pzb WHERE kjywrId = ? AND lxid = ?",
                            {static_cast<int64_t>(agent->GetKJYWRID()), std::string(kKjywrFileType)})) {
            Err().SetError(svc::err::kMessage, "取配置表信息出错！");
            return false;
        }
        // Just the first row is read. "nn" stands for minutes, so 2024-03-05 14:07:09 becomes
        // "20240305140709". A row whose time is NULL gives the formatted kMinDateTime, not empty
        // text.
        if (!query->Eof())
            text = svcbase::FormatDateTime("yyyyMMddhhnnss", DateTimeOf(*query->GetFields()->GetField(0)));
        return true;
    });
}

}  // namespace helmforge
