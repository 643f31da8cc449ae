// The certificate list of the taxpayer edit form: the identity pictures of a
// foreign person in pnlZJXX, the link that shows each, and the check before
// the upload dialog opens.
#include <QGridLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <filesystem>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/nsredit/frm_add_ry_pzxx.h"
#include "subapp/views/sheafview/nsredit/frm_nsr_edit_view.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"
#include "subapp/views/sheafview/nsredit/pzxx_image.h"

namespace sheafview {

using namespace nsredit;

// Shows the certificate area as a stack of two pages and runs its add and view actions.
// LoadCertificates makes certRecord_ and loads it; ShowZJXXPanel then picks the page and
// RefreshZJXXList rebuilds the table. btnAdd2Click repeats the load and both display steps after
// an accepted upload. All of them share certRecord_, and while it is null the page without the
// table is shown and the clicks do nothing. CheckDataBeforeUpload reads the form into item_ first,
// so the upload dialog works with the typed values.
void TfrmNsrEditView::BuildCertificatePanel() {
    auto* box = new QVBoxLayout;
    // The cast counts on NewPanel having given pnlZJXX a QGridLayout. Row 0 holds the panel's
    // caption, so the stack goes into row 1 across the same six columns.
    static_cast<QGridLayout*>(pnlZJXX->layout())->addLayout(box, 1, 0, 1, 6);
    pgZJXX = new QStackedWidget(pnlZJXX);
    pgZJXX->setObjectName(QStringLiteral("pgZJXX"));
    box->addWidget(pgZJXX);
    pnlZJXX1 = new QWidget;
    pnlZJXX1->setObjectName(QStringLiteral("pnlZJXX1"));
    auto* v1 = new QVBoxLayout(pnlZJXX1);
    auto* note = new QLabel(QStringLiteral("根据要求，外籍人在申报个税时，必须提交证明身份的影响信息附件，如护照、签证、合同、工作许可证等\r\n"
                                           "图片要求清晰可见，支持jpg或png格式，每份附件大小不可超过1M"),
                            pnlZJXX1);
    note->setObjectName(QStringLiteral("lblZJXXNote"));
    note->setWordWrap(true);
    v1->addWidget(note);
    btnAdd1 = new viewfw::TITSSpeedButton(pnlZJXX1);
    btnAdd1->setObjectName(QStringLiteral("btnAdd1"));
    btnAdd1->SetCaption(QStringLiteral("添加附件"));
    btnAdd1->setFixedSize(100, 28);
    v1->addWidget(btnAdd1);
    pnlZJXX2 = new QWidget;
    pnlZJXX2->setObjectName(QStringLiteral("pnlZJXX2"));
    auto* v2 = new QVBoxLayout(pnlZJXX2);
    btnAdd2 = new viewfw::TITSSpeedButton(pnlZJXX2);
    btnAdd2->setObjectName(QStringLiteral("btnAdd2"));
    btnAdd2->SetCaption(QStringLiteral("添加"));
    btnAdd2->setFixedSize(80, 28);
    v2->addWidget(btnAdd2);
    vstZJXX = new QTableWidget(0, 5, pnlZJXX2);
    vstZJXX->setObjectName(QStringLiteral("vstZJXX"));
    vstZJXX->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("文件名称"), QStringLiteral("大小"),
                                        QStringLiteral("上传时间"), QStringLiteral("操作")});
    const int widths[] = {80, 215, 100, 150, 130};
    for (int c = 0; c < 5; ++c) vstZJXX->setColumnWidth(c, widths[c]);
    vstZJXX->verticalHeader()->hide();
    vstZJXX->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vstZJXX->setSelectionBehavior(QAbstractItemView::SelectRows);
    vstZJXX->setMinimumHeight(150);
    vstZJXX->setMouseTracking(true);
    // A table's mouse events arrive at its viewport, not at the table, so the filter sits there.
    // eventFilter sets the cursor and passes a button release to vstZJXXClick.
    vstZJXX->viewport()->installEventFilter(this);
    v2->addWidget(vstZJXX);
    pgZJXX->addWidget(pnlZJXX1);
    pgZJXX->addWidget(pnlZJXX2);
    // Both pages share one handler, because btnAdd1 stands on the page for an empty list and
    // btnAdd2 on the page with the table.
    btnAdd1->OnClick = [this](QObject*) { btnAdd2Click(); };
    btnAdd2->OnClick = [this](QObject*) { btnAdd2Click(); };
}

void TfrmNsrEditView::LoadCertificates() {
    // The old record is dropped before the switch is tested. With the switch off certRecord_
    // therefore stays null, which is what the click handlers test.
    certRecord_ = {};
    if (!globalvars::GetSysConfig()->GetIsCqwjr()) return;
    auto manager = svcbase::GetCqwjrPzxxManager();
    certRecord_ = manager->NewRyxxItem();
    // On -1 the manager's message is shown and the page and table stay as they were.
    if (manager->LoadRyxx(item_.get(), certRecord_.get()) == -1) {
        UI()->ShowMessage(manager->GetLastError()->GetErrorMsg());
        return;
    }
    ShowZJXXPanel();
    RefreshZJXXList();
}

