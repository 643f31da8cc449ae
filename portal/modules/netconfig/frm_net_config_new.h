// The dialog "网络参数设置": the portal's update server, the proxy and how it
// is used, the cooperation client of a cooperative installation, and the
// host's data restore. Modal from the application, or placed borderless in
// a parent control.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <string>

#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/netconfig/net_panels.h"

namespace keelhub {

class Tfrm_NetConfignew : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_NetConfignew(QWidget* owner = nullptr);

    QTabWidget* pc;
    TUpdateServerPanel* tsNetSet;
    TProxyPanel* tsProxySet;
    QWidget* tsXZ;
    QWidget* tsDataRestore;
    QComboBox* UpdateServer;
    QLineEdit* UpdatePort;
    QPushButton* BtnTestUpdate;
    QCheckBox* chkUseProxy;
    QComboBox* cbxProxySvrType;
    QLineEdit* edtProxySvrAddress;
    QLineEdit* edtProxySvrPort;
    QComboBox* cbx_proxyusetype;
    QCheckBox* chkProxyUserValidate;
    QLineEdit* edtProxyUserName;
    QLineEdit* edtProxyUserPwd;
    QPushButton* BtnTestProxy;
    QWidget* pnlProxy;
    QLineEdit* edtHostIP;
    QPushButton* btnXZCreate;
    QLabel* imgKHJMsg;
    QLabel* lblKHJMsg;
    QPushButton* BtnSave;
    QPushButton* btnRestoreData;

    void FormCreate();
    void FormShow();
    void cbxProxySvrTypeChange() { tsProxySet->EnableProxyControls(); }
    void BtnTestUpdateClick();
    void BtnTestProxyClick();
    void BtnSaveClick();
    void btnXZCreateClick();
    void btnRestoreDataClick();
    void pcChange();

    const std::string& ServerAction() const { return tsNetSet->ServerAction(); }
    bool RestartWanted() const { return restart_; }
    // The last status line kind (0 done, 1 failed, 2 working).
    int StatusKind() const { return statusKind_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool RunCheck(bool update, bool proxy);
    void ConnectionTest(bool update);
    void SetStatus(const QString& text, int kind);
    void FocusField(TNetCheckFailure::Field field);

    bool restart_ = false;
    int statusKind_ = -1;
};

// The modal dialog owned by the application; true when it was saved.
bool ShowNetConfigNewDialog();
// The dialog placed in the parent control: borderless, filling it, shown.
bool ShowNetConfigNewInParent(QWidget* parent);

}  // namespace keelhub
