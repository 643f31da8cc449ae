// The reduction batch modification dialog and its entry ShowJMSXBatchMod.
#include "subapp/views/sheafview/jmxx/jmsx_batch_mod.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QTimer>
#include <exception>

#include "contracts/services/ui_service.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/sheafview/jmxx/jmxx_support.h"

namespace sheafview {

using namespace jmxx;

namespace {

// Lets the clerk choose one matter and one nature by name, turns both names into codes and passes
// them to a callback. Entering or typing in an edit fills one shared drop-down list, and kind_
// remembers which edit the list serves (1 matter, 2 nature). Every text the code itself puts into
// an edit is set with changeHooked_ off, so that it does not open the list again. The save button,
// the close button and the title bar's close go through Finish, which decides whether the dialog
// may close and whether the callback runs.
constexpr int kBatchSearchLimit = 50;

}  // namespace

Tfrm_JMSXBatchMod::Tfrm_JMSXBatchMod(svc::IJMXXCodeDict* dict, TJMSXBatchCallback callback)
    : viewfw::Tfrm_DKDJCustomDlg(nullptr), dict_(dict), callback_(std::move(callback)) {
    setObjectName(QStringLiteral("frm_JMSXBatchMod"));
    setWindowTitle(QStringLiteral("减免事项批量修改"));
    SetSysTitle(QStringLiteral("减免事项批量修改"));
    SetClientSize(520, 250);
    RealignBody();
    QWidget* client = pnlDlgClient;
    auto label = [client](const char* text, int y) {
        auto* l = new QLabel(QString::fromUtf8(text), client);
        l->setGeometry(30, y, 80, 28);
    };
    label("减免事项：", 20);
    edtJMSX = new viewfw::TITSEdit(client);
    edtJMSX->setObjectName(QStringLiteral("edtJMSX"));
    edtJMSX->setGeometry(110, 20, 360, 28);
    label("减免性质：", 64);
    edtJMXZ = new viewfw::TITSEdit(client);
    edtJMXZ->setObjectName(QStringLiteral("edtJMXZ"));
    edtJMXZ->setGeometry(110, 64, 360, 28);
    for (viewfw::TITSEdit* e : {edtJMSX, edtJMXZ}) e->SetTabOnEnter(false);
    auto arrow = [client](const char* name, int y) {
        auto* l = new QLabel(QStringLiteral("▼"), client);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(472, y, 20, 28);
        return l;
    };
    img1 = arrow("img1", 20);
    img1->setCursor(Qt::PointingHandCursor);
    // Only this arrow reports its mouse events here; the nature's arrow has no filter and so does
    // nothing on a click.
    img1->installEventFilter(this);
    img2 = arrow("img2", 64);
    SetPlaceholder(edtJMSX, QStringLiteral("请输入减免事项内容"));
    SetPlaceholder(edtJMXZ, QStringLiteral("请输入减免性质内容"));
    InfoLine(client, "重要提醒：减免税额默认为对应所得项目用户实际填写的税额，暂不支持批量修改。", "plovapnlPropInfo", 30,
             110, 460, 40);
    lstSearch = MakeSearchList(client, pnlSearch, this, [this] { lstSearchClick(); });
    // A press on the dialog's bare surface (its labels pass presses on to
    // it) closes an open list, as a drop-down does.
    client->installEventFilter(this);
    edtJMSX->OnEnter = [this](QObject*) { SearchMatter(); };
    edtJMXZ->OnEnter = [this](QObject*) { SearchNature(); };
    // Leaving the edit for the open list must not hide the list, or the click that took the focus
    // would find nothing to choose.
    edtJMSX->OnExit = [this](QObject*) {
        if (!(lstSearch->hasFocus() && pnlSearch->isVisible())) pnlSearch->hide();
    };
    edtJMXZ->OnExit = [this](QObject*) {
        if (!lstSearch->hasFocus()) pnlSearch->hide();
    };
    connect(edtJMSX, &QLineEdit::textChanged, this, [this] {
        if (changeHooked_) SearchMatter();
    });
    connect(edtJMXZ, &QLineEdit::textChanged, this, [this] {
        if (changeHooked_) SearchNature();
    });
    btnSave = new viewfw::TITSSpeedButton(pnl_bottom);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("保存"));
    btnSave->setGeometry(320, 11, 80, 30);
    btnCancel = new viewfw::TITSSpeedButton(pnl_bottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("关闭"));
    btnCancel->SetButtonKind(viewfw::mbkCancel);
    btnCancel->setGeometry(410, 11, 80, 30);
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    btnCancel->OnClick = [this](QObject*) { btnCancelClick(); };
    if (dict_) matterNames_ = DictLines(dict_->GetValidJmsxmcList());
    // Set last: until here no text change starts a search, so the handlers cannot run on a
    // half-built dialog or without the matter names.
    changeHooked_ = true;
}

Tfrm_JMSXBatchMod::~Tfrm_JMSXBatchMod() = default;

