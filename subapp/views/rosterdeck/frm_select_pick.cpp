// The department and company pick dialogs.
#include "subapp/views/rosterdeck/frm_select_pick.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QRadioButton>
#include <exception>
#include <memory>

#include "contracts/services/ui_service.h"
#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/company_list.h"
#include "subapp/views/rosterdeck/form_parts.h"
#include "subapp/views/rosterdeck/ref_object.h"

namespace rosterdeck {

namespace {

QTreeWidget* Grid(QWidget* parent, const char* name, const QStringList& captions, const QList<int>& widths,
                  int rowHeight) {
    auto* g = new QTreeWidget(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setRootIsDecorated(false);
    g->setUniformRowHeights(true);
    g->setHeaderLabels(captions);
    g->header()->setMinimumHeight(35);
    g->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; border-bottom: 1px solid #E0E0E0; }").arg(rowHeight));
    for (int i = 0; i < widths.size(); ++i)
        if (widths[i] > 0) g->setColumnWidth(i, widths[i]);
    return g;
}

std::string RegistrationDate(double djrq) {
    if (djrq == 0 || djrq <= svcbase::kMinDateTime) return {};
    return svcbase::FormatDateTime("yyyy-mm-dd", djrq);
}

}  // namespace

// ---- department pick ----

Tfrm_SelectBM::Tfrm_SelectBM(QWidget* owner) : Tfrm_DKDJCustomDlg(owner) {
    setObjectName(QStringLiteral("frm_SelectBM"));
    setWindowTitle(QStringLiteral("分部门申报"));
    SetSysTitle(QStringLiteral("分部门申报"));
    pnl_bottom->hide();
    SetClientSize(454, 284);
    RealignBody();
    QWidget* body = pnl_client;
    lblPrompt = parts::Label(body, "lblPrompt", QStringLiteral("本单位已启用分部门申报功能，请选择需进入的部门："),
                      QRect(16, 10, 420, 22));
    VSTMain = Grid(body, "VSTMain",
                   {QStringLiteral("序号"), QStringLiteral("部门编号"), QStringLiteral("部门名称"), QStringLiteral("操作")},
                   {50, 100, 200, 0}, 35);
    VSTMain->setGeometry(16, 38, 420, body->height() - 50);
    VSTMain->setMouseTracking(true);
    connect(VSTMain, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        VSTMainClick(item, column);
    });
    connect(VSTMain, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem*, int column) {
        VSTMain->viewport()->setCursor(column == 3 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    });
}

void Tfrm_SelectBM::Fill(const Companies& departments) {
    VSTMain->clear();
    list_ = departments;
    QFont link = VSTMain->font();
    link.setUnderline(true);
    for (size_t i = 0; i < list_.size(); ++i) {
        auto* item = new QTreeWidgetItem(VSTMain);
        item->setText(0, QString::number(i + 1));
        item->setText(1, parts::Q(list_[i]->GetBMBH()));
        item->setText(2, parts::Q(list_[i]->GetBMMC()));
        item->setText(3, QStringLiteral("进入"));
        item->setFont(3, link);
        item->setForeground(3, vcl::ToQColor(0xDC975E));
    }
}

void Tfrm_SelectBM::VSTMainClick(QTreeWidgetItem* item, int) {
    int row = item ? VSTMain->indexOfTopLevelItem(item) : -1;
    if (row < 0 || row >= static_cast<int>(list_.size())) return;
    selected_ = list_[static_cast<size_t>(row)];
    done(QDialog::Accepted);
}

svc::Ref<svc::IKjywrInfo> Tfrm_SelectBM::Select(const Companies& departments) {
    svcbase::MethodTrace t("Tfrm_SelectBM.Select");
    selected_ = nullptr;
    try {
        Fill(departments);
        if (ShowModal() != QDialog::Accepted) selected_ = nullptr;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_SelectBM.Select]") + e.what());
        selected_ = nullptr;
    }
    return selected_;
}

// ---- company pick ----

TfrmSelectQYXX::TfrmSelectQYXX(QWidget* owner) : Tfrm_DKDJCustomDlg(owner) {
    setObjectName(QStringLiteral("frmSelectQYXX"));
    setWindowTitle(QStringLiteral("单位选择"));
    SetSysTitle(QStringLiteral("单位选择"));
    SetClientSize(1143, 342);
    RealignBody();
    QWidget* body = pnl_client;
    lblPrompt = parts::Label(body, "lblPrompt", QStringLiteral("该税号对应多家企业，请选择："), QRect(16, 10, 600, 22));
    vstQYXX = Grid(body, "vstQYXX",
                   {QString(), QStringLiteral("企业名称"), QStringLiteral("法人代表姓名"), QStringLiteral("纳税人状态"),
                    QStringLiteral("联系电话"), QStringLiteral("注册类型"), QStringLiteral("生产经营地址"),
                    QStringLiteral("主管税务机关"), QStringLiteral("主管科所、分局"), QStringLiteral("课征主体登记类型"),
                    QStringLiteral("登记日期")},
                   {30, 100, 120, 100, 100, 80, 120, 117, 120, 120, 100}, 34);
    vstQYXX->setGeometry(16, 38, 1111, body->height() - 50);
    vstQYXX->setSelectionBehavior(QAbstractItemView::SelectRows);
    btnSave = parts::Button(pnl_bottom, "btnSave", QStringLiteral("确定"), QRect(1143 - 110, 10, 90, 30));
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
}

