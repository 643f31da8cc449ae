// The application centre: the server's offer is stored in one transaction
// and raises the notice flag only when it changed; a package is opened or
// handed to the setup program only after its digest matches the list's; an
// address naming a local file is refused; the download's progress window
// stands above the centre's window and its cancel button acts; installed
// products show their about text and other makers' products their picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>

#include <filesystem>

#include "platform/basalt/partner_apps.h"
#include "contracts/values/func_params.h"
#include <QDialog>
#include <QEnterEvent>
#include "platform/basalt/db.h"
#include "platform/ciphers/scrambler.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/vcl/qt_color.h"
#include "platform/basalt/skin.h"
#include "platform/testkit/qt_click.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/shell_utils.h"
#include "portal/kit/kit_skin.h"
#include "portal/kit/progress_windows.h"
#include "portal/modules/appcentre/yyzx_business.h"
#include "portal/modules/appcentre/yyzx_form.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/modules/appcentre/tests/stalling_package.h"
#include "portal/netkit/tests/local_server.h"
#include "portal/modules/outsideapp/tests/scratch_portal.h"
#include "portal/schema/portal_schema.h"

namespace {

constexpr const char* kNsr = outsidetest::kScratchCompany;

std::string Offer(const std::string& url1, const std::string& md5 = "") {
    return "<PRODUCTS><P CODE=\"P1\" NAME=\"记账'助手\" DESC=\"记账\" "
           "VERSION=\"1.0\" URL=\"" +
           url1 + "\" MD5=\"" + md5 +
           "\" BZ=\"a,b\"/><P CODE=\"P2\" NAME=\"其他\" URL=\"http://x/p2.zip\" "
           "BZ=\"c\"/>"
           "<P CODE=\"P3\" NAME=\"无地址\" URL=\" \" BZ=\"a\"/></PRODUCTS>";
}

class YyzxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(outsidetest::OpenScratchPortal(dir_));
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        basalt::SetTextMessagePresenter(nullptr);
        basalt::CloseAllDBConn();
    }
    int Rows() {
        keelhub::TSimAdoQuery q;
        std::string err;
        keelhub::ExecSimAdoQuery("MainAppCon", "select count(*) as N from XT_YYZXB", q, err, true);
        return q.FieldByName("N")->AsInteger();
    }
    testkit::ScratchDir dir_;
    std::vector<std::string> shown_;
};

TEST_F(YyzxTest, TheOfferIsStoredByFilterAndAFailureKeepsTheRowsThatWereThere) {
    ASSERT_TRUE(keelhub::StoreOfferAndNotify(kNsr, "a", Offer("http://x/p1.zip")));
    EXPECT_EQ(Rows(), 1);  // P2 lacks the filter, P3 the address
    EXPECT_TRUE(keelhub::IsYyzxFlagSet(kNsr));
    EXPECT_EQ(keelhub::NewProductsText(kNsr), "P11.0");

    keelhub::SetYyzxFlag(kNsr, false);
    ASSERT_TRUE(keelhub::StoreOfferAndNotify(kNsr, "a", Offer("http://x/p1.zip")));
    EXPECT_FALSE(keelhub::IsYyzxFlagSet(kNsr));  // the same offer again

    EXPECT_FALSE(keelhub::StoreOfferAndNotify(kNsr, "a", "<PRODUCTS><P"));
    EXPECT_EQ(Rows(), 1);
    // A failing insert takes the delete back with it.
    ASSERT_TRUE(keelhub::ExecSimAdoQuery("MainAppCon",
                                         "CREATE TRIGGER no_p9 BEFORE INSERT ON XT_YYZXB WHEN "
                                         "NEW.CPBM='P9' BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                         *std::make_unique<keelhub::TSimAdoQuery>(), *std::make_unique<std::string>(),
                                         false));
    EXPECT_FALSE(keelhub::StoreProductList(kNsr, "a",
                                           "<L><P CODE=\"P8\" URL=\"http://x\" BZ=\"a\"/><P CODE=\"P9\" "
                                           "URL=\"http://y\" BZ=\"a\"/></L>"));
    EXPECT_EQ(keelhub::NewProductsText(kNsr), "P11.0");

    ASSERT_TRUE(keelhub::StoreProductList(kNsr, "", Offer("http://x/p1.zip")));
    EXPECT_EQ(Rows(), 0);  // an empty filter occurs nowhere
}

// The other makers' list that does not read says so and lists nothing.
TEST_F(YyzxTest, AnUnreadableProductListSaysSo) {
    std::vector<keelhub::TCPXX> installed, offered;
    keelhub::BuildProductLists(kNsr, installed, offered);
    EXPECT_TRUE(shown_.empty()) << "no list, no message";
    const std::string file = dir_.write("AppComs/YYZX/3rdSoftList.xml", "<list><p SYSFULLNAME=");
    keelhub::BuildProductLists(kNsr, installed, offered);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().rfind("读取XML出错！请检查", 0), 0u) << shown_.back();
    EXPECT_NE(shown_.back().find("3rdSoftList.xml"), std::string::npos) << shown_.back();
    EXPECT_TRUE(offered.empty());
}

