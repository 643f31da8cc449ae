// The stored state of the declarations the tax office may hold: SBZB rows
// declared (SBBZ 2) and SBFSJLB sendings awaiting their answer (ZT 0, 1) or
// accepted (ZT 3), neither counted once the office voided the number.
#include "subapp/services/globevault/access/declare_hold.h"

#include <algorithm>
#include <stdexcept>

namespace globalvars {
namespace {

// A number the office voided: its declaration holds the month no longer.
constexpr const char* kNotVoided =
    " AND NOT EXISTS(SELECT 1 FROM SBZFB v WHERE v.KJYWRID=s.KJYWRID AND v.WYSBH=s.WYSBH AND v.ZT=1)";

dormath::Ref<dormath::IDBQuery> HoldQuery(svc::IDBMechanism* con, const std::string& sql,
                                          const dormath::Params& params) {
    auto q = con->NewQuery();
    if (!q->OpenSQL(sql, params)) throw std::runtime_error("查询申报发送记录失败！" + q->GetLastError());
    return q;
}

// The strongest hold of the declared rows the statement selects
// (SBFS, SBFKBZ per row).
DeclareHold RowsHold(svc::IDBMechanism* con, const std::string& where, const dormath::Params& params) {
    auto q = HoldQuery(con, "SELECT IFNULL(s.SBFS,0), IFNULL(s.SBFKBZ,0) FROM SBZB s WHERE s.SBBZ=2" + where + kNotVoided,
                       params);
    DeclareHold hold = DeclareHold::None;
    for (; !q->Eof(); q->Next()) {
        auto f = q->GetFields();
        const int64_t sbfs = f->GetField(0)->AsInteger(), sbfkbz = f->GetField(1)->AsInteger();
        DeclareHold h = sbfkbz == 3 ? DeclareHold::Accepted
                        : sbfs != 0 && sbfkbz == 0 ? DeclareHold::Exported
                                                  : DeclareHold::Pending;
        hold = std::max(hold, h);
    }
    return hold;
}

// The strongest hold of the sendings the statement selects.
DeclareHold SendingsHold(svc::IDBMechanism* con, const std::string& where, const dormath::Params& params) {
    auto q = HoldQuery(con,
                       "SELECT MAX(CASE WHEN s.ZT=3 THEN 2 ELSE 1 END) FROM SBFSJLB s WHERE (s.ZT IN (0,1) OR (s.ZT=3" +
                           std::string(kNotVoided) + "))" + where,
                       params);
    if (q->Eof() || q->GetFields()->GetField(0)->IsNull()) return DeclareHold::None;
    return q->GetFields()->GetField(0)->AsInteger() == 2 ? DeclareHold::Accepted : DeclareHold::Pending;
}

}  // namespace

DeclareHold MonthDeclareHold(svc::IDBMechanism* con, int64_t agent, const std::string& sdyf, const std::string& bblb) {
    const dormath::Params key{agent, sdyf, bblb};
    const std::string where = " AND s.KJYWRID=? AND s.SDYF=? AND s.BBLB=?";
    return std::max(RowsHold(con, where, key), SendingsHold(con, where, key));
}

DeclareHold DeclarationHold(svc::IDBMechanism* con, int64_t agent, const std::string& sdyf, const std::string& bblb,
                            int sblx, int sbcs) {
    const dormath::Params key{agent, sdyf, bblb, int64_t{sblx}, int64_t{sbcs}};
    DeclareHold rows = RowsHold(con, " AND s.KJYWRID=? AND s.SDYF=? AND s.BBLB=? AND s.SBLX=? AND s.SBCS=?", key);
    DeclareHold sent = SendingsHold(con,
                                    " AND s.KJYWRID=? AND s.WYSBH IN (SELECT z.WYSBH FROM SBZB z WHERE z.KJYWRID=s.KJYWRID"
                                    " AND z.SDYF=? AND z.BBLB=? AND z.SBLX=? AND z.SBCS=?)",
                                    key);
    return std::max(rows, sent);
}

DeclareHold SendingHold(svc::IDBMechanism* con, int64_t agent, const std::string& wysbh) {
    return SendingsHold(con, " AND s.KJYWRID=? AND s.WYSBH=?", {agent, wysbh});
}

std::string DeclareHoldDeletionText(DeclareHold hold) {
    switch (hold) {
        case DeclareHold::Exported: return "该月报表已导出申报文件，请先作废导出后再删除申报数据！";
        case DeclareHold::Pending: return "该月申报数据已发送，局端尚未反馈，请先获取反馈后再删除申报数据！";
        case DeclareHold::Accepted: return "该月报表已申报成功，不能删除申报数据；如需重新申报，请先作废申报！";
        default: return {};
    }
}

}  // namespace globalvars