void TfrmNsrEditView::ShowZJXXPanel() {
    // A null record and an empty list both lead to the page without the table; the null test comes
    // first so that the count is not asked of a null record.
    const bool none = !certRecord_ || certRecord_->GetPzxxItems()->GetCount() < 1;
    pgZJXX->setCurrentWidget(none ? pnlZJXX1 : pnlZJXX2);
}

void TfrmNsrEditView::RefreshZJXXList() {
    vstZJXX->clearContents();
    // A null record gives a null list and so a count of 0, which leaves the table without rows.
    auto list = certRecord_ ? certRecord_->GetPzxxItems() : svc::Ref<svc::ICqwjrPzxxItems>();
    const int count = list ? list->GetCount() : 0;
    vstZJXX->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        auto p = list->GetPzxx(i);
        // Row i shows list entry i, numbered from 1 for the clerk: entry 0 shows "1". vstZJXXClick
        // relies on this when it uses the row as the list index, so the table must not be sorted
        // on its own.
        vstZJXX->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        vstZJXX->setItem(i, 1, new QTableWidgetItem(Q(p->GetFileName())));
        vstZJXX->setItem(i, 2, new QTableWidgetItem(Q(p->GetFileSize())));
        vstZJXX->setItem(i, 3, new QTableWidgetItem(Q(p->GetUploadTime())));
        auto* view = new QTableWidgetItem(QStringLiteral("查看"));
        QFont f = view->font();
        f.setUnderline(true);
        view->setFont(f);
        view->setForeground(QColor(32, 132, 183));
        vstZJXX->setItem(i, 4, view);
    }
}

void TfrmNsrEditView::vstZJXXClick(int row, int column) {
    svcbase::MethodTrace trace("TfrmNsrEditView.vstZJXXClick");
    try {
        // Column 4 is the underlined 查看 cell; clicks in the other columns only select the row.
        if (column != 4 || !certRecord_) return;
        auto p = certRecord_->GetPzxxItems()->GetPzxx(row);
        if (!p) return;
        // This form of exists throws on a file system error, which then ends in the catch below
        // instead of the message.
        if (std::filesystem::exists(p->GetFilePath())) ShowPzxxImage(p->GetFilePath());
        else UI()->ShowMessage("文件不存在。");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

bool TfrmNsrEditView::CheckDataBeforeUpload() {
    svcbase::MethodTrace trace("TfrmNsrEditView.CheckDataBeforeUpload");
    try {
        // The prompt sentence counts as an empty box, so a number field that still holds it is
        // refused like one with no text.
        if (edtEdtZZHM->text().trimmed().compare(QStringLiteral("请输入正确的证照号码"), Qt::CaseInsensitive) == 0 ||
            edtEdtZZHM->text().trimmed().isEmpty()) {
            UI()->ShowMessage("纳税人[证照号码]未填写。");
            edtEdtZZHM->setFocus();
            return false;
        }
        if (status_ != 0) {
            UI()->ShowMessage("纳税人[人员状态]不能为非正常。");
            return false;
        }
        // Matches one character from U+4E00 to U+9FA5 anywhere in the name: "Li 明" is refused
        // because 明 is U+660E. The expression is static, so it is built once.
        static const QRegularExpression han(QStringLiteral("[\\x{4E00}-\\x{9FA5}]"));
        if (edtEdtXM->text().trimmed().contains(han)) {
            UI()->ShowMessage("纳税人[姓名]不能包含中文，请修改。");
            edtEdtXM->setFocus();
            return false;
        }
        // Vieify works on item_, not on the controls, so the form must be read first.
        GetDataFromView();
        std::string prop;
        const int answer = item_->Vieify(prop, mode_ != 0 ? "SAVETYPE=UPDATE;" : "SAVETYPE=INSERT;");
        return AcceptVerifyAnswer(answer, item_->GetLastError()->GetErrorMsg(), true);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

void TfrmNsrEditView::btnAdd2Click() {
    svcbase::MethodTrace trace("TfrmNsrEditView.btnAdd2Click");
    try {
        // The record is tested first, so without one the clerk gets no check messages.
        if (!certRecord_ || !CheckDataBeforeUpload()) return;
        if (ShowAddRyPzxx(certRecord_.get(), item_.get()) != QDialog::Accepted) return;
        auto manager = svcbase::GetCqwjrPzxxManager();
        // The record is loaded again so that the list holds what the dialog added. After the first
        // picture this also moves the stack from the empty page to the table.
        if (manager->LoadRyxx(item_.get(), certRecord_.get()) == -1) {
            UI()->ShowMessage(manager->GetLastError()->GetErrorMsg());
            return;
        }
        ShowZJXXPanel();
        RefreshZJXXList();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

}  // namespace sheafview
