// The company information view (see company_info_form.h).
#include "portal/modules/companyinfo/company_info_form.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QVBoxLayout>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <exception>
#include <sstream>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "portal/kit/doohckey.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_data.h"
#include "portal/modules/company/company_mgr_internal.h"
#include "portal/modules/companyinfo/companyinfo_common.h"
#include "portal/modules/guide/guide_lists.h"
#include "portal/modules/onlinelogin/online_login_factory.h"
#include "portal/modules/proc/shell_window.h"

namespace keelhub {

namespace {

constexpr uint32_t kIndustryChangedMsg = 3029;

std::string S(const QLineEdit* e) { return e->text().toStdString(); }
std::string T(const QLineEdit* e) { return winsys::Trim(e->text().toStdString()); }


void HostMsg(int msgNo, const std::string& param = {}) { basalt::InforMsgA(msgNo, "", param, 0); }

// Two columns of label and edit on a page.
class TFieldGrid {
public:
    explicit TFieldGrid(QWidget* page, int top = 16) : page_(page), top_(top) {}
    // The rows after row start lower by pixels (room for a caption's second line).
    void GapAfter(int row, int pixels) {
        gapRow_ = row;
        gap_ = pixels;
    }
    int RowTop(int row) const { return top_ + row * 32 + (row > gapRow_ ? gap_ : 0); }
    QLineEdit* Add(int column, int row, const char* caption, const char* name, int maxLength,
                   QLabel** label = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(caption), page_);
        l->setGeometry(12 + column * 310, RowTop(row), 110, 24);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* e = new QLineEdit(page_);
        e->setObjectName(name);
        e->setGeometry(126 + column * 310, RowTop(row), 180, 24);
        if (maxLength > 0) e->setMaxLength(maxLength);
        e->setEnabled(false);
        if (label) *label = l;
        return e;
    }
    QComboBox* Combo(int column, int row, const char* caption, const char* name) {
        auto* l = new QLabel(QString::fromUtf8(caption), page_);
        l->setGeometry(12 + column * 310, RowTop(row), 110, 24);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* c = new QComboBox(page_);
        c->setObjectName(name);
        c->setGeometry(126 + column * 310, RowTop(row), 180, 24);
        return c;
    }

private:
    QWidget* page_;
    int top_;
    int gapRow_ = 1 << 20, gap_ = 0;
};

QComboBox* ListedChoice(QComboBox* c) {
    c->addItems({QString::fromUtf8("是"), QString::fromUtf8("否")});
    c->setCurrentIndex(1);
    return c;
}

void Numbers(QLineEdit* e, const char* pattern) {
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
}

std::string YesNo(const std::string& flag) { return flag == "0" ? "否" : "是"; }

// The text of every visible input of a page, in control order.
void TabText(const QWidget* w, std::string& out) {
    for (const QObject* o : w->children()) {
        const auto* child = qobject_cast<const QWidget*>(o);
        if (!child || !child->isVisibleTo(w)) continue;
        if (const auto* e = qobject_cast<const QLineEdit*>(child)) {
            out += e->text().toStdString() + "\n";
        } else if (const auto* c = qobject_cast<const QComboBox*>(child)) {
            out += c->currentText().toStdString() + "\n";
        } else if (qobject_cast<const QLabel*>(child)) {
            const QString caption = static_cast<const QLabel*>(child)->text();
            if (caption.startsWith("lb", Qt::CaseInsensitive)) out += caption.toStdString() + "\n";
        } else {
            TabText(child, out);
        }
    }
}

}  // namespace

