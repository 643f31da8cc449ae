// The company's declaration mode and tax-handling information changed in
// the real program on a virtual X display, as a clerk changes them in the
// settings centre ("系统设置"): a change that fails is not stored and the
// clerk is told, one that succeeds is stored; "办税信息" downloads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <variant>

#include "platform/sqldb/sqldb.h"
#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::WidgetState;

constexpr char kCentre[] = "frm_ParamCenter";

class DeclareModeOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // The stored declaration mode of the company in both company tables,
    // "network/network" as "1/1". The program keys the database anew at
    // its start and keeps the key.
    std::string StoredMode() {
        const std::string kept = install_.KeptKey("DKDJDBKey");
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, kept.empty() ? shelltest::kDkdjDbKey : kept);
        auto mode = [&db](const char* table) {
            auto v = db.Scalar(std::string("SELECT CAST(SBMS AS INTEGER) FROM ") + table + " WHERE KJYWRID = ?",
                               {int64_t{shelltest::kSubAppKjywrId}});
            return v && std::holds_alternative<int64_t>(*v) ? std::to_string(std::get<int64_t>(*v)) : std::string("?");
        };
        return mode("KJYWRXXB") + "/" + mode("KJYWRXXBMFB");
    }
    static bool CentreShows(const WidgetState& st, const std::string& page) {
        return st.Window(kCentre) && st.Widget(page, kCentre);
    }
    // The centre from the left menu's "系统设置" (group "企业管理"), its first
    // page in place.
    WidgetState OpenTheCentre(WidgetState s) {
        auto isGroup = [](const shelltest::ProbeEntry& e) {
            return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == "企业管理";
        };
        auto isEntry = [&](const shelltest::ProbeEntry& e) {
            return (e.kind == 'M' || e.kind == 'A') && e.text == "系统设置" && !isGroup(e);
        };
        if (!s.Find(isEntry)) {
            auto g = s.Find(isGroup);
            if (!g) throw std::runtime_error("no menu group 企业管理");
            s = ClickUntil(g, "企业管理", [&](const WidgetState& st) { return st.Find(isEntry).has_value(); });
        }
        s = CloseBoxes();
        ClickUntil(s.Find(isEntry), "系统设置",
                   [](const WidgetState& st) { return CentreShows(st, "frm_TaxInfoMgr") || BoxShows(st); });
        return CloseBoxesUntil("the centre with its first page", [](const WidgetState& st) {
            return CentreShows(st, "frm_TaxInfoMgr") && st.Row("menubarLeft", "申报模式设置");
        });
    }
    // "介质申报" chosen as the clerk sees it: its circle shows the dot and
    // the circle of "网络申报" does not. A radio button takes a click on its
    // circle or its text only, not on the rest of its width.
    void ChooseMedium(const WidgetState& s, const std::string& picture) {
        auto media = s.Widget("rbMediaDeclare", kCentre);
        auto net = s.Widget("rbNetDeclare", kCentre);
        ASSERT_TRUE(media && net);
        ASSERT_TRUE(display_.Click(media->rect.left() + 8, media->rect.center().y()));
        auto circle = [](const QRect& r) { return QRect(r.left(), r.center().y() - 8, 18, 16); };
        auto dark = [](const QColor& c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; };
        bool chosen = false;
        for (int waited = 0; waited < shelltest::kShortWait && !chosen; waited += 200) {
            const QImage shot = Picture(picture);
            chosen = shelltest::CountPixels(shot, circle(media->rect), dark) >
                     shelltest::CountPixels(shot, circle(net->rect), dark) + 4;
            if (!chosen) ::usleep(200 * 1000);
        }
        ASSERT_TRUE(chosen) << "介质申报 is not shown chosen";
    }
    // A page's button pressed until a message box answers; answers the
    // box's texts and closes it by 确定.
    std::string PressAndRead(const WidgetState& s, const std::string& what, const std::string& button) {
        WidgetState shown = ClickUntil(s.Widget(button, kCentre), what,
                                       [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
        std::string told;
        for (const auto& e : shown.Entries())
            if (e.kind == 'W' && e.window == "QMessageBox" && e.text != "确定") told += e.text + "\n";
        auto ok = shown.WidgetWithText("QMessageBox", "确定");
        if (!ok) throw std::runtime_error("the message has no 确定\n" + told);
        ClickUntil(ok, "the message's 确定", [](const WidgetState& st) { return !st.Window("QMessageBox"); });
        return told;
    }
};

TEST_F(DeclareModeOnDisplayTest, AFailedModeChangeLeavesTheStoredCompanyAndAGoodOneIsStoredAndTheTaxInformationDownloads) {
    // The company keeps assessed information from before, so a change whose
    // download fails still goes on to save and to the portal's steps, and
    // only the outcome of the whole decides what is stored.
    WidgetState s = StartToTheHomePage([this] {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        db.Exec("INSERT INTO PZB_NEW(KJYWRID, LXID, GZXX, MD5BM, GXSJ) VALUES(?, 'xlGz', '{}', 'a', '')",
                {int64_t{shelltest::kSubAppKjywrId}});
    });
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel",
                   [](const WidgetState& st) { return st.Widget("cellIncomeQuery", "frm_MainFrame").has_value(); });
    s = CloseBoxesUntil("the main view", [](const WidgetState& st) {
        return st.Widget("cellIncomeQuery", "frm_MainFrame").has_value();
    });
    ASSERT_EQ(StoredMode(), "1/1");
    s = OpenTheCentre(s);
    s = ClickUntil(s.Row("menubarLeft", "申报模式设置"), "申报模式设置", [](const WidgetState& st) {
        return CentreShows(st, "frm_DeclareModeSet") && st.Widget("rbMediaDeclare", kCentre);
    });

    // The tax authority does not answer: the clerk is told, and nothing of
    // the change is stored.
    server_.SetJson("/dkdj/service/J042", {taxfake::Fault::Status500, ""});
    ChooseMedium(s, "declare_mode_medium_chosen");
    std::string told = PressAndRead(s, "申报模式设置's 保存", "btnSave");
    EXPECT_EQ(told.find("修改成功！"), std::string::npos) << told;
    EXPECT_FALSE(told.empty()) << "the clerk is told why";
    EXPECT_EQ(StoredMode(), "1/1") << "a failed change stores nothing; the clerk was told: " << told;
    s = Await("the mode page", [](const WidgetState& st) { return CentreShows(st, "frm_DeclareModeSet"); });
    PictureShowing(s, "declare_mode_after_failure", kCentre, "frm_DeclareModeSet", 50, "the mode page shows nothing");

    // Answered: the change is stored and the page says so.
    ServeTheCompany(shelltest::kSubAppNsrsbh, shelltest::FixtureCompanyName(), shelltest::kSubAppDjxh);
    ChooseMedium(s, "declare_mode_medium_chosen_again");
    told = PressAndRead(s, "申报模式设置's 保存", "btnSave");
    EXPECT_NE(told.find("修改成功！"), std::string::npos) << told << install_.Log();
    EXPECT_EQ(StoredMode(), "0/0") << install_.Log();

    // "办税信息": its download reaches the tax authority, is stored, and the
    // page says so; the mode stays as saved.
    s = Await("the mode page", [](const WidgetState& st) { return CentreShows(st, "frm_DeclareModeSet"); });
    s = ClickUntil(s.Row("menubarLeft", "办税信息"), "办税信息",
                   [](const WidgetState& st) { return CentreShows(st, "frm_TaxInfoMgr") || BoxShows(st); });
    s = CloseBoxesUntil("the tax information page", [](const WidgetState& st) {
        return CentreShows(st, "frm_TaxInfoMgr") && st.Widget("btnDownLoad", kCentre);
    });
    const size_t asked = server_.JsonRequests("/dkdj/service/J042").size();
    told = PressAndRead(s, "办税信息's 下载", "btnDownLoad");
    EXPECT_NE(told.find("办税信息下载成功！"), std::string::npos) << told << install_.Log();
    EXPECT_GT(server_.JsonRequests("/dkdj/service/J042").size(), asked);
    EXPECT_EQ(StoredMode(), "0/0");
}

}  // namespace
