// The taxpayer list's small dialogs offscreen: the abnormal identity card
// person (checks, the whitelist request J057, the save; a failed check
// refuses the person in the tax-management mode too) and the function
// description shown once per withholding agent.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QTest>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sub_app_info.h"
#include "subapp/services/testing/fake_tax_server.h"
#include "subapp/views/sheafview/nsr/frm_add_sfzycry.h"
#include "subapp/views/sheafview/nsr/frm_gnsm_view.h"
#include "subapp/views/sheafview/nsr/frm_tool_bar.h"
#include "subapp/views/sheafview/nsr/nsr_dialogs.h"
#include "subapp/views/sheafview/nsr/tests/nsr_view_fixture.h"

namespace {

using nsrviewtest::OnModal;
using nsrviewtest::WaitFor;

// Shared setup for the small dialogs. The fake server answers the whitelist request, and the
// taxpayer manager is initialised in SetUp; if that fails, gtest skips the test body, so no dialog
// runs without it.
class NsrDialogsTest : public nsrviewtest::NsrViewTest {
protected:
    void SetUp() override {
        NsrViewTest::SetUp();
        if (HasFatalFailure()) return;
        UseJsonServer(server);
        ASSERT_EQ(nsraccess::TaxNsrManager()->Init(0, nullptr), 0);
    }
    // Fills the dialog's edits as the clerk types them.
    static void Type(sheafview::TfrmAddSFZYCRYView& d, const std::string& xm, const std::string& sfz,
                     const std::string& phone) {
        d.edtXM->setText(QString::fromStdString(xm));
        d.edtSFZ->setText(QString::fromStdString(sfz));
        // Setting the text in code moves no focus, so the exit handler is called by hand. It
        // derives the birth date and the sex from the card number, which the later checks depend
        // on.
        d.EditExit(d.edtSFZ);
        d.edtLXDH->setText(QString::fromStdString(phone));
    }
    taxfake::FakeTaxServer server;
};

// The first case leaves all fields empty and still expects one message, so checking stops at the
// first failure: name, then number, then phone. The third number has 21 characters, one over the
// limit; the last phone has 10 digits, one too few.
TEST_F(NsrDialogsTest, TheAbnormalCardPersonIsCheckedInOrder) {
    struct Case {
        const char* xm;
        const char* sfz;
        const char* phone;
        const char* message;
    } cases[] = {
        {"", "", "", "纳税人[姓名]未填写。"},
        {"张三", "", "13800000000", "纳税人[证照号码]未填写。"},
        {"张三", "110101199001011237123", "13800000000", "纳税人[证照号码]长度不能超过20位。"},
        {"张三", "110101199001011237", "1380000000", "请填写纳税人正确的11位电话号码！"},
    };
    for (const Case& c : cases) {
        sheafview::TfrmAddSFZYCRYView d;
        d.show();
        Type(d, c.xm, c.sfz, c.phone);
        (*ui)->ClearShown();
        d.btnSaveClick();
        EXPECT_EQ(Said(), std::vector<std::string>{std::string("message|") + c.message}) << c.xm << c.sfz;
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
    }
    EXPECT_TRUE(server.JsonRequests("/dkdj/service/J057").empty()) << "nothing was asked of the tax authority";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSRJCXXZB"), "0");
}

// The darkest pixel of the edit as it paints: typed text is dark, a hint
// is as light as its grey.
int DarkestGrey(viewfw::TITSEdit* edit) {
    // Works on the picture the edit really paints, because a palette colour alone does not prove
    // what appears on the screen.
    const QImage img = edit->Render();
    // Starts at the lightest value, so each darker pixel lowers it and a purely white picture
    // returns 255.
    int darkest = 255;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) darkest = std::min(darkest, qGray(img.pixel(x, y)));
    return darkest;
}