Tfrm_CompanyInfoInner::Tfrm_CompanyInfoInner(QWidget* parent) : TAdminPage(parent) {
    setObjectName("frm_CompanyInfoInner");
    setWindowTitle(QString::fromUtf8("单位信息"));
    resize(660, 460);
    tbtnSave = AddToolButton("保存", 8);
    tbtnSave->setObjectName("tbtnSave");
    connect(tbtnSave, &QPushButton::clicked, this, [this] { tbtnSaveClick(); });
    codeName_ = basalt::GetSysConfigParam("SysCofig", "DisplayCompanyCodeName", "纳税人识别号");
    companyName_ = basalt::GetSysConfigParam("SysCofig", "DisplayCompanyName", "单位名称");

    pgcMain = new QTabWidget(pnlClient);
    pgcMain->setObjectName("pgcMain");
    pgcMain->setGeometry(4, 4, 650, 400);
    tbBaseInfo = new QWidget;
    tbBaseInfo->setObjectName("tbBaseInfo");
    tbGsInfo = new QWidget;
    tbGsInfo->setObjectName("tbGsInfo");
    tbDsInfo = new QWidget;
    tbDsInfo->setObjectName("tbDsInfo");
    pgcMain->addTab(tbBaseInfo, QString::fromUtf8("基本信息"));
    pgcMain->addTab(tbGsInfo, QString::fromUtf8("国税信息"));
    pgcMain->addTab(tbDsInfo, QString::fromUtf8("地税信息"));

    TFieldGrid base(tbBaseInfo);
    // The legal representative's caption has a second line under it.
    constexpr int kFddbrRow = 1, kHintLine = 16;
    base.GapAfter(kFddbrRow, kHintLine);
    edtQysbh = base.Add(0, 0, "", "edtQysbh", 30, &lblQysbh);
    edtQymc = base.Add(1, 0, "", "edtQymc", 200, &lblQymc);
    edtFddbr = base.Add(0, 1, "法定代表人：", "edtFddbr", 50);
    edtCwfzr = base.Add(1, 1, "财务负责人：", "edtCwfzr", 50);
    edtZcdz = base.Add(0, 2, "注册地址：", "edtZcdz", 400);
    edtYydz = base.Add(1, 2, "营业地址：", "edtYydz", 400);
    edtDhhm = base.Add(0, 3, "联系电话：", "edtDhhm", 30);
    edtCzhm = base.Add(1, 3, "传真号码：", "edtCzhm", 30);
    edtMail = base.Add(0, 4, "电子邮箱：", "edtMail", 55);
    edtYzbm = base.Add(1, 4, "邮政编码：", "edtYzbm", 6);
    Numbers(edtYzbm, "[0-9]*");
    edtLegalNameReg = base.Add(0, 5, "法定代表人(注册)：", "edtLegalNameReg", 0, &lblLegalNameReg);
    edtHymc = base.Add(1, 5, "所属行业：", "edtHymc", 50);
    edtHymc->setReadOnly(true);
    edtHymc->hide();
    for (QLabel* l : tbBaseInfo->findChildren<QLabel*>())
        if (l->text() == QString::fromUtf8("所属行业：")) l->hide();
    auto* hint = new QLabel(QString::fromUtf8("（或为单位负责人）"), tbBaseInfo);
    hint->setObjectName("lblFddbrHint");
    // Under the caption, small, on the line the rows below leave for it, as
    // wide as its text and ending where the caption ends.
    QFont small = hint->font();
    small.setPointSize(8);
    hint->setFont(small);
    hint->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const int hintWidth = std::min(hint->sizeHint().width(), 122);
    hint->setGeometry(122 - hintWidth, base.RowTop(kFddbrRow) + 24, hintWidth,
                      std::max(hint->sizeHint().height(), kHintLine));
    pnlAuthName = new QWidget(tbBaseInfo);
    pnlAuthName->setObjectName("pnlAuthName");
    pnlAuthName->setGeometry(0, base.RowTop(6), 640, 30);
    TFieldGrid auth(pnlAuthName, 0);
    AuthUserName = auth.Add(0, 0, "实名制账号：", "AuthUserName", 30);
    AuthPwd = auth.Add(1, 0, "密码：", "AuthPwd", 20);
    AuthUserName->setEnabled(true);
    AuthPwd->setEnabled(true);
    AuthPwd->setEchoMode(QLineEdit::Password);
    Numbers(AuthPwd, "[A-Za-z0-9&+\\-@]*");
    pnlAuthName->hide();

    pnlMainOnlyDS = new QWidget(tbBaseInfo);
    pnlMainOnlyDS->setObjectName("pnlMainOnlyDS");
    pnlMainOnlyDS->setGeometry(0, 0, 633, 297);
    pnlMainOnlyDS->setAutoFillBackground(true);
    TFieldGrid only(pnlMainOnlyDS);
    edtQymc2 = only.Add(0, 0, "单位名称：", "edtQymc2", 0);
    edtDsSwdjzHm2 = only.Add(1, 0, "纳税人识别号：", "edtDsSwdjzHm2", 20);
    edtDsZgswjg2 = only.Add(0, 1, "主管税务机关：", "edtDsZgswjg2", 0);
    edtGsgbze2 = only.Add(1, 1, "公司股本总额：", "edtGsgbze2", 13);
    edtJjlx2 = only.Add(0, 2, "企业类型：", "edtJjlx2", 0);
    edtDsSSHY2 = only.Add(1, 2, "行业：", "edtDsSSHY2", 0);
    edtYzbm2 = only.Add(0, 3, "邮政编码：", "edtYzbm2", 6);
    edtDhhm2 = only.Add(1, 3, "联系电话：", "edtDhhm2", 0);
    edtMail2 = only.Add(0, 4, "电子邮箱：", "edtMail2", 50);
    edtFddbr2 = only.Add(1, 4, "法定代表人：", "edtFddbr2", 0);
    edtCwfzr2 = only.Add(0, 5, "财务负责人：", "edtCwfzr2", 0);
    edtZcdz2 = only.Add(1, 5, "地址：", "edtZcdz2", 0);
    cbxSFSS2 = ListedChoice(only.Combo(0, 6, "上市公司：", "cbxSFSS2"));
    edtGsgbze2->setEnabled(true);
    edtGsgbze2->setText("0");
    Numbers(edtGsgbze2, "[0-9]*\\.?[0-9]*");
    edtMail2->setEnabled(true);
    pnlMainOnlyDS->hide();

    TFieldGrid gs(tbGsInfo);
    QLabel* lblGsNsrsbh = nullptr;
    edtGsNsrsbh = gs.Add(0, 0, "", "edtGsNsrsbh", 20, &lblGsNsrsbh);
    lblGsNsrsbh->setObjectName("lblGsNsrsbh");
    edtGsNsrbm = gs.Add(1, 0, "纳税人编码：", "edtGsNsrbm", 30);
    edtGsDjzclx = gs.Add(0, 1, "注册类型：", "edtGsDjzclx", 40);
    edtGsNsrzt = gs.Add(1, 1, "纳税人状态：", "edtGsNsrzt", 20);
    edtGsKhyh = gs.Add(0, 2, "开户银行：", "edtGsKhyh", 35);
    edtGsYhzh = gs.Add(1, 2, "银行帐号：", "edtGsYhzh", 50);
    edtGsNsrlx = gs.Add(0, 3, "纳税人类型：", "edtGsNsrlx", 20);
    edtGsXydj = gs.Add(1, 3, "信用等级：", "edtGsXydj", 20);
    edtGsZgswjg = gs.Add(0, 4, "主管税务机关：", "edtGsZgswjg", 60);
    edtGsSsdljg = gs.Add(1, 4, "代理机构：", "edtGsSsdljg", 20);
    cbxGsSSHY = gs.Combo(0, 5, "所属行业：", "cbxGsSSHY");
    cbxGsSSHY->setEnabled(false);
    edtGsJkbz = gs.Add(1, 5, "监控标志：", "edtGsJkbz", 1);
    edtGsJbzh = gs.Add(0, 6, "基本帐户：", "edtGsJbzh", 40);
    edtGsFlzsh = gs.Add(1, 6, "福利证书号：", "edtGsFlzsh", 40);
    edtGsQylx = gs.Add(0, 7, "企业类型：", "edtGsQylx", 50);
    edtGsYfzdh = gs.Add(1, 7, "是否重点户：", "edtGsYfzdh", 10);
    edtGsYfzdh->hide();
    for (QLabel* l : tbGsInfo->findChildren<QLabel*>())
        if (l->text() == QString::fromUtf8("是否重点户：")) l->hide();
    pnl_IC = new QWidget(tbGsInfo);
    pnl_IC->setObjectName("pnl_IC");
    pnl_IC->setGeometry(12, 16 + 8 * 32, 600, 100);
    auto* icCaption = new QLabel(QString::fromUtf8("您当前拥有的IC卡信息"), pnl_IC);
    icCaption->setGeometry(0, 0, 300, 20);
    vstGsICCardList = new vcl::TVirtualStringTree(pnl_IC);
    vstGsICCardList->setObjectName("vstGsICCardList");
    vstGsICCardList->setGeometry(0, 22, 360, 76);
    vstGsICCardList->setRootIsDecorated(false);
    vstGsICCardList->setHeaderLabels(
        {QString::fromUtf8("序号"), QString::fromUtf8("IC卡编号"), QString::fromUtf8("IC卡类型"), QString::fromUtf8("开票机号")});
    const int widths[] = {40, 100, 80, 120};
    for (int i = 0; i < 4; ++i) vstGsICCardList->setColumnWidth(i, widths[i]);
    vstGsICCardList->HeaderOptions |= vcl::hoOwnerDraw;
    vstGsICCardList->OnBeforeItemErase = [](vcl::TVirtualStringTree*, int index, QColor& c) {
        if (index % 2 == 1) c = vcl::ToQColor(0xF5F5F5);
    };
    // The module's grids share one look and header sorting; the cards'
    // header keeps its own colour with a raised edge at bottom and right.
    kit::GetDoohckeyMgr()->AttachTree(vstGsICCardList, false, true);
    vstGsICCardList->OnAdvancedHeaderDraw = [look = vstGsICCardList->OnAdvancedHeaderDraw](
                                                vcl::TVirtualStringTree* t, QPainter& p, const QRect& r, int column) {
        if (look) look(t, p, r, column);
        p.fillRect(r, vcl::ToQColor(16773860));
        p.fillRect(r.right(), r.top(), 1, r.height(), vcl::ToQColor(vcl::clBtnShadow));
        p.fillRect(r.left(), r.bottom(), r.width(), 1, vcl::ToQColor(vcl::clBtnShadow));
    };

    TFieldGrid ds(tbDsInfo);
    edtKjywrbm = ds.Add(0, 0, "扣缴义务人编码：", "edtKjywrbm", 20);
    edtDsNsrsbh = ds.Add(1, 0, "纳税人识别号：", "edtDsNsrsbh", 20);
    edtDsSwdjzHm = ds.Add(0, 1, "税务登记证号：", "edtDsSwdjzHm", 20);
    edtDsZgswjg = ds.Add(1, 1, "主管税务机关：", "edtDsZgswjg", 20);
    edtDsSSHY = ds.Add(0, 2, "所属行业：", "edtDsSSHY", 50);
    edtJjlx = ds.Add(1, 2, "经济类型：", "edtJjlx", 20);
    edtGsgbze = ds.Add(0, 3, "公司股本总额：", "edtGsgbze", 13);
    cbxSFSS = ListedChoice(ds.Combo(1, 3, "上市公司：", "cbxSFSS"));
    edtDsSwdjzHm->setEnabled(true);
    edtGsgbze->setEnabled(true);
    edtGsgbze->setText("0");
    Numbers(edtGsgbze, "[0-9]*\\.?[0-9]*");

    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::returnPressed, this, [this] { tbtnSaveClick(); });
}

