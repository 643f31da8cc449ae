// The declaration password's change over 6029 against the fake acceptance
// server, and the lock after five wrong old passwords.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/winsys/log.h"
#include "subapp/services/testing/fake_tax_server.h"
#include "subapp/views/pierdeck/settings/declare_password.h"
#include "subapp/views/pierdeck/tests/entry_fixture.h"

namespace {

using namespace pierdeck::settings;

// Sends password changes over 6029 to a fake server and follows the lock that wrong old passwords
// build up. SetUp points the platform's server address at the fake one, so ChangeDeclarePassword
// runs its whole request path. An SbmmGuard passed to each change counts the attempts and holds
// the remaining seconds. It writes them to the user configuration under the company's code, from
// where a later guard takes the lock up again.
class DeclarePassword : public pierdecktest::EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        StartServices();
        (*platform)->SetAnswer("GetAcceptServerAddress:57",
                               server.Host() + "|" + server.Path() + "|" + std::to_string(server.Port()) + "|5");
    }
    // The server answers 6029 with this result code.
    void AnswerWith(const std::string& code, const std::string& text) {
        taxfake::FormAnswer a;
        a.ggcwdm = code;
        a.ggcwxx = text;
        server.SetAnswer("6029", a);
    }
    std::string Stored(const std::string& key) {
        return globalvars::GetUserConfig()->ReadUserValue("PassWordWait", std::string(pierdecktest::kCompanyCode) + key,
                                                          "");
    }

    // Built with the fixture, before SetUp asks it for host, path and port.
    taxfake::FakeTaxServer server;
};

TEST(DeclarePasswordRules, LockRestCountsFromTheClosingTimeAndAFutureTimeKeepsTheLock) {
    // A fixed present makes each rest exact, free of the machine's clock.
    const std::time_t now = 1'800'000'000;
    struct Case {
        int stored;
        std::time_t lastWrong;
        int rest;
    } cases[] = {
        {200, now - 60, 140},   // closed 100 s into the lock, reopened a minute later
        {200, now - 201, -1},   // the lock has run out
        {200, now - 200, 0},
        {200, now + 3600, 200}, // a closing time in the future keeps the whole lock
        {0, now, 0},
    };
    // The rest is the stored seconds less the time since closing: 200 - 60 = 140, and 200 - 201 =
    // -1 for a lock that has run out. A future closing time counts as no time passed, so all 200
    // seconds remain.
    for (const auto& c : cases) EXPECT_EQ(SbmmLockRest(c.stored, c.lastWrong, now), c.rest) << c.lastWrong - now;
    // 140 seconds are 2 times 60 plus 20; neither part is padded with a zero.
    EXPECT_EQ(SbmmCountdownText(140), "2分20秒");
    EXPECT_EQ(SbmmCountdownText(5), "0分5秒");
}

TEST(DeclarePasswordRules, DigestIsLowerCaseHexMd5OfTheGbkBytes) {
    // ASCII has the same bytes in GBK and UTF-8, so this checks only the digest's form; the
    // Chinese text below tells the encodings apart.
    EXPECT_EQ(SbmmDigest("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Of the GBK bytes, not of the UTF-8 ones (a8105204…).
    EXPECT_EQ(SbmmDigest("密码"), "d2293e30f0c964c5f6242486aa8a483c");
}

TEST_F(DeclarePassword, TheDigestsTravelInTheHeadAndAppearInNoLog) {
    taxfake::Request seen;
    // The untouched default answer counts as success, and the copied request lets the test read
    // the fields that were sent.
    server.SetFormResponder("6029", [&](const taxfake::Request& r) {
        seen = r;
        taxfake::FormAnswer a;
        return a;
    });
    SbmmGuard guard(pierdecktest::kCompanyCode);
    const SbmmChange c = ChangeDeclarePassword(guard, "Old#Pass1", "New#Pass2");
    ASSERT_TRUE(c.ok) << c.message;
    EXPECT_EQ(seen.Field("SBMM"), "20a78ad79d9147f268b4b44116dc0388");
    EXPECT_EQ(seen.Field("NEWSBMM"), SbmmDigest("New#Pass2"));
    EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue("SysConfig", "ResetedSBMM_7", ""), "1");

    namespace fs = std::filesystem;
    for (const auto& root : {fs::path(winsys::LogFolder()), fs::path(root_)}) {
        // The recursive iterator throws on a missing folder, and either root may not exist.
        if (!fs::exists(root)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file() || e.path().extension() != ".log") continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // The digests are searched for as well as the typed texts, because they are what the
            // server receives as the passwords.
            for (const std::string& secret : {SbmmDigest("Old#Pass1"), SbmmDigest("New#Pass2"),
                                              std::string("Old#Pass1"), std::string("New#Pass2")})
                EXPECT_EQ(text.str().find(secret), std::string::npos) << e.path() << " holds " << secret;
        }
    }
}

