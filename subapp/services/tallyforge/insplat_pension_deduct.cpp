// The automatic deduction of the platform's pension policies ("自动扣除"):
// taxpayer ids filled from the company's own taxpayers, the policies taken
// as stored after that fill, checked against the income rows, then the
// income rows and the SYYLBXMXB rows written together or not at all; and
// the export and printing of a policy list.
#include <cstdio>
#include <filesystem>

#include "contracts/services/error_info.h"
#include "contracts/services/excel_service.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/mem_data_set.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/string_list.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/tax_query_condition.h"
#include "contracts/services/tax_service.h"
#include "platform/winsys/paths.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/temp_file_guard.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/insplat_deduct.h"
#include "subapp/services/tallyforge/insplat_pension.h"
#include "subapp/services/tallyforge/insplat_pension_template.h"
#include "subapp/services/tallyforge/insplat_platform.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge::insplat {

namespace {

using winsys::Currency;

// This text is all the user sees when a statement fails; the statement and its reason go to the
// log instead.
const char* const kPensionDeductDbText = "执行数据库操作失败，请联系服务商。";

// Text that does not parse counts as zero, so a row whose QTSYYLBX holds no readable amount starts
// from 0 and does not stop the import.
Currency PensionDeductMoneyOf(const std::string& text) {
    auto c = Currency::Parse(text);
    return c ? *c : Currency();
}

// A row of an income-item manager that lists several items belongs to the
// chosen one only when its own code says so.
bool PensionRowOfItem(svc::ITaxItem* r, const std::string& sdxm) {
    // A row without the SDXM property, or with an empty one, counts as belonging to the chosen
    // item. Only a filled code that differs from sdxm excludes the row.
    if (!r->HasProp("SDXM")) return true;
    const std::string own = r->GetPropTextByName("SDXM");
    return own.empty() || own == sdxm;
}

// Inserts or updates the SYYLBXMXB row of one deducted policy.
// On failure sql holds the statement that failed and why its reason.
int PensionWriteDeduction(dormath::IDBCommand* cmd, int agent, const std::string& month, const std::string& bblb,
                          const ZbxPensionPolicy& p, std::string& sql, std::string& why) {
    // The count query decides between insert and update, so it has to run before the values are
    // bound. It returns -1 on failure with sql already set, which lets the caller log the exact
    // statement.
    auto q = tim::Connection()->NewQuery();
    sql = "SELECT COUNT(*) AS N FROM SYYLBXMXB WHERE KJYWRID=? AND NSRID=? AND SDYF=? AND BBLB=? AND SYYLZHBH=? AND "
          "BSJYM=?";
    if (!q->OpenSQL(sql, {int64_t(agent), p.NSRID, month, bblb, p.SYYLZHBH, p.BSJYM})) {
        why = q->GetLastError();
        return -1;
    }
    // COUNT(*) yields one row even when nothing matches, so the number in N decides and not the
    // presence of a row.
    const bool exists = !q->Eof() && q->GetFields()->FindField("N")->AsInteger() > 0;
    // The monthly premium recorded is the monthly plus the monthly average.
    dormath::Params values{int64_t(agent), p.SYYLZHBH, month, p.NSRID, p.BSJYM, p.SBKCYF, p.SBKCYF, bblb,
                           p.NDBF.ToString(2), (p.YDBF + p.YDPJBF).ToString(2), p.BQKCJE.ToString(2), int64_t(0),
                           p.LSID};
    // The values stand in the column order shared by the INSERT and the SET list, so a new column
    // has to go into both statements and into the same place of the list. With YDBF 200 and YDPJBF
    // 50, the YDBF column receives "250.00".
    if (!exists) {
        sql = "INSERT INTO SYYLBXMXB(KJYWRID, SYYLZHBH, SDYF, NSRID, BSJYM, SBKCYF_Q, SBKCYF_Z, BBLB, NDBF, YDBF, "
              "BQKCJE, SJLY, LSID) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)";
    } else {
        // The UPDATE needs its WHERE keys after the thirteen SET values, because the placeholders
        // are filled by position. Appending them here gives eighteen values for eighteen question
        // marks.
        for (auto v : dormath::Params{int64_t(agent), p.NSRID, month, bblb, p.SYYLZHBH}) values.push_back(v);
        sql = "UPDATE SYYLBXMXB SET KJYWRID=?, SYYLZHBH=?, SDYF=?, NSRID=?, BSJYM=?, SBKCYF_Q=?, SBKCYF_Z=?, BBLB=?, "
              "NDBF=?, YDBF=?, BQKCJE=?, SJLY=?, LSID=? WHERE KJYWRID=? AND NSRID=? AND SDYF=? AND BBLB=? AND "
              "SYYLZHBH=?";
    }
    if (cmd->ExecSQL(sql, values)) return 0;
    why = cmd->GetLastError();
    return -1;
}

// Without the dictionary the raw code is shown, so an export or a print still carries something to
// identify the country.
std::string PensionCountryText(const std::string& gj) {
    auto dict = svcbase::GetGJDQCodeDict();
    return dict ? dict->GetCodeText2(gj) : gj;
}
std::string PensionZzlxName(const std::string& zzlx) {
    auto dict = svcbase::GetZZLXCodeDict();
    return dict ? dict->CodeToName(zzlx) : zzlx;
}

}  // namespace

