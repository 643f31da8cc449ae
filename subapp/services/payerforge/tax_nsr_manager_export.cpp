// Taxpayer export to a spreadsheet or a text table in the fixed column
// order, and the loading of the manager's column definitions.
#include <stdexcept>

#include "contracts/services/excel_service.h"
#include "contracts/services/text_service.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace payerforge {

namespace {

// The export columns by property name, in file order; the four columns of
// the domestic employer follow when the configuration supports them.
constexpr const char* kExportColumnsShort =
    "GH,XM,ZZLX,ZZHM,XB,CSNY,NSRZT,LXDH,RZSGRQ,LZRQ,XL,ZY,KHYH,YHZH,DZYX,LXDZ_SHENG,LXDZ_SHI,LXDZ_QX,LXDZ,"
    "HJSZD_SHENG,HJSZD_SHI,HJSZD_QX,HJSZD_XXDZ,SFCJ,SFLS,SFGL,SFGY,GJ,NSRSBH,SFTDHY,SFGD,GRGBZE,SFTSTZR,NSRBZ,"
    "SFJWRY,XMZW,SFWZS,JWNSRSBH,CSD,SCRJSJ,LHSJ,RZQX,YJLJSJ,YJLJDD,JNZW,JWZW,ZFD,JWZFDGJ";
// Repeats the short list and adds four names at the end, so a column added, removed or moved in
// one list has to be changed in the other as well.
constexpr const char* kExportColumnsLong =
    "GH,XM,ZZLX,ZZHM,XB,CSNY,NSRZT,LXDH,RZSGRQ,LZRQ,XL,ZY,KHYH,YHZH,DZYX,LXDZ_SHENG,LXDZ_SHI,LXDZ_QX,LXDZ,"
    "HJSZD_SHENG,HJSZD_SHI,HJSZD_QX,HJSZD_XXDZ,SFCJ,SFLS,SFGL,SFGY,GJ,NSRSBH,SFTDHY,SFGD,GRGBZE,SFTSTZR,NSRBZ,"
    "SFJWRY,XMZW,SFWZS,JWNSRSBH,CSD,SCRJSJ,LHSJ,RZQX,YJLJSJ,YJLJDD,JNZW,JWZW,ZFD,JWZFDGJ,"
    "JNRZDWMC,JNRZKJYWRBM,JNRZDWDZ,JNRZYZBM";

// A null info, or one without a list, gives a null Ref; the export methods treat that like an
// empty list and report that there is no data.
svc::Ref<svc::INsrItems> ExportNsrItems(svc::IExportInfo* info) {
    auto items = info ? info->GetItems() : svc::Ref<svc::IItems>();
    return items ? svc::QueryIntf<svc::INsrItems>(items) : svc::Ref<svc::INsrItems>();
}

// A display text as a number; 0 when it is none.
double ExportNumber(const std::string& text) {
    double d = 0;
    // Thousands separators and outer blanks go before the conversion: "1,234.50" becomes 1234.5,
    // while an empty cell or a word becomes 0.
    return winsys::TryStrToFloat(winsys::Trim(winsys::ReplaceAll(text, ",", "")), d) ? d : 0;
}

}  // namespace

// Entry point of the export: it picks a progress view, narrows the list to the wanted range and
// then writes the file. The filter has to come first, because the writers take whatever the list
// holds at that moment.
int TTaxNsrManager::ExprotObjects(svc::IExportInfo* info, svc::IProgressView* progress) {
    svcbase::LogMethodEnter("TTaxNsrManager.ExprotObjects");
    int result = -1;
    try {
        errors_->Clear();
        auto view = svcbase::ProgressOrDefault(progress);
        FilterExportItems(info);
        result = DoExprotObjects(info, view.get());
    } catch (const std::exception& e) {
        result = FailWith("ExprotObjects", e);
    }
    svcbase::LogMethodLeave("TTaxNsrManager.ExprotObjects");
    return result;
}

// The range comes from the info's integer parameter: 2 drops persons whose NSRZT is 1, 3 drops
// those whose NSRZT is 0, and other ranges keep everyone. The rows are deleted from the list that
// info hands out, and DoExprotObjects asks info for that list again.
void TTaxNsrManager::FilterExportItems(svc::IExportInfo* info) {
    svcbase::LogMethodEnter("TTaxNsrManager.FilterExportItems");
    auto items = ExportNsrItems(info);
    int range = info ? info->GetIntParam() : 1;
    if (items && (range == 2 || range == 3)) {
        // Runs from the end because a deletion moves the later rows up; going forward, the row
        // after each deleted one would be skipped.
        for (int i = items->GetCount() - 1; i >= 0; --i) {
            int zt = items->GetNsrItem(i)->GetNSRZT();
            if ((range == 2 && zt == 1) || (range == 3 && zt == 0)) items->Delete(i);
        }
    }
    svcbase::LogMethodLeave("TTaxNsrManager.FilterExportItems");
}

