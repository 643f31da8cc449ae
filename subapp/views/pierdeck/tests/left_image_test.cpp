// The left bottom picture's page: only a web address is ever opened, so the
// configured value cannot start a program.
#include <gtest/gtest.h>

#include "platform/testkit/scratch.h"
#include "subapp/views/pierdeck/left_image.h"

namespace {

// Checks IsWebAddress on single values, then OpenLeftImageUrl on whole ini files, whose result
// tells whether anything was opened. The scheme counts in either case, but only at the very start
// and with something after it.
TEST(LeftImage, OnlyWebAddressesCount) {
    struct Case {
        const char* url;
        bool web;
    } cases[] = {
        {"https://example.com/help", true}, {"HTTP://example.com", true}, {"http://", false},
        {"file:///bin/sh", false},          {"/usr/bin/xterm", false},   {"javascript:alert(1)", false},
        {"xhttp://example.com", false},     {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(pierdeck::IsWebAddress(c.url), c.web) << c.url;
}

TEST(LeftImage, AnEmptyOrForeignValueOpensNothing) {
    testkit::ScratchDir dir;
    // An empty file, a value of blanks and two local programs or files: none may reach the opener,
    // nor may a missing file.
    for (const char* text : {"", "[SysConfig]\r\nLeftImageUrl=  \r\n", "[SysConfig]\r\nLeftImageUrl=/bin/sh\r\n",
                             "[SysConfig]\r\nLeftImageUrl=file:///etc/passwd\r\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(pierdeck::OpenLeftImageUrl(dir.write("SysConfig.ini", text)));
    }
    EXPECT_FALSE(pierdeck::OpenLeftImageUrl(dir.file("missing.ini")));
}

}  // namespace
