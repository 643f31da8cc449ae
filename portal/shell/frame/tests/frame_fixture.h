// A scratch installation for the framework's tests: message table, the
// enciphered application files and connection files, and Basalt's records
// cleared around each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/partner_apps.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/crypt_settings.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/pages/view_host.h"

namespace frametest {

inline constexpr char kMessages[] =
    "101007=[%s]没有找到子系统的信息记录！\n"
    "101011=[%s]没有找到主系统信息，无法连接主系统数据库！\n"
    "101024=[%s]配置文件[%s]格式不正确！\n"
    "101027=[%s]%s重复：已有[%s %s]，新的[%s %s]！\n"
    "101038=[%s]重置主框架环境时出错！\n"
    "101040=[%s]读取文件[%s]时出错：%s\n";

inline std::string AppFile(const std::string& code, const std::string& extra) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SUBAPP><SUBAPPCODE>" + code + "</SUBAPPCODE>" + extra +
           "</SUBAPP>";
}

inline std::string DbConfig(const std::string& name, const std::string& localDb, const std::string& key) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DBCONFIG><DATABASES><DATABASE><NAME>" + name +
           "</NAME><DISPLAY>门户数据库</DISPLAY><CONTYPE>SQLITE</CONTYPE><LOCALDB>" + localDb +
           "</LOCALDB><DETAILS><PASSWORD>" + key + "</PASSWORD></DETAILS></DATABASE></DATABASES></DBCONFIG>";
}

inline void ClearDataValues(portal::TDataVO* vo) {
    for (int i = vo->getCount() - 1; i >= 0; --i) vo->delParameter(vo->GetParamName(i));
}

// Forgets what loading an installation left in the process: Basalt's
// application records, portals, connection names and value bags, the
// current application, the container and the framework. The program loads
// once; cases that each load one call it around every case.
inline void ForgetLoadedInstallation() {
    basalt::ClearSubAppInfos();
    basalt::SetMainFrameInfo(std::nullopt);
    basalt::SetMicroPortalInfo(std::nullopt);
    basalt::SetDefaultMicroPortalInfo(std::nullopt);
    basalt::SetPortalInfoByRTPosture(1, std::nullopt);
    basalt::ClearADOConNamePaths();
    basalt::SetCurSubAppCode("");
    ClearDataValues(basalt::GetMainFrameDataVO());
    ClearDataValues(basalt::GetCompanyInfoVO());
    harrowport::FreeAppContainer();
    harrowport::FreeAppFrameWork();
}

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = dir_.str() + "/";
        winsys::SetInstallRoot(root_);
        winsys::SetLogFolder(root_ + "Log");
        setenv("CORVANE_DRIVE_C", (root_ + "drive_c").c_str(), 1);
        Reset();
        orvix::SetFrameAppCode("A01");
        orvix::SetRealFrameCode("A01");
        dir_.write("ErrorMsg.erm", kMessages);
    }
    void TearDown() override {
        basalt::CloseAllDBConn();
        Reset();
        unsetenv("CORVANE_DRIVE_C");
    }
    static void Reset() { ForgetLoadedInstallation(); }
    // A main window's test: a runtime folder of the test's own and none of
    // the program's view-host, request or part hooks.
    void IsolateMainWindow() {
        ::setenv("CORVANE_RUNTIME_DIR", dir_.file("rt").c_str(), 1);
        harrowport::SetViewHostCallbacks({});
        harrowport::SetMainFrameRequests({});
        harrowport::SetMainFramePartMakers({});
    }
    // Every log line written so far.
    std::string LogText() {
        std::string all;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(winsys::LogFolder(), ec))
            all += testkit::ScratchDir::read(e.path().string());
        return all;
    }
    // Writes the text enciphered under the configuration key.
    std::string Enciphered(const std::string& name, const std::string& text) {
        const std::string plain = dir_.write("plain/" + name + ".xml", text);
        const std::string target = dir_.file(name);
        winsys::ForceDirectories(winsys::ExtractFileDir(target));
        EXPECT_EQ(ciphers::EncryptCfgFile(plain, target, ciphers::ConfigFileKey()), 0) << name;
        return target;
    }
    // application.app naming Mirova.app for A01 and Other.app for A02, the
    // portal's record with its connection file, and one sub-application.
    void WriteGoodInstallation() {
        Enciphered("AppComs/Main/application.app",
                   "<?xml version=\"1.0\"?><APPLICATION>"
                   "<MAINAPP><APPNAME>Harrowport</APPNAME><APPFRAMECODE>A01</APPFRAMECODE>"
                   "<BASEAPPCONFIG>Mirova.app</BASEAPPCONFIG><VERSION>3.1.0.9</VERSION></MAINAPP>"
                   "<MAINAPP><APPNAME>Other</APPNAME><APPFRAMECODE>A02</APPFRAMECODE>"
                   "<BASEAPPCONFIG>Other.app</BASEAPPCONFIG><VERSION>2.0</VERSION></MAINAPP>"
                   "</APPLICATION>");
        Enciphered("AppComs/Main/Mirova.app",
                   AppFile("02", "<SUBAPPNAME>门户</SUBAPPNAME><PRODUCTCODE>P02</PRODUCTCODE><VERSION>3.1.0.5</VERSION>"
                                 "<ROOTPATH>AppComs\\Main</ROOTPATH><MICROPORTAL>1</MICROPORTAL><ENABLE>true</ENABLE>"
                                 "<COMCONFIG>Net\\Comm.ncc</COMCONFIG><DBCONFIG>DB\\MainDB.dbc</DBCONFIG>"));
        Enciphered("AppComs/Main/Other.app", AppFile("03", "<PRODUCTCODE>P03</PRODUCTCODE><ROOTPATH>Other</ROOTPATH>"));
        Enciphered("AppComs/Main/Vadiz.app",
                   AppFile("VZ", "<SUBAPPNAME>扣缴</SUBAPPNAME><PRODUCTCODE>PVZ</PRODUCTCODE><OUTPRODUCTCODE>OVZ</OUTPRODUCTCODE><VERSION>1.2</VERSION>"
                                 "<ROOTPATH>AppModules\\VADIZ\\</ROOTPATH><ENABLE>1</ENABLE>"
                                 "<BASEAPPFRAMECODE>A01,A02</BASEAPPFRAMECODE>"
                                 "<DBCONFIG>DB\\Vz.dbc</DBCONFIG>"
                                 "<MODULES><MODULE><MODULECODE>M1</MODULECODE><DLL_NAME>Vz.dll</DLL_NAME></MODULE></MODULES>"));
        Enciphered("AppComs/Main/OnlyA02.app", AppFile("Q2", "<PRODUCTCODE>PQ2</PRODUCTCODE><BASEAPPFRAMECODE>A02</BASEAPPFRAMECODE>"));
        Enciphered("AppComs/Main/DB/MainDB.dbc", DbConfig("MainAppCon", "Data\\MainApp.db", "portal-frame-key"));
        Enciphered("AppModules/VADIZ/DB/Vz.dbc", DbConfig("VADIZMainCon", "Data\\Vz.db", "vz-key"));
    }

    testkit::ScratchDir dir_;
    std::string root_;
};

}  // namespace frametest
