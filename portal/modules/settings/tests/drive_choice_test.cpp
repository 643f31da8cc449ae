// The choice of the default backup drive: only fixed drives that do not hang
// on USB count, the most free space wins and a tie goes to the earlier one.
#include "portal/modules/settings/drive_choice.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct Drive {
    bool fixed;
    bool usb;
    int64_t free;
};

class DriveChoiceTest : public ::testing::Test {
protected:
    void Use(const std::map<std::string, Drive>& drives) {
        drives_ = drives;
        keelhub::SetDriveQueries({
            [this] {
                std::vector<std::string> r;
                for (auto& [k, _] : drives_) r.push_back(k);
                return r;
            },
            [this](const std::string& r) { return drives_.at(r).fixed; },
            [this](const std::string& r) { return drives_.at(r).usb; },
            [this](const std::string& r) { return drives_.at(r).free; },
        });
    }
    void TearDown() override { keelhub::SetDriveQueries({}); }
    std::map<std::string, Drive> drives_;
};

TEST_F(DriveChoiceTest, MostFreeFixedNonUsbDriveWins) {
    struct Case {
        const char* what;
        std::map<std::string, Drive> drives;
        const char* chosen;
    };
    const Case cases[] = {
        {"most free", {{"/a/", {true, false, 10}}, {"/b/", {true, false, 30}}, {"/c/", {true, false, 20}}}, "/b/"},
        {"tie: earlier wins", {{"/a/", {true, false, 30}}, {"/b/", {true, false, 30}}}, "/a/"},
        {"USB disk reported fixed never wins", {{"/a/", {true, false, 5}}, {"/u/", {true, true, 500}}}, "/a/"},
        {"removable never wins", {{"/a/", {true, false, 5}}, {"/r/", {false, false, 500}}}, "/a/"},
        {"a failed query counts 0", {{"/a/", {true, false, 0}}, {"/b/", {true, false, 1}}}, "/b/"},
    };
    for (const auto& c : cases) {
        Use(c.drives);
        EXPECT_EQ(keelhub::GetMaxFreeFixedDrive(keelhub::GetLogicalDriveList()), c.chosen) << c.what;
        EXPECT_EQ(keelhub::GetMaxFreeDriveRoot(), c.chosen) << c.what;
    }
}

TEST_F(DriveChoiceTest, WithoutAnyQualifyingDriveTheHomeFolderIsUsed) {
    Use({{"/u/", {true, true, 500}}});
    EXPECT_EQ(keelhub::GetMaxFreeFixedDrive(keelhub::GetLogicalDriveList()), "");
    std::string root = keelhub::GetMaxFreeDriveRoot();
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(root.back(), '/');
}

TEST_F(DriveChoiceTest, TheSystemsDrivesAreWritableFolderRoots) {
    auto roots = keelhub::SystemDriveQueries().logicalDrives();
    ASSERT_FALSE(roots.empty()) << "at least the home folder";
    for (auto& r : roots) EXPECT_EQ(r.back(), '/') << r;
    EXPECT_TRUE(std::is_sorted(roots.begin(), roots.end()));
}

}  // namespace