// The tree goes before its decorator would find it gone.
Tfrm_CompanyInfoInner::~Tfrm_CompanyInfoInner() { kit::GetDoohckeyMgr()->DetachTree(vstGsICCardList); }

void Tfrm_CompanyInfoInner::showEvent(QShowEvent* e) {
    TAdminPage::showEvent(e);
    for (QLineEdit* edit : {edtQymc, edtFddbr, edtCwfzr, edtZcdz, edtYydz, edtDhhm, edtCzhm, edtMail, edtYzbm,
                            edtDsSwdjzHm, AuthUserName}) {
        if (edit->isEnabled() && edit->isVisibleTo(this)) {
            edit->setFocus();
            return;
        }
    }
}

bool Tfrm_CompanyInfoInner::LoadCompany(const std::string& qyid) {
    if (qyid.empty() || !mgr_.ReadCompanyFromAccount(qyid, base_, &ex_)) return false;
    qyid_ = qyid;
    return true;
}

void Tfrm_CompanyInfoInner::RefreshForm() {
    lblQysbh->setText(InfoQ(codeName_ + "："));
    lblQymc->setText(InfoQ(companyName_ + "："));
    if (auto* l = tbGsInfo->findChild<QLabel*>("lblGsNsrsbh")) l->setText(InfoQ(codeName_ + "："));
    ApplyViewMode();
    if (!qyid_.empty()) {
        if (!mgr_.ReadCompanyFromAccount(qyid_, base_, &ex_)) basalt::WriteDebugLog("单位信息: 读取单位失败 " + qyid_);
        LoadCompanyView();
    }
    snapshot_ = GetContentText();
}

