// A first load whose manager cannot start shows why, closes the window and
// runs none of the later steps.
#include <gtest/gtest.h>

#include "contracts/services/error_info.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"

namespace {

using incometest::IncomeViewTest;
using incometest::WaitFor;

// A manager that cannot start.
class BrokenManager : public tollbury::Object<svc::ITaxItemManager> {
public:
    std::string GetItemCaption() override { return "测试所得"; }
    std::string GetSDXMList() override { return "0101"; }
    void ResetManager() override {}
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error; }
    int Init(int) override {
        error->SetError(1, "管理对象初始化失败！");
        return -1;
    }
    svc::Ref<svc::IErrorInfo> error = svcbase::CreateErrorInfo();
};

class BrokenKind : public sheafview::income::TIncomeBase {
public:
    std::string GetIncomeEditClass() override { return "TfrmNormalIncomeEdit"; }
    sheafview::income::TSearchFrameMaker GetSearchFrameClass() override { return {}; }
    void CreateObj() override { SetManager(svc::Ref<svc::ITaxItemManager>(new BrokenManager())); }
    void CheckBeforeQuery(std::string& message, bool& cancel) override {
        ++laterSteps;
        TIncomeBase::CheckBeforeQuery(message, cancel);
    }
    static inline int laterSteps = 0;
};

class IncomeFirstLoadTest : public IncomeViewTest {};

TEST_F(IncomeFirstLoadTest, AManagerThatCannotStartClosesTheWindowAndStopsTheLoad) {
    auto* w = new sheafview::income::TFrmIncomeNormalBase();
    w->show();
    QPointer<QWidget> alive(w);
    auto controller = sheafview::income::TIncomeBase::Make<BrokenKind>(w);
    ASSERT_EQ(w->InitIncome("57101-02-01-01-00", controller), 0);
    auto* c = w->ControllerObject();
    controller = nullptr;
    EXPECT_TRUE(WaitFor([&] { return !alive || !w->isVisible(); }));
    EXPECT_EQ(CountSaid("message|管理对象初始化失败！"), 1);
    EXPECT_EQ(BrokenKind::laterSteps, 0);
    (void)c;
    delete alive.data();
}

}  // namespace
