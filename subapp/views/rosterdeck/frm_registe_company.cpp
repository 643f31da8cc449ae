// The registration wizard.
#include "subapp/views/rosterdeck/frm_registe_company.h"

#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <exception>

#include "platform/basalt/runtime.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/form_parts.h"
#include "subapp/views/rosterdeck/frame_base_info.h"
#include "subapp/views/rosterdeck/frame_tax_steps.h"
#include "subapp/views/rosterdeck/ref_object.h"
#include "subapp/views/rosterdeck/registe_steps.h"

namespace rosterdeck {

TFrameRegBase* NewRegStep(const std::string& frame, QWidget* owner) {
    if (frame == "TFrameBaseInfo_STD") return new TFrameBaseInfo_STD(owner);
    if (frame == "TframeBaseInfo_SH") return new TframeBaseInfo_SH(owner);
    if (frame == "TframeBaseInfo_ZJ") return new TframeBaseInfo_ZJ(owner);
    if (frame == "TframeBaseInfo_SBMM") return new TframeBaseInfo_SBMM(owner);
    if (frame == "TframeTaxInfo") return new TframeTaxInfo(owner);
    if (frame == "TframeTaxorCollect") return new TframeTaxorCollect(owner);
    if (frame == "TframePWDSet") return new TframePWDSet(owner);
    if (frame == "TframeDBBackup") return new TframeDBBackup(owner);
    return nullptr;
}

TFrmRegisteCompany::TFrmRegisteCompany(QWidget* owner) : Tfrm_DKDJCustomDlg(owner) {
    setObjectName(QStringLiteral("FrmRegisteCompany"));
    setWindowTitle(QStringLiteral("初始化向导"));
    // The wizard draws its own head.
    pnl_Titile->hide();
    pnl_bottom->hide();
    SetClientSize(859, 539);
    RealignBody();
    QWidget* body = pnl_client;
    body->setStyleSheet(QStringLiteral("QWidget#pnlFrame { background: white; border: 1px solid black; }"));
    auto* frame = new QWidget(body);
    frame->setObjectName(QStringLiteral("pnlFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setGeometry(0, 0, 859, 539);

    pnlHeader = new QWidget(frame);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->setGeometry(2, 2, 855, 65);
    lbl1 = parts::Label(pnlHeader, "lbl1", QStringLiteral("欢迎进入Tessaline，初次使用请按本向导操作"), QRect(20, 20, 600, 24));
    lbl1->setFont(kit::MakeFont("微软雅黑", 14, true, true));
    lbl_NetConfig = parts::Label(pnlHeader, "lbl_NetConfig", QStringLiteral("<a href=\"#\" style=\"color:#909090\">网络设置</a>"),
                          QRect(730, 22, 70, 22));
    img_Close = parts::Label(pnlHeader, "img_Close", QStringLiteral("×"), QRect(815, 8, 24, 24));
    img_Close->setAlignment(Qt::AlignCenter);
    img_Close->setStyleSheet(QStringLiteral("color: #606060; font-size: 18px;"));
    img_Close->setCursor(Qt::PointingHandCursor);
    img_Close->installEventFilter(this);
    pnlHeader->installEventFilter(this);

    pnlprocedure = new QWidget(frame);
    pnlprocedure->setObjectName(QStringLiteral("pnlprocedure"));
    pnlprocedure->setGeometry(2, 67, 855, 104);
    imgProcedure = new QLabel(pnlprocedure);
    imgProcedure->setObjectName(QStringLiteral("imgProcedure"));
    imgProcedure->setGeometry(0, 0, 855, 104);
    lblTaxInfo = parts::Label(pnlprocedure, "lblTaxInfo", QStringLiteral("获取办税基础信息"), QRect(20, 40, 400, 30), true);
    lblTaxInfo->hide();

    pgcStep = new QStackedWidget(frame);
    pgcStep->setObjectName(QStringLiteral("pgcStep"));
    pgcStep->setGeometry(2, 171, TFrameRegBase::kWidth, TFrameRegBase::kHeight);
    for (int i = 1; i <= 5; ++i) {
        auto* sheet = new QWidget();
        sheet->setObjectName(QStringLiteral("tsStep%1").arg(i));
        pgcStep->addWidget(sheet);
    }
    pnlStep1 = new QWidget(pgcStep->widget(0));
    pnlStep1->setObjectName(QStringLiteral("pnlStep1"));
    pnlStep1->setGeometry(0, 0, TFrameRegBase::kWidth, TFrameRegBase::kHeight);
    pgcStep->setCurrentIndex(0);

    pnlBottom = new QWidget(frame);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(2, 478, 855, 58);
    btnNext = parts::Button(pnlBottom, "btnNext", QStringLiteral("下一步"), QRect(362, 8, 130, 42));
    pnlNotRegBottom = parts::Picture(frame, "pnlNotRegBottom", QRect(2, 536, 855, 1), vcl::ToQColor(0xF8F3EF));

    btnNext->OnClick = [this](QObject*) { btnNextClick(); };
    connect(lbl_NetConfig, &QLabel::linkActivated, this, [this] { lbl_NetConfigClick(); });
}

TFrmRegisteCompany::~TFrmRegisteCompany() = default;

void TFrmRegisteCompany::FormShow() {
    Tfrm_DKDJCustomDlg::FormShow();
    basalt::CloseSplash();
    closed_ = false;
    try {
        std::string area = globalvars::GetPlatformManager()->GetCurrentXZQHDM();
        if (area.rfind("50", 0) == 0 && HasRegionalProduct())
            lbl1->setText(QStringLiteral("欢迎进入Veltrane，初次使用请按本向导操作"));
        else if (area.rfind("65", 0) == 0)
            lbl1->setText(QStringLiteral("欢迎进入Tessaline"));
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmRegisteCompany.FormShow]") + e.what());
    }
    InitProcedureView();
    if (flow_) DrawFlow(1);
    activateWindow();
}

bool TFrmRegisteCompany::HasRegionalProduct() {
    auto pm = globalvars::GetPlatformManager();
    for (auto& code : pm->GetSubAppCodes())
        if (pm->GetSubAppProductCode(code) == "07570100010000") return true;
    return false;
}

QSize TFrmRegisteCompany::GetProcedureSize() const { return imgProcedure->size(); }

void TFrmRegisteCompany::DrawFlow(unsigned current) {
    QImage picture(GetProcedureSize(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    flow_->LocateFlow(&picture, current, picture.width(), picture.height());
    imgProcedure->setPixmap(QPixmap::fromImage(picture));
}

void TFrmRegisteCompany::InitProcedureView() {
    if (!steps_.empty()) return;
    svcbase::MethodTrace t("TFrmRegisteCompany.InitProcedureView");
    try {
        auto config = globalvars::GetSysConfig();
        bool ledgerdock = config->GetIsLogInByLedgerdock();
        imgProcedure->setVisible(!ledgerdock);
        auto steps = WizardSteps(globalvars::GetPlatformManager()->GetCurrentXZQHDM(), ledgerdock,
                                 config->GetisRegCheckSBMM(), config->GetSFQYZDBF());
        if (ledgerdock) lblTaxInfo->show();
        QStringList captions;
        for (auto& s : steps) {
            AddStep(NewRegStep(s.frame, this));
            captions << parts::Q(s.caption);
        }
        if (!ledgerdock) flow_ = std::make_unique<TProcedureFlow>(static_cast<uint8_t>(steps_.size()), captions);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmRegisteCompany.InitProcedureView]") + e.what());
    }
}

void TFrmRegisteCompany::InitRegisteStepUI(const TRegisteStepPlan& plan) {
    for (auto& frame : plan.steps) AddStep(NewRegStep(frame, this));
    if (plan.taxInfoOnly) {
        lblTaxInfo->show();
        pgcStep->setCurrentIndex(3);
    }
}

void TFrmRegisteCompany::ShowStep(TFrameRegBase* frame) {
    frame->LoadInfo();
    QWidget* field = frame->focusWidget();   // the field LoadInfo chose
    frame->setParent(pnlStep1);
    frame->move(0, 0);
    frame->show();
    // Moving the step into the panel dropped that choice, and a wizard that
    // is only now showing gives its focus away when it is activated: the
    // field takes it once the step stands in the shown wizard.
    if (field) QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
}

void TFrmRegisteCompany::AddStep(TFrameRegBase* frame) {
    if (!frame) return;
    try {
        steps_.push_back(frame);
        connect(frame, &TFrameRegBase::CompanyRegistered, this,
                [this](svc::IKjywrInfo* company) { company_ = svc::Ref<svc::IKjywrInfo>(company); });
        if (steps_.size() == 1) {
            current_ = frame;
            ShowStep(frame);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmRegisteCompany.AddStep]") + e.what());
    }
}

void TFrmRegisteCompany::btnNextClick() {
    btnNext->setEnabled(false);
    try {
        NextStep();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmRegisteCompany.NextStep]") + e.what());
    }
    btnNext->setEnabled(true);
}

void TFrmRegisteCompany::NextStep() {
    if (steps_.empty()) return;
    if (stepIndex_ >= StepCount()) stepIndex_ = StepCount() - 1;
    current_ = steps_[static_cast<size_t>(stepIndex_)];
    if (!current_ || !current_->SaveInfo()) return;
    if (stepIndex_ == StepCount() - 1) {
        done(QDialog::Accepted);
        return;
    }
    ++stepIndex_;
    // After the first completed step the wizard can no longer be left.
    lbl_NetConfig->hide();
    img_Close->hide();
    if (imgProcedure->isVisible() && flow_) {
        imgProcedure->clear();
        DrawFlow(static_cast<unsigned>(stepIndex_ + 1));
    }
    // The step done leaves the panel and stays with the wizard.
    current_->hide();
    current_->setParent(this);
    current_ = steps_[static_cast<size_t>(stepIndex_)];
    ShowStep(current_);
    if (stepIndex_ == StepCount() - 1) {
        std::string images = winsys::IncludeTrailingSlash(globalvars::GetSubAppInfo()->GetImagesPath());
        QString picture = parts::Q(winsys::ToNativePath(images + "BeginAPP.png"));
        if (!images.empty() && QFile::exists(picture)) btnNext->SetGlyph(QImage(picture));
    }
}

void TFrmRegisteCompany::img_CloseClick() {
    int answer = globalvars::GetUIService()->ShowQuestion("软件设置还未完成，是否确认要退出系统？", svc::kQuestionYesNo);
    if (answer != svc::kAnswerYes) return;
    leaving_ = true;
    done(QDialog::Rejected);
}

void TFrmRegisteCompany::reject() {
    // Leaving is the close picture's, with its question, and only while it
    // is offered.
    if (leaving_) {
        Tfrm_DKDJCustomDlg::reject();
        return;
    }
    if (img_Close->isVisible()) img_CloseClick();
}

void TFrmRegisteCompany::lbl_NetConfigClick() { parts::ShowNetworkSettings(); }

void TFrmRegisteCompany::FormClose() {
    if (closed_) return;
    closed_ = true;
}

void TFrmRegisteCompany::done(int r) {
    FormClose();
    Tfrm_DKDJCustomDlg::done(r);
}

bool TFrmRegisteCompany::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (o == img_Close) {
            img_CloseClick();
            return true;
        }
        if (o == pnlHeader) {
            pnl_TitileMouseDown();
            return true;
        }
    }
    return Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

int TFrmRegisteCompany::ShowRegiste(svc::Ref<svc::IKjywrInfo>& company) {
    svcbase::MethodTrace t("TFrmRegisteCompany.ShowRegiste");
    company = nullptr;
    try {
        int result = ShowModal();
        if (result == QDialog::Rejected) return 3;
        if (result != QDialog::Accepted) return -1;
        if (!company_) {
            // A finished wizard that registered nothing is no company to enter.
            svcbase::LogMessage("[TFrmRegisteCompany.ShowRegiste]向导结束时未注册企业");
            parts::ShowMessage("未注册企业，无法进入系统。");
            return -1;
        }
        company = company_;
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmRegisteCompany.ShowRegiste]") + e.what());
        return -1;
    }
}

namespace {

class TRegisteView final : public TRefObject<svc::IDKDJRegisteView> {
public:
    int RunGuide(svc::IDKDJRegisteInfo*, svc::Ref<svc::IKjywrInfo>& company) override {
        std::unique_ptr<TFrmRegisteCompany> dlg(new TFrmRegisteCompany(kit::ApplicationWindow()));
        return dlg->ShowRegiste(company);
    }
};

}  // namespace

svc::Ref<svc::IDKDJRegisteView> NewRegisteView() { return svc::Ref<svc::IDKDJRegisteView>(new TRegisteView()); }

bool ShowRegisteWizard(const TRegisteStepPlan& plan) {
    std::unique_ptr<TFrmRegisteCompany> dlg(new TFrmRegisteCompany(kit::ApplicationWindow()));
    dlg->InitRegisteStepUI(plan);
    return dlg->ShowModal() == QDialog::Accepted;
}

}  // namespace rosterdeck