// Places the list right under the edit, in the client's coordinates. For the matter's edit at
// (110, 20), 360 by 28, the panel lands at (110, 48) with 360 by 150, and the list inside is 358
// by 148, which leaves a border of one pixel.
void Tfrm_JMSXBatchMod::PlaceSearch(QWidget* edit) {
    const QPoint at = edit->mapTo(pnlDlgClient, QPoint(0, edit->height()));
    pnlSearch->setGeometry(at.x(), at.y(), edit->width(), 150);
    lstSearch->setGeometry(1, 1, edit->width() - 2, 148);
    pnlSearch->show();
    pnlSearch->raise();
}

void Tfrm_JMSXBatchMod::SearchMatter() {
    lstSearch->clear();
    lstSearch->addItems(NamesContaining(matterNames_, edtJMSX->text(), kBatchSearchLimit));
    PlaceSearch(edtJMSX);
    kind_ = 1;
    // A nature belongs to a matter, so an emptied matter empties the nature too. With the hook on,
    // the clear would run SearchNature, which would move the list under the other edit and set
    // kind_ to 2.
    if (edtJMSX->text().isEmpty()) {
        changeHooked_ = false;
        edtJMXZ->clear();
        changeHooked_ = true;
    }
}

void Tfrm_JMSXBatchMod::SearchNature() {
    lstSearch->clear();
    // The natures are fetched anew on each search, because they depend on the matter typed at that
    // moment. Without a dictionary the list is just empty.
    natureNames_ =
        dict_ ? DictLines(dict_->GetValidJmxzmcList(dict_->GetJmsxdmByJmsxmc(TrimmedS(edtJMSX->text())))) : QStringList();
    lstSearch->addItems(NamesContaining(natureNames_, edtJMXZ->text(), kBatchSearchLimit));
    PlaceSearch(edtJMXZ);
    kind_ = 2;
}

void Tfrm_JMSXBatchMod::lstSearchClick() {
    // The entry is read before the panel is hidden; with no current entry the click only closes
    // the list.
    QListWidgetItem* chosen = lstSearch->currentItem();
    pnlSearch->hide();
    if (!chosen || !dict_) return;
    changeHooked_ = false;
    const QString name = chosen->text();
    if (kind_ == 1) {
        // Choosing the name already in the edit keeps the nature. A different matter clears it,
        // and if the new matter has exactly one valid nature, that one is filled in; with two or
        // more the clerk must choose.
        if (name != edtJMSX->text().trimmed()) {
            edtJMXZ->clear();
            edtJMSX->setText(name);
            const QStringList natures = DictLines(dict_->GetValidJmxzmcList(dict_->GetJmsxdmByJmsxmc(S(name))));
            if (natures.size() == 1) edtJMXZ->setText(natures.front());
        }
    } else if (kind_ == 2 && name != edtJMXZ->text().trimmed()) {
        edtJMXZ->setText(name);
    }
    changeHooked_ = true;
}

// Return takes the current entry and closes the list. The arrow keys copy the entry they reach
// into the edit while the list stays open.
void Tfrm_JMSXBatchMod::lstSearchKeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        lstSearchClick();
        return;
    }
    // With the hook on, the copied name would start a search that filters the list down to that
    // name, and the next step would have nowhere to go.
    changeHooked_ = false;
    const QString name = StepSearchList(lstSearch, key == Qt::Key_Down);
    if (!name.isEmpty()) (kind_ == 1 ? edtJMSX : edtJMXZ)->setText(name);
    changeHooked_ = true;
}

void Tfrm_JMSXBatchMod::img1Click() { edtJMSX->setFocus(Qt::MouseFocusReason); }

// Hides the list and moves the focus to the bare client, so that no edit holds the caret and a
// return to one counts as entering it again.
void Tfrm_JMSXBatchMod::DropSearch() {
    changeHooked_ = false;
    pnlSearch->hide();
    pnlDlgClient->setFocus(Qt::OtherFocusReason);
    changeHooked_ = true;
}

bool Tfrm_JMSXBatchMod::event(QEvent* e) {
    // Another window taking over closes the list; the caret stays where it
    // was for the clerk's return.
    if (e->type() == QEvent::WindowDeactivate) pnlSearch->hide();
    return viewfw::Tfrm_DKDJCustomDlg::event(e);
}

bool Tfrm_JMSXBatchMod::eventFilter(QObject* o, QEvent* e) {
    if (o == img1 && e->type() == QEvent::MouseButtonRelease) {
        img1Click();
        return true;
    }
    if (o == pnlDlgClient && e->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton b = static_cast<QMouseEvent*>(e)->button();
        if (b == Qt::LeftButton || b == Qt::RightButton) DropSearch();
    }
    // These keys are consumed here. A Return passed on could reach the dialog's keyPressEvent,
    // where it means save.
    if (o == lstSearch && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up) {
            lstSearchKeyDown(key);
            return true;
        }
    }
    if (o == lstSearch && e->type() == QEvent::FocusOut) pnlSearch->hide();
    return viewfw::Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