TEST_F(DeclarePassword, WrongOldPasswordCountsDownAndTheFifthLocksForFiveMinutes) {
    // Code 2 is the answer that costs an attempt; the codes in the last test fail without touching
    // the count.
    AnswerWith("2", "原密码错误");
    SbmmGuard guard(pierdecktest::kCompanyCode);
    ASSERT_FALSE(guard.Locked());
    SbmmChange c = ChangeDeclarePassword(guard, "bad", "New#Pass2");
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.message, "原密码错误！您还有4次机会。");
    // Together with the first one these make four wrong answers, which leaves one of five and
    // still no lock.
    for (int i = 0; i < 3; ++i) c = ChangeDeclarePassword(guard, "bad", "New#Pass2");
    EXPECT_EQ(c.message, "原密码错误！您还有1次机会。");
    EXPECT_FALSE(guard.Locked());
    c = ChangeDeclarePassword(guard, "bad", "New#Pass2");
    EXPECT_EQ(c.message, "抱歉，您的原密码已输错5次，申报密码修改功能将锁定，请5分钟后再试。");
    EXPECT_TRUE(guard.Locked());
    EXPECT_EQ(guard.SecondsLeft(), kSbmmLockSeconds);

    // Closed 100 s into the lock and reopened a minute later: 140 s remain.
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(guard.Tick());
    // Taken once, so every reopened guard below is measured from the same closing time.
    const std::time_t closed = std::time(nullptr);
    // 300 seconds less 100 ticks leave 200, the value the configuration must now hold.
    guard.Persist(closed);
    EXPECT_EQ(Stored("SBMMWaitSecond"), "200");
    // The second argument is the time at which the guard is opened, which spares the test a
    // minute's wait.
    SbmmGuard reopened(pierdecktest::kCompanyCode, closed + 60);
    EXPECT_TRUE(reopened.Locked());
    EXPECT_EQ(reopened.SecondsLeft(), 140);
    EXPECT_EQ(reopened.AttemptsLeft(), 0);
    // A closing time in the future (the clock set back) keeps the lock.
    SbmmGuard setBack(pierdecktest::kCompanyCode, closed - 3600);
    EXPECT_TRUE(setBack.Locked());
    EXPECT_EQ(setBack.SecondsLeft(), 200);
    // Long after: unlocked with five attempts.
    SbmmGuard later(pierdecktest::kCompanyCode, closed + 201);
    EXPECT_FALSE(later.Locked());
    EXPECT_EQ(later.AttemptsLeft(), kSbmmAttempts);

    // The countdown's end clears the stored lock.
    for (int i = 0; i < 139; ++i) EXPECT_FALSE(reopened.Tick());
    // Tick returns true just once, on the step that reaches zero: 139 ticks bring 140 down to 1,
    // and this one ends the lock.
    EXPECT_TRUE(reopened.Tick());
    EXPECT_FALSE(reopened.Locked());
    EXPECT_EQ(reopened.AttemptsLeft(), kSbmmAttempts);
    EXPECT_EQ(Stored("SBMMWaitSecond"), "0");
}

TEST_F(DeclarePassword, ServerFailuresFailWithTheServersMessageAndCountNoAttempt) {
    for (const char* code : {"1", "8001", "9999"}) {
        AnswerWith(code, "服务暂不可用");
        // A new guard for each code keeps the attempts of one pass from hiding a count in the
        // next.
        SbmmGuard guard(pierdecktest::kCompanyCode);
        const SbmmChange c = ChangeDeclarePassword(guard, "Old#Pass1", "New#Pass2");
        EXPECT_FALSE(c.ok) << code;
        EXPECT_NE(c.message.find("服务暂不可用"), std::string::npos) << code << ": " << c.message;
        EXPECT_EQ(guard.AttemptsLeft(), kSbmmAttempts) << code;
    }
}

}  // namespace
