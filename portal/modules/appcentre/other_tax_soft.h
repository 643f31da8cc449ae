// TfrmOtherTaxSoft: the other tax programs and functions the clerk can start
// from the portal, as rows of three large buttons with a hint box each, from
// the navigator view model "AppComs/YYZX/OtherTaxCfg.app"; on the portable
// device also the device's applications that its function bar configuration
// knows. A button runs through the shell's navigation dispatch, a device
// application on the device with a progress window.
#pragma once
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/portal/view_model_intf.h"
#include "portal/kit/listmenu_panel.h"
#include "portal/modules/admin/admin_page.h"
#include "portal/modules/appcentre/fun_nav_bar_config.h"

class QVBoxLayout;

namespace keelhub {

// A module page: the container shows it in a tab of the main window.
class TfrmOtherTaxSoft : public TAdminPage {
    Q_OBJECT
public:
    explicit TfrmOtherTaxSoft(QWidget* owner = nullptr);
    ~TfrmOtherTaxSoft() override;

    // Builds the rows anew; false (logged "加载其他办税异常：...") on an error.
    bool LoadButtons();
    void ButtonClick(int index);
    int RowCount() const { return rows_; }
    // The buttons: items of the rows' list menus, in order.
    std::vector<kit::listmenu::TCorvaneMenuItem*> Buttons() const;
    // A seam for tests: the list menu of a row.
    kit::listmenu::TCorvaneListMenu* RowMenu(int row) const;
    QLabel* HintOf(int index) const;
    // The folder pictures and the view model are found in.
    const std::string& PortalFolder() const { return folder_; }
    // Progress of a device run ("Msg", "Pos"); a seam the device calls.
    void ShowDeviceProgress(const std::string& params);

    // The shell's dispatch and the device; seams for tests (bound to the
    // running program's exports and to the device library by default).
    std::function<bool(portal::IAction* action)> actionShown;
    std::function<bool(portal::IAction* action, const std::string& params)> runAction;
    std::function<int(std::string& params)> deviceApps;
    std::function<int(std::string& params, TfrmOtherTaxSoft* page)> runDeviceApp;
    // Hands an entry to be opened the portal's way to the portal's main
    // window (its start request); a seam for tests.
    std::function<void(const std::string& params)> otherProcess;

    // The look of the rows as the view model gives it (its channel panel's
    // height and its default entry's size, margins, font and background).
    struct TMenuStyle {
        int rowHeight = 0, itemWidth = 270, itemHeight = 84, leftMargin = 12, topMargin = 10;
        int iconMargin = 12;
        std::string fontName = "微软雅黑";
        int fontSize = 10;
        std::string backImage;
        // The default entry's icon, for an entry whose own icon is missing.
        std::string defaultIcon;
    };

    // The page's message 3026 (posted by the first show with 101, 101 and
    // by each activation with 1, 1): takes the focus when it can, loads the
    // buttons on 101, lays the page out.
    void PageMessage(int wParam, int lParam);
    // pnlRoot as high as its panels + 20, centred, at most 890 wide; the
    // page's own scroll bar shown at the right edge when the box is lower.
    void LayoutPage();

    QScrollArea* ScrollBox1;
    // The page's own scroll bar, hidden while everything fits.
    QScrollBar* rightScrollbar;
    QWidget* pnlRoot;
    QWidget* pnlHead;
    // Shown instead of the rows when there is nothing to start: why, and
    // what the installation needs for it.
    QLabel* lblNothing;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // ApplicationEvents1: a wheel turned anywhere over the page moves the
    // page's scroll bar while it shows.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TButton {
        kit::listmenu::TCorvaneMenuItem* item = nullptr;
        QLabel* hint = nullptr;
        svc::Ref<portal::IAction> action;
        const TFunNavBarItemData* device = nullptr;
        std::string softName, extension, runParams;
    };
    QWidget* NewRow();
    TButton& AddButton(const std::string& caption, const std::string& icon, const std::string& hint);
    std::string ActionIcon(portal::IAction* action) const;
    void AddDeviceButtons();
    void ClearRows();
    std::string folder_;
    TMenuStyle style_;
    std::vector<std::unique_ptr<TButton>> buttons_;
    std::unique_ptr<TFunNavBarConfig> funBar_;
    QVBoxLayout* rootLayout_ = nullptr;
    QWidget* currentRow_ = nullptr;
    kit::listmenu::TCorvaneListMenu* currentMenu_ = nullptr;
    std::vector<kit::listmenu::TCorvaneListMenu*> rowMenus_;
    QWidget* currentHints_ = nullptr;
    bool deviceRunning_ = false;  // a device run is showing its progress
    int rows_ = 0;
    bool loaded_ = false;
    int scrolled_ = 0;  // the scroll bar's position the box follows
};

// The page, handed to the container through the caller's parameter buffer
// (size bytes; export ShowOtherTaxSoft).
TfrmOtherTaxSoft* ShowOtherTaxSoftPage(char* params, size_t size);

// Opens a topic of a compiled HTML help file (the file + "::/" + the topic)
// in the system's viewer of such files. False, with nothing shown, when the
// system has no such viewer, the file is missing or the viewer cannot start.
bool ShowHelpTopic(const std::string& helpFile, const std::string& topic);

}  // namespace keelhub
