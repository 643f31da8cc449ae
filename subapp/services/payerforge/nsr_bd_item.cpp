// Monthly change records: one month range of a taxpayer's status attributes
// and the list that keeps the ranges sorted, gapless and minimal.
#include "subapp/services/payerforge/nsr_bd_item.h"

#include <stdexcept>
#include <typeinfo>

#include "subapp/services/payerforge/nsr_base.h"
#include "subapp/services/payerforge/nsr_slab_pool.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {

const svcbase::PropList& TNsrBDItem::StaticProps() {
    static const auto list = svcbase::DeriveProps<TNsrBDItem>(Inherited::StaticProps(), [](auto& b) {
        b.Integer("NSRZT", &TNsrBDItem::NSRZT)
            .Bool("SFGY", &TNsrBDItem::SFGY)
            .Bool("SFGD", &TNsrBDItem::SFGD)
            .Bool("SFCJLSGL", &TNsrBDItem::SFCJLSGL)
            .String("SDYF", &TNsrBDItem::SDYF)
            .String("BDYF", &TNsrBDItem::BDYF)
            .Integer("SFWZS", &TNsrBDItem::SFWZS);
    });
    return list;
}

TNsrBDItem::TNsrBDItem() : SDYF(NsrCurrentSDYF()) {}

void* TNsrBDItem::operator new(size_t size) { return NsrPoolNew<TNsrBDItem>(size); }
void TNsrBDItem::operator delete(void* p, size_t size) noexcept { NsrPoolDelete<TNsrBDItem>(p, size); }
void* TNsrBDItems::operator new(size_t size) { return NsrPoolNew<TNsrBDItems>(size); }
void TNsrBDItems::operator delete(void* p, size_t size) noexcept { NsrPoolDelete<TNsrBDItems>(p, size); }

int TNsrBDItem::GetMonthAmount() {
    if (BDYF < SDYF) return 1;
    try {
        auto part = [](const std::string& m, size_t at, size_t n) {
            size_t used = 0;
            std::string s = m.substr(at, n);
            int v = std::stoi(s, &used);
            if (used != s.size() || s.size() != n) throw std::invalid_argument("[" + m + "]不是合法的月份。");
            return v;
        };
        return (part(BDYF, 0, 4) * 12 + part(BDYF, 4, 2)) - (part(SDYF, 0, 4) * 12 + part(SDYF, 4, 2)) + 1;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TNsrBDItem.GetMonthAmount]") + e.what());
        return 1;
    }
}

bool SameNsrBDAttributes(svc::INsrBDItem* a, svc::INsrBDItem* b) {
    return a->GetNSRZT() == b->GetNSRZT() && a->GetSFGY() == b->GetSFGY() && a->GetSFGD() == b->GetSFGD() &&
           a->GetSFCJLSGL() == b->GetSFCJLSGL() && a->GetSFWZS() == b->GetSFWZS();
}

void CopyNsrBDAttributes(svc::INsrBDItem* from, svc::INsrBDItem* to) {
    to->SetNSRZT(from->GetNSRZT());
    to->SetSFGY(from->GetSFGY());
    to->SetSFGD(from->GetSFGD());
    to->SetSFCJLSGL(from->GetSFCJLSGL());
    to->SetSFWZS(from->GetSFWZS());
}

void* TNsrBDItems::FindInterface(std::string_view iid) {
    if (svc::SameGuid(iid, svc::INsrBDItems::kIID)) return static_cast<svc::INsrBDItems*>(this);
    return TItems::FindInterface(iid);
}

svc::Ref<svc::INsrBDItem> TNsrBDItems::GetBDItem(int index) {
    // This module's ranges are handed out as they are (the counts of a
    // month ask this of every person); any other through its interface.
    if (auto* range = OwnRangeAt(index)) return svc::Ref<svc::INsrBDItem>(range);
    return svc::QueryIntf<svc::INsrBDItem>(GetItem(index));
}

svc::Ref<svc::INsrBDItem> TNsrBDItems::ItemOfSDYF(const std::string& month) {
    return GetBDItem(IndexOfSDYF(month));
}

int TNsrBDItems::IndexOf(svc::INsrBDItem* item) {
    for (int i = 0; i < GetCount(); ++i)
        if (GetBDItem(i).get() == item) return i;
    return -1;
}

TNsrBDItem* TNsrBDItems::OwnRangeAt(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    svc::IInterface* item = ItemAt(index);
    // The exact class is told by its type; the object's start then is the
    // range (a cast through the virtual interface bases walks the whole
    // hierarchy, and a load asks this several times of every person).
    if (!item || typeid(*item) != typeid(TNsrBDItem)) return nullptr;
    return static_cast<TNsrBDItem*>(dynamic_cast<void*>(item));
}

int TNsrBDItems::IndexOfSDYF(const std::string& month) {
    try {
        for (int i = 0; i < GetCount(); ++i) {
            // This module's ranges are compared in place (a load asks this
            // of every person); any other through its interface.
            if (auto* range = OwnRangeAt(i)) {
                if (range->SDYF <= month && range->BDYF >= month) return i;
                continue;
            }
            auto it = svc::QueryIntf<svc::INsrBDItem>(GetItem(i));
            if (it && it->GetSDYF() <= month && it->GetBDYF() >= month) return i;
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TNsrBDItems.IndexOfSDYF]") + e.what());
    }
    return -1;
}

