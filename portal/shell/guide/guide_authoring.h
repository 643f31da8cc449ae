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

class QShortcut;

namespace harrowport::guide {

// Name path, class path and FindPath of a control (the names from its
// window down to it, joined by ", ").
struct TControlPaths {
    std::string names, classes, findPath;
};
TControlPaths ControlPaths(const QWidget* control);

class TGuideAuthoring : public QWidget {
public:
    TGuideAuthoring();
    void Log(const std::string& text);
    // Fills the rows for the control under the mouse (the hot key, F5).
    void ShowControlUnderCursor();
    void ShowControl(const QWidget* control);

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

private:
    QShortcut* hotKey_ = nullptr;
};

}  // namespace harrowport::guide
