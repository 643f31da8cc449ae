// The program's file dialogs in Chinese beyond what Qt's own translations
// give: a folder's type reads "文件夹" instead of "Folder", a file's type
// names its extension, and the modification time is written the Chinese way
// instead of in the host's English (Qt's file list writes it in the system
// locale, "C" on most installations).
#pragma once

class QAbstractProxyModel;
class QObject;

namespace hostui {

// Every Qt file dialog the process shows from now on (the program's own and
// those of Qt's static getters) lists its files through the Chinese texts.
// Idempotent.
void InstallChineseFileDialogs();

// The proxy such a dialog lists through; a seam for tests too.
QAbstractProxyModel* NewChineseFileListTexts(QObject* parent);

}  // namespace hostui
