// Taxpayer printing: the summary list and the detail sheets (mainland and
// overseas persons), handed as a data set with report parameters to the
// platform's report printing.
#include <ctime>
#include <stdexcept>

#include "contracts/services/list_service.h"
#include "contracts/services/mem_data_set.h"
#include "platform/winsys/money.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {

namespace {

// The host string list the report printing receives.
svc::Ref<svc::IStringList> PrintStringList() {
    // Either the factory or the list service may be null, and each gap falls through to the one
    // test at the end. A caller can therefore use the returned list without checking it. The throw
    // ends in the catch of the summary or detail method that asked for the list.
    auto factory = svcbase::GetServiceFactory();
    auto lists = factory ? factory->GetListService() : svc::Ref<svc::IListService>();
    auto list = lists ? lists->NewStringList() : svc::Ref<svc::IStringList>();
    if (!list) throw std::runtime_error("创建字符串列表失败。");
    return list;
}

// Keeps one "name=value" line per name. An earlier line of that name is removed and the new one
// goes to the end, so a list can be reused for a second report: after rowcount=3 for the mainland
// sheets, setting 2 for the overseas ones leaves just rowcount=2. The loop has to stop after
// Delete, because the lines behind it move up by one.
void SetPrintParam(svc::IStringList* list, const std::string& name, const std::string& value) {
    for (int i = 0; i < list->Count(); ++i) {
        if (winsys::StartsText(name + "=", list->Get(i))) {
            list->Delete(i);
            break;
        }
    }
    list->Add(name + "=" + value);
}

// Gives the local calendar date, for example 2024-03-05. Its ten characters and the terminator fit
// the buffer of 16.
std::string PrintToday() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

// The name is joined directly to the reports path with no separator in between, so the path must
// end with its own. PrintOneReport builds its file names the same way.
bool PrintReportFileExists(const std::string& name) {
    return winsys::FileExists(globalvars::GetSubAppInfo()->GetReportsPath() + name);
}

}  // namespace

int TTaxNsrManager::PrintObjects(svc::INsrItems* items, std::string& params, svc::IProgressView* progress) {
    svcbase::LogMethodEnter("TTaxNsrManager.PrintObjects");
    int result = -1;
    try {
        // Has to come before the printing: DoPrintObjects looks at the error code afterwards, and
        // a 1000001 left from an earlier run would make it keep that old message.
        errors_->Clear();
        auto view = svcbase::ProgressOrDefault(progress);
        result = DoPrintObjects(items, params, view.get());
    } catch (const std::exception& e) {
        result = FailWith("PrintObjects", e);
    }
    svcbase::LogMethodLeave("TTaxNsrManager.PrintObjects");
    return result;
}

int TTaxNsrManager::DoPrintObjects(svc::INsrItems* items, std::string& params, svc::IProgressView* progress) {
    svcbase::LogMethodEnter("TTaxNsrManager.DoPrintObjects");
    int result = -1;
    try {
        std::string message;
        bool failed = false;
        // The parameters are searched as plain text, semicolon included, so "PRINT=Summary"
        // without one is not recognised. "PRINT=Summary;PRINT=Details;" prints both, the summary
        // first and the details only if it succeeded. With neither text nothing is printed and the
        // result is still 0.
        if (params.find("PRINT=Summary;") != std::string::npos && !DoPrintObjects_Summary(items, message)) {
            // Code 1000001 means PrintOneReport has already stored the platform's own message. On
            // that path the local message is still empty, so setting error 1 here would wipe out
            // the real reason.
            if (errors_->GetErrorCode() != 1000001) errors_->SetError(1, message);
            failed = true;
        }
        if (!failed && params.find("PRINT=Details;") != std::string::npos && !DoPrintObjects_Details(items, message)) {
            if (errors_->GetErrorCode() != 1000001) errors_->SetError(1, message);
            failed = true;
        }
        if (!failed) result = 0;
    } catch (const std::exception& e) {
        result = FailWith("DoPrintObjects", e);
    }
    svcbase::LogMethodLeave("TTaxNsrManager.DoPrintObjects");
    return result;
}

