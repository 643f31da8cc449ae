// The cloud backup in the real program on a virtual X display, against the
// fake cloud store this test process hosts (the installations'
// CloudBackup/Skyrest.ini names it): at the company's login the opening
// dialog asks to open the cloud backup, the clerk reads the agreement from
// its link, sets a password and opens it (the store registers the
// company's account), chooses the first backup's range and the month goes
// to the store; the clerk enters a wage in the withholding
// sub-application, sees the cloud settings page of 系统设置, and closes the
// main window, whose exit backup finds the company being backed up
// elsewhere (the retry question in the conflict dialog), retries, and
// sends the company's packs under the store's lock while the progress cake
// shows. Then a fresh installation of the same company logs in: the clerk
// types the cloud password, starts the first restore, and the month's
// wages are there, the wage form filled by both persons. Set CORVANE_KEEP_PICTURES to a folder to keep the
// pictures (cloud_*_window.png are those in docs/pictures/portal).
#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/cloudstore/testing/fake_cloud_store.h"
#include "portal/shell/app/tests/stalling_store.h"
#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::WidgetState;

constexpr char kPassword[] = "Cloud2468";
constexpr char kMobile[] = "13800138000";

class CloudOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // A failed walk tells what the cloud log and the store saw.
    void TearDown() override {
        if (HasFailure())
            ADD_FAILURE() << "the cloud log:\n" << install_.Log("CouldLog") << "\nthe store received: "
                          << Joined(store_.Services());
        WithholdingOnDisplay::TearDown();
    }
    // A new installation with one company whose registration number is
    // known (the cloud account is the company's), three registered persons
    // of whom 李四 has a wage of 10,000 in the month (the month before
    // today's), and the cloud store configured.
    void PrepareInstallation(shelltest::LoginInstall& install, bool withData) {
        shelltest::PrepareSubAppInstallation(install, 1, true);
        ASSERT_FALSE(HasFatalFailure());
        {
            sqldb::Database db(install.Root() + "Data/OrvixAccount.db", install.AccountDbKey(), false);
            db.Exec("UPDATE UC_COMPANY SET djxh = ? WHERE nsrsbh = ?", {shelltest::kSubAppDjxh, shelltest::kSubAppNsrsbh});
        }
        if (withData) SeedPersons();
        install.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server_));
        store_.WriteClientSettings(install.Root() + "CloudBackup");
    }
    void SeedPersons() {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const int64_t agent = shelltest::kSubAppKjywrId;
        const struct {
            const char *nsrid, *zzhm, *xm, *gh;
        } persons[] = {{"P1", "110101199001011237", "张三", "001"},
                       {"P2", "110101199002021230", "李四", "002"},
                       {"P3", "110101199003031235", "王五", "003"}};
        for (const auto& p : persons) {
            db.Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GH, LXDH, GXSJ, "
                    "GXBZ) VALUES(?, ?, '10', ?, ?, '156', 1, 0, 1, 1, ?, '13800000000', datetime('now', 'localtime'), 1)",
                    {agent, std::string(p.nsrid), std::string(p.zzhm), std::string(p.xm), std::string(p.gh)});
            db.Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                    "VALUES(?, ?, '200001', '999999', 0, 0, 1, 0, -1)",
                    {agent, std::string(p.nsrid)});
        }
        const QDate first = QDate::currentDate().addMonths(-1);
        const QDate start(first.year(), first.month(), 1);
        db.Exec("INSERT INTO ZCGZXJMXB(KJYWRID, WYID, NSRID, SDXM, QSRQ, ZZRQ, SDYF, KJYF, CBBZ, BBLB, SRE, SRE_CJ, "
                "FYKCBZ, YNSSDE, SL, SSKCS, YNSE, YINGKJSE, SJYNSE) VALUES(?, 'W-P2', 'P2', '0101', ?, ?, ?, ?, 0, "
                "'SB0603', 10000, 10000, 5000, 5000, 10, 210, 290, 290, 290)",
                {agent, start.toString("yyyy-MM-dd").toStdString(),
                 start.addMonths(1).addDays(-1).toString("yyyy-MM-dd").toStdString(),
                 start.toString("yyyyMM").toStdString(), QDate::currentDate().toString("yyyyMM").toStdString()});
        // The month's report, generated: the cloud backs up the months
        // that have one.
        db.Exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB, CBBZ, SBBZ) VALUES(?, ?, 'SB0603', 0, 0)",
                {agent, start.toString("yyyyMM").toStdString()});
    }
    // The window alone from a picture of the screen, kept under name.
    // Where the X server shows the window: without a window manager a
    // window may stand elsewhere than the program placed it.
    QRect OnScreen(const shelltest::ProbeEntry& w) const {
        const std::string command = "xwininfo -display " + display_.Name() + " -name '" + w.text + "' 2>/dev/null";
        int x = -1, y = -1;
        if (FILE* f = ::popen(command.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f)) {
                std::sscanf(line, " Absolute upper-left X: %d", &x);
                std::sscanf(line, " Absolute upper-left Y: %d", &y);
            }
            ::pclose(f);
        }
        return x < 0 || y < 0 ? w.rect : QRect(QPoint(x, y), w.rect.size());
    }
    QImage WindowPicture(const WidgetState& s, const std::string& window, const std::string& name) {
        const QImage shot = Picture(name);
        auto w = s.Window(window);
        EXPECT_TRUE(w) << "no window " << window;
        if (w) KeepPart(shot, OnScreen(*w), name + "_window");
        return shot;
    }
    // The left menu's entry of that text under its group, the group opened
    // first when needed; the check tells when the click took effect.
    WidgetState RunMenuEntry(WidgetState s, const std::string& group, const std::string& text,
                             const std::function<bool(const WidgetState&)>& check) {
        auto is = [text](const shelltest::ProbeEntry& e) { return (e.kind == 'M' || e.kind == 'A') && e.text == text; };
        auto isGroup = [group](const shelltest::ProbeEntry& e) {
            return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == group;
        };
        auto entry = s.Find([&](const shelltest::ProbeEntry& e) { return is(e) && !isGroup(e); });
        if (!entry) {
            s = ClickUntil(s.Find(isGroup), group, [&](const WidgetState& st) {
                return st.Find([&](const shelltest::ProbeEntry& e) { return is(e) && !isGroup(e); }).has_value();
            });
            entry = s.Find([&](const shelltest::ProbeEntry& e) { return is(e) && !isGroup(e); });
        }
        s = CloseBoxes();
        return ClickUntil(entry, text, check);
    }
    static bool Has(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    static std::string Joined(const std::vector<std::string>& list) {
        std::string s;
        for (const auto& x : list) s += x + " ";
        return s;
    }

    // The splash as the screen shows it, while it is listed: its blue frame
    // and band, its dark status text, and the band in another place on a
    // later picture (drawn again meanwhile). Fails the test when not.
    void ExpectTheSplashDrawnAndMoving(const std::string& when, const std::string& name) {
        const WidgetState s = Await("the splash " + when, [](const WidgetState& st) {
            return st.Window("frm_PngSplashStatus").has_value();
        });
        const QRect splash = s.Window("frm_PngSplashStatus")->rect;
        const QRect text(splash.left() + 20, splash.top() + 88, splash.width() - 40, 28);
        const QRect bar(splash.left() + 20, splash.bottom() - 27, splash.width() - 40, 6);
        auto blue = [](const QColor& c) { return c.blue() > 170 && c.red() < 90 && c.green() > 90 && c.green() < 160; };
        QImage first, later;
        bool drawn = false, moved = false;
        for (int waited = 0; waited < kShortWait && !(drawn && moved); waited += 100) {
            later = Picture(name);
            if (!drawn && shelltest::CountPixels(later, bar, blue) > 300 &&
                shelltest::CountPixels(later, text, shelltest::IsDark) > 80) {
                drawn = true;
                first = later;
            } else if (drawn) {
                int differ = 0;
                for (int x = bar.left(); x <= bar.right(); ++x) differ += first.pixel(x, bar.top() + 2) != later.pixel(x, bar.top() + 2);
                moved = differ > 4;
            }
            if (!Now().Window("frm_PngSplashStatus")) break;
            ::usleep(100 * 1000);
        }
        if (!first.isNull()) KeepPart(first, splash, name + "_window");
        EXPECT_TRUE(drawn) << "the splash " << when << " is not drawn";
        EXPECT_TRUE(moved) << "the splash " << when << " is not drawn again";
    }

    cloudstore::testing::FakeCloudStore store_;
    shelltest::LoginInstall fresh_;  // the second computer's new installation
};