void TfrmSelectQYXX::Fill(const Companies& companies) {
    vstQYXX->clear();
    list_ = companies;
    auto* group = new QButtonGroup(vstQYXX);
    group->setExclusive(true);
    for (size_t i = 0; i < list_.size(); ++i) {
        svc::IKjywrInfo* c = list_[i].get();
        auto* item = new QTreeWidgetItem(vstQYXX);
        QStringList texts{parts::Q(c->GetKJYWRMC()), parts::Q(c->GetFRDB()),     parts::Q(c->GetNSRZTMC()),
                          parts::Q(c->GetLXDH()),    parts::Q(c->GetJJLXMC()),   parts::Q(c->GetLXDZ()),
                          parts::Q(c->GetZGSWJGMC()), parts::Q(c->GetZGSWSKFJ_MC()), parts::Q(c->GetKZZTDJLX_MC()),
                          parts::Q(RegistrationDate(c->GetDJRQ()))};
        for (int col = 0; col < texts.size(); ++col) {
            item->setText(col + 1, texts[col]);
            // The whole text of a long cell shows when the mouse rests on it.
            if ((col + 1 <= 2 || (col + 1 >= 4 && col + 1 <= 7)) && !texts[col].isEmpty())
                item->setToolTip(col + 1, texts[col]);
        }
        auto* radio = new QRadioButton(vstQYXX);
        radio->setObjectName(QStringLiteral("rbRow%1").arg(i));
        group->addButton(radio, static_cast<int>(i));
        vstQYXX->setItemWidget(item, 0, radio);
        connect(radio, &QRadioButton::toggled, this, [this, item](bool on) {
            if (on) vstQYXX->setCurrentItem(item);
        });
    }
}

svc::Ref<svc::IKjywrInfo> TfrmSelectQYXX::Ticked() const {
    for (int i = 0; i < vstQYXX->topLevelItemCount() && i < static_cast<int>(list_.size()); ++i) {
        auto* radio = qobject_cast<QRadioButton*>(vstQYXX->itemWidget(vstQYXX->topLevelItem(i), 0));
        if (radio && radio->isChecked()) return list_[static_cast<size_t>(i)];
    }
    return nullptr;
}

void TfrmSelectQYXX::btnSaveClick() {
    auto ticked = Ticked();
    auto ui = globalvars::GetUIService();
    if (!ticked) {
        ui->ShowMessage("请选择一家企业！");
        return;
    }
    std::string question = "您选择的单位为【" + ticked->GetKJYWRMC() + "】，主管税务机关为【" + ticked->GetZGSWJGMC() +
                           "】，是否继续？";
    if (ui->ShowQuestion(question, svc::kQuestionYesNo) != svc::kAnswerYes) {
        confirmed_ = nullptr;
        return;
    }
    confirmed_ = ticked;
    done(QDialog::Accepted);
}

// The close button asks as "确定" does: a company must be chosen.
void TfrmSelectQYXX::reject() { btnSaveClick(); }

int TfrmSelectQYXX::PickCompany(const Companies& companies, svc::Ref<svc::IKjywrInfo>& company) {
    svcbase::MethodTrace t("TfrmSelectQYXX.Pick");
    company = nullptr;
    confirmed_ = nullptr;
    try {
        Fill(companies);
        if (ShowModal() == QDialog::Accepted && confirmed_) {
            company = confirmed_;
            return 0;
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSelectQYXX.Pick]") + e.what());
    }
    return -1;
}

// ---- the views ----

namespace {

class TBranchSelector final : public TRefObject<svc::IDKDJBranchSelector> {
public:
    void SelectBranch(svc::IItems* companies, svc::Ref<svc::IKjywrInfo>& company) override {
        company = SelectDepartment(ToCompanies(companies));
    }
};

class TCompanyPicker final : public TRefObject<svc::IDKDJCompanyPicker> {
public:
    void PickCompany(svc::IItems* companies, svc::Ref<svc::IKjywrInfo>& company) override {
        PickOneCompany(ToCompanies(companies), company);
    }
};

}  // namespace

svc::Ref<svc::IDKDJBranchSelector> NewBranchSelector() {
    return svc::Ref<svc::IDKDJBranchSelector>(new TBranchSelector());
}

svc::Ref<svc::IDKDJCompanyPicker> NewCompanyPicker() { return svc::Ref<svc::IDKDJCompanyPicker>(new TCompanyPicker()); }

void PickOneCompany(const Companies& companies, svc::Ref<svc::IKjywrInfo>& picked) {
    picked = nullptr;
    std::unique_ptr<TfrmSelectQYXX> dlg(new TfrmSelectQYXX(kit::ApplicationWindow()));
    dlg->PickCompany(companies, picked);
}

svc::Ref<svc::IKjywrInfo> SelectDepartment(const Companies& departments) {
    std::unique_ptr<Tfrm_SelectBM> dlg(new Tfrm_SelectBM(kit::ApplicationWindow()));
    return dlg->Select(departments);
}

}  // namespace rosterdeck
