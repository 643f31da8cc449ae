// The add-company dialogs on the offscreen platform against the fake tax
// server: the standard dialog's modes by the registration mode setting, the
// declaration-password dialog's kept number and its emptied edits after a
// refusal, the CA region's dialog putting the current company back, pasting
// refused, and a picture of each dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "portal/kit/kit_skin.h"
#include "subapp/views/rosterdeck/frm_company_mgr.h"
#include "subapp/views/rosterdeck/frm_new_company.h"
#include "subapp/views/rosterdeck/roster_services.h"
#include "subapp/views/rosterdeck/tests/roster_fixture.h"

namespace rostertest {
namespace {

class AddCompany : public RosterFixture {
protected:
    template <class D>
    std::unique_ptr<D> Open() {
        auto dlg = std::make_unique<D>();
        dlg->show();
        QApplication::processEvents();
        return dlg;
    }
    std::string Stored(const std::string& number, const char* column) {
        return Scalar(std::string("SELECT ") + column + " FROM KJYWRXXB WHERE KJYWRBM = ?", {number});
    }
};

TEST_F(AddCompany, TheStandardDialogOffersTheModesTheSettingAllows) {
    struct Case {
        const char* zcms;
        bool net, media, mediaChosen;
    } cases[] = {{"0", true, true, false}, {"1", true, false, false}, {"2", false, true, true}};
    int bothHeight = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zcms);
        SetSysConfig("ZCMS", c.zcms);
        globalvars::GetSysConfig()->Init();   // read the setting anew
        auto dlg = Open<rosterdeck::Tfrm_NewCompany_STD>();
        EXPECT_EQ(dlg->pnlNet->isVisible(), c.net);
        EXPECT_EQ(dlg->pnlMedia->isVisible(), c.media);
        EXPECT_EQ(dlg->rbMedia->isChecked(), c.mediaChosen);
        EXPECT_EQ(dlg->rowName->isVisible(), c.mediaChosen);
        EXPECT_EQ(dlg->focusWidget(), dlg->edtNSRSBH);
        // One mode only: the form is lower by the collapsed panel, and the
        // save button stays in sight under the fields.
        if (c.net && c.media) bothHeight = dlg->height();
        else EXPECT_EQ(dlg->height(), bothHeight - 47);
        auto* save = dlg->findChild<QWidget*>(QStringLiteral("btnSave"));
        ASSERT_TRUE(save);
        EXPECT_TRUE(save->isVisible());
        EXPECT_GT(save->mapTo(dlg.get(), QPoint(0, 0)).y(),
                  dlg->pnlDetail->mapTo(dlg.get(), QPoint(0, dlg->pnlDetail->height())).y());
        EXPECT_LE(save->mapTo(dlg.get(), QPoint(0, save->height())).y(), dlg->height());
        kit::SaveSnapshot(dlg.get(), scratch_.file("pictures"), std::string("frm_NewCompany_STD_ZCMS") + c.zcms);
    }
}

TEST_F(AddCompany, TheStandardDialogRegistersInNetworkModeWithoutAName) {
    auto dlg = Open<rosterdeck::Tfrm_NewCompany_STD>();
    dlg->edtNSRSBH->setText(QStringLiteral("91440300ADDS00001"));
    dlg->edtQRNSRSBH->setText(QStringLiteral("91440300ADDS00001"));
    QueueCompanies("J034", {companytest::Qyxx("91440300ADDS00001", "新增公司", "10114403000801")});
    dlg->btnSaveClick();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(Messages(), std::vector<std::string>{"保存成功。"});
    EXPECT_EQ(Stored("91440300ADDS00001", "SBMS"), "1");
    // The operator's data are marked updated.
    EXPECT_EQ(rosterdeck::CZYManager()->GetGXBZ(), 1);
    auto sent = server_.JsonRequests(PathOf("J034"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find("91440300ADDS00001"), std::string::npos);
}

TEST_F(AddCompany, ARefusedMediaNameLeavesTheDialogOpenWithNothingSent) {
    auto dlg = Open<rosterdeck::Tfrm_NewCompany_STD>();
    dlg->rbMedia->setChecked(true);
    dlg->rbMediaClick();
    dlg->edtNSRSBH->setText(QStringLiteral("91440300ADDS00002"));
    dlg->edtQRNSRSBH->setText(QStringLiteral("91440300ADDS00002"));
    dlg->edtKJYWRMC->setText(QString(100, QChar(0x4E2D)) + "A");
    dlg->btnSaveClick();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Messages(), std::vector<std::string>{"您输入的纳税人名称已大于200位。"});
    EXPECT_EQ(dlg->focusWidget(), dlg->edtKJYWRMC);
    EXPECT_TRUE(server_.JsonRequests(PathOf("J034")).empty());
    EXPECT_TRUE(dlg->btnSave->isEnabled());
}

