// The cloud settings page the main window shows for message 2323: it
// explains the service and offers opening, manual backup and restore, the
// security settings and closing. It holds no cloud logic: each button hands
// its action to the handler its creator gives it.
// The main window's handler of message 2323 creates it with
// CreateCloudSetupPage.
#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "portal/shell/pages/container_base_forms.h"

namespace harrowport::cloud {

// Actions of the page's handler.
enum CloudSetupAction : int { kSetupBackup = 0, kSetupRestore = 1, kSetupOpen = 2, kSetupClose = 3 };
using CloudSetupHandler = std::function<bool(int action, const std::string& mobile, const std::string& account,
                                             const std::string& password, std::string& message)>;

class Tfrm_CloudSetup : public Tfrm_CustomEx {
    Q_OBJECT
public:
    explicit Tfrm_CloudSetup(QWidget* parent = nullptr);
    ~Tfrm_CloudSetup() override;

    // The page's two states: opened (backup, restore, security settings,
    // closing) or not (agreement and "立即开通").
    void SetCloudPageState(bool opened);
    bool Opened() const { return opened_; }
    void SetActionHandler(CloudSetupHandler handler) { handler_ = std::move(handler); }
    void SetEmbedded(bool on) { embedded_ = on; }
    bool Embedded() const { return embedded_; }
    bool Reported() const { return reported_; }
    int64_t AgreementTime() const { return agreementTime_; }
    // Shows a text in the explanation area (the state could not be decided).
    void ShowNotice(const std::string& text);

    QLabel* Image1;
    QTextEdit* rchContent;
    QWidget* pnlAgreement;
    QCheckBox* chkAgreement;
    QLabel* lblCloudAgreement;
    QPushButton* btnBackup;
    QPushButton* btnRestore;
    QPushButton* btnSetup;
    QPushButton* btnSetEnable;
    QLabel* lblHint;
    QPushButton* btnCloseFun;
    QLineEdit* edtAccount;
    QLineEdit* edtPassword;

    void btnBackupClick();
    void btnRestoreClick();
    void btnSetEnableClick();
    void btnCloseFunClick();
    void btnSetupClick();
    void lblCloudAgreementClick();
    void sbtn_CloseClick();
    void pnl_clientResize();
    // Modal result for the host when embedded (3 = abort after the close).
    int ModalResult() const { return modalResult_; }

    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Return runs the state's first action ("立即开通", else "数据备份").
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool Call(int action, std::string& message);
    void SendStatisticOnce();
    bool opened_ = false, reported_ = false, embedded_ = false;
    CloudSetupHandler handler_;
    int64_t agreementTime_ = 0;
    int modalResult_ = 0;
    // The content's places as laid out for the page's own width.
    std::vector<std::pair<QWidget*, int>> laidOutX_;
};

// The page for message 2323, owned by owner (the main form); its state and
// handler are then set by the caller.
Tfrm_CloudSetup* CreateCloudSetupPage(QWidget* owner);

}  // namespace harrowport::cloud
