// The dialog kinds of the income lists and the entry the lists call.
#include "subapp/views/sheafview/incomeedit/frm_income_edits.h"

#include <QDate>
#include <cstdio>
#include <exception>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"

namespace sheafview {

namespace {

std::string KindItemName(const std::string& code) {
    auto dict = svcbase::GetSDXMCodeDict();
    return dict ? dict->CodeToName(code) : std::string();
}

// Names of codes given as comma text ("0112,0113").
QStringList KindItemNames(const std::string& codes) {
    QStringList names;
    for (const QString& code : QString::fromStdString(codes).split(QChar(','), Qt::SkipEmptyParts)) {
        const std::string name = KindItemName(code.trimmed().toStdString());
        if (!name.empty()) names << QString::fromStdString(name);
    }
    return names;
}

// The dialogs of one income item: the item box holds its name, hidden.
class TSingleItemIncomeEdit : public TFrmIncomeEditBase {
public:
    TSingleItemIncomeEdit(std::string code, QWidget* owner) : TFrmIncomeEditBase(owner), code_(std::move(code)) {}

protected:
    void DoFormCreate() override {
        SetItemNames({QString::fromStdString(KindItemName(code_))});
        cbbEdtSDXM->SetItemIndex(0);
        cbbEdtSDXM->setVisible(false);
        lblSDXM->setVisible(false);
        lblSDZM->setVisible(false);
        cbbEdtSDZM->setVisible(false);
    }
    std::string code_;
};

// (A) The history check of the chosen taxpayer must have passed.
class THistoryCheckedIncomeEdit : public TSingleItemIncomeEdit {
public:
    using TSingleItemIncomeEdit::TSingleItemIncomeEdit;

protected:
    bool CheckBeforeSave() override {
        if (!historyCheck_) {
            if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(historyMessage_);
        }
        return historyCheck_;
    }
};

// (B) Specific-industry wages: a person with twelve normal-wage rows in the
// income year keeps the deduction standard and the period months.
class TYearIncomeEdit : public TSingleItemIncomeEdit {
public:
    TYearIncomeEdit(QWidget* owner) : TSingleItemIncomeEdit("0106", owner) {}

protected:
    void SetBaseInfoToView() override {
        if (editMode_ != kIncomeEditModify || !row_) {
            TFrmIncomeEditBase::SetBaseInfoToView();
            return;
        }
        auto wage = svcbase::GetTaxService()->GetManagerBySDXM("0101");
        const std::string year = globalvars::GetSBInfo()->GetSDYF().substr(0, 4);
        auto condition = wage ? wage->CreateQueryCondition() : svc::Ref<svc::ITaxQueryCondition>();
        auto items = wage ? wage->CreateTaxItems() : svc::Ref<svc::ITaxItems>();
        int result = -1;
        if (condition && items) {
            condition->SetNSRID(row_->GetNSRID());
            condition->SetSDYF_Q("");
            condition->SetSDYF_Z("");
            const int y = std::atoi(year.c_str());
            condition->SetQSRQ(nsredit::FromQDate(QDate(y, 1, 1)));
            condition->SetZZRQ(nsredit::FromQDate(QDate(y, 12, 31)));
            condition->SetPreciseQuery(true);
            result = wage->LoadObjects(items.get(), true, condition.get(), nullptr);
        }
        if (result != 0) {
            char text[512];
            std::snprintf(text, sizeof text, "查询纳税人[%s]证照号码[%s]的[%s]相关信息出错。", row_->GetXM().c_str(),
                          row_->GetZZHM().c_str(), wage ? wage->GetItemCaption().c_str() : "");
            if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(text);
            return;
        }
        if (items->GetCount() == 12) row_->SetTagParam(svc::kTaxTagReadOnly, "FYKCBZ|QSYFQ|QSYFZ");
        TFrmIncomeEditBase::SetBaseInfoToView();
    }
};

// (A) and (C): the enterprise annuity before 2014 with its period pickers.
class TAnnuityIncomeEdit : public THistoryCheckedIncomeEdit {
public:
    TAnnuityIncomeEdit(QWidget* owner) : THistoryCheckedIncomeEdit("0110", owner) {
        connect(dtpEdtQSRQ, &QDateEdit::editingFinished, this, [this] {
            if (editMode_ == kIncomeEditAdd) DoPeriodDateChange(dtpEdtQSRQ);
        });
        connect(dtpEdtZZRQ, &QDateEdit::editingFinished, this, [this] {
            if (editMode_ == kIncomeEditAdd) DoPeriodDateChange(dtpEdtZZRQ);
        });
    }

protected:
    void DoFormInit(std::string& message, bool& cancel) override {
        TFrmIncomeEditBase::DoFormInit(message, cancel);
        const bool add = editMode_ == kIncomeEditAdd;
        dtpEdtQSRQ->setEnabled(add);
        dtpEdtZZRQ->setEnabled(add);
    }
    // The period stays within one month from 2010 on and covers the whole
    // year before (the period number is the month).
    void DoPeriodDateChange(QDateEdit* picker) override {
        QDate start = dtpEdtQSRQ->date(), end = dtpEdtZZRQ->date();
        auto firstOf = [](QDate d) { return QDate(d.year(), d.month(), 1); };
        auto lastOf = [](QDate d) { return QDate(d.year(), d.month(), d.daysInMonth()); };
        auto period = [](QDate d) { return d.year() * 100 + d.month(); };
        if (picker == dtpEdtQSRQ) {
            if (start.year() < 2010) {
                start = QDate(start.year(), 1, 1);
                end = QDate(start.year(), 12, 31);
            } else {
                start = firstOf(start);
                if (end < start || period(start) != period(end)) end = lastOf(start);
            }
        } else {
            if (end.year() < 2010) {
                start = QDate(end.year(), 1, 1);
                end = QDate(end.year(), 12, 31);
            } else {
                end = lastOf(end);
                if (end < start || period(start) != period(end)) start = firstOf(end);
            }
        }
        {
            const QSignalBlocker b1(dtpEdtQSRQ), b2(dtpEdtZZRQ);
            dtpEdtQSRQ->setDate(start);
            dtpEdtZZRQ->setDate(end);
        }
        ApplyNsrToItem(true, true);
    }
};

// (D) The non-wage incomes: every non-wage item offered, no history.
class TUnNormalIncomeEdit : public TFrmIncomeEditBase {
public:
    using TFrmIncomeEditBase::TFrmIncomeEditBase;

protected:
    void DoFormCreate() override {
        TFrmIncomeEditBase::DoFormCreate();
        auto dict = svcbase::GetSDXMCodeDict();
        QStringList names;
        if (dict)
            for (const QString& n : QString::fromStdString(dict->GetFGZXJNameList(",", "")).split(QChar(','), Qt::SkipEmptyParts))
                names << n.trimmed();
        SetItemNames(names);
        WidenItemDropDown();
        if (cbbEdtSDXM->count() > 0) cbbEdtSDXM->SetItemIndex(0);
    }
    void GetHistoryTaxItemData(svc::ITaxItem* row) override {
        if (!row || !manager_) return;
        svc::Ref<svc::ITaxItem> fresh;
        if (manager_->NewTaxItem(fresh, row->GetSDXM()) == 0 && fresh) {
            fresh->SetNsrItem(row->GetNsrItem().get());
            row->AssignFrom(fresh.get());
        }
    }
};

// (E) Restricted shares: no history.
class TLimitStockIncomeEdit : public TSingleItemIncomeEdit {
public:
    TLimitStockIncomeEdit(QWidget* owner) : TSingleItemIncomeEdit("0904", owner) {}

protected:
    void GetHistoryTaxItemData(svc::ITaxItem*) override {}
};

// (F) Annuity withdrawal: enterprise or occupational annuity by the radio.
class TAnnuitantIncomeEdit : public TFrmIncomeEditBase {
public:
    using TFrmIncomeEditBase::TFrmIncomeEditBase;

protected:
    void DoFormCreate() override {
        TFrmIncomeEditBase::DoFormCreate();
        pnlNJLQ->setVisible(true);
        SetItemNames(KindItemNames("0112,0113"));
        WidenItemDropDown();
        if (cbbEdtSDXM->count() > 0) cbbEdtSDXM->SetItemIndex(0);
    }
    void SetBaseInfoToData() override {
        if (row_) sdxm_ = rbNJLX_ZYNJ->isChecked() ? "0113" : "0112";
        TFrmIncomeEditBase::SetBaseInfoToData();
        if (row_) row_->SetSDXM(sdxm_);
    }
    void SetBaseInfoToView() override {
        TFrmIncomeEditBase::SetBaseInfoToView();
        if (!row_) return;
        if (row_->GetSDXM() == "0113") rbNJLX_ZYNJ->setChecked(true);
        else rbNJLX_QYNJ->setChecked(true);
    }
};

// (G) The withholding report's residents and foreigners.
class TReportIncomeEdit : public TFrmIncomeEditBase {
public:
    using TFrmIncomeEditBase::TFrmIncomeEditBase;
    void SetManagers(svc::ITaxItemManager* manager, svc::ITaxItem* listRow) override {
        TFrmIncomeEditBase::SetManagers(manager, listRow);
        SetItemNames(KindItemNames(manager ? manager->GetSDXMList() : std::string()));
        const bool several = cbbEdtSDXM->count() > 1;
        ShowItemPanel(several);
        if (listRow) {
            ShowSubItems(listRow->GetSDXM(), listRow->GetSDZM());
            const int at = cbbEdtSDXM->findText(QString::fromStdString(KindItemName(listRow->GetSDXM())));
            cbbEdtSDXM->SetItemIndex(at >= 0 ? at : 0);
        } else {
            if (cbbEdtSDXM->count() > 0) cbbEdtSDXM->SetItemIndex(0);
            cbbEdtSDZM->setVisible(false);
            lblSDZM->setVisible(false);
        }
    }

protected:
    void DoFormCreate() override {}
};

}  // namespace

std::unique_ptr<TFrmIncomeEditBase> CreateIncomeEditDialog(TIncomeEditKind kind, QWidget* owner) {
    std::unique_ptr<TFrmIncomeEditBase> d;
    switch (kind) {
    case TIncomeEditKind::Normal: d = std::make_unique<TSingleItemIncomeEdit>("0101", owner); break;
    case TIncomeEditKind::ForigenNormal: d = std::make_unique<TSingleItemIncomeEdit>("0102", owner); break;
    case TIncomeEditKind::Prize: d = std::make_unique<THistoryCheckedIncomeEdit>("0103", owner); break;
    case TIncomeEditKind::ForigenPrize: d = std::make_unique<TSingleItemIncomeEdit>("0104", owner); break;
    case TIncomeEditKind::Year: d = std::make_unique<TYearIncomeEdit>(owner); break;
    case TIncomeEditKind::Leave: d = std::make_unique<THistoryCheckedIncomeEdit>("0107", owner); break;
    case TIncomeEditKind::EarlyRetire: d = std::make_unique<TSingleItemIncomeEdit>("0111", owner); break;
    case TIncomeEditKind::Fire: d = std::make_unique<TSingleItemIncomeEdit>("0108", owner); break;
    case TIncomeEditKind::Stock: d = std::make_unique<TSingleItemIncomeEdit>("0109", owner); break;
    case TIncomeEditKind::Annuity: d = std::make_unique<TAnnuityIncomeEdit>(owner); break;
    case TIncomeEditKind::UnNormal: d = std::make_unique<TUnNormalIncomeEdit>(owner); break;
    case TIncomeEditKind::LimitStock: d = std::make_unique<TLimitStockIncomeEdit>(owner); break;
    case TIncomeEditKind::Annuitant: d = std::make_unique<TAnnuitantIncomeEdit>(owner); break;
    case TIncomeEditKind::Chinese:
    case TIncomeEditKind::Foreigner: d = std::make_unique<TReportIncomeEdit>(owner); break;
    }
    if (d) {
        d->setObjectName(QString::fromStdString(IncomeEditKindName(kind)));
        d->CompleteCreation();
    }
    return d;
}

bool ExecuteIncomeEdit(const TIncomeEditRequest& request) {
    svcbase::MethodTrace trace("ExecuteIncomeEdit");
    try {
        auto dialog = CreateIncomeEditDialog(request.kind, request.owner);
        if (!dialog) return false;
        if (request.onNavigate) dialog->OnNavigate = request.onNavigate;
        dialog->OnSaved = request.onSaved;
        dialog->SetManagers(request.manager.get(), request.listRow.get());
        return dialog->Execute(request.mode);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

}  // namespace sheafview
