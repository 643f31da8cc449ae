// The export configuration and the export and restore runs: a company's
// data exported into pack archives and restored into an empty database
// gives the same dump; a pack that our configuration did not produce is
// refused before anything changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/winsys/xml_text.h"
#include "portal/shell/cloud/tests/vstore_fixture.h"

using namespace cloud;
using vstore_test::FillCompany;
using vstore_test::Shell;
using vstore_test::Store;

namespace {

// The number the fixture's store works with by default. Packs exported from it carry this number,
// and the refusal of a foreign pack must quote it.
const char* const kPayer = "91440101MA5XXXXX01";

// Each test starts from a store holding two companies, of which only the first is the store's
// taxpayer. Exports and restores must therefore pick rows by company, and a missing condition
// shows up as a wrong count.
class ExportRun : public ::testing::Test {
protected:
    testkit::ScratchDir dir;
    Store a{dir.str() + "/a"};

    void SetUp() override {
        a.mgnt.LoadConfig(vstore_test::ShippedConfig());
        FillCompany(*a.db);
        FillCompany(*a.db, "91440101MA5YYYYY02", 2);  // another company: it stays behind
    }

    // Exports the given months and packs the archives; answers them.
    std::vector<std::string> ExportAndPack(const MonthList& months) {
        // The export comes first because it builds the groups that PackFiles zips. The paths come
        // back in group order.
        a.mgnt.ExportDatas(months, true, 0, 0, "");
        a.mgnt.PackFiles(0, 0);
        std::vector<std::string> archives;
        for (int i = 0; i < a.mgnt.GroupCount(); ++i) archives.push_back(a.mgnt.GetPackItem(i)->archivePath);
        return archives;
    }

    // The pack file of a table among the exported files.
    std::string PackOf(const std::string& table) {
        // Takes the first match, so after an export of several months it finds the pack of only
        // one of them. A table that was not exported gives an empty name.
        for (auto* f : a.mgnt.FileList())
            if (f->tableName == table) return f->fileName;
        return {};
    }

    // Turns the whole database into text through the sqlite3 command, so comparing two dumps
    // covers the schema and every row at once.
    static std::string Dump(const std::string& file) { return Shell("sqlite3 '" + file + "' .dump"); }
};

TEST_F(ExportRun, TheShippedConfigurationNamesOnlyOurTables) {
    EXPECT_EQ(a.mgnt.Config().packFileName, "dkdjdata");
    EXPECT_GT(a.mgnt.ConfigTableCount(), 30);
    EXPECT_EQ(a.mgnt.ConnectName(), "VADIZMainCon");
    EXPECT_EQ(a.mgnt.Config().makeDataDll, "Pierdeck.dll");
    // Settings, logs and operators (with their passwords) stay local.
    for (const char* local : {"csb", "rzb", "czyxxb", "qoxdatarecord", "filevermgnt"})
        EXPECT_EQ(a.mgnt.Config().FindTable(local), nullptr) << local;
}

TEST(ExportConfig, AConfigurationNamingWhatOurSchemaLacksIsRefused) {
    // The accepted form of the configuration, against which the cases below are read. Without it,
    // a parser that refused everything would pass the test.
    const std::string good = R"(<CloudConfig><ExportConfig PackFileName="p"><Table TableName="SBZB">
        <Fields><Field FieldName="SDYF"/></Fields></Table></ExportConfig></CloudConfig>)";
    EXPECT_NO_THROW(ParseExportConfig(good));
    // In turn: an unknown table, an unknown column, an unknown sequence column, an empty pack
    // name, two rules for one table, and text that is not XML.
    const std::string cases[] = {
        R"(<CloudConfig><ExportConfig PackFileName="p"><Table TableName="NOSUCH"/></ExportConfig></CloudConfig>)",
        R"(<CloudConfig><ExportConfig PackFileName="p"><Table TableName="SBZB"><Fields><Field FieldName="NOPE"/></Fields></Table></ExportConfig></CloudConfig>)",
        R"(<CloudConfig><SeqTable TableName="CSB" TableField="CSM" SeqField="NOPE"/></CloudConfig>)",
        R"(<CloudConfig><ExportConfig PackFileName=""/></CloudConfig>)",
        R"(<CloudConfig><ExportConfig PackFileName="p"><Table TableName="SBZB"><DataExpRule><Rule/><Rule/></DataExpRule></Table></ExportConfig></CloudConfig>)",
        "not xml"};
    for (auto& xml : cases) EXPECT_THROW(ParseExportConfig(xml), CloudDataError) << xml;
}

