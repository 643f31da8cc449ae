// The folder chooser on Qt's own file dialog, so that it looks the same on
// every desktop and answers exactly the folder the dialog accepted.
#include "platform/hostui/folder_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>
#include <utility>

namespace hostui {
namespace {

QString CleanFolder(const QString& path) { return QDir::cleanPath(QDir(path).absolutePath()); }

bool InsideFolder(const QString& path, const QString& root) {
    const QString p = CleanFolder(path), r = CleanFolder(root);
    return p == r || p.startsWith(r.endsWith('/') ? r : r + '/');
}

// A choice outside the root (typed, or reached by a path) is not accepted:
// the dialog goes back to the root and stays open.
class FolderDialog final : public QFileDialog {
public:
    FolderDialog(QWidget* parent, const QString& title, QString root)
        : QFileDialog(parent, title), root_(std::move(root)) {}
    void accept() override {
        const QStringList files = selectedFiles();
        if (!root_.isEmpty() && !files.isEmpty() && !InsideFolder(files.first(), root_)) {
            setDirectory(root_);
            return;
        }
        QFileDialog::accept();
    }

private:
    QString root_;
};

}  // namespace

bool ChooseFolder(const QString& title, const QString& root, QString& folder) {
    const bool rooted = !root.isEmpty() && QFileInfo(root).isDir();
    const QString top = rooted ? CleanFolder(root) : QString();
    FolderDialog dlg(QApplication::activeWindow(), title, top);
    dlg.setObjectName(QStringLiteral("SelectFolderDialog"));
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dlg.setWindowModality(Qt::ApplicationModal);
    if (rooted) {
        dlg.setDirectory(top);
        dlg.setSidebarUrls({QUrl::fromLocalFile(top)});
        // The tree starts at the root: climbing above it goes back there.
        QObject::connect(&dlg, &QFileDialog::directoryEntered, &dlg, [&dlg, top](const QString& d) {
            if (!InsideFolder(d, top)) dlg.setDirectory(top);
        });
    }
    const QString given = folder.isEmpty() ? QString() : CleanFolder(folder);
    if (!given.isEmpty() && QFileInfo(given).isDir() && (!rooted || InsideFolder(given, top))) {
        const QString parent = QFileInfo(given).absolutePath();
        if (given == top || parent == given) {
            dlg.setDirectory(given);   // shown from inside: nothing above it to offer
        } else {
            dlg.setDirectory(parent);
            dlg.selectFile(given);
        }
    }
    // What the dialog accepted, however it was picked: a row of the list,
    // a name typed into the name field, or the folder shown.
    QString accepted;
    QObject::connect(&dlg, &QFileDialog::fileSelected, &dlg, [&accepted](const QString& f) { accepted = f; });
    if (dlg.exec() != QDialog::Accepted || accepted.isEmpty()) return false;
    const QString path = CleanFolder(accepted);
    if (!QFileInfo(path).isDir() || (rooted && !InsideFolder(path, top))) return false;
    folder = path;
    return true;
}

}  // namespace hostui