// A search setup that does not read says so as the centre builds its lists,
// once for the window.
TEST_F(YyzxTest, AnUnreadableSearchSetupSaysSoWhenTheCentreBuildsItsLists) {
    dir_.write("AppComs/yyzx/3rdSearchSetup.xml", "<root><T3rdPrograms><p>");
    keelhub::T3rdSoftMgnt products;
    std::vector<keelhub::TCPXX> installed, offered;
    keelhub::BuildProductLists(kNsr, installed, offered, &products);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].rfind("读取3rdSearchSetup时出错:", 0), 0u) << shown_[0];
    keelhub::BuildProductLists(kNsr, installed, offered, &products);
    EXPECT_EQ(shown_.size(), 1u) << "said once";
}

TEST_F(YyzxTest, InstalledProductsAreListedOnceAsInstalled) {
    basalt::SubAppInfo app;
    app.appCode = "DKDJ";
    app.appName = "扣缴客户端";
    app.productCode = "p1";
    basalt::RegisterSubAppInfo(std::move(app));
    ASSERT_TRUE(keelhub::StoreProductList(kNsr, "a", Offer("http://x/p1.zip")));
    ASSERT_TRUE(keelhub::ExecSimAdoQuery(
        "MainAppCon", "insert into XT_YYZXB(NSRSBH,CPBM,CPMC,CPDZ) values (?1,'P5','新','u')",
        *std::make_unique<keelhub::TSimAdoQuery>(), *std::make_unique<std::string>(), false, {std::string(kNsr)}));
    std::vector<keelhub::TCPXX> installed, notInstalled;
    keelhub::BuildProductLists(kNsr, installed, notInstalled);
    basalt::ClearSubAppInfos();
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_EQ(installed[0].name, "扣缴客户端");
    ASSERT_EQ(notInstalled.size(), 1u);
    EXPECT_EQ(notInstalled[0].code, "P5");
}

TEST_F(YyzxTest, FileNamesAndLocalAddresses) {
    keelhub::TCPXX own, third;
    third.thirdParty = true;
    third.fileName = "setup.exe";
    EXPECT_EQ(keelhub::DownloadFileName("http://h/a/b/pkg.zip", own), "pkg.zip");
    EXPECT_EQ(keelhub::DownloadFileName("http://h/get?id=3", third), "setup.exe");
    EXPECT_EQ(keelhub::DownloadFileName("http://h/a/", own), "");
    EXPECT_EQ(keelhub::DownloadFileName("http://h/x/..", own), "");
    EXPECT_TRUE(keelhub::IsLocalFileAddress("C:\\Windows\\calc.exe"));
    EXPECT_FALSE(keelhub::IsLocalFileAddress("http://h/C:\\"));
}

class YyzxFormTest : public YyzxTest {
protected:
    void SetUp() override {
        YyzxTest::SetUp();
        server_.server().Get("/p1.zip", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("PACKAGE-BYTES", "application/zip");
        });
        stall_.Serve(server_.server(), "/stall.zip", 200000, std::string(50000, 'P'));
        server_.Start();
    }
    void TearDown() override {
        stall_.released = true;
        YyzxTest::TearDown();
    }
    // The window with the offer of P1 under the digest, its package use
    // recorded.
    std::unique_ptr<keelhub::Tfrm_Yyzx> Window(const std::string& md5, const std::string& path = "/p1.zip") {
        std::string err;
        EXPECT_TRUE(keelhub::StoreProductList(kNsr, "a", Offer(server_.Url(path), md5), &err)) << err;
        auto form = std::make_unique<keelhub::Tfrm_Yyzx>();
        form->openPackage = [this](const std::string& f) {
            opened_.push_back(f);
            return true;
        };
        form->runSetup = [this](const std::string& f) {
            setups_.push_back(f);
            return true;
        };
        form->BuildProductLists();
        form->BuildPages();
        return form;
    }
    nettest::LocalServer server_;
    std::vector<std::string> opened_, setups_;
    apptest::TStallingPackage stall_;
};

TEST_F(YyzxFormTest, APackageGoesToTheSetupOnlyWhenItsDigestMatches) {
    const std::string good = portal::GetFileMD5(dir_.write("ref.bin", "PACKAGE-BYTES"));
    for (const std::string& md5 : {std::string("00112233445566778899AABBCCDDEEFF"), std::string()}) {
        auto form = Window(md5);
        EXPECT_FALSE(form->DownloadProduct(server_.Url("/p1.zip")));
        EXPECT_TRUE(setups_.empty());
        EXPECT_FALSE(winsys::FileExists(keelhub::GetPortalTempFolder() + "p1.zip"));
        ASSERT_FALSE(shown_.empty());
        EXPECT_NE(shown_.back().find("校验失败"), std::string::npos);
    }
    auto form = Window(winsys::AsciiLower(good));
    ASSERT_EQ(form->PageButtons(1).size(), 1u);
    form->PageButtons(1)[0]->click();
    ASSERT_EQ(setups_.size(), 1u);
    EXPECT_EQ(testkit::ScratchDir::read(setups_[0]), "PACKAGE-BYTES");
    EXPECT_TRUE(opened_.empty());
}

