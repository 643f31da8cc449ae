// Test support of the further dictionaries: the scratch database of the
// base fixture plus the further environment values a test sets.
#pragma once
#include <memory>
#include <string>

#include "subapp/services/codedict/dict_env_more.h"
#include "subapp/services/codedict/tests/dict_fixture.h"

namespace codedict::test {

// Holds each further environment value in a public field and returns it anew on every call, so a
// test can change a field after SetUp and the next read sees the change.
class FakeEnvMore final : public DictEnvMore {
public:
    // Raw units are ten-thousandths, so 1200 stands for 0.12.
    winsys::Currency ratio = winsys::Currency::FromRaw(1200);
    std::string swdjzh, xsjgdm, reportsPath;
    winsys::Currency ZFGJJSXCS() override { return ratio; }
    std::string SWDJZH() override { return swdjzh; }
    std::string XSJGDM() override { return xsjgdm; }
    std::string ReportsPath() override { return reportsPath; }
};

class DictMoreTest : public DictTest {
protected:
    // The environment is installed only after its reports path has been filled in from the scratch
    // folder.
    void SetUp() override {
        DictTest::SetUp();
        more = std::make_shared<FakeEnvMore>();
        more->reportsPath = dir.str() + "/Report/";
        SetEnvMore(more);
    }
    void TearDown() override {
        // Withdrawn before the base fixture goes down, so the globally installed environment does
        // not outlast the test.
        SetEnvMore(nullptr);
        DictTest::TearDown();
    }
    // Builds a T from the forwarded arguments and hands it straight to a Ref, which then owns it;
    // no test deletes a dictionary itself.
    template <class T, class... A>
    static svc::Ref<T> Make(A&&... a) {
        return svc::Ref<T>(new T(std::forward<A>(a)...));
    }
    static winsys::Currency Yuan(const char* text) { return winsys::Currency::ParseOr(text); }

    std::shared_ptr<FakeEnvMore> more;
};

}  // namespace codedict::test
