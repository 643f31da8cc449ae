// The entry module's classic dialog base Tfrm_CustomDlg (title panel, close
// button, the Basalt context of the form) and its variant Tfrm_CustomDlgEx
// (no title panel, a dotted line over the bottom area) on which the
// module's small tip dialogs are built.
#pragma once
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "contracts/values/data_vo.h"
#include "platform/winsys/window.h"

namespace pierdeck {

// The shell's help message (F1).
inline constexpr uint32_t kShellHelpMsg = 0x0510;
// The skin changed: the form applies it again.
inline constexpr uint32_t kSkinChangedMsg = 0x0517;

class Tfrm_CustomDlg : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_CustomDlg(QWidget* owner = nullptr);
    ~Tfrm_CustomDlg() override;

    QWidget* pnlTop;
    QLabel* lbBusinessName;
    QFrame* Bevel1;
    QPushButton* sBtnClose;

    // The context read from Basalt when the form was made.
    std::string FuncCode, CurFuncCode, AppPath, SubAppPath, SubAppCode;
    winsys::HWND AppHandle = 0, MainFrameHandle = 0;
    portal::TDataVO* UserVO = nullptr;
    portal::TDataVO* CompanyVO = nullptr;

    winsys::HWND Handle() const { return handle_; }
    // Font, colours and the controls' skin from Basalt's current skin.
    virtual void ApplySkin();
    // F1 asks the shell for help; true when the key was handled.
    bool FormKeyDown(int key);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    winsys::HWND handle_ = 0;
};

class Tfrm_CustomDlgEx : public Tfrm_CustomDlg {
    Q_OBJECT
public:
    explicit Tfrm_CustomDlgEx(QWidget* owner = nullptr);
    QFrame* Shape1 = nullptr;
    void ApplySkin() override;
};

}  // namespace pierdeck