TEST_F(ExportRun, MonthRulesServeMonthsAndWholeRulesServeDataWithoutMonth) {
    a.mgnt.ExportDatas({"202401"}, true, 0, 0, "");
    std::set<std::string> tables;
    for (auto* f : a.mgnt.FileList()) {
        tables.insert(f->tableName);
        EXPECT_EQ(f->businessMonth, "202401");
    }
    EXPECT_TRUE(tables.count("zcgzxjmxb"));
    EXPECT_FALSE(tables.count("kjywrxxb"));
    // A second export on the same store must start a new file list: zcgzxjmxb from the first run
    // may no longer appear in it.
    a.mgnt.ExportDatas({"full"}, true, 0, 0, "");
    tables.clear();
    for (auto* f : a.mgnt.FileList()) tables.insert(f->tableName);
    EXPECT_TRUE(tables.count("kjywrxxb"));
    EXPECT_FALSE(tables.count("zcgzxjmxb"));
}

TEST_F(ExportRun, PendingChangesChooseTheMonthsAndAreClearedByTheExport) {
    a.mgnt.AppendModifyRecord("ZCGZXJMXB", a.mgnt.Djxh(), true, "", "", "", "", "202402", "");
    // An empty month list with false makes the export take its months from the modification
    // records, here 202402 alone.
    const int files = a.mgnt.ExportDatas({}, false, 0, 0, "");
    EXPECT_EQ(files, static_cast<int>(a.mgnt.FileList().size()));
    // Stops here on an empty list, for which the loop below would pass without checking anything.
    ASSERT_FALSE(a.mgnt.FileList().empty());
    for (auto* f : a.mgnt.FileList()) EXPECT_EQ(f->businessMonth, "202402");
    EXPECT_EQ(a.Count("select count(*) from QOXDataRecord"), 0);
    // The first export removed the records it served, so a second one finds no month to export and
    // answers 0.
    EXPECT_EQ(a.mgnt.ExportDatas({}, false, 0, 0, ""), 0);
}

// A sub table that cannot be read stops the export with the statement that
// failed.
TEST_F(ExportRun, ASubTableThatCannotBeReadNamesItsStatement) {
    // KJYWRXXBMFB is a sub table of KJYWRXXB, so the main table can still be read and the failure
    // comes only when its sub rows are fetched.
    a.db->Exec("drop table KJYWRXXBMFB");
    try {
        a.mgnt.ExportDatas({"full"}, true, 0, 0, "");
        ADD_FAILURE() << "the export went on without its sub table";
    } catch (const CloudDataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("ExportSubTabels失败："), std::string::npos) << what;
        EXPECT_NE(what.find(" SQL:Select * from kjywrxxbmfb where "), std::string::npos) << what;
    }
}

TEST_F(ExportRun, ArchivesAreZipsWithTheirIndexAndPacksArePureAscii) {
    // The data without month and the month 202401 go to different folders, which gives two
    // archives.
    auto archives = ExportAndPack({"full", "202401"});
    ASSERT_EQ(archives.size(), 2u);
    for (auto& archive : archives) {
        // Shell answers only the command's output, so the exit code is printed into that text,
        // where the test can look for "rc=0".
        const std::string listing = Shell("unzip -l '" + archive + "' 2>&1; echo rc=$?");
        EXPECT_NE(listing.find("FilesIdx.cfg"), std::string::npos) << listing;
        EXPECT_NE(listing.find("rc=0"), std::string::npos) << listing;
    }
    // The packs hold the company's data: their folders are the user's alone.
    for (const std::string& folder : {a.mgnt.ExportFolder(), a.mgnt.ExportFolder() + "temp/"})
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::others_all,
                  std::filesystem::perms::none) << folder;
    const std::string pack = testkit::ScratchDir::read(PackOf("kjywrxxb"));
    // The loop variable must be unsigned: where char is signed, a byte above 127 would be negative
    // and pass the comparison.
    for (unsigned char c : pack) ASSERT_LT(c, 128) << "a byte above 127 in the pack";
    // The doubled backslash searches for the escape as written in the pack, six ASCII characters
    // for each Chinese one.
    EXPECT_NE(pack.find("\\u5e7f\\u5dde"), std::string::npos);  // 广州
}

