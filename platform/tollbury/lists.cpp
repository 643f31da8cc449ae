// Lists of the service library. The process-wide named class lists live for
// the life of the library; every module that asks for the same number shares
// one list, so a class registered by one module is found by all.
#include "platform/tollbury/lists.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/tollbury/named_entries.h"
#include "platform/tollbury/object.h"

namespace tollbury {
namespace {

// Named lists are used from the UI thread only; the lock guards against a
// stray worker thread corrupting the registry rather than ordering calls.
class NamedClassList final : public Object<svc::INamedClassList> {
public:
    int Count() override { std::lock_guard l(m_); return static_cast<int>(items_.size()); }
    std::string NameAt(int i) override {
        std::lock_guard l(m_);
        return InRange(i) ? items_[i].first : std::string();
    }
    const svc::ClassRef* ClassAt(int i) override {
        std::lock_guard l(m_);
        return InRange(i) ? items_[i].second : nullptr;
    }
    void SetClassAt(int i, const svc::ClassRef* cls) override {
        std::lock_guard l(m_);
        if (InRange(i)) items_[i].second = cls;
    }
    int Add(const std::string& name, const svc::ClassRef* cls) override {
        std::lock_guard l(m_);
        items_.emplace_back(name, cls);
        return static_cast<int>(items_.size()) - 1;
    }
    int IndexOf(const std::string& name) override {
        std::lock_guard l(m_);
        return Index(name);
    }
    void Delete(int i) override {
        std::lock_guard l(m_);
        if (InRange(i)) items_.erase(items_.begin() + i);
    }
    const svc::ClassRef* Find(const std::string& name) override {
        std::lock_guard l(m_);
        int i = Index(name);
        return i < 0 ? nullptr : items_[i].second;
    }
    void Clear() override { std::lock_guard l(m_); items_.clear(); }

private:
    bool InRange(int i) const { return tollbury::InRange(items_, i); }
    int Index(const std::string& name) const { return tollbury::IndexOfName(items_, name); }
    std::recursive_mutex m_;
    std::vector<std::pair<std::string, const svc::ClassRef*>> items_;
};

class StringList final : public Object<svc::IStringList> {
public:
    int Count() override { return static_cast<int>(items_.size()); }
    std::string Get(int i) override { return InRange(i) ? items_[i] : std::string(); }
    int Add(const std::string& t) override {
        items_.push_back(t);
        return static_cast<int>(items_.size()) - 1;
    }
    int IndexOf(const std::string& t) override {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == t) return static_cast<int>(i);
        return -1;
    }
    void Delete(int i) override { if (InRange(i)) items_.erase(items_.begin() + i); }
    void Clear() override { items_.clear(); }

private:
    bool InRange(int i) const { return tollbury::InRange(items_, i); }
    std::vector<std::string> items_;
};

class NamedValueList final : public Object<svc::INamedValueList> {
public:
    int Count() override { return static_cast<int>(items_.size()); }
    std::string NameAt(int i) override { return tollbury::InRange(items_, i) ? items_[i].first : std::string(); }
    int IndexOfName(const std::string& name) override { return tollbury::IndexOfName(items_, name); }
    void Add(const std::string& name, const std::string& value) override {
        int i = IndexOfName(name);
        if (i < 0) {
            items_.emplace_back(name, std::vector<std::string>{});
            i = Count() - 1;
        }
        items_[i].second.push_back(value);
    }
    int ValueCount(const std::string& name) override {
        int i = IndexOfName(name);
        return i < 0 ? 0 : static_cast<int>(items_[i].second.size());
    }
    std::string Value(const std::string& name, int index) override {
        int i = IndexOfName(name);
        if (i < 0 || index < 0 || index >= static_cast<int>(items_[i].second.size())) return {};
        return items_[i].second[index];
    }
    void Remove(const std::string& name) override {
        int i = IndexOfName(name);
        if (i >= 0) items_.erase(items_.begin() + i);
    }
    void Clear() override { items_.clear(); }

private:
    std::vector<std::pair<std::string, std::vector<std::string>>> items_;
};

std::mutex g_listsMutex;
std::map<int, svc::Ref<svc::INamedClassList>>* g_processLists = nullptr;
std::map<int, svc::Ref<svc::INamedClassList>>& ProcessLists() {
    if (!g_processLists) g_processLists = new std::map<int, svc::Ref<svc::INamedClassList>>();
    return *g_processLists;
}

// Not a static object: modules still ask for lists from their own static
// destructors at exit. A library destructor runs after all of those, and
// when the library is unloaded, so the lists do not outlive it.
__attribute__((destructor)) void FreeProcessLists() { delete std::exchange(g_processLists, nullptr); }

class ListService final : public Object<svc::IListService> {
public:
    svc::Ref<svc::INamedClassList> GetNamedClassList(int listNo) override {
        std::lock_guard l(g_listsMutex);
        auto& slot = ProcessLists()[listNo];
        if (!slot) slot = Make<NamedClassList, svc::INamedClassList>();
        return slot;
    }
    svc::Ref<svc::INamedClassList> NewNamedClassList(int) override {
        return Make<NamedClassList, svc::INamedClassList>();
    }
    svc::Ref<svc::INamedValueList> NewNamedValueList() override {
        return Make<NamedValueList, svc::INamedValueList>();
    }
    svc::Ref<svc::IStringList> NewStringList() override {
        return Make<StringList, svc::IStringList>();
    }
};

}  // namespace

svc::Ref<svc::IListService> NewListService() { return Make<ListService, svc::IListService>(); }

void ClearProcessLists() {
    std::map<int, svc::Ref<svc::INamedClassList>> old;
    {
        std::lock_guard l(g_listsMutex);
        old.swap(ProcessLists());
    }
}

}  // namespace tollbury
