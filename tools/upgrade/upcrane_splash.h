// Upcrane's splash window: the installation's splash picture with the run's
// progress text over its lower edge. It can be dragged and closed (closing
// it does not stop the run).
#pragma once
#include <memory>
#include <string>

#include "tools/upgrade/hot_collect.h"

class QWidget;

namespace upcrane {

class SplashWindow : public ISplash {
public:
    SplashWindow();
    ~SplashWindow() override;
    void Status(const std::string& text, const std::string& background) override;
    void Close() override;
    // The window while shown (for pictures and tests); null before.
    QWidget* Widget() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace upcrane
