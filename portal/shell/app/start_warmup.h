// Work of the program's start that the window's thread would otherwise do
// itself before the login form: begun on a thread beside it while the
// application object connects to the display.
#pragma once

#include <future>
#include <string>
#include <thread>

namespace harrowport {

class TStartWarmup {
public:
    // Reads the system's font configuration (the first text drawn waits on
    // it) and maps the image format plug-ins found in `imagePluginFolder`
    // (the first picture read makes Qt load every one). An empty or missing
    // folder maps nothing.
    explicit TStartWarmup(std::string imagePluginFolder);
    ~TStartWarmup();
    TStartWarmup(const TStartWarmup&) = delete;
    TStartWarmup& operator=(const TStartWarmup&) = delete;

    // Waits until the font configuration is read.
    void WaitFonts();
    // Waits until all of the work is done; the files it mapped stay mapped,
    // as Qt keeps its plug-ins for the program's life.
    void Wait();

private:
    void Run(const std::string& folder);

    std::promise<void> fontsRead_;
    std::future<void> fontsReadFuture_ = fontsRead_.get_future();
    std::thread thread_;
};

// Qt's folder of image format plug-ins ("<plug-ins>/imageformats").
std::string QtImagePluginFolder();

}  // namespace harrowport