// Fails in two ways: false when the platform refuses the print, with the reason in errors_, and an
// exception when there is no data set. Callers have to handle both. The layout and definition are
// bare file names inside the reports folder.
bool TTaxNsrManager::PrintOneReport(svc::INsrItems* items, const std::string& layout, const std::string& definition,
                                    svc::IStringList* params, svc::IStringList* extra) {
    std::string folder = globalvars::GetSubAppInfo()->GetReportsPath();
    svc::Ref<svc::IMemDataSet> data;
    DoCreatePrintDataSet(items, data);
    // DoCreatePrintDataSet catches its own exceptions and signals failure by a null data set, so
    // the test here turns that back into an exception the caller can report.
    if (!data) throw std::runtime_error("创建打印数据集失败。");
    std::string message;
    intptr_t window = globalvars::GetSubAppInfo()->GetMainViewHandle();
    if (!globalvars::GetPlatformManager()->PrintReport(folder + layout, folder + definition, extra, message, params,
                                                       data.get(), window, 0, 1, folder + "PrinterSet.xml")) {
        errors_->SetError(1000001, message);
        return false;
    }
    return true;
}

bool TTaxNsrManager::DoPrintObjects_Summary(svc::INsrItems* items, std::string& message) {
    svcbase::LogMethodEnter("TTaxNsrManager.DoPrintObjects_Summary");
    bool ok = false;
    message.clear();
    try {
        // The checks run from cheap to costly and each leaves its text in the message, which
        // DoPrintObjects stores as error 1. A null list is treated like an empty one.
        if (!items || items->GetCount() == 0) {
            message = "当前列表中没有人员信息，无法打印！";
        } else if (!PrintReportFileExists("rpt_nsrjcxxzb.xml")) {
            message = "没有找到相应的配置文件[rpt_nsrjcxxzb]！";
        } else {
            auto params = PrintStringList();
            auto extra = PrintStringList();
            auto agent = globalvars::GetKjywrInfo();
            // Without agent information the parameter is still set, with an empty value, so the
            // report gets the same names in both cases.
            SetPrintParam(params.get(), "kjywrbm", agent ? agent->GetKJYWRBM() : std::string());
            SetPrintParam(params.get(), "rowcount", std::to_string(items->GetCount()));
            SetPrintParam(params.get(), "kjywrmc", agent ? agent->GetKJYWRMC() : std::string());
            SetPrintParam(params.get(), "date", PrintToday());
            ok = PrintOneReport(items, "nsrjcxxNJXX.rav", "rpt_nsrjcxxzb.xml", params.get(), extra.get());
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxNsrManager.DoPrintObjects_Summary]") + e.what());
        message = std::string("[TTaxNsrManager.DoPrintObjects_Summary]") + e.what();
        ok = false;
    }
    svcbase::LogMethodLeave("TTaxNsrManager.DoPrintObjects_Summary");
    return ok;
}

