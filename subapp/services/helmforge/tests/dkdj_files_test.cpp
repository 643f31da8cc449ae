// The withholding-system manager's file work that needs no server: request
// files of the 6021 and 6002 queries, the password digest, unpacking of
// received archives, and reading received agent information into a record.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "platform/testkit/scratch.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_agent_files.h"
#include "subapp/services/helmforge/dkdj_request_xml.h"
#include "subapp/services/helmforge/dkdj_zip.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/testing/started_modules.h"

namespace {

namespace fs = std::filesystem;
using namespace helmforge;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void MakeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(z);
    for (auto& [name, data] : entries) {
        zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

RequestHeadFields Head() {
    return {"91110000X", "北京\"甲&乙\"<公司>", "91110000X", "202401", "2024-02-01", "29", "3.1.0"};
}

TEST(DkdjRequestXml, RuleUpdateListAsksTheTwentyOneTypesInTheFixedOrder) {
    std::map<std::string, HeldRuleVersion> held = {{"1005", {"2023-01-02 03:04:05", "abc"}},
                                                   {"1003", {"2023-01-01", "zzz"}}};
    std::string xml = BuildRuleUpdateRequest(Head(), held);
    ASSERT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"GBK\" ?><DZSBB><QQGXLBXX><BTXX ", 0), 0u) << xml;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    auto btxx = doc.child("DZSBB").child("QQGXLBXX").child("BTXX");
    std::vector<std::string> names;
    for (auto a : btxx.attributes()) names.push_back(a.name());
    EXPECT_EQ(names, (std::vector<std::string>{"KJYWRBM", "KJYWRMC", "SWDJZH", "FFYF", "QQRQ", "WJLX", "FILEVERSION"}));
    EXPECT_STREQ(btxx.attribute("WJLX").value(), "29");
    // The name with quotes, ampersand and angle brackets survives as text.
    EXPECT_STREQ(btxx.attribute("KJYWRMC").value(), "北京\"甲&乙\"<公司>");
    std::vector<std::string> ids;
    for (auto r : doc.child("DZSBB").child("QQGXLBXX").child("RECORD").children("ROWS")) {
        ids.push_back(r.attribute("LXID").value());
        if (ids.back() == "1005") {
            EXPECT_STREQ(r.attribute("GXSJ").value(), "2023-01-02 03:04:05");
            EXPECT_STREQ(r.attribute("MD5BM").value(), "abc");
        } else {
            EXPECT_STREQ(r.attribute("GXSJ").value(), "");
            EXPECT_STREQ(r.attribute("MD5BM").value(), "");
        }
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1001", "1002", "1005", "1007", "1011", "1013", "1014", "1012", "1015",
                                             "1016", "1023", "1024", "1025", "1017", "1026", "1027", "1028", "1029",
                                             "1030", "1031", "1032"}));
    // Every ROWS line ends with CR LF and there is no other line break.
    size_t crlf = 0;
    for (size_t p = xml.find("\r\n"); p != std::string::npos; p = xml.find("\r\n", p + 2)) ++crlf;
    EXPECT_EQ(crlf, 21u);
    EXPECT_EQ(std::count(xml.begin(), xml.end(), '\n'), 21);
}

TEST(DkdjRequestXml, AgentInfoRequestIsOneBTXXUnderQQKJYWRXX) {
    RequestHeadFields f = Head();
    f.wjlx = "25";
    f.qqrq = "";
    f.kjywrmc = "A'B";
    std::string xml = BuildAgentInfoRequest(f);
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" encoding=\"GBK\" ?><DZSBB><QQKJYWRXX><BTXX KJYWRBM=\"91110000X\" "
              "KJYWRMC=\"A&apos;B\" SWDJZH=\"91110000X\" FFYF=\"202401\" QQRQ=\"\" WJLX=\"25\" "
              "FILEVERSION=\"3.1.0\" /></QQKJYWRXX></DZSBB>");
}

TEST(DkdjRequestXml, RequestFileIsWrittenAsGbk) {
    testkit::ScratchDir dir;
    std::string path = dir.file("6002_x.xml");
    std::string xml = BuildAgentInfoRequest(Head());
    ASSERT_TRUE(WriteGbkFile(path, xml));
    std::string bytes = ReadAll(path);
    EXPECT_EQ(bytes, winsys::Utf8ToGbk(xml));
    EXPECT_NE(bytes.find("\xB1\xB1\xBE\xA9"), std::string::npos);   // 北京 in GBK
}

TEST(DkdjRequestXml, PasswordDigestIsLowerHexMd5OfGbkBytes) {
    struct Case {
        const char* password;
        const char* digest;
    } cases[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
                 {"abc", "900150983cd24fb0d6963f7d28e17f72"},
                 {"密码", "d2293e30f0c964c5f6242486aa8a483c"}};
    for (auto& c : cases) EXPECT_EQ(SBMMDigest(c.password), c.digest) << c.password;
}