// Either edit with more than blanks counts as input; Finish uses this to tell an untouched dialog
// from one with something to lose.
bool Tfrm_JMSXBatchMod::HasInput() const {
    return !edtJMSX->text().trimmed().isEmpty() || !edtJMXZ->text().trimmed().isEmpty();
}

// Returns true when a check fails, the reverse of what the name suggests. The checks run from
// matter to nature and stop at the first failure. Without a dictionary the matter's code is empty,
// so one of the first two branches is taken and the dereference of dict_ further down is not
// reached.
bool Tfrm_JMSXBatchMod::CheckInput(QWidget*& focus, std::string& message) const {
    const std::string matter = TrimmedS(edtJMSX->text());
    const std::string code = dict_ ? dict_->GetJmsxdmByJmsxmc(matter) : std::string();
    if (matter.empty()) {
        focus = edtJMSX;
        message = "减免事项未填写，请检查。";
    } else if (code.empty()) {
        focus = edtJMSX;
        message = "减免事项不存在，请检查。";
    } else if (edtJMXZ->text().trimmed().isEmpty()) {
        focus = edtJMXZ;
        message = "减免性质未填写，请检查。";
    } else if (dict_->GetJmxzdmByJmxzmc(code, TrimmedS(edtJMXZ->text())).empty()) {
        focus = edtJMXZ;
        message = "减免性质不存在，请检查。";
    } else {
        return false;
    }
    return true;
}

// Returns whether the dialog may close. With both edits blank it may, and the callback is not
// called. If the question is asked, any answer but yes or OK drops the input and lets the dialog
// close. A failed check shows its message, focuses the edit and keeps the dialog open.
bool Tfrm_JMSXBatchMod::Finish(bool asking) {
    svcbase::MethodTrace trace("Tfrm_JMSXBatchMod.Finish");
    if (!HasInput()) return true;
    if (asking) {
        const int answer = UI()->ShowQuestion("数据有更改，是否保存？", svc::kQuestionYesNo);
        if (answer != svc::kAnswerYes && answer != svc::kAnswerOK) return true;
    }
    QWidget* focus = nullptr;
    std::string message;
    if (CheckInput(focus, message)) {
        UI()->ShowMessage(message);
        if (focus) focus->setFocus();
        return false;
    }
    if (callback_) {
        // CheckInput has passed, so dict_ is set and both names have codes. The nature is looked
        // up under the matter's code.
        const std::string code = dict_->GetJmsxdmByJmsxmc(TrimmedS(edtJMSX->text()));
        callback_(code, dict_->GetJmxzdmByJmxzmc(code, TrimmedS(edtJMXZ->text())));
    }
    return true;
}

void Tfrm_JMSXBatchMod::btnSaveClick() {
    if (!Finish(false)) return;
    finished_ = true;
    done(QDialog::Accepted);
}

// A yes to the question runs the callback from Finish, yet the dialog still ends as Rejected. The
// result of the dialog therefore does not tell whether the codes were handed over.
void Tfrm_JMSXBatchMod::btnCancelClick() {
    if (!Finish(true)) return;
    // Set before done(), so that a close event that follows does not ask or call the callback a
    // second time.
    finished_ = true;
    done(QDialog::Rejected);
}

void Tfrm_JMSXBatchMod::closeEvent(QCloseEvent* e) {
    // The title bar's close asks like the close button.
    if (!finished_ && !Finish(true)) {
        e->ignore();
        return;
    }
    finished_ = true;
    viewfw::Tfrm_DKDJCustomDlg::closeEvent(e);
}

void Tfrm_JMSXBatchMod::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
    // The dialog's client takes the focus, so that the matter's list opens
    // only when the clerk enters the matter, not over the form at once.
    QTimer::singleShot(0, pnlDlgClient, [this] { pnlDlgClient->setFocus(Qt::OtherFocusReason); });
}

void Tfrm_JMSXBatchMod::keyPressEvent(QKeyEvent* e) {
    // While the list has the focus, Return belongs to the list and must not save.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !lstSearch->hasFocus()) {
        btnSaveClick();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

// Runs the dialog modally and returns after it has closed. An exception goes to the trace and not
// to the caller. The pointer is declared outside the try block so that the dialog is deleted on
// both paths; if the constructor throws, it is still null and the delete does nothing.
void ShowJMSXBatchMod(svc::IJMXXCodeDict* dict, TJMSXBatchCallback callback) {
    svcbase::MethodTrace trace("ShowJMSXBatchMod");
    Tfrm_JMSXBatchMod* dialog = nullptr;
    try {
        dialog = new Tfrm_JMSXBatchMod(dict, std::move(callback));
        dialog->ShowModal();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    delete dialog;
}

}  // namespace sheafview
