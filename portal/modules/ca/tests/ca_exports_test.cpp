// The module library offers the CA check, crypt-type and security settings
// exports by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"

TEST(CaExports, TheModuleLibraryExportsTheCheckTheCryptTypeAndTheSecurityRoutines) {
    ASSERT_FALSE(testkit::DistDir().empty());
    std::string error;
    winsys::ModuleHandle h = winsys::LoadModule(testkit::DistDir() + "/Modules/Keelhub.so", &error);
    ASSERT_NE(h, nullptr) << error;
    for (const char* name : {"CACommonCheck", "FreeCACommonCheck", "AutoSetCryptType", "InitCurCompanyCryptType",
                             "GetSubAppListByCryptType", "DeleteUserCAFile", "TransCert", "SetCryptType",
                             "GetCryptType", "IsCryptCommon", "SetSubAppCryptType", "GetSubAppCryptType",
                             "GetCryptConfigFileByCryptType", "GetSubAppCryptConfigFile", "ShowSecurityConfigProc",
                             "ShowSecurityConfigProcEx", "RefreshConfig", "DownloadRevenueCert",
                             "StartAutoSetHBLTCACert"})
        EXPECT_NE(winsys::GetExport(h, name), nullptr) << name;
    winsys::FreeModule(h);
}

// The server certificate download writes its answer back into the caller's
// buffer of 20,480 bytes and never past it: parameters that no longer fit
// with the message come back as the message alone.
TEST(CaExports, TheCertificateDownloadNeverWritesPastTheCallersBuffer) {
    std::string error;
    winsys::ModuleHandle h = winsys::LoadModule(testkit::DistDir() + "/Modules/Keelhub.so", &error);
    ASSERT_NE(h, nullptr) << error;
    auto download = winsys::GetExportAs<bool (*)(const char*, const char*, char*)>(h, "DownloadRevenueCert");
    ASSERT_NE(download, nullptr);
    constexpr size_t kBuffer = 20480, kGuard = 4096;
    for (size_t filled : {size_t(10), size_t(kBuffer - 40)}) {
        std::vector<char> buf(kBuffer + kGuard, '#');
        std::string params = "Big=" + std::string(filled - 5, 'x') + ";";
        std::copy(params.begin(), params.end(), buf.begin());
        buf[params.size()] = '\0';
        EXPECT_FALSE(download("NOSUCHAPP", "", buf.data()));
        std::string back = buf.data();
        EXPECT_LT(back.size(), kBuffer);
        EXPECT_NE(back.find("ResultMsgStr="), std::string::npos) << filled;
        EXPECT_EQ(back.find("Big=") != std::string::npos, filled == 10) << filled;
        for (size_t i = kBuffer; i < buf.size(); ++i) ASSERT_EQ(buf[i], '#') << filled << " at " << i;
    }
    winsys::FreeModule(h);
}
