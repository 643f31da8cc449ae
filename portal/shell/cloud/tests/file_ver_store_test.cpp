// The registry's version store over TFileVerMgnt: a sub-application's
// registered connection carries the backup through to the store.
#include "portal/shell/cloud/file_ver_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/basalt/db.h"
#include "portal/shell/cloud/tests/cloud_store_fixture.h"
#include "portal/shell/cloud/tests/vstore_fixture.h"
#include "contracts/dkdj_schema/schema.h"

using namespace cloud;
using namespace cloudtest;
namespace fs = std::filesystem;

namespace {

class FileVerStoreTest : public CloudStoreFixture {
protected:
    // The connection a test registers outlives the test body, so it is closed here, before the
    // base fixture's own teardown runs.
    void TearDown() override {
        basalt::CloseAllDBConn();
        CloudStoreFixture::TearDown();
    }
};

TEST_F(FileVerStoreTest, ARegisteredConnectionCarriesABackupToTheStore) {
    const std::string root = dir_.str() + "/inst/";
    fs::create_directories(root + "DKDJ");
    fs::copy_file(testkit::DistDir() + "/DKDJ/CloudConfig.xml", root + "DKDJ/CloudConfig.xml");
    {
        // The enclosing block destroys this connection once the tables are filled, so it is gone
        // before InitADOCon opens the same file. Both opens have to pass the same key, "k1".
        sqldb::Database db(root + "DKDJ/dkdj.db", "k1", true);
        dkdj_schema::Apply(db);
        vstore_test::FillCompany(db, kTax);
    }
    std::string error;
    ASSERT_TRUE(basalt::InitADOCon("CloudTestCon", root + "DKDJ/dkdj.db", "k1", error)) << error;

    auto store = MakeFileVerStore();
    store->SetAreaCode(kArea);
    store->SetSoftType("DKDJ");
    store->SetNsrsbh(kTax);
    store->SetDjxh(kDjxh);
    store->SetSubSysCode("57");
    store->SetMainSysPath(root);
    store->SetSubSysPath(root + "DKDJ");
    store->SetPassword(kPassword);
    // The name is fixed before any connection is set, and it differs from "CloudTestCon", the name
    // registered above: the store works on the connection it is handed.
    EXPECT_EQ(store->ConnectName(), "VADIZMainCon");
    // A null connection is refused with an exception, and the store must still accept the valid
    // one on the next line.
    EXPECT_THROW(store->SetDBConnection(nullptr), std::runtime_error);
    store->SetDBConnection(basalt::GetDBConnection("CloudTestCon", error));

    // This record makes 202401 pending, which is why SyncDatas answers 1 and a single upload is
    // counted.
    store->AppendModifyRecord("ZCGZXJMXB", kDjxh, kTax, "dkdjdata", "-", "-", "202401", "-");
    EXPECT_EQ(store->SyncDatas(nullptr), 1);
    EXPECT_EQ(store->InitState(), 1);
    EXPECT_TRUE(store->GetActive());
    EXPECT_EQ(Count("sfs/upload"), 1);
    std::vector<std::string> versions;
    // Split at the bars, the expected line reads 202401, empty, 1, empty.
    store->GetLocalFileInfo({"202401"}, versions);
    EXPECT_EQ(versions, (std::vector<std::string>{"202401||1|"}));

    std::string message;
    EXPECT_EQ(store->Lock(false, message), 1);
    EXPECT_TRUE(store->UnlockData(message)) << message;
}

}  // namespace