void Tfrm_CompanyInfoInner::LoadCompanyView() {
    cmd_ = TCmdCompanyInfo();
    cmd_.LoadAll();
    hasDs_ = mgr_.DSInfoExists(qyid_);
    hasGs_ = mgr_.GSInfoExists(qyid_);
    onlyDs_ = hasDs_ && !hasGs_;
    FillBaseInfo();
    pnlMainOnlyDS->setVisible(onlyDs_);
    if (onlyDs_) {
        pnlMainOnlyDS->raise();
        FillDsInfo();
    }
    // The configuration may ask for a national-tax tab the company has no
    // row for; saving then adds the row.
    const bool gsShown = hasGs_ || cmd_.GsVisible();
    if (gsShown) hasGs_ = true;
    pgcMain->setTabVisible(pgcMain->indexOf(tbGsInfo), gsShown);
    // The registered legal representative belongs to the national-tax
    // data: without that tab (a company not yet registered there) it is
    // neither shown nor asked for.
    edtLegalNameReg->setVisible(false);
    lblLegalNameReg->setVisible(false);
    if (gsShown) {
        LoadIndustryList();
        if (!mgr_.GetCompanyGSInfo(qyid_, gs_)) gs_ = TCompanyGSInfo{};
        FillGsInfo();
        pnl_IC->setVisible(basalt::GetSysConfigParam("individuation", "hideic", "0") != "1");
    }
    pgcMain->setTabVisible(pgcMain->indexOf(tbDsInfo), hasDs_ && !onlyDs_);
    if (hasDs_) FillDsInfo();
    LoadAuthPanel();
    pgcMain->setCurrentWidget(tbBaseInfo);
}

void Tfrm_CompanyInfoInner::FillBaseInfo() {
    auto pick = [](const std::string& exText, const std::string& recText) { return exText.empty() ? recText : exText; };
    edtQysbh->setText(InfoQ(base_.QYSBH.Get()));
    edtQymc->setText(InfoQ(pick(ex_.QYMC, base_.QYMC.Get())));
    edtFddbr->setText(InfoQ(base_.FDDBRMC.Get()));
    edtCwfzr->setText(InfoQ(base_.CWFZR.Get()));
    edtZcdz->setText(InfoQ(pick(ex_.ZCDZ, base_.ZCDZ.Get())));
    edtYydz->setText(InfoQ(pick(ex_.YYDZ, base_.YYDZ.Get())));
    edtDhhm->setText(InfoQ(base_.QYDHHM.Get()));
    edtCzhm->setText(InfoQ(base_.QYCZHM.Get()));
    edtMail->setText(InfoQ(base_.EMAIL.Get()));
    edtYzbm->setText(InfoQ(base_.YZBM.Get()));
    edtHymc->setText(InfoQ(base_.HYMC.Get()));
    edtQymc2->setText(edtQymc->text());
    edtZcdz2->setText(edtZcdz->text());
    edtFddbr2->setText(edtFddbr->text());
    edtCwfzr2->setText(edtCwfzr->text());
    edtDhhm2->setText(edtDhhm->text());
    edtMail2->setText(edtMail->text());
    edtYzbm2->setText(edtYzbm->text());
    const std::pair<QLineEdit*, const char*> keys[] = {{edtQymc, "QYMC"},   {edtFddbr, "FDDBRMC"}, {edtCwfzr, "CWFZR"},
                                                       {edtZcdz, "ZCDZ"},   {edtYydz, "YYDZ"},     {edtDhhm, "QYDHHM"},
                                                       {edtCzhm, "QYCZHM"}, {edtMail, "EMAIL"},    {edtYzbm, "YZBM"},
                                                       {edtHymc, "HYMC"}};
    for (const auto& [edit, key] : keys) edit->setEnabled(!viewOnly_ && cmd_.IsJcEditable(key));
    edtQysbh->setEnabled(false);
    nsrsbh_ = base_.QYSBH.Get();
}

