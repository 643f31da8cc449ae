// JSON texts checked, read for their top-level members and shortened for a
// log in one pass, without a document in memory: the requests and answers
// of the tax services carry megabytes of Base64 that a parse would copy
// into a tree only to look at a few short members.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace winsys {

// A member of an object: its name decoded, its value's text as it stands
// (a string with its quotes).
struct JsonMember {
    std::string name;
    std::string_view raw;
};

// The members of the text's top-level object, in their order; false when the
// text is not JSON (RFC 8259: UTF-8, blanks around it, a leading byte-order
// mark skipped, as a strict parser takes it) or not an object.
bool JsonTopMembers(std::string_view text, std::vector<JsonMember>& members);

// The raw member of that name among the members (the last one of several);
// empty when there is none.
std::string_view JsonFindMember(const std::vector<JsonMember>& members, std::string_view name);

// A string's raw text (with its quotes, as JsonTopMembers gives it) decoded;
// the empty text for anything else.
std::string JsonStringValue(std::string_view raw);
inline bool JsonIsString(std::string_view raw) { return !raw.empty() && raw.front() == '"'; }

// The text with the value of every member named in secretKeys (any case, at
// any depth) as "******" and every string longer than longest bytes as a
// string giving its length ("(N字节)"), the rest as it stands. A text that is
// not JSON comes back cut to longest bytes with its length after it.
std::string JsonLogForm(std::string_view text, const std::vector<std::string>& secretKeys, size_t longest);

}  // namespace winsys
