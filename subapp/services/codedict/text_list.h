// A list of texts with a hash index whose keys ignore ASCII letter case:
// the code, name and short-name columns of a dictionary, looked up for every
// grid cell. Duplicates are kept; a lookup finds the first.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace codedict {

class TextList {
public:
    void Add(std::string text);
    void Set(size_t index, std::string text);
    void Clear();
    int IndexOf(std::string_view text) const;  // -1 when absent
    size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const std::string& operator[](size_t i) const { return items_[i]; }
    const std::vector<std::string>& Items() const { return items_; }
    // Every entry followed by CR LF.
    std::string Text() const;

private:
    static std::string Key(std::string_view s);
    void Rebuild() const;
    std::vector<std::string> items_;
    mutable std::unordered_map<std::string, int> index_;
    mutable bool dirty_ = false;
};

// Lines of a text (CR LF, LF or CR), without the breaks; a final break adds
// no empty line.
std::vector<std::string> SplitLines(std::string_view text);
// Entries joined, each followed by CR LF.
std::string JoinLines(const std::vector<std::string>& items);

}  // namespace codedict