TEST_F(CloudOnDisplayTest, TheClerkOpensTheCloudAtLoginTheExitBackupSendsTheMonthAndAFreshInstallationRestoresIt) {
    PrepareInstallation(install_, true);
    StartProgram();

    // The company's login: nothing in the store yet, so the opening dialog
    // asks to open the cloud backup and back up at once, the account fixed
    // to 001 and the password field ready.
    WidgetState s = Await("the cloud opening dialog", [](const WidgetState& st) {
        auto enter = st.Widget("btnEnter", "frmCloudSvrConfig");
        return enter && enter->flag && st.Widget("edtPassword", "frmCloudSvrConfig");
    });
    EXPECT_EQ(s.Widget("lbl_caption", "frmCloudSvrConfig")->text, "开通云备份");
    EXPECT_EQ(s.Widget("btnEnter", "frmCloudSvrConfig")->text, "开通并备份");
    EXPECT_EQ(s.Widget("btnCancel", "frmCloudSvrConfig")->text, "暂不开通");
    EXPECT_EQ(s.Widget("edtAccount", "frmCloudSvrConfig")->text, "001");
    EXPECT_FALSE(s.Widget("edtAccount", "frmCloudSvrConfig")->flag) << "the account is not the clerk's to change";
    ASSERT_TRUE(s.Widget("lblCloudAgreement", "frmCloudSvrConfig")) << "no link to the agreement";
    const std::vector<std::string> atLogin = store_.Services();
    EXPECT_TRUE(Has(atLogin, "sfs/login")) << Joined(atLogin);
    EXPECT_FALSE(Has(atLogin, "sfs/reginfo")) << "an account was made before the clerk opened the cloud";

    // The link 数据服务协议: the agreement's page in its own window, closed
    // again.
    s = ClickUntil(s.Widget("lblCloudAgreement", "frmCloudSvrConfig"), "数据服务协议",
                   [](const WidgetState& st) { return st.Window("frmCloudAgreement").has_value(); });
    ::usleep(3000 * 1000);  // the page's first paint: nothing to wait on in the probe
    s = WidgetState(testkit::ScratchDir::read(state_));
    const QImage agreement = WindowPicture(s, "frmCloudAgreement", "cloud_agreement");
    if (auto page = s.Widget("WebBrowser1", "frmCloudAgreement"); page && s.Window("frmCloudAgreement")) {
        const auto win = *s.Window("frmCloudAgreement");
        const QRect shown = page->rect.translated(OnScreen(win).topLeft() - win.rect.topLeft());
        EXPECT_GT(shelltest::CountPixels(agreement, shown, shelltest::IsDark), 300) << "the agreement shows no text";
    }
    s = ClickUntil(s.Widget("btnCancel", "frmCloudAgreement"), "the agreement's close",
                   [](const WidgetState& st) { return !st.Window("frmCloudAgreement"); });

    // The password and mobile number, the agreement ticked: 开通并备份.
    TypeInto("frmCloudSvrConfig", "edtPassword", kPassword, true);
    TypeInto("frmCloudSvrConfig", "edtMobile", kMobile);
    s = WidgetState(testkit::ScratchDir::read(state_));
    const QImage opening = WindowPicture(s, "frmCloudSvrConfig", "cloud_opening");
    EXPECT_GT(shelltest::CountPixels(opening, s.Window("frmCloudSvrConfig")->rect, shelltest::IsDark), 500)
        << "the opening dialog shows no text";
    s = ClickUntil(s.Widget("btnEnter", "frmCloudSvrConfig"), "开通并备份", [](const WidgetState& st) {
        return !st.Window("frmCloudSvrConfig") && st.Widget("btnEnter", "f_CloudDataAreaSel");
    });

    // The store registered the company's account with the mobile number.
    const std::vector<std::string> opened = store_.Services();
    ASSERT_TRUE(Has(opened, "sfs/reginfo")) << Joined(opened) << "\n" << install_.Log();
    for (const auto& r : store_.Requests())
        if (r.service == "sfs/reginfo") {
            EXPECT_NE(r.userId.find(shelltest::kSubAppNsrsbh), std::string::npos) << r.userId;
            EXPECT_NE(r.userId.find(shelltest::kSubAppDjxh), std::string::npos) << r.userId;
            EXPECT_EQ(store_.Account(r.userId).mobile, kMobile);
        }

    // The company has a declared month and no backup yet: the first backup
    // asks its range; the clerk takes the last twelve months, and the
    // month goes to the store under its lock.
    EXPECT_EQ(s.Widget("lbl_caption", "f_CloudDataAreaSel")->text, "首次备份数据");
    EXPECT_EQ(s.Widget("rdBakup12", "f_CloudDataAreaSel")->text, "备份近12个月的数据（");
    EXPECT_EQ(s.Widget("rdBackupAll", "f_CloudDataAreaSel")->text, "备份全部数据（");
    const QImage range = WindowPicture(s, "f_CloudDataAreaSel", "cloud_first_range");
    EXPECT_GT(shelltest::CountPixels(range, OnScreen(*s.Window("f_CloudDataAreaSel")), shelltest::IsDark), 500)
        << "the range question shows no text";
    ClickOn(s.Widget("rdBakup12", "f_CloudDataAreaSel"), "备份近12个月的数据");
    s = ClickUntil(s.Widget("btnEnter", "f_CloudDataAreaSel"), "the range's 确定",
                   [](const WidgetState& st) { return !st.Window("f_CloudDataAreaSel"); });

    s = CloseBoxesUntil("the main window", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
    });
    ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();
    const std::vector<std::string> all = store_.Services();
    const std::vector<std::string> first(std::find(all.begin(), all.end(), "sfs/reginfo"), all.end());
    EXPECT_TRUE(Has(first, "sfs/lock") && Has(first, "sfs/upload") && Has(first, "sfs/unlock")) << Joined(first);

    // The withholding channel, the month's wages: one wage entered in the
    // edit dialog, its tax computed and saved.
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel",
                   [](const WidgetState& st) { return st.Widget("cellIncomeFill", "frm_MainFrame").has_value(); });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "10000.00");
    s = OpenTheWageList(s, "尚有[2]名员工没有工资信息", 1);
    const std::string dialog =
        EnterWageInTheEditDialog(s, "张", "110101199001011237", "10000", "290.00", "cloud_wage_entered");
    s = SaveTheWage(dialog, 2);
    EXPECT_EQ(s.Widget("lblYNSE", "frm_MainFrame")->text, "580.00");

    // 企业管理 › 系统设置, the centre's 云备份设置: the settings page says the
    // cloud backup is open for the company. The centre closes again.
    constexpr char kCentre[] = "frm_ParamCenter";
    s = RunMenuEntry(s, "企业管理", "系统设置",
                     [&](const WidgetState& st) { return st.Window(kCentre) && st.Row("menubarLeft", "云备份设置"); });
    s = CloseBoxesUntil("the parameter centre", [&](const WidgetState& st) {
        return st.Window(kCentre) && st.Row("menubarLeft", "云备份设置");
    });
    s = ClickUntil(s.Row("menubarLeft", "云备份设置"), "云备份设置",
                   [&](const WidgetState& st) { return st.Widget("frm_CloudSetup", kCentre) || BoxShows(st); });
    s = CloseBoxesUntil("the cloud settings page", [&](const WidgetState& st) {
        return st.Widget("frm_CloudSetup", kCentre) && st.Widget("rchContent", kCentre);
    });
    ::usleep(1000 * 1000);
    s = WidgetState(testkit::ScratchDir::read(state_));
    PictureShowing(s, "cloud_settings", kCentre, "frm_CloudSetup", 300, "the cloud page shows no text");
    s = ClickUntil(s.Widget("sbtn_Close", kCentre), "the centre's close",
                   [&](const WidgetState& st) { return !st.Window(kCentre); });

    // The close: the exit backup finds the company being backed up
    // elsewhere and asks whether to retry.
    store_.ClearRequests();
    store_.InjectError("sfs/lock", 88880045, 1, "当前企业正在其它环境备份");
    CloseThroughTheButton();
    s = Await("the retry question", [](const WidgetState& st) {
        auto retry = st.Widget("btnEnter", "frm_DealConflict");
        return retry && retry->flag && st.Widget("rchContent", "frm_DealConflict");
    });
    EXPECT_EQ(s.Widget("btnEnter", "frm_DealConflict")->text, "继续重试");
    EXPECT_NE(install_.Log("CouldLog").find("[88880045]"), std::string::npos) << "the store's refusal is not logged";
    const QImage conflict = WindowPicture(s, "frm_DealConflict", "cloud_conflict");
    EXPECT_GT(shelltest::CountPixels(conflict, s.Widget("rchContent", "frm_DealConflict")->rect, shelltest::IsDark), 100)
        << "the question shows no text";
    const std::vector<std::string> refused = store_.Services();
    EXPECT_TRUE(Has(refused, "sfs/lock")) << Joined(refused);
    EXPECT_FALSE(Has(refused, "sfs/upload")) << "an upload without the store's lock";

    // 继续重试: the whole backup again, this time under the lock; the
    // progress cake shows, the question gone, while the store holds the
    // upload. The program is inside the upload then, so the cloud log tells
    // when, and the screen shows what it drew last.
    const QRect asked = s.Window("frm_DealConflict")->rect;
    store_.ClearRequests();
    store_.HoldUploads(true);
    auto uploads = [this] {
        const std::string log = install_.Log("CouldLog");
        int n = 0;
        for (size_t at = log.find("UploadFile"); at != std::string::npos; at = log.find("UploadFile", at + 1)) ++n;
        return n;
    };
    const int before = uploads();
    ClickOn(s.Widget("btnEnter", "frm_DealConflict"), "继续重试");
    bool uploading = false;
    for (int waited = 0; waited < kLongWait && !uploading; waited += 250) {
        ::usleep(250 * 1000);
        uploading = uploads() > before;
    }
    EXPECT_TRUE(uploading) << "no upload after the retry";
    // The cake's window (500 by 300) centres itself; its pie of 200 lies in
    // the middle of its upper part: a light ring around the dark percentage.
    // A loaded machine may paint it late: look again until it shows, within
    // the long wait.
    QImage cake;
    QRect window, pie;
    for (int waited = 0; waited < kLongWait; waited += 250) {
        cake = Picture("cloud_progress");
        window = QRect(cake.width() / 2 - 250, cake.height() / 2 - 150, 500, 300);
        pie = QRect(cake.width() / 2 - 105, cake.height() / 2 - 145, 210, 210);
        if (shelltest::CountPixels(cake, pie, shelltest::IsLight) > 8000 &&
            shelltest::CountPixels(cake, pie, shelltest::IsDark) > 100)
            break;
        ::usleep(250 * 1000);
    }
    KeepPart(cake, window, "cloud_progress_window");
    EXPECT_GT(shelltest::CountPixels(cake, pie, shelltest::IsLight), 8000) << "no progress cake in the middle";
    EXPECT_GT(shelltest::CountPixels(cake, pie, shelltest::IsDark), 100) << "the cake shows no percentage";
    // Around the pie the main window shows through; a display that cannot
    // blend would show the window's clear pixels black.
    for (const QRect& band : {QRect(window.left(), window.top(), window.width(), 8),
                              QRect(window.left(), window.top(), 40, window.height())})
        EXPECT_LT(shelltest::CountPixels(cake, band, shelltest::IsDark), band.width() * band.height() / 4)
            << "the cake's window is black around the pie";
    int same = 0;
    for (int y = asked.top(); y <= asked.bottom(); ++y)
        for (int x = asked.left(); x <= asked.right(); ++x) same += cake.pixel(x, y) == conflict.pixel(x, y) ? 1 : 0;
    EXPECT_LT(same, asked.width() * asked.height() * 9 / 10) << "the answered question still shows";
    store_.HoldUploads(false);

    // The program ends once the backup is done; the store holds the
    // company's packs, sent between its lock and unlock.
    ASSERT_FALSE(shelltest::ShellInstall::Wait(pid_, kLongWait).timedOut) << install_.Log();
    pid_ = -1;
    const std::vector<std::string> sent = store_.Services();
    ASSERT_TRUE(Has(sent, "sfs/upload")) << Joined(sent);
    const auto lock = std::find(sent.begin(), sent.end(), "sfs/lock");
    const auto upload = std::find(sent.begin(), sent.end(), "sfs/upload");
    const auto unlock = std::find(upload, sent.end(), "sfs/unlock");
    EXPECT_TRUE(lock < upload && unlock != sent.end()) << Joined(sent);
    // The versions are compared with the cloud's under the lock.
    EXPECT_TRUE(Has({lock, upload}, "sfs/listSubDirtAndFile")) << Joined(sent);
    for (const auto& r : store_.Requests())
        if (r.service == "sfs/upload") {
            EXPECT_NE(r.userId.find(shelltest::kSubAppNsrsbh), std::string::npos) << r.userId;
            const auto versions = store_.Versions(r.userId, r.params.at("serverPath"));
            ASSERT_FALSE(versions.empty()) << r.params.at("serverPath");
            EXPECT_EQ(versions.back().content.substr(0, 2), "PK") << "the pack archive is no zip";
        }

    // A fresh installation of the same company on another computer.
    fresh_.KeepShippedSysConfig();
    PrepareInstallation(fresh_, false);
    std::filesystem::remove(state_);
    store_.ClearRequests();
    pid_ = fresh_.Start({"FrameCode=A01"}, 0,
                        {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display_.Name(), "CORVANE_TEST_WIDGETS=" + state_,
                         "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu", "QTWEBENGINE_DISABLE_SANDBOX=1"});
    ASSERT_GT(pid_, 0);

    // Its login finds the company's account in the store without the
    // password: the clerk types it before the first restore.
    s = Await("the cloud password before the restore", [](const WidgetState& st) {
        auto enter = st.Widget("btnEnter", "frmValidateCloud");
        return enter && enter->flag && st.Widget("edtPassword", "frmValidateCloud");
    });
    EXPECT_EQ(s.Window("frmValidateCloud")->text, "数据恢复");
    WindowPicture(s, "frmValidateCloud", "cloud_restore_password");
    TypeInto("frmValidateCloud", "edtPassword", kPassword, true);
    s = WidgetState(testkit::ScratchDir::read(state_));
    s = ClickUntil(s.Widget("btnEnter", "frmValidateCloud"), "the password's 确定",
                   [](const WidgetState& st) { return !st.Window("frmValidateCloud"); });

    // The first restore asks first (开始恢复, 暂不恢复); the clerk starts it.
    s = Await("the restore question", [](const WidgetState& st) {
        auto start = st.Widget("btnEnter", "frmCloudSvrConfig");
        return start && start->flag && start->text == "开始恢复";
    });
    EXPECT_EQ(s.Widget("lbl_caption", "frmCloudSvrConfig")->text, "数据恢复");
    EXPECT_EQ(s.Widget("btnCancel", "frmCloudSvrConfig")->text, "暂不恢复");
    WindowPicture(s, "frmCloudSvrConfig", "cloud_restore_question");
    s = ClickUntil(s.Widget("btnEnter", "frmCloudSvrConfig"), "开始恢复",
                   [](const WidgetState& st) { return !st.Window("frmCloudSvrConfig"); });

    // The main window of the restored company; the restore downloaded the
    // packs the first computer sent.
    s = CloseBoxesUntil("the main window after the restore", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
    });
    ASSERT_TRUE(fresh_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << fresh_.Log();
    EXPECT_TRUE(Has(store_.Services(), "sfs/download")) << Joined(store_.Services());

    // The month's income forms show the two wages entered on the first
    // computer, with their tax.
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel",
                   [](const WidgetState& st) { return st.Widget("cellIncomeFill", "frm_MainFrame").has_value(); });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "20000.00");
    EXPECT_EQ(s.Widget("lblYNSE", "frm_MainFrame")->text, "580.00");
    // The wage row is filled, by both persons: their state records came back.
    auto filled = [](const WidgetState& st) {
        auto row = st.Row("VSTShowInfo", "正常工资薪金");
        return row && row->text.find("|已填写|") != std::string::npos;
    };
    WidgetState forms("");
    shelltest::WaitForState(state_, filled, kShortWait, &forms);
    const auto wages = forms.Row("VSTShowInfo", "正常工资薪金");
    std::string rows;
    for (const auto& e : forms.Entries())
        if (e.kind == 'R' && e.cls == "VSTShowInfo") rows += e.text + "\n";
    ASSERT_TRUE(wages) << "no wage row in the forms:\n" << rows;
    EXPECT_EQ(wages->text.rfind("正常工资薪金|已填写|2|20000.00|580.00|", 0), 0u) << wages->text;
    s = forms;
    PictureShowing(s, "cloud_restored_income_forms", "frm_MainFrame", "VSTShowInfo", 300, "the forms show no rows");

    // Closed: the restored rows stay in the new installation's database.
    CloseThroughTheButton();
    ASSERT_FALSE(shelltest::ShellInstall::Wait(pid_, kLongWait).timedOut) << fresh_.Log();
    pid_ = -1;
    sqldb::Database db(fresh_.Root() + shelltest::kDkdjDb, fresh_.KeptKey("DKDJDBKey"));
    const std::string month = QDate::currentDate().addMonths(-1).toString("yyyyMM").toStdString();
    auto tax = db.Scalar("SELECT CAST(ROUND(SUM(YNSE) * 100) AS INTEGER) FROM ZCGZXJMXB WHERE SDYF = ?", {month});
    ASSERT_TRUE(tax && std::holds_alternative<int64_t>(*tax)) << "no wages restored";
    EXPECT_EQ(std::get<int64_t>(*tax), 58000);
}