int TTaxNsrManager::DoExprotObjects(svc::IExportInfo* info, svc::IProgressView* progress) {
    svcbase::LogMethodEnter("TTaxNsrManager.DoExprotObjects");
    int result = -1;
    try {
        auto items = ExportNsrItems(info);
        int type = info ? info->GetFileType() : 0;
        // The list is checked before the file type, so an empty export reports missing data even
        // when the type is unsupported too. Only types 0 (text table) and 1 (spreadsheet) are
        // written.
        if (!items || items->GetCount() == 0) errors_->SetError(svc::err::kUnexpected, "没有可处理的数据！");
        else if (type >= 2 || type < 0) errors_->SetError(svc::err::kUnexpected, "不支持该类型文件的导出。");
        else result = type == 0 ? DoExprotObjects_Text(info, progress) : DoExprotObjects_Excel(info, progress);
    } catch (const std::exception& e) {
        result = FailWith("DoExprotObjects", e);
    }
    svcbase::LogMethodLeave("TTaxNsrManager.DoExprotObjects");
    return result;
}

// Fills the sheet with captions in row 0 and one person per row below, then saves it. The result
// turns 0 only after the file has been saved; every other way out leaves -1 with a message in
// errors_.
int TTaxNsrManager::DoExprotObjects_Excel(svc::IExportInfo* info, svc::IProgressView* progress) {
    svcbase::LogMethodEnter("TTaxNsrManager.DoExprotObjects_Excel");
    int result = -1;
    bool shown = false;
    try {
        errors_->Clear();
        auto items = ExportNsrItems(info);
        if (!items || items->GetCount() == 0) {
            errors_->SetError(0, "没有可处理的数据！");
        } else {
            auto excel = globalvars::GetExcelService();
            // The service comes from the global variables and is not created here, so it is reset
            // before the first cell is written.
            excel->Reset();
            auto sheet = excel->GetSheet();
            auto cells = sheet->GetCells();
            svc::Ref<svc::IColumnInfos> cols;
            GetExportLColunms(GetColumnInfos().get(), cols);
            for (int i = 0; i < cols->GetCount(); ++i) cells->SetCellText(i, 0, cols->GetItem(i)->GetCaption());
            progress->Show("正在导出，请稍等", 100, "进度");
            shown = true;
            // Five steps are kept back for the work after the rows: with 100 persons the loop ends
            // at position 99 of 105, and the bar jumps to the end once the file is saved.
            progress->SetMax(items->GetCount() + 5);
            int exported = 0;
            for (int r = 0; r < items->GetCount(); ++r) {
                progress->SetPosition(r);
                auto item = items->GetNsrItem(r);
                for (int i = 0; i < cols->GetCount(); ++i) {
                    auto col = cols->GetItem(i);
                    std::string text = GetTextByPropName(item.get(), col->GetPropName());
                    int type = col->GetColumnType();
                    // Columns of type 2 and 3 are written as numbers, so the spreadsheet can
                    // calculate with them; a blank there appears as 0. The row is r + 1 because
                    // row 0 holds the captions.
                    if (type == 2 || type == 3) cells->SetCellFloat(i, r + 1, ExportNumber(text));
                    else cells->SetCellText(i, r + 1, text);
                }
                ++exported;
            }
            for (int i = 0; i < cols->GetCount(); ++i) sheet->AutoFitColumn(i);
            if (exported == 0) {
                errors_->SetError(0, "没有可处理的数据！");
            } else if (!excel->SaveToFile(info->GetFileName())) {
                svcbase::LogMessage("[TTaxNsrManager.DoExprotObjects_Excel]" + excel->GetErrorText());
                errors_->SetError(1, "\"" + winsys::ExtractFileName(info->GetFileName()) +
                                         "\"文件正在被使用，请先关闭该文件，再进行本操作。");
            } else {
                excel->Reset();
                progress->SetPosition(progress->GetMax());
                // Success also leaves a message in errors_, with code 0, so a caller must go by
                // the return value and not by whether a text is present.
                errors_->SetError(0, svcbase::Format("成功导出%d条信息。", exported));
                result = 0;
            }
        }
    } catch (const std::exception& e) {
        result = FailWith("DoExprotObjects_Excel", e);
    }
    // Standing after the catch, this closes the window on success and failure alike; shown keeps
    // it from closing one that was never opened.
    if (shown) progress->Close();
    svcbase::LogMethodLeave("TTaxNsrManager.DoExprotObjects_Excel");
    return result;
}

