// The logic of the operator exports other modules call without a window of
// their own: adding and editing through the dialog, deleting by code and
// listing every operator.
#pragma once
#include <string>

#include "portal/modules/login/operator_info.h"

namespace keelhub {

// record: 2,368 bytes. Starts from an empty record; on OK the record holds
// the new operator, on Cancel it is empty again.
bool AddOperatorRun(TOperatorInfo* record);
bool EditOperatorRun(TOperatorInfo* record);
// True only when the operator was deleted; the logged-in operator and a
// super administrator are never deleted.
bool DelOperatorRun(const std::string& code);
bool GetOperatorListRun(TOperatorInfoList* list);

}  // namespace keelhub
