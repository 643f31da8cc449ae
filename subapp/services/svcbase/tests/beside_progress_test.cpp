// Work beside a progress view: off the calling thread while the view shows,
// the view given its figure again meanwhile on the calling thread, what the
// work throws rethrown, and plain calls without a showing view.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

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
    // Every 20 ms: about ten in 200 ms; a loaded machine may give fewer.
    EXPECT_GE(view.sets.load(), 3);
    EXPECT_EQ(view.foreign.load(), 0) << "the view is only ever touched on its own thread";
    EXPECT_EQ(view.position, 40) << "the figure is given again, not moved";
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