TEST_F(YyzxFormTest, TheCardsShowTheOfferedProductsFirstThenTheInstalledOnes) {
    basalt::SubAppInfo app;
    app.appCode = "DKDJ";
    app.appName = "扣缴客户端";
    app.productCode = "K1";
    app.version = "3.1.0.5";
    basalt::RegisterSubAppInfo(std::move(app));
    auto form = Window("");
    basalt::ClearSubAppInfos();
    ASSERT_EQ(form->PageButtons(0).size(), 2u);
    EXPECT_EQ(form->PageButtons(0)[0]->text().toStdString(), "点击下载");
    EXPECT_EQ(form->PageButtons(0)[1]->text().toStdString(), "已经安装");
    EXPECT_EQ(form->PageButtons(1).size(), 1u);
    ASSERT_EQ(form->PageButtons(2).size(), 1u);
    EXPECT_EQ(form->PageButtons(2)[0]->text().toStdString(), "已经安装");

    form->show();
    QApplication::processEvents();
    const QImage shot = form->grab().toImage();
    QPushButton* first = form->PageButtons(0)[0];
    const QRect card(first->parentWidget()->mapTo(form.get(), QPoint(0, 0)), first->parentWidget()->size());
    int dark = 0;
    for (int y = card.top(); y <= card.bottom(); ++y)
        for (int x = card.left(); x <= card.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 100) << "the first card's name and button are drawn";
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
        shot.save(QString::fromUtf8(keep) + "/application_centre.png", "PNG");
}

// Each page shows the module colour below its last card, not the
// window's grey.
TEST_F(YyzxFormTest, ThePagesKeepTheModuleColourBelowTheirCards) {
    auto form = Window("");
    form->resize(800, 500);
    form->show();
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        form->ShowPage(page);
        QApplication::processEvents();
        const QImage shot = form->grab().toImage();
        const QPoint below(form->width() / 2, form->height() - 20);
        EXPECT_EQ(shot.pixelColor(below), vcl::ToQColor(basalt::CurrentSkin().gclModuleBackColor))
            << shot.pixelColor(below).name().toStdString();
    }
}

// In a wide tab the card's button keeps 50 pixels from the right edge, the
// version 90 pixels before it, and the description takes the room up to
// the version, its caption fitted to that width.
TEST_F(YyzxFormTest, ACardButtonWearsItsStylesPicturesAndAMissingOneEndsTheStyling) {
    basalt::SubAppInfo app;
    app.appCode = "DKDJ";
    app.appName = "扣缴客户端";
    app.productCode = "K1";
    app.version = "3.1.0.5";
    basalt::RegisterSubAppInfo(std::move(app));
    const std::string folder = winsys::InstallRoot() + "Image/3rdImage/";
    std::filesystem::create_directories(winsys::ToNativePath(folder));
    auto picture = [&](const std::string& name, QColor colour) {
        QImage image(77, 27, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString(winsys::ToNativePath(folder + name)), "PNG"));
    };
    picture("应用中心-点击下载.png", QColor(200, 0, 0));
    picture("应用中心-点击下载-on.png", QColor(0, 160, 0));
    picture("应用中心-点击更新.png", QColor(0, 0, 200));  // no hover picture for the installed style
    auto form = Window("");
    basalt::ClearSubAppInfos();
    ASSERT_EQ(form->PageButtons(0).size(), 2u);
    QPushButton* download = form->PageButtons(0)[0];
    QPushButton* installed = form->PageButtons(0)[1];
    auto corner = [](QPushButton* b) { return b->grab().toImage().pixelColor(3, 3); };
    EXPECT_EQ(corner(download), QColor(200, 0, 0));
    EXPECT_EQ(corner(installed), QColor(0, 0, 200));
    // The caption stays, in white over the picture.
    EXPECT_EQ(download->text().toStdString(), "点击下载");
    const QImage shot = download->grab().toImage();
    int white = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) > 230) ++white;
    EXPECT_GT(white, 5) << "the caption is drawn in white";
    for (QPushButton* b : {download, installed}) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(b, &enter);
    }
    EXPECT_EQ(corner(download), QColor(0, 160, 0)) << "the hover picture while the mouse is over it";
    EXPECT_EQ(corner(installed), QColor(0, 0, 200)) << "no hover picture: the normal one stays";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(download, &leave);
    EXPECT_EQ(corner(download), QColor(200, 0, 0));
}

