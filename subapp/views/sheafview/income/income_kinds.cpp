// The income kinds: the table of the lists, the family's shared behaviour
// (own columns under the user's settings, the query condition from the
// frame, the import menu) and the class references the registry holds.
// The month operations are in income_month_ops.cpp.
#include "subapp/views/sheafview/income/income_kinds.h"

#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QMenu>
#include <exception>

#include "contracts/services/base_funcs.h"
#include "contracts/services/column_set_manager.h"
#include "contracts/services/export_info.h"
#include "contracts/services/menu_manager.h"
#include "contracts/services/query_condition.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/tax_fgzxj_managers.h"
#include "contracts/services/tax_item_stock_annuity.h"
#include "contracts/services/tax_query_condition.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/search_frame.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/income/income_form_base.h"
#include "subapp/views/sheafview/incomeedit/income_cell_editor.h"

namespace sheafview::income {

namespace {

using TManagerGetter = std::function<svc::Ref<svc::ITaxItemManager>(svc::ITaxService*)>;

// Wraps a getter of the tax service so that a table row can name its manager without a service
// being present. The manager is fetched only when the wrapper is called, and the service passed
// then must not be null.
TManagerGetter By(svc::Ref<svc::ITaxItemManager> (svc::ITaxService::*getter)()) {
    return [getter](svc::ITaxService* tax) { return (tax->*getter)(); };
}

constexpr const char* kSelectPrompt = "－请选择－";

// Looks for a line edit of that name first and then for a combo box, at any depth below the frame.
// A missing frame or control gives an empty string, so a search box without some field simply adds
// nothing to the condition.
std::string ChildText(QWidget* frame, const char* name) {
    if (!frame) return {};
    if (auto* e = frame->findChild<QLineEdit*>(QString::fromLatin1(name)))
        return e->text().trimmed().toStdString();
    if (auto* c = frame->findChild<QComboBox*>(QString::fromLatin1(name)))
        return c->currentText().trimmed().toStdString();
    return {};
}

// A combo's name as its code through a dictionary; "－请选择－" is empty.
std::string CodeOfName(const std::string& name, svc::IBaseCodeDict* dict) {
    // The prompt has to match exactly, full-width dashes included, to count as no choice.
    // Otherwise it would go on as if it were a name.
    if (name.empty() || name == kSelectPrompt) return {};
    if (!dict) return name;
    auto code = dict->GetCodeByName(name);
    // A name the dictionary does not know is passed on as it stands, just as when there is no
    // dictionary. The condition then holds the text itself and is not silently widened to
    // everything.
    return code ? *code : name;
}

}  // namespace

// The rows are tied to their positions. KindRefs pairs each index with a parent class, and
// RegisterIncomeClasses leaves out the last two rows. A new row therefore needs a matching entry
// in KindRefs, and the specific-industry and restricted-share rows have to stay at the end.
const std::vector<TIncomeKindSpec>& IncomeKinds() {
    using T = svc::ITaxService;
    // Built once, on the first call, and never changed afterwards. Controllers and callers keep
    // pointers to its elements, which stay valid only because the vector cannot grow.
    static const std::vector<TIncomeKindSpec> kinds = {
        {"TfrmNormalIncome", "101-02-01-01-00", "正常工资薪金收入", By(&T::GetTaxZCGZXJManager), "TfrmNormalIncomeEdit", "TFrmZCGZCX", true},
        {"TfrmForigenNormalIncome", "101-02-01-02-00", "外籍人员正常工资薪金收入", By(&T::GetTaxWJRYGZXJManager), "TfrmForigenNormalIncomeEdit", "TFrmWJCX", true},
        {"TfrmPrizeIncome", "101-02-01-03-00", "全年一次性奖金收入", By(&T::GetTaxQNYCXJJManager), "TfrmPrizeIncomeEdit", "TFrmBZCX", true},
        {"TfrmForigenPrizeIncome", "101-02-01-04-00", "无住所个人取得数月奖金收入", By(&T::GetTaxWJRYSYJJManager), "TfrmForigenPrizeIncomeEdit", "TFrmWJCX", false},
        {"TfrmLeaveIncome", "101-02-01-05-00", "内退一次性补偿收入", By(&T::GetTaxNTYCXBCManager), "TfrmLeaveIncomeEdit", "TFrmBZCX", false},
        {"TfrmEarlyRetireIncome", "101-02-01-06-00", "提前退休一次性补贴收入", By(&T::GetTaxTQTXYCXBTManager), "TfrmEarlyRetireIncomeEdit", "TFrmBZCX", false},
        {"TfrmFireIncome", "101-02-01-07-00", "解除劳动合同一次性补偿收入", By(&T::GetTaxJCLDHTYCXBCManager), "TfrmFireIncomeEdit", "TFrmBZCX", false},
        {"TfrmStockIncome", "101-02-01-08-00", "股票期权行权收入", By(&T::GetTaxGPQQXQSRManager), "TfrmStockIncomeEdit", "TFrmBZCX", false},
        {"TfrmAnnuityIncome", "101-02-01-09-00", "2014年前企业年金（企业缴纳部分）", By(&T::GetTaxQYNJManager), "TfrmAnnuityIncomeEdit", "TFrmBZCX", false},
        {"TfrmAnnuitantIncome", "101-02-01-10-00", "年金（领取）收入", By(&T::GetTaxNJLQManager), "TfrmAnnuitantIncomeEdit", "TFrmBZCX", true},
        {"TfrmUnNormalIncome", "101-02-01-11-00", "非工资薪金收入", By(&T::GetTaxFGZXJManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmLWBCSD", "101-02-01-11-01", "劳务报酬所得", By(&T::GetTaxLWBCSDManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmGCSD", "101-02-01-11-02", "稿酬所得", By(&T::GetTaxGCSDManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmTXQSYFSD", "101-02-01-11-03", "特许权使用费所得", By(&T::GetTaxTXQSYFSDManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmLXGXHLSD", "101-02-01-11-04", "利息、股息、红利所得", By(&T::GetTaxLXGXHLSDManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmCCZLSD", "101-02-01-11-05", "财产租赁所得", By(&T::GetTaxCCZLSDManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmCCZRSD", "101-02-01-11-06", "财产转让所得", By(&T::GetTaxCCZRSDManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmORSD", "101-02-01-11-07", "偶然所得", By(&T::GetTaxORSDManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmQTSD", "101-02-01-11-08", "其他所得", By(&T::GetTaxQTSDManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmCCPMSDHLWWPMSD", "101-02-01-11-09", "财产拍卖所得及回流文物拍卖所得", By(&T::GetTaxCCPMSDHLWWPMSDManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmKJSB_China", "101-02-01-13-00", "扣缴所得税报告表国内人员", By(&T::GetTaxKJSBManager_China), "TfrmChineseIncomeEdit", "TFrmBZCX2", true},
        {"TfrmKJSB_Foreign", "101-02-01-14-00", "扣缴所得税报告表外籍人员", By(&T::GetTaxKJSBManager_Foreign), "TfrmForeignerIncomeEdit", "TFrmWJCX2", true},
        {"TfrmGRFWCZSD", "101-02-01-11-10", "个人房屋出租所得", By(&T::GetTaxGRFWCZSDManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmQTCCZLSD", "101-02-01-11-11", "其他财产租赁所得", By(&T::GetTaxQTCCZLSDManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmGRFWZRSD", "101-02-01-11-12", "个人房屋转让所得", By(&T::GetTaxGRFWZRSDManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmGQZRSD", "101-02-01-11-13", "股权转让所得", By(&T::GetTaxGQZRSDManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmGPZRSD", "101-02-01-11-14", "股票转让所得", By(&T::GetTaxGPZRSDManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmQTCCZRSD", "101-02-01-11-15", "其他财产转让所得", By(&T::GetTaxQTCCZRSDManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmSYYLJ", "101-02-01-11-16", "税收递延型商业养老金", By(&T::GetTaxSYYLJManager), "TfrmUnNormalIncomeEdit", "TFrmFGZCX", true},
        {"TfrmYearIncome", "101-02-03-00-00", "特定行业工资薪金", By(&T::GetTaxTDHYManager), "TfrmYearIncomeEdit", "TFrmBZCX", false},
        {"TfrmLimitStockIncome", "101-02-02-00-00", "限售股转让所得", By(&T::GetTaxXSGManager), "TfrmLimitStockIncomeEdit", "TFrmXSGCX", false},
    };
    return kinds;
}

// Compares the exact name, case included. The result points into the static table, so the caller
// must not free it; null means that no kind has this name.
const TIncomeKindSpec* IncomeKindOfClass(std::string_view className) {
    for (const TIncomeKindSpec& k : IncomeKinds())
        if (className == k.className) return &k;
    return nullptr;
}

// ---- TFrmIncomeDeleteMonth ----

void TFrmIncomeDeleteMonth::CreateObj() {
    // Prepares the list for its kind, with the manager from the table, the grid's check boxes and
    // the month deletion. Run it once per controller: a second run would connect the menu item
    // again, and one click would then start the deletion twice.
    svcbase::MethodTrace trace(std::string(spec_->className) + ".CreateObj");
    try {
        auto tax = svcbase::GetTaxService();
        // The table's getter calls straight through the service pointer, so it may run only when
        // there is a service. Without one, no manager is set here.
        if (tax) SetManager(spec_->manager(tax.get()));
        Grid()->Options.SetShowCheckBox(true);
        Grid()->Options.SetShowSelectAll(true);
        miMonthDelete->setVisible(spec_->clear);
        // Passing this as the context makes Qt cut the connection when the controller is
        // destroyed, so the captured pointer is not used after that.
        if (spec_->clear)
            QObject::connect(miMonthDelete, &QAction::triggered, this, [this] { DeleteMonthData(); });
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmIncomeDeleteMonth::InitColumns() {
    svcbase::MethodTrace trace(std::string(spec_->className) + ".InitColumns");
    try {
        // The columns are a copy, so applying the user's settings leaves the manager's own column
        // set untouched. DoExport later reads the same copy, which is why InitColumns has to come
        // before an export.
        ownColumns_ = svcbase::CreateColumnInfos();
        ownColumns_->Assign(Manager()->GetColumnInfos().get());
        // The settings are asked for under the window title, so the title has to be final by now.
        // A different title would ask for a different set. With no column set manager the columns
        // stay as the manager defines them.
        if (auto sets = svcbase::GetColumnSetManager())
            sets->ResetColumnSet(Host()->windowTitle().toStdString(), ownColumns_.get());
        RebuildColumns(ownColumns_.get());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Reads the month anew from the shared filing information on each call, so a change there shows at
// once. The result is empty when that information is not available.
std::string TFrmIncomeDeleteMonth::SDYF() const {
    auto sb = globalvars::GetSBInfo();
    return sb ? sb->GetSDYF() : std::string();
}

std::string TFrmIncomeDeleteMonth::MonthText() const {
    const std::string m = SDYF();
    auto funcs = viewfw::BaseFuncsOrNull();
    // The pattern gives text such as 2019年03月 for the messages. Without the base functions the
    // month appears in its raw form.
    return funcs ? funcs->FormatYM(m, "yyyy年MM月") : m;
}

// Kinds with a wording of their own are picked by class name, and the others use the manager's
// item caption. For the month 2019年03月 and the caption 稿酬所得 the question reads
// 确定删除整月[2019年03月]的稿酬所得吗？ Renaming a class in the table sends its kind to this general wording.
std::string TFrmIncomeDeleteMonth::ClearQuestion(const std::string& m) {
    const std::string kind = spec_->className;
    if (kind == "TfrmNormalIncome") return "确定删除整月[" + m + "]的正常薪金明细数据吗？";
    if (kind == "TfrmForigenNormalIncome") return "确定删除整月[" + m + "]的外籍人员工资薪金明细数据吗？";
    if (kind == "TfrmPrizeIncome") return "确定删除整月[" + m + "]的全年一次性奖金明细数据吗？";
    if (kind == "TfrmAnnuitantIncome") return "确定删除整月[" + m + "]的年金（领取）明细数据吗？";
    if (kind == "TfrmKJSB_China") return "是否确定删除整月[" + m + "]的扣缴所得税报告表（国内人员）明细数据吗？";
    if (kind == "TfrmKJSB_Foreign") return "是否确定删除整月[" + m + "]的缴所得税报告表（外籍人员）明细数据吗？";
    return "确定删除整月[" + m + "]的" + Manager()->GetItemCaption() + "吗？";
}

// The counterpart of ClearQuestion, chosen by the same class names. A kind given its own wording
// in one of the two should get it in the other, or the question and the report will name the data
// differently.
std::string TFrmIncomeDeleteMonth::ClearReport(const std::string& m) {
    const std::string kind = spec_->className;
    if (kind == "TfrmNormalIncome") return m + "的正常薪金明细数据删除成功！";
    if (kind == "TfrmForigenNormalIncome") return m + "的外籍人员工资薪金明细数据删除成功！";
    if (kind == "TfrmPrizeIncome") return m + "的全年一次性奖金明细数据删除成功！";
    if (kind == "TfrmAnnuitantIncome") return m + "的年金（领取）明细数据删除成功！";
    if (kind == "TfrmKJSB_China") return m + "扣缴所得税报告表（国内人员）明细数据删除成功！";
    if (kind == "TfrmKJSB_Foreign") return m + "的缴所得税报告表（外籍人员）明细数据删除成功！";
    return m + "的" + Manager()->GetItemCaption() + "数据删除成功！";
}

// Goes straight to the caption. The classes built on this kind have no wording of their own in the
// base method, so the text is the same as its general case.
std::string TfrmUnNormalIncomeKind::ClearQuestion(const std::string& m) {
    return "确定删除整月[" + m + "]的" + Manager()->GetItemCaption() + "吗？";
}

std::string TfrmUnNormalIncomeKind::ClearReport(const std::string& m) {
    return m + "的" + Manager()->GetItemCaption() + "数据删除成功！";
}

// Asks for a file, settles its name and type, gathers the rows and passes everything to the
// manager. The menu item that was clicked decides between the current page and the whole list;
// without it, or without a UI service, nothing happens.
void TFrmIncomeDeleteMonth::DoExport(QAction* sender) {
    svcbase::MethodTrace trace(std::string(spec_->className) + ".DoExport");
    try {
        if (!sender) return;
        auto ui = viewfw::UIServiceOrNull();
        if (!ui) return;
        const std::string caption = Manager()->GetItemCaption();
        // The variable serves both ways: it brings the suggested name, the month and the caption
        // joined by an underscore, into the dialog and takes the chosen path out of it.
        std::string file = SDYF() + "_" + caption;
        if (!ui->SaveFileDialog("导出" + caption, "导出EXCEL文件（*.xlsx）|*.xlsx|导出文本文件（*.txt）|*.txt", "xlsx",
                                file) ||
            file.empty())
            return;
        std::string trimmed = QString::fromStdString(file).trimmed().toStdString();
        // The ending of the name decides the format, not the filter picked in the dialog. "a.txt"
        // is exported as text with type 0, "a.xlsx" with type 1, and "a" or "a.csv" becomes
        // "a.xlsx" or "a.csv.xlsx", also with type 1.
        const bool text = QString::fromStdString(trimmed).endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
        if (!text && !QString::fromStdString(trimmed).endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
            trimmed += ".xlsx";
        // The check comes after the ending is added, so it sees the name that will really be
        // written. It is left out when the base functions are missing.
        if (auto funcs = viewfw::BaseFuncsOrNull(); funcs && !funcs->CheckExportFile(trimmed)) return;
        svc::Ref<svc::IExportInfo> info = Manager()->CreateExportInfo();
        if (!info) return;
        info->SetFileName(trimmed);
        info->SetFileType(text ? 0 : 1);
        svc::Ref<svc::ITaxItems> rows;
        // A non-zero value, set on miExportAll by the form, takes all the manager's rows; 0 takes
        // the page shown.
        if (sender->data().toInt() != 0) {
            rows = Manager()->GetTaxItems();
            svc::Ref<svc::IPageInfo> page = Manager()->GetPageInfo();
            // The saved sort is applied only while the list stands on a page other than the first.
            // On page 1, or without page information, the rows keep the order in which GetTaxItems
            // returns them.
            if (rows && page && page->GetPageIndex() != 1) ApplySavedSort(rows.get());
        } else {
            rows = CurrentPageItems();
        }
        void* p = nullptr;
        // By the COM rule a successful QueryInterface hands out a reference of its own. It is
        // given back once SetItems has received the pointer; without that Release the rows would
        // never be freed.
        if (rows && rows->QueryInterface(svc::IItems::kIID, &p) == svc::S_OK_ && p) {
            info->SetItems(static_cast<svc::IItems*>(p));
            static_cast<svc::IItems*>(p)->Release();
        }
        svc::Ref<svc::IProgressView> progress = ui->GetProgressView();
        // The list's own columns: what the user's column settings show.
        Manager()->ExprotObjects(info.get(), ownColumns_.get(), progress.get());
        if (progress) progress->Close();
        // Runs after every finished export, not only after a failed one, since the manager's last
        // error also carries the outcome for the result window.
        viewfw::ShowErrorInfo("导出结果", Manager()->GetLastError().get(), "关闭");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// ---- TFrmIncomeBZCXTJ ----

void TFrmIncomeBZCXTJ::GetQureyCondition() {
    svcbase::MethodTrace trace(std::string(spec_->className) + ".GetQureyCondition");
    try {
        svc::Ref<svc::ITaxQueryCondition> cond = Manager()->GetQueryCondition();
        if (!cond) return;
        // Every list clears the condition first: a foreign list left the
        // country of an earlier search in it, though the box asks for none.
        cond->DoClear(false);
        QWidget* frame = SearchFrame();
        // The condition has been cleared by now, so a list without a search frame goes on with the
        // cleared condition and not with the one from an earlier search.
        if (!frame) return;
        cond->SetXM(ChildText(frame, "edtEdtXM"));
        // The condition takes the code, while the box shows the name. Keep the getter and its
        // get() in one expression: a temporary reference lives only until the end of that
        // expression, and the raw pointer is good no longer.
        cond->SetZZLX(CodeOfName(ChildText(frame, "cbbEdtZZLX"), svcbase::GetZZLXCodeDict().get()));
        cond->SetZZHM(ChildText(frame, "edtEdtZZHM"));
        // A list searched by securities account uses that field in place of those below and leaves
        // early, so they stay as DoClear left them. The account is skipped when the condition does
        // not offer the restricted-share interface.
        if (WithSecuritiesAccount()) {
            if (auto xsg = svc::QueryIntf<svc::ITaxXSGQueryCondition>(cond.get()))
                xsg->SetZJZHH(ChildText(frame, "edtEdtZQZHH"));
            return;
        }
        cond->SetGH(ChildText(frame, "edtEdtGH"));
        if (WithCountry()) cond->SetGJ(CodeOfName(ChildText(frame, "cbbEdtGJ"), svcbase::GetGJDQCodeDict().get()));
        if (WithSDXM()) {
            const std::string sdxm = CodeOfName(ChildText(frame, "cbbEdtSDXM"), svcbase::GetSDXMCodeDict().get());
            cond->SetSDXM(sdxm);
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// ---- TFrmGZXJIncome ----

void BindIncomeCellEditor(TIncomeBase* controller) {
    controller->Grid()->Events.SetOnCreateEditor(
        [controller](svc::IBusinessObject*, int, std::unique_ptr<viewfw::IVTEditLink>& editor) {
            editor = std::make_unique<sheafview::TPropertyEditLink_TaxBase>(
                controller->Manager(), [controller](svc::IBusinessObject*) { controller->EditFocusedRow(); },
                [controller](int) { controller->EditSaved(true); });
        });
}

void TFrmGZXJIncome::CreateObj() {
    // The parent goes first, since it sets the manager and the grid options that the editor relies
    // on.
    TFrmIncomeBZCXTJ::CreateObj();
    BindIncomeCellEditor(this);
}

void TFrmGZXJIncome::ImportData() {
    viewfw::TITSSpeedButton* b = BtnImport;
    // The point is the button's lower left corner in its own coordinates, turned into screen
    // coordinates: for a button 28 pixels high it is (0, 28). popup returns at once, so the chosen
    // item acts later through its own signal.
    if (pm_Import && b) pm_Import->popup(b->mapToGlobal(QPoint(0, b->height())));
}

// ---- intermediate kinds ----

void TfrmNormalIncomeKind::CreateObj() {
    // The parent's setup runs before this trace and its try block open, so only failures of the
    // steps below are logged under this name.
    TFrmIncomeImport::CreateObj();
    svcbase::MethodTrace trace("TfrmNormalIncome.CreateObj");
    try {
        // The manager is tested because it stays unset when there was no tax service.
        if (Manager()) Manager()->SetJYMode(false);
        // This only connects the item, which the form creates hidden; showing it is a separate
        // step.
        QObject::connect(miZeroIncome, &QAction::triggered, this, [this] { ConfirmZeroIncome(); });
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmForigenNormalIncomeKind::CreateObj() {
    TFrmIncomeImport::CreateObj();
    // Set after the parent's setup, so that nothing done there can switch editing on again.
    Grid()->Editable = false;
}

viewfw::TVSTColumn* TfrmForigenNormalIncomeKind::AddGridColumn(svc::IColumnInfo* info) {
    viewfw::TVSTColumn* column = TFrmIncomeImport::AddGridColumn(info);
    // The parent has to build the column first, as the test reads the property name from the
    // finished column. Underlined and blue, these two look like links among the other columns. The
    // names have to match in case too.
    if (column->PropName == "SRE" || column->PropName == "MSXMHJ") {
        column->Font().setUnderline(true);
        column->Color = vcl::clBlue;
    }
    return column;
}

// If the manager carries an import event, that event takes the place of the usual import and the
// list is loaded afterwards. The event is fetched on every call, so one set or removed later
// counts from the next import.
void TfrmAnnuitantIncomeKind::ImportData() {
    svcbase::MethodTrace trace("TfrmAnnuitantIncome.ImportData");
    try {
        auto annuity = svc::QueryIntf<svc::ITaxNJLQManager>(Manager());
        svc::TNJLQEvent event = annuity ? annuity->GetNJLQEvent() : svc::TNJLQEvent();
        // Covers both a manager without this interface and one with no event set. The return keeps
        // the loading below from running on top of the parent's import.
        if (!event) {
            TFrmIncomeImport::ImportData();
            return;
        }
        event(nullptr);
        auto ui = viewfw::UIServiceOrNull();
        svc::Ref<svc::IProgressView> progress = ui ? ui->GetProgressView() : nullptr;
        // A new collection is made for LoadData on each run, so rows from an earlier import cannot
        // turn up in this one.
        svc::Ref<svc::ITaxItems> failed = Manager()->CreateTaxItems();
        LoadData(failed.get(), progress.get());
        if (progress) progress->Close();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmLimitStockIncomeKind::CreateObj() {
    // The menu items are hidden after the parent has run, because its setup sets the visibility of
    // the month deletion from the table and would otherwise have the last word.
    TFrmIncomeBZCXTJ::CreateObj();
    BindIncomeCellEditor(this);
    miEditCol->setVisible(false);
    miMonthDelete->setVisible(false);
}

void TfrmLimitStockIncomeKind::ImportData() {
    viewfw::TITSSpeedButton* b = BtnImport;
    if (pm_Import && b) pm_Import->popup(b->mapToGlobal(QPoint(0, b->height())));
}

void TfrmYearIncomeKind::CreateObj() {
    // This kind builds on the query class and not on TFrmGZXJIncome, so it has to install the cell
    // editor itself.
    TFrmIncomeBZCXTJ::CreateObj();
    BindIncomeCellEditor(this);
}

void TfrmYearIncomeKind::ImportData() {
    // Opens the import menu instead of starting an import, as TFrmGZXJIncome does; it is repeated
    // here because this kind does not inherit from that class.
    viewfw::TITSSpeedButton* b = BtnImport;
    if (pm_Import && b) pm_Import->popup(b->mapToGlobal(QPoint(0, b->height())));
}

// ---- the leaves and their class references ----

namespace {

// Gives every table row a C++ type of its own even where rows share a parent: rows 4, 5 and 6 all
// use TFrmGZXJIncome, yet they become three classes with three references.
template <size_t Index, class Parent>
class TIncomeKindLeaf final : public Parent {
public:
    // Needs no arguments, because the index is part of the type. The row is not range-checked, so
    // the index has to be below the 31 rows of the table. The parent keeps a pointer to the row,
    // not a copy.
    TIncomeKindLeaf() : Parent(&IncomeKinds()[Index]) {}
    // Reports the name from the table, not that of the template, so the class reference and
    // IncomeClassOf go by the same names.
    static std::string_view StaticClassName() { return IncomeKinds()[Index].className; }
};

// The parent comes first here and the index second, the reverse of TIncomeKindLeaf, so that the
// list below reads as class and place.
template <class Parent, size_t Index>
const svc::ClassRef* LeafRef() {
    return svc::ClassOf<TIncomeKindLeaf<Index, Parent>>();
}

// The parent class of each kind, by its place in the table.
const std::vector<const svc::ClassRef*>& KindRefs() {
    // Entry i must belong to row i of IncomeKinds, and both lists must have the same length;
    // nothing checks this. Entry 20, for example, pairs TfrmKJSBChinaKind with the row
    // TfrmKJSB_China. A row put in the middle shifts every index after it.
    static const std::vector<const svc::ClassRef*> refs = {
        LeafRef<TfrmNormalIncomeKind, 0>(),        LeafRef<TfrmForigenNormalIncomeKind, 1>(),
        LeafRef<TfrmPrizeIncomeKind, 2>(),         LeafRef<TfrmForigenPrizeKind, 3>(),
        LeafRef<TFrmGZXJIncome, 4>(),              LeafRef<TFrmGZXJIncome, 5>(),
        LeafRef<TFrmGZXJIncome, 6>(),              LeafRef<TfrmStockIncomeKind, 7>(),
        LeafRef<TfrmAnnuityKind, 8>(),             LeafRef<TfrmAnnuitantIncomeKind, 9>(),
        LeafRef<TfrmUnNormalIncomeKind, 10>(),     LeafRef<TfrmUnNormalIncomeKind, 11>(),
        LeafRef<TfrmUnNormalIncomeKind, 12>(),     LeafRef<TfrmUnNormalIncomeKind, 13>(),
        LeafRef<TfrmUnNormalIncomeKind, 14>(),     LeafRef<TfrmUnNormalIncomeKind, 15>(),
        LeafRef<TfrmUnNormalIncomeKind, 16>(),     LeafRef<TfrmUnNormalIncomeKind, 17>(),
        LeafRef<TfrmQTSDKind, 18>(),               LeafRef<TfrmUnNormalIncomeKind, 19>(),
        LeafRef<TfrmKJSBChinaKind, 20>(),          LeafRef<TfrmKJSBForeignKind, 21>(),
        LeafRef<TfrmUnNormalIncomeKind, 22>(),     LeafRef<TfrmUnNormalIncomeKind, 23>(),
        LeafRef<TfrmUnNormalIncomeKind, 24>(),     LeafRef<TfrmUnNormalIncomeKind, 25>(),
        LeafRef<TfrmUnNormalIncomeKind, 26>(),     LeafRef<TfrmUnNormalIncomeKind, 27>(),
        LeafRef<TfrmUnNormalIncomeKind, 28>(),     LeafRef<TfrmYearIncomeKind, 29>(),
        LeafRef<TfrmLimitStockIncomeKind, 30>(),
    };
    return refs;
}

}  // namespace

const svc::ClassRef* IncomeClassOf(std::string_view className) {
    const auto& kinds = IncomeKinds();
    // The position found in one table is used directly in the other. The comparison is exact, and
    // an unknown name gives null.
    for (size_t i = 0; i < kinds.size(); ++i)
        if (className == kinds[i].className) return KindRefs()[i];
    return nullptr;
}

void RegisterIncomeClasses(svc::INamedClassList* list) {
    if (!list) return;
    // Cleared first, so registering again replaces the entries and does not double them.
    list->Clear();
    auto menus = svcbase::GetMenuManager();
    // The 29 kinds the window may be opened for, in the menu's order; the
    // specific-industry and restricted-share lists have exports of their own.
    const auto& kinds = IncomeKinds();
    // With 31 rows, i runs from 0 to 28. Adding 2 to i, rather than taking 2 from the unsigned
    // size, keeps the bound from wrapping round if the table ever had fewer than two rows.
    for (size_t i = 0; i + 2 < kinds.size(); ++i) {
        // The key is the function code, the form in which windows are asked for. Without a menu
        // manager the bare menu code is used, as MenuFuncCode does in the form.
        const std::string code = menus ? menus->MakeFuncCode(kinds[i].menuCode) : kinds[i].menuCode;
        list->Add(code, KindRefs()[i]);
    }
}

}  // namespace sheafview::income
