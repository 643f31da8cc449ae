// The tax handler's save through the operator manager, and the portal's
// tax-handler user following only a verified, saved record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "subapp/views/pierdeck/settings/taxor_info.h"
#include "subapp/views/pierdeck/shell_bindings.h"
#include "subapp/views/pierdeck/tests/entry_fixture.h"

namespace {

using namespace pierdeck::settings;

// Saves a tax handler through the operator manager, first by calling SaveTaxor and then through
// the page, and counts the portal updates among the platform's recorded calls. A save passes the
// field checks, then the verification, and only then reaches the portal, so a refusal at either
// stage must leave the count at 0. SetUp clears the recorded calls, so the count covers the test's
// own work. The typing and pasting tests send key events to the page's fields.
class TaxorInfo : public pierdecktest::EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        StartServices();
        czy = pierdeck::GetCZYManager();
        ASSERT_TRUE(czy);
        const std::string posts = czy->GetGWNameList();
        // Takes the first post of a list with one post to a line. For "A\r\nB" the cut leaves
        // "A\r" and the loop below drops the "\r"; a list without a line break is taken whole.
        job = posts.substr(0, posts.find('\n'));
        while (!job.empty() && (job.back() == '\r' || job.back() == '\n')) job.pop_back();
        ASSERT_FALSE(job.empty());
        (*platform)->ClearCalls();
    }
    int PortalUpdates() {
        int n = 0;
        // rfind with position 0 matches only at the start of the string, and the comparison adds 1
        // or 0.
        for (const auto& c : (*platform)->Calls()) n += c.rfind("UpdatePortalTaxPerson|", 0) == 0;
        return n;
    }
    // The reference goes before the library that made it is unloaded.
    void TearDown() override {
        czy = {};
        EntryFixture::TearDown();
    }
    svc::Ref<svc::ICZYManager> czy;
    std::string job;
};

TEST_F(TaxorInfo, RequiredFieldsComeFirst) {
    struct Case {
        TaxorInput in;
        const char* message;
        TaxorField focus;
    } cases[] = {
        {{"", "13800000000", "", "x", ""}, "姓名必须填写。", TaxorField::Name},
        {{"张三", "", "", "x", ""}, "手机号必须填写。", TaxorField::Mobile},
        {{"张三", "138 0000000", "", "x", ""}, "手机号码包含非数值型字符。", TaxorField::Mobile},
        {{"张三", "13800000000", "", "", ""}, "请选择岗位。", TaxorField::Job},
    };
    // Each case fills the fields checked before the one it is about, so the message and the focus
    // show the order: name, mobile present, mobile numeric, post.
    for (const auto& c : cases) {
        const TaxorSave r = SaveTaxor(czy.get(), c.in);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus);
    }
    EXPECT_EQ(PortalUpdates(), 0);
}

TEST_F(TaxorInfo, ARefusedVerificationLeavesThePortalsTaxHandlerAlone) {
    // "138" is all digits and passes the field checks, so it is the verification that refuses it.
    const TaxorSave refused = SaveTaxor(czy.get(), {"张三", "138", "", job, "上海"});
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.message, "请填写正确的手机号码");
    EXPECT_EQ(PortalUpdates(), 0) << ::testing::PrintToString((*platform)->Calls());

    const TaxorSave saved = SaveTaxor(czy.get(), {"张三", "13800000000", "", job, "上海"});
    EXPECT_TRUE(saved.saved) << saved.message;
    EXPECT_EQ(saved.message, "保存成功。");
    // Counted before the loop: with no update recorded, the loop would check nothing and pass.
    ASSERT_EQ(PortalUpdates(), 1);
    for (const auto& c : (*platform)->Calls())
        if (c.rfind("UpdatePortalTaxPerson|", 0) == 0)
            EXPECT_NE(c.find("|13800000000|张三|admin|上海|SyncType=2;VerifyMobile=2"), std::string::npos) << c;

    // Nothing changed: no message and the portal is not touched again.
    const TaxorSave same = SaveTaxor(czy.get(), {"张三", "13800000000", "", job, "上海"});
    EXPECT_EQ(same.message, "");
    EXPECT_EQ(PortalUpdates(), 1);
}

}  // namespace

