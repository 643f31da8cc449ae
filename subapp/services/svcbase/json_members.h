// The top-level members of a JSON answer of the tax services, read in one
// pass without a document: an answer carries its document as megabytes of
// Base64 beside a few short members.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/winsys/json_scan.h"

namespace svcbase {

class TJsonMembers {
public:
    // Reads the text (which must outlive the object); false when it is not a
    // JSON object.
    bool Read(std::string_view text);
    bool IsObject() const { return object_; }
    // A member as text: a string as it is, any other value as its JSON text,
    // an absent member or null the empty text.
    std::string Text(std::string_view name) const;

private:
    bool object_ = false;
    std::vector<winsys::JsonMember> members_;
};

}  // namespace svcbase