void Tfrm_CompanyInfoInner::ReadBaseInfo() {
    base_.QYCZHM.Set(T(edtCzhm));
    base_.YYDZ.Set(S(edtYydz));
    ex_.YYDZ = S(edtYydz);
    ex_.BSYBGDH = T(edtLegalNameReg);
    if (onlyDs_) {
        base_.QYDHHM.Set(T(edtDhhm2));
        base_.YZBM.Set(S(edtYzbm2));
        base_.EMAIL.Set(S(edtMail2));
        return;
    }
    base_.QYMC.Set(S(edtQymc));
    ex_.QYMC = S(edtQymc);
    base_.HYMC.Set(S(edtHymc));
    base_.ZCDZ.Set(S(edtZcdz));
    ex_.ZCDZ = S(edtZcdz);
    base_.FDDBRMC.Set(S(edtFddbr));
    base_.CWFZR.Set(S(edtCwfzr));
    base_.QYDHHM.Set(T(edtDhhm));
    base_.EMAIL.Set(S(edtMail));
    base_.YZBM.Set(S(edtYzbm));
}

void Tfrm_CompanyInfoInner::LoadIndustryList() {
    const std::vector<std::string> lines = ReadGuideDictLines(basalt::GetAppPath() + "AppComs/Dmzd/hy.txt");
    if (lines.empty()) return;
    cbxGsSSHY->clear();
    for (const std::string& line : lines) cbxGsSSHY->addItem(InfoQ(line));
    cbxGsSSHY->setCurrentIndex(0);
}

void Tfrm_CompanyInfoInner::FillGsInfo() {
    const std::pair<QLineEdit*, std::pair<std::string, const char*>> fields[] = {
        {edtGsNsrsbh, {gs_.NSRSBH.Get(), "NSRSBH"}},  {edtGsNsrbm, {gs_.NSRBM.Get(), "NSRBM"}},
        {edtGsDjzclx, {gs_.DJZCLX_DM.Get(), "DJZCLX_DM"}}, {edtGsNsrzt, {gs_.NSRZT.Get(), "NSRZT"}},
        {edtGsKhyh, {gs_.KKYH.Get(), "KKYH"}},        {edtGsYhzh, {gs_.YHZH.Get(), "YHZH"}},
        {edtGsNsrlx, {gs_.NSRLX.Get(), "NSRLX"}},     {edtGsXydj, {gs_.XYDJ.Get(), "XYDJ"}},
        {edtGsZgswjg, {gs_.SSSWJG_DM.Get(), "SSSWJG_DM"}}, {edtGsSsdljg, {gs_.SSDLJG.Get(), "SSDLJG"}},
        {edtGsJbzh, {gs_.JBZH.Get(), "JBZH"}},        {edtGsFlzsh, {gs_.FLZSH.Get(), "FLZSH"}},
        {edtGsQylx, {gs_.QYLXMC.Get(), "QYLXMC"}}};
    for (const auto& [edit, value] : fields) {
        edit->setText(InfoQ(value.first));
        edit->setEnabled(!viewOnly_ && cmd_.IsGsEditable(value.second));
    }
    const std::string code = gs_.SSHY.Get();
    if (!code.empty()) {
        const int at = cbxGsSSHY->findText(InfoQ(code), Qt::MatchContains);
        if (at >= 0) cbxGsSSHY->setCurrentIndex(at);
    }
    cbxGsSSHY->setEnabled(!viewOnly_ && cmd_.IsGsEditable("SSHY"));
    edtGsJkbz->setText(InfoQ(YesNo(gs_.JKBZ.Get())));
    edtGsJkbz->setEnabled(false);
    edtGsYfzdh->setText(InfoQ(YesNo(gs_.ZDH.Get())));
    LoadIcCards();
    // The registered legal representative, with the national-tax data.
    const bool showReg = MicroIndividuation("ShowNsrlb", "0") == "1";
    edtLegalNameReg->setText(InfoQ(GetCompanyBsyOfficePhone(&mgr_, qyid_)));
    edtLegalNameReg->setEnabled(!viewOnly_);
    edtLegalNameReg->setVisible(showReg);
    lblLegalNameReg->setVisible(showReg);
}

void Tfrm_CompanyInfoInner::ReadGsInfo() {
    gs_.NSRSBH.Set(S(edtGsNsrsbh));
    gs_.NSRBM.Set(S(edtGsNsrbm));
    gs_.DJZCLX_DM.Set(S(edtGsDjzclx).empty() ? std::string("0") : S(edtGsDjzclx));
    gs_.NSRZT.Set(S(edtGsNsrzt));
    gs_.KKYH.Set(S(edtGsKhyh));
    gs_.YHZH.Set(S(edtGsYhzh));
    gs_.NSRLX.Set(S(edtGsNsrlx));
    gs_.XYDJ.Set(S(edtGsXydj));
    gs_.SSSWJG_DM.Set(S(edtGsZgswjg));
    gs_.SSDLJG.Set(S(edtGsSsdljg));
    gs_.JBZH.Set(S(edtGsJbzh));
    gs_.FLZSH.Set(S(edtGsFlzsh));
    gs_.QYLXMC.Set(S(edtGsQylx));
    const std::string item = cbxGsSSHY->currentIndex() >= 0 ? cbxGsSSHY->currentText().toStdString() : std::string();
    const size_t bar = item.find('|');
    gs_.SSHY.Set(bar == std::string::npos ? item : item.substr(0, bar));
    gs_.SSHYMC.Set(bar == std::string::npos ? std::string() : item.substr(bar + 1));
}

