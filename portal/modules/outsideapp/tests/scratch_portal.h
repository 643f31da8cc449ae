// The scratch portal the outside-application tests work in: the
// installation root, the portal database with its schema, the operator
// "admin" and the company; and the files of an outside application.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/basalt/db.h"
#include "platform/basalt/process_data.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/schema/portal_schema.h"

namespace outsidetest {

inline constexpr const char* kScratchCompany = "91330200MA2AC0005X";

// Call with ASSERT_NO_FATAL_FAILURE from SetUp; basalt::CloseAllDBConn()
// in TearDown closes the database again.
inline void OpenScratchPortal(const testkit::ScratchDir& dir) {
    winsys::SetInstallRoot(dir.str() + "/");
    std::filesystem::create_directories(dir.file("Data"));
    std::string err;
    ASSERT_TRUE(basalt::InitADOCon("MainAppCon", dir.file("Data/portal.db"), "portal-test-key", err, true)) << err;
    ASSERT_TRUE(portal_schema::ApplyOnConnection("MainAppCon", err)) << err;
    basalt::GetUserInfoVO()->setStringParameter("CZY_DM", "admin");
    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", kScratchCompany);
}

// The description file and the configuration of application `code`, named
// "网站" + code: `sysinfo` inside its <sysinfo>, `rest` after it.
inline void WriteOutsideApp(const testkit::ScratchDir& dir, const std::string& code, const std::string& sysinfo,
                            const std::string& rest = {}) {
    dir.write("AppComs/Main/" + code + "AppComs.trd",
              winsys::Utf8ToGbk("<SUBAPP><SUBAPPNAME>网站" + code + "</SUBAPPNAME><SUBAPPCODE>" + code +
                                "</SUBAPPCODE><ROOTPATH>AppModules\\" + code +
                                "Trd\\</ROOTPATH><ENABLE>TRUE</ENABLE><VISIBLE>TRUE</VISIBLE></SUBAPP>"));
    dir.write("AppModules/" + code + "Trd/AppComs/" + code + "3rdPartCfg.xml",
              winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><root><sysinfo><apppartname>网站" + code +
                                "</apppartname>" + sysinfo + "</sysinfo>" + rest + "</root>"));
}

}  // namespace outsidetest
