// The network settings in the real program, on a virtual X display: the
// clerk clicks "网络设置" on the login form, which runs the function the
// installation's function file names for it; the network parameter dialog
// opens over the login form with its server and proxy pages, the clerk
// switches to the proxy page and closes the dialog with its close button,
// and the login form is still there. Widgets and pictures are checked.
// CORVANE_KEEP_PICTURES keeps the pictures.
#include <gtest/gtest.h>

#include "portal/shell/app/tests/program_on_display.h"

namespace {

using shelltest::WidgetState;

constexpr char kNetPassword[] = "Clerk#2026";

using NetSettingsOnDisplayTest = shelltest::ProgramOnDisplay;

// What a picture of the dialog must show: its light face over most of its
// frame, dark captions where the widgets say its texts are, and the white
// caption on the blue save button.
std::vector<std::string> DialogPictureFaults(const QImage& shot, const WidgetState& s,
                                             const std::vector<std::string>& texts) {
    std::vector<std::string> faults;
    auto dialog = s.Window("frm_NetConfignew");
    if (!dialog || shot.isNull()) return {"no dialog or no picture"};
    const QRect r = dialog->rect;
    if (shelltest::CountPixels(shot, r, shelltest::IsLight) < r.width() * r.height() / 3)
        faults.push_back("the dialog shows no face");
    for (const std::string& name : texts) {
        auto w = s.Widget(name, "frm_NetConfignew");
        if (!w) faults.push_back(name + " is missing");
        else if (shelltest::CountPixels(shot, w->rect, shelltest::IsDark) < 15) faults.push_back(name + " shows no text");
    }
    auto save = s.Widget("BtnSave", "frm_NetConfignew");
    const auto blue = [](const QColor& c) { return c.blue() > 150 && c.blue() - c.red() > 60; };
    if (!save) {
        faults.push_back("no save button");
    } else if (shelltest::CountPixels(shot, save->rect, blue) < save->rect.width() * save->rect.height() / 3 ||
               shelltest::CountPixels(shot, save->rect, shelltest::IsLight) < 15) {
        faults.push_back("the save button shows no caption on its face");
    }
    return faults;
}

TEST_F(NetSettingsOnDisplayTest, TheLoginFormsNetworkLinkOpensTheNetworkSettingsDialog) {
    ASSERT_TRUE(install_.MakeStores(kNetPassword)) << install_.Log();
    // The update server as an installation set up for its region names it
    // (never reached here: nothing is tried).
    install_.SetIni("MainCommunication.ncc",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><COMMUNICATIONCONFIG><COMMUNICATIONS><COMMUNICATION>"
                    "<NAME>AUTHCOMMUNICATION</NAME><SERVERS><SERVER><SERVERIP>https://192.0.2.20</SERVERIP><PORT>8443"
                    "</PORT><SERVERACTION>/update</SERVERACTION></SERVER></SERVERS><TIMEOUT>20</TIMEOUT>"
                    "<EXT><ITEM name=\"readonly\" value=\"0\"/></EXT></COMMUNICATION></COMMUNICATIONS>"
                    "</COMMUNICATIONCONFIG>");
    StartProgram();
    WidgetState s = Await("the login form with its network link", [](const WidgetState& st) {
        auto link = st.Widget("lbl_config", "frm_Login");
        return link && !link->rect.isEmpty() && st.Widget("edtOperatorPwd", "frm_Login");
    });
    EXPECT_EQ(s.Widget("lbl_config", "frm_Login")->text, "网络设置");

    s = ClickUntil(s.Widget("lbl_config", "frm_Login"), "网络设置", [](const WidgetState& st) {
        auto save = st.Widget("BtnSave", "frm_NetConfignew");
        return save && !save->rect.isEmpty() && st.Widget("UpdateServer", "frm_NetConfignew");
    });
    const QRect screen(0, 0, 1366, 768);
    const QRect dialog = s.Window("frm_NetConfignew")->rect;
    EXPECT_TRUE(Inside(screen, dialog)) << dialog.x() << "," << dialog.y();
    EXPECT_EQ(s.Widget("BtnSave", "frm_NetConfignew")->text, "保存");
    EXPECT_TRUE(s.Tab("pc", "服务器设置"));
    EXPECT_TRUE(s.Tab("pc", "代理设置"));
    auto restore = s.Tab("pc", "数据恢复");
    EXPECT_TRUE(!restore || restore->rect.isEmpty()) << "the restore page stays hidden";
    EXPECT_TRUE(s.Widget("sbtn_Close", "frm_NetConfignew")) << "a visible close button";
    // The address shows chosen in its box, which takes the focus (light on blue).
    EXPECT_EQ(s.Widget("UpdateServer", "frm_NetConfignew")->text, "https://192.0.2.20");
    EXPECT_EQ(s.Widget("UpdatePort", "frm_NetConfignew")->text, "8443");
    const QImage server = Picture("network_settings");
    auto faults = DialogPictureFaults(server, s, {"BtnTestUpdate", "UpdatePort"});
    EXPECT_TRUE(faults.empty()) << faults.front();

    // The proxy page: its controls, switched off until the proxy is used.
    s = ClickUntil(s.Tab("pc", "代理设置"), "the proxy page", [](const WidgetState& st) {
        auto use = st.Widget("chkUseProxy", "frm_NetConfignew");
        return use && !use->rect.isEmpty();
    });
    EXPECT_EQ(s.Widget("chkUseProxy", "frm_NetConfignew")->text, "使用代理服务器");
    auto type = s.Widget("cbxProxySvrType", "frm_NetConfignew");
    ASSERT_TRUE(type);
    EXPECT_FALSE(type->flag) << "the proxy type waits for the proxy to be used";
    const QImage proxy = Picture("network_settings_proxy");
    faults = DialogPictureFaults(proxy, s, {"chkUseProxy"});
    EXPECT_TRUE(faults.empty()) << faults.front();

    // Closed with its own button: the login form is there again.
    s = ClickUntil(s.Widget("sbtn_Close", "frm_NetConfignew"), "the dialog's close button",
                   [](const WidgetState& st) { return !st.Window("frm_NetConfignew") && st.Window("frm_Login"); });
    EXPECT_TRUE(s.Widget("edtOperatorPwd", "frm_Login"));
}

}  // namespace
