// The batch edit dialog of a grid.
#include "subapp/views/framework/edit_col_dialog.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <cstdlib>
#include <exception>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/column_dialogs_ui.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/view_routines.h"

namespace viewfw {

namespace {

// The position is the operator code less one; the menu entries and the button caption both come
// from here.
const char* const kOperators[] = {"＝ ", "＋ ", "－ ", "× ", "÷ "};

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A number as the dialog accepts it: a decimal, or any other form the
// runtime's float reader takes ("1e3").
bool ReadNumber(const std::string& text, double& value) {
    if (auto c = winsys::Currency::Parse(text)) {
        value = c->ToDouble();
        return true;
    }
    // Needed because strtod converts nothing from an empty text and leaves end on the terminator,
    // which the last test would accept as the number 0.
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed: "12a" stops at "a" and is refused.
    return end && *end == '\0';
}


}  // namespace

// Lists the columns in grid order; FillFrom puts them in the column box.
std::vector<TEditColChoice> EditableColumns(const TVSTColumns& columns, bool offerHidden) {
    std::vector<TEditColChoice> out;
    for (int i = 0; i < columns.Count(); ++i) {
        TVSTColumn* c = columns.GetColumn(i);
        if (!c->Visible && !offerHidden) continue;
        // The trimmed caption is what FillFrom and FillParam compare with later, so all three must
        // trim alike.
        std::string caption = winsys::Trim(c->Caption);
        if (caption.empty() || c->Fixed || c->ReadOnly) continue;
        bool numeric = c->DataType == 1 || c->DataType == 2 || (c->DataType == 0 && c->PropName == "FYKCBZ");
        if (!numeric || c->PropName == "YSBSE") continue;
        out.push_back({caption, winsys::Trim(c->PropName)});
    }
    return out;
}

// The order of the tests decides: a property name outranks any caption, and a caption holding both
// "日期" and "月份" is a date. Whatever matches nothing is an amount.
TEditValueKind EditValueKindOf(const std::string& caption, const std::string& propName) {
    if (propName == "FYKCBZ" || propName == "YPJFYKCBZ") return TEditValueKind::Deduction;
    if (Contains(caption, "日期")) return TEditValueKind::Date;
    if (Contains(caption, "份数") || Contains(caption, "天数") || Contains(caption, "月份")) return TEditValueKind::Whole;
    return TEditValueKind::Amount;
}

bool EditValueKeyAllowed(const QString& text, int caret, QChar key) {
    // Escape and Backspace arrive as characters too and must pass whatever the text is.
    if (key == QChar(27) || key == QChar(8)) return true;
    if (!key.isDigit() && key != QChar('.')) return false;
    int point = text.indexOf(QChar('.'));
    // In "12.34" the point is at 2 with two characters behind it, so a digit is refused at carets
    // 3 to 5 but accepted at 0 to 2, where it lengthens the whole part.
    return !(point >= 0 && caret > point && text.size() - point - 1 >= 2);
}

// Checks the column before the value, so with nothing chosen the user is asked for a column first.
// The branch uses the same "日期" test as EditValueKindOf.
std::string CheckEditColChoice(const std::string& caption, const std::string& value, uint8_t op) {
    std::string c = winsys::Trim(caption), v = winsys::Trim(value);
    if (c.empty() || c == kSelectPrompt) return "请选择需要编辑的列！";
    if (!Contains(c, "日期")) {
        double number = 0;
        if (!ReadNumber(v, number)) return "您输入的数值不符合要求，请重新输入！";
        // Zero is refused only as a divisor; the other operators accept it.
        if (number == 0 && op == 5) return "除数不能为零，请重新输入！";
        return "";
    }
    try {
        // The converted date is not used; only whether the conversion throws matters here.
        svcbase::StrToDateEx(v);
    } catch (const std::exception&) {
        return "您输入的日期不符合要求，请重新输入！";
    }
    return "";
}

// Builds the controls first, then connects the signals, and last calls CBoxColChange to set the
// state for an empty column box. That call touches the operator button and both value boxes, so
// they must exist by then.
TFrmEditCol::TFrmEditCol(QWidget* owner) : Tfrm_DKDJCustomDlg(owner) {
    setObjectName("FrmEditCol");
    SetClientSize(380, 200);
    RealignBody();
    pnl_client->Realign();
    pnlDlgBackground->Realign();
    QWidget* body = pnlDlgClient;
    lblCol = new QLabel(QStringLiteral("编辑列："), body);
    lblCol->setObjectName("lblCol");
    lblCol->setGeometry(30, 20, 70, 28);
    CBoxCol = new TITSComboBox(body);
    CBoxCol->setObjectName("CBoxCol");
    CBoxCol->setGeometry(100, 20, 240, 28);
    lblValue = new QLabel(QStringLiteral("修改值："), body);
    lblValue->setObjectName("lblValue");
    lblValue->setGeometry(30, 64, 70, 28);
    pnlOperator = new QWidget(body);
    pnlOperator->setObjectName("pnlOperator");
    pnlOperator->setGeometry(100, 64, 50, 28);
    btnOperator = new TITSSpeedButton(pnlOperator);
    btnOperator->setObjectName("btnOperator");
    btnOperator->setGeometry(0, 0, 50, 28);
    pmOperator = new QMenu(this);
    pmOperator->setObjectName("pmOperator");
    for (uint8_t tag = 1; tag <= 5; ++tag) {
        QAction* a = pmOperator->addAction(QString::fromUtf8(kOperators[tag - 1]));
        a->setData(tag);
        // The tag is captured by value, so each menu entry keeps its own code after the loop has
        // moved on.
        connect(a, &QAction::triggered, this, [this, tag] { SetOperator(tag); });
    }
    edtValue = new TITSEdit(body);
    edtValue->setObjectName("edtValue");
    edtValue->setGeometry(156, 64, 184, 28);
    // The key check sees typed characters only, so the menu with its Paste entry is switched off;
    // eventFilter handles the paste shortcut.
    edtValue->setContextMenuPolicy(Qt::NoContextMenu);
    edtValue->installEventFilter(this);
    cbxKCBZ = new TITSComboBox(body);
    cbxKCBZ->setObjectName("cbxKCBZ");
    // Takes the same place as edtValue; CBoxColChange shows one of the two at a time.
    cbxKCBZ->setGeometry(156, 64, 184, 28);
    cbxKCBZ->hide();
    rbSelected = new TITSRadioButton(body);
    rbSelected->setObjectName("rbSelected");
    rbSelected->setText(QStringLiteral("只修改选中记录"));
    rbSelected->setGeometry(30, 112, 120, 24);
    rbCurPage = new TITSRadioButton(body);
    rbCurPage->setObjectName("rbCurPage");
    rbCurPage->setText(QStringLiteral("只修改当前页记录"));
    rbCurPage->setGeometry(30, 140, 140, 24);
    rbAll = new TITSRadioButton(body);
    rbAll->setObjectName("rbAll");
    rbAll->setText(QStringLiteral("修改全部记录"));
    rbAll->setGeometry(200, 140, 120, 24);
    rbCurPage->SetChecked(true);
    btnOK = DialogButton(pnl_bottom, QStringLiteral("确定"), "btnOK", 180);
    btnCancel = DialogButton(pnl_bottom, QStringLiteral("取消"), "btnCancel", 270);
    btnCancel->SetButtonKind(mbkCancel);

    SetOperator(1);
    connect(CBoxCol, &QComboBox::currentIndexChanged, this, [this] { CBoxColChange(); });
    connect(cbxKCBZ, &QComboBox::currentIndexChanged, this, [this] { cbxKCBZChange(); });
    edtValue->OnKeyPress = [this](QObject*, QChar& key) {
        // The caret is where a selection starts.
        int caret = edtValue->hasSelectedText() ? edtValue->selectionStart() : edtValue->cursorPosition();
        // A refused key is handed back as the null character.
        if (!EditValueKeyAllowed(edtValue->text(), caret, key)) key = QChar();
    };
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
    btnCancel->OnClick = [this](QObject*) { btnCancelClick(); };
    CBoxColChange();
}

void TFrmEditCol::SetOperator(uint8_t op) {
    // An unknown code changes nothing, so operator_ and the button caption stay in step.
    if (op < 1 || op > 5) return;
    operator_ = op;
    btnOperator->SetCaption(QString::fromUtf8(kOperators[op - 1]));
}

void TFrmEditCol::FillFrom(TVSTGridViewer& grid) {
    // FillParam searches this grid's columns later, so the grid must outlive the dialog's use.
    grid_ = &grid;
    bool offerHidden = false;
    try {
        // If the manager is absent or throws, offerHidden stays false and hidden columns are not
        // offered.
        if (auto modes = svcbase::GetReportFillModeManager()) offerHidden = modes->GetFillMode() == 1;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmEditCol.FillFrom]") + e.what());
    }
    {
        // Clearing and filling would otherwise fire CBoxColChange for half-built lists; the call
        // at the end of this method does the work once.
        const QSignalBlocker quiet(CBoxCol);
        CBoxCol->clear();
        // The prompt sits at index 0 without a property name; CheckEditColChoice refuses it as a
        // choice.
        CBoxCol->addItem(QString::fromUtf8(kSelectPrompt));
        for (const auto& c : EditableColumns(grid.Columns, offerHidden))
            CBoxCol->addItem(QString::fromStdString(c.caption), QString::fromStdString(c.propName));
        CBoxCol->setCurrentIndex(0);
    }
    if (TVSTColumn* focused = grid.GetFocusedColumn()) {
        int at = CBoxCol->findText(QString::fromStdString(winsys::Trim(focused->Caption)));
        // A focused column that may not be edited is not in the list, and the prompt stays
        // selected.
        if (at >= 0) {
            const QSignalBlocker quiet(CBoxCol);
            CBoxCol->setCurrentIndex(at);
        }
    }
    // A single selected row does not change the scope; the constructor's choice of the current
    // page then holds.
    if (grid.GetSelectedData().size() > 1) rbSelected->SetChecked(true);
    {
        const QSignalBlocker quiet(cbxKCBZ);
        cbxKCBZ->clear();
        try {
            if (auto dict = svcbase::GetZHCSCodeDict()) {
                winsys::Currency domicile = dict->GetYZSFYKCS();
                cbxKCBZ->addItem(QString::fromStdString(domicile.ToPlainString()));
                // The second entry is the sum of both amounts: with 1000 and 500 the box offers
                // 1000 and 1500.
                cbxKCBZ->addItem(QString::fromStdString((domicile + dict->GetYYCYFYFJJCS()).ToPlainString()));
                cbxKCBZ->setCurrentIndex(0);
            }
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TFrmEditCol.FillFrom]") + e.what());
        }
    }
    // Must come after the deduction box is filled, because for a deduction column it copies that
    // box's current text into edtValue.
    CBoxColChange();
}

