// The program's windows as its widget probe describes them (one line per
// window, widget, menu button, tab, list row and menu entry; see
// portal/shell/app/widget_probe.h), read back by the tests that drive the
// program, and checks of what a picture of the screen shows there.
#pragma once
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testkit/scratch.h"

namespace shelltest {

struct ProbeEntry {
    char kind = 0;       // T window, W widget, M menu button, B tab, R list row, A menu entry
    std::string cls;     // T, W: class; M: bar; B: tab bar; R: list; A: menu
    std::string name;    // T, W: object name; M: item name; B, A: index; R: index or path ("2.0")
    std::string text;    // title, text or caption
    bool flag = false;   // T: active; W, M, A: enabled; B: current; R: ticked
    bool selected = false;  // M only
    QRect rect;          // screen coordinates
    std::string window;  // W: the window it lies in
    std::string detail;  // W: what an owner-drawn control shows beyond its name; R: its tick ("1", "0"), empty without a box
    QRect area;          // T: the available area of the window's screen
};

class WidgetState {
public:
    explicit WidgetState(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> f;
            size_t start = 0;
            while (start <= line.size()) {
                size_t end = line.find('\t', start);
                if (end == std::string::npos) end = line.size();
                f.push_back(line.substr(start, end - start));
                start = end + 1;
            }
            if (f.empty() || f[0].size() != 1) continue;
            ProbeEntry e;
            e.kind = f[0][0];
            auto rectAt = [&](size_t i) {
                return f.size() >= i + 4 ? QRect(std::stoi(f[i]), std::stoi(f[i + 1]), std::stoi(f[i + 2]),
                                                 std::stoi(f[i + 3]))
                                         : QRect();
            };
            if (e.kind == 'M' && f.size() >= 10) {
                e = {'M', f[1], f[2], f[3], f[4] == "1", f[5] == "1", rectAt(6), {}};
            } else if (e.kind == 'W' && f.size() >= 10) {
                e = {'W', f[1], f[2], f[3], f[4] == "1", false, rectAt(5), f.size() > 9 ? f[9] : "",
                     f.size() > 10 ? f[10] : ""};
            } else if (e.kind == 'R' && f.size() >= 8) {
                e = {'R', f[1], f[2], f[3], f.size() > 8 && f[8] == "1", false, rectAt(4), {}, f.size() > 8 ? f[8] : ""};
            } else if ((e.kind == 'T' || e.kind == 'B' || e.kind == 'A') && f.size() >= 9) {
                e = {e.kind, f[1], f[2], f[3], f[4] == "1", false, rectAt(5), {}};
                if (e.kind == 'T') e.area = rectAt(9);
            } else if (e.kind == 'K' && f.size() >= 9) {
                // A window's buttons are kept apart: the lookups by kind
                // above stay as they were.
                ProbeEntry b{'K', f[1], f[2], f[3], true, false, rectAt(4), f[8]};
                buttons_.push_back(b);
                continue;
            } else {
                continue;
            }
            entries_.push_back(e);
        }
    }
    const std::vector<ProbeEntry>& Entries() const { return entries_; }
    // Every enabled button each window shows (K lines), named or not.
    const std::vector<ProbeEntry>& Buttons() const { return buttons_; }

    std::optional<ProbeEntry> Find(const std::function<bool(const ProbeEntry&)>& match) const {
        for (const auto& e : entries_)
            if (match(e)) return e;
        return std::nullopt;
    }
    std::optional<ProbeEntry> Window(const std::string& name) const {
        return Find([&](const ProbeEntry& e) { return e.kind == 'T' && e.name == name; });
    }
    std::optional<ProbeEntry> Widget(const std::string& name, const std::string& window = {}) const {
        return Find([&](const ProbeEntry& e) {
            return e.kind == 'W' && e.name == name && (window.empty() || e.window == window);
        });
    }
    // A widget of the window by its text (buttons of a message box).
    std::optional<ProbeEntry> WidgetWithText(const std::string& window, const std::string& text) const {
        return Find([&](const ProbeEntry& e) { return e.kind == 'W' && e.window == window && e.text == text; });
    }
    std::optional<ProbeEntry> MenuButton(const std::string& bar, const std::string& item) const {
        return Find([&](const ProbeEntry& e) { return e.kind == 'M' && e.cls == bar && e.name == item; });
    }
    std::optional<ProbeEntry> Tab(const std::string& bar, const std::string& text) const {
        return Find([&](const ProbeEntry& e) { return e.kind == 'B' && e.cls == bar && e.text == text; });
    }
    // Whether the main window names an open page: on its tab, or, in
    // single-tab mode where the tabs are hidden, in the path row above it.
    bool PageNamed(const std::string& text) const {
        if (Tab("pcWindows", text)) return true;
        auto path = Widget("pnlNavFuncMenusArea", "frm_MainFrame");
        return path && Find([&](const ProbeEntry& e) {
                           return e.kind == 'W' && e.window == "frm_MainFrame" && e.text == text &&
                                  path->rect.contains(e.rect);
                       });
    }
    std::optional<ProbeEntry> Row(const std::string& list, const std::string& textPart) const {
        return Find([&](const ProbeEntry& e) {
            return e.kind == 'R' && e.cls == list && e.text.find(textPart) != std::string::npos;
        });
    }
    // Any text shown by a widget of the window holds the part.
    bool WindowShows(const std::string& window, const std::string& part) const {
        return Find([&](const ProbeEntry& e) {
                   return e.kind == 'W' && e.window == window && e.text.find(part) != std::string::npos;
               })
            .has_value();
    }

private:
    std::vector<ProbeEntry> entries_;
    std::vector<ProbeEntry> buttons_;
};

