// The few further values of the running sub-application that some code
// dictionaries read (housing-fund ratio, the agent's registration numbers,
// the report folder), behind a seam of their own that tests replace.
#pragma once
#include <memory>
#include <string>

#include "platform/winsys/money.h"

namespace codedict {

class DictEnvMore {
public:
    virtual ~DictEnvMore() = default;
    // The housing-fund limit ratio of the system configuration (0.12 by default).
    virtual winsys::Currency ZFGJJSXCS();
    // The current withholding agent's tax registration number and its
    // competent tax office code; "" when not set.
    virtual std::string SWDJZH();
    virtual std::string XSJGDM();
    // The sub-application's report folder, with a trailing separator.
    virtual std::string ReportsPath();
};

// The one set by SetEnvMore, else the running sub-application's.
DictEnvMore& EnvMore();
// nullptr puts the default back.
void SetEnvMore(std::shared_ptr<DictEnvMore> env);

}  // namespace codedict
