// The question at start about a portal database server that cannot be
// reached, and its ways on: another try with the same settings, the module
// library's database settings dialog, or the portal's database moved back
// to this computer's file.
#include "portal/shell/app/server_mend.h"

#include <QMessageBox>
#include <QPushButton>
#include <cstdint>
#include <vector>

#include "platform/orvixlib/orvix_config.h"
#include "platform/winsys/module.h"
#include "portal/shell/pubroutines/shell_log.h"

namespace harrowport {
namespace {

winsys::ModuleHandle ModuleLibrary(std::string& error) {
    return winsys::LoadModule(orvix::GetAppPath() + "Modules\\Keelhub.dll", &error, orvix::GetAppPath());
}

// The module library's database settings dialog, shown until it closes;
// false with the reason when it cannot be shown.
bool OpenDatabaseSettings(std::string& error) {
    winsys::ModuleHandle module = ModuleLibrary(error);
    if (!module) return false;
    using TShowFrmDBConfig = bool (*)(winsys::HWND, uint32_t, uint32_t);
    auto show = winsys::GetExportAs<TShowFrmDBConfig>(module, "ShowFrmDBConfig");
    if (!show) {
        error = "模块库没有提供数据库参数设置";
        return false;
    }
    show(0, 0, 0);
    return true;
}

bool UseLocalDatabase(std::string& error) {
    winsys::ModuleHandle module = ModuleLibrary(error);
    if (!module) return false;
    using TUseLocal = bool (*)(char*, int32_t);
    auto use = winsys::GetExportAs<TUseLocal>(module, "UseLocalPortalDatabase");
    if (!use) {
        error = "模块库没有提供改用本机数据库";
        return false;
    }
    std::vector<char> reason(1024, '\0');
    if (use(reason.data(), static_cast<int32_t>(reason.size()))) return true;
    error = reason.data();
    return false;
}

}  // namespace

bool MendServerConnectionAtStart(const std::string& reason) {
    for (;;) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("数据库服务器连接失败"),
                        QString::fromStdString("门户数据库连接失败：\n" + reason +
                                               "\n\n服务器恢复后请按“重试”；也可以在“数据库参数设置”中修改数据库服务器"
                                               "的设置（每台计算机在本机输入服务器的密码），或改用本机数据库。"));
        QPushButton* retry = box.addButton(QStringLiteral("重试"), QMessageBox::AcceptRole);
        QPushButton* settings = box.addButton(QStringLiteral("数据库参数设置"), QMessageBox::ActionRole);
        QPushButton* local = box.addButton(QStringLiteral("改用本机数据库"), QMessageBox::DestructiveRole);
        box.addButton(QStringLiteral("退出"), QMessageBox::RejectRole);
        box.setDefaultButton(retry);
        box.exec();
        std::string error;
        if (box.clickedButton() == retry) {
            return true;
        } else if (box.clickedButton() == settings) {
            // However the dialog closed, the settings as they now stand are
            // tried: a server back meanwhile lets the start go on.
            if (OpenDatabaseSettings(error)) return true;
        } else if (box.clickedButton() == local) {
            if (UseLocalDatabase(error)) {
                LogDebugText("门户数据库已改用本机数据库");
                return true;
            }
        } else {
            return false;
        }
        if (!error.empty()) {
            LogDebugText("MendServerConnectionAtStart: " + error);
            QMessageBox::warning(nullptr, QStringLiteral("数据库服务器连接失败"), QString::fromStdString(error));
        }
    }
}

}  // namespace harrowport
