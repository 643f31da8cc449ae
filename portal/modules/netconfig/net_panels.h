// The update-server and proxy pages both network settings forms show: the
// controls, loading them from the stored settings, the proxy's enabling
// rules and reading the controls back.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <string>

#include "portal/modules/netconfig/net_config.h"

namespace keelhub {

class TUpdateServerPanel : public QWidget {
    Q_OBJECT
public:
    explicit TUpdateServerPanel(QWidget* parent);
    QComboBox* UpdateServer;
    QLineEdit* UpdatePort;
    QPushButton* BtnTestUpdate;

    // The servers of the main communication file; the last one chosen.
    void Load();
    void UpdateServerChange();
    bool ReadOnly() const { return readOnly_; }
    bool Found() const { return servers_.found; }
    const std::string& ServerAction() const { return serverAction_; }

private:
    TUpdateServers servers_;
    bool readOnly_ = true;
    std::string serverAction_;
};

class TProxyPanel : public QWidget {
    Q_OBJECT
public:
    explicit TProxyPanel(QWidget* parent);
    QCheckBox* chkUseProxy;
    QWidget* pnlProxy;
    QComboBox* cbxProxySvrType;
    QLineEdit* edtProxySvrAddress;
    QLineEdit* edtProxySvrPort;
    QComboBox* cbx_proxyusetype;
    QCheckBox* chkProxyUserValidate;
    QLineEdit* edtProxyUserName;
    QLineEdit* edtProxyUserPwd;
    QPushButton* BtnTestProxy;

    // The stored use type and its proxy, the use-type texts given ("|").
    void Load(const std::string& useTypeTexts);
    void ShowProxy(const netkit::TProxyInfor& proxy);
    void EnableProxyControls();
    void chkProxyUserValidateClick();
    TProxyControls Controls() const;
    int UseType() const { return cbx_proxyusetype->currentIndex(); }
    // The box a failed check names; null for the update-server fields.
    QWidget* FieldOf(TNetCheckFailure::Field field) const;

private:
    int shownType_ = 0;  // the proxy type the boxes were last filled for
};

}  // namespace keelhub
