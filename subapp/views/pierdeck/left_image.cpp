// Opening the left bottom picture's page.
#include "subapp/views/pierdeck/left_image.h"

#include "platform/winsys/ini_file.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_module.h"

namespace pierdeck {

bool IsWebAddress(const std::string& url) {
    const std::string lower = winsys::AsciiLower(url);
    return (lower.rfind("http://", 0) == 0 && lower.size() > 7) || (lower.rfind("https://", 0) == 0 && lower.size() > 8);
}

bool OpenLeftImageUrl(const std::string& iniFile) {
    const std::string url = winsys::Trim(winsys::IniFile(iniFile).ReadString("SysConfig", "LeftImageUrl", ""));
    if (url.empty()) return false;
    if (!IsWebAddress(url)) {
        svcbase::LogMessage("LeftBottomImageClick: 不是网页地址，未打开：" + url);
        return false;
    }
    std::string error;
    if (winsys::ShellExecute("", url, "", "", &error) < 0) {
        svcbase::LogMessage("LeftBottomImageClick: " + error);
        return false;
    }
    return true;
}

}  // namespace pierdeck
