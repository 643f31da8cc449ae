// The unsent and unpaid report reminders.
#include "subapp/views/pierdeck/report_reminders.h"

#include <cctype>
#include <exception>

#include "contracts/services/declare_info.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/ui_service.h"
#include "platform/dormath/dormath.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/pierdeck/main_frame_business.h"
#include "subapp/views/pierdeck/month_text.h"

namespace pierdeck {
namespace {

// A table name comes from a manager of this system; anything but a plain
// name is not put into a statement.
bool PlainTableName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

class TReminderCheck {
public:
    TReminderCheck(svc::IDBMechanism* con, int kjywrid, std::string month)
        : con_(con), kjywrid_(kjywrid), month_(std::move(month)) {}

    // -1 the query failed, 0 no row, 1 a row.
    int HasRow(const std::string& sql, dormath::Params params) {
        auto q = con_->NewQuery();
        if (!q || !q->OpenSQL(sql, std::move(params))) return -1;
        return q->Eof() ? 0 : 1;
    }
    bool HasRestrictedShareData(bool& failed) {
        const int r = HasRow("SELECT 1 FROM XSGZRSDB WHERE KJYWRID = ? AND SDYF = ?", {int64_t(kjywrid_), month_});
        failed = r < 0;
        return r > 0;
    }
    bool HasIncomeData() {
        for (auto& manager : svcbase::GetTaxItemManagers()) {
            if (!manager) continue;
            const std::string table = manager->GetTableName();
            if (!PlainTableName(table)) continue;
            auto q = con_->NewQuery();
            if (!q || !q->OpenSQL("SELECT COUNT(SDXM) AS cn FROM " + table + " WHERE KJYWRID = ? AND SDYF = ?",
                                  {int64_t(kjywrid_), month_}))
                continue;   // a failed query counts as no data
            if (!q->Eof() && q->GetFields()->FieldByName("cn")->AsInteger() >= 1) return true;
        }
        return false;
    }
    bool VoucherPrinted(const std::string& wysbh) {
        auto q = con_->NewQuery();
        if (!q || !q->OpenSQL("SELECT DYCS FROM YHDJKPZXXB WHERE KJYWRID = ? AND WYSBH = ?", {int64_t(kjywrid_), wysbh}))
            return false;
        if (q->Eof()) return false;
        auto v = q->GetFields()->FieldByName("DYCS");
        return !v->IsNull() && v->AsFloat() > 0;
    }
    bool Shown(const char* name) {
        auto q = con_->NewQuery();
        if (!q || !q->OpenSQL("SELECT YWTXZ FROM YWTX WHERE KJYWRID = ? AND SDYF = ? AND YWTXM = ?",
                              {int64_t(kjywrid_), month_, std::string(name)}))
            return false;
        return !q->Eof() && winsys::Trim(q->GetFields()->FieldByName("YWTXZ")->AsString()) == "1";
    }
    void Record(const char* name) {
        auto cmd = con_->NewCommand();
        const std::string now = svcbase::FormatDateTime("yyyy-mm-dd hh:nn:ss", svcbase::Now());
        if (!cmd || !cmd->ExecSQL("INSERT INTO YWTX(KJYWRID, SDYF, YWTXM, YWTXZ, GXSJ) VALUES(?, ?, ?, ?, ?)",
                                  {int64_t(kjywrid_), month_, std::string(name), std::string("1"), now}))
            svcbase::LogMessage(std::string("[TDKDJManager.ShowWSBCGWJKCGTX]记录提醒失败：") +
                                (cmd ? cmd->GetLastError() : con_->GetLastError()));
    }

private:
    svc::IDBMechanism* con_;
    int kjywrid_;
    std::string month_;
};

}  // namespace

std::string ShowWSBCGWJKCGTX(const std::string& month, std::function<void(const std::string&)> show) {
    svcbase::MethodTrace trace("TDKDJManager.ShowWSBCGWJKCGTX");
    try {
        if (!show)
            show = [](const std::string& text) {
                if (auto ui = globalvars::GetUIService()) ui->ShowMessage(text);
            };
        auto agent = globalvars::GetKjywrInfo();
        auto con = globalvars::GetDKDJConnection();
        if (!agent || !con) return {};
        TReminderCheck check(con.get(), agent->GetKJYWRID(), month);

        bool failed = false;
        const bool restricted = check.HasRestrictedShareData(failed);
        if (failed) return {};
        const bool income = !restricted && check.HasIncomeData();
        if (!restricted && !income) return {};

        auto sb = globalvars::GetSBInfo();
        svc::Ref<svc::IDeclareInfos> records;
        if (sb->LoadDeclareInfos(records, true, month, "", -1, -1, -1) != 0 || !records) return {};
        auto accepted = [&](const char* kind) {
            auto r = records->FindDeclareInfo(month, kind);
            return r && r->GetSBFKBZ() == 3;
        };
        const bool declared = (!income || accepted(kReportKindKJSB)) && (!restricted || accepted(kReportKindXSG));

        if (declared) {
            // Every accepted report of the month must be paid, each on its own.
            bool allPaid = true;
            for (const char* kind : kMainReportKinds) {
                auto r = records->FindDeclareInfo(month, kind);
                if (!r || r->GetSBFKBZ() != 3) continue;
                const bool paid = r->GetKKFKBZ() == 1 || r->GetKKFKBZ() == 3 || check.VoucherPrinted(r->GetWYSBH());
                if (!paid) allPaid = false;
            }
            if (allPaid || check.Shown(kReminderNotPaid)) return {};
            show("系统检测到" + MonthCaption(month) + "份存在需缴款的申报数据，请确认！如已缴款请忽略该提示。");
            check.Record(kReminderNotPaid);
            return kReminderNotPaid;
        }
        if (check.Shown(kReminderNotDeclared)) return {};
        show("系统检测到" + MonthCaption(month) +
             "份存在已填写但未申报成功的收入数据，请确认！如无需申报或已申报成功，请忽略该提示!");
        check.Record(kReminderNotDeclared);
        return kReminderNotDeclared;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TDKDJManager.ShowWSBCGWJKCGTX]") + e.what());
        return {};
    }
}

}  // namespace pierdeck
