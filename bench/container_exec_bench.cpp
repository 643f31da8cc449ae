// bench-libs: harrowport_frame ciphers PortalCommon Basalt OrvixLib winsys Contracts
// Executing a hosted view's function code after the first time: the portal's
// welcome function on a scratch installation whose view module is the built
// Keelhub. Each round the view's tab is closed and the code executed again
// (view activation, the show export, the form into a tab). Aim: under 50 ms.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <QApplication>
#include <QTabWidget>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_end.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/paths.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/crypt_settings.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_exec.h"
#include "portal/shell/frame/container_host.h"

namespace {

namespace fs = std::filesystem;

std::string ExecBenchDist() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&basalt::GetAppPath), &info);
    return info.dli_fname ? fs::path(info.dli_fname).parent_path().string() : std::string();
}

void ExecBenchEncipher(const std::string& root, const std::string& name, const std::string& text) {
    const std::string plain = root + "plain.xml";
    FILE* f = std::fopen(plain.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    fs::create_directories(fs::path(root + name).parent_path());
    ciphers::EncryptCfgFile(plain, root + name, ciphers::ConfigFileKey());
}

// The installation, loaded once.
bool ExecBenchInstall() {
    static const bool ok = [] {
        const std::string root = benchend::ScratchFolder("container_bench") + "/";
        fs::create_directories(root + "Log");
        winsys::SetInstallRoot(root);
        FILE* m = std::fopen((root + "ErrorMsg.erm").c_str(), "wb");
        std::fputs("101007=[%s]没有找到子系统的信息记录！\n", m);
        std::fclose(m);
        ExecBenchEncipher(root, "AppComs/Main/application.app",
                          "<APPLICATION><MAINAPP><APPNAME>Harrowport</APPNAME><APPFRAMECODE>A01</APPFRAMECODE>"
                          "<BASEAPPCONFIG>Mirova.app</BASEAPPCONFIG><VERSION>3.1.0.1</VERSION></MAINAPP></APPLICATION>");
        ExecBenchEncipher(root, "AppComs/Main/Mirova.app",
                          "<SUBAPP><SUBAPPCODE>02</SUBAPPCODE><SUBAPPNAME>Mirova</SUBAPPNAME><PRODUCTCODE>P02</PRODUCTCODE>"
                          "<ROOTPATH>AppComs\\Main\\</ROOTPATH><MICROPORTAL>1</MICROPORTAL><ENABLE>1</ENABLE>"
                          "<FUNCONFIG>Funcs\\MirovaFunc.fnc</FUNCONFIG><MAINVIEW><MODULECODE>01099</MODULECODE></MAINVIEW>"
                          "<MODULES><MODULE><MODULECODE>01099</MODULECODE><DLL_NAME>" +
                              ExecBenchDist() + "/Modules/Keelhub.so</DLL_NAME></MODULE></MODULES></SUBAPP>");
        ExecBenchEncipher(root, "AppComs/Main/Funcs/MirovaFunc.fnc",
                          std::string("<FUNCTIONS><FUNCTION><CODE>") + harrowport::kWelcomeFuncCode +
                              "</CODE><MODULECODE>01099</MODULECODE></FUNCTION></FUNCTIONS>");
        std::string error;
        auto& c = harrowport::GetAppContainer();
        return c.LoadBaseAppContainerInfo(error) && c.LoadAppContainerInfo("", error) && c.LoadSubAppInfo(error);
    }();
    return ok;
}

// The Qt application, ended before main returns (its arguments live as long).
struct ExecBenchApp {
    bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;   // before the application
    int argc = 1;
    char name[21] = "container_exec_bench";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
};

void BM_ExecuteHostedViewAgain(benchmark::State& state) {
    benchend::Once<ExecBenchApp>();
    if (!ExecBenchInstall()) {
        state.SkipWithError("installation did not load");
        return;
    }
    QTabWidget tabs;
    harrowport::TContainerHost host;
    host.addViewTab = [&](const std::string&, const std::string& caption, QWidget* form, winsys::HWND) {
        tabs.addTab(form, QString::fromStdString(caption));
        return true;
    };
    harrowport::SetContainerHost(host);
    std::string params;
    if (harrowport::ExecuteFunction(harrowport::kWelcomeFuncCode, params) != 0) {
        state.SkipWithError("the first execution failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        harrowport::SetSubAppViewForm("02", "", false, 0);
        tabs.widget(0)->setParent(nullptr);
        tabs.removeTab(0);
        state.ResumeTiming();
        params.clear();
        if (harrowport::ExecuteFunction(harrowport::kWelcomeFuncCode, params) != 0) state.SkipWithError("failed");
        QApplication::processEvents();
    }
    while (tabs.count() > 0) tabs.widget(0)->setParent(nullptr), tabs.removeTab(0);
    harrowport::SetContainerHost({});
}
BENCHMARK(BM_ExecuteHostedViewAgain)->Unit(benchmark::kMillisecond);

}  // namespace