// The hint is the edit's own text, not a separate placeholder, so text() returns it and only the
// colour tells it from typed input. Entering must therefore clear it and leaving an empty edit
// must put it back.
TEST_F(NsrDialogsTest, AnEmptyEditLeftShowsItsHintInGreyAndTypedTextIsDark) {
    const QColor grey(201, 200, 200);
    sheafview::TfrmAddSFZYCRYView d;
    d.show();
    // Qt gives keyboard focus only within the active window. Focus changes arrive through events,
    // which is why each step waits for the focus before anything is checked.
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == d.edtXM; }));
    EXPECT_TRUE(d.edtXM->text().isEmpty()) << "entering takes the hint away";
    QTest::keyClick(d.edtXM, Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == d.edtSFZ; }));
    EXPECT_EQ(d.edtXM->text(), QStringLiteral("请填写居民身份证上的姓名"));
    EXPECT_EQ(d.edtXM->palette().color(QPalette::Text), grey);
    // The grey of 201, 200, 200 works out as (11*201 + 16*200 + 5*200) / 32 = 200 in qGray, so no
    // pixel may be darker than 192.
    EXPECT_GE(DarkestGrey(d.edtXM), qGray(grey.rgb()) - 8) << "the hint paints grey";

    // The phone: entered by a click and left by a click, empty and then typed.
    QTest::mouseClick(d.edtLXDH, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == d.edtLXDH; }));
    QTest::mouseClick(d.edtSFZ, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == d.edtSFZ; }));
    EXPECT_EQ(d.edtLXDH->text(), QStringLiteral("请填写手机号码"));
    EXPECT_EQ(d.edtLXDH->palette().color(QPalette::Text), grey);
    // The pointer passing over the edit repaints it: the hint stays grey.
    QTest::mouseMove(d.edtLXDH, QPoint(8, 8));
    // Lets the repaint caused by the pointer run before the colour is read again.
    QApplication::processEvents();
    EXPECT_EQ(d.edtLXDH->palette().color(QPalette::Text), grey);

    QTest::mouseClick(d.edtLXDH, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == d.edtLXDH; }));
    EXPECT_TRUE(d.edtLXDH->text().isEmpty());
    QTest::keyClicks(d.edtLXDH, QStringLiteral("13800000000"));
    QTest::keyClick(d.edtLXDH, Qt::Key_Tab);
    EXPECT_EQ(d.edtLXDH->text(), QStringLiteral("13800000000"));
    EXPECT_NE(d.edtLXDH->palette().color(QPalette::Text), grey);
    // The limit of 120 lies well below the 192 demanded of the hint, so the two states cannot both
    // pass for the same painting.
    EXPECT_LT(DarkestGrey(d.edtLXDH), 120) << "typed text paints dark";
}

TEST_F(NsrDialogsTest, LeavingTheCardNumberFillsTheBirthDateAndTheSexAndABirthDateOfTodayFails) {
    sheafview::TfrmAddSFZYCRYView d;
    d.show();
    Type(d, "李娜", "110101199002021248", "13800000000");
    // Digits 7 to 14 of the number are 19900202, which gives 2 February 1990. The 17th digit is 4,
    // and an even digit there means a woman.
    EXPECT_EQ(d.dtpEdtCSNY->Date(), QDate(1990, 2, 2));
    EXPECT_TRUE(d.rbWoman->isChecked());
    // Set only after the number has been left, as leaving it would overwrite the date again. Today
    // itself is refused, so the latest date that passes is yesterday.
    d.dtpEdtCSNY->SetDate(QDate::currentDate());
    d.btnSaveClick();
    EXPECT_EQ(Said(), std::vector<std::string>{"message|纳税人[出生年月]不能大于等于今天。"});
}

// In this mode the checks do not stop at the first failure but collect one error per field, four
// here. Collecting must not soften the result: verification still returns -1 and the person goes
// no further to the whitelist request.
TEST_F(NsrDialogsTest, InTheTaxManagementModeEveryFailureIsNotedAndThePersonStillRefused) {
    SetRunMode("97");
    sheafview::TfrmAddSFZYCRYView d;
    d.show();
    Type(d, "", "110101199001011237123", "");
    // Carries the edits' contents into the person record that the verification reads; without the
    // save button this step has to be called directly.
    d.SetDataToNsrItem();
    EXPECT_EQ(d.NsrItemVerify(), -1);
    EXPECT_EQ(d.FieldErrors().size(), 4u) << "name, number, birth date (today by default) and phone";
    EXPECT_EQ(d.FieldErrors().at("XM"), "纳税人[姓名]未填写。");
    EXPECT_FALSE(d.CheckNsrItem());
    EXPECT_TRUE(server.JsonRequests("/dkdj/service/J057").empty());
    SetRunMode("");
}

