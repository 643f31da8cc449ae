// The main view's declaration records and states.
#include "subapp/views/pierdeck/main_frame_business.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/money.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/pierdeck/add_report_month.h"
#include "subapp/views/pierdeck/month_text.h"

namespace pierdeck {
namespace {

int KindIndex(const std::string& kind) {
    for (int i = 0; i < 3; ++i)
        if (winsys::SameText(kind, kMainReportKinds[i])) return i;
    return -1;
}

double WholeDay(svcbase::TDateTime t) { return std::floor(t); }

std::string DefaultDeadline(const std::string& kind) {
    try {
        if (auto dict = svcbase::GetZHCSCodeDict()) return dict->GetSBQXText(kind);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TMainFrameBusiness.GetDaysToDeadline]") + e.what());
    }
    return {};
}

bool DaysTo(const std::string& deadline, svcbase::TDateTime today, int& days) {
    if (winsys::Trim(deadline).empty()) return false;
    const svcbase::TDateTime none = svcbase::kMinDateTime;
    const svcbase::TDateTime at = svcbase::StrToDateTimeDefEx(winsys::Trim(deadline), none);
    if (at == none) return false;
    days = static_cast<int>(WholeDay(at) - WholeDay(today));
    return true;
}

bool VoidDoneOrPending(svc::IDeclareInfo* record) {
    auto last = record->GetLastInvalidInfo();
    return last && (last->GetZT() == 1 || last->GetZT() == 2);
}

}  // namespace

std::string DeclareStateText(svc::IDeclareInfo* record, const std::string& deadline, svcbase::TDateTime today) {
    if (!record) return "未报送";
    if (record->GetSBBZ() == 2) {
        const int fk = record->GetSBFKBZ();
        return fk == 0 || fk == 1 || fk == 5 ? "处理中" : "已报送";
    }
    int days = 0;
    if (!DaysTo(deadline, today, days) || days > 2) return "未报送";
    return days < 0 ? "已逾期" : "将逾期";
}

TMainFrameBusiness::TMainFrameBusiness() : TMainFrameBusiness(TEnv{}) {}

TMainFrameBusiness::TMainFrameBusiness(TEnv env) : env_(std::move(env)) {
    if (!env_.deadline) env_.deadline = DefaultDeadline;
    if (!env_.now) env_.now = [] { return svcbase::Now(); };
}

void TMainFrameBusiness::LoadDeclareInfos() {
    svcbase::MethodTrace trace("TMainFrameBusiness.LoadDeclareInfos");
    for (auto& r : records_) r = nullptr;
    auto sb = globalvars::GetSBInfo();
    sdyf_ = sb->GetSDYF();
    auto list = sb->GetDeclareInfos();
    for (int i = 0; list && i < 3; ++i) records_[i] = list->FindDeclareInfo(sdyf_, kMainReportKinds[i]);
}

svc::Ref<svc::IDeclareInfo> TMainFrameBusiness::GetDeclareInfo(const std::string& kind) const {
    const int i = KindIndex(kind);
    return i < 0 ? svc::Ref<svc::IDeclareInfo>() : records_[i];
}

bool TMainFrameBusiness::GetDaysToDeadline(const std::string& kind, int& days) const {
    return DaysTo(env_.deadline(kind), env_.now(), days);
}

std::string TMainFrameBusiness::GetDeclareStateText(const std::string& kind) const {
    auto record = GetDeclareInfo(kind);
    // A sent record needs no deadline.
    if (!record || record->GetSBBZ() == 2) return DeclareStateText(record.get(), {}, env_.now());
    return DeclareStateText(record.get(), env_.deadline(kind), env_.now());
}

bool TMainFrameBusiness::NeedShowDeclareInfo(const std::string& kind) const {
    auto sys = globalvars::GetSysConfig();
    if (winsys::SameText(kind, kReportKindXSG) && !sys->GetShowXSG()) return false;
    if (winsys::SameText(kind, kReportKindTDHY) && !sys->GetShowTDHY()) return false;
    auto record = GetDeclareInfo(kind);
    if (!record) return false;
    auto rows = record->GetSBCBItems();
    return rows && rows->GetCount() > 0;
}

std::vector<std::pair<std::string, std::string>> TMainFrameBusiness::DeclareStateLines() const {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& kind : kAddMonthReportKinds) {
        if (!winsys::SameText(kind.code, kReportKindKJSB) && !NeedShowDeclareInfo(kind.code)) continue;
        lines.emplace_back(kind.caption, GetDeclareStateText(kind.code));
    }
    return lines;
}

bool TMainFrameBusiness::GetTotalStateWithPreMonths(bool withPreMonths) const {
    bool anyShown = false;
    for (const char* kind : kMainReportKinds) {
        if (!NeedShowDeclareInfo(kind)) continue;
        anyShown = true;
        const std::string state = GetDeclareStateText(kind);
        if (state == "已报送" || state == "处理中") return true;
    }
    if (!anyShown) return true;
    if (withPreMonths && globalvars::GetSysConfig()->GetisNeedPreMonthFeedBack()) {
        svc::Ref<svc::IDeclareInfos> earlier;
        AcquirePreUnFeedBackInfos(earlier, true);
        if (earlier && earlier->GetCount() > 0) return true;
    }
    return false;
}

