// Operations of the withholding-system manager that this build does not
// carry (deleting a month's declaration, to-do list): each fails with
// 1000001 and a clear text.
#include "subapp/services/helmforge/dkdj_manager.h"

namespace helmforge {

int TDKDJManager::DelDeclareDatas(svc::IDeclareInfo*, int, svc::IProgressView*) {
    return Frame("DelDeclareDatas", -1, [&] { NotProvided(Err(), "删除申报数据"); return -1; });
}

void TDKDJManager::BuildToDoListJson() {
    Frame("BuildToDoListJson", false, [&] { NotProvided(Err(), "待办事项"); return false; });
}

}  // namespace helmforge
