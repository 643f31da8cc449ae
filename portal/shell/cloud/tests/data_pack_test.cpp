// Table data packs: cell encoding from a query, the JSON file and reading it
// back (both row shapes, old and damaged files), indexes, made values and
// group filters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/testkit/scratch.h"
#include "portal/shell/cloud/data_pack.h"

using namespace cloud;
using Json = nlohmann::json;

namespace {

// A query over rows held in the test; nullopt is a null value.
struct Cell {
    std::optional<std::string> text;
    DateTimeValue dt;
};

// The cursor is the index pos, and Eof is true once it reaches the row count, so a query without
// rows is at its end from the start. The value methods index rows[pos] unchecked and the text
// getters dereference the optional: a caller has to test Eof before reading a row and IsNull
// before reading a text.
class TestQuery : public PackQuery {
public:
    std::vector<std::pair<std::string, TFieldDataType>> fields;
    std::vector<std::vector<Cell>> rows;
    size_t pos = 0;

    int FieldCount() const override { return static_cast<int>(fields.size()); }
    std::string FieldName(int i) const override { return fields[i].first; }
    TFieldDataType FieldType(int i) const override { return fields[i].second; }
    void First() override { pos = 0; }
    bool Eof() const override { return pos >= rows.size(); }
    void Next() override { ++pos; }
    int RecordCount() const override { return static_cast<int>(rows.size()); }
    bool IsNull(int i) const override { return !rows[pos][i].text; }
    bool AsBoolean(int i) const override { return *rows[pos][i].text == "true"; }
    DateTimeValue AsDateTime(int i) const override { return rows[pos][i].dt; }
    std::string AsText(int i) const override { return *rows[pos][i].text; }
    std::string AsBytes(int i) const override { return *rows[pos][i].text; }
};

Cell T(std::string s) { return Cell{std::move(s), {}}; }
Cell Null() { return Cell{std::nullopt, {}}; }
// The text x is a placeholder that keeps IsNull false; AsDateTime takes its value from the six
// numbers.
Cell D(int y, int mo, int d, int h, int mi, int s) { return Cell{std::string("x"), {y, mo, d, h, mi, s}}; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(TDataPackJSON, CellsAreEncodedByColumnTypeAndComeBackFromTheFile) {
    TestQuery q;
    // The blanks and capitals of the first name are lost in the pack, which keeps it as name.
    // Stamp and Day share one type and, in the first row, one value, so a difference between those
    // two cells comes from the import mode set on Day.
    q.fields = {{" NAME ", TFieldDataType::fdtString}, {"Flag", TFieldDataType::fdtBoolean}, {"Born", TFieldDataType::fdtDate},
                {"At", TFieldDataType::fdtTime}, {"Stamp", TFieldDataType::fdtDateTime}, {"Day", TFieldDataType::fdtDateTime},
                {"Pic", TFieldDataType::fdtBlob}, {"Sum", TFieldDataType::fdtCurrency}};
    q.rows = {{T("张三"), T("true"), D(2019, 1, 5, 0, 0, 0), D(0, 0, 0, 7, 8, 9), D(2019, 2, 3, 14, 5, 6),
               D(2019, 2, 3, 14, 5, 6), T(std::string("\x00\xff\x01", 3)), T("12.3400")},
              {Null(), T("false"), D(2020, 12, 31, 0, 0, 0), D(0, 0, 0, 23, 59, 0), D(2020, 1, 1, 0, 0, 0),
               D(2020, 1, 1, 1, 2, 3), Null(), T("")}};
    testkit::ScratchDir dir;
    std::string file = dir.file("sub/dir/pack.exp");
    {
        auto pack = CreatePack();
        int t = pack->AppendTable("ZCGZXJMXB", q);
        // Marked before the rows are appended, since the mark decides how a cell is encoded:
        // 2019-02-03 14:05:06 becomes 2019-02-03 in this column and keeps its time in Stamp. The
        // name is given in lower case because that is how the pack holds it.
        ASSERT_TRUE(pack->SetFieldIptType(t, "day", TFieldIptType::FIFixTime));
        EXPECT_FALSE(pack->SetFieldIptType(t, "Day", TFieldIptType::FIFixTime));  // names are exact
        EXPECT_EQ(pack->AppendTableData(t, q), 2);
        auto& table = pack->GetTable(t);
        EXPECT_EQ(table.fieldNames[0], "name");
        const auto& r0 = pack->GetRowData(table, 0);
        const auto& r1 = pack->GetRowData(table, 1);
        // The blob bytes 00 FF 01 are held as Base64, AP8B, until the pack is loaded from a file;
        // the currency keeps its text with both closing zeros.
        EXPECT_EQ(r0, (std::vector<std::string>{"张三", "1", "2019-01-05", "07:08:09", "2019-02-03 14:05:06",
                                                "2019-02-03", "AP8B", "12.3400"}));
        // Null and empty stay apart; a null binary value is empty.
        EXPECT_EQ(r1[0], std::string(kNullCell));
        EXPECT_EQ(r1[7], "");
        EXPECT_EQ(r1[6], "");
        EXPECT_EQ(r1[1], "0");
        pack->SetPackParam("nsrsbh", "A&B<1>\"'");
        pack->SetPackParamInt("Ver", 7);
        pack->SetTableParam(t, "ParentTable", "");
        // Unlike the pack parameter above, a table parameter keeps its plain ampersand.
        pack->SetTableParam(t, "Filter", "kjywrid=1 & x");
        ASSERT_TRUE(pack->SaveToFile(file));
        EXPECT_NE(pack->TimingText().find("PackDatas 耗时："), std::string::npos);
    }
    std::string bytes = ReadFile(file);
    // Compact, pure ASCII, non-ASCII only as \u escapes.
    for (unsigned char c : bytes) ASSERT_LT(c, 128);
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
    EXPECT_NE(bytes.find("\\u5f20\\u4e09"), std::string::npos);
    EXPECT_NE(bytes.find("\\u0001"), std::string::npos);
    Json j = Json::parse(bytes);
    EXPECT_EQ(j["nsrsbh"], "A&amp;B&lt;1&gt;&quot;&apos;");
    // A pack parameter is written as a JSON string even when set from an integer, whereas Rcnt and
    // FldCnt are numbers.
    EXPECT_EQ(j["Ver"], "7");
    EXPECT_EQ(j["PackVer"], "1");
    EXPECT_EQ(j["Tables"][0]["TableInfo"]["Rcnt"], 2);
    EXPECT_EQ(j["Tables"][0]["TableInfo"]["TName"], "ZCGZXJMXB");
    EXPECT_EQ(j["Tables"][0]["TableInfo"]["FldCnt"], 8);
    EXPECT_EQ(j["Tables"][0]["TableInfo"]["Filter"], "kjywrid=1 & x");
    // Types and import modes are stored as enum numbers: 12 at the blob column, 9 at the column
    // marked FIFixTime. Renumbering either enum would change the meaning of files already written.
    EXPECT_EQ(j["Tables"][0]["FldType"][6], 12);
    EXPECT_EQ(j["Tables"][0]["IptType"][5], 9);
    // A JSON number would not keep the closing zeros of 12.3400, so the amount has to be a string.
    EXPECT_TRUE(j["Tables"][0]["Datas"][0][7].is_string());

    auto back = CreatePack();
    ASSERT_TRUE(back->LoadFromFile(file));
    ASSERT_EQ(back->TableCount(), 1);
    auto* t = back->FindTable("ZCGZXJMXB");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(back->FindTable("zcgzxjmxb"), nullptr);
    EXPECT_EQ(back->GetRowCount(t), 2);
    EXPECT_EQ(back->GetRowData(*t, 0)[0], "张三");
    EXPECT_EQ(back->GetRowData(*t, 1)[0], std::string(kNullCell));
    EXPECT_EQ(back->GetRowData(*t, 1)[7], "");
    // Binary cells come back as their bytes.
    EXPECT_EQ(back->GetRowData(*t, 0)[6], std::string("\x00\xff\x01", 3));
    EXPECT_TRUE(back->HasIptType(*t, TFieldIptType::FIFixTime));
    // The last argument is the answer for a value that is no number: Rcnt gives 2, the text in
    // Filter gives -1.
    EXPECT_EQ(back->GetTableParamInt(*t, "Rcnt", -1), 2);
    EXPECT_EQ(back->GetTableParamInt(*t, "Filter", -1), -1);
    EXPECT_EQ(back->GetTableParam(*t, "Filter"), "kjywrid=1 & x");
}

// A value read back is the value stored, not escaped a second time, so a
// pack loaded and saved again carries the same text.
TEST(TDataPackJSON, APackParameterKeepsItsStoredTextThroughLoadAndSaveAgain) {
    testkit::ScratchDir dir;
    auto pack = CreatePack();
    // Escaping takes place here, so GetPackParam already returns the entity. Were loading to
    // escape as well, the ampersand of the entity would itself be replaced and the text would grow
    // with every round.
    pack->SetPackParam("OtherParam", "a&b");
    EXPECT_EQ(pack->GetPackParam("OtherParam"), "a&amp;b");
    ASSERT_TRUE(pack->SaveToFile(dir.file("a.exp")));
    auto again = CreatePack();
    ASSERT_TRUE(again->LoadFromFile(dir.file("a.exp")));
    EXPECT_EQ(again->GetPackParam("OtherParam"), "a&amp;b");
    ASSERT_TRUE(again->SaveToFile(dir.file("b.exp")));
    EXPECT_EQ(Json::parse(ReadFile(dir.file("b.exp")))["OtherParam"], "a&amp;b");
}

// Cells are placed by column number and a row is brought to the width of the field list: of four
// values the fourth is dropped, and a row of one value is filled up with empty texts. In a row
// given as an object the keys are column numbers: 0 and 2 are filled, 7 lies beyond the three
// columns, and the array under 1 is no cell value, which leaves column 1 empty.
TEST(TDataPackJSON, RowsOfEitherShapeFillTheirColumns) {
    auto pack = CreatePack();
    pack->UnPackDatas(R"({"Guid":"{G}","Tables":[{"TableInfo":{"TName":"t","FldCnt":3,"KeyField":"a"},
        "Flds":["a","b","c"],
        "Datas":[["1","2","3","4"],["5"],{"0":"x","2":"z","7":"far","1":["skip"]}]}]})");
    auto& t = pack->GetTable(0);
    // No FldType or IptType: types 0, import modes none.
    EXPECT_EQ(t.fieldTypes, std::vector<TFieldDataType>(3, TFieldDataType::fdtUnknown));
    EXPECT_EQ(t.iptTypes, std::vector<TFieldIptType>(3, TFieldIptType::FINone));
    EXPECT_EQ(pack->GetRowData(t, 0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(pack->GetRowData(t, 1), (std::vector<std::string>{"5", "", ""}));
    EXPECT_EQ(pack->GetRowData(t, 2), (std::vector<std::string>{"x", "", "z"}));
    EXPECT_EQ(pack->GetPackParam("Guid"), "{G}");
    EXPECT_EQ(pack->GetTableParam(t, "KeyField"), "a");
    EXPECT_EQ(pack->GetTableParam(t, "FldCnt"), "3");
}

TEST(TDataPackJSON, DamagedOrOldFilesAreRefusedWithTheirReason) {
    // The sources break one rule each: no TableInfo, Flds as a text instead of an array, Datas as
    // an object, and a row keyed by a field name where a column number is required.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"Tables":[{"Flds":[],"Datas":[]}]})", "缺少TableInfo"},
        {R"({"Tables":[{"TableInfo":{"TName":"t","FldCnt":1},"Flds":"a","Datas":[]}]})", "当前不兼容老版数据格式！"},
        {R"({"Tables":[{"TableInfo":{"TName":"t","FldCnt":1},"Flds":["a"],"Datas":{}}]})", "TableDatas要求是一个数组"},
        {R"({"Tables":[{"TableInfo":{"TName":"t","FldCnt":1},"Flds":["a"],"Datas":[{"a":"1"}]}]})", "列号无效"},
    };
    for (auto& c : cases) {
        auto pack = CreatePack();
        try {
            pack->UnPackDatas(c.json);
            ADD_FAILURE() << c.json;
        } catch (const PackError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    auto pack = CreatePack();
    // A syntax error has to surface as PackError too, not as the exception type of the JSON
    // library.
    EXPECT_THROW(pack->UnPackDatas("{not json"), PackError);
    testkit::ScratchDir dir;
    try {
        pack->LoadFromFile(dir.file("none.exp"));
        ADD_FAILURE();
    } catch (const PackError& e) {
        EXPECT_EQ(std::string(e.what()), "TBaseDataPackInf 文件" + dir.file("none.exp") + "不存在！");
    }
    // A "Tables" member that is no array is a parameter; the pack has no tables.
    pack->UnPackDatas(R"({"Tables":"none"})");
    EXPECT_EQ(pack->TableCount(), 0);
    EXPECT_EQ(pack->GetPackParam("Tables"), "none");
}

TEST(TDataPackJSON, AFileInTheAnsiCodePageIsReadAsGbk) {
    testkit::ScratchDir dir;
    // One cell written as the GBK bytes of 张.
    std::string gbk =
        "{\"Tables\":[{\"TableInfo\":{\"TName\":\"t\",\"FldCnt\":1},\"Flds\":[\"a\"],\"Datas\":[[\"\xD5\xC5\"]]}]}";
    // D5 C5 is no valid UTF-8, since C5 cannot follow the lead byte D5, so the file has to be
    // converted from GBK before it can be parsed.
    WriteFile(dir.file("g.exp"), gbk);
    auto pack = CreatePack();
    ASSERT_TRUE(pack->LoadFromFile(dir.file("g.exp")));
    EXPECT_EQ(pack->GetRowData(pack->GetTable(0), 0)[0], "张");
}

TEST(TDataPackJSON, IndexesFindRowsAndRefuseDuplicates) {
    auto pack = CreatePack();
    pack->UnPackDatas(R"({"Tables":[{"TableInfo":{"TName":"nsr","FldCnt":2},"Flds":["id","name"],
        "Datas":[["1","a"],["2","a"],["3","b"]]}]})");
    auto& t = pack->GetTable(0);
    int col = -1;
    auto& index = pack->GetIndex(t, "id", col);
    EXPECT_EQ(col, 0);
    // The reference taken from GetIndex is used again below, so building the index must leave it
    // valid.
    EXPECT_TRUE(pack->BuildIndex(t, col));
    // The arguments are the new value, the key to look up and the column. Key 2 stands in the
    // second row, so 99 lands in MadeValues[1] of row 1.
    pack->SetMakedValue(t, index, "99", "2", 1);
    EXPECT_EQ(pack->GetMakedValue(t, index, "2", 1), "99");
    EXPECT_EQ(pack->GetRow(&t, 1).MadeValues[1], "99");
    EXPECT_THROW(pack->SetMakedValue(t, index, "x", "2", 2), PackError);
    try {
        pack->GetMakedValue(t, index, "7", 0);
        ADD_FAILURE();
    } catch (const PackError& e) {
        EXPECT_EQ(std::string(e.what()), "表nsr当前值7在未找到!");
    }
    try {
        // Column 1 holds the value a twice. A key has to lead to one row, so a repeated value is
        // an error and not a silent choice between rows.
        pack->BuildIndex(t, 1);
        ADD_FAILURE();
    } catch (const PackError& e) {
        EXPECT_EQ(std::string(e.what()), "BuildIndex异常：表nsr的字段name有数据重复！");
    }
    EXPECT_THROW(pack->GetIndex(t, "nope", col), PackError);
    EXPECT_THROW(pack->GetTable(1), PackError);
    EXPECT_THROW(pack->GetRow(nullptr, 0), PackError);
    EXPECT_THROW(pack->GetRow(&t, 3), PackError);
}

