// Exports of the bulletin module (module code 01001): ImportBulletinMeaage
// fills the shell's notice form with the notices, PopupBulletin with the
// notices or, with "RecNew" = "1" in the buffer, only the unread ones. Each
// answers false with "ResultMsgStr" in the buffer when it cannot.
#include <cstdint>
#include <cstring>
#include <string>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "portal/modules/bulletin/bulletin_list.h"

namespace {

bool BulletinCall(void* form, char** buffer, bool onlyNew) {
    std::string error;
    if (keelhub::PutBulletinsOnForm(form, onlyNew, error)) return true;
    if (buffer && *buffer) {
        // The shell's buffer holds the agreed 5,120 bytes; a reason that does
        // not fit is left out.
        const std::string answer = portal::SetFuncParamsValue({}, "ResultMsgStr", error);
        if (answer.size() < portal::kExportBufferSize) std::memcpy(*buffer, answer.c_str(), answer.size() + 1);
    }
    return false;
}

}  // namespace

CORVANE_EXPORT bool ImportBulletinMeaage(uint32_t, void* bulletinForm, char** buffer) {
    return BulletinCall(bulletinForm, buffer, false);
}

CORVANE_EXPORT bool PopupBulletin(uint32_t, void* bulletinForm, char** buffer) {
    const bool onlyNew = buffer && *buffer && portal::GetFuncParamsValue(*buffer, "RecNew") == "1";
    return BulletinCall(bulletinForm, buffer, onlyNew);
}
