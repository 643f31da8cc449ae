#include "subapp/views/pierdeck/settings/forms/frm_taxor_info.h"

#include <QLabel>
#include <QRegularExpressionValidator>

#include "subapp/views/pierdeck/settings/forms/settings_pages.h"
#include "subapp/views/pierdeck/settings/taxor_info.h"
#include "subapp/views/pierdeck/shell_bindings.h"

namespace pierdeck {

Tfrm_TaxDeclarerInfoMgr::Tfrm_TaxDeclarerInfoMgr(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("frm_TaxDeclarerInfoMgr"));
    setWindowTitle(QStringLiteral("办税人员信息"));
    resize(720, 360);
    btnSave = new viewfw::TITSSpeedButton(pnlToolBar);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("保存"));
    btnSave->setGeometry(8, kToolButtonTop, 80, 28);
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    QWidget* c = MakeModeSheet(this, pgConfig, "办税人员信息", 210);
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
    // Typing takes digits only; editing and copy/paste keys still work.
    edtMobilePhone->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    place("手机：", true, edtMobilePhone, "edtMobilePhone", 54);
    edtTelePhone = new QLineEdit(c);
    edtTelePhone->setMaxLength(30);
    // Typing takes digits and "-" only; a paste is checked on save.
    edtTelePhone->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), this));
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
        cbbJob->setCurrentIndex(cbbJob->findText(QString::fromStdString(czy_->GetGW())));
        edtAddress->setText(QString::fromStdString(czy_->GetLXDZ()));
    }
    edtName->setFocus();
}

void Tfrm_TaxDeclarerInfoMgr::btnSaveClick() {
    if (!czy_) return SettingsSay("创建操作员信息管理单元出错。");
    const settings::TaxorSave r = settings::SaveTaxor(
        czy_.get(), {TrimmedText(edtName), TrimmedText(edtMobilePhone), TrimmedText(edtTelePhone),
                     cbbJob->currentIndex() >= 0 ? cbbJob->currentText().toStdString() : std::string(),
                     TrimmedText(edtAddress)});
    if (!r.message.empty()) SettingsSay(r.message);
    if (r.focus == settings::TaxorField::Name) edtName->setFocus();
    if (r.focus == settings::TaxorField::Mobile) edtMobilePhone->setFocus();
    if (r.focus == settings::TaxorField::Job) cbbJob->setFocus();
}

}  // namespace pierdeck
