// The report data generator.
#include "subapp/views/echodesk/report_generator.h"

#include <QThread>
#include <exception>
#include <functional>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/beside_progress.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/echodesk/declare_rows.h"
#include "subapp/views/echodesk/echodesk_services.h"

namespace echodesk {

namespace {

constexpr const char* kRule = "===================================================";
constexpr const char* kFailedTag = "生成失败";

// The way to a feedback file in the declaration view as it shows: its own
// button in the simple medium mode, else the feedback button's menu entry.
std::string MediumFeedbackWay() {
    auto config = globalvars::GetSysConfig();
    if (config && config->GetSimpleDeclareMode() && config->GetZCMS() != 1) return "[导入反馈文件]";
    return "[获取反馈]中的[介质反馈]";
}

bool Connected() {
    auto config = globalvars::GetSysConfig();
    return config && config->GetConnectedBIMS();
}

// A check or generation of the month's report runs beside the progress
// window: ten thousand income rows read and checked, and the statements
// that copy them into the report, take a second with no window in between.
// The service is given no view (its own would be a window touched from
// the work's thread); the window's bar creeps towards upTo meanwhile.
int Beside(svc::IProgressView* progress, int upTo, const std::function<int()>& work) {
    int r = -1;
    svcbase::RunBesideProgress(progress, [&] { r = work(); }, upTo);
    return r;
}

// The progress restricted to a range for the time of one call.
class TProgressRange {
public:
    TProgressRange(svc::IProgressView* p, int from, int to) : p_(p) {
        if (p_) p_->SetProgressRange(from, to);
    }
    ~TProgressRange() {
        if (p_) p_->EndProgressStage();
    }

private:
    svc::IProgressView* p_;
};

}  // namespace

// ---- the check log ----

std::string FormatCheckLog(const std::string& sdyf, const std::string& serviceMessage,
                           const std::vector<std::string>& withoutIncome, const std::vector<std::string>& erroneous) {
    std::string log = "生成申报数据的所得月份：" + MonthText(sdyf) + "\r\n";
    if (!serviceMessage.empty()) log += std::string(kRule) + "\r\n" + serviceMessage + "\r\n" + "\r\n";
    if (!withoutIncome.empty()) {
        log += std::string(kRule) + "\r\n以下纳税人没有填报收入数据：\r\n";
        for (const auto& line : withoutIncome) log += "   " + line + "\r\n";
        log += "\r\n共" + std::to_string(withoutIncome.size()) + "个纳税人\r\n" + kRule + "\r\n";
    }
    if (!erroneous.empty()) {
        log += std::string(kRule) + "\r\n以下纳税人填报数据有错误：\r\n";
        for (const auto& line : erroneous) log += "   " + line + "\r\n";
    }
    return log;
}

// ---- the generator ----

TTaxReportDataGenerator::TTaxReportDataGenerator() : pending_(globalvars::GetSBInfo()->NewDeclareInfos()) {
    if (auto access = DataAccess()) service_ = access->GetGenerateReportData();
}

const std::string& TTaxReportDataGenerator::CheckLog(svc::IDeclareInfo* record) const {
    static const std::string none;
    for (auto it = logs_.rbegin(); it != logs_.rend(); ++it)
        if (it->first == record) return it->second;
    return none;
}

void TTaxReportDataGenerator::Failed(svc::IDeclareInfo* record, const std::string& log) {
    record->SetNote(kFailedTag);
    logs_.emplace_back(record, log);
}

bool TTaxReportDataGenerator::LoadData() {
    svcbase::MethodTrace trace("TFrmBuildTaxdata.LoadData");
    try {
        pending_->Clear();
        const std::string sdyf = globalvars::GetSBInfo()->GetSDYF();
        auto list = TSBListProvider().RecordsToGenerate();
        for (int i = 0; list && i < list->GetCount(); ++i) {
            auto r = list->GetDeclareInfo(i);
            if (!r || r->GetSDYF() != sdyf) continue;
            auto details = r->GetSBCBItems();
            if (details && details->GetTotalRS() != 0) pending_->Add(r.get());
        }
        return true;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

bool TTaxReportDataGenerator::BuildTaxData() {
    svcbase::MethodTrace trace("TFrmDeclareFeedback.BuildTaxData");
    resultText_.clear();
    try {
        if (pending_->GetCount() == 0) return true;
        auto ui = UI();
        std::vector<svc::Ref<svc::IDeclareInfo>> succeeded, failed;
        for (int i = pending_->GetCount() - 1; i >= 0; --i) {
            auto r = pending_->GetDeclareInfo(i);
            auto progress = ui->NewProgressView();
            TProgressCloser closer(progress.get());
            if (progress)
                progress->Show("正在生成[" + r->GetSDYF() + "]" + ReportName(r->GetBBLB()) + "数据，请稍等", 100,
                               "进度");
            QThread::msleep(10);
            (GenerateReportData(r.get(), progress.get()) ? succeeded : failed).push_back(r);
        }
        std::string names;
        for (auto& r : succeeded) {
            names += "[" + ReportName(r->GetBBLB()) + "]、";
            pending_->Remove(r.get());
        }
        if (!names.empty()) names.erase(names.size() - std::string("、").size());
        std::string text;
        if (!names.empty()) {
            auto agent = globalvars::GetKjywrInfo();
            const int sbms = agent ? agent->GetSBMS() : 1;
            if (sbms == 1) {
                text += std::string(kRule) + "\r\n" + names +
                        "已生成,请点击[发送申报]向税局报送；并在发送成功后及时点击[获取反馈]查看申报结果。" + "\r\n" +
                        kRule + "\r\n\r\n\r\n";
            } else if (sbms == 0) {
                text += std::string(kRule) + "\r\n" + names +
                        "已生成,请点击[导出申报文件]按钮保存申报文件，带至税局大厅申报；" +
                        "申报完成后请及时获取反馈文件，通过" + MediumFeedbackWay() + "查看申报结果。" + "\r\n" + kRule +
                        "\r\n\r\n\r\n";
            }
        }
        for (auto& r : failed) {
            text += std::string(kRule) + "\r\n[" + ReportName(r->GetBBLB()) + "]生成失败，详细信息如下：\r\n" + kRule +
                    "\r\n" + CheckLog(r.get()) + "\r\n\r\n\r\n";
        }
        resultText_ = text;
        ui->ShowResult(text, false, "确定", "结果");
        globalvars::GetSBInfo()->RefreshDeclareInfos();
        return true;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

bool TTaxReportDataGenerator::GenerateReportData(svc::IDeclareInfo* record, svc::IProgressView* progress) {
    return Connected() ? DoBIMSGenerateReportData(record, progress) : DoGenerateReportData(record, progress);
}

bool TTaxReportDataGenerator::DoGenerateReportData(svc::IDeclareInfo* record, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxReportDataGenerator.DoGenerateReportData");
    try {
        if (!service_) throw std::runtime_error("创建数据库访问接口失败！");
        std::vector<std::string> withoutIncome, erroneous;
        int r = 0;
        {
            TProgressRange range(progress, 0, 50);
            r = Beside(progress, 50,
                       [&] { return service_->CheckReportData(record, withoutIncome, nullptr, erroneous); });
        }
        if (r == -1) {
            Failed(record, FormatCheckLog(record->GetSDYF(), ErrorText(service_->GetLastError().get()), withoutIncome,
                                          erroneous));
            return false;
        }
        {
            TProgressRange range(progress, 50, 100);
            r = Beside(progress, 100, [&] { return service_->GenerateReportData(record, nullptr); });
        }
        if (r == -1) {
            Failed(record, FormatCheckLog(record->GetSDYF(), ErrorText(service_->GetLastError().get()), {}, {}));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        Failed(record, FormatCheckLog(record->GetSDYF(), e.what(), {}, {}));
        return false;
    }
}

bool TTaxReportDataGenerator::GenerateKind(svc::IDeclareInfo* record, const std::string& kind,
                                           svc::IProgressView* progress, int upTo) {
    auto list = globalvars::GetSBInfo()->GetToGenerateDeclareInfos();
    auto found = list ? list->FindDeclareInfo(record->GetSDYF(), kind) : svc::Ref<svc::IDeclareInfo>();
    if (!found) return true;
    std::vector<std::string> withoutIncome, erroneous;
    if (Beside(progress, upTo, [&] {
            return service_->CheckReportData(found.get(), withoutIncome, nullptr, erroneous);
        }) != 0) {
        Failed(record, FormatCheckLog(record->GetSDYF(), ErrorText(service_->GetLastError().get()), withoutIncome,
                                      erroneous));
        return false;
    }
    if (Beside(progress, upTo, [&] { return service_->GenerateReportData(found.get(), nullptr); }) != 0) {
        Failed(record, FormatCheckLog(record->GetSDYF(), ErrorText(service_->GetLastError().get()), {}, {}));
        return false;
    }
    return true;
}

bool TTaxReportDataGenerator::DoBIMSGenerateReportData(svc::IDeclareInfo* record, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxReportDataGenerator.DoBIMSGenerateReportData");
    try {
        if (!service_) throw std::runtime_error("创建数据库访问接口失败！");
        record->SetNote({});
        const struct {
            const char* kind;
            int from, to;
        } steps[] = {{kReportSB0636, 0, 10}, {kReportSB0611, 10, 30}, {kReportSB0603, 30, 100}};
        for (const auto& s : steps) {
            TProgressRange range(progress, s.from, s.to);
            if (!GenerateKind(record, s.kind, progress, s.to)) return false;
        }
        return true;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        Failed(record, FormatCheckLog(record->GetSDYF(), e.what(), {}, {}));
        return false;
    }
}

}  // namespace echodesk