TEST(SafeUnzip, EntryNamesThatLeaveTheFolderAreRefused) {
    struct Case {
        const char* name;
        bool unpacked;
    } cases[] = {{"a.xml", true},   {"sub/a.xml", true}, {"..a.xml", true}, {"../x", false},
                 {"sub/../../x", false}, {"..\\x", false}, {"/etc/x", false}, {"\\x", false}};
    for (auto& c : cases) {
        testkit::ScratchDir dir;
        std::string zip = dir.file("a.zip");
        MakeZip(zip, {{c.name, "data"}});
        std::vector<std::string> files;
        std::string error;
        EXPECT_EQ(UnzipToFolder(zip, dir.file("out/in"), "", files, error), c.unpacked) << c.name;
        EXPECT_EQ(files.size(), c.unpacked ? 1u : 0u) << c.name;
        EXPECT_FALSE(fs::exists(dir.file("out/x")));
    }
}

TEST(SafeUnzip, UnpacksFilesInArchiveOrder) {
    testkit::ScratchDir dir;
    std::string zip = dir.file("a.zip");
    MakeZip(zip, {{"b.xml", "<b/>"}, {"sub/a.xml", "<a/>"}});
    std::vector<std::string> files;
    std::string error;
    ASSERT_TRUE(UnzipToFolder(zip, dir.file("out"), "", files, error)) << error;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(fs::path(files[0]).filename(), "b.xml");
    EXPECT_EQ(ReadAll(files[1]), "<a/>");
    EXPECT_EQ(fs::path(files[1]).parent_path().filename(), "sub");
}

