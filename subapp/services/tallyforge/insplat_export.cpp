// Export and printing of the downloaded health insurance policies: the
// shipped form filled one policy a row with the amounts as numbers, and the
// printed list handed to the portal's report printing.
#include <filesystem>

#include "contracts/services/excel_service.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/paths.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/insplat_exchange.h"
#include "subapp/services/tallyforge/syylbx_templates.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge::insplat {

namespace {

const char* const kZbxPrintDefinition = "rpt_zbxsyjkbx.xml";

// The texts a policy shows in the export and the printed list.
struct ZbxShownTexts {
    std::string country, zzlx, dkzt;
};
ZbxShownTexts ZbxShown(const ZbxPolicy& p) {
    ZbxShownTexts t;
    auto gj = svcbase::GetGJDQCodeDict();
    auto zzlx = svcbase::GetZZLXCodeDict();
    t.country = gj ? gj->GetCodeText2(p.GJ) : p.GJ;
    t.zzlx = zzlx ? zzlx->CodeToName(p.ZZLX) : p.ZZLX;
    t.dkzt = ZbxDKZTCodeToName(p.DKZT);
    return t;
}

}  // namespace

int ExportZbxPolicies(const std::vector<ZbxPolicy>& items, const std::string& fileName, std::string& message) {
    svcbase::MethodTrace trace("TZBXSYJKBXManager.ExportObjects");
    const auto& tpl = ZbxSyjkbxExportTemplate();
    const std::string templ = globalvars::GetSubAppInfo()->GetTemplatesPath() + tpl.fileName;
    if (!std::filesystem::exists(winsys::ToNativePath(templ))) {
        message = "导出失败，模板文件不存在。";
        return -1;
    }
    auto excel = globalvars::GetExcelService();
    if (!excel) {
        message = "未提供电子表格服务。";
        return -1;
    }
    excel->Reset();
    if (!excel->OpenFile(templ)) {
        message = "读取模板文件[" + templ + "]出错！";
        return -1;
    }
    auto cells = excel->GetSheet()->GetCells();
    for (size_t k = 0; k < items.size(); ++k) {
        const auto& p = items[k];
        const int row = tpl.firstDataRow + static_cast<int>(k);
        const auto shown = ZbxShown(p);
        cells->SetCellText(0, row, p.GH);
        cells->SetCellText(1, row, p.XM);
        cells->SetCellText(2, row, shown.country);
        cells->SetCellText(3, row, shown.zzlx);
        cells->SetCellText(4, row, p.ZZHM);
        cells->SetCellText(5, row, p.SYSBM);
        cells->SetCellFloat(6, row, p.NDBF.ToDouble());
        cells->SetCellFloat(7, row, p.NDKDKBF.ToDouble());
        cells->SetCellFloat(8, row, p.YDBF.ToDouble());
        cells->SetCellFloat(9, row, p.YDKDKBF.ToDouble());
        cells->SetCellText(10, row, p.BDSXRQ);
        cells->SetCellText(11, row, shown.dkzt);
        cells->SetCellText(12, row, p.SJXGSJ);
    }
    const bool saved = excel->SaveToFile(fileName);
    const std::string why = excel->GetErrorText();
    excel->Reset();
    if (!saved) {
        message = "写文件失败，失败原因：" + why;
        return -1;
    }
    message = "导出成功！";
    return 0;
}

int PrintZbxPolicies(const std::vector<ZbxPolicy>& items, std::string& message) {
    svcbase::MethodTrace trace("TZBXSYJKBXManager.PrintObjects");
    message.clear();
    const std::string reports = globalvars::GetSubAppInfo()->GetReportsPath();
    if (!std::filesystem::exists(winsys::ToNativePath(reports + kZbxPrintDefinition))) {
        if (auto ui = globalvars::GetUIService())
            ui->ShowMessage(std::string("没有找到相应的配置文件[") + kZbxPrintDefinition + "]！");
        return -1;
    }
    svc::Ref<svc::IMemDataSet> data;
    try {
        data = tim::Funcs()->NewMemDataSet();
        if (!data) throw std::runtime_error("未提供内存数据集。");
        for (const char* f : {"GH"}) data->AddFieldDef(f, svc::kMemFieldString, 0, 80);
        for (const char* f : {"XM", "GJ", "ZZLX", "ZZHM"}) data->AddFieldDef(f, svc::kMemFieldString, 0, 100);
        data->AddFieldDef("SYSBM", svc::kMemFieldString, 0, 140);
        for (const char* f : {"NDBF", "NDKDKBF", "YDBF", "YDKDKBF"}) data->AddFieldDef(f, svc::kMemFieldFloat, 2, 0);
        for (const char* f : {"BDSXRQ", "DKZT", "SJXGSJ"}) data->AddFieldDef(f, svc::kMemFieldString, 0, 140);
        data->CreateDataSet();
        for (const auto& p : items) {
            const auto shown = ZbxShown(p);
            data->Append();
            data->SetFieldAsString("GH", p.GH);
            data->SetFieldAsString("XM", p.XM);
            data->SetFieldAsString("GJ", shown.country);
            data->SetFieldAsString("ZZLX", shown.zzlx);
            data->SetFieldAsString("ZZHM", p.ZZHM);
            data->SetFieldAsString("SYSBM", p.SYSBM);
            data->SetFieldAsFloat("NDBF", p.NDBF.ToDouble());
            data->SetFieldAsFloat("NDKDKBF", p.NDKDKBF.ToDouble());
            data->SetFieldAsFloat("YDBF", p.YDBF.ToDouble());
            data->SetFieldAsFloat("YDKDKBF", p.YDKDKBF.ToDouble());
            data->SetFieldAsString("BDSXRQ", p.BDSXRQ);
            data->SetFieldAsString("DKZT", shown.dkzt);
            data->SetFieldAsString("SJXGSJ", p.SJXGSJ);
            data->Post();
        }
    } catch (const std::exception& e) {
        message = std::string("[TZBXSYJKBXManager.DoCreatePrintDataSet]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
    auto list = svcbase::GetServiceFactory()->GetListService();
    auto params = list->NewStringList();
    auto extra = list->NewStringList();
    std::string result;
    if (!globalvars::GetPlatformManager()->PrintReport(reports + "nsrjcxxNJXX.rav", reports + kZbxPrintDefinition,
                                                      extra.get(), result, params.get(), data.get(),
                                                      svcbase::ModuleAppHandle(), 1, 0, reports + "PrinterSet.xml")) {
        if (auto ui = globalvars::GetUIService()) ui->ShowMessage(result);
        message = result;
        return -1;
    }
    return 0;
}

}  // namespace tallyforge::insplat
