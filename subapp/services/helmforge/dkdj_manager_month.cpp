// The withholding-system manager's change of the current income month: the
// declaration state moves to the month's record of the report, the code
// dictionaries refresh and the taxpayer manager follows the month.
#include "contracts/services/sb_info.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/company_access.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/tax_links.h"
#include "subapp/services/svcbase/default_progress_view.h"

namespace helmforge {
namespace {

// No declaration record of the report in the requested month.
constexpr int kNoDeclareInfoOfMonth = 2002043;

// "yyyy年MM月" of a "yyyymm" month; other texts as they are.
std::string MonthHeadline(const std::string& month) {
    if (month.size() != 6) return month;
    return month.substr(0, 4) + "年" + month.substr(4, 2) + "月";
}

}  // namespace

int TDKDJManager::SetSDYF(const std::string& sdyf, const std::string& reportCode, svc::IProgressView* progress,
                          const std::string&) {
    return Frame("SetSDYF", -1, [&] {
        svc::Ref<svc::IProgressView> view = svcbase::ProgressOrDefault(progress);
        svc::Ref<svc::ISBInfo> sb = globalvars::GetSBInfo();
        const std::string oldMonth = sb->GetSDYF();
        svc::Ref<svc::IDeclareInfo> oldRecord = sb->GetCurDeclareInfo();
        // Any failure from here on leaves the declaration state as it was,
        // so the views never show a month the taxpayers did not follow.
        auto restore = [&] {
            sb->SetSDYF(oldMonth);
            sb->SetCurDeclareInfo(oldRecord.get());
        };
        try {
            sb->SetSDYF(sdyf);
            sb->SetCurDeclareInfo(nullptr);
            svc::Ref<svc::IDeclareInfos> records = sb->GetDeclareInfos();
            int position = records ? records->IndexOfSDYFBBLB(sdyf, reportCode) : -1;
            if (position < 0) {
                restore();
                Err().SetError(kNoDeclareInfoOfMonth,
                               "未找到当前正在编辑的所得月份[" + MonthHeadline(sdyf) +
                                   "]的扣缴所得税报告表申报信息，请检查。");
                return -1;
            }
            sb->SetCurDeclareInfo(records->GetDeclareInfo(position).get());
            if (svc::Ref<svc::ICodeDictService> dicts = GetCodeDictService()) dicts->UpdateAllDict(0);
            if (sdyf != oldMonth) {
                svc::Ref<svc::ITaxNsrManager> nsr = TaxNsrManager();
                if (nsr->ChangeSDYF(sdyf) != 0) {
                    Err().Assign(nsr->GetLastError().get());
                    restore();
                    // The taxpayers go back to the month the state shows again.
                    nsr->ChangeSDYF(oldMonth);
                    return -1;
                }
            }
            return 0;
        } catch (...) {
            restore();
            throw;
        }
    });
}

}  // namespace helmforge
