// The version store's bookkeeping: versions and details, modification
// records, business years, archive groups and the pack archive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "portal/shell/cloud/tests/vstore_fixture.h"

using namespace cloud;
using vstore_test::Shell;
using vstore_test::Store;

namespace {

// Gives each test its own folder and store with the shipped configuration loaded, so no test sees
// another's version rows or records.
class VersionStore : public ::testing::Test {
protected:
    // Declared before the store, because members are built in this order and s takes its path from
    // dir; the folder also outlives the store on the way down.
    testkit::ScratchDir dir;
    Store s{dir.str()};

    void SetUp() override { s.mgnt.LoadConfig(vstore_test::ShippedConfig()); }

    // Describes a pack file of the store's current taxpayer. Each call draws a new GUID, so two
    // files for the same table and month share their names but differ in modification.
    TQoxFileInfo File(const std::string& table, const std::string& month) {
        TQoxFileInfo f;
        f.areaCode = "44";
        f.softType = "dkdj";
        f.djxh = s.mgnt.Djxh();
        f.packName = "dkdjdata";
        f.subSysCode = "57";
        f.subGroupName = "all";
        f.tableName = table;
        f.businessMonth = month;
        f.guid = NewGUIDString();
        // Comes last, since the names are built from the fields set above, such as
        // "[57][sbzb][all][202401].exp" for table sbzb and month 202401.
        f.MakeNames(s.mgnt.ExportFolder());
        return f;
    }
};

TEST_F(VersionStore, AFileWithoutVersionReadsMinusOneAndEmptyTexts) {
    // The texts start filled so that the test sees them emptied and not merely left alone.
    std::string verGuid = "x", modifyGuid = "y";
    EXPECT_EQ(s.mgnt.GetPackFileVer(File("zcgzxjmxb", "202401"), 0, false, verGuid, modifyGuid), -1);
    EXPECT_EQ(verGuid, "");
    EXPECT_EQ(modifyGuid, "");
    EXPECT_EQ(s.mgnt.GetMaxVer(), -100);
}

TEST_F(VersionStore, RecordedVersionsAndDetailsReadBack) {
    auto f = File("zcgzxjmxb", "202401");
    std::string verGuid, modifyGuid;
    // With true the call records version 3 and hands back the version row's GUID; with false, as
    // below, the 0 passed in is ignored and the stored version is answered.
    EXPECT_EQ(s.mgnt.GetPackFileVer(f, 3, true, verGuid, modifyGuid), 3);
    ASSERT_FALSE(verGuid.empty());
    std::string readGuid, readModify;
    EXPECT_EQ(s.mgnt.GetPackFileVer(f, 0, false, readGuid, readModify), 3);
    EXPECT_EQ(readGuid, verGuid);
    EXPECT_EQ(readModify, f.guid);

    // A new version of the same file updates both rows in place.
    f.guid = NewGUIDString();
    std::string again, none;
    // The file's key is unchanged, so the version row keeps its GUID while its number goes from 3
    // to 4 and the detail takes the file's new GUID. The two counts of 1 prove that nothing was
    // added.
    s.mgnt.GetPackFileVer(f, 4, true, again, none);
    EXPECT_EQ(again, verGuid);
    EXPECT_EQ(s.mgnt.GetPackFileVer(f, 0, false, readGuid, readModify), 4);
    EXPECT_EQ(readModify, f.guid);
    EXPECT_EQ(s.Count("select count(*) from FileVerMgnt"), 1);
    EXPECT_EQ(s.Count("select count(*) from FileMgntDetail"), 1);
    EXPECT_EQ(s.mgnt.GetMaxVer(), 4);
    EXPECT_EQ(s.mgnt.GetPackDetailModifyGuid(verGuid, f.fileNameWithMonth), f.guid);

    // A second file of the archive joins the version's details.
    auto g = File("sbzb", "202401");
    s.mgnt.SetPackDetailFileModiGuid(verGuid, g);
    EXPECT_EQ(s.mgnt.GetPackDetailModifyGuid(verGuid, g.fileNameWithMonth), g.guid);
    std::vector<std::string> versions;
    s.mgnt.GetVersions({"202401", "202402"}, versions);
    // Only 202401 has a version, so 202402 yields no entry at all, not one with an empty version.
    EXPECT_EQ(versions, (std::vector<std::string>{"202401||4|"}));
}

TEST_F(VersionStore, TheVersionMarkRecordsTheVersionRowAlone) {
    s.mgnt.CreateVersionRecord("202403");
    EXPECT_EQ(s.Count("select count(*) from FileVerMgnt where businessMonth='202403' and Ver=2147483647"), 1);
    EXPECT_EQ(s.Count("select count(*) from FileMgntDetail"), 0);
    // The month is found although no detail row exists, so listing months needs the version row
    // alone.
    MonthList months;
    EXPECT_TRUE(s.mgnt.GetVersionMonths(months, false));
    EXPECT_EQ(months, (MonthList{"202403"}));
}

// A version mark on a file whose detail exists gives the detail the new
// modify GUID; it never adds one.
TEST_F(VersionStore, TheVersionMarkUpdatesAnExistingDetailAndAddsNone) {
    auto f = File("zcgzxjmxb", "202401");
    std::string verGuid, modifyGuid;
    s.mgnt.GetPackFileVer(f, 3, true, verGuid, modifyGuid);
    // newModify is an input here: with the mark, the detail takes this GUID, not the file's own as
    // in an ordinary recording.
    std::string markGuid, newModify = NewGUIDString();
    EXPECT_EQ(s.mgnt.GetPackFileVer(f, TCloudDataMgnt::kVersionMarkOnly, true, markGuid, newModify),
              TCloudDataMgnt::kVersionMarkOnly);
    EXPECT_EQ(markGuid, verGuid);
    std::string readGuid, readModify;
    EXPECT_EQ(s.mgnt.GetPackFileVer(f, 0, false, readGuid, readModify), TCloudDataMgnt::kVersionMarkOnly);
    EXPECT_EQ(readModify, newModify);
    // The second table has no detail yet. Its mark finds the month's existing version row, hence
    // the same GUID, and the detail count stays 1.
    auto g = File("sbzb", "202401");
    std::string gGuid, gModify;
    s.mgnt.GetPackFileVer(g, TCloudDataMgnt::kVersionMarkOnly, true, gGuid, gModify);
    EXPECT_EQ(gGuid, verGuid);
    EXPECT_EQ(s.Count("select count(*) from FileMgntDetail"), 1);
}

// Missing bookkeeping tables are made; a table that is there but cannot be
// read as the version store reads it is named in the failure.
TEST_F(VersionStore, RefreshVerInfoMakesMissingTablesAndNamesTheOneThatCannotOpen) {
    s.db->Exec("drop table FileVerMgnt");
    s.db->Exec("drop table FileMgntDetail");
    // One call has to bring back both tables, the version table as well as its details.
    s.mgnt.RefreshVerInfo();
    EXPECT_EQ(s.Count("select count(*) from sqlite_master where name in ('FileVerMgnt', 'FileMgntDetail')"), 2);

    s.db->Exec("drop table FileMgntDetail");
    // The table exists under the right name but lacks columns, so creating missing tables does not
    // help and opening it must fail.
    s.db->Exec("create table FileMgntDetail (pguid varchar(50), FileName varchar(200))");
    // A try block instead of EXPECT_THROW lets the test read the message; rfind with position 0
    // checks that the text starts with the table's name.
    try {
        s.mgnt.RefreshVerInfo();
        ADD_FAILURE() << "a detail table without its columns opened";
    } catch (const CloudDataError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("FileMgntDetail打开失败：", 0), 0u) << e.what();
    }
    // The detail table is still the faulty one from above, so a message naming FileVerMgnt also
    // shows that the version table is opened first.
    s.db->Exec("drop table FileVerMgnt");
    s.db->Exec("create table FileVerMgnt (guid varchar(50))");
    try {
        s.mgnt.RefreshVerInfo();
        ADD_FAILURE() << "a version table without its columns opened";
    } catch (const CloudDataError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("FileVerMgnt打开失败：", 0), 0u) << e.what();
    }
}