// Works like the spreadsheet export, but every column is written as its display text, with no
// conversion to numbers.
int TTaxNsrManager::DoExprotObjects_Text(svc::IExportInfo* info, svc::IProgressView* progress) {
    svcbase::LogMethodEnter("TTaxNsrManager.DoExprotObjects_Text");
    int result = -1;
    bool shown = false;
    try {
        errors_->Clear();
        auto items = ExportNsrItems(info);
        if (!items || items->GetCount() == 0) {
            errors_->SetError(0, "没有可处理的数据！");
        } else {
            auto text = globalvars::GetTextService();
            text->Reset();
            auto cells = text->GetCells();
            svc::Ref<svc::IColumnInfos> cols;
            GetExportLColunms(GetColumnInfos().get(), cols);
            for (int i = 0; i < cols->GetCount(); ++i) cells->SetCellText(i, 0, cols->GetItem(i)->GetCaption());
            // Touches the bottom right cell before the rows are filled. With 3 columns and 10
            // persons that is column 2, row 10, since the caption row comes on top of the ten.
            if (cols->GetCount() > 0) cells->SetCellText(cols->GetCount() - 1, items->GetCount(), "");
            progress->Show("正在导出，请稍等", items->GetCount(), "进度");
            shown = true;
            int exported = 0;
            for (int r = 0; r < items->GetCount(); ++r) {
                progress->SetPosition(r);
                auto item = items->GetNsrItem(r);
                for (int i = 0; i < cols->GetCount(); ++i)
                    cells->SetCellText(i, r + 1, GetTextByPropName(item.get(), cols->GetItem(i)->GetPropName()));
                ++exported;
            }
            if (exported == 0) {
                errors_->SetError(0, "没有可处理的数据！");
            } else if (!text->SaveToFile(info->GetFileName())) {
                svcbase::LogMessage("[TTaxNsrManager.DoExprotObjects_Text]" + text->GetErrorText());
                errors_->SetError(0, "写文件失败！");
            } else {
                text->Reset();
                progress->SetPosition(progress->GetMax());
                errors_->SetError(0, svcbase::Format("成功导出%d条信息。", exported));
                result = 0;
            }
        }
    } catch (const std::exception& e) {
        result = FailWith("DoExprotObjects_Text", e);
    }
    if (shown) progress->Close();
    svcbase::LogMethodLeave("TTaxNsrManager.DoExprotObjects_Text");
    return result;
}

// Builds the export's column list in the order of the name list, not in that of the definitions. A
// name without a definition is left out silently, and the first match wins. A null source gives an
// empty list, not an error.
void TTaxNsrManager::GetExportLColunms(svc::IColumnInfos* source, svc::Ref<svc::IColumnInfos>& out) {
    out = svcbase::CreateColumnInfos();
    if (!out) throw std::runtime_error("创建列信息对象失败。");
    bool foreign = globalvars::GetSysConfig()->GetSupportForeignExtraInfo();
    for (auto& name : winsys::Split(foreign ? kExportColumnsLong : kExportColumnsShort, ',')) {
        for (int i = 0; source && i < source->GetCount(); ++i) {
            auto col = source->GetItem(i);
            if (winsys::SameText(col->GetPropName(), name)) {
                // Adds the definition from source itself, so caption and type in the export are
                // those of the loaded definitions.
                out->Add(col.get());
                break;
            }
        }
    }
}

// Loads the definitions that the column texts, the export and the import all look up. A failure
// goes to the log and to the -1 result; errors_ is not set here.
int TTaxNsrManager::DoInitColumnInfos() {
    svcbase::LogMethodEnter("TTaxNsrManager.DoInitColumnInfos");
    int result = -1;
    try {
        // Clearing comes before the file check, so after a missing file the old definitions are
        // gone and no column is found.
        columns_->Clear();
        std::string path = globalvars::GetSubAppInfo()->GetColumnInfoPath() + "NSRJCXXB_ZGJ.dat";
        if (!winsys::FileExists(path)) throw std::runtime_error("系统缺少文件，请联系软件供应商。");
        result = columns_->Init(winsys::ToNativePath(path)) ? 0 : -1;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxNsrManager.DoInitColumnInfos]") + e.what());
        result = -1;
    }
    svcbase::LogMethodLeave("TTaxNsrManager.DoInitColumnInfos");
    return result;
}

}  // namespace payerforge
