// The module library offers the CA check, crypt-type and security settings
// exports by name.
#include <gtest/gtest.h>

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
