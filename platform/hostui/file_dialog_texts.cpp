// The Chinese texts of the file dialogs' file list.
#include "platform/hostui/file_dialog_texts.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace hostui {
namespace {

// The file list's columns as QFileSystemModel gives them.
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

class TChineseFileListTexts final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && (index.column() == kTypeColumn || index.column() == kDateColumn)) {
            if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel())) {
                const QFileInfo info = files->fileInfo(mapToSource(index));
                if (index.column() == kDateColumn) {
                    const QDateTime when = info.lastModified();
                    if (when.isValid()) return chinese_.toString(when, QStringLiteral("yyyy/MM/dd HH:mm"));
                } else if (info.isDir()) {
                    return QStringLiteral("文件夹");
                } else if (info.isFile()) {
                    const QString suffix = info.suffix();
                    return suffix.isEmpty() ? QStringLiteral("文件") : suffix.toUpper() + QStringLiteral(" 文件");
                }
            }
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    QLocale chinese_{QLocale::Chinese, QLocale::China};
};

// Gives each file dialog the proxy as it first shows (before it is drawn).
class TFileDialogWatcher final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            // A dialog the host draws itself takes no proxy and is left alone.
            if (auto* dialog = qobject_cast<QFileDialog*>(watched); dialog && !dialog->proxyModel())
                dialog->setProxyModel(NewChineseFileListTexts(dialog));
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

QAbstractProxyModel* NewChineseFileListTexts(QObject* parent) { return new TChineseFileListTexts(parent); }

void InstallChineseFileDialogs() {
    static TFileDialogWatcher* watcher = nullptr;
    if (watcher || !QCoreApplication::instance()) return;
    watcher = new TFileDialogWatcher(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

}  // namespace hostui