// Two installations number the same company differently: the second holds
// another company under the number the first gave it. A backup made on the
// first is restored on the second under the second's own number, and the
// other company there keeps nothing of it.
TEST_F(CloudOnDisplayTest, ABackupRestoresIntoAnInstallationThatNumbersTheCompanyDifferently) {
    PrepareInstallation(install_, true);
    StartProgram();

    // The first installation opens the cloud at login and backs the month up.
    WidgetState s = Await("the cloud opening dialog", [](const WidgetState& st) {
        auto enter = st.Widget("btnEnter", "frmCloudSvrConfig");
        return enter && enter->flag && st.Widget("edtPassword", "frmCloudSvrConfig");
    });
    TypeInto("frmCloudSvrConfig", "edtPassword", kPassword, true);
    TypeInto("frmCloudSvrConfig", "edtMobile", kMobile);
    s = WidgetState(testkit::ScratchDir::read(state_));
    s = ClickUntil(s.Widget("btnEnter", "frmCloudSvrConfig"), "开通并备份", [](const WidgetState& st) {
        return !st.Window("frmCloudSvrConfig") && st.Widget("btnEnter", "f_CloudDataAreaSel");
    });
    ClickOn(s.Widget("rdBakup12", "f_CloudDataAreaSel"), "备份近12个月的数据");
    s = ClickUntil(s.Widget("btnEnter", "f_CloudDataAreaSel"), "the range's 确定",
                   [](const WidgetState& st) { return !st.Window("f_CloudDataAreaSel"); });
    s = CloseBoxesUntil("the main window", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
    });
    ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();
    ASSERT_TRUE(Has(store_.Services(), "sfs/upload")) << Joined(store_.Services());
    CloseThroughTheButton();
    ASSERT_FALSE(shelltest::ShellInstall::Wait(pid_, kLongWait).timedOut) << install_.Log();
    pid_ = -1;

    // The second installation: the company under number 12, another
    // company under the first's number 7.
    constexpr int64_t kOwnNumber = 12;
    constexpr char kOtherNsrsbh[] = "91110108MA01OTHER9";
    fresh_.KeepShippedSysConfig();
    PrepareInstallation(fresh_, false);
    {
        sqldb::Database db(fresh_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const int64_t first = shelltest::kSubAppKjywrId;
        db.Exec("UPDATE KJYWRXXB SET KJYWRID = ? WHERE KJYWRID = ?", {kOwnNumber, first});
        db.Exec("UPDATE KJYWRXXBMFB SET KJYWRID = ? WHERE KJYWRID = ?", {kOwnNumber, first});
        db.Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, NSRSBH, DJXH, SBMS, GXSJ, YXBZ) "
                "VALUES(?, ?, '另一家企业', ?, '10111010000000000999', 1, datetime('now', 'localtime'), 1)",
                {first, std::string(kOtherNsrsbh), std::string(kOtherNsrsbh)});
        db.Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, SBMS, YXBZ) VALUES(?, ?, 1, 1)",
                {first, std::string(kOtherNsrsbh)});
    }
    std::filesystem::remove(state_);
    store_.ClearRequests();
    pid_ = fresh_.Start({"FrameCode=A01"}, 0,
                        {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display_.Name(), "CORVANE_TEST_WIDGETS=" + state_,
                         "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu", "QTWEBENGINE_DISABLE_SANDBOX=1"});
    ASSERT_GT(pid_, 0);
    s = Await("the cloud password before the restore", [](const WidgetState& st) {
        auto enter = st.Widget("btnEnter", "frmValidateCloud");
        return enter && enter->flag && st.Widget("edtPassword", "frmValidateCloud");
    });
    TypeInto("frmValidateCloud", "edtPassword", kPassword, true);
    s = WidgetState(testkit::ScratchDir::read(state_));
    s = ClickUntil(s.Widget("btnEnter", "frmValidateCloud"), "the password's 确定",
                   [](const WidgetState& st) { return !st.Window("frmValidateCloud"); });
    s = Await("the restore question", [](const WidgetState& st) {
        auto start = st.Widget("btnEnter", "frmCloudSvrConfig");
        return start && start->flag && start->text == "开始恢复";
    });
    s = ClickUntil(s.Widget("btnEnter", "frmCloudSvrConfig"), "开始恢复",
                   [](const WidgetState& st) { return !st.Window("frmCloudSvrConfig"); });
    s = CloseBoxesUntil("the main window after the restore", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
    });
    ASSERT_TRUE(fresh_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << fresh_.Log();
    EXPECT_TRUE(Has(store_.Services(), "sfs/download")) << Joined(store_.Services());

    // The month's income forms of the company show the first's wage.
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel",
                   [](const WidgetState& st) { return st.Widget("cellIncomeFill", "frm_MainFrame").has_value(); });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "10000.00");
    EXPECT_EQ(s.Widget("lblYNSE", "frm_MainFrame")->text, "290.00");
    CloseThroughTheButton();
    ASSERT_FALSE(shelltest::ShellInstall::Wait(pid_, kLongWait).timedOut) << fresh_.Log();
    pid_ = -1;

    // The rows came back under the second installation's number; the other
    // company got none of them and kept its own record.
    sqldb::Database db(fresh_.Root() + shelltest::kDkdjDb, fresh_.KeptKey("DKDJDBKey"));
    auto count = [&db](const char* sql, int64_t number) {
        auto v = db.Scalar(sql, {number});
        return v && std::holds_alternative<int64_t>(*v) ? std::get<int64_t>(*v) : int64_t{-1};
    };
    EXPECT_EQ(count("SELECT COUNT(*) FROM NSRJCXXZB WHERE KJYWRID = ?", kOwnNumber), 3);
    EXPECT_EQ(count("SELECT CAST(ROUND(SUM(YNSE) * 100) AS INTEGER) FROM ZCGZXJMXB WHERE KJYWRID = ?", kOwnNumber),
              29000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NSRJCXXZB WHERE KJYWRID = ?", shelltest::kSubAppKjywrId), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZCGZXJMXB WHERE KJYWRID = ?", shelltest::kSubAppKjywrId), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SBZB WHERE KJYWRID = ?", shelltest::kSubAppKjywrId), 0);
    auto other = db.Scalar("SELECT NSRSBH FROM KJYWRXXB WHERE KJYWRID = ?", {int64_t{shelltest::kSubAppKjywrId}});
    ASSERT_TRUE(other && std::holds_alternative<std::string>(*other));
    EXPECT_EQ(std::get<std::string>(*other), kOtherNsrsbh);
}

