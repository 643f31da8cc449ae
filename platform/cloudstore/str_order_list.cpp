#include "platform/cloudstore/str_order_list.h"

#include <algorithm>

namespace cloudstore {

size_t TStrOrderList::Search(std::string_view key, bool& found) const {
    // std::string_view compares bytes as unsigned characters, the order the
    // keys were always kept in.
    auto it = std::lower_bound(nodes_.begin(), nodes_.end(), key,
                               [](const Node& n, std::string_view k) { return std::string_view(n.name) < k; });
    found = it != nodes_.end() && it->name == key;
    return static_cast<size_t>(it - nodes_.begin());
}

bool TStrOrderList::Find(std::string_view key) const { return FindNode(key) != nullptr; }

const TStrOrderList::Node* TStrOrderList::FindNode(std::string_view key) const {
    bool found = false;
    size_t at = Search(key, found);
    return found ? &nodes_[at] : nullptr;
}

TStrOrderList::Node* TStrOrderList::FindNode(std::string_view key) {
    bool found = false;
    size_t at = Search(key, found);
    return found ? &nodes_[at] : nullptr;
}

bool TStrOrderList::Add(std::string_view key, void* data) {
    bool found = false;
    size_t at = Search(key, found);
    if (found) return false;
    nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(at), Node{std::string(key), data});
    return true;
}

bool TStrOrderList::Delete(std::string_view key) {
    bool found = false;
    size_t at = Search(key, found);
    if (!found) return false;
    nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

void TStrOrderList::Clear() {
    // Taken out first, so a callback that looks at the list sees it empty.
    std::vector<Node> nodes;
    nodes.swap(nodes_);
    if (onFree_)
        for (const auto& n : nodes) onFree_(n.data);
}

}  // namespace cloudstore
