// Adapters through which the navigation dispatch fills the shell's
// controls: a menu bar and its items, a plain control, a picture and an
// in-house panel with a background picture.
#pragma once
#include <QLabel>
#include <QWidget>
#include <memory>
#include <vector>

#include "portal/kit/plova_panel.h"
#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/nav/nav_dispatch.h"

namespace harrowport {

// An item's fill, kept as the item's data (the item owns it); the item's
// events reach the fill's handlers with this adapter as sender.
class TQoxNavMenuItem : public menubar::TMenuItemData, public INavMenuItem {
public:
    explicit TQoxNavMenuItem(menubar::TQoxMenuItem* item) : item_(item) {}
    ~TQoxNavMenuItem() override;
    TNavMenuItemFill& Fill() override { return fill_; }
    void Apply() override;
    // The item's rectangle on the screen, from its bar's client coordinates.
    bool ScreenRect(int& left, int& top, int& right, int& bottom) override;
    menubar::TQoxMenuItem* Item() const { return item_; }
    // The adapter of an item filled by the dispatch (null otherwise).
    static TQoxNavMenuItem* Of(menubar::TQoxMenuItem* item);

private:
    menubar::TQoxMenuItem* item_;
    TNavMenuItemFill fill_;
};

class TQoxNavMenuBar : public INavMenuBar {
public:
    explicit TQoxNavMenuBar(menubar::TMenuBar* bar) : bar_(bar) {}
    TNavMenuBarFill& Fill() override { return fill_; }
    void BeginUpdate() override;
    void EndUpdate() override;
    INavMenuItem* AddItem() override;
    void ClearSelection() override;
    menubar::TMenuBar* Bar() const { return bar_; }

private:
    menubar::TMenuBar* bar_;
    TNavMenuBarFill fill_;
    int updates_ = 0;
};

class TWidgetNavControl : public INavControl {
public:
    explicit TWidgetNavControl(QWidget* w) : w_(w) {}
    void SetBounds(int width, int height) override;
    void SetEnabled(bool enabled) override;
    void SetVisible(bool visible) override;
    void SetColor(int32_t color) override;

private:
    QWidget* w_;
};

class TLabelNavImage : public INavImage {
public:
    explicit TLabelNavImage(QLabel* label) : label_(label) {}
    bool Load(const std::string& file) override;
    void SetLook(bool transparent, bool stretch, bool visible) override;
    int Width() override;
    void SetSize(int width, int height) override;

private:
    QLabel* label_;
};

class TPlovaNavPanel : public INavPanel {
public:
    explicit TPlovaNavPanel(QWidget* panel) : panel_(panel) {}
    void SetBackground(const std::string& file, bool transparent, bool stretch) override;
    void SetVisible(bool visible) override;

private:
    QWidget* panel_;
};

// Pushes one state's look into a menu style.
void ApplyNavItemStyle(menubar::TMenuStyle& style, const TNavItemStyle& look);

class IAppBannerIntf;
// The banner's button (of its channel, tool or system bar) that a dispatch
// names as sender: looked up among the banner's own buttons, never cast from
// the pointer. Null when none is.
menubar::TQoxMenuItem* FindBannerItem(IAppBannerIntf* banner, void* sender);

}  // namespace harrowport
