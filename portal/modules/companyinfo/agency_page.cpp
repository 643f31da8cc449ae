// The agency settings page (see agency_page.h).
#include "portal/modules/companyinfo/agency_page.h"

#include <QLabel>
#include <QRegularExpressionValidator>
#include <QShowEvent>

#include "contracts/values/data_vo.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "platform/winsys/waiting.h"
#include "portal/modules/admin/admin_common.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_list_mgr.h"
#include "portal/modules/company/company_mgr_internal.h"
#include "portal/modules/proc/shell_window.h"
#include "portal/modules/companyinfo/companyinfo_common.h"

namespace keelhub {

namespace {

QLineEdit* AgencyField(QWidget* page, int row, const char* caption, const char* name, bool required) {
    return PageField(page, row, caption, name, required, 110, 300);
}

}  // namespace

TfrmGljgsz::TfrmGljgsz(QWidget* parent) : TAdminPage(parent) {
    setObjectName("frmGljgsz");
    setWindowTitle(QString::fromUtf8("代理机构设置"));
    resize(560, 400);
    tbtnSave = AddToolButton("保存", 8);
    tbtnSave->setObjectName("tbtnSave");
    tbtnClose = AddToolButton("关闭(&X)", 84);
    tbtnClose->setObjectName("tbtnClose");
    connect(tbtnSave, &QPushButton::clicked, this, [this] { tbtnSaveClick(); });
    connect(tbtnClose, &QPushButton::clicked, this, [this] { close(); });
    auto* page = new QWidget(pnlClient);
    page->setObjectName("tsAgency");
    page->setGeometry(0, 0, 540, 360);
    auto* caption = new QLabel(QString::fromUtf8("代理机构信息"), page);
    caption->setGeometry(20, 4, 200, 20);
    auto* heading = new QLabel(QString::fromUtf8("请如实填写代理机构的信息，这些信息将有助于更好为您服务。"), page);
    heading->setGeometry(20, 26, 500, 24);
    edtAgentCode = AgencyField(page, 0, "代理机构代码：", "edtAgentCode", true);
    edtAgentName = AgencyField(page, 1, "代理机构名称：", "edtAgentName", true);
    edtTaxAuthorities = AgencyField(page, 2, "所属税务机关：", "edtTaxAuthorities", false);
    edtLegalRepresentative = AgencyField(page, 3, "业务负责人：", "edtLegalRepresentative", false);
    edtPhone = AgencyField(page, 4, "电话号码：", "edtPhone", false);
    edtPhone->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9-]*"), edtPhone));
    edtPostCode = AgencyField(page, 5, "邮政编码：", "edtPostCode", false);
    edtPostCode->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edtPostCode));
    edtAddr = AgencyField(page, 6, "营业地址：", "edtAddr", false);
    edtCount = AgencyField(page, 7, "户数：", "edtCount", false);
    edtCount->setReadOnly(true);
    for (QLineEdit* e : {edtAgentCode, edtAgentName, edtTaxAuthorities, edtLegalRepresentative, edtPhone, edtPostCode,
                         edtAddr})
        connect(e, &QLineEdit::returnPressed, this, [this] { tbtnSaveClick(); });

    ReadAgency();
}