TEST(SafeUnzip, AnArchiveWithAnEscapingEntryUnpacksNothing) {
    testkit::ScratchDir dir;
    std::string zip = dir.file("evil.zip");
    MakeZip(zip, {{"good.xml", "<g/>"}, {"../x", "owned"}});
    std::vector<std::string> files;
    std::string error;
    EXPECT_FALSE(UnzipToFolder(zip, dir.file("out/in"), "", files, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(fs::exists(dir.file("out/x")));
    EXPECT_FALSE(fs::exists(dir.file("out/in/good.xml")));
}

// A small archive that deflates into more than the limit (one huge entry,
// or many that add up) leaves nothing behind.
TEST(SafeUnzip, AnArchiveThatUnpacksBeyondTheLimitIsRefused) {
    testkit::ScratchDir dir;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        bool unpacked;
    } cases[] = {
        {"one entry over", {{"a.xml", "<a/>"}, {"bomb.xml", std::string(300000, 'A')}}, false},
        {"all together over", {{"a.xml", std::string(150000, 'A')}, {"b.xml", std::string(150000, 'B')}}, false},
        {"just within", {{"a.xml", std::string(100000, 'A')}, {"b.xml", std::string(100000, 'B')}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string zip = dir.file("big.zip");
        MakeZip(zip, c.entries);
        fs::remove_all(dir.file("out"));
        std::vector<std::string> files;
        std::string error;
        EXPECT_EQ(UnzipToFolder(zip, dir.file("out"), "", files, error, 200000), c.unpacked) << error;
        EXPECT_EQ(files.size(), c.unpacked ? c.entries.size() : 0u);
        if (!c.unpacked) {
            EXPECT_NE(error.find("超过"), std::string::npos) << error;
            EXPECT_FALSE(fs::exists(dir.file("out/a.xml")));
            EXPECT_FALSE(fs::exists(dir.file("out/bomb.xml")));
        }
    }
}

TEST(SafeUnzip, AGarbledArchiveIsRefused) {
    testkit::ScratchDir dir;
    std::string zip = dir.file("bad.zip");
    MakeZip(zip, {{"a.xml", std::string(5000, 'a')}});
    std::string bytes = ReadAll(zip);
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    std::vector<std::string> files;
    std::string error;
    EXPECT_FALSE(UnzipToFolder(zip, dir.file("out"), "", files, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(files.empty());
}

class DkdjAgentFiles : public svctest::StartedModules {
protected:
    svc::Ref<svc::IKjywrInfo> NewRecord() { return globalvars::GetGlobalVars()->NewKjywrInfo(); }
    pugi::xml_node Row(const char* xml) {
        EXPECT_TRUE(doc.load_string(xml));
        return doc.document_element();
    }
    pugi::xml_document doc;
    testkit::ScratchDir dir;
};

TEST_F(DkdjAgentFiles, RowFillsTheRecordWithTheServersConversions) {
    auto rec = NewRecord();
    auto cur = NewRecord();
    cur->SetKJYWRBM("CURRENT");
    rec->SetLXDH("kept");
    FillKjywrFromRow(Row("<ROW KJYWRBM=' OLD ' KJYWRMC=' 甲公司 ' SWDJZH='S1' SB_KJYWRJBXX_SWJGBM='13701' "
                         "SB_KJYWRJBXX_SWJGMC='某税务局' FRXM='张三' HY='01' GSGBZE='12.5' DJXH='100' "
                         "SFSS='0' SFTDHY='1' NJBABZ='x' SFZDGS='1' DJXHHZBZ='2' FBMSBBABZ='1' "
                         "SWGLM=' g ' DJRQ='2020-05-06' />"),
                     *rec, cur.get(), [](const std::string& code) { return "行业" + code; });
    EXPECT_EQ(rec->GetKJYWRBM_OLD(), "OLD");
    EXPECT_EQ(rec->GetKJYWRBM(), "CURRENT");   // no NSRBM_NEW
    EXPECT_EQ(rec->GetKJYWRMC(), "甲公司");
    EXPECT_EQ(rec->GetZGSWJG(), "13701");
    EXPECT_EQ(rec->GetFRDB(), "张三");
    EXPECT_EQ(rec->GetLXDH(), "kept");        // missing attribute keeps the value
    EXPECT_EQ(rec->GetHYMC(), "行业01");       // looked up by code
    EXPECT_EQ(rec->GetGSGBZE(), winsys::Currency::Parse("12.5").value());
    EXPECT_EQ(rec->GetXJHZBZ(), "Y");
    EXPECT_TRUE(rec->GetSFSS());
    EXPECT_TRUE(rec->GetSFTDHY());
    EXPECT_EQ(rec->GetNJBABZ(), 0);
    EXPECT_TRUE(rec->GetSFZDGS());
    EXPECT_EQ(rec->GetDJXHGHBZ(), 2);
    EXPECT_EQ(rec->GetFBMSBBABZ(), 1);
    EXPECT_EQ(rec->GetSWGLM(), " g ");        // untrimmed
    EXPECT_EQ(rec->GetDJRQ(), svcbase::EncodeDate(2020, 5, 6));
}

TEST_F(DkdjAgentFiles, ListedFlagIsTrueOnlyForTheServersZero) {
    for (auto [text, listed] : {std::pair{"0", true}, {"1", false}, {"", false}}) {
        auto rec = NewRecord();
        FillKjywrFromRow(Row((std::string("<ROW SFSS='") + text + "' NSRBM_NEW='N'/>").c_str()), *rec, nullptr, {});
        EXPECT_EQ(rec->GetSFSS(), listed) << text;
        EXPECT_EQ(rec->GetKJYWRBM(), "N");
    }
}

TEST_F(DkdjAgentFiles, ADateThatIsNoDateRaises) {
    auto rec = NewRecord();
    EXPECT_THROW(FillKjywrFromRow(Row("<ROW DLB_DLFWDQSJ='abc'/>"), *rec, nullptr, {}), std::invalid_argument);
}

TEST_F(DkdjAgentFiles, RelatedInformationSetsTheFlagsOfTheMatchingRegistration) {
    struct Case {
        const char* xml;
        int njbabz, njlqbabz;
    } cases[] = {
        {"<r><head kznjba='1'/><qyxgxxbody><i><djxh>100</djxh><njlqbabz>1</njlqbabz></i></qyxgxxbody></r>", 0, 1},
        {"<r><head kznjba='0'/><qyxgxxbody/></r>", 1, 1},
        {"<r><head kznjba='1'/><qyxgxxbody><i><djxh>999</djxh><njbabz>1</njbabz></i></qyxgxxbody></r>", 7, 7},
    };
    for (auto& c : cases) {
        auto rec = NewRecord();
        rec->SetDJXH("100");
        rec->SetNJBABZ(7);
        rec->SetNJLQBABZ(7);
        std::string path = dir.file("qyxgxx.xml");
        std::ofstream(path, std::ios::trunc) << c.xml;
        ASSERT_TRUE(ApplyRelatedInfo(path, *rec));
        EXPECT_EQ(rec->GetNJBABZ(), c.njbabz) << c.xml;
        EXPECT_EQ(rec->GetNJLQBABZ(), c.njlqbabz) << c.xml;
    }
}

TEST_F(DkdjAgentFiles, BranchUnitListJoinsTheNumbers) {
    std::string path = dir.file("tfdw.xml");
    std::ofstream(path) << "<r><djxhlb><d> 1 </d><d>2</d></djxhlb></r>";
    EXPECT_EQ(ParseBranchUnitList(path), "1,2");
}

TEST_F(DkdjAgentFiles, GbkFilesAreReadAsGbk) {
    std::string path = dir.file("g.xml");
    std::ofstream(path, std::ios::binary)
        << winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><a n=\"甲公司\"/>");
    pugi::xml_document d;
    ASSERT_TRUE(LoadPeerXml(path, d));
    EXPECT_STREQ(d.document_element().attribute("n").value(), "甲公司");
    std::ofstream(path, std::ios::trunc) << "not xml <";
    EXPECT_FALSE(LoadPeerXml(path, d));
}

}  // namespace
