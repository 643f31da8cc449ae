// The company page of the guide: set-up from the dictionary files and
// settings, the checks, and the registration through the company core, which
// stores the account company and its portal row together or not at all.
#include "portal/modules/guide/guide_comp_info.h"

#include <QRegularExpressionValidator>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/company_mgr.h"

namespace keelhub {
namespace {

std::string CompInfoMicroParam(const std::string& key, const std::string& def) {
    const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
    return basalt::GetSubAppIndividuationParam(mp ? mp->appCode : std::string(), key, def);
}

QString CompInfoQ(const std::string& s) { return QString::fromStdString(s); }
std::string CompInfoS(const QString& s) { return s.toStdString(); }

// Length in UTF-16 units, as the name limit counts.
int CompInfoUtf16Length(const std::string& s) { return static_cast<int>(QString::fromStdString(s).size()); }

QLabel* CompInfoLabel(QWidget* parent, const char* text, int x, int y, int w = 110) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(x, y, w, 24);
    return l;
}

}  // namespace

Tframe_CompInfo::Tframe_CompInfo(QWidget* owner, TGuideRecord* regInfo, const TConrtolParams& params,
                                 TGuideInfo* guideInfo, std::shared_ptr<IOrvixAccountInterFace> account)
    : TBaseGuideFrame(owner, regInfo, params, guideInfo, std::move(account)) {
    setObjectName("frame_CompInfo");
    lblNsrsbh = CompInfoLabel(this, "纳税人识别号 \r\n(社会信用代码):", 10, 10, 120);
    lblNsrsbh->setFixedHeight(36);
    edtNsrsbh = new QLineEdit(this);
    edtNsrsbh->setObjectName("edtNsrsbh");
    edtNsrsbh->setGeometry(135, 12, 260, 26);
    edtNsrsbh->setMaxLength(25);
    edtNsrsbh->setValidator(new QRegularExpressionValidator(QRegularExpression("[-0-9@-Z_a-z]*"), edtNsrsbh));
    btnNsrsbhHint = new QPushButton("?", this);
    btnNsrsbhHint->setGeometry(400, 12, 24, 24);
    // A mouse aid: Tab goes from the number straight on to the next field.
    btnNsrsbhHint->setFocusPolicy(Qt::NoFocus);
    connect(btnNsrsbhHint, &QPushButton::clicked, this, [this] {
        ShowFillHint(btnNsrsbhHint,
                     basalt::GetSysConfigParam(
                         "SysCofig", "swdjxhHint",
                         "有税务登记证的填写税务登记证号，没有做过税务登记的填写6位\r\n区域代码+组织机构代码（即扣缴税款登记证号），个体工商户请\r\n填写业主身份证号。"));
    });
    connect(edtNsrsbh, &QLineEdit::editingFinished, this, [] { CloseFillHint(); });

    pnlNameRegion = new QWidget(this);
    pnlNameRegion->setGeometry(0, 50, 486, 80);
    lblNsrmc = CompInfoLabel(pnlNameRegion, "单位名称： ", 10, 4);
    // The caption over its note that the full name is meant.
    lblNsrmc->setGeometry(10, 0, 120, 20);
    lblNsrmcFull = CompInfoLabel(pnlNameRegion, "(单位全称)", 10, 18, 120);
    lblNsrmcFull->setObjectName("lblNsrmcFull");
    lblNsrmcFull->setFixedHeight(16);
    edtNsrmc = new QLineEdit(pnlNameRegion);
    edtNsrmc->setObjectName("edtNsrmc");
    edtNsrmc->setGeometry(135, 4, 260, 26);
    edtNsrmc->setMaxLength(200);
    edtNsrmc->setPlaceholderText(QString::fromUtf8(kGuideNamePlaceholder));
    CompInfoLabel(pnlNameRegion, "行政区划： ", 10, 42);
    cbbCantonCode = new QComboBox(pnlNameRegion);
    cbbCantonCode->setObjectName("cbbCantonCode");
    cbbCantonCode->setGeometry(135, 42, 260, 26);
    cbbCantonCode->setMaxVisibleItems(20);

    pnlIndustry = new QWidget(this);
    pnlIndustry->setGeometry(0, 134, 486, 36);
    CompInfoLabel(pnlIndustry, "所属行业： ", 10, 4);
    cmbHyList = new QComboBox(pnlIndustry);
    cmbHyList->setObjectName("cmbHyList");
    cmbHyList->setGeometry(135, 4, 260, 26);
    btnHyHint = new QPushButton("?", pnlIndustry);
    btnHyHint->setObjectName("btnHyHint");
    btnHyHint->setGeometry(400, 5, 24, 24);
    btnHyHint->setFocusPolicy(Qt::NoFocus);
    connect(btnHyHint, &QPushButton::clicked, this, [this] {
        ShowFillHint(btnHyHint, "请正确选择您企业所属的行业，系统将依据您选择的行业为您精准推送各种服务内容。");
    });

    pnlNsrlb = new QWidget(this);
    pnlNsrlb->setGeometry(0, 172, 486, 76);
    lblNsrsf = CompInfoLabel(pnlNsrlb, "纳税人身份：", 10, 4);
    rbXgmnsr = new QRadioButton(QString::fromUtf8("小规模纳税人"), pnlNsrlb);
    rbXgmnsr->setGeometry(135, 4, 120, 24);
    rbYbnsr = new QRadioButton(QString::fromUtf8("一般纳税人"), pnlNsrlb);
    rbYbnsr->setGeometry(260, 4, 120, 24);
    lblFddbr = CompInfoLabel(pnlNsrlb, "法定代表人名称： ", 10, 40, 124);
    edtFddbr = new QLineEdit(pnlNsrlb);
    edtFddbr->setObjectName("edtFddbr");
    edtFddbr->setGeometry(135, 40, 260, 26);
    edtFddbr->setMaxLength(200);

    pnlApp = new QWidget(this);
    pnlApp->setGeometry(0, 250, 486, 60);
    chkKTZT = new QCheckBox(QString::fromUtf8("使用移动电子税务局(手机App)"), pnlApp);
    chkKTZT->setGeometry(10, 2, 300, 24);
    lblAppPwd = CompInfoLabel(pnlApp, "App初始密码： ", 10, 30);
    edtAppPwd = new QLineEdit(pnlApp);
    edtAppPwd->setObjectName("edtAppPwd");
    edtAppPwd->setGeometry(135, 30, 120, 26);
    edtAppPwd->setMaxLength(6);
    edtAppPwd->setEchoMode(QLineEdit::Password);
    edtAppPwd->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edtAppPwd));
    connect(chkKTZT, &QCheckBox::toggled, this, [this] { UpdateAppPwdVisible(); });

    pnlJSSJXX = new QWidget(this);
    pnlJSSJXX->setGeometry(0, 312, 486, 30);
    chkJSSJXX = new QCheckBox(QString::fromUtf8("接收税务机关发送的业务提醒"), pnlJSSJXX);
    chkJSSJXX->setGeometry(10, 2, 300, 24);
}