TEST(TDataPackJSON, AGroupFilterListsEachValueOnceQuoted) {
    auto pack = CreatePack();
    // The value 1 occurs twice in kjywrid, and the last row is empty in both filter columns. The
    // result names 1 once, leaves the empty values out and doubles the quote in 2019'03, as an SQL
    // text needs.
    pack->UnPackDatas(R"({"Tables":[{"TableInfo":{"TName":"main","FldCnt":3},"Flds":["kjywrid","sdyf","x"],
        "Datas":[["1","201901","a"],["1","201902","b"],["2","2019'03","c"],["","","d"]]}]})");
    // The second list gives the SQL name for the field at the same position of the first. The
    // conditions do not follow the order asked for: m.KJYWRID comes first though it was given
    // second.
    EXPECT_EQ(pack->BuildGroupFilter("main", {"sdyf", "kjywrid"}, {"m.SDYF", "m.KJYWRID"}),
              "m.KJYWRID in ('1','2') and m.SDYF in ('201901','201902','2019''03')");
    // A field the table does not have adds no condition, while an unknown table or lists of
    // different length raise PackError.
    EXPECT_EQ(pack->BuildGroupFilter("main", {"none"}, {"y"}), "");
    EXPECT_THROW(pack->BuildGroupFilter("other", {}, {}), PackError);
    EXPECT_THROW(pack->BuildGroupFilter("main", {"a"}, {}), PackError);
}

TEST(TDataPackJSON, GuidsHaveTheUsualForm) {
    std::string g = NewGUIDString();
    // Two braces, four hyphens and 32 hex digits. Behind the opening brace the groups of 8, 4, 4
    // and 4 digits put the hyphens at 9, 14, 19 and 24.
    ASSERT_EQ(g.size(), 38u);
    EXPECT_EQ(g.front(), '{');
    EXPECT_EQ(g.back(), '}');
    for (size_t i : {9u, 14u, 19u, 24u}) EXPECT_EQ(g[i], '-');
    for (char c : g) EXPECT_TRUE(std::string("{}-0123456789ABCDEF").find(c) != std::string::npos) << g;
    EXPECT_NE(g, NewGUIDString());
    EXPECT_EQ(Base64Decode(Base64Encode("ab")), "ab");
    // Padded Base64 comes in groups of four characters; three are refused with an empty result and
    // no exception.
    EXPECT_EQ(Base64Decode("abc"), "");
}