TEST_F(YyzxFormTest, TheCardsFollowTheWidthOfThePage) {
    auto form = Window("");
    form->resize(1200, 600);
    form->show();
    QApplication::processEvents();
    ASSERT_FALSE(form->PageButtons(0).empty());
    QPushButton* button = form->PageButtons(0)[0];
    QWidget* card = button->parentWidget();
    EXPECT_GT(card->width(), 1000);
    EXPECT_EQ(button->geometry().right() + 1, card->width() - 50);
    QLabel* desc = card->findChild<QLabel*>(QStringLiteral("scrollBox_all_desc_0"));
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->x() + desc->width(), button->x() - 90);
    form->resize(900, 600);
    QApplication::processEvents();
    EXPECT_EQ(button->geometry().right() + 1, card->width() - 50);
}

// An other maker's product is found by its download address in the product
// list before any offered card of that address: one marked OpenByIE opens
// its address in the browser; one whose
// address ends in a query downloads under its FILENAME and is opened, not
// handed to the setup.
TEST_F(YyzxFormTest, AnOtherMakersProductOpensInTheBrowserOrDownloadsUnderItsFileName) {
    server_.server().Get("/get", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("LEDGER-SETUP", "application/octet-stream");
    });
    dir_.write("AppComs/YYZX/3rdSoftList.xml",
               winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><list>"
                                 "<p><SYSFULLNAME>Web Ledger</SYSFULLNAME><DOWNLOADPATH>" +
                                 server_.Url("/p1.zip") + "</DOWNLOADPATH><OpenByIE>true</OpenByIE></p>"
                                 "<p><SYSFULLNAME>Ledger</SYSFULLNAME><DOWNLOADPATH>" +
                                 server_.Url("/get?id=7") +
                                 "</DOWNLOADPATH><FILENAME>ledger-setup.bin</FILENAME></p></list>"));
    // The offer holds P1 at the same address.
    auto form = Window("");
    EXPECT_TRUE(form->DownloadProduct(server_.Url("/p1.zip")));
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], server_.Url("/p1.zip"));
    EXPECT_TRUE(form->DownloadProduct(server_.Url("/get?id=7")));
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_EQ(winsys::ExtractFileName(opened_[1]), "ledger-setup.bin");
    EXPECT_EQ(testkit::ScratchDir::read(opened_[1]), "LEDGER-SETUP");
    EXPECT_TRUE(setups_.empty());
}

// Nothing offered to the company and no other makers' list: the installable
// page says where an offer comes from instead of staying blank; with an
// offer the note is gone.
TEST_F(YyzxFormTest, WithNothingOfferedTheInstallablePageSaysWhereAnOfferComesFrom) {
    keelhub::Tfrm_Yyzx empty;
    empty.BuildProductLists();
    empty.BuildPages();
    EXPECT_TRUE(empty.PageButtons(1).empty());
    ASSERT_NE(empty.lblNoOffer, nullptr);
    EXPECT_EQ(empty.lblNoOffer->parentWidget(), empty.ScrollBox_Kaz->widget());
    const std::string note = empty.lblNoOffer->text().toStdString();
    EXPECT_NE(note.find("暂无可安装的产品"), std::string::npos) << note;
    EXPECT_NE(note.find("AppComs\\YYZX\\3rdSoftList.xml"), std::string::npos) << note;

    auto offered = Window("");
    EXPECT_EQ(offered->PageButtons(1).size(), 1u);
    EXPECT_EQ(offered->lblNoOffer, nullptr);
    EXPECT_TRUE(offered->ScrollBox_Kaz->findChildren<QLabel*>(QStringLiteral("lblNoOffer")).isEmpty());
}

