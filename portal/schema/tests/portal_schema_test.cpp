// The portal database's schema and parameter store: a new database gets
// every table, an old one is completed in place, a newer one is left alone,
// and parameters round-trip by kind and key with bound values.
#include <gtest/gtest.h>

#include "platform/basalt/db.h"
#include "platform/testkit/scratch.h"
#include "portal/schema/orvix_params.h"
#include "portal/schema/portal_schema.h"

namespace {

class PortalSchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(basalt::InitADOCon("MainAppCon", dir_.file("p.db"), "k", err, true)) << err;
    }
    void TearDown() override { basalt::CloseAllDBConn(); }
    bool Exec(const std::string& sql) {
        std::string err;
        return basalt::GetDBConnection("MainAppCon", err)->CreateCommand()->Execute(sql);
    }
    testkit::ScratchDir dir_;
};

TEST_F(PortalSchemaTest, NewAndOldDatabasesEndWithEveryTableAndColumn) {
    std::string err;
    Exec("CREATE TABLE Orvix_QYGSXX (QYID TEXT, OTHER TEXT)");
    ASSERT_TRUE(portal_schema::ApplyOnConnection("MainAppCon", err)) << err;
    for (auto& t : portal_schema::Tables())
        for (auto& c : t.columns) EXPECT_TRUE(basalt::FieldExists("MainAppCon", t.name, c.name)) << t.name << "." << c.name;
    EXPECT_TRUE(basalt::FieldExists("MainAppCon", "Orvix_QYGSXX", "OTHER")) << "columns of our own stay";
    ASSERT_TRUE(portal_schema::ApplyOnConnection("MainAppCon", err)) << "a second run changes nothing: " << err;

    Exec("PRAGMA user_version = 99");
    EXPECT_FALSE(portal_schema::ApplyOnConnection("MainAppCon", err));
    EXPECT_NE(err.find("99"), std::string::npos) << err;
    EXPECT_FALSE(portal_schema::ApplyOnConnection("NoSuchCon", err));
}

TEST_F(PortalSchemaTest, ParametersRoundTripByKindAndKeyWhateverTheirCase) {
    std::string err;
    ASSERT_TRUE(portal_schema::ApplyOnConnection("MainAppCon", err)) << err;
    EXPECT_EQ(portal_schema::OrvixParamsGet("HZ_SYNC", "913100", "0"), "0");
    ASSERT_TRUE(portal_schema::OrvixParamsSet("HZ_SYNC", "913100", "it's 1", &err)) << err;
    EXPECT_EQ(portal_schema::OrvixParamsGet("hz_sync", "913100", "0"), "it's 1");
    ASSERT_TRUE(portal_schema::OrvixParamsSet("HZ_SYNC", "913100", "2", &err)) << err;
    EXPECT_EQ(portal_schema::OrvixParamsGet("HZ_SYNC", "913100", ""), "2") << "updated, not added";
    EXPECT_NE(portal_schema::OrvixParamsGet("HZ_SYNC", "913100", "", "GXSJ"), "");
    EXPECT_EQ(portal_schema::OrvixParamsGet("HZ_SYNC", "913100", "def", "CSZ FROM Orvix_PARAMS --"), "def")
        << "only the table's own columns are read";
}

}  // namespace
