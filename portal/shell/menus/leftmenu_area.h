// The main window's left column (pnl_ListBox) with its caption block, menu
// body and bottom block, and the presenter that dresses it from the menu-bar
// view model and toggles it between wide and narrow.
#pragma once
#include <QLabel>
#include <QWidget>
#include <string>

#include "contracts/portal/view_model_intf.h"
#include "portal/kit/plova_image_button.h"
#include "portal/kit/plova_panel.h"
#include "portal/shell/menus/menubar_control.h"

namespace harrowport {

// A picture control of the column (logo, backgrounds, QR code).
class TMenuAreaImage : public QWidget {
    Q_OBJECT
public:
    explicit TMenuAreaImage(QWidget* parent = nullptr);
    // False (picture unchanged) for an empty name or an unreadable file.
    bool LoadFromFile(const std::string& file);
    // A picture that comes from no file (a menu item's icon).
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }
    const std::string& FileName() const { return file_; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage picture_;
    std::string file_;
    bool stretch_ = false;
};

// A panel of the column whose owner may paint over it (the bottom line).
class TMenuAreaPanel : public kit::TPlovaPanel {
    Q_OBJECT
public:
    using kit::TPlovaPanel::TPlovaPanel;
    std::function<void(QPainter&)> OnPaintAfter;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The column with the controls the shell names. The main window places it
// (left-aligned) and keeps it; the presenters below dress it.
class TLeftMenuArea : public QWidget {
    Q_OBJECT
public:
    explicit TLeftMenuArea(QWidget* parent = nullptr);
    QWidget* pnl_ListBox() { return this; }
    TMenuAreaPanel* plovapnlLeftTmp;
    TMenuAreaPanel* plovapnlCaption;
    TMenuAreaPanel* plovapnlHeadbkg;
    TMenuAreaImage* imgMenuLog;
    QLabel* lblMenuCaption;
    kit::TPNGImageButtonEx* btnCaptionTip;
    TMenuAreaImage* imgCaptionBottom;
    TMenuAreaPanel* plovapnlMenuBodybkg;
    TMenuAreaImage* imgLeftBarBgd;
    menubar::TMenuBar* mnbrLeftMenu;
    TMenuAreaPanel* plovapnlBottom;
    TMenuAreaPanel* plovapnlBottomClient;
    kit::TPNGImageButtonEx* btnResize;
    TMenuAreaPanel* plovapnlERWM;
    TMenuAreaPanel* plovapnlEwmBottom;
    TMenuAreaImage* imgERWM;
    // The strip right of the menu; its width joins the narrow column.
    QWidget* pnlMenuRightMergin;
    // Re-places the children after a size or visibility change.
    void Realign();

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TAppMenuBarPresenter {
public:
    static constexpr int kNarrowWidth = 40;
    explicit TAppMenuBarPresenter(TLeftMenuArea* area);

    void SetSubAppPath(const std::string& path) { subAppPath_ = path; }
    void SetViewModel(const svc::Ref<portal::IMenuBarViewModel>& model) { model_ = model; }
    // Applies the view model; 0 (nothing without a model).
    int LoadMenuBar();
    void SetMenuBarTitle(const std::string& text);
    void SetMenuBarTitleLeftMargin(int left);
    const std::string& Title() const { return title_; }
    // The column this presenter dresses (callers check it is still theirs).
    TLeftMenuArea* Area() const { return area_; }
    int TitleLeftMargin() const { return titleLeft_; }
    void ApplySkinColours();
    void ToggleWidth();
    bool Wide() const { return wide_; }
    int WideWidth() const { return wideWidth_; }
    // The bottom line's paint (plovapnlBottom).
    void PaintBottomLine(QPainter& p);

private:
    // pnl_ListBox's width (the main window's column), and the area's.
    void SetColumnWidth(int width);
    void ApplyBottomBar(bool narrow);
    void NarrowMenus();
    void WideMenus();
    void NarrowLook();
    void WideLook();
    bool LoadPicture(TMenuAreaImage* image, const std::string& file);
    void ApplyButtonImages(kit::TPNGImageButtonEx* button, const svc::Ref<portal::IImageModel>& icon);
    std::string Resolve(const std::string& file) const;

    TLeftMenuArea* area_;
    std::string subAppPath_;
    svc::Ref<portal::IMenuBarViewModel> model_;
    bool wide_ = true;
    int wideWidth_;
    int resizeHome_;
    std::string title_;
    int titleLeft_ = 66;
};

// The process-wide presenter of the column, made with the main window's
// column (null before).
TAppMenuBarPresenter* InitAppMenuBarPresenter(TLeftMenuArea* area);
TAppMenuBarPresenter* GetAppMenuBarPresenter();
// A seam only tests need: the presenter lives as long as the program.
void FreeAppMenuBarPresenter();

// Skin values of the current system skin scheme that the menus read
// ("LeftMenuBgColor", "ExpandedImg", ...); the custom skin section of the
// portal configuration unless a lookup is installed.
std::string GetMenusSkinValue(const std::string& key, const std::string& def);
// A seam only tests need: the program reads the skin section.
void SetMenusSkinLookup(std::function<std::string(const std::string& key, const std::string& def)> lookup);

}  // namespace harrowport