TEST_F(AddCompany, TheDeclarationPasswordDialogKeepsTheNumberOrEmptiesItsEditsAfterARefusal) {
    auto dlg = Open<rosterdeck::Tfrm_NewCompany_SBMM>();
    dlg->edtNSRSBH->setText(QStringLiteral("91440300SBMM00001"));
    dlg->edtSBMM->setText(QStringLiteral("pw-123"));
    QueueCompanies("J034", {});
    dlg->btnSaveClick();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->edtNSRSBH->text(), QString());
    EXPECT_EQ(dlg->edtSBMM->text(), QString());
    EXPECT_EQ(dlg->focusWidget(), dlg->edtNSRSBH);
    dlg->edtNSRSBH->setText(QStringLiteral("91440300SBMM00001"));
    dlg->edtSBMM->setText(QStringLiteral("pw-123"));
    QueueCompanies("J034", {companytest::Qyxx("91440300SBMM00001", "密码公司", "10114403000811")});
    dlg->btnSaveClick();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    std::string id = Stored("91440300SBMM00001", "KJYWRID");
    EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue("NetTaxSystemUserName", id, ""), "91440300SBMM00001");
}

TEST_F(AddCompany, TheCARegionsDialogPutsTheCurrentCompanyBackAfterItsSteps) {
    auto current = RegisterByCode("31010100CURR00001", "当前公司", "10113101000901");
    ASSERT_TRUE(current);
    globalvars::GetKjywrInfo()->AssignFrom(current.get());
    auto before = globalvars::GetKjywrInfo()->GetKJYWRBM();
    auto dlg = Open<rosterdeck::Tfrm_NewCompany_SH>();
    EXPECT_EQ(dlg->Mode(), rosterdeck::TShMode::CA);
    dlg->rbSBMM->setChecked(true);
    dlg->rbSBMMClick();
    EXPECT_FALSE(dlg->rowAccount->isVisible());
    EXPECT_TRUE(dlg->rowConfirm->isVisible());
    dlg->edtKJYWRBM->setText(QStringLiteral("310101000000777"));
    dlg->edtQRNSRSBH->setText(QStringLiteral("310101000000777"));
    QueueCompanies("J034", {companytest::Qyxx("310101000000777", "上海公司", "10113101000777")});
    dlg->btnSaveClick();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), before);
    EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue("310101000000777", "cryptType", ""), "0006");
    std::string id = Stored("310101000000777", "KJYWRID");
    EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue("SysConfig", "SHCARember" + id, ""), "1");
}

TEST_F(AddCompany, TheConfirmationAndPasswordEditsRefusePasteAndLeaveTheClipboardAlone) {
    QApplication::clipboard()->setText(QStringLiteral("91440300PASTE0001"));
    auto plain = Open<rosterdeck::Tfrm_NewCompany_STD>();
    auto zj = Open<rosterdeck::Tfrm_NewCompany_ZJ>();
    auto sbmm = Open<rosterdeck::Tfrm_NewCompany_SBMM>();
    for (QLineEdit* e : {static_cast<QLineEdit*>(plain->edtQRNSRSBH), static_cast<QLineEdit*>(zj->edtPassWord),
                         static_cast<QLineEdit*>(sbmm->edtSBMM)}) {
        SCOPED_TRACE(e->objectName().toStdString());
        e->setFocus();
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(e, &paste);
        EXPECT_EQ(e->text(), QString());
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
        QApplication::sendEvent(e, &typed);
        EXPECT_EQ(e->text(), QStringLiteral("9"));
    }
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("91440300PASTE0001"));
}

TEST_F(AddCompany, EachDialogIsPicturedWithItsFieldsAndButtons) {
    std::vector<std::unique_ptr<rosterdeck::Tfrm_DKDJCustomDlg>> dialogs;
    for (const char* name : {"Tfrm_NewCompany_STD", "Tfrm_NewCompany_ZJ", "Tfrm_NewCompany_SH", "Tfrm_NewCompany_SBMM"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<rosterdeck::Tfrm_DKDJCustomDlg> dlg(rosterdeck::NewAddCompanyDialog(name, nullptr));
        ASSERT_TRUE(dlg);
        dlg->show();
        QApplication::processEvents();
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("新增企业"));
        auto* save = dlg->findChild<QWidget*>(QStringLiteral("btnSave"));
        ASSERT_TRUE(save && save->isVisible());
        std::string png = kit::SaveSnapshot(dlg.get(), scratch_.file("pictures"), std::string("add_company_") + (name + 16));
        QImage img(QString::fromStdString(png));
        ASSERT_FALSE(img.isNull());
        // The save button is drawn where it sits, not left blank.
        QPoint at = save->mapTo(dlg.get(), QPoint(save->width() / 2, 3));
        EXPECT_NE(QColor(img.pixel(at)), QColor(Qt::white));
        dialogs.push_back(std::move(dlg));
    }
    EXPECT_FALSE(rosterdeck::NewAddCompanyDialog("Tfrm_NewCompany_XX", nullptr));
}

}  // namespace
}  // namespace rostertest
