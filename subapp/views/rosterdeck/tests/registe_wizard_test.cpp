// The registration wizard on the offscreen platform against the fake tax
// server: the step band with five steps and the second one current after
// the first was saved, the whole run to the company handed back, leaving by
// the close picture, the tax-front-end run that registers nothing, and a
// picture of every step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <functional>

#include "contracts/services/ui_service.h"
#include "platform/testkit/qt_modal.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/rosterdeck/frame_base_info.h"
#include "subapp/views/rosterdeck/frame_tax_steps.h"
#include "subapp/views/rosterdeck/frm_registe_company.h"
#include "subapp/views/rosterdeck/tests/roster_fixture.h"

namespace rostertest {
namespace {

using rosterdeck::TFrmRegisteCompany;

constexpr const char* kNumber = "91440300WIZA00001";

QColor Rgb(const rosterdeck::TFlowColor& c) { return QColor(c.r, c.g, c.b); }

class RegisteWizard : public RosterFixture {
protected:
    // The band's picture as the clerk sees it.
    static QImage Band(TFrmRegisteCompany& dlg) { return dlg.imgProcedure->pixmap().toImage(); }
    // A point on ring i (0-based) and on the link after it, from the band's geometry.
    static QPoint OnRing(TFrmRegisteCompany& dlg, int i) {
        auto s = dlg.Flow()->Shapes(1, dlg.imgProcedure->width());
        const QRectF r = s.rings[static_cast<size_t>(i)].outer;
        return QPoint(static_cast<int>(r.center().x()), static_cast<int>(r.center().y() + 27.5));
    }
    static QPoint OnBar(TFrmRegisteCompany& dlg, int bar) {
        auto s = dlg.Flow()->Shapes(1, dlg.imgProcedure->width());
        return s.bars[static_cast<size_t>(bar)].rect.center().toPoint();
    }
    void FillCompanyStep(TFrmRegisteCompany& dlg) {
        auto* step = qobject_cast<rosterdeck::TFrameBaseInfo_STD*>(dlg.CurrentStep());
        ASSERT_TRUE(step);
        step->edtNSRSBH->setText(QString::fromLatin1(kNumber));
        step->edtQRNSRSBH->setText(QString::fromLatin1(kNumber));
        QueueCompanies("J034", {companytest::Qyxx(kNumber, "向导公司", "10114403000901")});
    }
    std::string Picture(QWidget* w, const std::string& name) {
        return kit::SaveSnapshot(w, scratch_.file("pictures"), name);
    }
    static void WhenModal(std::function<void(TFrmRegisteCompany&)> act) {
        testkit::OnModal<TFrmRegisteCompany>([act](TFrmRegisteCompany* dlg) { act(*dlg); });
    }
};

TEST_F(RegisteWizard, ShowsABandOfFiveStepsAndTheSecondIsCurrentOnceTheFirstIsSaved) {
    TFrmRegisteCompany dlg;
    dlg.show();
    QApplication::processEvents();
    ASSERT_EQ(dlg.StepCount(), 5);
    ASSERT_TRUE(dlg.Flow());
    EXPECT_EQ(dlg.Flow()->StepCount(), 5);
    const QColor active = Rgb(dlg.Flow()->GetActiveColor()), idle = Rgb(dlg.Flow()->GetIdleColor());
    const QColor near = Rgb(dlg.Flow()->GetNearBarColor()), far = Rgb(dlg.Flow()->GetFarBarColor());
    QImage band = Band(dlg);
    ASSERT_FALSE(band.isNull());
    EXPECT_EQ(QColor(band.pixel(OnRing(dlg, 0))), active);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(QColor(band.pixel(OnRing(dlg, i))), idle) << "ring " << i;
    EXPECT_EQ(QColor(band.pixel(OnBar(dlg, 1))), near);
    EXPECT_EQ(QColor(band.pixel(OnBar(dlg, 2))), far);
    EXPECT_TRUE(dlg.lbl_NetConfig->isVisible());
    EXPECT_TRUE(dlg.img_Close->isVisible());
    // The clerk types straight into the step's first field.
    auto* first = qobject_cast<rosterdeck::TFrameBaseInfo_STD*>(dlg.CurrentStep());
    ASSERT_TRUE(first);
    EXPECT_EQ(dlg.focusWidget(), first->edtNSRSBH) << (dlg.focusWidget() ? dlg.focusWidget()->objectName().toStdString() + " " + dlg.focusWidget()->metaObject()->className() : std::string("none"));

    FillCompanyStep(dlg);
    dlg.btnNextClick();
    ASSERT_EQ(dlg.StepIndex(), 1) << (Messages().empty() ? std::string() : Messages().back());
    EXPECT_STREQ(dlg.CurrentStep()->ClassName(), "TframeTaxInfo");
    EXPECT_TRUE(dlg.CurrentStep()->isVisible());
    EXPECT_FALSE(dlg.Step(0)->isVisible());
    band = Band(dlg);
    EXPECT_EQ(QColor(band.pixel(OnRing(dlg, 1))), active);
    EXPECT_EQ(QColor(band.pixel(OnRing(dlg, 0))), idle);
    // Both bars around the current ring, and only they, are near.
    EXPECT_EQ(QColor(band.pixel(OnBar(dlg, 1))), near);
    EXPECT_EQ(QColor(band.pixel(OnBar(dlg, 2))), near);
    EXPECT_EQ(QColor(band.pixel(OnBar(dlg, 0))), far);
    EXPECT_EQ(QColor(band.pixel(OnBar(dlg, 3))), far);
    // The company step's company is the wizard's and the current agent.
    ASSERT_TRUE(dlg.RegisteredCompany());
    EXPECT_EQ(dlg.RegisteredCompany()->GetKJYWRBM(), kNumber);
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), kNumber);
    // From now on the wizard can no longer be left.
    EXPECT_FALSE(dlg.lbl_NetConfig->isVisible());
    EXPECT_FALSE(dlg.img_Close->isVisible());
}

