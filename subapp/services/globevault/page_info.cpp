// Paging of item lists for the list views.
#include "subapp/services/globevault/page_info.h"

#include <stdexcept>

#include "subapp/services/globevault/error_info.h"
#include "subapp/services/svcbase/items.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

// Cuts a loaded list into pages and copies the current page's entries into a separate page list.
// Changes of index, size or source list only mark the page as stale; GetPageItems or RefreshPage
// does the rebuilding. Init must supply the list first, and it also installs the handler through
// which list changes reach dirtyFlag_.
const svcbase::PropList& TPageInfo::StaticProps() { return Inherited::StaticProps(); }

TPageInfo::TPageInfo() : lastError_(NewErrorInfo()), dirtyFlag_(std::make_shared<bool>(true)) {}

TPageInfo::~TPageInfo() { Detach(); }

void TPageInfo::Detach() {
    // The list must never call into a page object that is gone.
    if (items_) items_->SetOnNotify(nullptr);
}

int TPageInfo::GetPageCount() {
    if (!items_ || pageSize_ <= 0) return 0;
    int n = items_->GetCount();
    // Rounds up so that a partly filled last page counts: 2001 records at 1000 a page give 3000 /
    // 1000 = 3.
    return (n + pageSize_ - 1) / pageSize_;
}

int TPageInfo::GetPageIndex() {
    int count = GetPageCount();
    if (count == 0) return 0;
    // The list may have shrunk since the index was set, so the stored index is pulled back to the
    // last page here.
    if (pageIndex_ > count) pageIndex_ = count;
    return pageIndex_;
}

void TPageInfo::SetPageIndex(int value) {
    if (value == pageIndex_) return;
    pageIndex_ = value <= 0 ? 1 : value;
    int count = GetPageCount();
    // With no records there is no upper bound to apply, so the requested index is kept and limited
    // later by GetPageIndex.
    if (count > 0 && pageIndex_ > count) pageIndex_ = count;
    dirty_ = true;
}

void TPageInfo::SetPageSize(int value) {
    if (value == pageSize_) return;
    pageSize_ = value <= 0 ? 1 : value;
    dirty_ = true;
}

// The result tells whether another page follows the new one, not whether the move happened: going
// from page 2 to page 3 of 3 returns false.
bool TPageInfo::NextPage() {
    SetPageIndex(GetPageIndex() + 1);
    return !IsLastPage();
}

bool TPageInfo::PriorPage() {
    SetPageIndex(GetPageIndex() - 1);
    return !IsFirstPage();
}

void TPageInfo::RefreshPage() {
    if (*dirtyFlag_) {
        dirty_ = true;
        *dirtyFlag_ = false;
    }
    if (!dirty_ || !pageItems_) return;
    pageItems_->Clear();
    if (items_) {
        int page = GetPageIndex();
        // Page 3 at 1000 a page starts at record 2000. Index 0, the value before a page is chosen,
        // starts at record 0 just as index 1 does.
        int start = (page - 1 > 0 ? page - 1 : 0) * pageSize_;
        int n = items_->GetCount();
        for (int i = start; i < n && i < start + pageSize_; ++i) pageItems_->Add(items_->GetItem(i).get());
    }
    dirty_ = false;
}

svc::Ref<svc::IItems> TPageInfo::GetPageItems() {
    if (pageItems_) RefreshPage();
    return pageItems_;
}

int TPageInfo::Init(svc::IItems* items, svc::IItems* pageItems, int pageSize) {
    try {
        lastError_->Clear();
        if (!items) throw std::invalid_argument("没有可分页的数据列表。");
        // The handler must come off the old list before items_ is replaced, or that list would go
        // on marking this page as stale.
        Detach();
        items_ = svc::Ref<svc::IItems>(items);
        std::weak_ptr<bool> flag = dirtyFlag_;
        items_->SetOnNotify([flag](svc::IInterface*, svc::ListChange) {
            if (auto f = flag.lock()) *f = true;
        });
        pageItems_ = svc::Ref<svc::IItems>(pageItems);
        pageSize_ = pageSize;
        dirty_ = true;
        return 0;
    } catch (const std::exception& e) {
        std::string text = std::string("[TPageInfo.Init]") + e.what();
        svcbase::LogMessage(text);
        lastError_->SetError(svc::err::kUnexpected, text);
        return -1;
    }
}

int TPageInfo::InitWithOwnPage(svc::IItems* items, int pageSize) {
    int r = Init(items, nullptr, pageSize);
    // Init has just stored a null page list, so the own one can only be put in afterwards.
    pageItems_ = svc::Ref<svc::IItems>(new svcbase::TItems());
    dirty_ = true;
    return r;
}

}  // namespace globevault