// Splits the list by IsJWRY and prints up to two reports, each with its own layout, definition and
// row count. Five persons of whom two are overseas give a mainland report with rowcount 3 and then
// an overseas one with rowcount 2. Both definition files must exist even when the list holds one
// kind of person.
bool TTaxNsrManager::DoPrintObjects_Details(svc::INsrItems* items, std::string& message) {
    svcbase::LogMethodEnter("TTaxNsrManager.DoPrintObjects_Details");
    bool ok = false;
    message.clear();
    try {
        if (!items || items->GetCount() == 0) {
            message = "请选择要打印的人员信息！";
        } else if (!PrintReportFileExists("rpt_nsrjcxxNJXX.xml")) {
            message = "没有找到相应的配置文件[rpt_nsrjcxxNJXX.xml]！";
        } else if (!PrintReportFileExists("rpt_nsrjcxxWJXX.xml")) {
            message = "没有找到相应的配置文件[rpt_nsrjcxxWJXX.xml]！";
        } else {
            auto params = PrintStringList();
            auto extra = PrintStringList();
            auto mainland = NewNsrItems();
            auto overseas = NewNsrItems();
            // Both lists keep every given taxpayer, in order.
            mainland->SetIsUnique(false);
            overseas->SetIsUnique(false);
            for (int i = 0; i < items->GetCount(); ++i) {
                auto item = items->GetNsrItem(i);
                (item->IsJWRY() ? overseas : mainland)->Add(item.get());
            }
            auto agent = globalvars::GetKjywrInfo();
            // Starts as true so that a kind with no persons is skipped without counting as a
            // failure. If the mainland print is refused, the overseas one is not attempted.
            ok = true;
            if (mainland->GetCount() > 0) {
                SetPrintParam(params.get(), "kjywrbm", agent ? agent->GetKJYWRBM() : std::string());
                SetPrintParam(params.get(), "rowcount", std::to_string(mainland->GetCount()));
                ok = PrintOneReport(mainland.get(), "nsrjcxxNJXX.rav", "rpt_nsrjcxxNJXX.xml", params.get(), extra.get());
            }
            if (ok && overseas->GetCount() > 0) {
                SetPrintParam(params.get(), "kjywrbm", agent ? agent->GetKJYWRBM() : std::string());
                SetPrintParam(params.get(), "rowcount", std::to_string(overseas->GetCount()));
                ok = PrintOneReport(overseas.get(), "nsrjcxxWJXX.rav", "rpt_nsrjcxxWJXX.xml", params.get(), extra.get());
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxNsrManager.DoPrintObjects_Details]") + e.what());
        message = std::string("[TTaxNsrManager.DoPrintObjects_Details]") + e.what();
        ok = false;
    }
    svcbase::LogMethodLeave("TTaxNsrManager.DoPrintObjects_Details");
    return ok;
}

// Turns the taxpayers into a table with one field per named column and one row per person. The
// caller's reference is set only after the last row is posted, so it gets either the complete
// table or null. An exception is logged here and goes no further.
void TTaxNsrManager::DoCreatePrintDataSet(svc::INsrItems* items, svc::Ref<svc::IMemDataSet>& data) {
    svcbase::LogMethodEnter("TTaxNsrManager.DoCreatePrintDataSet");
    data = nullptr;
    try {
        auto ds = globalvars::GetBaseFuncs()->NewMemDataSet();
        if (!ds) throw std::runtime_error("创建打印数据集失败。");
        auto cols = GetColumnInfos();
        std::vector<svc::Ref<svc::IColumnInfo>> fields;
        for (int i = 0; i < cols->GetCount(); ++i) {
            auto col = cols->GetItem(i);
            std::string field = winsys::Trim(col->GetFieldName());
            // A column without a field name cannot be defined in the table. It is left out of the
            // fields list too, so the filling loop below never writes to a field that was not
            // defined.
            if (field.empty()) continue;
            int type = col->GetColumnType();
            // Type 6 becomes a date, 3 and 10 a number, and the rest text as wide as the column.
            // The filling loop repeats this choice, so a new type has to be added in both places.
            if (type == 6) ds->AddFieldDef(field, svc::kMemFieldDate, 0, 0);
            else if (type == 3 || type == 10) ds->AddFieldDef(field, svc::kMemFieldFloat, 0, 0);
            else ds->AddFieldDef(field, svc::kMemFieldString, 0, col->GetWidth());
            fields.push_back(col);
        }
        ds->CreateDataSet();
        // A null list gives a table with its fields and no rows.
        for (int r = 0; items && r < items->GetCount(); ++r) {
            auto item = items->GetNsrItem(r);
            ds->Append();
            for (auto& col : fields) {
                std::string field = winsys::Trim(col->GetFieldName());
                int type = col->GetColumnType();
                if (type == 6) {
                    double day = svcbase::StrToDateDefEx(item->GetPropTextByName(col->GetPropName()), 0);
                    // A date not set prints empty, as a missing one does.
                    ds->SetFieldAsDateTime(field, day <= svcbase::kMinDateTime ? 0 : day);
                } else if (type == 3 || type == 10) {
                    // Text that does not parse as an amount, an empty one included, is stored as 0
                    // and not as an empty field.
                    auto amount = winsys::Currency::Parse(winsys::Trim(item->GetPropTextByName(col->GetPropName())));
                    ds->SetFieldAsFloat(field, amount ? amount->ToDouble() : 0);
                } else {
                    // Text columns are looked up by caption, whereas dates and amounts go by
                    // property name. Changing a caption therefore also changes what is looked up
                    // here.
                    ds->SetFieldAsString(field, GetTextByCaption(item.get(), col->GetCaption()));
                }
            }
            ds->Post();
        }
        data = ds;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxNsrManager.DoCreatePrintDataSet]") + e.what());
        data = nullptr;
    }
    svcbase::LogMethodLeave("TTaxNsrManager.DoCreatePrintDataSet");
}

}  // namespace payerforge