// An apostrophe pasted into SQL would end the literal early. Registration number, area and month
// each carry one here, and every value has to come back unchanged.
TEST_F(VersionStore, ValuesWithApostrophesAreBoundNotPasted) {
    s.mgnt.SetDjxh("1011'4401");
    s.mgnt.SetAreaCode("4'4");
    auto f = File("zcgzxjmxb", "2024'01");
    // File() writes area 44, so it is brought into line with the area just set on the store.
    f.areaCode = "4'4";
    std::string verGuid, modifyGuid;
    s.mgnt.GetPackFileVer(f, 7, true, verGuid, modifyGuid);
    EXPECT_EQ(s.mgnt.GetPackFileVer(f, 0, false, verGuid, modifyGuid), 7);
    MonthList months;
    s.mgnt.GetVersionMonths(months, true);
    EXPECT_EQ(months, (MonthList{"2024'01"}));
    s.mgnt.AppendModifyRecord("ZCGZXJMXB", "1011'4401", true, "", "", "", "", "202401", "");
    s.mgnt.GetModifyMonths(0, months);
    EXPECT_EQ(months, (MonthList{"202401"}));
}

TEST_F(VersionStore, ModificationRecordsAreKeptOncePerKeyAndDeletedByMonth) {
    auto& m = s.mgnt;
    const std::string regId = m.Djxh();
    // Of these five calls three rows remain. Table names match regardless of case and "-" counts
    // as empty, so the second call repeats the first, and CSB is not recorded.
    m.AppendModifyRecord("ZCGZXJMXB", regId, true, "", "", "", "", "202401", "");
    m.AppendModifyRecord("zcgzxjmxb", regId, true, "-", "-", "-", "-", "202401", "-");  // the same record
    m.AppendModifyRecord("SBZB", regId, true, "", "", "", "", "202312", "");
    m.AppendModifyRecord("KJYWRXXB", regId, true, "", "", "", "", "", "");
    m.AppendModifyRecord("CSB", regId, true, "", "", "", "", "202401", "");  // not backed up
    EXPECT_EQ(s.Count("select count(*) from QOXDataRecord"), 3);
    // The calls passed no pack name and no taxpayer number; both columns are filled in by the
    // store.
    EXPECT_EQ(s.Count("select count(*) from QOXDataRecord where PackName='dkdjdata' and Nsrsbh=?", {m.Nsrsbh()}), 3);

    MonthList months;
    m.GetModifyMonths(1990, months);  // no year condition
    // Sorted because the test relies on no order from GetModifyMonths. The record without a month
    // shows up as "full".
    std::sort(months.begin(), months.end());
    EXPECT_EQ(months, (MonthList{"202312", "202401", "full"}));
    // The year here is the calendar year: 202401 is found under 2024, although BusinessYearOf puts
    // that month in 2023. "full" belongs to no year and drops out.
    m.GetModifyMonths(2024, months);
    EXPECT_EQ(months, (MonthList{"202401"}));

    // "full" deletes the record stored without a month, so only 202312 is left.
    m.DeleteModifyRecords({"202401", "full"}, "");
    m.GetModifyMonths(0, months);
    EXPECT_EQ(months, (MonthList{"202312"}));
    EXPECT_EQ(m.GetRegIDs(), (std::vector<std::pair<std::string, std::string>>{{regId, m.Nsrsbh()}}));

    // A registration number of "-" counts as missing and is refused, and so is a month of seven
    // digits.
    EXPECT_THROW(m.AppendModifyRecord("SBZB", "-", true, "", "", "", "", "202401", ""), CloudDataError);
    EXPECT_THROW(m.AppendModifyRecord("SBZB", regId, true, "", "", "", "", "2024011", ""), CloudDataError);
}

