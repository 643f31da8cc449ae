// Lookups shared by the library's lists of named entries (name/value pairs
// in a vector): positions in range, and the first entry of a name, names
// compared ignoring letter case.
#pragma once
#include <string_view>

#include "platform/winsys/text.h"

namespace tollbury {

template <class Entries>
bool InRange(const Entries& entries, int i) {
    return i >= 0 && static_cast<size_t>(i) < entries.size();
}

// -1 when no entry carries the name.
template <class Entries>
int IndexOfName(const Entries& entries, std::string_view name) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (winsys::SameText(entries[i].first, name)) return static_cast<int>(i);
    return -1;
}

}  // namespace tollbury
