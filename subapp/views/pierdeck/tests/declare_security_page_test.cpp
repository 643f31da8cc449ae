// The declaration security page embedded in a test parent as the parameter
// centre embeds it: its types, the password panel, the count-down of wrong
// old passwords against the fake acceptance server and the lock that
// outlives the page. Set CORVANE_KEEP_PICTURES to a folder to keep the
// page's picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QImage>
#include <QVBoxLayout>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "contracts/portal/view_module_exports.h"
#include "contracts/services/net_manager.h"
#include "contracts/services/user_db_config.h"
#include "portal/kit/shadow_frame.h"
#include "subapp/services/testing/fake_tax_server.h"
#include "subapp/views/pierdeck/settings/declare_security.h"
#include "subapp/views/pierdeck/settings/forms/frm_declare_security.h"
#include "subapp/views/pierdeck/settings/forms/settings_pages.h"
#include "subapp/views/pierdeck/tests/entry_fixture.h"

namespace {

using pierdeck::Tfrm_DeclareSecuritySet;

// Opens the declaration security page inside a plain widget that plays the parameter centre's
// panel, known to the page's opener by this made-up handle. The fixture points the platform at a
// fake acceptance server and turns the company's password flag on; tests then type into the page's
// fields, call its handlers and read the shown messages. Two tests without the page check the type
// file's reading and the order of the password checks. The last ones build the first password's
// dialog on its own and compare its frame, position and pictures.
constexpr uintptr_t kPanelHandle = 0x5eed01;

TEST(DeclareSecurityRules, TypeFileOrderAStopAtANonCryptElementAndErrors) {
    testkit::ScratchDir dir;
    // The temporary stream closes at the end of its statement, so the file is complete before its
    // path is returned to the reader.
    auto write = [&](const char* name, const char* text) {
        std::ofstream(dir.file(name)) << text;
        return dir.file(name);
    };
    std::vector<pierdeck::settings::CryptType> types;
    std::string message;
    EXPECT_TRUE(pierdeck::settings::ReadCryptTypes(
        write("a.xml", "<R><crypt><NAME>0013</NAME><DESC>CA</DESC></crypt><CRYPT><NAME>0006</NAME><DESC>密码</DESC>"
                       "</CRYPT></R>"),
        types, message));
    // The first element is written "crypt" and the second "CRYPT"; both count, in the file's
    // order.
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[1].code, "0006");
    EXPECT_EQ(types[1].desc, "密码");
    // The OTHER element ends the reading before the CRYPT after it. That is still a success, and
    // the two types from the call above must be gone from the list.
    EXPECT_TRUE(pierdeck::settings::ReadCryptTypes(
        write("b.xml", "<R><OTHER/><CRYPT><NAME>0006</NAME></CRYPT></R>"), types, message));
    EXPECT_TRUE(types.empty());
    EXPECT_EQ(message, "");
    EXPECT_FALSE(pierdeck::settings::ReadCryptTypes(dir.file("none.xml"), types, message));
    EXPECT_EQ(message, "申报设置文件不存在");
    // An existing file with unclosed elements gets a message of its own, different from the
    // missing file's.
    EXPECT_FALSE(pierdeck::settings::ReadCryptTypes(write("c.xml", "<R><CRYPT>"), types, message));
    EXPECT_EQ(message, "配置CryptConfig.xml文件非法，请检查！");
}

