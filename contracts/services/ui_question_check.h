// IUIQuestionCheck: a question of the user-interface service with a check
// box under it ("后续人员执行相同操作。" for instance). Asked for through the
// service's QueryInterface; a host without it asks the plain question.
#pragma once
#include <string>

#include "contracts/services/interface.h"

namespace svc {

class IUIQuestionCheck : public virtual IInterface {
public:
    static constexpr const char* kIID = "{9ED60DE0-0AC1-4B78-ACB8-7985702708D5}";
    // The buttons of the option as ShowQuestion, answering kAnswer*; ticked
    // holds the box's state on entry and whether the user left it ticked.
    virtual int ShowQuestionWithCheck(const std::string& text, int option, bool& ticked,
                                      const std::string& checkCaption) = 0;
};

}  // namespace svc