TEST_F(ExportRun, RestoreIntoAnEmptyDatabaseGivesAnEqualDump) {
    testkit::ScratchDir only;
    Store single{only.str() + "/one"};  // the source holds this company alone
    single.mgnt.LoadConfig(vstore_test::ShippedConfig());
    FillCompany(*single.db);
    single.mgnt.ExportDatas({"full", "202401", "202402"}, true, 0, 0, "");
    single.mgnt.PackFiles(0, 0);

    Store b{only.str() + "/b"};
    b.mgnt.LoadConfig(vstore_test::ShippedConfig());
    int rows = 0;
    // The base data first, as the runs restore them: they bring the company.
    std::vector<TDirGroupData*> groups;
    for (int i = 0; i < single.mgnt.GroupCount(); ++i) groups.push_back(single.mgnt.GetPackItem(i));
    // A stable partition moves the "full" group to the front and leaves the month groups in their
    // order. Only the pointers move; the groups still belong to the store.
    std::stable_partition(groups.begin(), groups.end(),
                          [](const TDirGroupData* g) { return g->first.businessMonth == "full"; });
    for (size_t i = 0; i < groups.size(); ++i) {
        // Restore from what travels: the archive's packs, named by its index.
        const std::string archive = groups[i]->archivePath;
        const std::string out = only.str() + "/unzipped" + std::to_string(i);
        Shell("unzip -q -o '" + archive + "' -d '" + out + "'");
        std::ifstream index(out + "/FilesIdx.cfg");
        std::string line;
        while (std::getline(index, line)) {
            // getline removes the line feed but not the carriage return before it. The last index
            // line ends without either, hence the check.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The part before "|" is the pack's file name; the GUID after it is not needed for
            // restoring.
            rows += b.mgnt.RestoreDatas("57", out + "/" + line.substr(0, line.find('|')));
        }
    }
    // RestoreDatas counts the rows of sub tables together with those of their main table, so the
    // total of 11 covers both.
    EXPECT_EQ(rows, 1 + 1 + 2 + 2 + 4 + 1);
    const std::string dumpA = Dump(single.Path()), dumpB = Dump(b.Path());
    // The dump doubles apostrophes, so this shows that the source really holds a name with one.
    // The equality below then proves that it survived export and restore.
    EXPECT_NE(dumpA.find("O''Neil"), std::string::npos);
    EXPECT_EQ(dumpA, dumpB);
}

TEST_F(ExportRun, ARestoreReplacesTheCompanysRowsAndLeavesOthers) {
    a.mgnt.ExportDatas({"full", "202401"}, true, 0, 0, "");
    a.db->Exec("update NSRJCXXZB set XM='changed' where KJYWRID=1");
    // Changes the sub rows of both companies, whereas the line before touched only company 1. The
    // restore has to undo the first company's changes and leave the second's standing.
    a.db->Exec("update NSRJCXXFB set XMZW='changed'");
    // Four rows: two of the main table and two of its sub table, all of company 1.
    EXPECT_EQ(a.mgnt.RestoreDatas("57", PackOf("nsrjcxxzb")), 4);
    EXPECT_EQ(a.Count("select count(*) from NSRJCXXZB where XM='changed'"), 0);
    EXPECT_EQ(a.Count("select count(*) from NSRJCXXFB where KJYWRID=1 and XMZW<>'changed'"), 2);
    EXPECT_EQ(a.Count("select count(*) from NSRJCXXZB where KJYWRID=2"), 2);
    EXPECT_EQ(a.Count("select count(*) from NSRJCXXFB where KJYWRID=2 and XMZW='changed'"), 2);
}

// Each case changes an exported pack so that it is no longer one of ours.
struct Tamper {
    // Printed with each failure, so that one loop over all cases still tells which change slipped
    // through.
    const char* name;
    // Works on the pack as loaded into memory; the test saves the result to a new file, and the
    // exported original stays unchanged.
    std::function<void(TDataPackJSON&)> change;
};