void TfrmGljgsz::ReadAgency() {
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    if (company) agency_ = company->getObjectAs<TBaseAgencyMgr>("DLJGXX");
    // The agency and its companies as the account service holds them now
    // (another computer may have added a company, or renamed the agency),
    // read on a worker into an object of its own: a server that does not
    // answer holds the page up to its time-out once and is named.
    const std::string known = agency_ ? agency_->GetID() : std::string();
    const std::string mainID = basalt::GetUserInfoVO()->getStringParameter("MAINID", "");
    std::unique_ptr<TAgentImp> fresh;
    bool read = false, counted = false;
    int count = 0;
    std::string error;
    winsys::RunWaiting("正在读取代理机构信息，请稍候……", [&](const std::atomic<bool>&) {
        std::string id = !known.empty() ? known : mainID;
        if (id.empty() && !FirstAgencyID(id, error)) return;
        fresh = std::make_unique<TAgentImp>(id);
        read = fresh->Loaded();
        if (!read) {
            error = fresh->ErrorText();
            return;
        }
        counted = fresh->ReadCompanyCount(count, error);
    });
    if (!read) {
        basalt::InfoMsgBox("取代理机构信息出错！" + (error.empty() ? std::string() : "\r\n" + error), kAdminErrorStyle);
        return;
    }
    if (agency_) {
        CopyAgencyFields(*fresh, *agency_);
    } else if (company) {
        // The first session after the agency's guide has no agency object
        // yet: the one just read becomes the company bag's.
        agency_ = fresh.get();
        company->setObjectParameter("DLJGXX", fresh.get());
        company->setStringParameter("DLQYSBH", fresh->GetCode());
        basalt::GetMainFrameDataVO()->setStringParameter("DLQYSBH", fresh->GetCode());
        KeepCompanyBagObject(std::move(fresh));
    }
    if (!agency_) return;
    edtAgentCode->setText(QString::fromStdString(agency_->GetCode()));
    edtAgentName->setText(QString::fromStdString(agency_->GetName()));
    edtTaxAuthorities->setText(QString::fromStdString(agency_->GetTaxOffice()));
    edtLegalRepresentative->setText(QString::fromStdString(agency_->GetLegalPerson()));
    edtPhone->setText(QString::fromStdString(agency_->GetPhone()));
    edtPostCode->setText(QString::fromStdString(agency_->GetPostCode()));
    edtAddr->setText(QString::fromStdString(agency_->GetAddress()));
    if (counted)
        edtCount->setText(QString::number(count));
    else
        basalt::InfoMsgBox("取代理机构户数出错！" + (error.empty() ? std::string() : "\r\n" + error),
                           kAdminErrorStyle);
}

void TfrmGljgsz::showEvent(QShowEvent* e) {
    TAdminPage::showEvent(e);
    edtAgentCode->setFocus();
}

bool TfrmGljgsz::tbtnSaveClick() {
    auto refuse = [](QLineEdit* e, const char* text) {
        basalt::InfoMsgBox(text);
        e->setFocus();
        return false;
    };
    auto trimmed = [](const QLineEdit* e) { return winsys::Trim(e->text().toStdString()); };
    if (trimmed(edtAgentCode).empty()) return refuse(edtAgentCode, "代理机构代码不能为空！");
    if (trimmed(edtAgentName).empty()) return refuse(edtAgentName, "代理机构名称不能为空！");
    const QString post = QString::fromStdString(trimmed(edtPostCode));
    if (!post.isEmpty() && post.size() != 6) return refuse(edtPostCode, "邮政编码必须等于六位！");
    if (!agency_) {
        basalt::InfoMsgBox("代理机构信息设置失败！");
        return false;
    }
    agency_->SetCode(edtAgentCode->text().toStdString());
    agency_->SetName(edtAgentName->text().toStdString());
    agency_->SetTaxOffice(edtTaxAuthorities->text().toStdString());
    agency_->SetLegalPerson(edtLegalRepresentative->text().toStdString());
    agency_->SetPhone(edtPhone->text().toStdString());
    agency_->SetPostCode(edtPostCode->text().toStdString());
    agency_->SetAddress(edtAddr->text().toStdString());
    // The account service may lie on the office's server: the save waits
    // on a worker, and a refusal says why.
    bool saved = false;
    winsys::RunWaiting("正在保存代理机构信息，请稍候……", [&](const std::atomic<bool>&) { saved = agency_->Save(); });
    // The status line names the agency as saved.
    portal::DLLSendMsg(kRefreshStatusBarMsg);
    if (saved) {
        basalt::InfoMsgBox("代理机构信息设置成功！");
        return true;
    }
    const auto* impl = dynamic_cast<const TBaseAgencyMgrImpl*>(agency_);
    const std::string reason = impl ? impl->ErrorText() : std::string();
    basalt::InfoMsgBox("代理机构信息设置失败！" + (reason.empty() ? std::string() : "\r\n" + reason), kAdminErrorStyle);
    return false;
}

TfrmGljgsz* CreateAgencyPage() {
    auto* page = new TfrmGljgsz();
    page->CompleteConstruction();
    return page;
}

}  // namespace keelhub
