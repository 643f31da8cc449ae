// Work beside a progress view: off the calling thread while the view shows,
// the view given its figure again meanwhile on the calling thread, what the
// work throws rethrown, and plain calls without a showing view.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "subapp/services/svcbase/beside_progress.h"
#include "subapp/services/svcbase/testing/thread_noting_view.h"

namespace {

// Shown from the start, at 40.
struct CountingView : svctest::ThreadNotingView {
    CountingView() {
        showing = true;
        position = 40;
    }
};

TEST(BesideProgress, TheWorkRunsOnAnotherThreadWhileTheViewIsKeptLiveOnThisOne) {
    CountingView view;
    std::thread::id worker;
    svcbase::RunBesideProgress(&view, [&] {
        worker = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    EXPECT_NE(worker, std::this_thread::get_id());
    // Every 5 ms: about forty in 200 ms; a loaded machine may give fewer.
    EXPECT_GE(view.sets.load(), 3);
    EXPECT_EQ(view.foreign.load(), 0) << "the view is only ever touched on its own thread";
    EXPECT_EQ(view.position, 40) << "the figure is given again, not moved";
}

// A window's view runs the program's events when it is given its figure,
// at most every few milliseconds: the figure comes often enough that a
// timer of the window fires near its time (every 20 ms, a timer was up to
// a fifth of its 200 ms late).
TEST(BesideProgress, TheViewIsGivenItsFigureEveryFewMilliseconds) {
    struct TimingView : CountingView {
        void SetPosition(int p) override {
            CountingView::SetPosition(p);
            at.push_back(std::chrono::steady_clock::now());
        }
        std::vector<std::chrono::steady_clock::time_point> at;
    } view;
    svcbase::RunBesideProgress(&view, [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    ASSERT_GE(view.at.size(), 3u);
    std::vector<double> gaps;
    for (size_t i = 1; i < view.at.size(); ++i)
        gaps.push_back(std::chrono::duration<double, std::milli>(view.at[i] - view.at[i - 1]).count());
    std::sort(gaps.begin(), gaps.end());
    // The median: a loaded machine may hold the odd one back.
    EXPECT_LT(gaps[gaps.size() / 2], 12.0);
}

TEST(BesideProgress, TheBarCreepsTowardsTheGivenFigureAndStopsShortOfIt) {
    CountingView view;
    view.position = 40;
    svcbase::RunBesideProgress(&view, [] { std::this_thread::sleep_for(std::chrono::milliseconds(3 * svcbase::kCreepMs + 100)); }, 60);
    EXPECT_GE(view.position, 42) << "a step every kCreepMs";
    EXPECT_LE(view.position, 59);
    view.position = 58;
    svcbase::RunBesideProgress(&view, [] { std::this_thread::sleep_for(std::chrono::milliseconds(3 * svcbase::kCreepMs + 100)); }, 60);
    EXPECT_EQ(view.position, 59) << "never to the figure itself: the work's own end sets that";
}

TEST(BesideProgress, WhatTheWorkThrowsReachesTheCaller) {
    CountingView view;
    EXPECT_THROW(svcbase::RunBesideProgress(&view, [] { throw std::runtime_error("stored nothing"); }),
                 std::runtime_error);
}

TEST(BesideProgress, WithoutAShowingViewAndInsideSuchWorkTheWorkRunsHere) {
    CountingView hidden;
    hidden.showing = false;
    std::thread::id ran;
    svcbase::RunBesideProgress(&hidden, [&] { ran = std::this_thread::get_id(); });
    EXPECT_EQ(ran, std::this_thread::get_id());
    svcbase::RunBesideProgress(nullptr, [&] { ran = std::this_thread::get_id(); });
    EXPECT_EQ(ran, std::this_thread::get_id());

    CountingView view;
    std::thread::id outer, inner;
    svcbase::RunBesideProgress(&view, [&] {
        outer = std::this_thread::get_id();
        svcbase::RunBesideProgress(&view, [&] { inner = std::this_thread::get_id(); });
    });
    EXPECT_EQ(inner, outer) << "work inside the work stays on the worker";
    EXPECT_EQ(view.foreign.load(), 0);
}

}  // namespace