TEST(BusinessYear, MonthsBelongToTheYearThatEndsInNovember) {
    // December opens a business year: 202312 to 202411 belong to 2023, and 202412 starts 2024. A
    // bare year stands for itself; a year such as 0999 or a text such as "full" gives an empty
    // answer.
    const std::pair<const char*, const char*> cases[] = {
        {"202312", "2023"}, {"202401", "2023"}, {"202411", "2023"}, {"202412", "2024"},
        {"2024", "2024"},   {"0999", ""},       {"099912", ""},     {"full", ""}};
    for (auto& [month, year] : cases) EXPECT_EQ(BusinessYearOf(month), year) << month;
    // The way back from a year to its months must agree with the table above, in order from
    // December to November.
    auto covered = MonthsOfBusinessYear("2023");
    ASSERT_EQ(covered.size(), 12u);
    EXPECT_EQ(covered.front(), "202312");
    EXPECT_EQ(covered[1], "202401");
    EXPECT_EQ(covered.back(), "202411");
}

TEST_F(VersionStore, FilesOfOneFolderAndPackShareAnArchiveWithItsIndex) {
    auto a = File("zcgzxjmxb", "202401");
    auto b = File("sbzb", "202401");
    auto c = File("sbzb", "202402");
    // a and b share month 202401 and so one archive; c has another month and gets its own. That
    // makes two groups from three files.
    for (auto* f : {&a, &b, &c}) {
        f->fileName = s.mgnt.NewTempPackFile();
        std::ofstream(f->fileName) << "{\"Tables\":[]}";
        s.mgnt.AddFileToGroup(*f, true);
    }
    ASSERT_EQ(s.mgnt.GroupCount(), 2);
    EXPECT_EQ(s.mgnt.CloudFolderCount(), 2);
    EXPECT_EQ(s.mgnt.GetCloudFolder(0), "/def/44/dkdj/10114401000012345/202401/");
    auto* g = s.mgnt.GetPackItem(0);
    ASSERT_EQ(g->files.size(), 2u);
    EXPECT_EQ(g->first.archiveName, "[57][dkdjdata].pck");
    EXPECT_EQ(s.mgnt.FindFileInGroup(g, "sbzb", true), g->files[1]);
    // With two groups the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(s.mgnt.GetPackItem(2), CloudDataError);

    s.mgnt.PackFiles(0, 100);
    ASSERT_TRUE(std::filesystem::exists(g->archivePath));
    const std::string listing = Shell("unzip -l '" + g->archivePath + "'");
    EXPECT_NE(listing.find("FilesIdx.cfg"), std::string::npos) << listing;
    EXPECT_NE(listing.find("[57][zcgzxjmxb][all][202401].exp"), std::string::npos) << listing;
    // Each index line is the pack's name, "|" and its GUID. CRLF stands between lines but not
    // after the last, which readers of the index must allow for.
    EXPECT_EQ(Shell("unzip -p '" + g->archivePath + "' FilesIdx.cfg"),
              "[57][zcgzxjmxb][all][202401].exp|" + a.guid + "\r\n[57][sbzb][all][202401].exp|" + b.guid);
    // The index beside the archive is gone once it is inside.
    EXPECT_FALSE(std::filesystem::exists(g->archivePath.substr(0, g->archivePath.rfind('/') + 1) +
                                         g->first.archiveName + "_FilesIdx.cfg"));
    // Removes the archive from disk; the group must stay in memory, as g is still read in the next
    // check.
    s.mgnt.DeleteArchives();
    EXPECT_FALSE(std::filesystem::exists(g->archivePath));
}