TEST_F(ExportRun, APackThatIsNotOursIsRefusedBeforeAnyChange) {
    a.mgnt.ExportDatas({"full"}, true, 0, 0, "");
    const std::string original = PackOf("nsrjcxxzb");
    ASSERT_FALSE(original.empty());
    // The name must be one that the pack holds, because the pointer found is dereferenced
    // directly.
    auto table = [](TDataPackJSON& p, const char* name) -> TDBTable& { return *p.FindTable(name); };
    // Each case changes a single thing that the configuration fixes. Some values are valid by
    // themselves: csb is a real table and 1=1 a valid filter, so checking against the schema or
    // the SQL syntax alone would let them pass.
    const Tamper cases[] = {
        {"table not configured", [&](TDataPackJSON& p) { table(p, "nsrjcxxzb").name = "csb"; }},
        {"table name with SQL", [&](TDataPackJSON& p) { table(p, "nsrjcxxzb").name = "nsrjcxxzb; drop table sbzb"; }},
        {"sub table not configured", [&](TDataPackJSON& p) { table(p, "nsrjcxxfb").name = "sbzb"; }},
        {"sub table under another parent",
         [&](TDataPackJSON& p) { p.SetTableParam(table(p, "nsrjcxxfb"), "ParentTable", "kjywrxxb"); }},
        {"unknown column", [&](TDataPackJSON& p) { table(p, "nsrjcxxzb").fieldNames[2] = "nope"; }},
        {"column with SQL", [&](TDataPackJSON& p) { table(p, "nsrjcxxfb").fieldNames[2] = "xmzw) values (1);--"; }},
        {"import mode not ours", [&](TDataPackJSON& p) { table(p, "nsrjcxxzb").iptTypes[1] = TFieldIptType::FIMaxTableID; }},
        {"foreign filter", [&](TDataPackJSON& p) { p.SetTableParam(table(p, "nsrjcxxzb"), "Filter", "1=1"); }},
        {"foreign restore filter", [&](TDataPackJSON& p) { p.SetTableParam(table(p, "nsrjcxxzb"), "RFilter", "1=1"); }},
        {"foreign sub filter",
         [&](TDataPackJSON& p) { p.SetTableParam(table(p, "nsrjcxxfb"), "Filter", "nsrid in (select nsrid from nsrjcxxzb)"); }},
        {"foreign link fields", [&](TDataPackJSON& p) { p.SetTableParam(table(p, "nsrjcxxfb"), "LinkField", "xm=xm"); }},
        {"foreign sequence table", [&](TDataPackJSON& p) { p.SetPackParam("SeqCfg", "CSB"); }},
        {"foreign taxpayer sequence", [&](TDataPackJSON& p) { p.SetPackParam("NsrsbhSeqTable", "CSB|CSM|CSZ||"); }},
    };
    // One dump serves all cases, since each of them must leave the database exactly as it was.
    const std::string before = Dump(a.Path());
    for (auto& c : cases) {
        auto pack = CreatePack();
        // Loads the original again for each case, so changes do not add up and a refusal can only
        // come from the case at hand.
        ASSERT_TRUE(pack->LoadFromFile(original));
        c.change(*pack);
        const std::string file = dir.file(std::string("tampered.exp"));
        ASSERT_TRUE(pack->SaveToFile(file));
        try {
            a.mgnt.RestoreDatas("57", file);
            ADD_FAILURE() << c.name << ": restored";
        } catch (const CloudDataError& e) {
            // The wording is checked as well as the type, because a restore that failed halfway
            // could also throw a CloudDataError.
            EXPECT_NE(std::string(e.what()).find("拒绝恢复"), std::string::npos) << c.name << ": " << e.what();
        }
        // The dump must still match after the refusal, which rules out rows deleted before the
        // pack was checked.
        EXPECT_EQ(Dump(a.Path()), before) << c.name;
    }
}

// The pack's filters delete by the taxpayer number it carries: restored
// into another company it would clear that company's rows beside ours.
TEST_F(ExportRun, APackOfAnotherTaxpayerIsRefusedBeforeAnyChange) {
    a.mgnt.ExportDatas({"full", "202401"}, true, 0, 0, "");
    testkit::ScratchDir d;
    const std::string current = "91440101MA5YYYYY02";
    Store other{d.str() + "/other", current};
    other.mgnt.LoadConfig(vstore_test::ShippedConfig());
    FillCompany(*other.db, current, 1);
    // The pack's own taxpayer has rows in this database too, so a restore that went ahead would
    // find something to delete or replace and the dump would differ.
    FillCompany(*other.db, kPayer, 2);
    const std::string before = Dump(other.Path());
    // One pack of the data without month and one of a month, so that both kinds of rule are
    // covered.
    for (const char* table : {"kjywrxxb", "zcgzxjmxb"}) {
        try {
            other.mgnt.RestoreDatas("57", PackOf(table));
            ADD_FAILURE() << table << ": restored";
        } catch (const CloudDataError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("数据包是纳税人识别号为") + kPayer), std::string::npos)
                << table << ": " << e.what();
        }
        EXPECT_EQ(Dump(other.Path()), before) << table;
    }
}

