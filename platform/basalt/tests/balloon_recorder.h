// Records the balloon hints shown and closed, in place of their drawing,
// for as long as the recorder lives.
#pragma once
#include <vector>

#include "platform/basalt/skin.h"

namespace basalttest {

struct BalloonRecorder {
    std::vector<basalt::BalloonRequest> shown;
    int closed = 0;
    BalloonRecorder() {
        basalt::SetBalloonHooks([this](const basalt::BalloonRequest& r) { shown.push_back(r); }, [this] { ++closed; });
    }
    ~BalloonRecorder() { basalt::SetBalloonHooks(nullptr, nullptr); }
    BalloonRecorder(const BalloonRecorder&) = delete;
    BalloonRecorder& operator=(const BalloonRecorder&) = delete;
};

}  // namespace basalttest
