// The online filing account (DZBSZH) after a tax number change: the part
// of the stored account that follows the tax number, and the rule the new
// account must meet.
#pragma once
#include <string>

namespace pierdeck {

// From the first "-" to the end ("-" included); empty when there is none.
std::string WsbsSuffix(const std::string& dzbszh);
// Empty when the account may be stored; otherwise the message to show.
std::string CheckWsbsAccount(const std::string& account);

}  // namespace pierdeck