// The picture column beside every step shows the installation's picture,
// not an empty coloured box.
TEST_F(RegisteWizard, EveryStepShowsTheInstallationsPictureInItsPictureColumn) {
    std::filesystem::create_directories(root_ + "DKDJ/Image/Register");
    std::filesystem::copy(svctest::LaidOutInstallation() + "DKDJ/Image/Register", root_ + "DKDJ/Image/Register",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    TFrmRegisteCompany dlg;
    dlg.show();
    QApplication::processEvents();
    ASSERT_EQ(dlg.StepCount(), 5);
    for (int i = 0; i < dlg.StepCount(); ++i) {
        QLabel* column = dlg.Step(i)->imgLeft;
        ASSERT_FALSE(column->pixmap().isNull()) << "step " << i + 1 << " shows an empty picture column";
        const QImage shown = column->grab().toImage();
        int shield = 0;   // the picture's blue shield
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c(shown.pixel(x, y));
                shield += c.blue() > 180 && c.red() < 110 ? 1 : 0;
            }
        EXPECT_GT(shield, 400) << "step " << i + 1;
    }
}

TEST_F(RegisteWizard, ARefusedCompanyStepKeepsTheWizardOnItWithTheServicesText) {
    TFrmRegisteCompany dlg;
    dlg.show();
    QApplication::processEvents();
    auto* step = qobject_cast<rosterdeck::TFrameBaseInfo_STD*>(dlg.CurrentStep());
    ASSERT_TRUE(step);
    step->edtNSRSBH->setText(QString::fromLatin1(kNumber));
    step->edtQRNSRSBH->setText(QStringLiteral("91440300WIZA00002"));
    dlg.btnNextClick();
    EXPECT_EQ(dlg.StepIndex(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"您两次输入的纳税人识别号不一致，请重新输入。"});
    EXPECT_EQ(dlg.focusWidget(), step->edtQRNSRSBH);
    // The tax authority knows no such company: its text, and the step stays.
    step->edtQRNSRSBH->setText(QString::fromLatin1(kNumber));
    QueueCompanies("J034", {});
    dlg.btnNextClick();
    EXPECT_EQ(dlg.StepIndex(), 0);
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_FALSE(dlg.RegisteredCompany());
    EXPECT_TRUE(dlg.img_Close->isVisible());
    EXPECT_TRUE(dlg.btnNext->isEnabled());
}