std::string Tframe_CompInfo::NameText() const { return winsys::Trim(CompInfoS(edtNsrmc->text())); }

void Tframe_CompInfo::UpdateAppPwdVisible() {
    const bool show = !pnlApp->isHidden() && chkKTZT->isChecked() && Params.DisplayAppInitPWD;
    lblAppPwd->setVisible(show);
    edtAppPwd->setVisible(show);
}

void Tframe_CompInfo::InitFrame() {
    pnlNameRegion->setVisible(Params.DisplayXzqh || Params.AutoReg);
    pnlIndustry->setVisible(Params.DisplayHymc);
    pnlApp->setVisible(Params.DisplayKTZT && Params.Edition == "50");
    pnlJSSJXX->setVisible(Params.DisplayJSSJXX && Params.Edition == "50");

    cantons_ = LoadCantonLines(basalt::GetAppPath() + "AppComs/Dmzd/CantonCode.dat",
                               basalt::GetOrvixStaticParam("Areacode", ""));
    std::string codeCaption = basalt::GetSysConfigParam("individuation", "RegDisplayCompanyCodeName", "");
    if (!codeCaption.empty()) {
        lblNsrsbh->setText(CompInfoQ(winsys::ReplaceAll(codeCaption, "#13#10", "\n")));
    } else {
        // A one-line caption stands level with its field; the two-line height it was made with would
        // push the text below the field's middle.
        lblNsrsbh->setText(CompInfoQ(basalt::GetSysConfigParam("SysCofig", "DisplayCompanyCodeName", "纳税人识别号") + "："));
        lblNsrsbh->setFixedHeight(edtNsrsbh->height());
        lblNsrsbh->move(lblNsrsbh->x(), edtNsrsbh->y());
    }
    lblNsrmc->setText(CompInfoQ(basalt::GetSysConfigParam("SysCofig", "DisplayCompanyName", "单位名称") + "："));
    chkKTZT->setToolTip(CompInfoQ(basalt::GetSysConfigParam(
        "individuation", "Hint_KTZT",
        "若您勾选了\"使用移动电子税务局(手机App)\"，将可免费使用税局手机营业厅，建议勾选。")));
    chkJSSJXX->setToolTip(CompInfoQ(basalt::GetSysConfigParam(
        "individuation", "Hint_JSSJXX",
        "若您勾选了\"接收税务机关发送的业务提醒\"，将可及时免费获取最新的税局通知，建议勾选。")));

    // Preset region from the installation's static area code.
    const std::string preset = GetStaticAreaCode();
    if (!preset.empty()) {
        int at = FindLineContaining(cantons_, preset);
        if (basalt::GetSysConfigParam("SysCofig", "DefaultSelectCantonCode", "1") != "1" && at >= 0)
            cantons_.erase(cantons_.begin() + at);
    }
    cbbCantonCode->clear();
    for (const std::string& line : cantons_) cbbCantonCode->addItem(CompInfoQ(line));
    int select = cantons_.empty() ? -1 : 0;
    if (!preset.empty() && basalt::GetSysConfigParam("SysCofig", "DefaultSelectCantonCode", "1") == "1") {
        int at = FindLineContaining(cantons_, preset);
        if (at >= 0) select = at;
    }
    cbbCantonCode->setCurrentIndex(select);

    industries_ = LoadIndustryList(basalt::GetAppPath() + "AppComs/Dmzd/hy.txt");
    cmbHyList->clear();
    for (const THyInfo& hy : industries_) cmbHyList->addItem(CompInfoQ(hy.name));
    cmbHyList->setCurrentIndex(0);

    ShowNsrlb = CompInfoMicroParam("ShowNsrlb", "0") == "1";
    OnlyShowFDDBR = CompInfoMicroParam("OnlyShowFDDBR", "0") == "1";
    MustLeafXzqh = basalt::GetSysConfigParam("individuation", "MustLeafXzqh", "0") == "1";
    pnlNsrlb->setVisible(ShowNsrlb || OnlyShowFDDBR);
    if (OnlyShowFDDBR) {
        lblNsrsf->hide();
        rbXgmnsr->hide();
        rbYbnsr->hide();
        lblFddbr->move(2, lblFddbr->y());
        edtFddbr->move(lblFddbr->x() + lblFddbr->width() + 3, edtFddbr->y());
    }
    UpdateAppPwdVisible();
}