TEST_F(VersionStore, AGroupThatFollowsTheCloudTakesTheCloudCopyUnzipped) {
    auto a = File("zcgzxjmxb", "202401");
    a.fileName = s.mgnt.NewTempPackFile();
    auto* g = s.mgnt.AddFileToGroup(a, true);
    // With this set, PackFiles copies the cloud's file as the archive. The plain text used here is
    // no zip, so any repacking would show in the comparison.
    g->allUseCloud = true;
    g->cloudFilePath = dir.write("cloud.pck", "the cloud's archive");
    s.mgnt.PackFiles(0, 100);
    EXPECT_EQ(testkit::ScratchDir::read(g->archivePath), "the cloud's archive");
}

TEST_F(VersionStore, TransactionsRollBackEverythingRecorded) {
    s.mgnt.StartTransaction();
    s.mgnt.CreateVersionRecord("202401");
    s.mgnt.RollbackTransaction();
    EXPECT_EQ(s.Count("select count(*) from FileVerMgnt"), 0);
    // The same month is recorded again, so a count of 1 proves both that the rollback left nothing
    // and that the commit kept its row.
    s.mgnt.StartTransaction();
    s.mgnt.CreateVersionRecord("202401");
    s.mgnt.Commit();
    EXPECT_EQ(s.Count("select count(*) from FileVerMgnt"), 1);
}

}  // namespace
