/*
 * Builds the form for the tax handler's data and moves the values between its fields and the
 * operator manager. The constructor creates the widgets, then fetches the manager into czy_ and
 * fills the fields from it; without a manager they stay empty. btnSaveClick hands the trimmed
 * fields to settings::SaveTaxor, which does the checking and storing, and then shows the returned
 * message and moves the focus.
 */
#include "subapp/views/pierdeck/settings/forms/frm_taxor_info.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <utility>

#include "subapp/views/pierdeck/settings/forms/settings_pages.h"
#include "subapp/views/pierdeck/settings/taxor_info.h"
#include "subapp/views/pierdeck/shell_bindings.h"

namespace pierdeck {

namespace {

// Typed characters outside the allowed ones are dropped; editing keys and
// the copy and paste shortcuts still work, so that a pasted text reaches the
// field and the save checks it.
class TTypedKeys : public QObject {
public:
    // The owner is also the watched field, so Qt deletes the filter together with it.
    TTypedKeys(QObject* owner, QString allowed) : QObject(owner), allowed_(std::move(allowed)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Returning false passes the key on to the field, so text pasted with a shortcut is
            // not filtered here.
            if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
            // Returning true swallows the key. In the mobile field "5" passes while "a" and "-"
            // are swallowed; keys that carry no text, such as the arrows, pass.
            return !Allowed(k->text());
        }
        // A commit from an input method is taken or dropped whole: "12a" loses its digits too.
        // While composing, the commit string is empty and passes.
        if (e->type() == QEvent::InputMethod) return !Allowed(static_cast<QInputMethodEvent*>(e)->commitString());
        return QObject::eventFilter(o, e);
    }

private:
    // Control characters (below 0x20, and 0x7F) count as allowed because Backspace, Enter and
    // Delete may carry them as their text; empty text is allowed as well.
    bool Allowed(const QString& text) const {
        for (QChar c : text)
            if (c.unicode() >= 0x20 && c.unicode() != 0x7F && !allowed_.contains(c)) return false;
        return true;
    }
    QString allowed_;
};

}  // namespace

Tfrm_TaxDeclarerInfoMgr::Tfrm_TaxDeclarerInfoMgr(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("frm_TaxDeclarerInfoMgr"));
    setWindowTitle(QStringLiteral("办税人员信息"));
    resize(720, 360);
    btnSave = new viewfw::TITSSpeedButton(pnlToolBar);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("保存"));
    btnSave->setGeometry(8, kToolButtonTop, 80, 28);
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    // Sets pgConfig and returns the sheet that parents the rows. The last row ends at 168 + 28 =
    // 196, inside the 210 pixels asked for; a further row needs a larger height.
    QWidget* c = MakeModeSheet(this, pgConfig, "办税人员信息", 210);
    // Lays out one row: the label ends at x = 134, the field starts at 140, and the callers step y
    // by 38. The red star is just a mark; what must be filled in is decided in SaveTaxor.
    auto place = [c](const char* caption, bool required, QWidget* w, const char* name, int y) {
        auto* l = new QLabel(QString::fromUtf8(required ? "<font color=red>*</font>" : "") + QString::fromUtf8(caption),
                             c);
        l->setGeometry(24, y, 110, 28);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(140, y, 300, 28);
    };
    edtName = new QLineEdit(c);
    edtName->setMaxLength(20);
    place("姓名：", true, edtName, "edtName", 16);
    edtMobilePhone = new QLineEdit(c);
    edtMobilePhone->setMaxLength(11);
    edtMobilePhone->installEventFilter(new TTypedKeys(edtMobilePhone, QStringLiteral("0123456789")));
    place("手机：", true, edtMobilePhone, "edtMobilePhone", 54);
    edtTelePhone = new QLineEdit(c);
    edtTelePhone->setMaxLength(30);
    edtTelePhone->installEventFilter(new TTypedKeys(edtTelePhone, QStringLiteral("0123456789-")));
    place("固定电话：", false, edtTelePhone, "edtTelePhone", 92);
    cbbJob = new QComboBox(c);
    place("岗位：", true, cbbJob, "cbbJob", 130);
    edtAddress = new QLineEdit(c);
    edtAddress->setMaxLength(200);
    place("联系地址：", false, edtAddress, "edtAddress", 168);
    for (QLineEdit* e : {edtName, edtMobilePhone, edtTelePhone, edtAddress})
        connect(e, &QLineEdit::returnPressed, this, [this] { btnSaveClick(); });

    czy_ = GetCZYManager();
    if (czy_) {
        edtName->setText(QString::fromStdString(czy_->GetXM()));
        edtMobilePhone->setText(QString::fromStdString(czy_->GetSJ()));
        edtTelePhone->setText(QString::fromStdString(czy_->GetGDDH()));
        for (const QString& post : QString::fromStdString(czy_->GetGWNameList()).split('\n', Qt::SkipEmptyParts))
            cbbJob->addItem(post.trimmed());
        // findText gives -1 when the stored post is not in the list. The box then shows no choice,
        // and a save is refused until a post is picked.
        cbbJob->setCurrentIndex(cbbJob->findText(QString::fromStdString(czy_->GetGW())));
        edtAddress->setText(QString::fromStdString(czy_->GetLXDZ()));
    }
    edtName->setFocus();
}

void Tfrm_TaxDeclarerInfoMgr::btnSaveClick() {
    if (!czy_) return SettingsSay("创建操作员信息管理单元出错。");
    // Without a chosen post an empty job is passed, which SaveTaxor refuses. Trimming makes a name
    // of blanks count as empty too.
    const settings::TaxorSave r = settings::SaveTaxor(
        czy_.get(), {TrimmedText(edtName), TrimmedText(edtMobilePhone), TrimmedText(edtTelePhone),
                     cbbJob->currentIndex() >= 0 ? cbbJob->currentText().toStdString() : std::string(),
                     TrimmedText(edtAddress)});
    // The message is empty when nothing was changed, so such a save ends silently.
    if (!r.message.empty()) SettingsSay(r.message);
    if (r.focus == settings::TaxorField::Name) edtName->setFocus();
    if (r.focus == settings::TaxorField::Mobile) edtMobilePhone->setFocus();
    if (r.focus == settings::TaxorField::Job) cbbJob->setFocus();
}

}  // namespace pierdeck
