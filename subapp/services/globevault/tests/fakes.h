// Test doubles of the hosting side (platform manager, base functions) and
// the environment that starts the service library, registers this module's
// classes and gives every test a fresh hub.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/testkit/scratch.h"
#include "contracts/services/global_vars.h"

namespace gvtest {

// What the fake portal answers; tests change it before the hub asks.
struct World {
    std::string appPath;  // trailing '/'
    std::vector<std::string> codes{"57"};
    std::string curCode = "57";
    std::string runMode;
    std::string curCompany = "91310000TEST";
    std::string loginType;
    std::string userName = "admin";
    std::string regionCode = "3100";
    std::map<std::string, std::string> folders;  // code → folder (trailing '/')
    svc::Ref<svc::IDBMechanism> portalConnection;
    std::string tempDir;
    int decryptCalls = 0;
    // Every plain file the module handed the fake cipher (a deciphering's
    // target, an enciphering's source), with the permission bits it and its
    // folder had then (0 when it did not exist).
    struct PlainFile {
        std::string path;
        unsigned fileMode = 0;
        unsigned folderMode = 0;
    };
    std::vector<PlainFile> plainFiles;
    // Table changes the portal was told of: "table:key value".
    std::vector<std::string> tableChanges;
    // The portal's current company beyond its code, and the write-backs it
    // took ("base|tax:key:parameter text"); writesSucceed decides the answer.
    std::string curCompanyId;
    std::string curCompanyName;
    bool curCompanyListed = false;
    std::string curCompanyVO;  // the portal's values of its current company
    bool writesSucceed = false;
    std::vector<std::string> companyWrites;
    // The portal's taxpayer-number changes asked ("old|new|options") and its answer.
    std::vector<std::string> taxNumberChanges;
    int taxNumberChangeResult = 0;
};
World& TheWorld();

// The fake file cipher: a header with the key, then the bytes.
bool FakeEncrypt(const std::string& src, const std::string& dst, const std::string& key);
std::string Dist();

// The service library's log of this month, written under a scratch folder.
struct LogCapture {
    testkit::ScratchDir dir;
    LogCapture();
    ~LogCapture();
    std::string Text() const;
};

// The plain files noted since the last call were private (0600 in a 0700
// folder) while they existed, and none of them is left; clears the notes.
void ExpectPlainFilesPrivateAndGone();

class HubTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    svc::Ref<svc::IGlobalVars> GV();
    // A keyed database with the schema, and a portal connection over it.
    svc::Ref<svc::IDBMechanism> MakeDatabase(const std::string& file, const std::string& key);

    testkit::ScratchDir dir;
};

}  // namespace gvtest