TEST(DeclareSecurityRules, ChangeChecksInTheirOrder) {
    using pierdeck::settings::CheckDeclarePasswordChange;
    using pierdeck::settings::PwdField;
    struct Case {
        const char *old, *pwd, *confirm, *rule, *message;
        PwdField focus;
    } cases[] = {
        {"", "", "", "密码8-20位，由字母、数字和符号中的至少两种组成。", "密码8-20位，由字母、数字和符号中的至少两种组成。",
         PwdField::None},
        {"", "a", "a", "", "请输入原密码。", PwdField::Old},
        {"o", "", "a", "", "请输入新密码。", PwdField::None},
        {"o", "a", "", "", "请确认新密码。", PwdField::None},
        {"o", "abc", "abC", "", "两次输入的新密码不一致。", PwdField::New},
        {"o", "a12345", "a12345", "", "新密码不能为您企业税号后六位，请重新设置！", PwdField::New},
        {"o", "abc", "abc", "", "", PwdField::None},   // without the rule, three characters pass
    };
    // Every row passes the checks before the one it names. With all fields empty the rule's text
    // comes first, ahead of the missing old password; an empty rule text skips that step. "abc"
    // against "abC" shows that the two new passwords are compared with their case.
    for (const auto& c : cases) {
        // The tax number ends in "A12345" and the refused password is "a12345", so the comparison
        // of the last six characters ignores case.
        const auto r = CheckDeclarePasswordChange(c.old, c.pwd, c.confirm, "91310000MAA12345", c.rule);
        EXPECT_EQ(r.message, c.message) << c.pwd;
        EXPECT_EQ(r.focus, c.focus) << c.pwd;
    }
}

class DeclareSecurityPage : public pierdecktest::EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        StartServices();
        (*platform)->SetAnswer("GetAcceptServerAddress:57",
                               server.Host() + "|" + server.Path() + "|" + std::to_string(server.Port()) + "|5");
        // With the flag on, a save goes straight to the change over 6029; the test of the first
        // password turns it off again.
        globalvars::GetUserDBConfig()->SetSFSZSBMM(true);
        panel = std::make_unique<QWidget>();
        panel->resize(760, 460);
        // The opener finds its parent through this property, so the panel needs no real window
        // handle.
        panel->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(kPanelHandle));
        panel->show();
    }
    void TearDown() override {
        // Deleting the panel also deletes a page still embedded in it, while the base fixture's
        // services are still there for the page's closing work.
        panel.reset();
        EntryFixture::TearDown();
    }
    Tfrm_DeclareSecuritySet* Open() {
        auto* page = pierdeck::ShowSettingsPage<Tfrm_DeclareSecuritySet>(nullptr, kPanelHandle, "test");
        // Lets the pending show and layout events run before a test reads the page's visibility or
        // geometry.
        QApplication::processEvents();
        return page;
    }
    // The new password is valid and confirmed, so the old one and the server's answer decide the
    // outcome. The handler is called directly, without regard to whether the button is enabled.
    void TypeAndSave(Tfrm_DeclareSecuritySet* page, const char* old) {
        page->edtYMM->setText(QString::fromUtf8(old));
        page->edtXMM->setText(QStringLiteral("New#Pass2"));
        page->edtQRMM->setText(QStringLiteral("New#Pass2"));
        page->btnSaveClick();
    }

    taxfake::FakeTaxServer server;
    std::unique_ptr<QWidget> panel;
};

TEST_F(DeclareSecurityPage, EmbeddedInThePanelItShowsTheTypesAndThePasswordRows) {
    Tfrm_DeclareSecuritySet* page = Open();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->parentWidget(), panel.get());
    EXPECT_TRUE(page->isVisible());
    // The page takes the panel's whole area, 760 by 460 here.
    EXPECT_EQ(page->geometry(), panel->rect());
    ASSERT_EQ(page->cbbCertType->count(), 1);
    EXPECT_EQ(page->cbbCertType->currentText().toStdString(), "网厅加密");
    EXPECT_TRUE(page->plovapnlModifyPwd->isVisible());
    EXPECT_EQ(page->pgConfig->height(), 204);
    EXPECT_EQ(page->pgConfig->tabText(0).toStdString(), "申报安全设置");
    // The count-down's panel belongs to the lock and stays hidden while attempts remain.
    EXPECT_FALSE(page->pnlTime->isVisible());
    EXPECT_EQ(page->edtYMM->echoMode(), QLineEdit::Password);
    EXPECT_EQ(page->edtYMM->maxLength(), 20);

    page->edtYMM->setText(QStringLiteral("Old#Pass1"));
    page->edtXMM->setText(QStringLiteral("New#Pass2"));
    page->edtQRMM->setText(QStringLiteral("New#Pass2"));
    QApplication::processEvents();
    const QImage image = page->grab().toImage();
    std::set<QRgb> colours;
    // Every third pixel in both directions is enough: an empty page would give only a few colours,
    // while smoothed text and field borders give many.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8u) << "the page draws its captions and fields";
    if (const char* folder = std::getenv("CORVANE_KEEP_PICTURES"); folder && *folder) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        image.save(QString::fromLocal8Bit(folder) + "/settings_declare_security.png");
    }
}

