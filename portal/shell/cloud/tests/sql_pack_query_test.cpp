// Packs filled from the database: declared types decide the cell texts,
// values are bound.
#include <gtest/gtest.h>

#include "platform/testkit/scratch.h"
#include "portal/shell/cloud/sql_pack_query.h"

using namespace cloud;

// Lengths, defaults and constraints must not affect the mapping: "NUMERIC(18,4) DEFAULT 0" is
// still currency. A column without a declared type falls back to string.
TEST(SqlPackQuery, DeclaredTypesMapToPackTypes) {
    struct Case {
        const char* declared;
        TFieldDataType type;
    } cases[] = {{"INTEGER NOT NULL", TFieldDataType::fdtInteger}, {"NUMERIC(18,4) DEFAULT 0", TFieldDataType::fdtCurrency},
                 {"REAL DEFAULT 0", TFieldDataType::fdtFloat},     {"datetime DEFAULT (x)", TFieldDataType::fdtDateTime},
                 {"varchar(50)", TFieldDataType::fdtString},       {"TEXT", TFieldDataType::fdtString},
                 {"BLOB", TFieldDataType::fdtBlob},                {"", TFieldDataType::fdtString}};
    for (auto& c : cases) EXPECT_EQ(FieldTypeOfDeclared(c.declared), c.type) << c.declared;
}

TEST(SqlPackQuery, RowsOfTheDatabaseBecomePackCells) {
    testkit::ScratchDir dir;
    sqldb::Database db(dir.file("q.db"), "k");
    db.Exec("create table t (ID INTEGER, XM TEXT, SJ datetime, P BLOB)");
    db.Exec("insert into t values (1, '张三', '2019-02-03 04:05:06', ?)", {std::string("\x01\x02", 2)});
    db.Exec("insert into t values (2, NULL, NULL, NULL)");
    // The doubled quote is SQL's escape, so the stored text is x'; drop table t. With ID 3 the row
    // lies past the bound value 2, hence two rows below.
    db.Exec("insert into t values (3, 'x''; drop table t', NULL, NULL)");
    // The callback compares upper-case names as the select list writes them, although the pack's
    // field names come out in lower case. An unmatched name, such as XM, counts as TEXT.
    auto typeOf = [](const std::string& c) -> std::string {
        if (c == "ID") return "INTEGER";
        if (c == "SJ") return "datetime";
        if (c == "P") return "BLOB";
        return "TEXT";
    };
    // The 2 is bound to the placeholder; the order by makes row indexes 0 and 1 predictable.
    SqlPackQuery q(db, "select ID, XM, SJ, P from t where ID <= ? order by ID", {int64_t{2}}, typeOf);
    auto pack = CreatePack();
    // The table is appended first because its index t is needed to add the rows and to fetch the
    // table.
    int t = pack->AppendTable("T", q);
    EXPECT_EQ(pack->AppendTableData(t, q), 2);
    auto& table = pack->GetTable(t);
    EXPECT_EQ(table.fieldNames, (std::vector<std::string>{"id", "xm", "sj", "p"}));
    // The blob cell is Base64 text: bytes 01 02 become AQI=.
    EXPECT_EQ(pack->GetRowData(table, 0),
              (std::vector<std::string>{"1", "张三", "2019-02-03 04:05:06", Base64Encode(std::string("\x01\x02", 2))}));
    // NULL gives kNullCell in the text and datetime columns but an empty cell in the blob column.
    EXPECT_EQ(pack->GetRowData(table, 1),
              (std::vector<std::string>{"2", std::string(kNullCell), std::string(kNullCell), ""}));
    EXPECT_TRUE(db.TableExists("t"));
}
