// Operations of the withholding-system manager that this build does not
// carry (business start, companion tools): each fails with 1000001 and a clear text.
#include "subapp/services/helmforge/dkdj_manager.h"

namespace helmforge {

int TDKDJManager::InitDKDJBusinessInfo(int, svc::IProgressView*) {
    return Frame("InitDKDJBusinessInfo", -1, [&] { NotProvided(Err(), "业务信息初始化"); return -1; });
}

int TDKDJManager::ChangeSDYF(const std::string&, const std::string&) {
    return Frame("ChangeSDYF", -1, [&] { NotProvided(Err(), "切换所得月份"); return -1; });
}

void TDKDJManager::GetZQXX(int, const std::string&, std::string&) {
    Frame("GetZQXX", false, [&] { NotProvided(Err(), "申报期限查询"); return false; });
}

bool TDKDJManager::CanShowTavrinShade(bool) {
    return Frame("CanShowTavrinShade", false, [&] { NotProvided(Err(), "伴侣程序遮罩"); return false; });
}

void TDKDJManager::SetTavrinFuncParams(std::string&) {
    Frame("SetTavrinFuncParams", false, [&] { NotProvided(Err(), "伴侣程序启动参数"); return false; });
}

void TDKDJManager::ExecuteGSFuWuZhongXin(bool) {
    Frame("ExecuteGSFuWuZhongXin", false, [&] { NotProvided(Err(), "服务中心工具"); return false; });
}

}  // namespace helmforge