// The taxpayer ID is looked up (and a new taxpayer registered in the ID
// table) only for a rule whose filter uses it.
TEST_F(ExportRun, TheTaxpayerIdIsAskedForOnlyByARuleThatUsesIt) {
    auto config = [&](const std::string& filter) {
        // The filter's length keeps the two configurations apart: the filters have 12 and 33
        // characters, giving id-12.xml and id-33.xml.
        return dir.write("id-" + std::to_string(filter.size()) + ".xml",
                         R"(<CloudConfig><NsrsbhSeqTable TableName="KJYWRXXB" NsrsbhField="NSRSBH" SeqField="KJYWRID" )"
                         R"(djxhField="DJXH"/><ExportConfig PackFileName="p"><Table TableName="SBZB"><Fields>)"
                         R"(<Field FieldName="SDYF"/></Fields><DataExpRule><Rule BusinessMonth="kjny" Filter=")" +
                             filter + R"("/></DataExpRule></Table></ExportConfig></CloudConfig>)");
    };
    const int64_t companies = a.Count("select count(*) from KJYWRXXB");
    a.mgnt.SetNsrsbh("91440101MA5ZZZZZ03");  // a taxpayer the ID table does not know
    a.mgnt.LoadConfig(config("SDYF = @kjny"));
    // The filter uses only @kjny, so the export makes its file for a taxpayer that has no ID, and
    // the unchanged company count shows that none was registered.
    EXPECT_EQ(a.mgnt.ExportDatas({"202401"}, true, 0, 0, "p"), 1);
    EXPECT_EQ(a.Count("select count(*) from KJYWRXXB"), companies);

    // The company's own ID picks its rows.
    a.mgnt.SetNsrsbh(kPayer);
    a.mgnt.LoadConfig(config("KJYWRID = @nsrid and SDYF = @kjny"));
    ASSERT_EQ(a.mgnt.ExportDatas({"202401"}, true, 0, 0, "p"), 1);
    auto pack = CreatePack();
    ASSERT_TRUE(pack->LoadFromFile(a.mgnt.FileList().front()->fileName));
    // Both companies are in the database, so a single row shows that @nsrid was replaced by the
    // current company's ID.
    EXPECT_EQ(pack->GetRowCount(&pack->GetTable(0)), 1);
    EXPECT_EQ(a.Count("select count(*) from KJYWRXXB"), companies);
}

TEST_F(ExportRun, APackParameterWithAmpersandReadsBackAsWritten) {
    // The company's taxpayer number holds "&" and "<": the restore deletes
    // by the number the pack carries, so a number escaped once too often
    // would leave the old rows beside the restored ones.
    testkit::ScratchDir d;
    const std::string payer = "9144&01<A>";
    Store s{d.str() + "/amp", payer};
    s.mgnt.LoadConfig(vstore_test::ShippedConfig());
    FillCompany(*s.db, payer);
    s.mgnt.ExportDatas({"full"}, true, 0, 0, "");
    std::string file;
    for (auto* f : s.mgnt.FileList())
        if (f->tableName == "kjywrxxb") file = f->fileName;
    auto pack = CreatePack();
    ASSERT_TRUE(pack->LoadFromFile(file));
    // The second save is what reveals a wrong escape: "&" is written as "&amp;", and escaping it
    // again would give "&amp;amp;".
    ASSERT_TRUE(pack->SaveToFile(file));  // loaded and saved again
    ASSERT_TRUE(pack->LoadFromFile(file));
    // The parameter comes back still escaped, and undoing it once must give the number. After a
    // double escape "&amp;" would be left in it.
    EXPECT_EQ(winsys::XmlUnescaped(pack->GetPackParam("nsrsbh")), payer);
    // One main row and one sub row. The counts below stay at 1 each because the old rows were
    // deleted by the same number.
    EXPECT_EQ(s.mgnt.RestoreDatas("57", file), 2);
    EXPECT_EQ(s.Count("select count(*) from KJYWRXXB where NSRSBH=?", {payer}), 1);
    EXPECT_EQ(s.Count("select count(*) from KJYWRXXBMFB"), 1);
}