// The page menu is a list menu across the top: three items each followed
// by a divider, the first selected when the window shows; a click on an
// item's place shows its page and selects it, and the selected item is
// drawn on its plate.
TEST_F(YyzxFormTest, ThePageMenuSelectsAndShowsThePageOfTheItemClicked) {
    keelhub::Tfrm_Yyzx form;
    form.show();
    kit::listmenu::TCorvaneListMenu* menu = form.CorvaneListMenu1;
    ASSERT_EQ(menu->Menus().Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(menu->Menus().Item(i)->MenuType(), i % 2 ? kit::listmenu::mtDivider : kit::listmenu::mtMenu) << i;
    EXPECT_EQ(form.PageItem(1)->Caption(), "可安装产品");
    ASSERT_TRUE(testkit::WaitFor([&] { return form.PageItem(2)->Bounds().Width() > 0; }));
    EXPECT_TRUE(form.PageItem(0)->Selected());
    EXPECT_EQ(form.pages->currentIndex(), 0);
    for (int page : {2, 1, 1}) {
        SCOPED_TRACE(page);
        const vcl::TRect r = form.PageItem(page)->Bounds();
        EXPECT_EQ(r.Top, form.PageItem(0)->Bounds().Top) << "side by side";
        testkit::ClickAt(menu, QPointF((r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0));
        EXPECT_TRUE(testkit::WaitFor([&] { return form.pages->currentIndex() == page; }));
        for (int other = 0; other < 3; ++other) EXPECT_EQ(form.PageItem(other)->Selected(), other == page) << other;
    }
    const QImage shot = menu->grab().toImage();
    auto plate = [&](int page) {
        const vcl::TRect r = form.PageItem(page)->Bounds();
        const QColor c = shot.pixelColor((r.Left + r.Right) / 2, r.Top + 8);
        return c.blue() > 180 && c.red() < 100;
    };
    EXPECT_TRUE(plate(1));
    EXPECT_FALSE(plate(0));
}

// A card's description: a line break is dropped from the caption and the
// hint kept; a description wider than the label is cut with "..."; one
// wider than 380 pixels is wrapped there in the hint. Ten pixels a
// character here.
TEST(YyzxDescriptionTest, TheCaptionIsCutAndTheHintWrapped) {
    const auto measure = [](const QString& t) { return static_cast<int>(t.size()) * 10; };
    const QString fifty = QString(38, QLatin1Char('a')) + QString(12, QLatin1Char('b'));
    struct Case {
        QString description;
        int labelWidth;
        QString caption, hint;
    } cases[] = {
        {"短的说明", 380, "短的说明", "短的说明"},
        {"第一行\r\n第二行", 380, "第一行第二行", "第一行\r\n第二行"},
        {QString(30, QLatin1Char('x')), 200, QString(16, QLatin1Char('x')) + "...", QString(30, QLatin1Char('x'))},
        {fifty, 380, QString(34, QLatin1Char('a')) + "...",
         QString(38, QLatin1Char('a')) + "\r\n" + QString(12, QLatin1Char('b')) + "\r\n"},
    };
    for (const auto& c : cases) {
        const keelhub::TFittedDescription f = keelhub::FitDescription(c.description, c.labelWidth, measure);
        EXPECT_EQ(f.caption.toStdString(), c.caption.toStdString());
        EXPECT_EQ(f.hint.toStdString(), c.hint.toStdString());
    }
    EXPECT_EQ(keelhub::SplitToWidth(QString(100, QLatin1Char('z')), 95, measure).toStdString(), std::string(10, 'z'))
        << "the character added last reaches the width";
}

// The hidden reminder box: a missing "tx" setting becomes "1" as the window
// is built; a click writes "0", so the same offer stored again raises the
// notice flag; a window built under "0" leaves the box clear until clicked.
TEST_F(YyzxTest, TheReminderBoxWritesTheTxSetting) {
    ASSERT_EQ(keelhub::ReadMainUserConfigStr("Yyzx", "tx"), "");
    {
        keelhub::Tfrm_Yyzx form;
        form.show();
        EXPECT_TRUE(form.chk_tx->isChecked());
        EXPECT_TRUE(form.chk_tx->isHidden());
        EXPECT_EQ(form.chk_tx->text().toStdString(), "相同情况下不再弹出重复提醒");
        EXPECT_EQ(keelhub::ReadMainUserConfigStr("Yyzx", "tx"), "1");
        form.chk_tx->click();
        EXPECT_FALSE(form.chk_tx->isChecked());
        EXPECT_EQ(keelhub::ReadMainUserConfigStr("Yyzx", "tx"), "0");
    }
    ASSERT_TRUE(keelhub::StoreOfferAndNotify(kNsr, "a", Offer("http://x/p1.zip")));
    keelhub::SetYyzxFlag(kNsr, false);
    ASSERT_TRUE(keelhub::StoreOfferAndNotify(kNsr, "a", Offer("http://x/p1.zip")));
    EXPECT_TRUE(keelhub::IsYyzxFlagSet(kNsr)) << "under \"0\" the same offer raises the flag again";

    keelhub::Tfrm_Yyzx again;
    again.show();
    EXPECT_FALSE(again.chk_tx->isChecked());
    EXPECT_EQ(keelhub::ReadMainUserConfigStr("Yyzx", "tx"), "0");
    again.chk_tx->click();
    EXPECT_EQ(keelhub::ReadMainUserConfigStr("Yyzx", "tx"), "1");
}

// The centre's window is modal over the main window, as it opens. While the
// package downloads, its progress window is owned by the centre's window
// (so it stacks above it), is the modal window, is enabled and shows the
// product; a click on its cancel button, delivered through the window system
// as the clerk's click is (a window blocked by another modal one gets
// none), ends the download at once without a message.
TEST_F(YyzxFormTest, TheProgressWindowStandsAboveTheCentreAndItsCancelButtonEndsTheDownload) {
    QWidget mainWindow;
    mainWindow.resize(1000, 700);
    mainWindow.show();
    kit::SetApplicationWindow(&mainWindow);
    auto form = Window("", "/stall.zip");
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    ASSERT_EQ(form->PageButtons(1).size(), 1u);
    struct Seen {
        bool checked = false, visible = false, ownedByCentre = false, modal = false, enabled = false,
             cancelShown = false;
        std::string prompt;
        QRect bar, centre;
    } seen;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* bar = qobject_cast<kit::Tfrm_ProgressBar*>(form->DownloadProgressWindow());
        if (seen.checked || !bar || !stall_.stalling) return;
        seen.checked = true;
        seen.visible = bar->isVisible();
        seen.ownedByCentre = bar->windowHandle() && bar->windowHandle()->transientParent() == form->windowHandle();
        seen.modal = QApplication::activeModalWidget() == bar;
        seen.enabled = bar->isEnabled() && bar->btnCancel->isEnabled();
        seen.cancelShown = bar->btnCancel->isVisible();
        seen.prompt = bar->Label1->text().toStdString();
        seen.bar = bar->geometry();
        seen.centre = form->geometry();
        // On a display: the screen as the clerk sees it, the bar over the centre.
        if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
            QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(keep) + "/yyzx_progress_above.png",
                                                                  "PNG");
        QTest::mouseClick(bar->windowHandle(), Qt::LeftButton, {},
                          bar->btnCancel->mapTo(bar, bar->btnCancel->rect().center()));
    });
    timer.start(10);
    const bool ok = form->DownloadProduct(server_.Url("/stall.zip"));
    const bool serverStillHolding = !stall_.heldToTheEnd;
    kit::SetApplicationWindow(nullptr);
    EXPECT_FALSE(ok);
    ASSERT_TRUE(seen.checked) << "the window thread ran during the download";
    EXPECT_TRUE(seen.visible);
    EXPECT_TRUE(seen.ownedByCentre) << "stacked above the 应用中心 window";
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.enabled);
    EXPECT_TRUE(seen.cancelShown);
    EXPECT_EQ(seen.prompt, "正在下载“记账'助手”，请稍候...");
    EXPECT_TRUE(seen.centre.contains(seen.bar.center())) << "shown over the centre's window";
    EXPECT_TRUE(serverStillHolding) << "the cancel, not the server's end, ended the download";
    EXPECT_EQ(form->DownloadProgressWindow(), nullptr);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(shown_.empty()) << (shown_.empty() ? "" : shown_.back());
    EXPECT_TRUE(setups_.empty());
    EXPECT_TRUE(opened_.empty());
}

