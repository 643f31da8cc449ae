// Crypt types per sub-application: stored choices, clean-up, company
// switch, configuration files and the deletion of local CA files.
#include <gtest/gtest.h>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/ini_file.h"
#include "portal/modules/ca/crypt_types.h"
#include "portal/common/param_list.h"
#include "portal/modules/ca/tests/ca_fixture.h"

namespace {

class CryptTypesTest : public catest::CaFixture {
protected:
    void AddSubApp(const std::string& code, const std::string& cryptTypes) {
        basalt::SubAppInfo info;
        info.appCode = code;
        basalt::RegisterSubAppInfo(std::move(info));
        if (!cryptTypes.empty())
            dir_.write("install/AppComs/" + code + "/appcoms/crypt/cryptConfig.xml",
                       "<CryptConfig>" + cryptTypes + "</CryptConfig>");
    }
    std::string Mirror(const std::string& code, const std::string& section, const std::string& key) {
        return winsys::IniFile(keelhub::GetUserConfigFileOf(code)).ReadString(section, key, "");
    }
};

TEST_F(CryptTypesTest, NoCodeAndNotCommonReadsNothing) {
    basalt::SetCommonUserConfigParam("Crypt", "cryptType", "X");
    EXPECT_EQ(keelhub::GetCryptType(false, ""), "");
    EXPECT_EQ(keelhub::GetCryptType(true, ""), "X");
}

TEST_F(CryptTypesTest, OldCryptTypeKeepsTheFirstValue) {
    AddSubApp("DKDJ", "<CryptType name=\"A\"/>");
    keelhub::SetCryptType(false, "DKDJ", "A");
    keelhub::SetCryptType(false, "DKDJ", "B");
    EXPECT_EQ(basalt::GetSubAppUserConfigParam("DKDJ", "Crypt", "OldCryptType", "?"), "");
    EXPECT_EQ(keelhub::GetCryptType(false, "DKDJ"), "B");
    EXPECT_EQ(Mirror("DKDJ", "Crypt", "cryptType"), "B");
    EXPECT_FALSE(keelhub::IsCryptCommon());
    keelhub::SetCryptType(true, "", "C");
    keelhub::SetCryptType(true, "", "D");
    EXPECT_TRUE(keelhub::IsCryptCommon());
    EXPECT_EQ(basalt::GetCommonUserConfigParam("Crypt", "OldCryptType", "?"), "");
    EXPECT_EQ(keelhub::GetCryptType(false, "DKDJ"), "D");  // common pushes into every sub-application
}

TEST_F(CryptTypesTest, UnusedTypesAreClearedByWholeNameIgnoringCase) {
    AddSubApp("DKDJ", "");
    dir_.write("install/AppComs/A01/SysConfig.ini", "[individuation]\nClearUnUsedCAType=CfcaOld,Sm2\n");
    basalt::SetSubAppUserConfigParam("DKDJ", "Crypt", "cryptType", "cfcaold");
    basalt::SetSubAppUserConfigParam("DKDJ", "Crypt", "OldCryptType", "CfcaOldPlus");
    basalt::SetCommonUserConfigParam("Crypt", "cryptType", "SM2");
    keelhub::ClearUnusedCryptTypes();
    EXPECT_EQ(basalt::GetSubAppUserConfigParam("DKDJ", "Crypt", "cryptType", "?"), "");
    EXPECT_EQ(basalt::GetSubAppUserConfigParam("DKDJ", "Crypt", "OldCryptType", "?"), "CfcaOldPlus");
    EXPECT_EQ(basalt::GetCommonUserConfigParam("Crypt", "cryptType", "?"), "");
}

TEST_F(CryptTypesTest, CompanySwitchInTheMultiCompanyEditionTakesTheCompanysOwnType) {
    AddSubApp("DKDJ", "<CryptType name=\"A\"/>");
    basalt::SetAppVerTypeCode("50");
    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "91500000AAA");
    winsys::IniFile(keelhub::GetUserConfigFileOf("DKDJ")).WriteString("91500000AAA", "cryptType", "COMPANY");
    basalt::SetSubAppUserConfigParam("DKDJ", "Crypt", "cryptType", "GENERIC");
    keelhub::InitCurCompanyCryptType();
    EXPECT_EQ(keelhub::GetCryptType(false, "DKDJ"), "COMPANY");
    EXPECT_EQ(Mirror("DKDJ", "Crypt", "cryptType"), "COMPANY");
    basalt::SetAppVerTypeCode("");
}

