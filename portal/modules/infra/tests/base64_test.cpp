// Base64: the published vectors, the decode codes, filtering, and the fast
// routines.
#include "portal/modules/infra/base64.h"

#include <gtest/gtest.h>

namespace portal {
namespace {

const std::pair<const char*, const char*> kVectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64, PublishedVectorsBothWays) {
    TBase64 coder;
    for (const auto& [plain, coded] : kVectors) {
        std::string out;
        EXPECT_EQ(coder.Encode(plain, out), 0);
        EXPECT_EQ(out, coded);
        EXPECT_EQ(Base64EncodeStr(plain), coded);
        EXPECT_EQ(coder.Decode(coded, out), 0);
        EXPECT_EQ(out, plain);
        EXPECT_EQ(Base64DecodeFast(coded), plain);
        EXPECT_EQ(Base64DecryptStr(coded), plain);
    }
}

TEST(Base64, AllByteValuesRoundTrip) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    std::string coded = Base64EncodeStr(bytes);
    EXPECT_EQ(coded.size(), 4 * ((bytes.size() + 2) / 3));
    EXPECT_EQ(Base64DecodeFast(coded), bytes);
    EXPECT_EQ(Base64DecryptStr(coded), bytes);
}

TEST(TBase64Decode, ReportsEachFault) {
    TBase64 strict;
    strict.FilterInput = false;
    struct C {
        const char* text;
        int code;
        const char* partial;
        bool filter;
    };
    const C cases[] = {
        {"YWJjZ", 3, "", true},          // length 5
        {"YQ==YQ==", 4, "", true},
        {"YWJ=YWJj", 4, "", true},
        {"YWJjYW=j", 5, "abc", true},
        {"YWJjYW*j", 2, "abc", false},   // no filter: a foreign character
        {"YWJj*Wxj", 2, "abc", false},
        {"=WJj", 2, "", true},
        {"Y===", 2, "", true},
        {"YW\r\nJj", 0, "abc", true},    // line breaks are filtered out
        {"YW\r\nJj", 3, "", false},
    };
    for (const auto& c : cases) {
        TBase64 coder;
        coder.FilterInput = c.filter;
        std::string out = "stale";
        EXPECT_EQ(coder.Decode(c.text, out), c.code) << c.text;
        EXPECT_EQ(out, c.partial) << c.text;
    }
}

TEST(TBase64Filter, KeepsAlphabetAndPadding) {
    EXPECT_EQ(TBase64::Filter("a b\r\nc=*-_"), "abc=");
}

TEST(Base64DecodeFast, RejectsBadLengthsAndNeverFaultsOnForeignCharacters) {
    EXPECT_EQ(Base64DecodeFast("YWJjZA"), "");  // length 6
    EXPECT_EQ(Base64DecodeFast(""), "");
    EXPECT_EQ(Base64DecodeFast("****").size(), 3u);
    EXPECT_EQ(Base64DecodeFast("YQ==").size(), 1u);
    EXPECT_EQ(Base64DecodeFast("YWI=").size(), 2u);
    EXPECT_EQ(Base64DecodeFast("====").size(), 1u);
}

}  // namespace
}  // namespace portal