TEST_F(DeclareSecurityPage, FiveWrongOldPasswordsLockThePageAndTheLockOutlivesIt) {
    taxfake::FormAnswer wrong;
    wrong.ggcwdm = "2";
    wrong.ggcwxx = "原密码错误";
    server.SetAnswer("6029", wrong);
    Tfrm_DeclareSecuritySet* page = Open();
    ASSERT_TRUE(page);
    TypeAndSave(page, "Wrong#1");
    EXPECT_EQ((*ui)->Shown().back(), "message|原密码错误！您还有4次机会。");
    EXPECT_TRUE(page->btnSave->isEnabled());
    // Four more make five wrong answers, and the fifth one locks the page.
    for (int i = 0; i < 4; ++i) TypeAndSave(page, "Wrong#1");
    EXPECT_EQ((*ui)->Shown().back(), "message|抱歉，您的原密码已输错5次，申报密码修改功能将锁定，请5分钟后再试。");
    EXPECT_FALSE(page->btnSave->isEnabled());
    EXPECT_TRUE(page->pnlTime->isVisible());
    EXPECT_TRUE(page->tmrSBMM->isActive());
    EXPECT_EQ(page->Guard().SecondsLeft(), 300);
    // The timer's handler is called by hand instead of waiting a second: 300 becomes 299, shown as
    // 4 minutes 59 seconds.
    page->tmrSBMMTimer();
    EXPECT_NE(page->lblTime->text().toStdString().find("4分59秒"), std::string::npos)
        << page->lblTime->text().toStdString();

    delete page;   // the panel closes it during the lock
    // Closing the page stores what was left of the lock at that moment, not the full 300 seconds.
    EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue(
                  "PassWordWait", std::string(pierdecktest::kCompanyCode) + "SBMMWaitSecond", ""),
              "299");
    Tfrm_DeclareSecuritySet* again = Open();
    ASSERT_TRUE(again);
    // The exact rest is not compared, because real time may pass between closing and reopening.
    EXPECT_TRUE(again->Guard().Locked());
    EXPECT_FALSE(again->btnSave->isEnabled());
    // One request for each of the five saves: neither opening the page nor the lock sends any.
    EXPECT_EQ(server.FormRequests().size(), 5u);
}

TEST_F(DeclareSecurityPage, ACompanyWithoutAPasswordAtTheAuthorityGoesToTheFirstPasswordDialog) {
    globalvars::GetUserDBConfig()->SetSFSZSBMM(false);
    // The query's answer reports that the company has no password yet, which must send the save to
    // the first password's dialog.
    server.SetJson("/dkdj/service/J030",
                   {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "", R"({"mmzt":"0"})")});
    globalvars::GetKjywrInfo()->SetDJXH("10013101000000000007");
    ASSERT_EQ(globalvars::GetNetManagerJson()->Init(""), 0);
    Tfrm_DeclareSecuritySet* page = Open();
    ASSERT_TRUE(page);
    int asked = 0;
    // Stands in for the modal dialog, which would hold the test up. False means that no password
    // was set, so the save may not report success below.
    page->OpenFirstPassword = [&] {
        ++asked;
        return false;
    };
    TypeAndSave(page, "Old#Pass1");
    EXPECT_EQ(asked, 1) << ::testing::PrintToString((*ui)->Shown());
    EXPECT_TRUE(server.FormRequests().empty()) << "no change is sent for a company without a password";
    for (const auto& s : (*ui)->Shown()) EXPECT_NE(s, "message|申报安全设置保存成功。");
}

}  // namespace

