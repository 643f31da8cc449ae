// The sorted dictionary of the cloud backup: unique text keys (compared byte
// by byte, so letter case counts and a prefix sorts first) mapped to one
// pointer-sized datum each, found by binary search. Clear can hand every
// datum to a release callback; destruction does not. Not for concurrent use.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cloudstore {

struct TStrOrderListNode {
    std::string name;
    void* data = nullptr;
};

class TStrOrderList {
public:
    using Node = TStrOrderListNode;
    using FreeCallback = std::function<void(void*)>;

    TStrOrderList() = default;
    TStrOrderList(const TStrOrderList&) = delete;
    TStrOrderList& operator=(const TStrOrderList&) = delete;

    size_t Count() const { return nodes_.size(); }
    // The node at a position in key order (0-based); the previous and next
    // nodes are the neighbouring positions.
    const Node& Items(size_t index) const { return nodes_.at(index); }
    bool Find(std::string_view key) const;
    // The node with exactly that key, or nullptr.
    const Node* FindNode(std::string_view key) const;
    Node* FindNode(std::string_view key);
    // False, with nothing changed, when the key exists.
    bool Add(std::string_view key, void* data);
    bool Delete(std::string_view key);
    // Removes every node, first to last, handing each datum to OnFree first.
    void Clear();
    void SetOnFree(FreeCallback callback) { onFree_ = std::move(callback); }

private:
    // Where key is (found) or the position it belongs at.
    size_t Search(std::string_view key, bool& found) const;

    std::vector<Node> nodes_;
    FreeCallback onFree_;
};

}  // namespace cloudstore
