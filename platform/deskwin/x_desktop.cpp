// The desktop of an X display: windows through Xlib, the user's keys and
// clicks through the XTEST extension (real input events, which programs take
// as typed, where events sent by a client are often ignored). Characters the
// keyboard has no key for are typed through a spare key code bound to them
// for as long as the connection lasts. Xlib's macros stay in this unit.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/deskwin/desktop.h"

namespace deskwin {

namespace {

// Errors of our connections (a window that went meanwhile) are counted for
// the call that caused them; the errors of other connections of the process
// go to the handler that was there before.
std::mutex g_errorsLock;
std::map<Display*, int> g_errors;
XErrorHandler g_previousHandler = nullptr;

int OnXError(Display* display, XErrorEvent* event) {
    {
        std::lock_guard<std::mutex> lock(g_errorsLock);
        auto it = g_errors.find(display);
        if (it != g_errors.end()) {
            ++it->second;
            return 0;
        }
    }
    return g_previousHandler ? g_previousHandler(display, event) : 0;
}

void InstallErrorHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        XInitThreads();
        g_previousHandler = XSetErrorHandler(OnXError);
    });
}

// The code points of a UTF-8 text; a broken sequence gives U+FFFD.
std::vector<uint32_t> CodePoints(std::string_view text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((n >> 6) != 2) ok = false;
            cp = (cp << 6) | (n & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

KeySym KeySymOf(uint32_t cp) {
    if (cp == '\n' || cp == '\r') return XK_Return;
    if (cp == '\t') return XK_Tab;
    if ((cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xFF)) return cp;
    return 0x01000000 | cp;
}

class XDesktop final : public Desktop {
public:
    explicit XDesktop(Display* display) : d_(display), root_(DefaultRootWindow(display)) {
        for (const char* name : {"WM_STATE", "_NET_CLIENT_LIST_STACKING", "_NET_WM_NAME", "UTF8_STRING",
                                 "_NET_WM_PID", "_NET_ACTIVE_WINDOW", "_MIROVA_WINDOW_MESSAGE"})
            atoms_[name] = XInternAtom(d_, name, False);
        XDisplayKeycodes(d_, &minKey_, &maxKey_);
        ReadKeyboard();
    }
    ~XDesktop() override {
        // The keys bound for this connection are given back.
        for (const auto& [sym, code] : bound_) {
            KeySym none[2] = {NoSymbol, NoSymbol};
            XChangeKeyboardMapping(d_, code, 2, none, 1);
        }
        XSync(d_, False);
        {
            std::lock_guard<std::mutex> lock(g_errorsLock);
            g_errors.erase(d_);
        }
        XCloseDisplay(d_);
    }

    std::vector<WindowId> TopLevelWindows() override {
        std::vector<WindowId> out;
        // A window manager lists the programs' windows itself, bottom first.
        std::vector<Window> listed = WindowList(root_, atoms_["_NET_CLIENT_LIST_STACKING"]);
        if (!listed.empty()) {
            for (auto it = listed.rbegin(); it != listed.rend(); ++it) out.push_back(*it);
            return out;
        }
        std::vector<Window> children = Tree(root_);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (const Window client = ClientOf(*it, 2)) out.push_back(client);
        return out;
    }

    std::vector<WindowId> Children(WindowId window) override {
        std::vector<WindowId> out;
        for (const Window w : Tree(static_cast<Window>(window))) out.push_back(w);
        return out;
    }

    std::string ClassName(WindowId window) override {
        XClassHint hint{};
        std::string out;
        Begin();
        if (XGetClassHint(d_, static_cast<Window>(window), &hint)) {
            out = hint.res_class && *hint.res_class ? hint.res_class : hint.res_name ? hint.res_name : "";
            if (hint.res_name) XFree(hint.res_name);
            if (hint.res_class) XFree(hint.res_class);
        }
        End();
        return out;
    }

    std::string Text(WindowId window) override {
        const Window w = static_cast<Window>(window);
        std::string text = Property(w, atoms_["_NET_WM_NAME"], atoms_["UTF8_STRING"]);
        if (!text.empty()) return text;
        XTextProperty prop{};
        Begin();
        if (XGetWMName(d_, w, &prop) && prop.value) {
            char** list = nullptr;
            int count = 0;
            if (Xutf8TextPropertyToTextList(d_, &prop, &list, &count) >= Success && list) {
                for (int i = 0; i < count; ++i) text += list[i];
                XFreeStringList(list);
            }
            XFree(prop.value);
        }
        End();
        return text;
    }

    int ProcessId(WindowId window) override {
        const std::vector<long> pid = Cardinals(static_cast<Window>(window), atoms_["_NET_WM_PID"], XA_CARDINAL);
        return pid.empty() ? 0 : static_cast<int>(pid.front());
    }

    bool IsVisible(WindowId window) override {
        XWindowAttributes a{};
        Begin();
        const bool ok = XGetWindowAttributes(d_, static_cast<Window>(window), &a) != 0;
        return End() && ok && a.map_state == IsViewable;
    }

    bool Exists(WindowId window) override {
        XWindowAttributes a{};
        Begin();
        const bool ok = XGetWindowAttributes(d_, static_cast<Window>(window), &a) != 0;
        return End() && ok;
    }

    bool BringToFront(WindowId window) override {
        const Window w = static_cast<Window>(window);
        Begin();
        Activate(w);
        // Without a window manager the window lies on the root itself.
        XRaiseWindow(d_, w);
        bool ok = End();
        if (ok && IsVisible(window)) {
            Begin();
            XSetInputFocus(d_, w, RevertToParent, CurrentTime);
            ok = End();
        }
        return ok;
    }

    bool Restore(WindowId window) override {
        const Window w = static_cast<Window>(window);
        const std::vector<long> state = Cardinals(w, atoms_["WM_STATE"], atoms_["WM_STATE"]);
        Begin();
        // Mapping an iconic window asks for it to be shown again.
        if (!state.empty() && state.front() == IconicState) XMapWindow(d_, w);
        Activate(w);
        return End();
    }

    bool PostMessage(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) override {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = static_cast<Window>(window);
        event.xclient.message_type = atoms_["_MIROVA_WINDOW_MESSAGE"];
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(message);
        event.xclient.data.l[1] = static_cast<long>(wParam);
        event.xclient.data.l[2] = static_cast<long>(lParam);
        Begin();
        const Status sent = XSendEvent(d_, static_cast<Window>(window), False, NoEventMask, &event);
        return End() && sent != 0;
    }

    bool Focus(WindowId window) override {
        Begin();
        XSetInputFocus(d_, static_cast<Window>(window), RevertToParent, CurrentTime);
        return End();
    }

    bool TypeText(std::string_view text) override {
        const KeyCode shift = XKeysymToKeycode(d_, XK_Shift_L);
        // Every key code is bound before the first key goes: the program
        // then reads the keyboard's new mapping before any of the keys.
        const std::vector<uint32_t> chars = CodePoints(text);
        std::vector<std::pair<KeyCode, int>> keys;
        for (const uint32_t cp : chars) {
            int level = 0;
            const KeyCode code = CodeFor(KeySymOf(cp), level);
            keys.emplace_back(code, level);
        }
        Begin();
        bool ok = true;
        for (const auto& [code, level] : keys) {
            if (!code) {
                ok = false;
                continue;
            }
            if (level == 1 && shift) XTestFakeKeyEvent(d_, shift, True, 0);
            XTestFakeKeyEvent(d_, code, True, 0);
            XTestFakeKeyEvent(d_, code, False, 0);
            if (level == 1 && shift) XTestFakeKeyEvent(d_, shift, False, 0);
        }
        return End() && ok;
    }

    bool PressKey(Key key) override {
        const KeySym sym = key == Key::Delete      ? XK_Delete
                           : key == Key::BackSpace ? XK_BackSpace
                           : key == Key::Return    ? XK_Return
                           : key == Key::Up        ? XK_Up
                                                   : XK_Down;
        const KeyCode code = XKeysymToKeycode(d_, sym);
        if (!code) return false;
        Begin();
        XTestFakeKeyEvent(d_, code, True, 0);
        XTestFakeKeyEvent(d_, code, False, 0);
        return End();
    }

    bool Click(WindowId window, int x, int y) override {
        int rootX = 0, rootY = 0;
        Window child = 0;
        Begin();
        const bool inside =
            XTranslateCoordinates(d_, static_cast<Window>(window), root_, x, y, &rootX, &rootY, &child) != 0;
        if (inside) {
            XTestFakeMotionEvent(d_, DefaultScreen(d_), rootX, rootY, 0);
            XTestFakeButtonEvent(d_, 1, True, 0);
            XTestFakeButtonEvent(d_, 1, False, 0);
        }
        return End() && inside;
    }

private:
    // Around each call: the errors it causes are counted once the server
    // has answered everything sent before.
    void Begin() {
        std::lock_guard<std::mutex> lock(g_errorsLock);
        g_errors[d_] = 0;
    }
    bool End() {
        XSync(d_, False);
        std::lock_guard<std::mutex> lock(g_errorsLock);
        return g_errors[d_] == 0;
    }

    // Asks the window manager, where there is one, to activate the window.
    void Activate(Window w) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = atoms_["_NET_ACTIVE_WINDOW"];
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // from a pager: the user's own choice
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(d_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }

    std::vector<Window> Tree(Window w) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        std::vector<Window> out;
        Begin();
        if (XQueryTree(d_, w, &root, &parent, &children, &count) && children) {
            out.assign(children, children + count);
            XFree(children);
        }
        End();
        return out;
    }

    bool HasProperty(Window w, Atom property) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        Begin();
        const int r = XGetWindowProperty(d_, w, property, 0, 0, False, AnyPropertyType, &type, &format, &items,
                                         &after, &data);
        if (data) XFree(data);
        return End() && r == Success && type != 0;
    }

    // The program's own window of a window on the root: the root's child
    // itself, or with a window manager the window inside its frame.
    Window ClientOf(Window w, int depth) {
        if (HasProperty(w, atoms_["WM_STATE"]) || HasProperty(w, XA_WM_CLASS)) return w;
        if (depth == 0) return 0;
        std::vector<Window> children = Tree(w);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (const Window client = ClientOf(*it, depth - 1)) return client;
        return 0;
    }

    std::string Property(Window w, Atom property, Atom type) {
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::string out;
        Begin();
        if (XGetWindowProperty(d_, w, property, 0, 4096, False, type, &actual, &format, &items, &after, &data) ==
                Success &&
            data && actual == type && format == 8)
            out.assign(reinterpret_cast<const char*>(data), items);
        if (data) XFree(data);
        End();
        return out;
    }

    std::vector<long> Cardinals(Window w, Atom property, Atom type) {
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> out;
        Begin();
        if (XGetWindowProperty(d_, w, property, 0, 65536, False, type, &actual, &format, &items, &after, &data) ==
                Success &&
            data && format == 32) {
            const long* values = reinterpret_cast<const long*>(data);
            out.assign(values, values + items);
        }
        if (data) XFree(data);
        End();
        return out;
    }

    std::vector<Window> WindowList(Window w, Atom property) {
        std::vector<Window> out;
        for (const long v : Cardinals(w, property, XA_WINDOW)) out.push_back(static_cast<Window>(v));
        return out;
    }

    void ReadKeyboard() {
        int perKey = 0;
        KeySym* map = XGetKeyboardMapping(d_, static_cast<KeyCode>(minKey_), maxKey_ - minKey_ + 1, &perKey);
        if (!map) return;
        perKey_ = perKey;
        keys_.assign(map, map + static_cast<size_t>(perKey) * static_cast<size_t>(maxKey_ - minKey_ + 1));
        XFree(map);
    }

    // The key code and shift level of a key symbol; a key symbol without
    // a key is bound to a spare key code (one that has no symbols).
    KeyCode CodeFor(KeySym sym, int& level) {
        if (const auto it = bound_.find(sym); it != bound_.end()) {
            level = 0;
            return it->second;
        }
        const int levels = std::min(perKey_, 2);
        for (int code = minKey_; code <= maxKey_ && perKey_ > 0; ++code)
            for (int l = 0; l < levels; ++l)
                if (keys_[static_cast<size_t>((code - minKey_) * perKey_ + l)] == sym) {
                    level = l;
                    return static_cast<KeyCode>(code);
                }
        level = 0;
        for (int code = maxKey_; code >= minKey_ && perKey_ > 0; --code) {
            const KeySym* syms = &keys_[static_cast<size_t>((code - minKey_) * perKey_)];
            if (std::any_of(syms, syms + perKey_, [](KeySym s) { return s != NoSymbol; })) continue;
            KeySym twice[2] = {sym, sym};
            XChangeKeyboardMapping(d_, code, 2, twice, 1);
            XSync(d_, False);
            keys_[static_cast<size_t>((code - minKey_) * perKey_)] = sym;
            bound_[sym] = static_cast<KeyCode>(code);
            return static_cast<KeyCode>(code);
        }
        return 0;
    }

    Display* d_;
    Window root_;
    std::map<std::string, Atom> atoms_;
    int minKey_ = 8, maxKey_ = 255, perKey_ = 0;
    std::vector<KeySym> keys_;
    std::map<KeySym, KeyCode> bound_;
};

}  // namespace

std::unique_ptr<Desktop> OpenDesktop(std::string* error) {
    InstallErrorHandler();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        if (error) {
            const char* name = XDisplayName(nullptr);
            *error = std::string("无法连接桌面显示") + (name && *name ? std::string("[") + name + "]" : "");
        }
        return nullptr;
    }
    int event = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        if (error) *error = "桌面显示不提供输入模拟（XTEST）";
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(g_errorsLock);
        g_errors[display] = 0;
    }
    return std::make_unique<XDesktop>(display);
}

}  // namespace deskwin
