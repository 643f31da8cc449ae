// The dialog "数据库参数设置": the database connections of the portal and of
// every enabled sub-application in a tree; the portal's database can be
// moved between this computer's file and a server, the data source,
// database, user and password of a server connection can be edited (and of
// a "MYSQL" one its CA certificate file and time-out), and the confirm
// stores the edits into the applications' connection files once the server
// connections answer.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/netconfig/db_config.h"

namespace keelhub {

class Tfrm_DBConfig : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_DBConfig(QWidget* owner = nullptr);

    QTreeWidget* tv;
    QLineEdit* edtname;
    QLineEdit* edttype;
    // In place of edttype where the connection may be moved between its
    // file and a server: "SQLITE3" (this computer) or "MYSQL" (a server).
    QComboBox* cbxtype;
    QCheckBox* cbxuse;
    QLabel* lblDBName;
    QLineEdit* edtdbname;
    QLabel* lblIP;
    QLineEdit* edtip;
    QLabel* lblPort;
    QLineEdit* edtport;
    QLabel* lblUser;
    QLineEdit* edtuser;
    QLabel* lblPass;
    QLineEdit* edtpass;
    // A server's trusted certificates (SSL_CA), typed or chosen with btnca,
    // and the seconds an answer may take (TIMEOUT).
    QLabel* lblCA;
    QLineEdit* edtca;
    QPushButton* btnca;
    QLabel* lblTimeout;
    QLineEdit* edttimeout;
    QPushButton* BtnSave;
    QPushButton* BtnClose;

    // The test of a server connection before it is stored; the dialog uses
    // TestDBServerConnection, tests put their own in its place.
    TDBServerTest ServerTest = TestDBServerConnection;

    void tvClick();
    void edtdbnameExit(QLineEdit* box);
    void BtnSaveClick();
    void btncaClick();

    const TDBModifyList& Modifications() const { return modifications_; }
    const std::vector<TDBAppRecord>& Records() const { return records_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ShowConnection(const TDBConnection* c);
    void cbxtypeChange();
    // The value as edited, else as stored.
    std::string Shown(const TDBConnection& c, const std::string& key) const;
    void ShowBox(QLabel* label, QLineEdit* box, const char* key, int row);
    std::vector<QLineEdit*> Boxes() const;

    std::vector<TDBAppRecord> records_;
    int record_ = -1;       // the current record
    int connection_ = -1;   // the current connection of it
    TDBModifyList modifications_;
};

// The modal dialog owned by the application; true when edits were stored.
bool ShowDBConfigDialog();

}  // namespace keelhub