int TNsrBDItems::AddBDItem(svc::INsrBDItem* item) { return Add(item); }

void TNsrBDItems::InsertBDItem(int index, svc::INsrBDItem* item) {
    int at = Add(item);
    if (index < 0) index = 0;
    // Moved down to its place; the lists are a handful of ranges long.
    for (int i = at; i > index; --i) Exchange(i, i - 1);
}

int TNsrBDItems::RemoveBDItem(svc::INsrBDItem* item) {
    int i = IndexOf(item);
    if (i >= 0) Delete(i);
    return i;
}

svc::Ref<svc::INsrBDItem> TNsrBDItems::NewBDItem() { return svc::Ref<svc::INsrBDItem>(new TNsrBDItem()); }

void TNsrBDItems::AssignItems(svc::INsrBDItems* other) {
    Clear();
    if (!other) return;
    for (int i = 0; i < other->GetCount(); ++i) {
        auto src = other->GetBDItem(i);
        if (!src) continue;
        auto copy = NewBDItem();
        copy->AssignFrom(src.get());
        AddBDItem(copy.get());
    }
}

void TNsrBDItems::Normalize() {
    int n = GetCount();
    if (n < 2) return;
    // 1. Sorted by first month (neighbour swaps keep equal starts in order).
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < GetCount(); ++i) {
            if (GetBDItem(i)->GetSDYF() > GetBDItem(i + 1)->GetSDYF()) {
                Exchange(i, i + 1);
                swapped = true;
            }
        }
    }
    // 2. One range per first month; the earlier keeps the later end.
    for (int i = GetCount() - 1; i >= 1; --i) {
        auto item = GetBDItem(i), prev = GetBDItem(i - 1);
        if (item->GetSDYF() == prev->GetSDYF()) {
            if (item->GetBDYF() > prev->GetBDYF()) prev->SetBDYF(item->GetBDYF());
            Delete(i);
        }
    }
    // 3. Each range ends the month before the next begins; the last is open.
    for (int i = 0; i < GetCount(); ++i) {
        auto item = GetBDItem(i);
        if (i + 1 < GetCount())
            item->SetBDYF(NsrPrevMonth(GetBDItem(i + 1)->GetSDYF()));
        else
            item->SetBDYF(kOpenMonth);
    }
    // 4. Neighbours with the same attributes become one range.
    for (int i = GetCount() - 1; i >= 1; --i) {
        auto item = GetBDItem(i), prev = GetBDItem(i - 1);
        if (SameNsrBDAttributes(item.get(), prev.get())) {
            prev->SetBDYF(item->GetBDYF());
            Delete(i);
        }
    }
}

int TNsrBDItems::RefreshNsrBDItems(svc::INsrBDItem* item) { return RefreshForMonth(item, NsrCurrentSDYF()); }

int TNsrBDItems::RefreshForMonth(svc::INsrBDItem* n, const std::string& month) {
    try {
        if (!n) throw std::invalid_argument("变动信息为空。");
        n->SetSDYF(month);
        n->SetBDYF(month);
        int i = IndexOfSDYF(month);
        auto c = GetBDItem(i);
        if (!c) {
            n->SetBDYF(kOpenMonth);
            AddBDItem(n);
        } else if (!SameNsrBDAttributes(c.get(), n)) {
            const bool open = c->GetBDYF() == kOpenMonth;
            const int amount = c->GetMonthAmount();
            if (amount == 1) {
                CopyNsrBDAttributes(n, c.get());
            } else if (amount == 2) {
                if (month == c->GetSDYF()) {
                    c->SetSDYF(c->GetBDYF());
                    InsertBDItem(i, n);
                } else {
                    c->SetBDYF(c->GetSDYF());
                    InsertBDItem(i + 1, n);
                }
            } else if (month == c->GetSDYF()) {
                if (open) {
                    CopyNsrBDAttributes(n, c.get());
                } else {
                    c->SetSDYF(NsrNextMonth(n->GetBDYF()));
                    InsertBDItem(i, n);
                }
            } else if (month == c->GetBDYF()) {
                c->SetBDYF(NsrPrevMonth(c->GetBDYF()));
                InsertBDItem(i + 1, n);
            } else {
                // Inside the range: the months after M keep C's attributes.
                if (!open) {
                    auto d = NewBDItem();
                    CopyNsrBDAttributes(c.get(), d.get());
                    d->SetSDYF(NsrNextMonth(month));
                    d->SetBDYF(c->GetBDYF());
                    InsertBDItem(i + 1, d.get());
                }
                c->SetBDYF(NsrPrevMonth(month));
                InsertBDItem(i + 1, n);
                n->SetBDYF(kOpenMonth);
            }
        }
        Normalize();
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TNsrBDItems.RefreshNsrBDItems]") + e.what());
        return -1;
    }
}

}  // namespace payerforge
