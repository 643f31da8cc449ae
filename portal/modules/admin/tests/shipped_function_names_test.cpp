// The privilege tree names each function of the portal by its function
// file's caption: in the function file the installation ships, no two
// functions share a caption, so a clerk assigning rights can tell them
// apart (the login window's network settings and the system services'
// network page among them).
#include <gtest/gtest.h>

#include <map>
#include <pugixml.hpp>

#include "platform/ciphers/cfg_file.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"

namespace {

TEST(ShippedFunctionFile, EveryFunctionHasACaptionOfItsOwn) {
    ASSERT_FALSE(testkit::DistDir().empty()) << "CORVANE_DIST is not set";
    struct Root {
        std::string before = winsys::InstallRoot();
        Root() { winsys::SetInstallRoot(testkit::DistDir() + "/"); }
        ~Root() { winsys::SetInstallRoot(before); }
    } root;
    std::string xml, reason;
    ASSERT_TRUE(ciphers::FileDecrypt(testkit::DistDir() + "/AppComs/Main/Funcs/MirovaFunc.fnc", xml, reason)) << reason;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    std::map<std::string, std::string> codeOf;
    int functions = 0;
    for (const auto& f : doc.select_nodes("//FUNCTION")) {
        const std::string code = f.node().child_value("CODE"), caption = f.node().child_value("DISPLAY");
        ++functions;
        const auto [at, fresh] = codeOf.emplace(caption, code);
        EXPECT_TRUE(fresh) << "\"" << caption << "\" names both " << at->second << " and " << code;
    }
    EXPECT_GT(functions, 10);
    EXPECT_EQ(codeOf.count("网络参数设置"), 1u);
}

}  // namespace