std::string Tframe_CompInfo::FirstRegFile() const { return basalt::GetAppPath() + "Data/FirstReg.dat"; }

void Tframe_CompInfo::LoadData() {
    const portal::TDataVO* frame = basalt::GetMainFrameDataVO();
    const std::string nsrsbh = frame ? frame->getStringParameter("DLCS_NSRSBH", "") : std::string();
    const std::string nsrmc = frame ? frame->getStringParameter("DLCS_NSRMC", "") : std::string();
    edtNsrsbh->setText(CompInfoQ(nsrsbh));
    if (!nsrsbh.empty() && !nsrmc.empty()) edtNsrmc->setText(CompInfoQ(nsrmc));
    if (Params.GuideType == 0 && Params.RegGuideMode != 0 && edtNsrsbh->text().trimmed().isEmpty())
        ReadFirstRegFile();
}

void Tframe_CompInfo::ReadFirstRegFile() {
    winsys::IniFile ini(FirstRegFile());
    if (!ini.SectionExists("Data")) return;
    edtNsrsbh->setText(CompInfoQ(ini.ReadString("Data", "edtNsrsbh", "")));
    std::string name = ini.ReadString("Data", "edtNsrmc", "");
    edtNsrmc->setText(name == kGuideNamePlaceholder ? QString() : CompInfoQ(name));
    int canton = ini.ReadInteger("Data", "cbbCantonCode", 1);
    if (canton > 0 && canton < cbbCantonCode->count()) cbbCantonCode->setCurrentIndex(canton);
    int hy = ini.ReadInteger("Data", "cmbHyList", 0);
    if (hy >= 0 && hy < cmbHyList->count()) cmbHyList->setCurrentIndex(hy);
    if (ShowNsrlb && !OnlyShowFDDBR) {
        std::string sf = ini.ReadString("Data", "radioNsrSF", "");
        if (sf == "1") rbXgmnsr->setChecked(true);
        if (sf == "2") rbYbnsr->setChecked(true);
    }
}

