// The view "网络参数设置" hosted in a page: a tree of the update server, the
// proxy server and the business servers of each sub-application; the
// update-server and proxy pages work as the dialog's, the business page
// edits the address and port of up to four communication entries.
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <array>
#include <string>

#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/netconfig/business_servers.h"
#include "portal/modules/netconfig/net_panels.h"

namespace keelhub {

class Tfrm_NetConfigInner : public kit::Tfrm_CustomEx {
    Q_OBJECT
public:
    explicit Tfrm_NetConfigInner(QWidget* parent = nullptr);

    QPushButton* tbtnSave;
    QPushButton* tbtnClose;
    QTreeWidget* tv;
    QLabel* lblCaption;
    QStackedWidget* pages;
    TUpdateServerPanel* upgradeserver;
    TProxyPanel* proxyserver;
    QWidget* receiveserver;
    QLabel* lblHint;
    std::array<QLabel*, kBusinessRows> lblTip{};
    std::array<QLineEdit*, kBusinessRows> edtaddr{};
    std::array<QLineEdit*, kBusinessRows> edtport{};
    std::array<QPushButton*, kBusinessRows> btnTestCon{};
    std::array<QComboBox*, kBusinessRows> cmbaddr{};

    void FormCreate();
    void tvClick();
    void tbtnSaveClick();
    void tbtnCloseClick();
    // The leave handling of a row's address (field "SERVERIP") or port box.
    void edtaddrExit(int row, bool address);
    void cmbaddrChange(int row);
    void btnTestConClick(int row);
    void BtnTestUpdateClick();
    void BtnTestProxyClick();
    // Asks about unsaved changes; true when the view may close.
    bool FormCloseQuery();

    bool Saved() const { return saved_; }
    const TNetModifyList& Modifications() const { return modifications_; }
    std::string Snapshot() const;
    // "update", "proxy" or "other".
    const std::string& PageKind() const { return kind_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildTree();
    void ShowBusinessPage(QTreeWidgetItem* node);
    void ConnectionTest(bool update);
    bool RunCheck(bool update, bool proxy);
    void SelectNode(const QString& caption);
    std::string CurrentAppCode() const;

    std::string kind_;
    std::string snapshot_;
    bool snapshotTaken_ = false;
    // A page changed since the last save was left for another.
    bool unsaved_ = false;
    bool saved_ = false;
    TNetModifyList modifications_;
    std::vector<TCommuniDisplay> listed_;  // of the business page shown
    std::string shownApp_;
};

// The view inside the parent control (a QWidget of this process), shown;
// without a parent it waits, hidden, for the container that hosts it.
Tfrm_NetConfigInner* ShowNetConfigInner(QWidget* parent);

}  // namespace keelhub
