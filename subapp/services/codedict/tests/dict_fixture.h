// Test support of the dictionaries: a scratch sub-application database with
// the configuration tables, and an environment whose values the test sets.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/dormath/dormath.h"
#include "platform/testkit/scratch.h"
#include "subapp/services/codedict/base_funcs.h"
#include "subapp/services/codedict/dict_env.h"
#include "contracts/dkdj_schema/schema.h"

namespace codedict::test {

// Gives the dictionary tests an environment made of plain fields and a fixture that installs it
// over a new database. SetUp opens the database, creates the schema and calls SetEnv; from then on
// a test changes a field through env and the code under test sees it at its next call. AddJson and
// AddXml insert the configuration rows, and TearDown removes the environment again.
class FakeEnv final : public DictEnv {
public:
    dormath::Ref<dormath::IDBMechanism> con;
    // Rows added under 1 are therefore the current agent's own.
    int32_t kjywrid = 1;
    std::string kjywrbm = "91110000MA0001";
    std::string sdyf = "201901";
    std::string configsPath;
    std::string dataKey = kDefaultDataFileKey;
    std::string areaCode = "310101";
    // Section, then key, then value; kept in memory only.
    std::map<std::string, std::map<std::string, std::string>> user;
    svc::Ref<svc::IBaseFuncs> funcs = NewBaseFuncs();

    dormath::Ref<dormath::IDBMechanism> Connection() override { return con; }
    int32_t KJYWRID() override { return kjywrid; }
    std::string KJYWRBM() override { return kjywrbm; }
    std::string CurrentSDYF() override { return sdyf; }
    std::string ConfigsPath() override { return configsPath; }
    svc::Ref<svc::IBaseFuncs> BaseFuncs() override { return funcs; }
    std::string DataFileKey() override { return dataKey; }
    std::string AreaCode() override { return areaCode; }
    // Uses find, since operator[] would create the section and make UserSectionExists answer true
    // after a mere read. A stored empty string is returned as it is, not replaced by def.
    std::string ReadUserString(const std::string& s, const std::string& k, const std::string& def) override {
        auto a = user.find(s);
        if (a == user.end()) return def;
        auto b = a->second.find(k);
        return b == a->second.end() ? def : b->second;
    }
    void WriteUserString(const std::string& s, const std::string& k, const std::string& v) override { user[s][k] = v; }
    bool UserSectionExists(const std::string& s) override { return user.count(s) > 0; }
    void EraseUserSection(const std::string& s) override { user.erase(s); }
    // Empty until a test sets it.
    svc::Ref<svc::IInterface> dictService;
    svc::Ref<svc::IInterface> DictService() override { return dictService; }
};

// A fresh database with the sub-application's schema and a fake environment
// installed for the test's duration.
class DictTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = std::make_shared<FakeEnv>();
        env->configsPath = dir.str() + "/";
        env->con = dormath::NewMechanism("VADIZMainCon", dir.file("dkdj.db"), "", true);
        std::string err;
        // Tests need no durability; syncing every statement makes them slow.
        env->con->ExecScript("PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;");
        // A failure here ends SetUp before SetEnv, and the test body is not run.
        ASSERT_TRUE(env->con->ExecScript(dkdj_schema::CreateScript(), &err)) << err;
        SetEnv(env);
    }
    void TearDown() override { SetEnv(nullptr); }

    // The assertion leaves only this helper, so after a failed insert the calling test is marked
    // failed but goes on.
    void AddJson(const std::string& lxid, int kjywrid, const std::string& json, const std::string& gxsj = "2020-01-01 00:00:00") {
        auto c = env->con->NewCommand();
        // Bound parameters let the JSON contain quotes without escaping.
        ASSERT_TRUE(c->ExecSQL("INSERT INTO PZB_NEW (KJYWRID, LXID, GZXX, GXSJ) VALUES (?,?,?,?)",
                               {int64_t{kjywrid}, lxid, json, gxsj}))
            << c->GetLastError();
    }
    void AddXml(const std::string& lxid, int kjywrid, const std::string& xml, const std::string& gxsj = "2020-01-01 00:00:00") {
        auto c = env->con->NewCommand();
        ASSERT_TRUE(c->ExecSQL("INSERT INTO PZB (KJYWRID, LXID, XMLWJ, GXSJ) VALUES (?,?,?,?)",
                               {int64_t{kjywrid}, lxid, xml, gxsj}))
            << c->GetLastError();
    }

    // Declared before env so that it is destroyed after it: the environment lets go of the
    // connection before the directory goes.
    testkit::ScratchDir dir;
    std::shared_ptr<FakeEnv> env;
};

}  // namespace codedict::test