// An installed product's card gives the introduction of its about file,
// with the system's names put in; another maker's product takes the
// picture of its search-setup entry.
TEST_F(YyzxFormTest, InstalledProductsShowTheirAboutTextAndOtherMakersTheirPicture) {
    dir_.write("AppComs/Main/SysConfig.ini", winsys::Utf8ToGbk("[SysCofig]\r\nFrameDisplay=个税门户\r\n"));
    dir_.write("AppComs/DKDJ/Config/About.ini",
               winsys::Utf8ToGbk("[About]\r\n简介=%systemName%里的扣缴客户端\r\n"));
    basalt::SubAppInfo app;
    app.appCode = "DKDJ";
    app.appName = "扣缴客户端";
    app.productCode = "K1";
    app.configFile = "Config\\About.ini";
    basalt::RegisterSubAppInfo(std::move(app));
    dir_.write("AppComs/yyzx/3rdSearchSetup.xml",
               winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><root><T3rdPrograms>"
                                 "<p><sysSimName>账本</sysSimName><sysFullName>Ledger Pro</sysFullName>"
                                 "<ExeName>ledger</ExeName><ButtonImage>Image\\3rdImage\\ledger.png</ButtonImage>"
                                 "<ENABLE>true</ENABLE></p></T3rdPrograms></root>"));
    dir_.write("AppComs/YYZX/3rdSoftList.xml",
               winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><list>"
                                 "<p><SYSFULLNAME>Ledger Pro</SYSFULLNAME><DOWNLOADPATH>http://x/ledger.zip</DOWNLOADPATH>"
                                 "<VER>2.0</VER></p>"
                                 "<p><SYSFULLNAME>Other</SYSFULLNAME><DOWNLOADPATH>http://x/o.zip</DOWNLOADPATH></p>"
                                 "</list>"));
    QImage red(62, 56, QImage::Format_RGB32);
    red.fill(Qt::red);
    std::filesystem::create_directories(dir_.file("Image/3rdImage"));
    ASSERT_TRUE(red.save(QString::fromStdString(dir_.file("Image/3rdImage/ledger.png")), "PNG"));
    auto form = Window("");
    basalt::ClearSubAppInfos();
    ASSERT_EQ(form->Installed().size(), 1u);
    EXPECT_EQ(form->Installed()[0].desc, "个税门户里的扣缴客户端");
    std::vector<const keelhub::TCPXX*> third;
    for (const keelhub::TCPXX& p : form->NotInstalled())
        if (p.thirdParty) third.push_back(&p);
    ASSERT_EQ(third.size(), 2u);
    EXPECT_EQ(third[0]->picture, "Image\\3rdImage\\ledger.png");
    EXPECT_EQ(third[1]->picture, "") << "no setup entry, no picture";
    // On the installable page: the offered product, then the two others.
    QLabel* icon = form->ScrollBox_Kaz->findChild<QLabel*>(QStringLiteral("ScrollBox_Kaz_img_1"));
    ASSERT_NE(icon, nullptr);
    ASSERT_FALSE(icon->pixmap().isNull());
    EXPECT_EQ(icon->pixmap().toImage().pixelColor(30, 28), QColor(Qt::red));
    QLabel* desc = form->ScrollBox_Yaz->findChild<QLabel*>(QStringLiteral("ScrollBox_Yaz_desc_0"));
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->text().toStdString(), "个税门户里的扣缴客户端");
}

