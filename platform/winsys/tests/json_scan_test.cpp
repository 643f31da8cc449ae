// The one-pass JSON reading: it takes and refuses what a strict parser
// does, finds the top-level members, decodes strings, and writes the log
// form with secrets masked and long strings as their length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/winsys/json_scan.h"

namespace {

TEST(JsonScan, TakesAndRefusesWhatAStrictParserDoes) {
    const std::vector<std::string> texts = {
        "{}", "[]", " {\"a\" : [1, -0, 2.5e-3, true, false, null, \"x\"]} ", "\"text\"", "0", "-12", "1E+9",
        "\xEF\xBB\xBF{\"bom\":1}", "{\"u\":\"\\u4e2d\\ud83d\\ude00\\n\\\"\"}", "{\"cjk\":\"中文\xF0\x9F\x98\x80\"}",
        "[[[[[]]]]]", "{\"a\":{\"b\":{}}}", "[\"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnop+/==\",\"QUJD\"]",
        "\"0123456789abcdef\\\"0123456789abcdef\"",
        // long plain stretches broken by what a string may not hold as it is
        "\"0123456789abcdef\x01" "0123456789\"", "\"0123456789abcdef\x7f" "0123456789\"",
        "\"0123456789abcdef\xE4\xB8\xAD" "0123456789\"", "\"0123456789abcdef\xFF" "0123456789\"",
        "\"0123456789abcdef\\q0123456789\"", "\"0123456789abcdef",
        // refused
        "", " ", "{", "}", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "01", "1.", ".5", "-", "1e", "+1", "[1 2]",
        "{\"a\":1}x", "{\"a\":1}{}", "'a'", "\"tab\there\"", "\"bad \\x escape\"", "\"\\ud800 alone\"",
        "\"\\udc00 second half\"", "\"\\u12\"", "tru", "nul", "\"\xC0\x80 overlong\"", "\"\xED\xA0\x80 surrogate\"",
        "\"\xF4\x90\x80\x80 past the end\"", "\"\x80 stray\"", "\"\xE4\xB8 cut\"", "\"open", "1e400", "[1e400]",
        "{\"a\":1", "[\"a\"", "nullx", "// comment\n{}",
    };
    // Each as a member's value (a text that is not JSON stays not JSON so).
    std::vector<winsys::JsonMember> m;
    for (const auto& t : texts) {
        if (t.rfind("\xEF\xBB\xBF", 0) == 0) continue;
        const std::string member = "{\"v\":" + t + "}";
        EXPECT_EQ(winsys::JsonTopMembers(member, m), nlohmann::json::accept(member)) << t;
    }
    EXPECT_TRUE(winsys::JsonTopMembers("\xEF\xBB\xBF {\"bom\":1} ", m));
    EXPECT_FALSE(winsys::JsonTopMembers("{\"a\":1}\xEF\xBB\xBF", m));
}

TEST(JsonScan, TopMembersAreTheObjectsOwnInOrderWithTheirTexts) {
    std::vector<winsys::JsonMember> m;
    ASSERT_TRUE(winsys::JsonTopMembers(R"({"type":"SUCCESS","errorCode":10042,"in":{"type":"no"},"list":[1, 2],"data":null,"type":"LAST"})", m));
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0].name, "type");
    EXPECT_EQ(m[2].raw, R"({"type":"no"})");
    EXPECT_EQ(m[3].raw, "[1, 2]");
    EXPECT_EQ(winsys::JsonFindMember(m, "errorCode"), "10042");
    EXPECT_EQ(winsys::JsonFindMember(m, "type"), "\"LAST\"") << "the last of two, as a parser keeps it";
    EXPECT_EQ(winsys::JsonFindMember(m, "absent"), "");
    for (const char* notObject : {"[1]", "\"s\"", "{\"a\":}", "not json"}) {
        EXPECT_FALSE(winsys::JsonTopMembers(notObject, m)) << notObject;
        EXPECT_TRUE(m.empty());
    }
}

TEST(JsonScan, StringsAreDecodedAsAParserDecodesThem) {
    for (const char* raw : {R"("plain")", R"("a\"b\\c\/d")", R"("\b\f\n\r\t")", R"("\u4e2d\u6587")",
                            R"("\ud83d\ude00 smile")", "\"中文\"", R"("")"}) {
        ASSERT_TRUE(nlohmann::json::accept(raw)) << raw;
        EXPECT_EQ(winsys::JsonStringValue(raw), nlohmann::json::parse(raw).get<std::string>()) << raw;
    }
    EXPECT_EQ(winsys::JsonStringValue("12"), "");
}

TEST(JsonScan, TheLogFormMasksSecretsAtAnyDepthAndShortensLongStrings) {
    const std::string data(5000, 'Q');
    const std::string text = R"({"yblsh":"20261229","data":")" + data +
                             R"(","list":[{"PassWord":"p2"}],"sbmm":{"x":"y"},"token":"t1","short":")" +
                             std::string(10, 'S') + "\"}";
    const std::string log = winsys::JsonLogForm(text, {"TOKEN"}, 1024);
    EXPECT_EQ(log, R"J({"yblsh":"20261229","data":"(5000字节)","list":[{"PassWord":"******"}],"sbmm":"******",)J"
                   R"J("token":"******","short":"SSSSSSSSSS"})J");
    EXPECT_TRUE(nlohmann::json::accept(log)) << "the log form is JSON still";
    // Without a bound only the secrets go, and the blanks stay.
    EXPECT_EQ(winsys::JsonLogForm(R"({ "password" : "p", "a" : "b" })", {}, std::string::npos),
              R"({ "password" : "******", "a" : "b" })");
    // A text that is not JSON: cut at a character's start, with its length.
    EXPECT_EQ(winsys::JsonLogForm("not json password=x", {}, 1024), "not json password=x");
    EXPECT_EQ(winsys::JsonLogForm("中文中文", {}, 4), "中……(12字节)");
}

}  // namespace
