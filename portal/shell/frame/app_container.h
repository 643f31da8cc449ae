// The sub-application container's start-up loads in their minimal form: the
// message table, the installation's application.app and its .app records
// (Basalt's sub-application records, folders and connections), the product
// registration and the refresh of web pages.
#pragma once
#include <string>
#include <vector>

#include "platform/basalt/db.h"

namespace harrowport {

// One MAINAPP entry of application.app.
struct TAppContainerCfg {
    std::string AppName;
    std::string AppFrameCode;
    std::string BaseAppConfig;
    std::string Version;
    bool IsCurrent = false;
};

class TAppContainer {
public:
    // Message table, application.app and every .app of AppComs/Main (those
    // of the running frame); registers the records and the main frame's
    // record, sets the micro portal and the application title. False with
    // the message when one of them fails or there is no base application.
    bool LoadBaseAppContainerInfo(std::string& error);
    // The base application's container information: its record and its
    // connection configuration must be there. False with the message.
    bool LoadAppContainerInfo(const std::string& initValue, std::string& error);
    // Every sub-application's connection configuration, in list order;
    // false with the message at the first that fails.
    bool LoadSubAppInfo(std::string& error);
    // Writes the portal's run values into the shared installation path file
    // (section KVPX31, the frame's area code, the micro portal's frame flag)
    // and "RunEnvironment.ini" of the program folder; the path file is left
    // alone when running from the portable device.
    void RegisterProductFiles();

    // Reads application.app into the entry list; a missing file gives no
    // entries and true.
    bool LoadAppContainerCfg(const std::string& path, std::string& error);
    const std::vector<TAppContainerCfg>& ContainerCfgs() const { return cfgs_; }
    const TAppContainerCfg& CurContainerCfg() const { return cur_; }

    // The portal's own application code (Const_BaseAppCode); empty until
    // its .app record is loaded.
    const std::string& BaseAppCode() const { return baseAppCode_; }
    const std::string& BaseAppProductCode() const { return baseAppProductCode_; }
    const std::string& AppTitle() const { return appTitle_; }
    // The installation's inner version (gsFrameInnerVer); the start-up sets
    // it from the module library.
    int FrameInnerVer = 0;

    // Opens the connections the application's connection configuration
    // lists (creating a missing SQLite file). False with the reason.
    bool OpenAppConnections(const std::string& appCode, std::string& error);
    // The connections configured for an application (keys included; they
    // stay inside the shell).
    std::vector<basalt::ADOConInfo> AppConnections(const std::string& appCode) const;
    // The message file the application's record names (MESSAGECONFIG,
    // relative to its folder); empty when none.
    std::string AppMessageConfig(const std::string& appCode) const;

private:
    bool LoadAppBaseCfgFiles(std::string& error);
    bool LoadSubAppCfgFile(const std::string& path, std::string& error);
    bool LoadAppDbConfig(const std::string& appCode, std::string& error);

    std::vector<TAppContainerCfg> cfgs_;
    TAppContainerCfg cur_;
    std::string baseAppCode_;
    std::string baseAppProductCode_;
    std::string appTitle_;
    struct AppDb {
        std::string appCode;
        std::string dbConfig;  // file relative to the application's folder
        std::string messageConfig;
        std::string productLine;  // "product code=version" for upgrades
        bool loaded = false;
        std::vector<basalt::ADOConInfo> connections;
    };
    std::vector<AppDb> dbs_;
};

// The process-wide container, created on first use; FreeAppContainer
// drops it at program end.
TAppContainer& GetAppContainer();
void FreeAppContainer();

// Refreshes the browsers of the open web-show forms. No web-show form
// exists yet, so there is nothing to refresh.
void ModuleWebReLoadProc(bool flag);

}  // namespace harrowport
