// Test support of the wage computations: the shipped formula file loaded
// into a formula dictionary, and amounts written as texts.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/testkit/scratch.h"
#include "subapp/services/codedict/base_funcs.h"
#include "subapp/services/codedict/jsgs_code_dict.h"
#include "subapp/services/tallyforge/wage_calc.h"

namespace tallyforge::test {

inline winsys::Currency WageC(const char* text) { return *winsys::Currency::Parse(text); }

// The formula dictionary with the formula file the installation ships.
inline svc::Ref<codedict::TJSGSCodeDict> LoadShippedFormulas() {
    svc::Ref<codedict::TJSGSCodeDict> dict(new codedict::TJSGSCodeDict());
    std::ifstream in(testkit::DistDir() + "/DKDJ/Configs/JSGSConfig.dat", std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    std::string xml;
    EXPECT_TRUE(codedict::DecryptDataBytes(data.str(), codedict::kDefaultDataFileKey, xml));
    EXPECT_EQ(dict->LoadXmlText(xml), 0);
    return dict;
}

class WageRatesTest : public ::testing::Test {
protected:
    svc::Ref<codedict::TJSGSCodeDict> dict = LoadShippedFormulas();
    TDictWageRates rates{dict.get()};
    TWageCalcContext ctx = [this] {
        TWageCalcContext c;
        c.rates = &rates;
        return c;
    }();
};

}  // namespace tallyforge::test
