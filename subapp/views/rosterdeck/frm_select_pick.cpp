// The department and company pick dialogs.
#include "subapp/views/rosterdeck/frm_select_pick.h"

#include <QMouseEvent>
#include <QPainter>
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

std::string RegistrationDate(double djrq) {
    if (djrq == 0 || djrq <= svcbase::kMinDateTime) return {};
    return svcbase::FormatDateTime("yyyy-mm-dd", djrq);
}

svc::IKjywrInfo* CompanyOf(viewfw::TVSTNode* node) { return node ? static_cast<svc::IKjywrInfo*>(node->Data) : nullptr; }

// Rows hold the list's items in order.
void BindRows(viewfw::TVSTStringTree* tree, const Companies& list) {
    tree->OnInitNode = [&list](viewfw::TVSTStringTree*, viewfw::TVSTNode*, viewfw::TVSTNode* node) {
        if (node->Index < list.size()) node->Data = list[node->Index].get();
    };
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
    VSTMain = parts::Tree(body, "VSTMain",
                          {{QStringLiteral("序号"), 50, 2},
                           {QStringLiteral("部门编号"), 100},
                           {QStringLiteral("部门名称"), 200},
                           {QStringLiteral("操作"), 68, 2}},
                          35, 35);
    VSTMain->setGeometry(16, 38, 420, body->height() - 50);
    scroll_ = new parts::TTreeScroll(VSTMain);
    BindRows(VSTMain, list_);
    VSTMain->OnGetText = [](viewfw::TVSTStringTree*, viewfw::TVSTNode* node, int column, QString& text) {
        svc::IKjywrInfo* c = CompanyOf(node);
        if (!c) return;
        switch (column) {
            case 0: text = QString::number(node->Index + 1); break;
            case 1: text = parts::Q(c->GetBMBH()); break;
            case 2: text = parts::Q(c->GetBMMC()); break;
            case 3: text = QStringLiteral("进入"); break;
            default: break;
        }
    };
    VSTMain->OnPaintText = [](viewfw::TVSTStringTree*, viewfw::TVSTTextStyle& style, viewfw::TVSTNode* node,
                              int column) {
        if (column != 3 || node->Selected) return;
        style.Font.setUnderline(true);
        style.Color = vcl::ToQColor(0xDC975E);
    };
    VSTMain->OnGetCursor = [](viewfw::TVSTStringTree*, int column, Qt::CursorShape& cursor) {
        if (column == 3) cursor = Qt::PointingHandCursor;
    };
    VSTMain->OnClick = [this](viewfw::TVSTStringTree* tree) {
        viewfw::TVSTNode* node = pressedNode_;
        pressedNode_ = nullptr;
        if (node && tree->IsNodeOfTree(node)) VSTMainClick(node);
    };
    VSTMain->installEventFilter(this);
}

