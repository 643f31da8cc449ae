// Hash-indexed text list of the dictionaries and line helpers.
#include "subapp/services/codedict/text_list.h"

#include "platform/winsys/text.h"

namespace codedict {

// Keeps texts in order beside a hash map from lower-cased text to position. Appending keeps the
// map current, while replacing an entry only marks it stale, and the next lookup rebuilds it. A
// const lookup may therefore write to the map.
std::string TextList::Key(std::string_view s) { return winsys::AsciiLower(s); }

void TextList::Add(std::string text) {
    // emplace leaves an existing key alone, so after "A" and "a" both spellings find 0. A stale
    // index is skipped, since Rebuild will cover the new entry.
    if (!dirty_) index_.emplace(Key(text), static_cast<int>(items_.size()));
    items_.push_back(std::move(text));
}

void TextList::Set(size_t index, std::string text) {
    if (index >= items_.size()) return;
    items_[index] = std::move(text);
    dirty_ = true;
}

void TextList::Clear() {
    items_.clear();
    index_.clear();
    dirty_ = false;
}

void TextList::Rebuild() const {
    index_.clear();
    for (size_t i = 0; i < items_.size(); ++i) index_.emplace(Key(items_[i]), static_cast<int>(i));
    dirty_ = false;
}

int TextList::IndexOf(std::string_view text) const {
    if (dirty_) Rebuild();
    auto it = index_.find(Key(text));
    return it == index_.end() ? -1 : it->second;
}

std::string TextList::Text() const { return JoinLines(items_); }

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out.emplace_back(text.substr(start, i - start));
            // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) out.emplace_back(text.substr(start));
    return out;
}

std::string JoinLines(const std::vector<std::string>& items) {
    std::string s;
    for (const auto& i : items) {
        s += i;
        s += "\r\n";
    }
    return s;
}

}  // namespace codedict
