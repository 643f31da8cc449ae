// The company part's form pieces.
#include "subapp/views/rosterdeck/form_parts.h"

#include <QKeyEvent>

#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/globevault/access/global_vars_access.h"

namespace rosterdeck::parts {

std::string Text(const QLineEdit* e) { return S(e->text()); }
std::string Trimmed(const QLineEdit* e) { return winsys::Trim(Text(e)); }

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& r, bool bold) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QLabel* Note(QWidget* parent, const char* name, const QString& text, const QRect& r) {
    QLabel* l = Label(parent, name, text, r);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setStyleSheet(QStringLiteral("color: #888888;"));
    QFont f = l->font();
    f.setPixelSize(12);
    l->setFont(f);
    return l;
}

QLabel* HintPicture(QWidget* parent, const char* name, const QString& hint, const QPoint& at) {
    auto* l = new QLabel(QStringLiteral("?"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(at.x(), at.y(), 18, 18);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: white; background: #5E97DC; border-radius: 9px; font-weight: bold;"));
    l->setToolTip(hint);
    return l;
}

QLabel* Star(QWidget* parent, const char* name, const QPoint& at) {
    auto* l = new QLabel(QStringLiteral("*"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(at.x(), at.y(), 10, 18);
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

viewfw::TITSEdit* Edit(QWidget* parent, const char* name, const QRect& r, int maxLength) {
    auto* e = new viewfw::TITSEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(r);
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

TPasswordEdit* SecretEdit(QWidget* parent, const char* name, const QRect& r, int maxLength, bool masked) {
    auto* e = new TPasswordEdit(parent, masked ? QChar('*') : QChar());
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(r);
    if (maxLength > 0) e->setMaxLength(maxLength);
    // Enter moves on as in the other edits of a step.
    e->SetTabOnEnter(true);
    return e;
}

viewfw::TITSSpeedButton* Button(QWidget* parent, const char* name, const QString& caption, const QRect& r,
                                bool primary) {
    auto* b = new viewfw::TITSSpeedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetCaption(caption);
    b->SetButtonKind(primary ? viewfw::mbkOK : viewfw::mbkCancel);
    b->setGeometry(r);
    return b;
}

QFrame* ModePanel(QWidget* parent, const char* name, const QRect& r) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(r);
    f->setAutoFillBackground(true);
    Highlight(f, false);
    return f;
}

void Highlight(QFrame* panel, bool chosen) {
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, vcl::ToQColor(chosen ? 0xE6F2FF : 0xF0F0F0));
    panel->setPalette(p);
}

QFrame* ModeRow(QWidget* parent, const char* panel, const char* radio, const QString& caption, const QString& note,
                int top, viewfw::TITSRadioButton*& button, int width) {
    QFrame* f = ModePanel(parent, panel, QRect(0, top, width, 46));
    button = new viewfw::TITSRadioButton(f);
    button->setObjectName(QString::fromLatin1(radio));
    button->setText(caption);
    button->setGeometry(10, 2, 300, 22);
    Note(f, (std::string(radio) + "Note").c_str(), note, QRect(30, 24, width - 40, 20));
    return f;
}

QWidget* Row(QWidget* parent, const char* name, const QString& caption, int top, bool required, int width) {
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    row->setGeometry(0, top, width, 30);
    if (required) Star(row, (std::string(name) + "Star").c_str(), QPoint(10, 6));
    Label(row, (std::string(name) + "Label").c_str(), caption, QRect(22, 4, 140, 22));
    return row;
}

QLabel* Picture(QWidget* parent, const char* name, const QRect& r, const QColor& color) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, color);
    l->setPalette(p);
    return l;
}

void BuildZjFields(QWidget* parent, int left, int top, int editLeft, int editWidth, viewfw::TITSEdit*& name,
                   TPasswordEdit*& password) {
    Label(parent, "lblName", QStringLiteral("网税系统用户名："), QRect(left, top + 2, editLeft - left, 22));
    name = Edit(parent, "edtName", QRect(editLeft, top, editWidth, 28), 100);
    name->setPlaceholderText(QStringLiteral("请输入浙江网税系统用户名"));
    Label(parent, "lblPassWord", QStringLiteral("网税系统用户密码："), QRect(left, top + 52, editLeft - left, 22));
    password = SecretEdit(parent, "edtPassWord", QRect(editLeft, top + 50, editWidth, 28), 100, true);
    password->setPlaceholderText(QStringLiteral("请输入浙江网税系统用户密码"));
}

bool CheckZjFields(QLineEdit* name, QLineEdit* password) {
    TInputError e = CheckZjInput({Text(name), Text(password), S(name->placeholderText()), S(password->placeholderText())});
    ShowRefusal(e, {{field::kUserName, name}, {field::kPassword, password}});
    return e.Ok();
}

void BuildSbmmFields(QWidget* parent, int left, int top, int editLeft, int editWidth, viewfw::TITSEdit*& number,
                     TPasswordEdit*& password) {
    Label(parent, "lblNSRSBH", QStringLiteral("纳税人识别号："), QRect(left, top + 2, editLeft - left, 22));
    number = Edit(parent, "edtNSRSBH", QRect(editLeft, top, editWidth, 28), 20);
    number->setPlaceholderText(QStringLiteral("请输入纳税人识别号"));
    HintPicture(parent, "imgHintNSRSBH",
                QStringLiteral("即通常所说的\"税号\"，您可在单位[企业税务登记证]上查找本编号；办理了\"三证合一\"的企业，"
                               "请输入社会信用代码。"),
                QPoint(editLeft + editWidth + 8, top + 5));
    Label(parent, "lblSBMM", QStringLiteral("申报密码："), QRect(left, top + 52, editLeft - left, 22));
    password = SecretEdit(parent, "edtSBMM", QRect(editLeft, top + 50, editWidth, 28), 20, true);
    password->setPlaceholderText(QStringLiteral("请输入申报密码"));
    Note(parent, "lblSBMMNote", QStringLiteral("初始[申报密码]，请咨询主管税务机关。"),
         QRect(editLeft, top + 84, editWidth + 60, 22));
}

bool CheckSbmmFields(QLineEdit* number, QLineEdit* password) {
    TInputError e =
        CheckSbmmInput({Text(number), Text(password), S(number->placeholderText()), S(password->placeholderText())});
    ShowRefusal(e, {{field::kNumber, number}, {field::kPassword, password}});
    return e.Ok();
}

void TShParts::BuildShParts(QWidget* parent, int width) {
    pnlNet = ModeRow(parent, "pnlNet", "rbNet", QStringLiteral("CA用户网络注册"),
                     QStringLiteral("注册前请确认当前电脑已插入CA数字证书U棒"), 0, rbNet, width);
    pnlSBMM = ModeRow(parent, "pnlSBMM", "rbSBMM", QStringLiteral("申报密码用户网络注册"),
                      QStringLiteral("注册前请从办税大厅获取申报密码，申报时需验证"), 0, rbSBMM, width);
    pnlMedia = ModeRow(parent, "pnlMedia", "rbMedia", QStringLiteral("介质申报用户注册"),
                       QStringLiteral("未开通网上电子申报的用户可通过该方式来完成注册"), 0, rbMedia, width);
    pnlDetail = new QFrame(parent);
    pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    pnlDetail->resize(width, 125);
    rowAccount = Row(pnlDetail, "rowDZBSZHH", QStringLiteral("网上报税账号："), 5, true, width);
    rowAccount->resize(width, 60);
    edtDZBSZHH = Edit(rowAccount, "edtDZBSZHH", QRect(165, 2, 260, 26), 20);
    Note(rowAccount, "lblDZBSZHHNote",
         QStringLiteral("一般为纳税人识别号，多账户时为“纳税人识别号+数字”\n（例如：310101000000000-1）"),
         QRect(165, 28, width - 170, 32));
    rowNumber = Row(pnlDetail, "rowKJYWRBM", QStringLiteral("纳税人识别号："), 65, true, width);
    edtKJYWRBM = Edit(rowNumber, "edtKJYWRBM", QRect(165, 2, 260, 26), 20);
    rowConfirm = Row(pnlDetail, "rowQRNSRSBH", QStringLiteral("确认纳税人识别号："), 65, true, width);
    edtQRNSRSBH = SecretEdit(rowConfirm, "edtQRNSRSBH", QRect(165, 2, 260, 26), 20, false);
    rowName = Row(pnlDetail, "rowKJYWRMC", QStringLiteral("纳税人名称："), 67, true, width);
    edtKJYWRMC = Edit(rowName, "edtKJYWRMC", QRect(165, 2, 260, 26), 200);
    rowPrivateKey = Row(pnlDetail, "rowPrivateKey", QStringLiteral("私钥密码："), 95, true, width);
    edtPrivateKey = SecretEdit(rowPrivateKey, "edtPrivateKey", QRect(165, 2, 260, 26), 0, true);
    Label(rowPrivateKey, "lblCaseHint", QStringLiteral("(请区分大小写)"), QRect(432, 4, 110, 22));
}

void TShParts::ShowShMode(TShMode mode) {
    Highlight(pnlNet, mode == TShMode::CA);
    Highlight(pnlSBMM, mode == TShMode::DeclarePassword);
    Highlight(pnlMedia, mode == TShMode::Media);
    const bool ca = mode == TShMode::CA, media = mode == TShMode::Media;
    rowAccount->setVisible(ca);
    rowPrivateKey->setVisible(ca);
    rowConfirm->setVisible(!ca);
    rowName->setVisible(media);
    ShNumberLook(mode, edtDZBSZHH, edtKJYWRBM);
}

TShInput TShParts::ShInput(TShMode mode) const {
    return {mode, Text(edtDZBSZHH), Text(edtKJYWRBM), Text(edtQRNSRSBH), Text(edtKJYWRMC), Text(edtPrivateKey)};
}

std::map<std::string, QWidget*> TShParts::ShFields() const {
    return {{field::kNumber, edtKJYWRBM},
            {field::kConfirm, edtQRNSRSBH},
            {field::kName, edtKJYWRMC},
            {field::kAccount, edtDZBSZHH},
            {field::kPrivateKey, edtPrivateKey}};
}

void ShNumberLook(TShMode mode, QLineEdit* account, QLineEdit* number) {
    if (mode == TShMode::CA) {
        number->setReadOnly(true);
        number->setStyleSheet(QStringLiteral("color: #888888; background: #EEEEEE;"));
        number->setEnabled(!number->text().isEmpty());
        return;
    }
    number->setStyleSheet(QString());
    number->setEnabled(true);
    number->setReadOnly(mode == TShMode::Media && !account->text().isEmpty());
}

void ShNumberFromAccount(TShMode mode, QLineEdit* account, QLineEdit* number) {
    const QString text = account->text();
    if (mode == TShMode::CA) {
        number->setText(Q(NumberOfAccount(S(text))));
        number->setEnabled(!number->text().isEmpty());
    } else if (mode == TShMode::Media) {
        if (!text.isEmpty()) number->setText(Q(NumberOfAccount(S(text))));
        number->setReadOnly(!text.isEmpty());
    }
}

void WatchEditsForReturn(QWidget* root, QObject* filter) {
    for (QLineEdit* e : root->findChildren<QLineEdit*>()) {
        if (auto* its = qobject_cast<viewfw::TITSEdit*>(e)) its->SetTabOnEnter(false);
        e->installEventFilter(filter);
    }
}

bool IsReturnKey(QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    int key = static_cast<QKeyEvent*>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QLabel* CloseControl(QWidget* parent, const char* name, int width) {
    QLabel* l = Label(parent, name, QStringLiteral("×"), QRect(width - 32, 6, 24, 24));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: #606060; font-size: 18px;"));
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

void ShowMessage(const std::string& text) { globalvars::GetUIService()->ShowMessage(text); }

void ShowNetworkSettings() { ShowMessage("门户未提供网络设置。"); }

void ShowRefusal(const TInputError& e, const std::map<std::string, QWidget*>& fields) {
    if (e.Ok()) return;
    ShowMessage(e.message);
    auto it = fields.find(e.field);
    if (it != fields.end() && it->second) it->second->setFocus();
}

}  // namespace rosterdeck::parts
