// Payerforge.so as the service library loads it, beside Globevault: the
// factory starts with both modules listed and finds the module's classes by
// interface GUID.
#include <gtest/gtest.h>

#include "contracts/services/service_factory.h"
#include "subapp/services/svcbase/testing/started_modules.h"

namespace {

class PayerforgeModule : public svctest::StartedModules {
protected:
    std::string ServiceConfig() const override {
        return "[Services]\nModule=GSCORE\\Globevault.dll\nModule=GSCORE\\Payerforge.dll\n";
    }
};

TEST_F(PayerforgeModule, StartsThroughTheServiceLibrary) {
    EXPECT_TRUE(factory_);
}

}  // namespace
