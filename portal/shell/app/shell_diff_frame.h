// The area difference engine's view of the running shell: sub-application
// records, folders and parameters from the run-time package, the company's
// values, and the frame operations a difference may need afterwards.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "portal/shell/difference/area_differences.h"

namespace harrowport {

class TShellDiffFrame : public IAreaDiffFrame {
public:
    // Operations of other areas the difference may call; empty ones are
    // logged as not provided.
    std::function<int()> frameInnerVer;
    std::function<void()> reInitAppNetConfig;
    std::function<bool(const std::vector<std::string>& codes, std::string& error)> loadMessages;

    bool GetSubAppInfo(const std::string& code, TDiffSubAppInfo& info) override;
    std::vector<std::string> SubAppCodes() override;
    std::string AppPath() override;
    std::string BaseAppCode() override;
    std::string BaseAppProductCode() override;
    std::string PortalProductCode() override;
    std::string MicroPortalCode() override;
    std::string SubAppSysConfigFile(const std::string& code) override;
    int FrameInnerVer() override;
    std::string RealFrameCode() override;
    std::string AppVerTypeCode() override;
    void SetParam(const std::string& code, const std::string& name, const TDiffParamValue& value) override;
    void Log(const std::string& text) override;

    std::string StaticAreaCode() override;
    std::string UseAreaCodeParam() override;
    std::string CompanyValue(const std::string& key) override;
    void ReloadConfigFiles() override;
    void ReinitGlobalParameters() override;
    void ReInitAppNetConfig() override;
    std::string IndividuationTitle(const std::string& code, const std::string& current) override;
    void SetSubAppTitle(const std::string& code, const std::string& title) override;
    bool DynLoadSubAppInfo(std::vector<std::string>& codes, std::string& error) override;
    void ChangeDBC(const std::vector<std::string>& codes, bool copy) override;
    bool LoadMessagesProc(const std::vector<std::string>& codes, std::string& error) override;
    void CheckIndivSubAppUpgrade(const std::string& codesOneALine) override;
};

// The process's host, created on first use.
TShellDiffFrame& GetShellDiffFrame();

}  // namespace harrowport