// A package download goes through the proxy the network settings left in
// the main user configuration ([NetWork], or [PortalNetWork] once a use
// type is stored there).
TEST_F(YyzxFormTest, APackageDownloadGoesThroughTheProxyOfTheUserConfiguration) {
    nettest::LocalServer proxy;
    std::string asked;
    proxy.server().Get(R"(.*)", [&](const httplib::Request& req, httplib::Response& res) {
        asked = req.target;
        res.set_content("VIA-PROXY", "application/zip");
    });
    proxy.Start();
    keelhub::WriteMainUserConfigStr("NetWork", "ProxyEnable", "1");
    keelhub::WriteMainUserConfigStr("NetWork", "ProxyMode", "0");
    keelhub::WriteMainUserConfigStr("NetWork", "ProxyServer", "127.0.0.1");
    keelhub::WriteMainUserConfigStr("NetWork", "ProxyPort", std::to_string(proxy.port()));
    const std::string good = portal::GetFileMD5(dir_.write("ref.bin", "VIA-PROXY"));
    auto form = Window(good);
    EXPECT_TRUE(form->DownloadProduct(server_.Url("/p1.zip"))) << (shown_.empty() ? "" : shown_.back());
    EXPECT_NE(asked.find("/p1.zip"), std::string::npos) << "the proxy was asked for the package: " << asked;
    ASSERT_EQ(setups_.size(), 1u);
    EXPECT_EQ(testkit::ScratchDir::read(setups_[0]), "VIA-PROXY");
}

TEST_F(YyzxTest, TheDownloadProxyIsReadWithItsRules) {
    EXPECT_EQ(keelhub::DownloadProxySection(), "NetWork") << "no use type stored";
    keelhub::WriteMainUserConfigStr("NetWork", "ProxyUseType", "-1");
    EXPECT_EQ(keelhub::DownloadProxySection(), "NetWork");
    keelhub::WriteMainUserConfigStr("NetWork", "ProxyUseType", "2");
    EXPECT_EQ(keelhub::DownloadProxySection(), "PortalNetWork");
    keelhub::WriteMainUserConfigStr("PortalNetWork", "ProxyEnable", "1");
    keelhub::WriteMainUserConfigStr("PortalNetWork", "ProxyPort", "http");
    keelhub::WriteMainUserConfigStr("PortalNetWork", "ProxyAuthor", "1");
    keelhub::WriteMainUserConfigStr("PortalNetWork", "ProxyUser", "clerk");
    keelhub::WriteMainUserConfigStr("PortalNetWork", "ProxyPassword", "(*)" + ciphers::ScrambleShortText("Pa$$w0rd"));
    const netkit::TProxyInfor p = keelhub::ReadDownloadProxy("PortalNetWork");
    EXPECT_TRUE(p.ProxyEnable);
    EXPECT_EQ(p.ProxyPort, 80) << "a port that is not a number";
    EXPECT_TRUE(p.ProxyAuthor);
    EXPECT_EQ(p.ProxyUser, "clerk");
    EXPECT_EQ(p.ProxyPassword, "Pa$$w0rd") << "decoded without its prefix";
    const netkit::TProxyInfor none = keelhub::ReadDownloadProxy("NetWork");
    EXPECT_FALSE(none.ProxyEnable);
    EXPECT_EQ(none.ProxyPassword, "");
}

TEST_F(YyzxFormTest, AListAddressNamingALocalFileIsNeverOpened) {
    auto form = Window("");
    EXPECT_FALSE(form->DownloadProduct("C:\\Windows\\system32\\cmd.exe"));
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(setups_.empty());
    ASSERT_FALSE(shown_.empty());
    EXPECT_NE(shown_.back().find("本机文件"), std::string::npos);
    EXPECT_FALSE(form->DownloadProduct("  "));
    EXPECT_EQ(shown_.back(), "暂时没有下载信息！");
}

}  // namespace

