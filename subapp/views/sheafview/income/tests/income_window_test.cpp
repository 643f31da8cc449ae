// The main income window tells the window that opened it when it goes, but
// only a window of this process: a handle from the parameter string may name
// any window.
#include <gtest/gtest.h>

#include "subapp/views/framework/base_forms.h"
#include "subapp/views/sheafview/income/income_kinds.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"

namespace {

using incometest::IncomeViewTest;
using sheafview::income::kIncomeWindowGoneMsg;
using sheafview::income::TFrmIncomeNormalBase;

// A window of this process that counts the notices.
class Opener : public viewfw::Tfrm_DKDJCustomForm {
public:
    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM w, winsys::LPARAM l) override {
        if (msg == kIncomeWindowGoneMsg) ++gone;
        return viewfw::Tfrm_DKDJCustomForm::WndProc(msg, w, l);
    }
    int gone = 0;
};

class IncomeWindowTest : public IncomeViewTest {
protected:
    // A normal-wage window made with these parameters, then destroyed.
    void MakeAndDestroy(const std::string& params) {
        auto* w = new TFrmIncomeNormalBase();
        sheafview::income::RegisterIncomeClasses(w->GetIncomeClassList());
        std::string p = params;
        ASSERT_EQ(w->InitIncomeByFuncCode("57101-02-01-01-00", p), 0) << p;
        delete w;
    }
};

TEST_F(IncomeWindowTest, TheOpenerOfThisProcessHearsThatTheWindowWent) {
    Opener opener;
    MakeAndDestroy("Handle=" + std::to_string(opener.Handle()) + ";");
    EXPECT_EQ(opener.gone, 1);
}

TEST_F(IncomeWindowTest, AHandleOfNoWindowOfThisProcessIsNotSentTo) {
    Opener opener;
    MakeAndDestroy("Handle=" + std::to_string(opener.Handle() + 7777) + ";");
    MakeAndDestroy("Handle=abc;");
    MakeAndDestroy("");
    EXPECT_EQ(opener.gone, 0);
}

TEST_F(IncomeWindowTest, ACodeWithoutARegisteredListIsRefusedWithItsCode) {
    auto* w = new TFrmIncomeNormalBase();
    sheafview::income::RegisterIncomeClasses(w->GetIncomeClassList());
    std::string p = "Handle=0;";
    EXPECT_EQ(w->InitIncomeByFuncCode("57101-02-03-00-00", p), -1);
    EXPECT_EQ(p, "不支持的功能点[57101-02-03-00-00]！");
    EXPECT_EQ(w->Controller(), nullptr);
    delete w;
}

}  // namespace
