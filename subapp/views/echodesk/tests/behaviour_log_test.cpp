// The behaviour log file: entries appended in GBK JSON, and a file that is
// not a log kept aside instead of swallowing every later entry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/views/echodesk/behaviour_log.h"

namespace {

constexpr const char* kEntry = "sjid=03250004;gndm=SB_900;gnmc=申报表报送;czsj=2024-03-01 10:00:00;djxh=1011;"
                               "xhsj=1.5;zt=True;gjz=03;";

nlohmann::ordered_json Read(const std::string& file) {
    std::string bytes;
    EXPECT_TRUE(winsys::ReadFileBytes(file, bytes));
    return nlohmann::ordered_json::parse(winsys::GbkToUtf8(bytes), nullptr, false);
}

TEST(BehaviourLog, AFirstEntryMakesTheFileWithNineMembersUuidFirst) {
    testkit::ScratchDir dir;
    echodesk::WriteYHXWRZ(kEntry, dir.path().string());
    const auto doc = Read(dir.file("YHXWRZ.dat"));
    ASSERT_TRUE(doc.is_object());
    ASSERT_EQ(doc["rzList"].size(), 1u);
    const auto& e = doc["rzList"][0];
    ASSERT_EQ(e.size(), 9u);
    const char* order[] = {"uuid", "sjid", "gndm", "gnmc", "czsj", "djxh", "xhsj", "zt", "gjz"};
    int i = 0;
    for (auto it = e.begin(); it != e.end(); ++it, ++i) EXPECT_EQ(it.key(), order[i]);
    const std::string uuid = e["uuid"];
    EXPECT_EQ(uuid, winsys::AsciiLower(uuid));
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(e["gnmc"], "申报表报送");
    // GBK on disk, compact and not escaped.
    std::string bytes;
    ASSERT_TRUE(winsys::ReadFileBytes(dir.file("YHXWRZ.dat"), bytes));
    EXPECT_NE(bytes.find(winsys::Utf8ToGbk("申报表报送")), std::string::npos);
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
}

TEST(BehaviourLog, EntriesAreAppendedAfterTheOldOnesAndAMissingKeyIsEmpty) {
    testkit::ScratchDir dir;
    echodesk::WriteYHXWRZ(kEntry, dir.path().string());
    echodesk::WriteYHXWRZ(kEntry, dir.path().string());
    const auto before = Read(dir.file("YHXWRZ.dat"));
    echodesk::WriteYHXWRZ("sjid=03250004;gndm=SB_900;", dir.path().string());
    const auto doc = Read(dir.file("YHXWRZ.dat"));
    ASSERT_EQ(doc["rzList"].size(), 3u);
    EXPECT_EQ(doc["rzList"][0], before["rzList"][0]);
    EXPECT_EQ(doc["rzList"][1], before["rzList"][1]);
    EXPECT_EQ(doc["rzList"][2]["gjz"], "");
    EXPECT_NE(doc["rzList"][0]["uuid"], doc["rzList"][1]["uuid"]);
}

TEST(BehaviourLog, AFileThatIsNotALogIsKeptAsideAndLaterEntriesAreNotLost) {
    for (const char* broken : {"not json at all {", "{}", "[]", "{\"rzList\":5}"}) {
        SCOPED_TRACE(broken);
        testkit::ScratchDir dir;
        const std::string file = dir.write("YHXWRZ.dat", broken);
        echodesk::WriteYHXWRZ(kEntry, dir.path().string());
        echodesk::WriteYHXWRZ(kEntry, dir.path().string());
        const auto doc = Read(file);
        ASSERT_TRUE(doc.is_object());
        EXPECT_EQ(doc["rzList"].size(), 2u);
        std::string aside;
        ASSERT_TRUE(winsys::ReadFileBytes(file + ".bad", aside));
        EXPECT_EQ(aside, broken);
    }
}

}  // namespace