void Tframe_CompInfo::WriteFirstRegFile() {
    winsys::ForceDirectories(basalt::GetAppPath() + "Data");
    winsys::IniFile ini(FirstRegFile());
    ini.EraseSection("Data");
    ini.WriteString("Data", "edtNsrsbh", CompInfoS(edtNsrsbh->text()));
    ini.WriteString("Data", "edtNsrmc", CompInfoS(edtNsrmc->text()));
    ini.WriteInteger("Data", "cbbCantonCode", cbbCantonCode->currentIndex());
    ini.WriteInteger("Data", "cmbHyList", cmbHyList->currentIndex());
    if (ShowNsrlb && !OnlyShowFDDBR && (rbXgmnsr->isChecked() || rbYbnsr->isChecked()))
        ini.WriteString("Data", "radioNsrSF", rbXgmnsr->isChecked() ? "1" : "2");
}

std::string Tframe_CompInfo::GetCantonCode() const {
    int i = cbbCantonCode->currentIndex();
    if (i < 0 || i >= static_cast<int>(cantons_.size())) return {};
    return CantonCodeOf(cantons_[i], 6);
}

bool Tframe_CompInfo::IsLeafCanton() const { return keelhub::IsLeafCanton(cantons_, cbbCantonCode->currentIndex()); }

bool Tframe_CompInfo::CheckData(std::string& message) {
    CloseFillHint();
    auto fail = [&](const char* text, QWidget* focus) {
        message = text;
        if (focus) focus->setFocus();
        return false;
    };
    const std::string nsrsbh = winsys::Trim(CompInfoS(edtNsrsbh->text()));
    if (nsrsbh.empty()) return fail("纳税人识别号不能为空！", edtNsrsbh);
    if (!pnlNameRegion->isHidden()) {
        const std::string name = NameText();
        if (name.empty()) return fail("单位名称不能为空！", edtNsrmc);
        if (name == kGuideNamePlaceholder) return fail("请填写单位名称！", edtNsrmc);
        const int limit = GuideParamInt(basalt::GetSysConfigParam("SysCofig", "qymclength", "200"), 200);
        if (CompInfoUtf16Length(name) > limit) return fail("单位名称太长！", edtNsrmc);
        if (GetCantonCode().empty()) return fail("行政区划代码不能为空！", cbbCantonCode);
        if (MustLeafXzqh && !IsLeafCanton()) return fail("行政区划代码必须精确到地市县级！", cbbCantonCode);
    }
    if (!pnlIndustry->isHidden() && cmbHyList->currentIndex() <= 0) return fail("请选择所属行业！", cmbHyList);
    if (ShowNsrlb && !OnlyShowFDDBR && !rbXgmnsr->isChecked() && !rbYbnsr->isChecked())
        return fail("请选择您的纳税人身份！", rbXgmnsr);
    if ((ShowNsrlb || OnlyShowFDDBR) && winsys::Trim(CompInfoS(edtFddbr->text())).empty())
        return fail("法定代表人名称不能为空！", edtFddbr);
    if (!GetQyidByNsrsbh(nsrsbh, false).empty()) return fail("纳税人识别号已存在！", edtNsrsbh);
    if (!edtAppPwd->isHidden()) {
        if (edtAppPwd->text().isEmpty()) return fail("请输入APP初始密码！", edtAppPwd);
        if (edtAppPwd->text().size() != 6) return fail("APP初始密码必须为6位数字！", edtAppPwd);
    }
    message.clear();
    return true;
}

bool Tframe_CompInfo::SaveData(std::string& message) {
    const bool deferred = Params.GuideType == 0 && Params.Edition != "10" && Params.RegGuideMode == 1;
    return SaveCompany(message, deferred);
}

void Tframe_CompInfo::DeleteRegisteredCompany() {
    TUnitInfo& c = RegInfo->Reg.Company;
    if (!c.QYID.empty() && !DeleteCompany(c.QYID, true, true, true))
        basalt::WriteDebugLog("[Tframe_CompInfo]删除向导已登记的企业失败：" + c.QYID);
    c.QYID.clear();
    c.QYSBH.clear();
    c.QYMC.clear();
    c.SSSWJG.clear();
    c.HYDM.clear();
    c.HYMC.clear();
}