void Tfrm_CompanyInfoInner::FillDsInfo() {
    TCompanyDSInfo ds{};
    TCompanyDSEx ex;
    if (!mgr_.GetCompanyDSInfo(qyid_, ds, &ex)) return;
    const std::string capital = winsys::Currency::ParseOr(ds.GSGBZE.Get()).ToString(2);
    const int listed = ds.SFSS.Get() == "0" ? 0 : 1;
    edtKjywrbm->setText(InfoQ(ds.KJYWRBM.Get()));
    edtDsNsrsbh->setText(InfoQ(ds.NSRSBH.Get()));
    edtDsSwdjzHm->setText(InfoQ(ds.NSRSBH.Get()));
    edtDsZgswjg->setText(InfoQ(ds.ZGSWJGMC.Get()));
    edtDsSSHY->setText(InfoQ(ds.HYMC.Get()));
    edtJjlx->setText(InfoQ(ds.DJZCLXMC.Get()));
    edtGsgbze->setText(InfoQ(capital));
    cbxSFSS->setCurrentIndex(listed);
    edtDsSwdjzHm2->setText(InfoQ(ds.NSRSBH.Get()));
    edtDsZgswjg2->setText(InfoQ(ds.ZGSWJGMC.Get()));
    edtDsSSHY2->setText(InfoQ(ds.HYMC.Get()));
    edtJjlx2->setText(InfoQ(ds.DJZCLXMC.Get()));
    edtGsgbze2->setText(InfoQ(capital));
    cbxSFSS2->setCurrentIndex(listed);
    edtDsSwdjzHm->setEnabled(!viewOnly_);
    for (QWidget* w : std::initializer_list<QWidget*>{edtGsgbze, cbxSFSS, edtGsgbze2, cbxSFSS2, edtMail2})
        w->setEnabled(!viewOnly_);
}

void Tfrm_CompanyInfoInner::ReadDsInfo() {
    ds_.registration = S(edtDsSwdjzHm);
    if (onlyDs_) {
        ds_.registration = S(edtDsSwdjzHm2);
        ds_.capital = winsys::Currency::ParseOr(T(edtGsgbze2));
        ds_.listedIndex = cbxSFSS2->currentIndex();
    } else {
        ds_.capital = winsys::Currency::ParseOr(T(edtGsgbze));
        ds_.listedIndex = cbxSFSS->currentIndex();
    }
}

void Tfrm_CompanyInfoInner::LoadIcCards() {
    const std::string text = gs_.ICCARD.Get();
    if (text.empty()) return;
    vstGsICCardList->clear();
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto* row = new QTreeWidgetItem(vstGsICCardList);
        row->setText(0, QString::number(++n));
        row->setText(1, InfoQ(portal::GetFuncParamsValue(line, "ICBH").substr(0, 255)));
        row->setText(2, InfoQ(portal::GetFuncParamsValue(line, "ICLX").substr(0, 255)));
        row->setText(3, InfoQ(portal::GetFuncParamsValue(line, "KPJH").substr(0, 255)));
    }
}

void Tfrm_CompanyInfoInner::LoadAuthPanel() {
    if (MicroIndividuation("ShowAuthLoginInfo", "0") != "1") {
        pnlAuthName->hide();
        return;
    }
    basalt::WriteDebugLog("begin Tfrm_CompanyInfoInner.LoadAuthLoginInfo ");
    try {
        auth_ = LoadAuthAccount(qyid_);
        AuthUserName->setText(InfoQ(auth_.account));
        AuthPwd->setText(InfoQ(auth_.password));
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("Tfrm_CompanyInfoInner.LoadAuthLoginInfo err :") + e.what());
    }
    basalt::WriteDebugLog("end Tfrm_CompanyInfoInner.LoadAuthLoginInfo");
    const QRect reg = edtLegalNameReg->geometry();
    pnlAuthName->move(0, edtLegalNameReg->isVisibleTo(tbBaseInfo) ? reg.bottom() + 1 : reg.top());
    pnlAuthName->show();
    auth_.account = winsys::Trim(auth_.account);
    auth_.password = winsys::Trim(auth_.password);
}

void Tfrm_CompanyInfoInner::ApplyViewMode() {
    if (viewOnly_) {
        tbtnSave->hide();
        tbtnSave->setEnabled(false);
        for (QLineEdit* e : {edtQysbh, edtDhhm, edtCzhm, edtYzbm, edtYydz, edtDsSwdjzHm, edtGsSsdljg}) {
            e->setEnabled(false);
            e->setReadOnly(true);
        }
        cbxGsSSHY->setEnabled(false);
    }
    pgcMain->setTabText(pgcMain->indexOf(tbGsInfo),
                        InfoQ(basalt::GetSysConfigParam("individuation", "GsBtnCaption", "国税信息")));
    pgcMain->setTabText(pgcMain->indexOf(tbDsInfo),
                        InfoQ(basalt::GetSysConfigParam("individuation", "DsBtnCaption", "地税信息")));
}