// Returns 0 even when some or all policies fail their check; result.report tells which ones and
// why. A return of -1 means that the run itself could not finish. The steps depend on each other:
// fill the taxpayer ids, reload, check everything, then write inside one transaction.
int ImportSYYLBXToDKDJ(const std::vector<ZbxPensionPolicy>& chosen, const std::string& sdxm,
                       PensionDeductResult& result, std::string& message, int* code) {
    svcbase::MethodTrace trace("TZBXSYYLBXManager.ImportToDKDJ");
    result = {};
    // Sets the general failure number first, so that a later return which names no number of its
    // own, such as a failed fill, still hands one back.
    InsplatFailCode(code, svc::err::kMessage);
    try {
        auto k = globalvars::GetKjywrInfo();
        if (!k) {
            InsplatFailCode(code, svc::err::kPrecondition);
            message = "未提供扣缴义务人信息。";
            return -1;
        }
        const int agent = k->GetKJYWRID();
        const std::string month = globalvars::GetSBInfo()->GetSDYF();
        // The fill must come before the reload below, since the reload is what brings the ids it
        // found into this run.
        if (FillZbxPensionNsrIds(agent, message) != 0) return -1;
        // The chosen policies as stored after the fill: never written with
        // an empty taxpayer id the fill has just found.
        std::vector<ZbxPensionPolicy> stored, policies;
        // The empty condition asks for the month's policies without narrowing them, so that each
        // chosen policy can find its stored counterpart.
        if (LoadZbxPensionPolicies(agent, month, {}, stored, message) != 0) {
            InsplatFailCode(code, svc::err::kDatabase);
            return -1;
        }
        // Only the taxpayer id is taken from the stored row; the amounts and the rest stay as the
        // caller passed them. A row matches when both LSID and SYYLZHBH agree, and a policy with
        // no match keeps the id it came with.
        for (const auto& c : chosen) {
            ZbxPensionPolicy p = c;
            for (const auto& s : stored)
                if (s.LSID == c.LSID && s.SYYLZHBH == c.SYYLZHBH) {
                    p.NSRID = s.NSRID;
                    break;
                }
            policies.push_back(std::move(p));
        }

        svc::Ref<svc::ITaxItemManager> manager;
        svc::Ref<svc::ITaxItems> rows;
        if (LoadMonthIncomeRows(sdxm, month, manager, rows, message, code) != 0) return -1;
        std::vector<PensionIncomeRow> incomeRows;
        // The rows are reduced to plain values once, before anything is changed. Two policies of
        // one payee are therefore both checked against the same starting QTSYYLBX, and the cap
        // applied further down bounds their sum.
        for (int i = 0; rows && i < rows->GetCount(); ++i) {
            auto r = rows->GetTaxItem(i);
            if (!PensionRowOfItem(r.get(), sdxm)) continue;
            incomeRows.push_back(
                {r->GetNSRID(), r->GetZZLX(), r->GetZZHM(), PensionDeductMoneyOf(r->GetPropTextByName("QTSYYLBX"))});
        }

        // The item's name is looked up once for the check texts and the save; without the
        // dictionary the code stands in for it.
        auto sdxmDict = svcbase::GetSDXMCodeDict();
        const std::string sdxmName = sdxmDict ? sdxmDict->CodeToName(sdxm) : sdxm;
        std::string blocks;
        std::vector<ZbxPensionPolicy> passed;
        for (const auto& p : policies) {
            std::string field, text;
            // A policy that fails does not stop the others. Its text joins the report with the
            // person's name and document, and only the policies in passed reach the writing steps.
            if (VerifyZbxPensionPolicy(p, incomeRows, sdxmName, field, text)) {
                passed.push_back(p);
                continue;
            }
            blocks += "姓名[" + p.XM + "] 证照类型[" + PensionZzlxName(p.ZZLX) + "] 证照号码[" + p.ZZHM + "] " + text +
                      "\r\n\r\n";
        }
        // The failed count is derived and not counted, so the three numbers always add up: with 5
        // policies and 3 passed, the summary says 5, 3 and 2.
        result.passed = static_cast<int>(passed.size());
        result.failed = static_cast<int>(policies.size()) - result.passed;
        char summary[256];
        std::snprintf(summary, sizeof summary, "本次需自动扣除%d人，其中成功%d人，失败%d人。",
                      static_cast<int>(policies.size()), result.passed, result.failed);
        result.report = "自动扣除结果信息\r\n" + std::string(51, '=') + "\r\n\r\n" + blocks + summary;
        // The report is already complete here, so the caller gets the check results as the message
        // even though there is no manager to save through.
        if (!manager) {
            svcbase::LogMessage("所得项目[" + sdxm + "]不存在");
            message = result.report;
            return -1;
        }
        // With nothing to write, the call ends before a transaction is opened, and still returns 0
        // because the report explains the outcome.
        if (passed.empty()) return 0;

        auto conn = tim::Connection();
        // Both the income rows and the detail rows are written while this transaction is open.
        // Every return between here and Commit leaves without committing, so a failure at the last
        // policy also undoes the rows saved before it.
        svcbase::TOwnedTransaction tx(conn.get(), "TZBXSYYLBXManager.ImportToDKDJ");
        auto save = manager->CreateTaxItems();
        const Currency cap = Currency::FromInt(1000);
        for (const auto& p : passed) {
            for (int i = 0; i < rows->GetCount(); ++i) {
                // Income rows are matched by document type and number, not by taxpayer id, and the
                // item filter is repeated because rows still holds the entries that were skipped
                // above.
                auto r = rows->GetTaxItem(i);
                if (r->GetZZLX() != p.ZZLX || r->GetZZHM() != p.ZZHM || !PensionRowOfItem(r.get(), sdxm)) continue;
                // A second policy of the payee adds to what the first wrote.
                const Currency sum = Currency::Min(PensionDeductMoneyOf(r->GetPropTextByName("QTSYYLBX")) + p.BQKCJE, cap);
                // The sum is stored in the row itself, so the next policy of the same payee reads
                // it back. With an empty field and policies of 600 and 700, the row first holds
                // 600, then 1300 cut to the cap of 1000.
                r->SetPropTextByName("QTSYYLBX", sum.ToPlainString());
                // CalcTax has to follow the new QTSYYLBX, otherwise the row would be saved with a
                // tax figure worked out before this deduction.
                r->CalcTax("");
                // A payee with two policies reaches the same row twice; the index test keeps it in
                // the save list once.
                if (save->IndexOfItem(r.get()) < 0) save->Add(r.get());
            }
        }
        if (SaveDeductedIncomeRows(manager.get(), save.get(), sdxmName, message, code) != 0) return -1;
        // The form code is part of the key of the detail row, so the same policy deducted under
        // item 0106 and under another item gives separate rows.
        const std::string bblb = sdxm == "0106" ? "SB0611" : "SB0603";
        auto cmd = conn->NewCommand();
        // One detail row is written per policy, whereas the income row holds the payee's sum.
        for (const auto& p : passed) {
            std::string sql, why;
            if (PensionWriteDeduction(cmd.get(), agent, month, bblb, p, sql, why) != 0) {
                // The statement with its placeholders: no person's values.
                svcbase::LogMessage("[TZBXSYYLBXManager.ImportToSYYLMXB] SQL ERROR:" + sql +
                                    (why.empty() ? std::string() : ", Reason:" + why));
                InsplatFailCode(code, svc::err::kDatabase);
                message = kPensionDeductDbText;
                return -1;
            }
        }
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        InsplatFailCode(code, svc::err::kUnexpected);
        message = std::string("[TZBXSYYLBXManager.ImportToDKDJ]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

int ExportZbxPensionPolicies(const std::vector<ZbxPensionPolicy>& items, const std::string& fileName,
                             std::string& message) {
    svcbase::MethodTrace trace("TZBXSYYLBXManager.ExportObjects");
    try {
        const std::string templ = globalvars::GetSubAppInfo()->GetTemplatesPath() + kZbxPensionExportTemplate;
        if (!std::filesystem::exists(winsys::ToNativePath(templ))) {
            message = "导出失败，模板文件不存在。";
            return -1;
        }
        auto excel = globalvars::GetExcelService();
        // The service is reset before use and again after saving, so that neither an earlier
        // workbook nor this one lingers in it.
        excel->Reset();
        if (!excel->OpenFile(templ)) {
            message = "读取模板文件[" + templ + "]出错！";
            return -1;
        }
        auto cells = excel->GetSheet()->GetCells();
        for (size_t i = 0; i < items.size(); ++i) {
            const auto& p = items[i];
            // Sheet rows count from 0 and the first policy goes to row 1, which leaves row 0 as
            // the template has it.
            const int row = static_cast<int>(i) + 1;
            cells->SetCellText(0, row, p.GH);
            cells->SetCellText(1, row, p.XM);
            cells->SetCellText(2, row, PensionCountryText(p.GJ));
            cells->SetCellText(3, row, PensionZzlxName(p.ZZLX));
            cells->SetCellText(4, row, p.ZZHM);
            cells->SetCellText(5, row, p.SYYLZHBH);
            cells->SetCellText(6, row, p.BSJYM);
            // Premiums as numbers, so that the sheet can sum them.
            cells->SetCellFloat(7, row, p.YDBF.RoundTo(2, winsys::Rounding::HalfUp).ToDouble());
            // Each premium is rounded to two places, halves up, before it becomes a double: 83.335
            // is written as 83.34.
            cells->SetCellFloat(8, row, p.NDBF.RoundTo(2, winsys::Rounding::HalfUp).ToDouble());
            cells->SetCellFloat(9, row, p.YDPJBF.RoundTo(2, winsys::Rounding::HalfUp).ToDouble());
            cells->SetCellText(10, row, p.JFQQ);
            cells->SetCellText(11, row, p.JFQZ);
            cells->SetCellText(12, row, p.SBKCYF);
            cells->SetCellText(13, row, PensionDKZTCodeToName(p.DKZT));
            cells->SetCellText(14, row, p.SJXGSJ);
        }
        const bool saved = excel->SaveToFile(fileName);
        // The error text is fetched before Reset, so that the reset cannot affect the reason shown
        // to the user.
        const std::string why = excel->GetErrorText();
        excel->Reset();
        if (!saved) {
            message = "写文件失败，失败原因：" + why;
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        message = std::string("[TZBXSYYLBXManager.ExportObjects]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

int PrintZbxPensionPolicies(const std::vector<ZbxPensionPolicy>& items, std::string& message) {
    svcbase::MethodTrace trace("TZBXSYYLBXManager.PrintObjects");
    try {
        const std::string reports = globalvars::GetSubAppInfo()->GetReportsPath();
        if (!std::filesystem::exists(winsys::ToNativePath(reports + "rpt_zbxsyylbx.xml"))) {
            message = "配置文件[rpt_zbxsyylbx.xml]未找到。";
            return -1;
        }
        svc::Ref<svc::IMemDataSet> data;
        // This inner block has its own handler: a failure while building the data is logged under
        // its own tag, and the report call below then runs with a null data set.
        try {
            data = tim::Funcs()->NewMemDataSet();
            // The size selects the field's type: GH with 80 becomes a string field of that length,
            // while YDBF with 0 becomes a float field with 2 as its third argument. The names must
            // match those used in the SetField calls below.
            static const struct {
                const char* name;
                int size;  // 0: a number
            } kFields[] = {{"GH", 80},     {"XM", 100},     {"GJ", 100},      {"ZZLX", 100},  {"ZZHM", 100},
                           {"SYYLZHBH", 140}, {"BSJYM", 100}, {"YDBF", 0},     {"NDBF", 0},    {"YDPJBF", 0},
                           {"JFQQ", 100},   {"JFQZ", 100},   {"SBKCYF", 100}, {"DKZT", 100},  {"SJXGSJ", 140}};
            for (const auto& f : kFields)
                data->AddFieldDef(f.name, f.size ? svc::kMemFieldString : svc::kMemFieldFloat, f.size ? 0 : 2,
                                  f.size);
            // The data set is created after all fields are defined and before the first Append,
            // since the rows need the finished structure.
            data->CreateDataSet();
            for (const auto& p : items) {
                data->Append();
                data->SetFieldAsString("GH", p.GH);
                data->SetFieldAsString("XM", p.XM);
                data->SetFieldAsString("GJ", PensionCountryText(p.GJ));
                data->SetFieldAsString("ZZLX", PensionZzlxName(p.ZZLX));
                data->SetFieldAsString("ZZHM", p.ZZHM);
                data->SetFieldAsString("SYYLZHBH", p.SYYLZHBH);
                data->SetFieldAsString("BSJYM", p.BSJYM);
                data->SetFieldAsFloat("YDBF", p.YDBF.ToDouble());
                data->SetFieldAsFloat("NDBF", p.NDBF.ToDouble());
                data->SetFieldAsFloat("YDPJBF", p.YDPJBF.ToDouble());
                data->SetFieldAsString("JFQQ", p.JFQQ);
                data->SetFieldAsString("JFQZ", p.JFQZ);
                data->SetFieldAsString("SBKCYF", p.SBKCYF);
                data->SetFieldAsString("DKZT", PensionDKZTCodeToName(p.DKZT));
                data->SetFieldAsString("SJXGSJ", p.SJXGSJ);
                data->Post();
            }
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TZBXSYYLBXManager.DoCreatePrintDataSet]") + e.what());
            data = nullptr;
        }
        auto list = svcbase::GetListService();
        auto params = list->NewStringList();
        auto extra = list->NewStringList();
        // Printing goes on without a company record; its name and number are then passed as empty
        // parameters.
        auto agent = globalvars::GetKjywrInfo();
        params->Add("kjywrmc=" + (agent ? agent->GetKJYWRMC() : std::string()));
        params->Add("nsrsbh=" + (agent ? agent->GetSWDJZH() : std::string()));
        params->Add("sdyf=" + globalvars::GetSBInfo()->GetSDYF());
        std::string why;
        if (globalvars::GetPlatformManager()->PrintReport(reports + "nsrjcxxNJXX.rav", reports + "rpt_zbxsyylbx.xml",
                                                          extra.get(), why, params.get(), data.get(),
                                                          svcbase::ModuleAppHandle(), 1, 0,
                                                          reports + "PrinterSet.xml"))
            return 0;
        message = why;
        return -1;
    } catch (const std::exception& e) {
        message = std::string("[TZBXSYYLBXManager.PrintObjects]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

}  // namespace tallyforge::insplat
