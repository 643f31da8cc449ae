// The agency page of the guide: set-up from the region file, the agency the
// account service already lists, the checks and the registration.
#include "portal/modules/guide/guide_agent_info.h"

#include <QFont>
#include <QLabel>
#include <QRegularExpressionValidator>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/guide/guide_lists.h"

namespace keelhub {
namespace {

QLabel* AgentLabel(QWidget* parent, const char* text, int y) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(20, y, 110, 24);
    return l;
}

}  // namespace

TAgentInfo::TAgentInfo(QWidget* owner, TGuideRecord* regInfo, const TConrtolParams& params, TGuideInfo* guideInfo,
                       std::shared_ptr<IOrvixAccountInterFace> account)
    : TBaseGuideFrame(owner, regInfo, params, guideInfo, std::move(account)) {
    setObjectName("AgentInfo");
    resize(656, 346);
    AgentLabel(this, "代理机构代码：", 20);
    edtAgentCode = new QLineEdit(this);
    edtAgentCode->setObjectName("edtAgentCode");
    edtAgentCode->setGeometry(135, 20, 260, 28);
    edtAgentCode->setMaxLength(25);
    QFont bold = edtAgentCode->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    edtAgentCode->setFont(bold);
    edtAgentCode->setValidator(new QRegularExpressionValidator(QRegularExpression("[-0-9@-Za-z]*"), edtAgentCode));
    btnCodeHint = new QPushButton("?", this);
    btnCodeHint->setGeometry(400, 22, 24, 24);
    // A mouse aid: Tab goes from the code straight on to the name.
    btnCodeHint->setFocusPolicy(Qt::NoFocus);
    auto hint = [this] {
        ShowFillHint(btnCodeHint, "代理机构代码由软件开发商提供。\r\n若有问题请咨询" +
                                      basalt::GetSysConfigParam("SysCofig", "ContactTel", "——"));
    };
    connect(btnCodeHint, &QPushButton::clicked, this, hint);
    connect(edtAgentCode, &QLineEdit::editingFinished, this, [] { CloseFillHint(); });
    connect(edtAgentCode, &QLineEdit::textEdited, this, [hint](const QString& text) {
        if (text.size() == 1) hint();
    });
    AgentLabel(this, "代理机构名称：", 60);
    edtAgentName = new QLineEdit(this);
    edtAgentName->setObjectName("edtAgentName");
    edtAgentName->setGeometry(135, 60, 260, 28);
    edtAgentName->setMaxLength(200);
    edtAgentName->setPlaceholderText(QString::fromUtf8(kGuideAgencyPlaceholder));
    lblCantonCode = AgentLabel(this, "行政区划：", 100);
    lblCantonCode->setObjectName("lblCantonCode");
    cbbCantonCode = new QComboBox(this);
    cbbCantonCode->setObjectName("cbbCantonCode");
    cbbCantonCode->setGeometry(135, 100, 260, 28);
    cbbCantonCode->setMaxVisibleItems(20);
}

void TAgentInfo::InitFrame() {
    cantons_ = LoadCantonLines(basalt::GetAppPath() + "AppComs/Dmzd/CantonCode.dat",
                               basalt::GetOrvixStaticParam("Areacode", ""));
    cantons_.insert(cantons_.begin(), "请选择主管税务机关所在地");
    cbbCantonCode->clear();
    for (const std::string& line : cantons_) cbbCantonCode->addItem(QString::fromStdString(line));
    cbbCantonCode->setCurrentIndex(0);
    cbbCantonCode->setVisible(Params.DisplayXzqh);
    lblCantonCode->setVisible(Params.DisplayXzqh);   // no caption over an empty row
    const std::string preset = GetStaticAreaCode();
    int at = FindLineContaining(cantons_, preset);
    if (at > 0) cbbCantonCode->setCurrentIndex(at);
}