bool Tfrm_SelectBM::eventFilter(QObject* o, QEvent* e) {
    if (o == VSTMain) {
        // The row a click lands on; the tree's own mouse handling is not the
        // title bar's.
        int column = -1;
        if (e->type() == QEvent::MouseButtonPress &&
            !parts::CellAt(VSTMain, static_cast<QMouseEvent*>(e)->position().toPoint(), pressedNode_, column))
            pressedNode_ = nullptr;
        return false;
    }
    return Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

void Tfrm_SelectBM::Fill(const Companies& departments) {
    VSTMain->Clear();
    list_ = departments;
    VSTMain->SetRootNodeCount(static_cast<uint32_t>(list_.size()));
    scroll_->Recalc();
}

void Tfrm_SelectBM::VSTMainClick(viewfw::TVSTNode* node) {
    svc::IKjywrInfo* department = CompanyOf(node);
    if (!department) return;
    selected_ = department;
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
    vstQYXX = parts::Tree(body, "vstQYXX",
                          {{QString(), 30},
                           {QStringLiteral("企业名称"), 100},
                           {QStringLiteral("法人代表姓名"), 120},
                           {QStringLiteral("纳税人状态"), 100},
                           {QStringLiteral("联系电话"), 100},
                           {QStringLiteral("注册类型"), 80},
                           {QStringLiteral("生产经营地址"), 120},
                           {QStringLiteral("主管税务机关"), 117},
                           {QStringLiteral("主管科所、分局"), 120},
                           {QStringLiteral("课征主体登记类型"), 120},
                           {QStringLiteral("登记日期"), 100}},
                          34, 35);
    vstQYXX->setGeometry(16, 38, 1111, body->height() - 50);
    vstQYXX->FullRowSelect = true;
    scroll_ = new parts::TTreeScroll(vstQYXX);
    BindRows(vstQYXX, list_);
    vstQYXX->OnGetText = [](viewfw::TVSTStringTree*, viewfw::TVSTNode* node, int column, QString& text) {
        svc::IKjywrInfo* c = CompanyOf(node);
        if (!c) return;
        switch (column) {
            case 1: text = parts::Q(c->GetKJYWRMC()); break;
            case 2: text = parts::Q(c->GetFRDB()); break;
            case 3: text = parts::Q(c->GetNSRZTMC()); break;
            case 4: text = parts::Q(c->GetLXDH()); break;
            case 5: text = parts::Q(c->GetJJLXMC()); break;
            case 6: text = parts::Q(c->GetLXDZ()); break;
            case 7: text = parts::Q(c->GetZGSWJGMC()); break;
            case 8: text = parts::Q(c->GetZGSWSKFJ_MC()); break;
            case 9: text = parts::Q(c->GetKZZTDJLX_MC()); break;
            case 10: text = parts::Q(RegistrationDate(c->GetDJRQ())); break;
            default: break;
        }
    };
    // The row's radio button, in the first column.
    vstQYXX->OnAfterCellPaint = [](viewfw::TVSTStringTree*, QPainter& p, viewfw::TVSTNode* node, int column,
                                   const QRect& cell) {
        if (column != 0) return;
        QRect ring(cell.center().x() - 6, cell.center().y() - 6, 13, 13);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.setBrush(Qt::white);
        p.drawEllipse(ring);
        if (node->CheckState == Qt::Checked) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x33, 0x33, 0x33));
            p.drawEllipse(ring.adjusted(3, 3, -3, -3));
        }
        p.restore();
    };
    // The whole text of a long cell shows when the mouse rests on it.
    vstQYXX->OnGetHint = [](viewfw::TVSTStringTree* tree, viewfw::TVSTNode* node, int column, QString& hint) {
        if (column == 1 || column == 2 || (column >= 4 && column <= 7)) hint = tree->Model()->Text(node, column);
    };
    vstQYXX->OnKeyAction = [this](viewfw::TVSTStringTree* tree, int key, Qt::KeyboardModifiers, bool& doDefault) {
        if (key != Qt::Key_Space || !tree->FocusedNode()) return;
        doDefault = false;
        TickRow(tree->FocusedNode());
    };
    vstQYXX->installEventFilter(this);
    btnSave = parts::Button(pnl_bottom, "btnSave", QStringLiteral("确定"), QRect(1143 - 110, 10, 90, 30));
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
}

bool TfrmSelectQYXX::eventFilter(QObject* o, QEvent* e) {
    if (o == vstQYXX) {
        // A press on a row's radio button ticks it; the tree's own mouse
        // handling is not the title bar's.
        viewfw::TVSTNode* node = nullptr;
        int column = -1;
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
            parts::CellAt(vstQYXX, static_cast<QMouseEvent*>(e)->position().toPoint(), node, column) && column == 0)
            TickRow(node);
        return false;
    }
    return Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

void TfrmSelectQYXX::Fill(const Companies& companies) {
    vstQYXX->Clear();
    list_ = companies;
    vstQYXX->SetRootNodeCount(static_cast<uint32_t>(list_.size()));
    scroll_->Recalc();
}

void TfrmSelectQYXX::TickRow(viewfw::TVSTNode* node) {
    if (!node) return;
    for (viewfw::TVSTNode* n = vstQYXX->GetFirst(); n; n = vstQYXX->GetNext(n))
        n->CheckState = n == node ? Qt::Checked : Qt::Unchecked;
    vstQYXX->SetFocusedNode(node);
    vstQYXX->update();
}

svc::Ref<svc::IKjywrInfo> TfrmSelectQYXX::Ticked() {
    for (viewfw::TVSTNode* n = vstQYXX->GetFirst(); n; n = vstQYXX->GetNext(n))
        if (n->CheckState == Qt::Checked) return svc::Ref<svc::IKjywrInfo>(CompanyOf(n));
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
