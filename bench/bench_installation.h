// The laid-out installation the service benchmarks run against: a copy of
// the program folder in a scratch folder, the service library started with
// the named service modules, and an empty DKDJ database connected as the
// main connection of the withholding agent 7. The service library stops and
// the folder goes when the program's benchmarks have run (bench_end.h).
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "bench/bench_end.h"
#include "contracts/services/kjywr_info.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/tollbury/host_connections.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"

namespace benchinst {

struct TBenchInstallation {
    std::string root;   // the temporary folder
    std::string inst;   // the installation copy, with a trailing slash
    std::string dbFile;
    dormath::Ref<dormath::IDBMechanism> conn;
};

// Modules are the service modules' names under DKDJ/GSCORE ("Globevault",
// "Payerforge"). Aborts when the installation cannot be started: a bench
// without its services measures nothing.
inline TBenchInstallation MakeBenchInstallation(const char* tag, std::initializer_list<const char*> modules) {
    namespace fs = std::filesystem;
    TBenchInstallation b;
    b.root = benchend::ScratchFolder(std::string(tag) + "-bench");
    fs::path dist = winsys::IncludeTrailingSlash(winsys::ModuleDir(reinterpret_cast<const void*>(&winsys::LoadModule)));
    fs::path to = b.root + "/inst";
    for (const char* dir : {"DKDJ/GSCORE", "DKDJ/Configs", "DKDJ/UserData", "AppModules"})
        fs::create_directories(to / dir);
    std::string services = "[Services]\n";
    for (const char* m : modules) {
        const std::string rel = std::string("DKDJ/GSCORE/") + m + ".so";
        fs::copy(dist / rel, to / rel, fs::copy_options::overwrite_existing);
        services += std::string("Module=GSCORE\\") + m + ".dll\n";
    }
    for (const char* rel : {"Dormath.so", "DKDJ/Tollbury.so", "DKDJ/Configs", "DKDJ/Misc", "DKDJ/Action.ini", "AppModules"})
        if (fs::exists(dist / rel))
            fs::copy(dist / rel, to / rel, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    b.inst = winsys::IncludeTrailingSlash(to.string());
    winsys::SetInstallRoot(b.inst);
    basalt::SetCurSubAppCode("57");
    basalt::SetSubAppPath("57", b.inst + "DKDJ/");
    basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "");
    if (!svcbase::LoadTollbury(b.inst + "DKDJ/Tollbury.so")) std::abort();
    // Stopped at the end, after the world that holds this installation's
    // objects and before its folder goes. The services this program links in
    // let go of what they keep first (their final procedures, as a module's
    // are run when the library stops it): kept past the library's unload,
    // they were released at exit through code already gone.
    benchend::AtEnd([] {
        svcbase::ProtocolServicesFinal();
        svcbase::UnloadTollbury();
    });
    if (!svcbase::GetServiceFactory()->Initialize(b.inst + "DKDJ/", services, nullptr)) std::abort();
    b.dbFile = b.root + "/dkdj.db";
    // The installation keeps "k" as the database's key: the connection then
    // opens the file as made, and benchmarks that open it beside the
    // connection (a plain loop) use the same key instead of finding the
    // file moved to a fresh installation key.
    if (!winsys::WriteKeySetting("DKDJDBKey", "k")) std::abort();
    {
        sqldb::Database db(b.dbFile, "k");
        dkdj_schema::Apply(db);
    }
    b.conn = dormath::NewMechanism("VADIZMainCon", b.dbFile, "k", false);
    auto hub = globalvars::GetGlobalVars();
    svc::QueryIntf<tollbury::IHostConnections>(hub->GetPlatformManager())
        ->SetConnection("VADIZMainCon", svc::WrapDBMechanism(b.conn).get());
    auto agent = hub->NewKjywrInfo();
    agent->SetKJYWRID(7);
    hub->SetKjywrInfo(agent.get());
    return b;
}

}  // namespace benchinst
