// The reduction view's actions over many records: the batch application of
// one matter and nature, the export of the month's details and treaty rows,
// the import of the filled template (saved all or nothing) and the template
// download.
#include <exception>
#include <filesystem>

#include "contracts/services/base_funcs.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/sheafview/jmxx/jmxx_main.h"
#include "subapp/views/sheafview/jmxx/jmxx_support.h"

namespace sheafview {

using namespace jmxx;

namespace {

// The handlers here work on the lists and the manager held by the main view, and each one runs
// inside a trace that receives the text of a caught exception. The batch change edits the selected
// records in place, saves them through the manager and shows one report. The two download handlers
// settle the file name first, then check the target, and only then let the manager write. The
// import reads the file into temporary lists, lets the clerk decide, saves, and reloads the view
// so that it shows what is stored.
constexpr char kRule[] = "===================================================";
constexpr char kSheetFilter[] = "导出EXCEL文件（*.xlsx）|*.xlsx";
constexpr char kSheetExt[] = ".xlsx";

// The chosen name with the workbook extension when it has another one.
std::string WithSheetExt(const std::string& name) {
    // Only the last extension is compared, in lower case: "a.XLSX" stays as it is, "a.xls" becomes
    // "a.xls.xlsx", and a bare "a" becomes "a.xlsx".
    const std::string ext = winsys::AsciiLower(std::filesystem::path(name).extension().string());
    return ext == kSheetExt ? name : name + kSheetExt;
}

std::string InUseMessage(const std::string& path) {
    return "\"" + std::filesystem::path(path).filename().string() + "\"文件正在被使用，请先关闭该文件，再进行本操作。";
}

// The caller owns holder, which keeps the progress view referenced while the manager works with
// the plain pointer returned here. The holder must therefore be declared before the manager call
// and outlive it.
svc::IProgressView* JmxxHostProgress(svc::Ref<svc::IProgressView>& holder) {
    holder = UI()->GetProgressView();
    return holder.get();
}

}  // namespace

// ---- batch application -------------------------------------------------------------------

void TFrm_JMSXMain::ApplyBatchModification(const std::string& jmsx, const std::string& jmxz) {
    svcbase::MethodTrace trace("TFrm_JMSXMain.ApplyBatchModification");
    try {
        if (!Manager) return;
        auto sdxmDict = svcbase::GetSDXMCodeDict();
        // Records of this income item are refused in the loop below; they get a line in the report
        // and are not saved.
        const std::string author = sdxmDict->GetCode0501();
        std::string text;
        auto toSave = Manager->NewJMRecords();
        // Decides only the wording of the summary: it stays true while no examined record had a
        // matter or nature before, and records of the refused income item do not touch it.
        bool allEmpty = true;
        const std::vector<viewfw::TVSTNode*> selected = VSTJMSX->GetSelectedNodes();
        for (viewfw::TVSTNode* node : selected) {
            svc::IJMRecord* record = RecordOf(node);
            // A selected node without a record is passed over without a line in the report, but it
            // still counts in the total of the summary.
            if (!record) continue;
            auto nsr = record->GetNsrItem();
            const std::string xm = nsr ? nsr->GetXM() : "";
            std::string itemName;
            Manager->GetSDXMMC(record, itemName);
            if (record->GetSDXM() == author) {
                text += "纳税人[" + xm + "], [" + sdxmDict->GetName0501() + "]项减免事项不允许修改。\r\n";
                continue;
            }
            auto details = record->GetJMSXItems();
            if (details->Count() == 1) {
                auto detail = details->GetItem(0);
                // A record that already has this very pair is reported and left out of the save.
                if (detail->GetJMSX() == jmsx && detail->GetJMXZ() == jmxz) {
                    text += "纳税人[" + xm + "], [" + itemName +
                            "]项减免事项不允许批量修改，因为已有减免事项和当前批量修改相同。\r\n";
                    allEmpty = false;
                    continue;
                }
                if (!detail->GetJMSX().empty() || !detail->GetJMXZ().empty()) allEmpty = false;
                detail->SetJMSX(jmsx);
                detail->SetJMXZ(jmxz);
                // The single detail takes the whole amount of the record, since a record counts as
                // complete only when its details add up to that amount.
                detail->SetJMSE(record->GetJMSE());
                toSave->Add(record);
            } else {
                text += "纳税人[" + xm + "], [" + itemName + "]项减免事项不允许批量修改，因为已存在两条及以上减免事项。\r\n";
                allEmpty = false;
            }
        }
        std::string verify;
        // Runs before the save, so its text stands ahead of a save error in the report. The count
        // is read afterwards, and an empty list is not sent to the save.
        Manager->VerifyJMRecords(toSave, verify);
        text += verify;
        if (toSave->Count() > 0) {
            svc::Ref<svc::IProgressView> holder;
            if (Manager->SaveJMSXItems(toSave.get(), JmxxHostProgress(holder)) == -1)
                text += Manager->GetLastError()->GetErrorMsg();
        }
        // With 5 selected nodes and 3 records in toSave the line reads "共处理[5]条信息，其中成功填写[3]条" when
        // allEmpty held, and says "成功修改" otherwise.
        const std::string summary = std::string("共处理[") + std::to_string(selected.size()) +
                                    (allEmpty ? "]条信息，其中成功填写[" : "]条信息，其中成功修改[") +
                                    std::to_string(toSave->Count()) + "]条";
        lastBatchText_ = std::string(kRule) + "\r\n减免事项批量修改 结果如下：\r\n" + kRule + "\r\n" + text +
                         "\r\n\r\n\r\n" + summary + "\r\n" + kRule + "\r\n";
        UI()->ShowResult(lastBatchText_, false, "关闭", "减免事项批量修改结果");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// ---- export --------------------------------------------------------------------------------

void TFrm_JMSXMain::btnExportClick() {
    svcbase::MethodTrace trace("TFrm_JMSXMain.btnExportClick");
    try {
        if (!Manager) return;
        // Checked before the file dialog, so the clerk is not asked for a name when there is
        // nothing to write. A month "202403" appears in the message as "2024年03月".
        if (Records->Count() == 0 && SSXDItems->Count() == 0) {
            Tell("您" + MonthText(globalvars::GetSBInfo()->GetSDYF()) + "无减免事项和税收协定记录。");
            return;
        }
        std::string name = "减免信息";
        if (!UI()->SaveFileDialog("减免信息保存", kSheetFilter, "xlsx", name)) return;
        // The extension is settled first, so that both checks below look at the path that is
        // really written.
        name = WithSheetExt(name);
        auto funcs = BaseFuncs();
        if (!funcs->CheckExportFile(name)) return;
        if (funcs->IsFileInUse(name)) {
            Tell(InUseMessage(name));
            return;
        }
        // Flattens the records into one list of details: three records with 1, 2 and 1 details
        // give 4 rows. The treaty entries go to the export as a list of their own.
        auto details = Manager->NewJMSXItems();
        for (int i = 0; i < Records->Count(); ++i) details->AddItems(Records->GetItem(i)->GetJMSXItems().get());
        if (Manager->ExportObjects(details.get(), SSXDItems.get(), name, ReportKind()) == 0) {
            Tell("导出成功。");
            return;
        }
        auto error = Manager->GetLastError();
        if (error && !error->GetErrorMsg().empty())
            viewfw::ShowErrorInfo("导出结果", error.get(), "关闭");
        else
            Tell("导出失败。");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// ---- import --------------------------------------------------------------------------------

void TFrm_JMSXMain::N_ImportClick() {
    svcbase::MethodTrace trace("TFrm_JMSXMain.N_ImportClick");
    try {
        // Importing changes stored records, so it is refused while the view is not editable.
        if (!Manager || !Editable) return;
        std::string file;
        if (!UI()->OpenFileDialog("打开", "导入文件（*.xls;*.xlsx）|*.xls;*.xlsx", file)) return;
        auto a = Manager->NewJMRecords();
        auto b = Manager->NewJMRecords();
        svc::Ref<svc::IProgressView> holder;
        if (Manager->ImportJMSXsFromFile(file, a, b, JmxxHostProgress(holder)) != 0) {
            Tell(Manager->GetLastError()->GetErrorMsg());
            return;
        }
        // Read after a successful call too, because the manager leaves the report on the imported
        // rows there.
        auto error = Manager->GetLastError();
        if (a->Count() == 0 && b->Count() == 0) {
            viewfw::ShowErrorInfo("导入结果", error.get(), "关闭");
            return;
        }
        int answer = 0;
        // With code 2 the message is the path of a report file, not a text to show. The file is
        // deleted once the clerk has answered, and the error_code overload keeps a failed delete
        // from throwing and ending the import.
        if (error->GetErrorCode() == 2) {
            const std::string report = error->GetErrorMsg();
            answer = UI()->ShowResult(report, true, "继续导入;取消", "结果");
            std::error_code ec;
            std::filesystem::remove(winsys::ToNativePath(report), ec);
        } else {
            answer = UI()->ShowResult(error->GetErrorMsg(), false, "继续导入;取消", "结果");
        }
        // 1 is the first button, "继续导入"; with any other answer nothing has been stored yet and the
        // temporary lists are dropped.
        if (answer != 1) return;
        // Both report kinds are saved in one go, so a failure leaves
        // neither half stored.
        auto all = Manager->NewJMRecords();
        for (auto* list : {a.get(), b.get()})
            for (int i = 0; i < list->Count(); ++i) all->Add(list->GetItem(i).get());
        if (Manager->SaveJMRecords(all, "") != 0) {
            Tell("导入失败");
            return;
        }
        Tell("导入成功");
        Reload();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// ---- template download -------------------------------------------------------------------------

void TFrm_JMSXMain::N_MBXZClick() {
    svcbase::MethodTrace trace("TFrm_JMSXMain.N_MBXZClick");
    try {
        if (!Manager) return;
        // The template is looked up before a name is asked for, so a missing one ends the download
        // at once.
        const std::string templ = winsys::ToNativePath(globalvars::GetSubAppInfo()->GetHelpPath() + "zy\\减免事项导入.xlsx");
        if (!winsys::FileExists(templ)) {
            Tell("减免事项附表模板文件不存在！");
            return;
        }
        std::string name = "减免事项附表";
        if (!UI()->SaveFileDialog("减免事项附表", kSheetFilter, "xlsx", name)) return;
        // Trimmed before the extension test: "a.xlsx " with a trailing blank would otherwise end
        // up as "a.xlsx .xlsx".
        name = WithSheetExt(winsys::Trim(name));
        auto funcs = BaseFuncs();
        if (!funcs->CheckSaveFile(name)) return;
        if (funcs->IsFileInUse(name)) {
            Tell(InUseMessage(name));
            return;
        }
        svc::Ref<svc::IProgressView> holder;
        if (Manager->ExportTemplate(templ, name, JmxxHostProgress(holder)) == 0)
            Tell("减免事项附表模板下载成功！");
        else
            Tell("减免事项附表模板下载失败，请稍后重新尝试下载。");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

}  // namespace sheafview