namespace {

// The first password's dialog has no frame of the window system (its own
// title strip is its only title bar), a drop shadow, its title and close
// button in the strip, and stands centred on the desktop.
TEST_F(DeclareSecurityPage, TheFirstPasswordDialogIsBorderlessWithOneTitleStripAndAShadow) {
    pierdeck::TfrmSZSBMM dialog;
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.size(), QSize(463, 288));
    // The shadow is a top-level widget of its own, not a child of the dialog, so it is looked for
    // among all of them and matched by the form it follows.
    bool shadowed = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shadow = qobject_cast<kit::TFormShadow*>(w); shadow && shadow->TargetForm() == &dialog) shadowed = true;
    EXPECT_TRUE(shadowed) << "no drop shadow";
    QWidget* strip = dialog.lblTitle->parentWidget();
    ASSERT_NE(strip, &dialog);
    EXPECT_EQ(dialog.sbtn_Close->parentWidget(), strip);
    EXPECT_EQ(dialog.lblTitle->text(), QStringLiteral("申报密码设置"));
    EXPECT_EQ(strip->y(), 1);
    // The button's geometry is relative to the strip and the strip's to the dialog, so the button
    // is moved by the strip's position before the two are compared.
    EXPECT_TRUE(strip->geometry().contains(dialog.sbtn_Close->geometry().translated(strip->pos())));
    dialog.show();
    QApplication::processEvents();
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    // One pixel of tolerance allows for QRect's centre being rounded to whole pixels when a side
    // is even.
    EXPECT_LE(std::abs(dialog.geometry().center().x() - desk.center().x()), 1);
    EXPECT_LE(std::abs(dialog.geometry().center().y() - desk.center().y()), 1);
    dialog.sbtn_Close->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The run mode chooses the dialog's pictures: on its own from the portable
