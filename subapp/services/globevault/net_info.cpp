// The exchange records of the network managers.
#include "subapp/services/globevault/net_info.h"

#include <filesystem>

namespace globevault {

const svcbase::PropList& THttpHead::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TNetFileItem::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TNetFileItems::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TNetInfo::StaticProps() { return Inherited::StaticProps(); }

THttpHead::THttpHead() {
    texts_["RESUME"] = "0";
    texts_["RESUME_BEGIN"] = "0";
}

std::string THttpHead::Text(const char* name) const {
    auto it = texts_.find(name);
    return it == texts_.end() ? std::string() : it->second;
}

TNetFileItems::~TNetFileItems() {
    if (ownedFolder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(ownedFolder_, ec);
}

int TNetFileItems::Add(svc::INetFileItem* item) {
    items_.emplace_back(item);
    return static_cast<int>(items_.size()) - 1;
}

svc::Ref<svc::INetFileItem> TNetFileItems::GetItem(int index) {
    if (index < 0 || index >= GetCount()) return {};
    return items_[static_cast<size_t>(index)];
}

int TNetFileItems::IndexOf(svc::INetFileItem* item) {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

void TNetFileItems::Insert(int index, svc::INetFileItem* item) {
    if (index < 0) index = 0;
    if (index > GetCount()) index = GetCount();
    items_.insert(items_.begin() + index, svc::Ref<svc::INetFileItem>(item));
}

int TNetFileItems::Remove(svc::INetFileItem* item) {
    int i = IndexOf(item);
    if (i >= 0) items_.erase(items_.begin() + i);
    return i;
}

svc::Ref<svc::INetFileItem> TNetFileItems::NewItem() {
    return svc::Ref<svc::INetFileItem>(static_cast<svc::INetFileItem*>(new TNetFileItem()));
}

TNetInfo::TNetInfo()
    : requestFiles_(static_cast<svc::INetFileItems*>(new TNetFileItems())),
      responseFiles_(static_cast<svc::INetFileItems*>(new TNetFileItems())),
      requestHead_(static_cast<svc::IHttpHead*>(new THttpHead())),
      responseHead_(static_cast<svc::IHttpHead*>(new THttpHead())) {}

}  // namespace globevault
