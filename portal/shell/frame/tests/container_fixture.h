// A scratch installation for the container's tests: the portal's record
// (view module Keelhub), one sub-application whose view module is the test
// module with counted exports, their function files, and a main window
// stand-in with tabs and a message window that records copy-data.
#pragma once
#include <QTabWidget>
#include <map>
#include <string>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/module.h"
#include "platform/winsys/window.h"
#include "portal/shell/frame/container_exec.h"
#include "portal/shell/frame/container_host.h"
#include "portal/shell/frame/tests/frame_fixture.h"

namespace frametest {

inline std::string FuncXml(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FUNCTIONS>" + entries + "</FUNCTIONS>";
}
inline std::string FuncEntry(const std::string& code, const std::string& funcName, const std::string& module,
                             const std::string& extra = {}) {
    return "<FUNCTION><CODE>" + code + "</CODE><FUNC_NAME>" + funcName + "</FUNC_NAME><DISPLAY>显示" + code +
           "</DISPLAY><MODULECODE>" + module + "</MODULECODE>" + extra + "</FUNCTION>";
}

class ContainerFixture : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        fake_ = winsys::LoadModule(FAKE_VIEW_MODULE);
        ASSERT_NE(fake_, nullptr);
        // The module library shows message boxes once loaded: load it first,
        // then answer the boxes here.
        keelhub_ = winsys::LoadModule(testkit::DistDir() + "/Modules/Keelhub.so");
        ASSERT_NE(keelhub_, nullptr);
        basalt::SetMessagePresenter({[this](int msgNo, const std::string&, const std::string& params, int) {
                                         messages_.push_back(std::to_string(msgNo) + ":" + params);
                                         return 6;
                                     },
                                     nullptr, this});
        // Plain texts of the information box, as the user reads them.
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            texts_.push_back(text);
            return 1;
        });
        winsys::GetExportAs<void (*)()>(fake_, "FakeReset")();
        mainWindow_ = winsys::CreateWindowHandle(
            "Tfrm_MainFrame", "Mirova", [this](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM l) {
                if (msg == winsys::WM_COPYDATA) {
                    auto* cd = reinterpret_cast<const winsys::COPYDATASTRUCT*>(l);
                    copyData_.emplace_back(cd->dwData, std::string(static_cast<const char*>(cd->lpData)));
                } else if (msg == 1330) {
                    // Whether the active tab's form lets the clerk leave it.
                    ++leaveAsked_;
                    return leaveAnswer_;
                } else {
                    messages_received_.push_back(msg);
                }
                return winsys::LRESULT{1};
            });
        basalt::SetMainFrameHandle(mainWindow_);
        InstallHost();
    }
    void TearDown() override {
        harrowport::SetContainerHost({});
        basalt::TakeBackMessagePresenter(this);
        basalt::SetTextMessagePresenter({});
        basalt::SetMainFrameHandle(0);
        winsys::DestroyWindowHandle(mainWindow_);
        // Forms of the modules stay theirs: take them out of the tabs first.
        while (tabs_.count() > 0) tabs_.widget(0)->setParent(nullptr), tabs_.removeTab(0);
        FrameFixture::TearDown();
        winsys::FreeModule(fake_);
    }
    int FakeCount(int which) { return winsys::GetExportAs<int (*)(int)>(fake_, "FakeCounts")(which); }

    void InstallHost() {
        harrowport::TContainerHost host;
        host.addViewTab = [this](const std::string& key, const std::string& caption, QWidget* form, winsys::HWND) {
            keys_.push_back(key);
            tabs_.addTab(form, QString::fromStdString(caption));
            return true;
        };
        host.activateFormTab = [this](const std::string& key, winsys::HWND) {
            activated_.push_back(key);
            for (size_t i = 0; i < keys_.size(); ++i)
                if (keys_[i] == key) tabs_.setCurrentIndex(static_cast<int>(i));
            return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
        };
        host.tabCount = [this] { return tabs_.count() + 1; };
        host.setNavigationEnabled = [this](bool on) { navigationEnabled_.push_back(on); };
        host.openWebPage = [this](const std::string& url, const std::string& names, std::string&, bool panel) {
            webPages_.push_back(url + "|" + names + (panel ? "|panel" : ""));
            return true;
        };
        harrowport::SetContainerHost(host);
    }

    // The frame (application.app's version), the portal with Keelhub as its
    // view module, and "VZ" with the test module and its functions (and the
    // further module records and function entries given).
    void WriteContainerInstallation(const std::string& frameVersion = "V3.10.0",
                                    const std::string& vzFrameLow = "V3.9.0", const std::string& vzMainView = {},
                                    const std::string& portalMainView = {}, const std::string& vzModules = {},
                                    const std::string& vzFuncs = {}, const std::string& vzExtra = {}) {
        Enciphered("AppComs/Main/application.app",
                   "<?xml version=\"1.0\"?><APPLICATION><MAINAPP><APPNAME>Harrowport</APPNAME>"
                   "<APPFRAMECODE>A01</APPFRAMECODE><BASEAPPCONFIG>Mirova.app</BASEAPPCONFIG><VERSION>" +
                       frameVersion + "</VERSION></MAINAPP></APPLICATION>");
        Enciphered("AppComs/Main/Mirova.app",
                   AppFile("02", "<SUBAPPNAME>门户</SUBAPPNAME><PRODUCTCODE>P02</PRODUCTCODE><VERSION>3.1.0.5</VERSION>"
                                 "<ROOTPATH>AppComs\\Main</ROOTPATH><MICROPORTAL>1</MICROPORTAL><ENABLE>1</ENABLE>"
                                 "<VISIBLE>1</VISIBLE><FUNCONFIG>Funcs\\MirovaFunc.fnc</FUNCONFIG>"
                                 "<MAINVIEW><MODULECODE>01099</MODULECODE><DISPLAYTYPE>WIN</DISPLAYTYPE>" + portalMainView +
                                 "</MAINVIEW>"
                                 "<MODULES><MODULE><MODULECODE>01099</MODULECODE><DLL_NAME>" +
                                     testkit::DistDir() + "/Modules/Keelhub.so</DLL_NAME></MODULE></MODULES>"));
        Enciphered("AppComs/Main/Funcs/MirovaFunc.fnc", FuncXml(FuncEntry("02-WELCOME", "", "01099")));
        Enciphered("AppComs/Main/Vadiz.app",
                   AppFile("VZ", "<SUBAPPNAME>扣缴</SUBAPPNAME><PRODUCTCODE>PVZ</PRODUCTCODE><VERSION>1.2</VERSION>"
                                 "<ROOTPATH>AppModules\\VADIZ\\</ROOTPATH><ENABLE>1</ENABLE><VISIBLE>1</VISIBLE>"
                                 "<FRAMELOWVERSION>" + vzFrameLow + "</FRAMELOWVERSION>"
                                 "<FUNCONFIG>Funcs\\VzFunc.fnc</FUNCONFIG><FUNCONFIGTYPE>Funcs\\VzType.fnc</FUNCONFIGTYPE>" +
                                 vzExtra + "<MAINVIEW><MODULECODE>VZ01</MODULECODE>" + vzMainView + "</MAINVIEW>"
                                 "<MODULES><MODULE><MODULECODE>VZ01</MODULECODE><DLL_NAME>" FAKE_VIEW_MODULE
                                 "</DLL_NAME></MODULE>" + vzModules + "</MODULES>"));
        Enciphered("AppModules/VADIZ/Funcs/VzFunc.fnc",
                   FuncXml(FuncEntry("VZ-VIEW", "", "VZ01") + FuncEntry("VZ-RUN", "FakeRun", "VZ01") +
                           FuncEntry("WEB-PAGE", "FakeRun", "VZ01", "<STYPE>web</STYPE>") + vzFuncs));
        Enciphered("AppModules/VADIZ/Funcs/VzType.fnc",
                   "<?xml version=\"1.0\"?><ROOT><FUNCTIONS><FUNCTION><CODE>VZ-RUN</CODE><USERTYPE>SYSTEM</USERTYPE>"
                   "</FUNCTION></FUNCTIONS></ROOT>");
    }
    // Runs the three start-up loads of the container.
    void LoadContainer() {
        std::string error;
        ASSERT_TRUE(harrowport::GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
        ASSERT_TRUE(harrowport::GetAppContainer().LoadAppContainerInfo("", error)) << error;
        ASSERT_TRUE(harrowport::GetAppContainer().LoadSubAppInfo(error)) << error;
    }
    int CopyDataCount(uintptr_t id) {
        int n = 0;
        for (const auto& [word, text] : copyData_) n += word == id;
        return n;
    }

    winsys::ModuleHandle fake_ = nullptr;
    winsys::ModuleHandle keelhub_ = nullptr;
    std::vector<std::string> messages_;
    std::vector<std::string> texts_;
    winsys::HWND mainWindow_ = 0;
    QTabWidget tabs_;
    std::vector<std::string> keys_, activated_, webPages_;
    std::vector<bool> navigationEnabled_;
    std::vector<std::pair<uintptr_t, std::string>> copyData_;
    // The plain messages the main window stand-in received.
    std::vector<uint32_t> messages_received_;
    // The stand-in's answer to 1330 (999 keeps the clerk on the active form).
    winsys::LRESULT leaveAnswer_ = 0;
    int leaveAsked_ = 0;
};

}  // namespace frametest
