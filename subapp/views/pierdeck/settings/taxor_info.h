// The tax handler's save: the operator manager's record and its mirror, the
// portal's tax-handler user, which follows only a record that passed the
// manager's verification and was saved.
#pragma once
#include <string>

#include "contracts/services/czy_manager.h"

namespace pierdeck::settings {

struct TaxorInput {
    std::string name, mobile, phone, job, address;   // trimmed
};

enum class TaxorField { None, Name, Mobile, Job };

struct TaxorSave {
    std::string message;   // empty: nothing to tell (no change)
    TaxorField focus = TaxorField::None;
    bool saved = false;
    bool portalUpdated = false;
};

TaxorSave SaveTaxor(svc::ICZYManager* czy, const TaxorInput& in);

}  // namespace pierdeck::settings