std::string Tfrm_CompanyInfoInner::GetContentText() const {
    std::string out;
    for (QWidget* tab : {tbBaseInfo, tbGsInfo, tbDsInfo}) {
        const int at = pgcMain->indexOf(tab);
        if (at >= 0 && pgcMain->isTabVisible(at)) TabText(tab, out);
    }
    return out;
}

bool Tfrm_CompanyInfoInner::IsContentChanged() const { return GetContentText() != snapshot_; }

bool Tfrm_CompanyInfoInner::CheckAuthAccount(const std::string& account, const std::string& password,
                                             std::string& reason) {
    basalt::WriteDebugLog("begin Tfrm_CompanyInfoInner.CheckAuthAccount ");
    bool ok = false;
    reason.clear();
    try {
        basalt::WriteDebugLog("begin FreeOnlineLogin ");
        FreeOnlineLogin();
        basalt::WriteDebugLog("end FreeOnlineLogin ");
        svc::Ref<IOnlineLogin> login = GetPrivilegeOnlineLogin();
        const std::string nsrsbh = GetNsrsbhByQyid(qyid_);
        if (login) {
            basalt::SplashStatus("正在校验实名账号，请稍候。");
            const int result = login->Login(account, password);
            basalt::CloseSplash();
            if (result != 0) {
                reason = login->GetErrMsg();
            } else {
                basalt::WriteDebugLog("IOnlogin.Login Result:" + std::to_string(result));
                if (TSharedCompanyList list = login->GetCompanyList())
                    for (const portal::TCompanyAllInfo& c : *list)
                        if (winsys::SameText(c.main.base.QYSBH.Get(), nsrsbh)) ok = true;
            }
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("Tfrm_CompanyInfoInner.CheckAuthAccount err :") + e.what());
        ok = false;
    }
    // Every refusal tells the user something, also one without a login
    // object or without the server's own text.
    if (!ok && reason.empty()) reason = "实名制校验不通过，请确认您的账户及密码是否正确。";
    basalt::WriteDebugLog("end Tfrm_CompanyInfoInner.CheckAuthAccount");
    return ok;
}

bool Tfrm_CompanyInfoInner::SaveAuthIfChanged() {
    if (pgcMain->currentWidget() != tbBaseInfo || !pnlAuthName->isVisibleTo(this)) return true;
    const std::string account = T(AuthUserName), password = T(AuthPwd);
    if (account.empty()) {
        basalt::InfoMsgBox("实名制账号不能为空！");
        AuthUserName->setFocus();
        return false;
    }
    if (password.empty()) {
        basalt::InfoMsgBox("实名制密码不能为空！");
        AuthPwd->setFocus();
        return false;
    }
    if (winsys::SameText(account, auth_.account) && winsys::SameText(password, auth_.password)) return true;
    std::string reason;
    if (!CheckAuthAccount(account, password, reason)) {
        basalt::InfoMsgBox("保存实名制账号失败！原因：" + reason);
        return false;
    }
    std::string error;
    if (!SaveAuthAccount(qyid_, {account, password}, &error)) {
        basalt::InfoMsgBox("保存实名制账号失败！原因：" + error);
        return false;
    }
    auth_ = {account, password};
    return true;
}

bool Tfrm_CompanyInfoInner::tbtnSaveClick() {
    if (qyid_.empty() || !SaveAuthIfChanged()) return false;
    tbtnSave->setEnabled(false);
    struct Enable {
        QPushButton* b;
        ~Enable() { b->setEnabled(true); }
    } enable{tbtnSave};
    auto refuse = [](QLineEdit* e, int msgNo, const std::string& text = {}) {
        if (text.empty())
            HostMsg(msgNo);
        else
            basalt::InfoMsgBox(text);
        e->selectAll();
        if (e->isVisible()) e->setFocus();
        return false;
    };
    if (edtDhhm->isEnabled() && !IsValidPhoneNumber(S(edtDhhm))) return refuse(edtDhhm, 106022);
    if (edtCzhm->isEnabled() && !IsValidPhoneNumber(S(edtCzhm))) return refuse(edtCzhm, 106023);
    if (edtMail->isEnabled() && !IsValidEmail(S(edtMail))) return refuse(edtMail, 106024);
    // The local-tax-only panel's copy is checked also while it is hidden;
    // the box then tells which field is meant.
    if (edtMail2->isEnabled() && !IsValidEmail(S(edtMail2))) return refuse(edtMail2, 106024);
    if (edtYzbm->isEnabled() && !IsSixCharsOrEmpty(S(edtYzbm))) return refuse(edtYzbm, 0, "请输入的正确的邮政编码。");
    if (pgcMain->currentWidget() == tbBaseInfo && !onlyDs_ && edtLegalNameReg->isVisibleTo(this) &&
        T(edtLegalNameReg).empty())
        return refuse(edtLegalNameReg, 0, "法定代表人(注册)不允许为空！");
    if (!IsContentChanged()) return false;

    ReadBaseInfo();
    TCompanyInfoSave save;
    save.qyid = qyid_;
    save.base = base_;
    save.ex = ex_;
    save.hasDs = hasDs_;
    if (hasDs_) {
        ReadDsInfo();
        save.ds = ds_;
    }
    save.hasGs = hasGs_;
    if (hasGs_) {
        ReadGsInfo();
        save.gs = gs_;
    }
    std::string error;
    if (!SaveCompanyInfoUnit(mgr_, save, error)) {
        basalt::WriteDebugLog("单位信息保存失败 qyid:" + qyid_ + " " + error);
        HostMsg(106018, "70019507");
        return false;
    }
    if (pgcMain->currentWidget() == tbBaseInfo && edtLegalNameReg->isVisibleTo(this) && !onlyDs_)
        SetCompanyBsyOfficePhone(qyid_, T(edtLegalNameReg));
    const portal::TDataVO* current = basalt::GetCompanyInfoVO();
    if (!current || current->getStringParameter("QYID", "") != qyid_) {
        HostMsg(106019);
        RefreshForm();
        return true;
    }
    if (UpdateCompanyInfoVO())
        HostMsg(106019);
    else
        HostMsg(106020, "70019508");
    portal::DLLSendMsgStr(kIndustryChangedMsg, "");
    snapshot_ = GetContentText();
    return true;
}