TEST_F(ExportRun, BackupSwitchedOffDoesNothing) {
    const std::string cfg = dir.write("off.xml", R"(<CloudConfig BackupEnable="0"><ExportConfig PackFileName="p">
        <Table TableName="SBZB"><DataExpRule><Rule Filter="1=1"/></DataExpRule></Table></ExportConfig></CloudConfig>)");
    a.mgnt.LoadConfig(cfg);
    EXPECT_EQ(a.mgnt.ExportDatas({"full"}, true, 0, 0, ""), 0);
    // The file does not exist, yet the answer is 0 and no error, so the switch is looked at before
    // the pack is opened.
    EXPECT_EQ(a.mgnt.RestoreDatas("57", "/nonexistent.exp"), 0);
    a.mgnt.AppendModifyRecord("SBZB", a.mgnt.Djxh(), true, "", "", "", "", "", "");
    EXPECT_EQ(a.Count("select count(*) from QOXDataRecord"), 0);
    MonthList months;
    EXPECT_FALSE(a.mgnt.GetVersionMonths(months, false));
    EXPECT_FALSE(a.mgnt.MakeData({"202401"}));
}

TEST_F(ExportRun, TheDataLibraryIsLoadedOnlyFromTheInstallation) {
    // Three ways out of the installation folder: up from it, an absolute path, and down into a
    // subfolder and then further up. Each has to end in the same message as a library that is not
    // configured or not found.
    for (const char* name : {"../outside.so", "/tmp/outside.so", "sub/../../outside.so"}) {
        const std::string cfg = dir.write("lib.xml", std::string("<CloudConfig MakeDataDll=\"") + name + "\"/>");
        a.mgnt.LoadConfig(cfg);
        try {
            a.mgnt.MakeData({"202401"});
            ADD_FAILURE() << name << " was loaded";
        } catch (const CloudDataError& e) {
            EXPECT_STREQ(e.what(), "MakeDataDll未配置或找不到此DLL!") << name;
        }
        // Unlike MakeData, this call reports the missing library by answering false, so its
        // callers need no handler for that.
        EXPECT_FALSE(a.mgnt.CallOnDealEvent(1, {"a"}, "t")) << name;
    }
}

TEST_F(ExportRun, AConflictTakenFromTheCloudRestoresTheCloudCopy) {
    a.mgnt.ExportDatas({"full"}, true, 0, 0, "");
    const std::string cloudCopy = dir.file("cloud.exp");
    // The copy is taken before the local change in the next line, so it holds the old XM values
    // and a restore from it can be recognised.
    std::filesystem::copy_file(PackOf("nsrjcxxzb"), cloudCopy);
    a.db->Exec("update NSRJCXXZB set XM='local'");
    TDirGroupData* group = a.mgnt.GetPackItem(0);
    TQoxFileInfo* file = a.mgnt.FindFileInGroup(group, "nsrjcxxzb", true);
    ASSERT_NE(file, nullptr);
    file->conflict = true;
    file->cloudFilePath = cloudCopy;
    file->cloudGuid = "{CLOUD}";
    a.mgnt.DealConflict(group, true);  // keep local
    EXPECT_FALSE(file->conflict);
    // Two rows for each of the two companies: keeping the local side clears the conflict but
    // writes nothing to the database.
    EXPECT_EQ(a.Count("select count(*) from NSRJCXXZB where XM='local'"), 4);
    // The first call cleared the mark, so it is set again for the other choice.
    file->conflict = true;
    a.mgnt.DealConflict(group, false);  // take the cloud's
    EXPECT_TRUE(file->restored);
    // The file takes over the cloud's GUID along with its content, so both sides now carry the
    // same modification.
    EXPECT_EQ(file->guid, "{CLOUD}");
    EXPECT_EQ(a.Count("select count(*) from NSRJCXXZB where XM='local'"), 2);  // the other company's
    EXPECT_FALSE(group->allUseCloud);  // the group's other files stay local
    EXPECT_THROW(a.mgnt.DealConflict(nullptr, true), CloudDataError);
}

