// The host HTTP client's reading of multipart answers and its masking of
// JSON passwords for the exchange logs.
#include <gtest/gtest.h>

#include "platform/tollbury/multipart.h"

namespace {

using tollbury::FormPart;

std::string Body(const std::string& b, const std::vector<FormPart>& parts, bool close = true) {
    std::string s;
    for (const auto& p : parts) {
        s += "--" + b + "\r\nContent-Disposition: form-data; name=\"" + p.name + "\"";
        if (!p.filename.empty()) s += "; filename=\"" + p.filename + "\"\r\nContent-Type: application/octet-stream";
        s += "\r\n\r\n" + p.data + "\r\n";
    }
    if (close) s += "--" + b + "--\r\n";
    return s;
}

TEST(Multipart, ReadsTextFieldsAndTheFilePartInOrder) {
    std::string binary("PK\x03\x04\r\n--not-the-boundary\0tail", 30);
    std::vector<FormPart> sent{{"HAS_BODY", "", "1"}, {"GGCWXX", "", "成功\r\n第二行"}, {"DATA", "a.zip", binary},
                               {"ZIPFILENAME", "", ""}};
    std::vector<FormPart> got;
    ASSERT_TRUE(tollbury::ParseMultipart(Body("XyZ", sent), "XyZ", got));
    ASSERT_EQ(got.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(got[i].name, sent[i].name);
        EXPECT_EQ(got[i].filename, sent[i].filename);
        EXPECT_EQ(got[i].data, sent[i].data);
    }
}

TEST(Multipart, RefusesBodiesThatAreNotWhole) {
    std::vector<FormPart> sent{{"HAS_BODY", "", "1"}, {"DATA", "a.zip", "bytes"}};
    std::string whole = Body("B1", sent);
    struct Case {
        std::string body, boundary;
    } cases[] = {{whole, ""},
                 {whole, "other"},
                 {whole.substr(0, whole.size() / 2), "B1"},
                 {"<html>Internal Server Error</html>", "B1"},
                 {"--B1\r\nContent-Disposition: form-data; name=\"A\"\r\n", "B1"}};
    for (const auto& c : cases) {
        std::vector<FormPart> got;
        EXPECT_FALSE(tollbury::ParseMultipart(c.body, c.boundary, got)) << c.body.substr(0, 40);
    }
}

TEST(Multipart, BoundaryComesFromTheContentType) {
    EXPECT_EQ(tollbury::BoundaryOf("multipart/form-data; boundary=abc"), "abc");
    EXPECT_EQ(tollbury::BoundaryOf("multipart/form-data; BOUNDARY=\"a b\"; charset=GBK"), "a b");
    EXPECT_EQ(tollbury::BoundaryOf("application/json"), "");
}

TEST(Multipart, JsonPasswordsAreMaskedAtAnyDepthAndCase) {
    std::string masked = tollbury::MaskJsonPasswords(
        R"({"name":"u","password":"p1","list":[{"PassWord":"p2"}],"inner":{"password":7}})");
    EXPECT_EQ(masked.find("p1"), std::string::npos);
    EXPECT_EQ(masked.find("p2"), std::string::npos);
    EXPECT_EQ(masked.find(":7"), std::string::npos);
    EXPECT_NE(masked.find("\"name\":\"u\""), std::string::npos);
    EXPECT_EQ(tollbury::MaskJsonPasswords("not json password=x"), "not json password=x");
}

TEST(Multipart, MembersARequestNamesAreMaskedBesideThePasswords) {
    const std::string answer = R"({"type":"SUCCESS","DATA":"TOKEN-1","list":[{"data":{"x":"TOKEN-2"}}],"sbmm":"d"})";
    std::string masked = tollbury::MaskJsonPasswords(answer, {"data"});
    EXPECT_EQ(masked.find("TOKEN-1"), std::string::npos);
    EXPECT_EQ(masked.find("TOKEN-2"), std::string::npos);
    EXPECT_EQ(masked.find("\"d\""), std::string::npos);
    EXPECT_NE(masked.find("\"type\":\"SUCCESS\""), std::string::npos);
    // Without names only the passwords go.
    EXPECT_NE(tollbury::MaskJsonPasswords(answer).find("TOKEN-1"), std::string::npos);
}

}  // namespace
