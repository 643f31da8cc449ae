// The operator exports' logic (see operator_admin.h).
#include "portal/modules/admin/operator_admin.h"

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "portal/modules/admin/admin_common.h"
#include "portal/modules/admin/operator_dialog.h"

namespace keelhub {

bool AddOperatorRun(TOperatorInfo* record) {
    if (!record) return false;
    ClearRecord(*record);
    return ShowOperatorAddDialog(*record);
}

bool EditOperatorRun(TOperatorInfo* record) { return record && ShowOperatorEditDialog(*record); }

bool DelOperatorRun(const std::string& code) {
    TOperatorMgr operators;
    TOperatorInfo record;
    ClearRecord(record);
    if (!operators.GetOperatorInfo(code, record)) {
        basalt::InfoMsgBox("找不到操作员[" + code + "]。");
        return false;
    }
    if (code == AdminUser("CZY_DM")) {
        basalt::InforMsgA(104011, "", "", 0);
        return false;
    }
    if (record.role.JS_DM.Get() == "0") {
        basalt::InforMsgA(104012, "", "", 0);
        return false;
    }
    std::string message;
    if (!operators.DelOperator(code, record.person.userID.Get(), message)) {
        basalt::InforMsgA(104015, "", std::string("70018508\x01") + code, 0);
        return false;
    }
    basalt::InforMsgA(104014, "", code, 0);
    return true;
}

bool GetOperatorListRun(TOperatorInfoList* list) {
    if (!list) return false;
    return TOperatorMgr().GetOperatorInfoList(*list);
}

}  // namespace keelhub
