// The progress view that shows nothing: every answer is the empty one, and
// a service given no view gets one of its own.
#include <gtest/gtest.h>

#include "subapp/services/svcbase/default_progress_view.h"

namespace {

TEST(DefaultProgressView, AnswersNothingWhateverItIsTold) {
    auto view = svcbase::ProgressOrDefault(nullptr);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetMax(), 0);
    view->Show("正在保存", 100, "进度");
    view->SetMax(50);
    view->SetPosition(30);
    view->SetProgressRange(10, 20);
    view->EndProgressStage();
    view->SetCaption("x");
    EXPECT_EQ(view->GetMax(), 0);
    EXPECT_EQ(view->GetPosition(), 0);
    EXPECT_FALSE(view->IsShowing());
    EXPECT_EQ(view->GetCaption(), "");
    EXPECT_FALSE(view->WantsCaption());   // a caller builds no caption for it
    EXPECT_EQ(view->GetHandle(), -1);
    view->Close();
    EXPECT_FALSE(view->IsShowing());
    EXPECT_TRUE(svc::QueryIntf<svc::IProgressView>(view));
}

TEST(DefaultProgressView, CallersViewIsKept) {
    svc::Ref<svc::IProgressView> mine(new svcbase::TDefaultProgressView());
    EXPECT_EQ(svcbase::ProgressOrDefault(mine.get()).get(), mine.get());
}

}  // namespace