// The same person is tried twice. The refusal must leave no row behind, and the later acceptance
// must store one, so the outcome follows from the J057 answer alone.
TEST_F(NsrDialogsTest, APersonNotOnTheWhitelistIsRefusedAndOneOnItIsSaved) {
    server.QueueJson("/dkdj/service/J057",
                     {taxfake::Fault::None, taxfake::JsonEnvelope("ERROR", "1", "查无此人", "", "")});
    {
        sheafview::TfrmAddSFZYCRYView d;
        d.show();
        Type(d, "张三", "110101199001011237", "13800000000");
        d.btnSaveClick();
        // Fatal, because calling back() on an empty list is undefined. Just the start of the last
        // message is compared, so its wording stays open.
        ASSERT_FALSE(Said().empty());
        EXPECT_EQ(Said().back().rfind("message|", 0), 0u);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSRJCXXZB"), "0");
    }
    server.QueueJson("/dkdj/service/J057", {taxfake::Fault::None,
                                            taxfake::JsonEnvelope("SUCCESS", "", "", "", R"([{"nsrsbh":"S1"}])")});
    (*ui)->ClearShown();
    sheafview::TfrmAddSFZYCRYView d;
    d.show();
    Type(d, "张三", "110101199001011237", "13800000000");
    d.btnSaveClick();
    EXPECT_TRUE(WasShown("message|保存成功。您可使用【修改】功能补充该纳税人的其他信息。"));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(Scalar("SELECT XM FROM NSRJCXXZB WHERE ZZHM = '110101199001011237'"), "张三");
    EXPECT_EQ(Scalar("SELECT SFBMD FROM NSRJCXXZB WHERE ZZHM = '110101199001011237'"), "1");
}

TEST_F(NsrDialogsTest, TheFunctionDescriptionShowsOncePerAgentAndAlwaysThroughTheLink) {
    // The mark that the description was seen is kept per agent: the key ends in the agent's id, 7
    // here. Emptying it makes the first call a first start whatever an earlier run stored.
    globalvars::GetUserConfig()->WriteUserValue("ShowGNSMView", "IsShowGNSMView7", "");
    int shown = 0;
    auto closeIt = [&shown](QWidget* w) {
        ++shown;
        static_cast<sheafview::TfrmGNSMView*>(w)->btnClose->Click();
    };
    // Has to be set before the call, which does not return until the modal dialog is closed. The
    // handler is set again before each later call that is expected to show the dialog.
    OnModal("sheafview::TfrmGNSMView", closeIt);
    sheafview::ShowGNSMView(true);
    EXPECT_EQ(shown, 1);
    sheafview::ShowGNSMView(true);
    EXPECT_EQ(shown, 1) << "the agent saw it";
    OnModal("sheafview::TfrmGNSMView", closeIt);
    sheafview::ShowGNSMView(false);
    EXPECT_EQ(shown, 2) << "the link always shows it";
    // Another agent sees it on its own first start.
    globalvars::GetKjywrInfo()->SetKJYWRID(8);
    OnModal("sheafview::TfrmGNSMView", closeIt);
    sheafview::ShowGNSMView(true);
    EXPECT_EQ(shown, 3);
    // Restores the id, since the agent's record is shared and not owned by this test.
    globalvars::GetKjywrInfo()->SetKJYWRID(7);
}

TEST_F(NsrDialogsTest, TheQueryToolBarTakesStyle33OrStyle1InTavrin2) {
    {
        sheafview::TfrmToolBar bar;
        EXPECT_EQ(bar.SkinStyle(), 33);
        EXPECT_EQ(bar.btn_Find->Caption().toStdString(), "收折查询条件");
        EXPECT_EQ(bar.lblWXTS->text().toStdString(), "温馨提示：该查询统计表仅能查询【已申报】数据。");
        EXPECT_TRUE(bar.btnCKMX->isHidden());
    }
    // The bar takes its style while it is constructed, so the mode must be set first; the earlier
    // bar keeps to its own block and is gone by now.
    SetRunMode("Tavrin2");
    sheafview::TfrmToolBar bar;
    EXPECT_EQ(bar.SkinStyle(), 1);
    SetRunMode("");
}

}  // namespace