inline std::string RectText(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// Each window that does not fit its screen: the window not wholly inside
// the screen's available area, or one of its enabled buttons not inside it
// (a button the clerk cannot reach with the mouse). Each fault names the
// window and what leaves the area; none when everything fits.
inline std::vector<std::string> ScreenFitFaults(const WidgetState& state) {
    std::vector<std::string> faults;
    for (const auto& t : state.Entries()) {
        if (t.kind != 'T') continue;
        const std::string window = "window " + t.name + " \"" + t.text + "\"";
        if (t.area.isEmpty()) {
            faults.push_back(window + " names no screen area");
            continue;
        }
        if (!t.area.contains(t.rect))
            faults.push_back(window + " at " + RectText(t.rect) + " leaves the screen's available area " +
                             RectText(t.area));
        // The window's own contents, as the program maps them to the screen,
        // start inside the frame it shows: else whatever it places by that
        // mapping (a pop-up, a drop-down, where a click is aimed) is beside
        // it. (Only the corner: a frame still being sized by the window
        // manager can read smaller than its contents for a while.)
        for (const auto& w : state.Entries())
            if (w.kind == 'W' && w.window == t.name && w.cls == t.cls && w.name == t.name &&
                !t.rect.contains(w.rect.topLeft()))
                faults.push_back(window + " at " + RectText(t.rect) + " maps its contents to " + RectText(w.rect));
        for (const auto& b : state.Buttons())
            if (b.window == t.name && !t.area.contains(b.rect))
                faults.push_back(window + ": its button " + (b.name.empty() ? b.cls : b.name) + " \"" + b.text +
                                 "\" at " + RectText(b.rect) + " leaves the screen's available area " +
                                 RectText(t.area));
    }
    return faults;
}

// Waits for the program's description to satisfy the check (the program
// rewrites it several times a second); the last state read comes back.
inline bool WaitForState(const std::string& file, const std::function<bool(const WidgetState&)>& check, int timeoutMs,
                         WidgetState* last = nullptr) {
    for (int waited = 0;; waited += 100) {
        WidgetState state(testkit::ScratchDir::read(file));
        if (check(state)) {
            if (last) *last = state;
            return true;
        }
        if (waited >= timeoutMs) {
            if (last) *last = state;
            return false;
        }
        ::usleep(100 * 1000);
    }
}

// How many pixels of the picture's rectangle satisfy the colour test.
inline int CountPixels(const QImage& image, const QRect& rect, const std::function<bool(const QColor&)>& test) {
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}
inline bool IsLight(const QColor& c) { return c.red() > 225 && c.green() > 225 && c.blue() > 225; }
inline bool IsDark(const QColor& c) { return c.red() < 110 && c.green() < 110 && c.blue() < 130; }
// White drawn on the banner, anti-aliased edges included.
inline bool IsGlyphOnBanner(const QColor& c) { return c.red() > 140 && c.green() > 170 && c.blue() > 200; }
// The banner's blue (blue well above red).
inline bool IsBannerBlue(const QColor& c) { return c.blue() > 140 && c.red() < 80 && c.blue() - c.red() > 90; }

// What the picture of a message box must show: its light face over most of
// its frame, and dark text in its label. An unpainted (black) box fails.
inline std::vector<std::string> MessagePictureFaults(const QImage& shot, const WidgetState& state) {
    std::vector<std::string> faults;
    auto box = state.Window("QMessageBox");
    if (!box) return {"no message box"};
    const QRect r = box->rect;
    if (CountPixels(shot, r, IsLight) < r.width() * r.height() / 2) faults.push_back("the message box shows no face");
    auto label = state.Widget("qt_msgbox_label", "QMessageBox");
    if (!label) faults.push_back("no message text");
    else if (CountPixels(shot, label->rect, IsDark) < 50) faults.push_back("the message shows no text");
    return faults;
}

// What a view's right help panel must show in the page in front: the panel
// whole inside the page, each of its parts (the two help pictures, the
// persons view's "功能说明") whole inside the panel, and each part's blue ink
// on the screen down to its last quarter (a part cut at the bottom shows
// none there). Answers what is cut or missing.
inline std::vector<std::string> RightPanelFaults(const QImage& shot, const WidgetState& state) {
    auto page = state.Widget("qt_tabwidget_stackedwidget", "frm_MainFrame");
    auto panel = state.Widget("pnlRight1", "frm_MainFrame");
    if (!page || !panel) return {"no page or no right panel"};
    auto text = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    std::vector<std::string> faults;
    if (!page->rect.contains(panel->rect))
        faults.push_back("the right panel " + text(panel->rect) + " leaves the page " + text(page->rect));
    for (const char* name : {"imgYWZY", "imgCJWT", "btnGNSM"}) {
        auto part = state.Widget(name, "frm_MainFrame");
        if (!part) continue;
        const QRect r = part->rect;
        if (!panel->rect.contains(r))
            faults.push_back(std::string(name) + " " + text(r) + " is cut by the right panel " + text(panel->rect));
        const QRect lastQuarter(r.left(), r.bottom() - r.height() / 4, r.width(), r.height() / 4);
        if (CountPixels(shot, lastQuarter.intersected(panel->rect), IsBannerBlue) < 5)
            faults.push_back(std::string(name) + " shows nothing at its bottom");
    }
    return faults;
}

// What a picture of the main window must show, checked where the widgets
// say their parts are: the blue banner with the channel buttons (icon and
// caption in white on blue), the system and tool buttons' white icons, the
// home tab's caption, the left column's caption and menu entries, and the
// status line's company and links. offset turns screen coordinates into the
// picture's. Answers what is missing (empty when everything shows).
inline std::vector<std::string> MainWindowPictureFaults(const QImage& shot, const WidgetState& state,
                                                        const QPoint& offset) {
    std::vector<std::string> faults;
    auto at = [&](const QRect& r) { return r.translated(offset); };
    auto widget = [&](const char* name) { return state.Widget(name, "frm_MainFrame"); };
    if (shot.isNull()) return {"no picture"};
    if (auto banner = widget("pnlBannerArea")) {
        const QRect r = at(banner->rect);
        if (CountPixels(shot, r, IsBannerBlue) < r.width() * r.height() / 2) faults.push_back("the banner is not blue");
    } else {
        faults.push_back("no banner");
    }
    int channels = 0;
    for (const auto& e : state.Entries()) {
        if (e.kind != 'M') continue;
        const QRect r = at(e.rect);
        const int light = CountPixels(shot, r, IsGlyphOnBanner);
        if (e.cls == "NavigatorChannelBar" && e.name != "ORVIX-NAVMORE") {
            ++channels;
            if (e.text.empty() || light < 60 || CountPixels(shot, r, IsBannerBlue) < r.width() * r.height() / 4)
                faults.push_back("channel " + e.name + " shows no caption and icon on the banner");
        } else if ((e.cls == "Sysbar" || e.cls == "NavigatorToolBar") && light < 6) {
            faults.push_back("button " + e.name + " shows no icon");
        } else if (e.cls == "mnbrLeftMenu" && CountPixels(shot, r, IsDark) < 20) {
            faults.push_back("left menu entry " + e.text + " shows no caption");
        }
    }
    if (channels < 2) faults.push_back("no channel buttons");
    for (const char* button : {"ORVIX-MIN", "ORVIX-MAX", "ORVIX-CLOSE"})
        if (!state.MenuButton("Sysbar", button)) faults.push_back(std::string("no button ") + button);
    // The home page's tab, or without tabs the path row's home caption.
    auto home = state.Tab("pcWindows", "首页");
    // The path row's caption is a link, drawn in the links' blue.
    const bool link = !home;
    if (!home) home = widget("lblNavHome");
    auto captionPixel = [link](const QColor& c) { return IsDark(c) || (link && IsBannerBlue(c)); };
    if (!home) faults.push_back("no home tab");
    else if (CountPixels(shot, at(home->rect), captionPixel) < 10) faults.push_back("the home tab shows no caption");
    for (const char* name : {"lblMenuCaption", "lbl_qymc_bottom", "lblExit"}) {
        auto w = widget(name);
        if (!w || w->text.empty()) {
            faults.push_back(std::string("no ") + name);
            continue;
        }
        const int ink = CountPixels(shot, at(w->rect), [](const QColor& c) { return !IsLight(c); });
        if (ink < 15) faults.push_back(std::string(name) + " shows no text");
    }
    return faults;
}

}  // namespace shelltest