#include "subapp/views/pierdeck/settings/forms/frm_taxor_info.h"

namespace {

TEST_F(TaxorInfo, ThePageLoadsTheRecordAndItsSaveTellsTheRefusal) {
    pierdeck::Tfrm_TaxDeclarerInfoMgr page;
    page.show();
    EXPECT_GT(page.cbbJob->count(), 0);
    // The list is filled but nothing is chosen, so a clerk cannot save the first post without
    // noticing it.
    EXPECT_EQ(page.cbbJob->currentIndex(), -1) << "no post is stored yet";
    page.edtName->setText(QStringLiteral("李四"));
    page.edtMobilePhone->setText(QStringLiteral("13900000000"));
    page.btnSaveClick();
    EXPECT_EQ((*ui)->Shown().back(), "message|请选择岗位。");
    // A page that is not the active window cannot hold the focus, which the second half allows
    // for.
    EXPECT_TRUE(page.cbbJob->hasFocus() || !page.isActiveWindow());
    page.cbbJob->setCurrentIndex(0);
    page.btnSaveClick();
    EXPECT_EQ((*ui)->Shown().back(), "message|保存成功。");
    EXPECT_EQ(PortalUpdates(), 1);
}

// Sends a key press straight to the widget, without a release and whether or not it has the focus.
// The text is what a line edit inserts.
void Press(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// The key code is 0 because the fields go by the text of the event; each character is an event of
// its own, as in typing.
void Type(QWidget* w, const QString& text) {
    for (const QChar c : text) Press(w, 0, QString(c));
}

TEST_F(TaxorInfo, TheMobileTakesOnlyDigitsAndTheTelephoneDigitsAndDash) {
    pierdeck::Tfrm_TaxDeclarerInfoMgr page;
    page.show();
    page.edtMobilePhone->clear();
    // The letters, the dash and the blank are dropped one by one: 1, 3, 8, 0, 0 remain.
    Type(page.edtMobilePhone, QStringLiteral("13a8-0 0x"));
    EXPECT_EQ(page.edtMobilePhone->text(), QStringLiteral("13800"));
    // Backspace is no digit either, but the filter must let it through or the clerk could not
    // correct a number.
    Press(page.edtMobilePhone, Qt::Key_Backspace);
    EXPECT_EQ(page.edtMobilePhone->text(), QStringLiteral("1380"));
    page.edtTelePhone->clear();
    Type(page.edtTelePhone, QStringLiteral("021-a6"));
    EXPECT_EQ(page.edtTelePhone->text(), QStringLiteral("021-6"));
}

// Typing keeps to digits, but a pasted mobile reaches the field as it is,
// cut to the field's eleven characters; one with a blank is refused on save
// and the number stays for the clerk to mend.
TEST_F(TaxorInfo, APastedMobileWithABlankReachesTheFieldAndIsRefusedOnSave) {
    pierdeck::Tfrm_TaxDeclarerInfoMgr page;
    page.show();
    page.edtName->setText(QStringLiteral("李四"));
    page.cbbJob->setCurrentIndex(0);
    page.edtMobilePhone->clear();
    page.edtMobilePhone->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("138 0013 8000"));
    // Ctrl+V arrives with the control character 0x16 as its text. A filter looking only at digits
    // would swallow it and block pasting.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(page.edtMobilePhone, &paste);
    // The pasted text has 13 characters with its two blanks; the first 11 are "138 0013 80".
    EXPECT_EQ(page.edtMobilePhone->text(), QStringLiteral("138 0013 80"));
    page.btnSaveClick();
    EXPECT_EQ((*ui)->Shown().back(), "message|手机号码包含非数值型字符。");
    // The refusal neither clears the field nor takes the blanks out.
    EXPECT_EQ(page.edtMobilePhone->text(), QStringLiteral("138 0013 80"));
    EXPECT_EQ(PortalUpdates(), 0);
}

}  // namespace