bool Tfrm_CompanyInfoInner::UpdateCompanyInfoVO() {
    try {
        portal::TDataVO* vo = basalt::GetCompanyInfoVO();
        if (!vo) return false;
        auto pick = [](const std::string& exText, const std::string& recText) {
            return exText.empty() ? recText : exText;
        };
        vo->setStringParameter("QYMC", pick(ex_.QYMC, base_.QYMC.Get()));
        vo->setStringParameter("FDDBRMC", base_.FDDBRMC.Get());
        vo->setStringParameter("CWFZR", base_.CWFZR.Get());
        vo->setStringParameter("ZCDZ", pick(ex_.ZCDZ, base_.ZCDZ.Get()));
        vo->setStringParameter("YYDZ", pick(ex_.YYDZ, base_.YYDZ.Get()));
        vo->setStringParameter("YZBM", base_.YZBM.Get());
        vo->setStringParameter("QYDHHM", base_.QYDHHM.Get());
        vo->setStringParameter("EMAIL", base_.EMAIL.Get());
        vo->setStringParameter("QYCZHM", base_.QYCZHM.Get());
        vo->setStringParameter("HYDM", base_.HYDM.Get());
        vo->setStringParameter("HYMC", base_.HYMC.Get());
        vo->setStringParameter("NSRSBH", base_.SWDJZH.Get());
        vo->setStringParameter("BSY", base_.BSY.Get());
        vo->setStringParameter("FDDBRMCReg", GetCompanyBsyOfficePhone(&mgr_, qyid_));
        const std::string today = CompanyToday("%Y-%m-%d");
        if (auto* ds = vo->getObjectAs<portal::TDataVO>("QYDSXX"); ds && hasDs_) {
            ds->setStringParameter("GSGBZE", ds_.capital.ToString(2));
            ds->setStringParameter("DZXX", base_.EMAIL.Get());
            ds->setStringParameter("SFSS", std::to_string(ds_.listedIndex));
            ds->setStringParameter("GXSJ", today);
            ds->setStringParameter("GXBZ", "1");
        }
        if (pgcMain->isTabVisible(pgcMain->indexOf(tbGsInfo))) {
            TCompanyGSInfo stored{};
            if (mgr_.GetCompanyGSInfo(qyid_, stored)) {
                if (!vo->getObjectAs<portal::TDataVO>("QYGSXX")) vo->setObjectParameter("QYGSXX", NewCompanyBagObject());
                mgr_.SetGlobalCompanyGSInfo(stored, nullptr, vo);
            }
        }
        return true;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("UpdateCompanyInfoVO err:") + e.what());
        return false;
    }
}

Tfrm_CompanyInfoInner* CreateCompanyInfoForm(const std::string& params) {
    auto* form = new Tfrm_CompanyInfoInner();
    form->CompleteConstruction();
    std::string qyid = portal::GetFuncParamsValue(params, "QYID");
    if (qyid.empty())
        if (const portal::TDataVO* current = basalt::GetCompanyInfoVO())
            qyid = current->getStringParameter("QYID", "");
    if (form->LoadCompany(qyid)) {
        const std::string view = portal::GetFuncParamsValue(params, "TOVIEW");
        form->SetViewOnly(winsys::SameText(view, "true") || view == "1");
    }
    form->RefreshForm();
    return form;
}

void RunCompanyInfoDialog(const std::string& params) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName("dlgCompanyInfo");
    dialog.setWindowTitle(QString::fromUtf8("单位信息"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    Tfrm_CompanyInfoInner* form = CreateCompanyInfoForm(params);
    layout->addWidget(form);
    form->show();
    // The asked size, but never less than the view's own: its fields are
    // placed, not laid out, and a smaller dialog would cut them.
    const QSize size = QSize(winsys::StrToIntDef(portal::GetFuncParamsValue(params, "Width"), 614),
                             winsys::StrToIntDef(portal::GetFuncParamsValue(params, "Height"), 386))
                           .expandedTo(form->size());
    if (portal::GetFuncParamsValue(params, "canResize") == "0")
        dialog.setFixedSize(size);
    else
        dialog.resize(size);
    dialog.exec();
}

}  // namespace keelhub