namespace {

// An other maker's product whose program an outside application of the
// portal starts (its configuration's entrypath) is installed, whatever the
// application is called; one of another program is not.
TEST_F(YyzxTest, AProductIsInstalledWhenAnOutsideApplicationStartsItsProgram) {
    const std::string program = dir_.write("opt/ledger/ledger", "#!/bin/sh\n");
    dir_.write("AppComs/Main/T01AppComs.trd",
               winsys::Utf8ToGbk("<SUBAPP><SUBAPPNAME>账务软件</SUBAPPNAME><SUBAPPCODE>T01</SUBAPPCODE><ROOTPATH>"
                                 "AppModules\\T01Trd\\</ROOTPATH><ENABLE>TRUE</ENABLE><VISIBLE>TRUE</VISIBLE>"
                                 "</SUBAPP>"));
    dir_.write("AppModules/T01Trd/AppComs/T013rdPartCfg.xml",
               winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><root><sysinfo><apppartname>账务软件"
                                 "</apppartname><entrypath>" + program + "</entrypath></sysinfo></root>"));
    dir_.write("AppComs/yyzx/3rdSearchSetup.xml",
               winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><root><T3rdPrograms>"
                                 "<p><sysFullName>Ledger Pro</sysFullName><ExeName>ledger</ExeName>"
                                 "<ENABLE>true</ENABLE></p>"
                                 "<p><sysFullName>Other</sysFullName><ExeName>other</ExeName>"
                                 "<ENABLE>true</ENABLE></p></T3rdPrograms></root>"));
    dir_.write("AppComs/YYZX/3rdSoftList.xml",
               winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><list>"
                                 "<p><SYSFULLNAME>Ledger Pro</SYSFULLNAME><DOWNLOADPATH>http://x/l.zip</DOWNLOADPATH></p>"
                                 "<p><SYSFULLNAME>Other</SYSFULLNAME><DOWNLOADPATH>http://x/o.zip</DOWNLOADPATH></p>"
                                 "</list>"));
    std::vector<keelhub::TCPXX> installed, notInstalled;
    keelhub::T3rdSoftMgnt products;
    keelhub::BuildProductLists(kNsr, installed, notInstalled, &products);
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_EQ(installed[0].name, "Ledger Pro");
    ASSERT_EQ(notInstalled.size(), 1u);
    EXPECT_EQ(notInstalled[0].name, "Other");
    EXPECT_TRUE(products.getSoftItem(0).integrated);
    EXPECT_FALSE(products.getSoftItem(1).integrated);
}

// The centre is a module page: the container takes it by the handle it
// answers; a request with zndk=1 shows it only while the company's notice
// flag is set, and each opening clears the flag.
TEST_F(YyzxTest, TheCentreGoesToTheContainerOnlyWhenTheNoticeAsksForIt) {
    std::string buffer = "zndk=1;";
    buffer.resize(portal::kExportBufferSize, '\0');
    keelhub::SetYyzxFlag(kNsr, false);
    EXPECT_EQ(keelhub::OpenYyzxPage(buffer.data(), buffer.size()), nullptr);
    // No window, as the request allowed: the caller hears so and says nothing.
    EXPECT_EQ(portal::GetFuncParamsValue(buffer.c_str(), "FormWithheld"), "1");
    EXPECT_EQ(portal::GetFuncParamsValue(buffer.c_str(), "UI_HANDLE"), "");
    buffer = "zndk=1;";
    buffer.resize(portal::kExportBufferSize, '\0');
    keelhub::SetYyzxFlag(kNsr, true);
    std::unique_ptr<keelhub::Tfrm_Yyzx> page(keelhub::OpenYyzxPage(buffer.data(), buffer.size()));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(keelhub::IsYyzxFlagSet(kNsr));
    EXPECT_EQ(portal::GetFuncParamsValue(buffer.c_str(), "UI_HANDLE"), std::to_string(page->Handle()));
    EXPECT_EQ(qobject_cast<QDialog*>(page.get()), nullptr) << "a page, not a dialog";
    // Without the notice request it opens whatever the flag.
    std::string plain(portal::kExportBufferSize, '\0');
    std::unique_ptr<keelhub::Tfrm_Yyzx> again(keelhub::OpenYyzxPage(plain.data(), plain.size()));
    EXPECT_NE(again, nullptr);
}

// OpenYyzxFormEx: the page fills the host's control and follows its size;
// its tool bar shows only in the portal's own frame ("A01").
TEST_F(YyzxTest, TheCentreFillsTheControlAHostPlacesItIn) {
    QWidget host;
    host.resize(900, 600);
    basalt::SetFrameAppCode("A02");
    keelhub::Tfrm_Yyzx* page = keelhub::PlaceYyzxPage(&host, "");
    ASSERT_NE(page, nullptr);
    host.show();
    QApplication::processEvents();
    EXPECT_EQ(page->parentWidget(), &host);
    EXPECT_EQ(page->geometry(), host.rect());
    host.resize(1000, 640);
    QApplication::processEvents();
    EXPECT_EQ(page->size(), QSize(1000, 640));
    EXPECT_FALSE(page->pnlToolBar->isVisible()) << "no tool bar outside the portal's own frame";
    basalt::SetFrameAppCode("A01");
    keelhub::Tfrm_Yyzx own(nullptr);
    EXPECT_FALSE(own.pnlToolBar->isHidden());
    basalt::SetFrameAppCode("");
}

}  // namespace
