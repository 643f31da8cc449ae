// Saving a copy of the user manual.
#include "subapp/views/pierdeck/user_manual.h"

#include <exception>
#include <filesystem>

#include "contracts/services/ui_service.h"
#include "platform/winsys/paths.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/pierdeck/pierdeck_entry.h"

namespace pierdeck {

bool OfferUserManual() {
    try {
        auto ui = globalvars::GetUIService();
        const std::string stored = SubAppFolder() + "Help\\Tessaline用户手册.docx";
        const std::string manual = winsys::ToNativePath(stored);
        if (!winsys::FileExists(manual)) {
            ui->ShowMessage("系统文件丢失，请联系服务提供商：" + manual);
            return false;
        }
        const std::string ext = std::filesystem::path(manual).extension().string();
        std::string target;
        if (!ui->SaveFileDialog("保存", "(*" + ext + ")|*" + ext, ext, target) || target.empty()) return false;
        std::error_code ec;
        if (!std::filesystem::copy_file(manual, target, std::filesystem::copy_options::none, ec)) {
            svcbase::LogMessage("[OperationClick]" + target + " " + ec.message());
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[OperationClick]") + e.what());
        return false;
    }
}

}  // namespace pierdeck