TEST_F(CryptTypesTest, ConfigurationFileByTypeTakesTheLastMatch) {
    AddSubApp("APP1", "<CryptType name=\"SM2\" desc=\"国密\"/>");
    AddSubApp("APP2", "<CryptType name=\"sm2\" desc=\"国密\"/>");
    AddSubApp("APP3", "<CryptType name=\"RSA\"/>");
    for (const char* c : {"APP1", "APP2", "APP3"}) basalt::SetSubAppUserConfigParam(c, "Crypt", "cryptType", "SM2");
    std::string code = "keep", file = "keep";
    keelhub::GetCryptConfigFileByCryptType("Sm2", code, file);
    EXPECT_EQ(code, "APP2");
    EXPECT_NE(file.find("AppComs/APP2/appcoms/crypt/cryptConfig.xml"), std::string::npos);
    code = file = "keep";
    keelhub::GetCryptConfigFileByCryptType("NONE", code, file);
    EXPECT_EQ(code, "keep");

    std::vector<std::string> list;
    keelhub::GetSubAppListByCryptType({}, list);
    EXPECT_TRUE(list.empty());
    keelhub::GetSubAppListByCryptType({"SM2"}, list);
    EXPECT_EQ(list, (std::vector<std::string>{"APP1", "APP2"}));
    EXPECT_EQ(keelhub::GetSubAppCryptConfigFile(""), keelhub::GetSubAppCryptConfigFile("APP1"));
}

TEST_F(CryptTypesTest, DeleteUserCaFilesRemovesTheTaxpayersFilesOnly) {
    dir_.write("install/CA/SM2/UserCa_SM2.ini", "[91500000AAA]\nA=1\n[OTHER]\nB=2\n");
    dir_.write("install/CA/SM2/91500000AAA/cert.pem", "x");
    dir_.write("install/CA/SM2/OTHER/cert.pem", "y");
    dir_.write("install/outside/keep.txt", "z");
    EXPECT_TRUE(keelhub::DeleteUserCAFile(" 91500000AAA "));
    EXPECT_FALSE(winsys::DirectoryExists(Install() + "CA/SM2/91500000AAA"));
    EXPECT_TRUE(winsys::FileExists(Install() + "CA/SM2/OTHER/cert.pem"));
    winsys::IniFile ini(Install() + "CA/SM2/UserCa_SM2.ini");
    EXPECT_FALSE(ini.SectionExists("91500000AAA"));
    EXPECT_TRUE(ini.SectionExists("OTHER"));
    // A number that climbs out of the CA folder deletes nothing.
    EXPECT_FALSE(keelhub::DeleteUserCAFile("../../outside"));
    EXPECT_FALSE(keelhub::DeleteUserCAFile(".."));
    EXPECT_TRUE(winsys::FileExists(Install() + "outside/keep.txt"));
    EXPECT_TRUE(winsys::FileExists(Install() + "CA/SM2/OTHER/cert.pem"));
}

TEST_F(CryptTypesTest, CryptInfoHelpersWriteTheirKeys) {
    keelhub::TCryptInfo info;
    keelhub::ParseCryptInfo("DESC=d;CAISMULTI=0;", info);
    EXPECT_EQ(info.DESC, "d");
    EXPECT_EQ(info.LibPath, "");
    EXPECT_EQ(portal::GetParamListCount(keelhub::BuildCaFileParams(info, "")), 5);
    EXPECT_EQ(portal::GetParamListCount(keelhub::BuildRevenueCertParams(info, "")), 2);
    info.CAISMULTI = "1";
    EXPECT_EQ(portal::GetParamListCount(keelhub::BuildCaFileParams(info, "")), 8);
    std::string p = "CryptCfgBasePath=/old/;";
    std::vector<std::string> list;
    keelhub::GetCryptManageDll().GetCryptList(Install() + "none.xml", list, p);
    EXPECT_NE(portal::GetParamListValue(p, "CryptCfgBasePath"), "/old/");
}

}  // namespace
