// A virtual X display for tests that drive the real program as a user does:
// Xvfb on the first free display of a small range, the user's input through
// xdotool (real pointer and key events), and pictures of the whole screen
// read from the server's screen file.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testkit/x_server.h"

namespace xtest {

// The window's bounding shape in its own coordinates (x_window_shape.cpp):
// its whole rectangle when it has none of its own; nothing when the display
// cannot tell.
std::optional<QRegion> WindowShape(const std::string& display, const std::string& windowId);

// Runs a program with its arguments and the display, waits for its end and
// answers its exit code (-1 when it could not run or ended by a signal).
inline int RunWithDisplay(const std::string& display, const std::vector<std::string>& argv) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("DISPLAY", display.c_str(), 1);
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        std::vector<char*> a;
        for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        ::execvp(a[0], a.data());
        ::_exit(127);
    }
    if (pid < 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the program is on the PATH.
inline bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        const std::string file = rest.substr(start, end - start) + "/" + program;
        if (::access(file.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

class VirtualDisplay {
public:
    // Starts Xvfb (testkit::XServer) with its screen kept in a file.
    // Running() tells whether one came up.
    VirtualDisplay() {
        // The server keeps its screen in a file there: the picture a monitor
        // shows, read without asking the server.
        char folder[] = "/tmp/corvane-screen-XXXXXX";
        if (::mkdtemp(folder)) screenFolder_ = folder;
        server_ = std::make_unique<testkit::XServer>(screenFolder_.empty()
                                                         ? std::vector<std::string>{}
                                                         : std::vector<std::string>{"-fbdir", screenFolder_});
        if (!server_->Running()) return;
        name_ = server_->Name();
        // By hand, any display test runs under a window manager as well:
        // CORVANE_TEST_WINDOW_MANAGER names it (openbox); the display is
        // handed over once the manager has taken it.
        if (const char* manager = std::getenv("CORVANE_TEST_WINDOW_MANAGER"); manager && *manager)
            StartWindowManager(manager);
    }
    ~VirtualDisplay() {
        if (manager_ > 0) {
            ::kill(manager_, SIGTERM);
            ::waitpid(manager_, nullptr, 0);
        }
        server_->Stop();
        if (!screenFolder_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(screenFolder_, ec);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Running() const { return server_->Running(); }
    bool Managed() const { return manager_ > 0; }
    const std::string& Name() const { return name_; }

    // The user's input, through xdotool.
    bool Click(int x, int y) {
        return RunWithDisplay(name_, {"xdotool", "mousemove", std::to_string(x), std::to_string(y)}) == 0 &&
               RunWithDisplay(name_, {"xdotool", "click", "1"}) == 0;
    }
    bool DoubleClick(int x, int y) {
        return RunWithDisplay(name_, {"xdotool", "mousemove", std::to_string(x), std::to_string(y)}) == 0 &&
               RunWithDisplay(name_, {"xdotool", "click", "--repeat", "2", "--delay", "80", "1"}) == 0;
    }
    // A click with the control key held (a further row of a selection).
    bool ControlClick(int x, int y) {
        return RunWithDisplay(name_, {"xdotool", "mousemove", std::to_string(x), std::to_string(y)}) == 0 &&
               RunWithDisplay(name_, {"xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl"}) == 0;
    }
    bool RightClick(int x, int y) {
        return RunWithDisplay(name_, {"xdotool", "mousemove", std::to_string(x), std::to_string(y)}) == 0 &&
               RunWithDisplay(name_, {"xdotool", "click", "3"}) == 0;
    }
    bool Move(int x, int y) {
        return RunWithDisplay(name_, {"xdotool", "mousemove", std::to_string(x), std::to_string(y)}) == 0;
    }
    bool Drag(int fromX, int fromY, int toX, int toY) {
        return RunWithDisplay(name_, {"xdotool", "mousemove", std::to_string(fromX), std::to_string(fromY),
                                      "mousedown", "1", "mousemove", std::to_string((fromX + toX) / 2),
                                      std::to_string((fromY + toY) / 2), "mousemove", std::to_string(toX),
                                      std::to_string(toY), "mouseup", "1"}) == 0;
    }
    // One notch of the wheel at the point: down (towards the user) or up.
    bool Wheel(int x, int y, bool down) {
        return RunWithDisplay(name_, {"xdotool", "mousemove", std::to_string(x), std::to_string(y)}) == 0 &&
               RunWithDisplay(name_, {"xdotool", "click", down ? "5" : "4"}) == 0;
    }
    bool Type(const std::string& text) {
        return RunWithDisplay(name_, {"xdotool", "type", "--delay", "40", text}) == 0;
    }
    bool Key(const std::string& key) { return RunWithDisplay(name_, {"xdotool", "key", key}) == 0; }

    // A picture of the screen as the user sees it: every window that shows,
    // each from its own contents, laid over the root in stacking order. (The
    // virtual server's root framebuffer keeps a window mapped over another
    // black, although the window holds its picture, so the root alone would
    // show an unpainted box where a message is.) A shaped window counts only
    // inside its shape: where it is cut open (the function guide's
    // highlight), the window under it shows, as on the screen.
    // The server's screen as its frame-buffer file holds it (empty where the
    // server keeps none): cheap enough to compare many times a second.
    std::string ScreenBytes() {
        if (screenFolder_.empty()) return {};
        std::ifstream file(screenFolder_ + "/Xvfb_screen0", std::ios::binary | std::ios::ate);
        std::string bytes(file ? static_cast<size_t>(file.tellg()) : 0, '\0');
        file.seekg(0);
        if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) bytes.clear();
        return bytes;
    }

    QImage Shot() {
        // The server's own screen: what the monitor shows. Asking the server
        // for the root's or a window's contents instead answers black for a
        // box opened from a dialog inside another modal window, although the
        // screen shows it painted.
        if (!screenFolder_.empty()) {
            std::ifstream file(screenFolder_ + "/Xvfb_screen0", std::ios::binary);
            const std::string dump((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            QImage screen = FromXwd(dump);
            if (!screen.isNull()) return screen;
        }
        return Composed();
    }

    // Starts the window manager program on the display; true once it has
    // taken the display (the root window names its check window).
    bool StartWindowManager(const std::string& program) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("DISPLAY", name_.c_str(), 1);
            int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            ::execlp(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid < 0) return false;
        manager_ = pid;
        const std::string command = "DISPLAY=" + name_ + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null";
        for (int waited = 0; waited < 30000; waited += 100) {
            std::string out;
            if (FILE* p = ::popen(command.c_str(), "r")) {
                char buffer[256];
                while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
                ::pclose(p);
            }
            if (out.find("window id") != std::string::npos) return true;
            ::usleep(100 * 1000);
        }
        return false;
    }

private:
    pid_t manager_ = 0;
    // Without the screen file: every window that shows, each from its own
    // contents, laid over the root in stacking order.
    QImage Composed() {
        // A window that goes while xwd walks the screen's windows fails the
        // whole dump (BadDrawable): the picture is taken again.
        QImage screen;
        for (int attempt = 0; attempt < 5 && screen.isNull(); ++attempt)
            screen = FromXwd(Output("xwd -root -silent -display " + name_));
        if (screen.isNull()) return screen;
        struct Top {
            std::string id;
            QPoint at;
        };
        std::vector<Top> tops;
        // xwininfo lists the root's children from the top of the stack down.
        std::istringstream lines(Output("xwininfo -root -children -display " + name_));
        for (std::string line; std::getline(lines, line);) {
            // "0x200029 "name": ("class" "class")  313x86+507+261  +507+261"
            std::vector<std::string> words;
            std::istringstream split(line);
            for (std::string w; split >> w;) words.push_back(w);
            if (words.size() < 3 || words[0].rfind("0x", 0) != 0) continue;
            int w = 0, h = 0, x = 0, y = 0;
            if (std::sscanf(words[words.size() - 2].c_str(), "%dx%d", &w, &h) != 2 ||
                std::sscanf(words.back().c_str(), "%d%d", &x, &y) != 2 || w <= 1 || h <= 1)
                continue;
            tops.push_back({words[0], QPoint(x, y)});
        }
        QPainter painter(&screen);
        for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
            // An unmapped window gives no picture and is left out.
            const QImage window = FromXwd(Output("xwd -silent -id " + it->id + " -display " + name_ + " 2>/dev/null"));
            if (window.isNull()) continue;
            painter.save();
            if (const auto shape = WindowShape(name_, it->id)) painter.setClipRegion(shape->translated(it->at));
            painter.drawImage(it->at, window);
            painter.restore();
        }
        return screen;
    }

    static std::string Output(const std::string& command) {
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            std::array<char, 65536> buffer{};
            size_t n;
            while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
            ::pclose(pipe);
        }
        return out;
    }
    // xwd's dump: a header of big-endian words, the colour map, the pixels.
    static QImage FromXwd(const std::string& dump) {
        if (dump.size() < 100) return {};
        auto word = [&](size_t i) -> uint32_t {
            const auto* b = reinterpret_cast<const unsigned char*>(dump.data()) + 4 * i;
            return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
        };
        const uint32_t headerSize = word(0), depth = word(3), width = word(4), height = word(5), byteOrder = word(7),
                       bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
        const size_t start = size_t(headerSize) + size_t(colours) * 12;
        const size_t bytes = bitsPerPixel / 8;
        if ((bytes != 3 && bytes != 4) || dump.size() < start + size_t(bytesPerLine) * height) return {};
        // A translucent window (depth 32) holds premultiplied alpha: its
        // shadow margin blends over what lies below instead of showing black.
        const bool alpha = depth == 32 && bytes == 4;
        QImage out(int(width), int(height), alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        for (uint32_t y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const unsigned char*>(dump.data()) + start + size_t(y) * bytesPerLine;
            for (uint32_t x = 0; x < width; ++x) {
                const unsigned char* p = row + size_t(x) * bytes;
                // Least significant byte first: blue, green, red, alpha.
                const QRgb rgb = byteOrder == 0 ? qRgba(p[2], p[1], p[0], alpha ? p[3] : 255)
                                                : qRgba(p[bytes - 3], p[bytes - 2], p[bytes - 1], alpha ? p[0] : 255);
                out.setPixel(int(x), int(y), rgb);
            }
        }
        return out;
    }

    std::unique_ptr<testkit::XServer> server_;
    std::string name_;
    std::string screenFolder_;
};

}  // namespace xtest
