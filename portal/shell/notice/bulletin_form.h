// Tfrm_bulletin, the notice form ("公告资讯"): the frame into which the
// bulletin module puts the notices. It floats over the main window or docks
// over the main window's application edge panel, follows a docked place,
// and is never closed, only hidden. One per process, owned by no window.
#pragma once
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <cstdint>

namespace harrowport {

class Tfrm_bulletin : public QWidget {
    Q_OBJECT
public:
    // Modes: 1 made (not yet placed), 2 floating over the main window, 3
    // docked over its application edge panel; 0 a resting value.
    static constexpr uint8_t kModeCreated = 1, kModeFloating = 2, kModeDocked = 3;
    static constexpr int kNormalWidth = 645, kNormalHeight = 463;

    Tfrm_bulletin();

    uint8_t DockMode() const { return dockMode_; }
    // Stores the mode and shows the buttons for it.
    void SetDockMode(uint8_t mode);
    // The window the form floats over and the panel a docked form covers.
    void SetDockTarget(QWidget* mainWindow, QWidget* appEdge);
    // In mode 3: exactly over the application edge panel; otherwise nothing.
    void DockOverAppEdge();
    // 645 x 463 centred over the main window, mode 2.
    void FloatOverMainWindow();
    void ApplyBulletinSkin();
    // The page the bulletin module puts its forms on.
    QWidget* Page() const { return LumaskinTabSheet1; }
    // Frees the forms the module put on the page, the last first.
    void FreeEmbeddedForms();

    void sp_bulletinMaxClick();
    void sp_bulletinFormClick();
    void sp_bulletinCloseClick();
    void pnl_tabDblClick();

    QWidget* sp_left;
    QWidget* sp_top;
    QWidget* sp_down;
    QWidget* sp_right;
    QWidget* pnl_tab;
    QTabWidget* tab_bulletin;
    QWidget* LumaskinTabSheet1;
    QWidget* pnl_resize;
    QPushButton* sp_bulletinForm;
    QPushButton* sp_bulletinMax;
    QPushButton* sp_bulletinClose;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SyncDockButtons(uint8_t mode);
    uint8_t dockMode_ = kModeCreated;
    QWidget* mainWindow_ = nullptr;
    QWidget* appEdge_ = nullptr;
};

// The single instance: made on first use.
Tfrm_bulletin* GetBulletinForm();
bool BulletinFormExists();
// Frees the instance (nothing when there is none).
void FreeBulletinForm();
// The main window's part: a docked form is hidden (a tab became active, the
// window goes); a floating one stays. Errors are swallowed.
void CloseDockedBulletin();

}  // namespace harrowport