// The cloud settings page's 安全设置 asks the store for the company's mobile
// when the clerk opens the 修改手机 tab. The store takes that request and
// does not answer: the dialog shows the tab and goes on drawing (its
// widgets are listed again, the picture shows the tab) while the request
// is out; once the store answers, the masked number shows.
TEST_F(CloudOnDisplayTest, TheSecuritySettingsGoOnDrawingWhileTheStoreHoldsTheMobileRequest) {
    PrepareInstallation(install_, true);
    StartProgram();
    WidgetState s = Await("the cloud opening dialog", [](const WidgetState& st) {
        auto enter = st.Widget("btnEnter", "frmCloudSvrConfig");
        return enter && enter->flag && st.Widget("edtPassword", "frmCloudSvrConfig");
    });
    TypeInto("frmCloudSvrConfig", "edtPassword", kPassword, true);
    TypeInto("frmCloudSvrConfig", "edtMobile", kMobile);
    s = WidgetState(testkit::ScratchDir::read(state_));
    s = ClickUntil(s.Widget("btnEnter", "frmCloudSvrConfig"), "开通并备份", [](const WidgetState& st) {
        return !st.Window("frmCloudSvrConfig") && st.Widget("btnEnter", "f_CloudDataAreaSel");
    });
    ClickOn(s.Widget("rdBakup12", "f_CloudDataAreaSel"), "备份近12个月的数据");
    s = ClickUntil(s.Widget("btnEnter", "f_CloudDataAreaSel"), "the range's 确定",
                   [](const WidgetState& st) { return !st.Window("f_CloudDataAreaSel"); });
    s = CloseBoxesUntil("the main window", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
    });
    ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();

    // The withholding channel's 企业管理 › 系统设置 › 云备份设置, its 安全设置.
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel",
                   [](const WidgetState& st) { return st.Widget("cellIncomeFill", "frm_MainFrame").has_value(); });
    s = CloseTheFirstNotice();
    constexpr char kCentre[] = "frm_ParamCenter";
    s = RunMenuEntry(s, "企业管理", "系统设置",
                     [&](const WidgetState& st) { return st.Window(kCentre) && st.Row("menubarLeft", "云备份设置"); });
    s = CloseBoxesUntil("the parameter centre", [&](const WidgetState& st) {
        return st.Window(kCentre) && st.Row("menubarLeft", "云备份设置");
    });
    s = ClickUntil(s.Row("menubarLeft", "云备份设置"), "云备份设置",
                   [&](const WidgetState& st) { return st.Widget("frm_CloudSetup", kCentre) || BoxShows(st); });
    s = CloseBoxesUntil("the cloud settings page's 安全设置", [&](const WidgetState& st) {
        return st.Widget("frm_CloudSetup", kCentre) && st.Widget("btnSetup", kCentre);
    });
    s = ClickUntil(s.Widget("btnSetup", kCentre), "安全设置",
                   [](const WidgetState& st) { return st.Widget("LblModiMobile", "frmValidateCloud").has_value(); });
    EXPECT_FALSE(s.Widget("edtNewMobile", "frmValidateCloud")) << "the password tab comes first";

    // 修改手机 while the store holds the mobile request.
    store_.HoldService("sfs/obtainMobile", true);
    s = ClickUntil(s.Widget("LblModiMobile", "frmValidateCloud"), "修改手机",
                   [&](const WidgetState&) { return store_.ServiceHeld("sfs/obtainMobile") > 0; });
    s = Await("the mobile tab while the store has not answered", [&](const WidgetState& st) {
        const auto old = st.Widget("lblOldMobile", "frmValidateCloud");
        return st.Widget("edtNewMobile", "frmValidateCloud") && st.Widget("lblNewMobile", "frmValidateCloud") &&
               (!old || old->text.empty());
    });
    ASSERT_GT(store_.ServiceHeld("sfs/obtainMobile"), 0) << "the store answered already";
    const QImage waiting = WindowPicture(s, "frmValidateCloud", "cloud_security_waiting");
    const auto caption = s.Widget("lblNewMobile", "frmValidateCloud");
    const auto win = s.Window("frmValidateCloud");
    if (caption && win) {
        const QRect shown = caption->rect.translated(OnScreen(*win).topLeft() - win->rect.topLeft());
        EXPECT_GT(shelltest::CountPixels(waiting, shown, shelltest::IsDark), 20) << "the mobile tab is not drawn";
    }
    // Listed again a second later: the window thread still runs.
    ::usleep(1000 * 1000);
    EXPECT_GT(store_.ServiceHeld("sfs/obtainMobile"), 0);
    EXPECT_TRUE(std::filesystem::last_write_time(state_) >
                std::filesystem::file_time_type::clock::now() - std::chrono::milliseconds(800))
        << "the window's widgets were not listed again while the store held the request";

    store_.HoldService("sfs/obtainMobile", false);
    s = Await("the masked mobile", [](const WidgetState& st) {
        auto old = st.Widget("lblOldMobile", "frmValidateCloud");
        return old && old->text == "138****38000";
    });
    s = ClickUntil(s.Widget("btnCancel", "frmValidateCloud"), "the dialog's 关闭",
                   [](const WidgetState& st) { return !st.Window("frmValidateCloud"); });
    s = ClickUntil(s.Widget("sbtn_Close", kCentre), "the centre's close",
                   [&](const WidgetState& st) { return !st.Window(kCentre); });
    CloseThroughTheButton();
    ASSERT_FALSE(shelltest::ShellInstall::Wait(pid_, kLongWait).timedOut) << install_.Log();
    pid_ = -1;
}

}  // namespace

