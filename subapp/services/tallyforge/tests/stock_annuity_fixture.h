// Test helpers of the stock-option and annuity items: the module's fixture
// (installation copy, database, agent 7, income month 201812) and amounts
// written as texts. Header-only.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/winsys/money.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace stockanntest {

using StockAnnuityTest = tallytest::TallyDbTest;

inline winsys::Currency Money(const char* text) { return winsys::Currency::ParseOr(text); }

}  // namespace stockanntest