// device ("Tavrin2") the installation's title band and button picture from
// "Image/Tavrin/" behind the title and both buttons; run as the
// tax-management software ("97") that software's "titile.png" behind the
// title and its "button.png" behind OK; otherwise, or when a picture is
// missing, the plain look.
TEST_F(DeclareSecurityPage, TheRunModeChoosesTheTitleAndButtonPictures) {
    const std::string tavrin = root_ + "DKDJ/Image/Tavrin/";
    const std::string nsgl = root_ + "NSGL/";
    // Sends the tax-management software's picture folder to the scratch root, where the test can
    // create and remove the files.
    basalt::SetSubAppPath("B2", nsgl);
    std::filesystem::create_directories(nsgl + "Image");
    // ASSERT_TRUE needs a function returning void and leaves only this lambda, so a failed save is
    // reported while the test goes on.
    auto paint = [](const std::string& file, QColor colour, QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    };
    // Each picture is one solid colour, different from the other and from the plain strip, so a
    // single pixel identifies it and scaling does not alter it.
    paint(nsgl + "Image/titile.png", QColor(0x20, 0x80, 0x40), QSize(463, 36));
    paint(nsgl + "Image/button.png", QColor(0x80, 0x20, 0x60), QSize(90, 30));
    // What shows in the middle of the strip right of the title's text, and
    // in a button's corner, where its caption is not.
    auto stripColour = [](pierdeck::TfrmSZSBMM& d) {
        QWidget* strip = d.lblTitle->parentWidget();
        return strip->grab().toImage().pixelColor(strip->width() / 2 + 60, strip->height() / 2);
    };
    auto buttonColour = [](QPushButton* b) { return b->grab().toImage().pixelColor(6, 4); };
    // The picture file a button's look names; empty without one.
    auto PictureOf = [](const QPushButton* b) {
        // The 5 skips the characters of url(" itself. For url("a.png") the start is 0 and the end
        // mark is at 10, so 5 characters from position 5 give a.png.
        const QString sheet = b->styleSheet();
        const int from = sheet.indexOf(QStringLiteral("url(\"")), to = sheet.indexOf(QStringLiteral("\")"));
        return from < 0 || to < from ? std::string() : sheet.mid(from + 5, to - from - 5).toStdString();
    };
    const QColor plainStrip(0x41, 0x85, 0xF2);

    struct Case {
        const char* runMode;
        std::string title, ok, cancel;
    } cases[] = {
        {"", "", "", ""},
        {"Tavrin2", tavrin + "Tavrin_PNL_TITLE.png", tavrin + "SB_PNL_BUTTON.png", tavrin + "SB_PNL_BUTTON.png"},
        {"97", nsgl + "Image/titile.png", nsgl + "Image/button.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runMode);
        (*platform)->SetAnswer("GetRunMode", c.runMode);
        // A new dialog is built for each case, after the run mode has been set, so no look carries
        // over from the case before.
        pierdeck::TfrmSZSBMM dialog;
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(PictureOf(dialog.btnOK), c.ok);
        // Run mode 97 dresses only the OK button; the cancel button must name no picture there.
        EXPECT_EQ(PictureOf(dialog.btnCancle), c.cancel);
        EXPECT_EQ(dialog.TitlePicture().isNull(), c.title.empty());
        if (c.title.empty()) {
            EXPECT_EQ(stripColour(dialog), plainStrip);
            continue;
        }
        // The shipped pictures of the device's mode are there, and shown.
        const QImage title(QString::fromStdString(c.title));
        ASSERT_FALSE(title.isNull()) << c.title;
        const QImage button(QString::fromStdString(c.ok));
        ASSERT_FALSE(button.isNull()) << c.ok;
        // The picture is stretched to the strip's size without keeping its proportions, as the
        // expected look, and read at the same point that stripColour uses.
        const QColor expectedStrip = title.scaled(dialog.lblTitle->parentWidget()->size()).pixelColor(
            dialog.lblTitle->parentWidget()->width() / 2 + 60, dialog.lblTitle->parentWidget()->height() / 2);
        EXPECT_EQ(stripColour(dialog), expectedStrip);
        // Without this, a picture that happens to have the plain colour at that point would pass
        // even if it were never drawn.
        EXPECT_NE(stripColour(dialog), plainStrip);
        const QColor expectedButton = button.scaled(dialog.btnOK->size()).pixelColor(6, 4);
        EXPECT_EQ(buttonColour(dialog.btnOK), expectedButton);
        // Where the cancel button has a picture it is the same file as OK's, so one expected
        // colour serves both.
        if (!c.cancel.empty()) EXPECT_EQ(buttonColour(dialog.btnCancle), expectedButton);
        if (const char* folder = std::getenv("CORVANE_KEEP_PICTURES"); folder && *folder) {
            QDir().mkpath(QString::fromLocal8Bit(folder));
            dialog.grab().save(QString::fromLocal8Bit(folder) + "/first_password_" + c.runMode + ".png");
        }
    }
    // A mode whose pictures are missing keeps the plain look.
    std::filesystem::remove(nsgl + "Image/titile.png");
    std::filesystem::remove(nsgl + "Image/button.png");
    (*platform)->SetAnswer("GetRunMode", "97");
    // The same mode showed its pictures a moment ago, so the plain look now comes from the missing
    // files alone. A null title picture and an empty style entry show that no path to a missing
    // file is left behind.
    pierdeck::TfrmSZSBMM dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.TitlePicture().isNull());
    EXPECT_EQ(PictureOf(dialog.btnOK), "");
    EXPECT_EQ(stripColour(dialog), plainStrip);
}

}  // namespace