void TAgentInfo::LoadData() {
    edtAgentCode->clear();
    const portal::TDataVO* frame = basalt::GetMainFrameDataVO();
    const std::string code = frame ? frame->getStringParameter("DLCS_DLJG", "") : std::string();
    if (!code.empty()) {
        edtAgentCode->setText(QString::fromStdString(code));
        const std::string name = frame->getStringParameter("DLCS_DLJGMC", "");
        if (!name.empty()) edtAgentName->setText(QString::fromStdString(name));
        return;
    }
    TUnitInfo& agency = RegInfo->Reg.Agency;
    if (LoadFirstAgencyInfo(agency)) {
        edtAgentCode->setText(QString::fromStdString(agency.QYSBH));
        edtAgentName->setText(QString::fromStdString(agency.QYMC));
        int at = FindLineContaining(cantons_, agency.XZQHDM);
        if (at > 0) cbbCantonCode->setCurrentIndex(at);
    }
}

std::string TAgentInfo::GetCantonCode() const {
    int i = cbbCantonCode->currentIndex();
    if (i <= 0 || i >= static_cast<int>(cantons_.size())) return {};
    return CantonCodeOf(cantons_[i], 4);
}

bool TAgentInfo::CheckData(std::string& message) {
    CloseFillHint();
    auto fail = [&](const char* text, QWidget* focus) {
        message = text;
        focus->setFocus();
        return false;
    };
    if (edtAgentCode->text().trimmed().isEmpty()) return fail("代理机构代码不能为空！", edtAgentCode);
    const std::string name = winsys::Trim(edtAgentName->text().toStdString());
    if (name.empty()) return fail("代理机构名称不能为空！", edtAgentName);
    if (name == kGuideAgencyPlaceholder) return fail("请填写代理机构名称！", edtAgentName);
    if (!cbbCantonCode->isHidden() && GetCantonCode().empty()) return fail("行政区划代码不能为空！", cbbCantonCode);
    message.clear();
    return true;
}

bool TAgentInfo::SaveData(std::string& message) {
    message.clear();
    TUnitInfo& agency = RegInfo->Reg.Agency;
    // The agency the account service already lists for this operator is the
    // one this page shows: saving it again keeps it.
    const std::string code = winsys::Trim(edtAgentCode->text().toStdString());
    const std::string existing = GetQyidByNsrsbh(code, true);
    if (!existing.empty()) {
        if (existing != agency.QYID) {
            message = "代理机构代码[" + code + "]已存在！";
            return false;
        }
    }
    agency.QYSBH = code;
    agency.QYMC = winsys::Trim(edtAgentName->text().toStdString());
    agency.XZQHDM = winsys::Trim(GetCantonCode());
    if (!existing.empty()) {
        if (portal::TDataVO* user = basalt::GetUserInfoVO()) user->setStringParameter("MainID", agency.QYID);
        return true;
    }
    TCompanyMgr mgr;
    TUnitInfo unit = agency;
    unit.QYID.clear();
    std::string params;
    if (!mgr.RegisterUnit(TRegisterKind::Agent, unit, params, true)) {
        message = portal::GetFuncParamsValue(params, "ResultMsgStr");
        if (message.empty()) message = mgr.ErrorText();
        if (message.empty()) message = "代理机构信息写入数据库失败，请检查所填代理机构信息数据是否正确！";
        return false;
    }
    agency.QYID = unit.QYID;
    registeredHere_ = true;
    if (portal::TDataVO* user = basalt::GetUserInfoVO()) user->setStringParameter("MainID", agency.QYID);
    return true;
}

bool TAgentInfo::UndoData(std::string& message) {
    // Only the agency this page registered is removed.
    TUnitInfo& agency = RegInfo->Reg.Agency;
    if (registeredHere_ && !agency.QYID.empty()) {
        if (!DeleteCompany(agency.QYID, true, true, true))
            basalt::WriteDebugLog("[TAgentInfo]删除向导已登记的代理机构失败：" + agency.QYID);
        agency.QYID.clear();
        registeredHere_ = false;
    }
    message.clear();
    return true;
}

}  // namespace keelhub