// Adapts the operator and value controls to the chosen column. The value entered for the previous
// column is replaced.
void TFrmEditCol::CBoxColChange() {
    std::string caption = CBoxCol->currentText().toStdString();
    std::string prop = CBoxCol->currentData().toString().toStdString();
    TEditValueKind kind = EditValueKindOf(caption, prop);
    // Resets to "＝ " first, since the kinds without an operator menu would otherwise keep, say, "÷
    // " from an amount column with no way to change it.
    SetOperator(1);
    if (kind == TEditValueKind::Deduction) {
        pnlOperator->setEnabled(false);
        btnOperator->SetPopupMenu(nullptr);
        // Hidden but still in use: btnOKClick and FillParam read the value from this box for every
        // kind.
        edtValue->hide();
        cbxKCBZ->show();
        edtValue->SetInputStyle(ISText);
        edtValue->setMaxLength(16);
        cbxKCBZChange();
        return;
    }
    // Undoes what an earlier deduction column disabled and hid.
    pnlOperator->setEnabled(true);
    edtValue->show();
    cbxKCBZ->hide();
    switch (kind) {
        case TEditValueKind::Date:
            btnOperator->SetPopupMenu(nullptr);
            edtValue->SetInputStyle(ISText);
            // Ten characters are enough for "2024-01-31".
            edtValue->setMaxLength(10);
            edtValue->clear();
            break;
        case TEditValueKind::Whole:
            btnOperator->SetPopupMenu(nullptr);
            edtValue->SetInputStyle(ISNumber);
            edtValue->SetDecimalLength(0);
            edtValue->setMaxLength(9);
            edtValue->SetValue(0);
            break;
        default:
            // This is the one place that attaches the menu, so only amounts can be added to,
            // subtracted from, multiplied or divided.
            btnOperator->SetPopupMenu(pmOperator);
            edtValue->SetInputStyle(ISNumber);
            edtValue->SetDecimalLength(2);
            edtValue->setMaxLength(16);
            edtValue->SetValue(0);
            break;
    }
}

