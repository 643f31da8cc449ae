// The core library host: block names carry the process id, the record table
// keeps its index rules, a core library registers itself through record 2
// while it loads and is released in order, missing or silent libraries are
// refused, and the own core reads its application file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "platform/winsys/process.h"
#include "portal/shell/eventbus/core_host.h"
#include "portal/shell/eventbus/core_shared.h"
#include "portal/shell/eventbus/framework_debug_log.h"

namespace {

class CoreSharedTest : public ::testing::Test {
protected:
    void SetUp() override {
        harrowport::InitializeSharedBlocks();
        open_ = winsys::GetExportAs<CorvaneOpenSharedBlockFn>(winsys::ProgramModule(), "CorvaneOpenSharedBlock");
        ASSERT_NE(open_, nullptr);
    }
    void TearDown() override {
        harrowport::FinalizeCoreLibrary();
        harrowport::FinalizeSharedBlocks();
        unsetenv("FAKE_CORE_REGISTER");
        unsetenv("FAKE_CORE_FINALIZED_FILE");
    }
    // The record table as a module of this process finds it: by name.
    harrowport::TModuleSharedTable* Table() {
        void** slot = open_(harrowport::ApplicationSharedName(winsys::CurrentProcessId()).c_str(), 0);
        return slot ? static_cast<harrowport::TModuleSharedTable*>(*slot) : nullptr;
    }
    CorvaneOpenSharedBlockFn open_ = nullptr;
};

TEST_F(CoreSharedTest, BlockNamesEndWithTheProcessIdAsEightUpperCaseHexDigits) {
    EXPECT_EQ(harrowport::ApplicationSharedName(412), "_CorvaneApplicationShared.0000019C");
    EXPECT_EQ(harrowport::FastCodeSharedName(0x7ABCDEF), "_CorvaneFastCodeShared.07ABCDEF");
}

TEST_F(CoreSharedTest, FastRoutineTableIsPublishedWithTheMoveRoutineFirst) {
    void** slot = open_(harrowport::FastCodeSharedName(winsys::CurrentProcessId()).c_str(), 0);
    ASSERT_NE(slot, nullptr);
    auto** table = static_cast<void**>(*slot);
    ASSERT_NE(table, nullptr);
    using MoveFn = void* (*)(void*, const void*, size_t);
    char buf[8] = "abcdef";
    reinterpret_cast<MoveFn>(table[0])(buf + 1, buf, 3);
    EXPECT_STREQ(buf, "aabcef");
    for (int i = 0; i < harrowport::kFastCodeRoutineCount; ++i) EXPECT_NE(table[i], nullptr) << i;
}

TEST_F(CoreSharedTest, AnUnknownBlockIsNotCreatedWhenOnlyOpened) {
    EXPECT_EQ(open_("_CorvaneApplicationShared.FFFFFFFF", 0), nullptr);
    EXPECT_EQ(open_(nullptr, 1), nullptr);
}

TEST_F(CoreSharedTest, RecordTableKeepsItsIndexRules) {
    testkit::ScratchDir dir;
    harrowport::InitializeOwnCore(dir.str());
    auto* table = Table();
    ASSERT_NE(table, nullptr);
    int a = 1, b = 2, c = 3;
    struct Case {
        int index;
        void* record;
        bool stored;
    } cases[] = {
        {9, &a, true},       // last of the first ten places
        {10, &b, true},      // the list grows
        {1023, &c, true},    // highest index
        {1024, &a, false},   // beyond the limit: nothing stored
        {-1, &a, false},
    };
    for (const auto& k : cases) {
        table->SetModuleShared(k.index, k.record);
        EXPECT_EQ(table->GetModuleShared(k.index), k.stored ? k.record : nullptr) << k.index;
    }
    EXPECT_EQ(table->GetModuleShared(5000), nullptr);
    // Records 0 and 2 are the host's own.
    auto* mm = static_cast<harrowport::TMemoryManagerShared*>(table->GetModuleShared(0));
    ASSERT_NE(mm, nullptr);
    void* p = mm->GetMem(16);
    EXPECT_NE(p, nullptr);
    mm->FreeMem(p);
    auto* core = static_cast<harrowport::TModuleShared*>(table->GetModuleShared(2));
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(std::string(core->InstallFolder), dir.str());
    EXPECT_EQ(core->CoreApplication, harrowport::CoreApplication());
    EXPECT_NE(harrowport::CoreApplicationIntf(), nullptr);
}

TEST_F(CoreSharedTest, CoreLibraryRegistersThroughRecordTwoAndIsFinalizedInOrder) {
    testkit::ScratchDir dir;
    std::string mark = dir.file("finalized");
    setenv("FAKE_CORE_FINALIZED_FILE", mark.c_str(), 1);
    // A relative file is found in the folder.
    harrowport::InitializeCoreLibrary(FAKE_CORE_DIR, "FakeHexmoor.so");
    ASSERT_NE(harrowport::CoreApplicationIntf(), nullptr);
    EXPECT_EQ(*static_cast<int*>(harrowport::CoreApplicationIntf()), 42);
    auto* core = static_cast<harrowport::TModuleShared*>(Table()->GetModuleShared(2));
    EXPECT_EQ(std::string(core->InstallFolder), FAKE_CORE_DIR);
    harrowport::InitFrameworkDebugLog({"P", "-DEBUG"}, dir.file("P"));
    harrowport::FinalizeCoreLibrary();
    harrowport::CloseFrameworkDebugLog();
    EXPECT_TRUE(std::filesystem::exists(mark));
    EXPECT_EQ(harrowport::CoreApplicationIntf(), nullptr);
    EXPECT_EQ(Table()->GetModuleShared(2), nullptr);
    // The release order, as the debug log tells it.
    std::string log = testkit::ScratchDir::read(dir.file("P_" + std::to_string(winsys::CurrentProcessId()) + ".log"));
    size_t at = 0;
    for (const char* line : {"Corvane_Application_HostInitializer.Finalize begin", "Free interface end.",
                             "CoreShared.Finalize begin;", "CoreShared.Finalize end;", "FreeLibrary(CoreLibHandle, 0);",
                             "FreeLibrary end.", "Dispose(MemoryManagerShared) begin.", "Dispose(CoreShared) begin.",
                             "Corvane_Application_HostInitializer.Finalize end"}) {
        size_t found = log.find(std::string("]  ") + line + "\r\n", at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << log;
        at = found + 1;
    }
}

// The shell's own core has its configuration object read the application
// file from the core's folder: its settings by name; a missing file leaves
// none; a file that is not well-formed stops with its name. A core library
// loads its own.
TEST_F(CoreSharedTest, OwnCoreLoadsTheApplicationFileFromItsFolder) {
    testkit::ScratchDir dir;
    harrowport::InitializeOwnCore(dir.str());
    auto& config = harrowport::CoreApplication()->Configuration();
    harrowport::LoadCoreConfiguration("ApplicationInitialize.xml");
    EXPECT_EQ(config.LoadedFile(), "");
    EXPECT_EQ(config.Value("EventBus", "none"), "none");

    dir.write("ApplicationInitialize.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<ApplicationInitialize>
  <Property name="EventBus" value="在用"/>
  <Property name=" Trace " value="0"/>
  <Property value="nameless"/>
</ApplicationInitialize>)");
    harrowport::LoadCoreConfiguration("ApplicationInitialize.xml");
    EXPECT_EQ(config.LoadedFile(), dir.str() + "/ApplicationInitialize.xml");
    EXPECT_EQ(config.Value("eventbus"), "在用");
    EXPECT_EQ(config.Value("Trace"), "0");

    dir.write("ApplicationInitialize.xml", "<ApplicationInitialize><Property name=\"x\"></ApplicationInitialize>");
    try {
        harrowport::LoadCoreConfiguration("ApplicationInitialize.xml");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("ApplicationInitialize.xml"), std::string::npos) << e.what();
    }
    EXPECT_EQ(config.Value("EventBus", "none"), "none") << "the earlier settings are gone";
}

TEST_F(CoreSharedTest, MissingOrSilentCoreLibraryIsRefused) {
    testkit::ScratchDir dir;
    try {
        harrowport::InitializeCoreLibrary(dir.str(), "Hexmoor.dll");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "file not found:" + dir.str() + "/Hexmoor.dll");
    }
    setenv("FAKE_CORE_REGISTER", "0", 1);
    // A fresh copy, so that its load runs again.
    std::filesystem::copy_file(std::string(FAKE_CORE_DIR) + "/FakeHexmoor.so", dir.file("Silent.so"));
    EXPECT_THROW(harrowport::InitializeCoreLibrary(dir.str(), "Silent.so"), std::runtime_error);
    EXPECT_EQ(harrowport::CoreApplicationIntf(), nullptr);
}

}  // namespace