// A store that takes the connection and never answers: at the login the
// splash says the program asks for the business data and goes on moving
// until the network test gives up and the main window comes; at the close
// the question goes at once and the splash stands in its place until the
// program ends.
TEST_F(CloudOnDisplayTest, AStoreThatNeverAnswersLeavesTheSplashMovingAtTheLoginAndTheClose) {
    PrepareInstallation(install_, false);
    shelltest::StallingStore stall;
    stall.WriteClientSettings(install_.Root() + "CloudBackup", 8);
    StartProgram();
    ExpectTheSplashDrawnAndMoving("at the login", "cloud_stalled_login");
    WidgetState s = Await("the main window after the check", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && !st.Window("frm_PngSplashStatus");
    });
    s = CloseBoxes();
    const WidgetState asked =
        ClickUntil(Now().MenuButton("Sysbar", "ORVIX-CLOSE"), "the close button",
                   [](const WidgetState& st) { return st.WindowShows("QMessageBox", kCloseQuestion); });
    const QRect box = asked.Window("QMessageBox")->rect;
    const QImage question = Picture("cloud_stalled_question");
    ConfirmTheClose(asked);
    s = Await("the question gone and the splash up", [](const WidgetState& st) {
        return !st.Window("QMessageBox") && st.Window("frm_PngSplashStatus");
    });
    const QImage after = Picture("cloud_stalled_close");
    int same = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) same += after.pixel(x, y) == question.pixel(x, y) ? 1 : 0;
    EXPECT_LT(same, box.width() * box.height() * 9 / 10) << "the answered question still shows";
    ExpectTheSplashDrawnAndMoving("at the close", "cloud_stalled_exit");
    ASSERT_FALSE(shelltest::ShellInstall::Wait(pid_, kLongWait).timedOut) << install_.Log();
    pid_ = -1;
    // The network tests of the login and of the close reached the store.
    EXPECT_GE(stall.Connections(), 2);
}
