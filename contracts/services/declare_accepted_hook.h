// IDeclareAcceptedHook: what runs after a declaration of a month was
// accepted (the insurance platform uploads of the tax module). The global
// services look it up by GUID once the feedback has marked the record
// accepted; its failure never changes the declaration.
#pragma once
#include <string>

#include "contracts/services/interface.h"

namespace svc {

class IDeclareAcceptedHook : public virtual IInterface {
public:
    static constexpr const char* kIID = "{C9D4AB76-711E-4C22-A49A-E1CB46F04C93}";
    // The accepted record's company, month, report kind and declaration time
    // ("yyyy-MM-dd HH:mm:ss"). 0 when everything due was sent; -1 with why.
    virtual int AfterDeclareAccepted(int kjywrid, const std::string& sdyf, const std::string& bblb,
                                     const std::string& sbsj, std::string& message) = 0;
};

}  // namespace svc
