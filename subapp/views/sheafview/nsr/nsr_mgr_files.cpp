// The taxpayer list's file actions: import through the import wizard, the
// person template download, and the export of the selected or all persons.
#include <QCoreApplication>
#include <QFileInfo>
#include <exception>
#include <filesystem>

#include "contracts/services/base_funcs.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/rdcj_manager.h"
#include "contracts/services/report_fill_mode_manager.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/host_accessors.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/importer/import_rule.h"
#include "subapp/views/sheafview/importer/import_text_file.h"
#include "subapp/views/sheafview/nsr/nsr_dialogs.h"
#include "subapp/views/sheafview/nsr/nsr_mgr_base.h"

namespace sheafview {

namespace {

std::string FilesLowerExt(const std::string& file) {
    return QFileInfo(QString::fromStdString(file)).suffix().toLower().toStdString();
}

}  // namespace

void TfrmNsrMgrBase::DoImport() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.DoImport");
    try {
        if (!manager_) return;
        int fileKind = 0;
        std::string fileName;
        if (!SelectNsrImportFile("人员信息", manager_.get(), fileKind, fileName, this)) return;
        TImportCopyGuard copy(fileName);
        std::string rule;
        bool hasTitleRow = false;
        manager_->ReadImportRule(fileKind, rule, hasTitleRow);
        if (auto rdcj = svcbase::GetRDCJManager()) rdcj->Record("0101010001", "人员信息采集-导入文件-导入", 0);
        QCoreApplication::processEvents();
        ImportObjects(fileName, ImportRuleParam(hasTitleRow, rule));
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::ImportObjects(const std::string& fileName, const std::string& rule) {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.ImportObjects");
    try {
        svc::Ref<svc::INsrItems> list = manager_->NewNsrItems();
        svc::Ref<svc::IImportInfo> info = manager_->NewImportInfo();
        info->SetFileName(fileName);
        info->SetImportColumns(rule);
        const std::string ext = FilesLowerExt(fileName);
        if (ext == "txt") info->SetFileType(0);
        else if (ext == "xls" || ext == "xlsx" || ext == "et") info->SetFileType(1);
        else return;
        if (auto modes = svcbase::GetReportFillModeManager(); modes && modes->GetFillMode() == 1)
            info->SetExtraText("IMPORTTYPE=Chinese");
        const bool ok = manager_->ImportObjects(list, info.get(), true, HostProgress()) == 0;
        svc::Ref<svc::IErrorInfo> errors = manager_->GetLastError();
        if (!ok) {
            viewfw::ShowErrorInfo(titles_.import, errors.get(), "关闭");
            return;
        }
        auto ui = viewfw::UIServiceOrNull();
        const bool report = errors && errors->GetErrorCode() == 2;
        const std::string message = errors ? errors->GetErrorMsg() : std::string();
        if (list && list->GetCount() > 0) {
            int pressed = 0;
            if (ui) pressed = ui->ShowResultEx(message, report, "继续导入;导出结果;取消", "导入校验结果", "结果");
            if (report && !message.empty()) std::filesystem::remove(winsys::ToNativePath(message));
            if (pressed == 1) SaveImportObjects(list.get());
            return;
        }
        if (report && message.empty()) return;
        if (ui) ui->ShowResult(message, report, "关闭", "结果");
        if (report) std::filesystem::remove(winsys::ToNativePath(message));
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::SaveImportObjects(svc::INsrItems* list) {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.SaveImportObjects");
    try {
        if (auto hub = viewfw::GlobalVarsOrNull()) hub->WriteDKDJLog("用户导入人员信息。");
        if (manager_->SaveObjects(list, "SAVETYPE=INSERT;", HostProgress(), true) != 0) {
            viewfw::ShowErrorInfo("导入结果", manager_->GetLastError().get(), "关闭");
            return;
        }
        viewfw::ShowErrorInfo(titles_.import, manager_->GetLastError().get(), "关闭");
        if (svc::Ref<svc::INsrItems> shown = QueryItems(); shown && shown->AddItems(list) != 0)
            viewfw::ShowErrorInfo("导入结果", manager_->GetLastError().get(), "关闭");
        const int chinese = manager_->GetCounter1(), foreign = manager_->GetCounter2();
        if (chinese > 0 && foreign == 0) btnChineseClick();
        else if (foreign > 0 && chinese == 0) btnForeignerClick();
        else LoadData(true);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::DownloadTemplate(const std::string& path) {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.DownloadTemplate");
    try {
        const std::string source = winsys::ToNativePath(path);
        if (!std::filesystem::exists(source)) {
            Tell("模板文件不存在！");
            return;
        }
        auto ui = viewfw::UIServiceOrNull();
        std::string target = "人员信息.xlsx";
        if (!ui || !ui->SaveFileDialog("保存", "导出EXCEL文件（*.xlsx）|*.xlsx", ".xlsx", target)) return;
        if (FilesLowerExt(target) != "xlsx") target += ".xlsx";
        auto funcs = viewfw::BaseFuncsOrNull();
        if (!funcs || !funcs->CheckSaveFile(target)) return;
        if (funcs->IsFileInUse(target)) {
            Tell("\"" + QFileInfo(QString::fromStdString(target)).fileName().toStdString() +
                 "\"文件正在被使用，请先关闭该文件，再进行本操作。");
            return;
        }
        std::error_code ec;
        std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec) Tell("人员信息模板下载成功！");
        else trace.Fail(ec.message());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::ExportSelected() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.ExportSelected");
    try {
        if (!grid_ || !manager_) return;
        if (grid_->GetSelectedData().empty()) {
            Tell("请选择您要导出的纳税人信息。");
            return;
        }
        DoExport(SelectedPersons().get(), listKind_);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::ExportAll() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.ExportAll");
    try {
        svc::Ref<svc::INsrItems> all = QueryItems();
        ApplySort(all.get());
        DoExport(all.get(), listKind_);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::DoExport(svc::INsrItems* list, int kind) {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.DoExport");
    if (!list || !manager_) return;
    bool prepared = false;
    try {
        auto ui = viewfw::UIServiceOrNull();
        std::string file = kind == 0 ? "境内人员信息列表" : kind == 1 ? "境外人员信息列表" : "人员信息列表";
        if (!ui || !ui->SaveFileDialog(titles_.exportTitle, "导出EXCEL文件（*.xlsx）|*.xlsx|导出文本文件（*.txt）|*.txt",
                                       ".xlsx", file))
            return;
        file = winsys::Trim(file);
        const bool text = FilesLowerExt(file) == "txt";
        const std::string ext = text ? "txt" : "xlsx";
        if (FilesLowerExt(file) != ext) file += "." + ext;
        auto funcs = viewfw::BaseFuncsOrNull();
        if (!funcs || !funcs->CheckExportFile(file)) return;
        svc::Ref<svc::IExportInfo> info = manager_->NewExportInfo();
        info->SetFileName(file);
        info->SetIntParam(1);
        info->SetFileType(text ? 0 : 1);
        svc::Ref<svc::IItems> items = info->GetItems();
        items->Clear();
        for (int i = 0; i < list->GetCount(); ++i) items->Add(list->GetNsrItem(i).get());
        PrepareExportColumns();
        prepared = true;
        manager_->ExprotObjects(info.get(), HostProgress());
        viewfw::ShowErrorInfo("导出结果", manager_->GetLastError().get(), "关闭");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    if (prepared) RestoreExportColumns();
}

}  // namespace sheafview
