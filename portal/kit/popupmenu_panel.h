// Pop-up menus of the owner-drawn list menus: TCorvanePopupPanel, a list
// panel that sizes itself to its items and shows inside the host form, and
// TCorvanePopupMenu, the component that pops its items up at a screen point
// and runs a local loop until a click outside or its owner closes it.
#pragma once
#include <QObject>
#include <QPoint>
#include <memory>

#include "portal/kit/listmenu_panel.h"

namespace kit::listmenu {

class TCorvanePopupPanel : public TCorvaneMenuPanel {
public:
    explicit TCorvanePopupPanel(TCorvaneMenus* menus, QWidget* parent = nullptr);
    bool AutoWidth() const { return autoWidth_; }
    void SetAutoWidth(bool on) { autoWidth_ = on; }
    bool AutoHeight() const { return autoHeight_; }
    void SetAutoHeight(bool on) { autoHeight_ = on; }
    int MinWidth() const { return minWidth_; }
    int MinHeight() const { return minHeight_; }
    void SetMinSize(int width, int height) { minWidth_ = width; minHeight_ = height; }
    virtual void AutoSizePanel();
    // Places the panel at a screen point inside its host form; false when
    // there is no host.
    bool ShowAt(int x, int y);
    QWidget* HostForm() const;

private:
    bool autoWidth_ = true, autoHeight_ = true;
    int minWidth_ = 0, minHeight_ = 0;
};

class TCorvanePopupMenu : public QObject {
public:
    explicit TCorvanePopupMenu(QWidget* owner);
    ~TCorvanePopupMenu() override;
    TCorvaneMenus& Menus() { return *menus_; }
    TMenuOptions& MenuOptions() { return menus_->MenuOptions(); }
    void SetMenuOptions(const TMenuOptions& options) { menus_->SetMenuOptions(options); }
    TScrollBarOptions& ScrollBarOptions() { return *scroll_; }
    void SetScrollBarOptions(const TScrollBarOptions& options) { scroll_->Assign(options); }
    bool AutoWidth() const;
    void SetAutoWidth(bool on);
    bool AutoHeight() const;
    void SetAutoHeight(bool on);
    int Width() const;
    void SetWidth(int width);
    int Height() const;
    void SetHeight(int height);
    TCorvanePopupPanel* Panel() const { return panel_; }
    QPoint PopupPoint() const { return point_; }
    // Shows the items at a screen point; returns when the pop-up closes.
    virtual void Popup(int x, int y);
    bool Shown() const { return menus_->Shown(); }
    void Hide() { menus_->Hide(); }

private:
    QWidget* owner_;
    TCorvanePopupPanel* panel_ = nullptr;
    std::unique_ptr<TCorvaneMenus> menus_;
    std::unique_ptr<TScrollBarOptions> scroll_;
    QPoint point_;
};

}  // namespace kit::listmenu