// Mirrors the chosen deduction into the value box, so checking and collecting need no case of
// their own for it.
void TFrmEditCol::cbxKCBZChange() { edtValue->setText(cbxKCBZ->currentText()); }

bool TFrmEditCol::eventFilter(QObject* o, QEvent* e) {
    // The value box takes no pasted text.
    if (o == edtValue && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste))
        return true;
    return Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

void TFrmEditCol::showEvent(QShowEvent* e) {
    Tfrm_DKDJCustomDlg::showEvent(e);
    CBoxCol->setFocus();
}

void TFrmEditCol::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter goes through the same check as the OK button and is not passed on to the base
        // class.
        btnOKClick();
        return;
    }
    Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

void TFrmEditCol::btnOKClick() {
    std::string message = CheckEditColChoice(CBoxCol->currentText().toStdString(), edtValue->text().toStdString(), operator_);
    if (!message.empty()) {
        ColumnDialogMessage(message);
        // The dialog stays open with its input, so the user can correct it.
        return;
    }
    done(QDialog::Accepted);
}

// Meant for a choice that btnOKClick has accepted; nothing is checked again here.
void TFrmEditCol::FillParam(TEditColParam& param) const {
    std::string caption = winsys::Trim(CBoxCol->currentText().toStdString());
    // Only the record's copy is cut. The search below compares the full caption, or a column with
    // a longer one would not be found.
    param.ColCaption = winsys::CutToGbkBytes(caption, 50);
    // Stays -1 when there is no grid or no caption matches.
    param.ColIndex = -1;
    if (grid_)
        for (int i = 0; i < grid_->Columns.Count(); ++i)
            if (winsys::Trim(grid_->Columns.GetColumn(i)->Caption) == caption) {
                param.ColIndex = i;
                break;
            }
    // The box limits set in CBoxColChange, 16 characters at most, keep plain ASCII values under
    // this cut.
    param.NewValue = winsys::CutToGbkBytes(edtValue->text().toStdString(), 20);
    param.Operator = operator_;
    param.Scope = rbSelected->Checked() ? 0 : rbCurPage->Checked() ? 1 : 2;
}

bool ShowEditColDialog(TVSTGridViewer& grid, const std::string& title, TEditColParam& param) {
    // Cleared before the dialog opens, so after a cancel the caller finds operator 0 and not an
    // earlier choice.
    param = TEditColParam();
    auto* dlg = TFrmEditCol::Create<TFrmEditCol>(grid.Frame());
    dlg->SetSysTitle(QString::fromStdString(title));
    dlg->FillFrom(grid);
    bool ok = dlg->ShowModal() == QDialog::Accepted;
    // The record is read from the dialog's controls, so this has to happen before Destroy.
    if (ok) dlg->FillParam(param);
    TFrmEditCol::Destroy(dlg);
    return ok;
}

}  // namespace viewfw