void TMainFrameBusiness::AcquirePreUnFeedBackInfos(svc::Ref<svc::IDeclareInfos>& list, bool clear) const {
    auto sb = globalvars::GetSBInfo();
    if (!list) list = sb->NewDeclareInfos();
    else if (clear) list->Clear();
    svc::Ref<svc::IDeclareInfos> all;
    if (sb->LoadDeclareInfos(all, true, "", "", -1, -1, -1) != 0 || !all) return;
    const std::string before = PrevMonth(sdyf_.empty() ? sb->GetSDYF() : sdyf_);
    std::vector<svc::Ref<svc::IDeclareInfo>> waiting;
    for (int i = 0; i < all->GetCount(); ++i) {
        auto r = all->GetDeclareInfo(i);
        if (!r || r->GetSBBZ() != 2) continue;
        const int fk = r->GetSBFKBZ(), kk = r->GetKKFKBZ();
        if ((fk == 3 || fk == 5) && (kk == 0 || kk == 3) && r->GetSDYF() <= before) waiting.push_back(r);
    }
    // Newest month first, as the records are read.
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const auto& a, const auto& b) { return a->GetSDYF() > b->GetSDYF(); });
    std::string older;
    for (auto& r : waiting) {
        const std::string month = r->GetSDYF();
        if (month == before) {
            list->Add(r.get());
        } else {
            if (older.empty()) older = month;
            if (month == older) list->Add(r.get());
        }
    }
}

svc::Ref<svc::IDeclareInfos> TMainFrameBusiness::LoadFeedbackInfos(bool withPreMonths) const {
    auto sb = globalvars::GetSBInfo();
    svc::Ref<svc::IDeclareInfos> list = sb->NewDeclareInfos();
    auto sys = globalvars::GetSysConfig();
    auto agent = globalvars::GetKjywrInfo();
    if (!agent) return list;
    if (GetTotalStateWithPreMonths(withPreMonths) && (agent->GetSBMS() != 0 || !sys->GetSimpleDeclareMode()) &&
        !winsys::Trim(agent->GetDJXH()).empty()) {
        auto records = sb->GetDeclareInfos();
        for (int i = 0; records && i < records->GetCount(); ++i) {
            auto r = records->GetDeclareInfo(i);
            if (r && r->GetSDYF() == sdyf_ && r->CanAutoFeedback()) list->Add(r.get());
        }
    }
    if (withPreMonths && sys->GetisNeedPreMonthFeedBack()) AcquirePreUnFeedBackInfos(list, false);
    return list;
}

TFeedbackOutcome EvaluateFeedback(svc::IDeclareInfos* records) {
    TFeedbackOutcome out;
    const winsys::Currency oneYuan = winsys::Currency::FromInt(1);
    for (int i = 0; records && i < records->GetCount(); ++i) {
        auto r = records->GetDeclareInfo(i);
        if (!r || VoidDoneOrPending(r.get())) continue;
        if (r->GetSBFKBZ() != 3) continue;
        if (r->GetSJYNSE() > oneYuan) out.payable = true;
        if (winsys::SameText(r->GetBBLB(), kReportKindKJSB) && r->GetKKFKBZ() == 0) out.unpaid = true;
    }
    return out;
}

std::vector<std::string> StateTexts(svc::IDeclareInfos* records) {
    std::vector<std::string> out;
    for (int i = 0; records && i < records->GetCount(); ++i) out.push_back(records->GetDeclareInfo(i)->GetStateText());
    return out;
}

std::string FeedbackChanges(svc::IDeclareInfos* records, const std::vector<std::string>& before) {
    std::string lines;
    for (int i = 0; records && i < records->GetCount(); ++i) {
        auto r = records->GetDeclareInfo(i);
        const std::string now = r->GetStateText();
        if (static_cast<size_t>(i) < before.size() && before[i] == now) continue;
        const std::string sdyf = r->GetSDYF();
        const std::string month = sdyf.size() == 6 ? sdyf.substr(0, 4) + "年" + sdyf.substr(4, 2) + "月" : sdyf;
        lines += (lines.empty() ? "" : "\r\n") + std::string("【") + r->GetBBLBName() + "】" + month + "：" + now;
    }
    return lines;
}

std::string PayFunctionCode(const std::string& subAppCode, const std::string& payTaxModel, int payType) {
    const std::string model = winsys::Trim(payTaxModel);
    if (winsys::SameText(model, "SFXY")) return subAppCode + "104-04-01-00-00";
    if (!model.empty()) return subAppCode + "104-04-03-00-00";
    switch (payType) {
        case 1: return subAppCode + "104-01-01-00-00";
        case 2: return subAppCode + "104-04-03-00-00";
        case 3: return subAppCode + "104-04-01-00-00";
        default: return {};
    }
}

}  // namespace pierdeck
