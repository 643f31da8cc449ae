#include "subapp/views/pierdeck/settings/forms/frm_company_info.h"

#include <algorithm>

#include <QLabel>
#include <QRegularExpressionValidator>

#include "contracts/services/kjywr_info.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/views/pierdeck/settings/forms/settings_pages.h"

namespace pierdeck {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// Two columns of a caption and its field on the page's sheet (about 620
// pixels wide inside the 640-pixel page).
constexpr int kCaptionWidth = 104, kEditWidth = 190, kSecondColumn = 314;
// The legal representative's row carries a second caption line under its
// caption; the rows after it move down by that line.
constexpr int kHeadRow = 2, kHeadLine = 18;

int RowTop(int row) { return 16 + row * 38 + (row > kHeadRow ? kHeadLine : 0); }

}  // namespace

Tfrm_CompanyInfo::Tfrm_CompanyInfo(QWidget* owner, settings::CompanySaver saver)
    : viewfw::Tfrm_DKDJCustomForm(owner), saver_(saver ? std::move(saver) : settings::DefaultCompanySaver()) {
    setObjectName(QStringLiteral("frm_CompanyInfo"));
    setWindowTitle(QStringLiteral("基本信息"));
    // Within the parameter centre's page area (640 wide).
    resize(640, 420);
    btnSave = MakeToolButton(this, "btnSave", "保存");
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    QWidget* c = MakeModeSheet(this, pgConfig, "基本信息", 300);
    // Two columns of labelled fields; the registration data is read-only.
    auto field = [c](const char* caption, const char* name, int col, int row, bool editable) {
        const int x = col == 0 ? 8 : kSecondColumn, y = RowTop(row);
        auto* l = new QLabel(QString::fromUtf8(caption), c);
        l->setGeometry(x, y, kCaptionWidth, 28);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* e = new QLineEdit(c);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(x + kCaptionWidth + 4, y, kEditWidth, 28);
        e->setReadOnly(!editable);
        if (!editable) e->setStyleSheet(QStringLiteral("QLineEdit { background: #f2f2f2; }"));
        return e;
    };
    edtKJYWRBM = field("纳税人识别号：", "edtKJYWRBM", 0, 0, false);
    edtKJYWRMC = field("单位名称：", "edtKJYWRMC", 1, 0, false);
    edtZGSWJG = field("主管税务机关：", "edtZGSWJG", 0, 1, false);
    edtCWFZR = field("财务负责人：", "edtCWFZR", 1, 1, false);
    edtFDDBR = field("法定代表人：", "edtFDDBR", 0, kHeadRow, false);
    // Under the caption, as wide as its text, ending where the caption ends.
    auto* head = new QLabel(QStringLiteral("（或单位负责人）"), c);
    head->setObjectName(QStringLiteral("lblFDDBRHead"));
    const int headWidth = std::min(head->sizeHint().width(), 8 + kCaptionWidth);
    head->setGeometry(8 + kCaptionWidth - headWidth, RowTop(kHeadRow) + 28, headWidth, kHeadLine);
    head->setAlignment(Qt::AlignRight | Qt::AlignTop);
    edtTrade = field("行业：", "edtTrade", 1, 2, false);
    edtForm = field("企业类型：", "edtForm", 0, 3, false);
    edtAddr = field("地址：", "edtAddr", 1, 3, false);
    edtPostCode = field("邮政编码：", "edtPostCode", 0, 4, false);
    edtTelphone = field("联系电话：", "edtTelphone", 1, 4, false);
    edtEmail = field("电子邮箱：", "edtEmail", 0, 5, true);
    edtEmail->setMaxLength(30);
    auto* listed = new QLabel(QStringLiteral("上市公司："), c);
    listed->setGeometry(kSecondColumn, RowTop(5), kCaptionWidth, 28);
    listed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cbbIsListed = new QComboBox(c);
    cbbIsListed->setObjectName(QStringLiteral("cbbIsListed"));
    cbbIsListed->setGeometry(kSecondColumn + kCaptionWidth + 4, RowTop(5), kEditWidth, 28);
    edtTotalCapitalStock = field("公司股本总额：", "edtTotalCapitalStock", 0, 6, true);
    edtTotalCapitalStock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An amount of at most two decimals.
    edtTotalCapitalStock->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,14}(\\.[0-9]{0,2})?")), this));
    auto* unit = new QLabel(QStringLiteral("元"), c);
    unit->setGeometry(8 + kCaptionWidth + 4 + kEditWidth + 2, RowTop(6), 16, 28);
    for (QLineEdit* e : {edtEmail, edtTotalCapitalStock})
        connect(e, &QLineEdit::returnPressed, this, [this] { btnSaveClick(); });
    LoadCompany();
}

void Tfrm_CompanyInfo::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    LoadCompany();
    edtEmail->setFocus();
}

void Tfrm_CompanyInfo::LoadCompany() {
    auto a = globalvars::GetKjywrInfo();
    if (!a) return;
    edtKJYWRBM->setText(Text(a->GetKJYWRBM()));
    edtKJYWRMC->setText(Text(a->GetKJYWRMC()));
    edtZGSWJG->setText(Text(a->GetZGSWJGMC()));
    edtCWFZR->setText(Text(a->GetCWFZR()));
    edtFDDBR->setText(Text(a->GetFRDB()));
    edtTrade->setText(Text(a->GetHYMC()));
    edtForm->setText(Text(a->GetJJLXMC()));
    edtAddr->setText(Text(a->GetLXDZ()));
    edtPostCode->setText(Text(a->GetYZBM()));
    edtTelphone->setText(Text(a->GetLXDH()));
    edtEmail->setText(Text(a->GetDZXX()));
    cbbIsListed->clear();
    cbbIsListed->addItems({QStringLiteral("是"), QStringLiteral("否")});
    cbbIsListed->setCurrentIndex(a->GetSFSS() ? 0 : 1);
    edtTotalCapitalStock->setText(Text(settings::CapitalText(a->GetGSGBZE())));
}

void Tfrm_CompanyInfo::btnSaveClick() {
    const settings::CompanyEdit edit{TrimmedText(edtEmail), cbbIsListed->currentText() == QStringLiteral("是"),
                                     TrimmedText(edtTotalCapitalStock)};
    const settings::CompanySave r = settings::SaveCompanyInfo(globalvars::GetKjywrInfo().get(), edit, saver_);
    if (r.message.empty()) return;
    SettingsSay(r.message);
    if (r.focus == settings::CompanyField::Email) edtEmail->setFocus();
    if (r.focus == settings::CompanyField::Capital) edtTotalCapitalStock->setFocus();
}

}  // namespace pierdeck