TEST(RestoreDates, AWeekdaySuffixIsStrippedAfterTheFirstFailure) {
    EXPECT_EQ(RestoreDateTime("2024-01-05 12:30:00", true), "2024-01-05 12:30:00");
    // The weekday may follow a hyphen, as here, or a space, as in the next case; both are cut off
    // together with their separator. Text that holds no date still throws.
    EXPECT_EQ(RestoreDateTime("2024-01-05-星期五", false), "2024-01-05");
    EXPECT_EQ(RestoreDateTime("2024-01-06 星期六", false), "2024-01-06");
    EXPECT_THROW(RestoreDateTime("not a date", false), CloudDataError);
}

TEST_F(ExportRun, ChildRowsOfOneOldParentGetTheSameNewIdentifier) {
    // The company's identifier is made anew (largest + 1) and carried into
    // the sub table's rows that referred to the old one.
    const std::string cfg = dir.write("ids.xml", R"(<CloudConfig><ExportConfig PackFileName="p">
        <Table TableName="KJYWRXXB"><Fields><Field FieldName="KJYWRID" IptType="4" IsKeyField="1"/></Fields>
          <DataExpRule><Rule Filter="NSRSBH = @nsrsbh"/></DataExpRule>
          <SubTables><SubTable TableName="SBZB"><Fields><Field FieldName="KJYWRID" ParentFieldName="KJYWRID" IsLinkField="1"/></Fields></SubTable></SubTables>
        </Table></ExportConfig></CloudConfig>)");
    a.mgnt.LoadConfig(cfg);
    // Gives the company a second child row under identifier 1. With one child alone, the test
    // could not show that both follow the same new parent.
    a.db->Exec("insert into SBZB (KJYWRID, WYSBH, SDYF) values (1, 'WY2', '202402')");
    a.mgnt.ExportDatas({"full"}, true, 0, 0, "");
    testkit::ScratchDir d;
    Store b{d.str() + "/ids"};
    b.mgnt.LoadConfig(cfg);
    // Puts identifier 5 into the target as its largest, so the restored company must get 5 + 1 =
    // 6, not its old 1.
    FillCompany(*b.db, "OTHER", 5);
    // One company row and its two child rows, all of which end up with KJYWRID 6.
    EXPECT_EQ(b.mgnt.RestoreDatas("57", PackOf("kjywrxxb")), 3);
    EXPECT_EQ(b.Count("select KJYWRID from KJYWRXXB where NSRSBH=?", {std::string(kPayer)}), 6);
    EXPECT_EQ(b.Count("select count(*) from SBZB where KJYWRID=6"), 2);
}

TEST_F(ExportRun, SequenceIdentifiersAreReservedAndDrawnFromTheSequenceTable) {
    // sqlite_sequence is SQLite's own table of the last number given for each AUTOINCREMENT table,
    // so identifiers drawn from it keep clear of rows already stored.
    const std::string cfg = dir.write("seq.xml", R"(<CloudConfig><SeqTable TableName="sqlite_sequence" TableField="name" SeqField="seq"/>
        <ExportConfig PackFileName="p"><Table TableName="RZB"><Fields><Field FieldName="RZID" IptType="2"/></Fields>
          <DataExpRule><Rule Filter="KJYWRID = 1"/></DataExpRule></Table></ExportConfig></CloudConfig>)");
    a.mgnt.LoadConfig(cfg);
    a.db->Exec("insert into RZB (KJYWRID, CZNR) values (1, 'a'), (1, 'b')");
    a.mgnt.ExportDatas({"full"}, true, 0, 0, "");
    testkit::ScratchDir d;
    Store b{d.str() + "/seq"};
    b.mgnt.LoadConfig(cfg);
    b.db->Exec("insert into KJYWRXXB (KJYWRID, KJYWRBM, NSRSBH) values (1, 'BM1', ?)", {std::string(kPayer)});
    // Takes identifier 10 in the target for another company's row, so the two restored rows must
    // get 11 and 12.
    b.db->Exec("insert into RZB (RZID, KJYWRID, CZNR) values (10, 2, 'other')");
    EXPECT_EQ(b.mgnt.RestoreDatas("57", PackOf("rzb")), 2);
    EXPECT_EQ(b.Count("select min(RZID) from RZB where KJYWRID=1"), 11);
    EXPECT_EQ(b.Count("select max(RZID) from RZB where KJYWRID=1"), 12);
    // The sequence ends at 13, above the last identifier handed out, so a later row cannot collide
    // with the restored ones.
    EXPECT_EQ(b.Count("select seq from sqlite_sequence where name='RZB'"), 13);
}

}  // namespace