TEST_F(RegisteWizard, TheLastStepEndsTheWizardWithTheCompanyOfTheFirstStepAndEachStepIsPictured) {
    Answer("GetPortalVersion", "V3.0.99");   // a portal without the backup settings
    std::vector<std::string> steps, pictures;
    WhenModal([&](TFrmRegisteCompany& dlg) {
        for (int i = 0; i < dlg.StepCount(); ++i) {
            rosterdeck::TFrameRegBase* step = dlg.CurrentStep();
            steps.push_back(step->ClassName());
            if (i == 0) FillCompanyStep(dlg);
            if (auto* filer = qobject_cast<rosterdeck::TframeTaxorCollect*>(step)) {
                filer->filer.edt_XM->setText(QStringLiteral("张三"));
                filer->filer.edt_SJ->setText(QStringLiteral("13800138000"));
            }
            if (auto* pwd = qobject_cast<rosterdeck::TframePWDSet*>(step)) {
                pwd->chkQDDLMM->setChecked(true);
                pwd->chkQDDLMMClick();
                pwd->edt_PassWord->setText(QStringLiteral("Abc12345"));
                pwd->edt_QRPassWord->setText(QStringLiteral("Abc12345"));
            }
            pictures.push_back(Picture(&dlg, "registe_wizard_step" + std::to_string(i + 1)));
            dlg.btnNextClick();
            if (!dlg.isVisible()) break;
            ASSERT_EQ(dlg.StepIndex(), i + 1) << steps.back() << ": "
                                              << (Messages().empty() ? std::string() : Messages().back());
        }
    });
    svc::Ref<svc::IKjywrInfo> company;
    TFrmRegisteCompany dlg;
    EXPECT_EQ(dlg.ShowRegiste(company), 0);
    ASSERT_TRUE(company);
    EXPECT_EQ(company->GetKJYWRBM(), kNumber);
    EXPECT_EQ(steps, (std::vector<std::string>{"TFrameBaseInfo_STD", "TframeTaxInfo", "TframeTaxorCollect",
                                               "TframePWDSet", "TframeDBBackup"}));
    // The filer and the login password were kept; the backup step noted itself.
    auto czy = rosterdeck::CZYManager();
    EXPECT_EQ(czy->GetXM(), "张三");
    EXPECT_TRUE(czy->GetSFQY());
    EXPECT_EQ(czy->CheckPassword("Abc12345"), 0);
    EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue("SysConfig", "DBBackupTip", ""), "1");
    // Every picture shows the band over a white step with its own content.
    ASSERT_EQ(pictures.size(), 5u);
    for (size_t i = 0; i < pictures.size(); ++i) {
        QImage img(QString::fromStdString(pictures[i]));
        ASSERT_FALSE(img.isNull()) << pictures[i];
        QPoint ring = OnRing(dlg, static_cast<int>(i)) + dlg.imgProcedure->mapTo(&dlg, QPoint(0, 0));
        EXPECT_EQ(QColor(img.pixel(ring)), QColor(255, 132, 0)) << pictures[i];
    }
}

TEST_F(RegisteWizard, TheClosePictureLeavesOnlyAfterTheClerkConfirms) {
    ui_->QueueAnswer(svc::kAnswerNo);
    ui_->QueueAnswer(svc::kAnswerYes);
    bool stayed = false;
    WhenModal([&](TFrmRegisteCompany& dlg) {
        dlg.img_CloseClick();
        stayed = dlg.isVisible();
        // Escape asks the same question.
        dlg.reject();
    });
    svc::Ref<svc::IKjywrInfo> company;
    TFrmRegisteCompany dlg;
    EXPECT_EQ(dlg.ShowRegiste(company), 3);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(company);
    EXPECT_EQ(ui_->PendingAnswers(), 0);
}

TEST_F(RegisteWizard, ThroughTheTaxFrontEndItShowsOnlyTheTaxInformationAndRegistersNothing) {
    SetSysConfig("IsLogInByLedgerdock", "1");
    bool band = true, label = false;
    int count = 0;
    WhenModal([&](TFrmRegisteCompany& dlg) {
        count = dlg.StepCount();
        band = dlg.imgProcedure->isVisible() || dlg.Flow();
        label = dlg.lblTaxInfo->isVisible();
        dlg.btnNextClick();
    });
    svc::Ref<svc::IKjywrInfo> company;
    TFrmRegisteCompany dlg;
    // Ending without a registered company is no company to enter.
    EXPECT_EQ(dlg.ShowRegiste(company), -1);
    EXPECT_FALSE(company);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(band);
    EXPECT_TRUE(label);
    EXPECT_EQ(Messages(), std::vector<std::string>{"未注册企业，无法进入系统。"});
}

}  // namespace
}  // namespace rostertest
