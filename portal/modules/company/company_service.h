// The company service behind the export "NewCompanyMgrService"; its
// interfaces are contracts/portal/company_intf.h.
#pragma once
#include "contracts/portal/company_intf.h"
#include "contracts/values/data_vo.h"
#include "portal/modules/company/company_tax_records.h"

namespace keelhub {

using portal::ICompanyInterface;
using portal::ICompanyUserInterface;
using portal::NewCompanyMgrServiceFn;

// A new service object with one reference for the caller (who releases it).
ICompanyInterface* NewCompanyMgrService();

}  // namespace keelhub
