// The guide's authoring aid ("控件名称查找结果"), shown only in the portal's
// debug mode: the control under the mouse by its name path, class path and
// the FindPath a guide step needs, the guide's log, and buttons to reload
// the guide, delete its history, clear the log and copy the FindPath.
#pragma once
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

namespace harrowport::guide {

// Name path, class path and FindPath of a control (the names from its
// window down to it, joined by ", "). With a menu bar inside the control
// and the path of the bar's item under the mouse, the bar's name and class
// follow in square brackets, and the FindPath names the bar and adds the
// item's MenuPath.
struct TControlPaths {
    std::string names, classes, findPath;
};
TControlPaths ControlPaths(const QWidget* control, const QWidget* menuBar = nullptr, const std::string& menuPath = {});

// The control under a screen point, with the menu item there when the point
// lies on an item of a menu bar: its paths, its FindPath ("form,name") and
// the item's MenuPath. False when no widget of the program is there.
struct TControlUnder {
    const QWidget* control = nullptr;
    const QWidget* menuBar = nullptr;
    TControlPaths paths;
    std::string findPath, menuPath;
};
bool ControlUnder(const QPoint& global, TControlUnder& out);

class TGuideAuthoring : public QWidget {
public:
    TGuideAuthoring();
    void Log(const std::string& text);
    // Fills the rows for the control under the mouse (the hot key, F5).
    void ShowControlUnderCursor();
    // The control under a screen point, with the menu item there when the
    // point lies on an item of a menu bar.
    void ShowControlAt(const QPoint& global);
    void ShowControl(const QWidget* control, const QWidget* menuBar = nullptr, const std::string& menuPath = {});

    // Finds the path of titles of a menu bar's item under a screen point;
    // false when the control is no menu bar or no item is there. The menus
    // install it: the guide does not link them.
    using TMenuPathAt = std::function<bool(QWidget* control, const QPoint& global, std::string& path)>;
    static void SetMenuPathAt(TMenuPathAt lookup);

    // What the buttons ask of the guide.
    std::function<void()> reloadGuide;
    std::function<void()> deleteHistory;

    QLineEdit* edtNames;
    QLineEdit* edtClasses;
    QLineEdit* edtFindPath;
    QPlainTextEdit* memLog;
    QPushButton* btnReload;
    QPushButton* btnDeleteHistory;
    QPushButton* btnClearLog;
    QPushButton* btnCopyFindPath;

protected:
    // The hot key Shift+Ctrl+F12 in any window of the program.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace harrowport::guide
