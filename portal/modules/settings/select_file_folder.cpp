// The folder picker dialog over a file-system model that lists folders only.
#include "portal/modules/settings/select_file_folder.h"

#include <QFileSystemModel>
#include <QHeaderView>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/settings/db_backup.h"

namespace keelhub {

Tfrm_SelectFileFolder::Tfrm_SelectFileFolder(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_SelectFileFolder"));
    SetClientSize(351, 290);
    RealignBody();
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QString());
    stvLocalDisk = new QTreeView(pnl_client);
    stvLocalDisk->setObjectName(QStringLiteral("stvLocalDisk"));
    stvLocalDisk->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c) stvLocalDisk->hideColumn(c);
    stvLocalDisk->header()->hide();
    stvLocalDisk->setGeometry(8, 8, pnl_client->width() - 16, pnl_client->height() - 52);
    pnlFilePath = new kit::TPlovaPanel(pnl_client);
    pnlFilePath->setObjectName(QStringLiteral("pnlFilePath"));
    pnlFilePath->setGeometry(8, pnl_client->height() - 40, pnl_client->width() - 16, 32);
    lblFilePath = new QLabel(QStringLiteral("选定的目录："), pnlFilePath);
    lblFilePath->setGeometry(0, 6, 80, 20);
    edtFilePath = new lumaskin::TLumaskinEdit(pnlFilePath);
    edtFilePath->setObjectName(QStringLiteral("edtFilePath"));
    edtFilePath->setReadOnly(true);
    edtFilePath->setGeometry(82, 4, pnlFilePath->width() - 82, 24);
    sBtnOK = new lumaskin::TModalSpeedButton(pnl_bottom);
    sBtnOK->setObjectName(QStringLiteral("sBtnOK"));
    sBtnOK->setText(QStringLiteral("确定"));
    sBtnOK->setGeometry(pnl_bottom->width() - 90, 11, 70, 30);
    sBtnOK->setEnabled(false);
    connect(sBtnOK, &QPushButton::clicked, this, [this] { sBtnOKClick(); });
    connect(stvLocalDisk->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { stvLocalDiskChange(); });
}

void Tfrm_SelectFileFolder::SelectFolder(const std::string& folder) {
    QModelIndex i = model_->index(QString::fromStdString(folder));
    if (!i.isValid()) return;
    stvLocalDisk->setCurrentIndex(i);
    stvLocalDisk->scrollTo(i);
    stvLocalDiskChange();
}

std::string Tfrm_SelectFileFolder::SelectedFolder() const {
    QModelIndex i = stvLocalDisk->currentIndex();
    if (!i.isValid()) return {};
    std::string p = model_->filePath(i).toStdString();
    return p.empty() ? p : winsys::IncludeTrailingSlash(p);
}

void Tfrm_SelectFileFolder::stvLocalDiskChange() {
    std::string p = SelectedFolder();
    // A real folder on a file system that can take a backup.
    bool ok = !p.empty() && p[0] == '/' && winsys::DirectoryExists(p) && MDiskFree(p) > 0;
    sBtnOK->setEnabled(ok);
    edtFilePath->setText(ok ? QString::fromStdString(p) : QString());
}

void Tfrm_SelectFileFolder::sBtnOKClick() { accept(); }

bool SelectFileFolder(const std::string& title, const std::string& start, int mode, std::string& folder) {
    auto* dlg = kit::Tfrm_CustomDlgNew::Create<Tfrm_SelectFileFolder>(nullptr);
    dlg->SetSysTitle(title.empty() ? QStringLiteral("选择目录") : QString::fromStdString(title));
    dlg->Mode = mode;
    dlg->pnlFilePath->show();
    std::string s = start.empty() ? std::string() : winsys::ToNativePath(start);
    dlg->edtFilePath->setText(QString::fromStdString(s));
    if (!s.empty()) dlg->SelectFolder(s);
    bool ok = dlg->ShowModal() == QDialog::Accepted;
    folder = dlg->SelectedFolder();
    kit::Tfrm_CustomDlgNew::Destroy(dlg);
    return ok;
}

}  // namespace keelhub