bool Tframe_CompInfo::SaveCompany(std::string& message, bool deferred) {
    message.clear();
    // Only this save's answer decides whether the page stays: a 是 to an
    // earlier company must not keep the guide here after a 否.
    StayOnPage = false;
    if (Params.GuideType == 0) WriteFirstRegFile();
    std::string nsrsbh = winsys::Trim(CompInfoS(edtNsrsbh->text()));
    const bool hasLower = std::any_of(nsrsbh.begin(), nsrsbh.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
    if (hasLower && basalt::GetSysConfigParam("SysCofig", "needupperchar", "1") != "0") {
        std::string ask = basalt::GetSysConfigParam(
            "SysCofig", "uppermsg",
            "您的税号中含有小写字母，需要将小写字母转化为大写吗？\r按是，系统自动将小写字母转化为大写。\r按否，系统以小写字母进行开通。");
        if (GuideConfirm(winsys::ReplaceAll(ask, "\r", "\r\n"))) {
            nsrsbh = winsys::AsciiUpper(nsrsbh);
            // The field shows the number as it is stored.
            edtNsrsbh->setText(QString::fromStdString(nsrsbh));
        }
    }
    // The company this page registered before the user came back.
    if (!RegInfo->Reg.Company.QYID.empty()) DeleteRegisteredCompany();

    TUnitInfo& c = RegInfo->Reg.Company;
    c.QYSBH = nsrsbh;
    c.QYMC = NameText() == kGuideNamePlaceholder ? std::string() : NameText();
    c.XZQHDM = GetCantonCode();
    if (!pnlIndustry->isHidden() && cmbHyList->currentIndex() > 0 &&
        cmbHyList->currentIndex() < static_cast<int>(industries_.size())) {
        c.HYDM = industries_[cmbHyList->currentIndex()].code;
        c.HYMC = industries_[cmbHyList->currentIndex()].name;
    }
    // Another record under this tax number is never replaced.
    if (!GetQyidByNsrsbh(nsrsbh, false).empty()) {
        message = "纳税人识别号已存在！";
        return false;
    }
    if (!deferred) {
        portal::TDataVO* company = basalt::GetCompanyInfoVO();
        if (Params.Edition == "50" && RegInfo->Reg.TaxPerson.userID.empty() && company) {
            if (auto* personal = company->getObjectAs<TBaseAgencyMgr>("GRDLXX")) {
                RegInfo->Reg.TaxPerson.userID = personal->GetID();
                RegInfo->Reg.TaxPerson.mobile = personal->GetPhone();
            }
        }
        if (Params.Edition == "100" && RegInfo->Reg.Agency.QYID.empty() && company) {
            if (auto* agency = company->getObjectAs<TBaseAgencyMgr>("DLJGXX")) {
                RegInfo->Reg.Agency.QYID = agency->GetID();
                RegInfo->Reg.Agency.QYSBH = agency->GetCode();
            }
        }
    }
    if (!CanAddCompany()) return false;
    if (deferred) {
        FinishAfterPage = false;
        return true;
    }

    std::string params = portal::SetFuncParamsValue("", "hydldm", c.HYDM);
    params = portal::SetFuncParamsValue(params, "hymc", c.HYMC);
    TRegisterKind kind = TRegisterKind::Company;
    if (Params.Edition == "50") {
        kind = TRegisterKind::AccountCompany;
        params = portal::SetFuncParamsValue(params, "userID", RegInfo->Reg.TaxPerson.userID);
    } else if (Params.Edition == "100") {
        kind = TRegisterKind::AgentCompany;
        params = portal::SetFuncParamsValue(params, "agentid", RegInfo->Reg.Agency.QYID);
    }
    TCompanyMgr mgr;
    TUnitInfo unit = c;
    unit.QYID.clear();
    if (!mgr.RegisterUnit(kind, unit, params, true)) {
        message = portal::GetFuncParamsValue(params, "ResultMsgStr");
        if (message.empty()) message = mgr.ErrorText();
        if (message.empty()) message = "单位基本信息写入数据库失败，请检查所填单位信息数据是否正确！";
        return false;
    }
    c.QYID = unit.QYID;
    if (ShowNsrlb || OnlyShowFDDBR) SetCompanyBsyOfficePhone(c.QYID, winsys::Trim(CompInfoS(edtFddbr->text())));

    if (Params.Edition == "50") {
        std::string apps = "00001";
        if (!pnlApp->isHidden() && chkKTZT->isChecked()) apps += "|00002";
        if (!pnlJSSJXX->isHidden() && chkJSSJXX->isChecked()) apps += "|00003";
        std::string p = portal::SetFuncParamsValue("", "userID", RegInfo->Reg.TaxPerson.userID);
        p = portal::SetFuncParamsValue(p, "qyid", c.QYID);
        p = portal::SetFuncParamsValue(p, "appIdList", apps);
        Account().BatchAccountAppUpdate(p);
        if (!pnlApp->isHidden() && chkKTZT->isChecked() && !edtAppPwd->isHidden()) {
            // The peer takes the bare digest; it is only sent, never kept or logged.
            std::string digest;
            Account().GetMD5Str(CompInfoS(edtAppPwd->text()), digest);
            std::string z = portal::SetFuncParamsValue("", "userID", RegInfo->Reg.TaxPerson.userID);
            z = portal::SetFuncParamsValue(z, "qyid", c.QYID);
            z = portal::SetFuncParamsValue(z, "ZTPassword", digest);
            Account().SetZTPassword(z);
        }
    }
    if (Params.GuideType != 0 || Params.RegGuideMode != 1) {
        if (AskAddAnother()) {
            StayOnPage = true;
            ClearForNextCompany();
            return true;
        }
    }
    if (Params.Edition == "10" && !Params.NetworkUnavailable) {
        const bool synced = SyncCompanyUsersFromServer(c.QYSBH, "");
        if (Params.RegGuideMode == 1)
            RegInfo->UsersSynced = synced;
        else
            FinishAfterPage = synced;
    }
    if (Params.RegGuideMode == 0) std::filesystem::remove(winsys::ToNativePath(FirstRegFile()));
    return true;
}

bool Tframe_CompInfo::CanAddCompany() {
    const std::string funcCode = CompInfoMicroParam("CheckAddCompanyFuncCode", "");
    if (funcCode.empty()) return true;
    std::string p = portal::SetFuncParamsValue("", "nsrsbh", winsys::Trim(CompInfoS(edtNsrsbh->text())));
    p = portal::SetFuncParamsValue(p, "nsrmc", NameText());
    p = portal::SetFuncParamsValue(p, "fddbrmc", winsys::Trim(CompInfoS(edtFddbr->text())));
    p = portal::SetFuncParamsValue(p, "isxgmnsr", rbXgmnsr->isChecked() ? "true" : "false");
    p = portal::SetFuncParamsValue(p, "xzqh", GetCantonCode());
    std::vector<char> buffer(portal::kExportBufferSize, '\0');
    if (p.size() + 1 > buffer.size()) return false;
    std::copy(p.begin(), p.end(), buffer.begin());
    const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
    if (basalt::ExecuteFuncEx(mp ? mp->appCode : std::string(), funcCode, buffer.data(), buffer.size()) != 0) {
        basalt::WriteDebugLog("[Tframe_CompInfo.CanAddCompany]执行功能失败：" + funcCode);
        return false;
    }
    const std::string reply(buffer.data());
    if (portal::GetFuncParamsValue(reply, "ReturnCode") == "0") return true;
    std::string msg = portal::GetFuncParamsValue(reply, "ResultMsgStr");
    if (msg.empty())
        msg = CompInfoMicroParam("CheckAddCompanyCheckErrMsg", "企业信息校验不通过，请确认所填信息正确后重试!");
    GuideInfoBox(msg);
    return false;
}

bool Tframe_CompInfo::AskAddAnother() {
    if (Params.Edition == "10") return false;
    // Yes keeps the page for the next company in every edition that asks:
    // a Yes that ended the guide would lose the number typed next.
    return GuideConfirm("企业已经添加成功，您还要继续添加企业吗？");
}

void Tframe_CompInfo::ClearForNextCompany() {
    edtNsrsbh->clear();
    edtNsrmc->clear();
    chkKTZT->setChecked(false);
    chkJSSJXX->setChecked(false);
    edtNsrsbh->setFocus();
    TUnitInfo& c = RegInfo->Reg.Company;
    c.QYID.clear();
    c.QYSBH.clear();
    c.QYMC.clear();
    c.QYLX.clear();
    c.XZQHDM.clear();
    c.ZCDZ.clear();
    c.SSSWJG.clear();
    edtFddbr->clear();
    rbXgmnsr->setAutoExclusive(false);
    rbYbnsr->setAutoExclusive(false);
    rbXgmnsr->setChecked(false);
    rbYbnsr->setChecked(false);
    rbXgmnsr->setAutoExclusive(true);
    rbYbnsr->setAutoExclusive(true);
    UpdateAppPwdVisible();
}

bool Tframe_CompInfo::UndoData(std::string& message) {
    // Only the company this page registered is removed: a company that was
    // already there under the same tax number is not this guide's to delete.
    DeleteRegisteredCompany();
    message.clear();
    return true;
}

}  // namespace keelhub
