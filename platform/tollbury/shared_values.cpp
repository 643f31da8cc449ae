// Shared values of the service factory: an ordered name=value list, names
// compared ignoring letter case, through which modules hand values over.
#include "platform/tollbury/shared_values.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/tollbury/named_entries.h"
#include "platform/tollbury/object.h"

namespace tollbury {
namespace {

// Keeps the values in a vector in the order they were added. Each public method locks the mutex
// for its own duration, so a sequence such as Count followed by ValueAt can see changes by another
// thread in between. The private helpers take no lock and expect it to be held. Unknown names and
// positions out of range read as empty text.
class SharedValues final : public Object<svc::ISharedValues> {
public:
    int Count() override { std::lock_guard l(m_); return static_cast<int>(items_.size()); }
    int IndexOfName(const std::string& name) override { std::lock_guard l(m_); return Index(name); }
    std::string NameAt(int i) override {
        std::lock_guard l(m_);
        return InRange(i) ? items_[i].first : std::string();
    }
    std::string ValueAt(int i) override {
        std::lock_guard l(m_);
        return InRange(i) ? items_[i].second : std::string();
    }
    void Delete(int i) override {
        std::lock_guard l(m_);
        if (InRange(i)) items_.erase(items_.begin() + i);
    }
    void Remove(const std::string& name) override {
        std::lock_guard l(m_);
        // Add can store a name several times, so the search starts again after each erase until
        // none is left.
        for (int i = Index(name); i >= 0; i = Index(name)) items_.erase(items_.begin() + i);
    }
    void Add(const std::string& name, const std::string& value) override {
        std::lock_guard l(m_);
        // Appends without looking for the name; with duplicates, Value and SetValue work on the
        // earliest entry.
        items_.emplace_back(name, value);
    }
    std::string Value(const std::string& name) override {
        std::lock_guard l(m_);
        int i = Index(name);
        return i < 0 ? std::string() : items_[i].second;
    }
    void SetValue(const std::string& name, const std::string& value) override {
        std::lock_guard l(m_);
        int i = Index(name);
        if (i < 0) items_.emplace_back(name, value);
        else items_[i].second = value;
    }

private:
    // The qualifier is needed because the member's own name hides the template.
    bool InRange(int i) const { return tollbury::InRange(items_, i); }
    int Index(const std::string& name) const { return tollbury::IndexOfName(items_, name); }
    std::mutex m_;
    std::vector<std::pair<std::string, std::string>> items_;
};

}  // namespace

svc::Ref<svc::ISharedValues> NewSharedValues() { return Make<SharedValues, svc::ISharedValues>(); }

}  // namespace tollbury
