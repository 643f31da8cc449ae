// The scratch installation of the company network tests: install root and
// logs in a scratch folder, the user, company and main-frame bags, a folder
// playing the portable device, the device stand-in library, and the portal
// database on "MainAppCon" with the portal schema.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "contracts/values/data_vo.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/companynet/companynet_device.h"
#include "portal/schema/portal_schema.h"
#include "platform/sqldb/sqldb.h"

namespace cnettest {

class CompanyNetTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        root_ = dir_.str() + "/";
        winsys::SetInstallRoot(root_);
        winsys::SetLogFolder(dir_.file("Log"));
        basalt::SetUserInfoVO(&user_);
        basalt::SetCompanyInfoVO(&company_);
        basalt::SetMainFrameDataVO(&main_);
        basalt::SetAppVerTypeCode("50");
        ::setenv("CORVANE_TAVRIN_DIR", dir_.file("device").c_str(), 1);
        keelhub::FreeTavrinExtInterface();
        keelhub::ReleaseOrvixAccountImp();
    }
    void TearDown() override {
        keelhub::FreeTavrinExtInterface();
        keelhub::ReleaseOrvixAccountImp();
        basalt::CloseAllDBConn();
        ::unsetenv("CORVANE_TAVRIN_DIR");
        ::unsetenv("CORVANE_RECORDER_OUT");
        ::unsetenv("CORVANE_RECORDER_EXIT");
        basalt::SetUserInfoVO(nullptr);
        basalt::SetCompanyInfoVO(nullptr);
        basalt::SetMainFrameDataVO(nullptr);
        basalt::SetAppVerTypeCode("");
        basalt::SetMicroPortalInfo(std::nullopt);
        winsys::SetLogFolder("");
        winsys::SetInstallRoot(oldRoot_);
    }

    // The device folder with its static information; its mirror is
    // device/Mirror/ (where the information library goes when asked).
    void MakeDevice(const std::string& version, bool withInfoLibrary) {
        dir_.write("device/Tavrin/TavrinStatic.cfg", "[TavrinInfo]\r\nVersion=" + version +
                                                         "\r\nPid=PID-7\r\nSn=SN-42\r\nMirrorPath=" +
                                                         dir_.file("device/Mirror/") + "\r\n");
        std::filesystem::create_directories(dir_.file("device/Mirror"));
        if (withInfoLibrary)
            std::filesystem::copy_file(BRINDLE_MODULE, dir_.file("device/Mirror/Brindle.so"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // The device interface over the shipped stand-in guard library.
    void UseGuardLibrary() {
        keelhub::TTavrinPlaces places;
        places.deviceFolder = dir_.file("device/");
        places.moduleFolder = std::filesystem::path(WARDLOCK_MODULE).parent_path().parent_path().string() + "/";
        places.systemRoot = dir_.file("drive_c/");
        places.fixedRoot = dir_.file("drive_c/");
        keelhub::SetTavrinExtInterface(std::make_unique<keelhub::TTavrinExtInterface>(places));
    }
    void OpenPortalDb() {
        std::string file = dir_.file("Data/MainApp.db");
        std::filesystem::create_directories(dir_.file("Data"));
        { sqldb::Database db(file, "key", true); }
        std::string err;
        ASSERT_TRUE(basalt::InitADOCon("MainAppCon", file, "key", err)) << err;
        ASSERT_TRUE(portal_schema::ApplyOnConnection("MainAppCon", err)) << err;
    }
    // A copy of the recorder program at a path below the scratch folder.
    std::string PlaceRecorder(const std::string& relative) {
        std::string target = dir_.file(relative);
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        std::filesystem::copy_file(RECORDER_PROGRAM, target, std::filesystem::copy_options::overwrite_existing);
        ::chmod(target.c_str(), 0755);
        return target;
    }
    // The recorder's lines (working folder first), empty when it did not run.
    std::vector<std::string> RecordedLines(const std::string& file) const {
        std::vector<std::string> lines;
        std::string text = testkit::ScratchDir::read(file), line;
        for (char c : text) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return lines;
    }

    testkit::ScratchDir dir_;
    std::string root_, oldRoot_;
    portal::TDataVO user_, company_, main_;
};

}  // namespace cnettest
