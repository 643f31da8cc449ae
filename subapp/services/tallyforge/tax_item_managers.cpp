// TTaxItemManagers: the ordered manager list; each single operation holds
// the list's lock, searches go in list order and the first match wins.
#include "subapp/services/tallyforge/tax_item_managers.h"

#include <exception>
#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/tax_error_info.h"
#include "subapp/services/tallyforge/tax_items.h"

namespace tallyforge {

const svcbase::PropList& TTaxItemManagers::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

namespace {
[[noreturn]] void TaxManagersIndexError(int index) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}
}  // namespace

TTaxItemManagers::TTaxItemManagers() : error_(NewTaxErrorInfo()) {}

svc::Ref<svc::IErrorInfo> TTaxItemManagers::GetLastError() { return error_; }

int TTaxItemManagers::GetCount() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(managers_.size());
}

svc::Ref<svc::ITaxItemManager> TTaxItemManagers::At(int index) {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(managers_.size())) TaxManagersIndexError(index);
    return managers_[static_cast<size_t>(index)];
}

svc::Ref<svc::ITaxItemManager> TTaxItemManagers::GetItem(int index) { return At(index); }

svc::Ref<svc::ITaxItemManager> TTaxItemManagers::GetItemBySDXM(const std::string& code) {
    int i = IndexOfSDXM(code);
    return i < 0 ? svc::Ref<svc::ITaxItemManager>() : At(i);
}

void TTaxItemManagers::SetItem(int index, svc::ITaxItemManager* manager) {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(managers_.size())) TaxManagersIndexError(index);
    managers_[static_cast<size_t>(index)] = svc::Ref<svc::ITaxItemManager>(manager);
}

void TTaxItemManagers::SetItemBySDXM(const std::string& code, svc::ITaxItemManager* manager) {
    int i = IndexOfSDXM(code);
    if (i >= 0) SetItem(i, manager);
}

void TTaxItemManagers::Clear() {
    std::vector<svc::Ref<svc::ITaxItemManager>> old;
    {
        std::lock_guard lock(mutex_);
        old.swap(managers_);
    }
}

void TTaxItemManagers::Delete(int index) {
    svc::Ref<svc::ITaxItemManager> gone;
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(managers_.size())) TaxManagersIndexError(index);
    gone = managers_[static_cast<size_t>(index)];
    managers_.erase(managers_.begin() + index);
}

void TTaxItemManagers::Exchange(int a, int b) {
    std::lock_guard lock(mutex_);
    int n = static_cast<int>(managers_.size());
    if (a < 0 || a >= n) TaxManagersIndexError(a);
    if (b < 0 || b >= n) TaxManagersIndexError(b);
    std::swap(managers_[static_cast<size_t>(a)], managers_[static_cast<size_t>(b)]);
}

svc::Ref<svc::ITaxItemManager> TTaxItemManagers::First() { return At(0); }

svc::Ref<svc::ITaxItemManager> TTaxItemManagers::Last() {
    std::lock_guard lock(mutex_);
    return At(static_cast<int>(managers_.size()) - 1);
}

int TTaxItemManagers::IndexOf(svc::ITaxItemManager* manager) {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < managers_.size(); ++i)
        if (managers_[i].get() == manager) return static_cast<int>(i);
    return -1;
}

int TTaxItemManagers::FindText(const std::function<std::string(svc::ITaxItemManager*)>& get, const std::string& text) {
    auto list = Snapshot();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && winsys::SameText(get(list[i].get()), text)) return static_cast<int>(i);
    return -1;
}

int TTaxItemManagers::IndexOfSDXMName(const std::string& name) {
    return FindText([](svc::ITaxItemManager* m) { return m->GetSDXMName(); }, name);
}

int TTaxItemManagers::IndexOfBBLB(const std::string& bblb) {
    return FindText([](svc::ITaxItemManager* m) { return m->GetBBLB(); }, bblb);
}

int TTaxItemManagers::IndexOfTableName(const std::string& table) {
    return FindText([](svc::ITaxItemManager* m) { return m->GetTableName(); }, table);
}

int TTaxItemManagers::IndexOfSDXM(const std::string& code) {
    auto list = Snapshot();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->HasSDXM(code)) return static_cast<int>(i);
    return -1;
}

svc::Ref<svc::ITaxItems> TTaxItemManagers::NewTaxItems() { return svc::Ref<svc::ITaxItems>(new TTaxItems()); }

int TTaxItemManagers::ReInitAll(int flag) {
    svcbase::MethodTrace trace("TTaxItemManagers.ReInitAll");
    try {
        for (auto& m : Snapshot()) {
            if (m->Init(flag) != 0) {
                if (error_) error_->Assign(m->GetLastError().get());
                return -1;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        if (error_) error_->SetError(svc::err::kUnexpected, "[TTaxItemManagers.ReInitAll]" + std::string(e.what()));
        return -1;
    }
}

int TTaxItemManagers::Add(svc::ITaxItemManager* manager) {
    std::lock_guard lock(mutex_);
    managers_.emplace_back(manager);
    return static_cast<int>(managers_.size()) - 1;
}

void TTaxItemManagers::Insert(int index, svc::ITaxItemManager* manager) {
    std::lock_guard lock(mutex_);
    if (index < 0 || index > static_cast<int>(managers_.size())) TaxManagersIndexError(index);
    managers_.insert(managers_.begin() + index, svc::Ref<svc::ITaxItemManager>(manager));
}

int TTaxItemManagers::Remove(svc::ITaxItemManager* manager) {
    svc::Ref<svc::ITaxItemManager> gone;
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < managers_.size(); ++i)
        if (managers_[i].get() == manager) {
            gone = managers_[i];
            managers_.erase(managers_.begin() + static_cast<std::ptrdiff_t>(i));
            return static_cast<int>(i);
        }
    return -1;
}

std::vector<svc::Ref<svc::ITaxItemManager>> TTaxItemManagers::Snapshot() {
    std::lock_guard lock(mutex_);
    return managers_;
}

}  // namespace tallyforge
