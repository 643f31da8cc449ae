// A scratch installation for the CA tests: install root, the main frame's
// record, the stand-in task and crypt libraries, a software CA device.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/modules/ca/cert_services.h"
#include "portal/modules/ca/crypt_manage_dll.h"
#include "portal/modules/ca/soft_ca_device.h"
#include "portal/modules/ca/task_dll.h"

namespace catest {

inline std::string StandIn(const char* name) { return std::string(CA_STANDIN_DIR) + "/" + name + ".so"; }

class CaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str() + "/install/");
        winsys::ForceDirectories(dir_.str() + "/install/Log");
        basalt::SubAppInfo frame;
        frame.appCode = "A01";
        basalt::SetMainFrameInfo(std::move(frame));
        ::setenv("CORVANE_SOFT_CA_DIR", (dir_.str() + "/cadev/").c_str(), 1);
        keelhub::ResetTaskDlls(StandIn("Vovureza"));
        keelhub::ResetCryptManageDll(StandIn("Rededov"));
        keelhub::SetCertTempFolder(dir_.str() + "/libtemp/");
    }
    void TearDown() override {
        keelhub::ResetTaskDlls();
        keelhub::ResetCryptManageDll();
        keelhub::SetCertTempFolder("");
        ::unsetenv("CORVANE_SOFT_CA_DIR");
        basalt::SetMainFrameInfo(std::nullopt);
        basalt::ClearSubAppInfos();
        basalt::GetCompanyInfoVO()->delParameter("QYSBH");
        basalt::GetCompanyInfoVO()->delParameter("SWJGDM");
        winsys::SetInstallRoot(oldRoot_);
    }
    std::string Install() const { return dir_.str() + "/install/"; }
    // The task component configuration, answered from "<install>/replies".
    void WriteTaskConfig() {
        dir_.write("install/AppComs/Task/ComponentCfg.xml",
                   "<ComponentCfg><StandIn replyDir=\"../../replies\"/></ComponentCfg>");
        winsys::ForceDirectories(Install() + "replies");
    }
    void WriteReply(const std::string& name, const std::string& xml) { dir_.write("install/replies/" + name, xml); }
    std::string Calls() const { return testkit::ScratchDir::read(Install() + "replies/calls.log"); }
    void PlugDevice(const std::string& nsrsbh, const std::string& pin) {
        std::string error;
        ASSERT_TRUE(keelhub::ca::CreateSoftCaDevice(dir_.str() + "/cadev/device", nsrsbh, "测试企业", pin, "SN0001", error))
            << error;
    }
    void InstallDriverOnly() { winsys::ForceDirectories(dir_.str() + "/cadev"); }

    testkit::ScratchDir dir_;
    std::string oldRoot_;
};

}  // namespace catest
