// Records made from the held rows of a load when first asked for.
#include "subapp/services/payerforge/nsr_row_set.h"

#include <algorithm>

#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/nsr_items.h"

namespace payerforge {

// Holds the rows of a load and makes a row's record when Record is first called for it, keeping it
// for later calls. Until then keys, birth dates and month facts are answered from the cells, and
// false tells the caller that the record itself has to be asked. These methods share the cells_
// buffer, so each reads its row first. Changes and the period have to be set before a row's record
// is made, since a kept record is returned as it is.
TNsrRowSet::TNsrRowSet(dormath::HeldRows rows)
    : rows_(std::move(rows)), reader_(rows_.FieldDefs().get()), made_(static_cast<size_t>(rows_.Count())) {
    zzlx_ = reader_.ColumnFor("ZZLX");
    zzhm_ = reader_.ColumnFor("ZZHM");
    nsrid_ = reader_.ColumnFor("NSRID");
    gh_ = reader_.ColumnFor("GH");
    csny_ = reader_.ColumnFor("CSNY");
    nsrzt_ = reader_.ColumnFor("NSRZT");
    sfgy_ = reader_.ColumnFor("SFGY");
    sfjwry_ = reader_.ColumnFor("SFJWRY");
    sbzt_ = reader_.ColumnFor("SBZT");
    rzzt_ = reader_.ColumnFor("RZZT");
    periodTexts_ = reader_.ColumnFor("SDYF") || reader_.ColumnFor("BDYF");
    // The key readers fetch only the leading cells, up to the last key column. Keys at 0, 3 and 7
    // need 8 cells; an absent column has index -1 and so asks for 0.
    for (auto c : {zzlx_, zzhm_, nsrid_, gh_, csny_})
        keyColumns_ = std::max(keyColumns_, TNsrRowReader::ColumnIndex(c) + 1);
}

svc::Ref<svc::INsrItem> TNsrRowSet::Record(int row) {
    // A reference into made_, so the assignment at the end fills the row's place; at() throws for
    // a row out of range.
    svc::Ref<svc::INsrItem>& kept = made_.at(static_cast<size_t>(row));
    if (kept) return kept;
    svc::Ref<svc::INsrItem> item(new TNsrItem());
    rows_.Read(row, cells_);
    reader_.Fill(item.get(), cells_);
    if (!ranges_.empty() && changes_) {
        // The range excludes its end: first 3 and last 5 add the changes 3 and 4, and equal bounds
        // add none.
        const Range r = ranges_[static_cast<size_t>(row)];
        if (r.first < r.last)
            if (svc::Ref<svc::INsrBDItems> list = item->GetNsrBDItems())
                for (int i = r.first; i < r.last; ++i) {
                    changes_->rows.Read(i, changeCells_);
                    list->AddBDItem(changes_->reader.Make(changeCells_).get());
                }
    }
    // Applied after the changes are added, because the period is looked up among their month
    // ranges.
    if (hasPeriod_) NsrRecordOf(item.get())->ApplyPeriodOf(period_);
    // Stored last, so that an exception on the way leaves the place empty and the next call starts
    // afresh.
    kept = item;
    return kept;
}

bool TNsrRowSet::UniqueKey(int row, std::string& out) {
    rows_.Read(row, cells_, keyColumns_);
    std::string_view zzlx, zzhm;
    if (!reader_.TextOf(cells_, zzlx_, zzlx) || !reader_.TextOf(cells_, zzhm_, zzhm)) return false;
    NsrUniqueKeyInto(zzlx, zzhm, out);
    return true;
}

void TNsrRowSet::KeepUniqueHash(int row, uint64_t hash) {
    if (uniqueHashes_.empty()) uniqueHashes_.resize(made_.size());
    // Only the low half is kept, as in NsrKeyIndex, and 0 stands for "none kept". A hash such as
    // 0x500000000 has a zero low half and is later reported as not kept.
    uniqueHashes_.at(static_cast<size_t>(row)) = static_cast<uint32_t>(hash);
}

bool TNsrRowSet::KeptUniqueHash(int row, uint32_t& out) const {
    if (uniqueHashes_.empty()) return false;
    out = uniqueHashes_[static_cast<size_t>(row)];
    return out != 0;
}

bool TNsrRowSet::NSRID(int row, std::string& out) {
    rows_.Read(row, cells_, keyColumns_);
    std::string_view id;
    if (!reader_.TextOf(cells_, nsrid_, id)) return false;
    out.assign(id);
    return true;
}

bool TNsrRowSet::StaffNumber(int row, std::string& out) {
    rows_.Read(row, cells_, keyColumns_);
    return reader_.TextOf(cells_, gh_, out);
}

bool TNsrRowSet::BirthDate(int row, double& out, bool& unset) {
    rows_.Read(row, cells_, keyColumns_);
    return reader_.DateOf(cells_, csny_, out, unset);
}

void TNsrRowSet::SetChanges(int row, const std::shared_ptr<const NsrChangeRows>& changes, int first, int last) {
    if (ranges_.empty()) ranges_.resize(made_.size());
    // One set of change rows serves all ranges, so a call with another set makes the earlier
    // ranges point into that one.
    changes_ = changes;
    ranges_.at(static_cast<size_t>(row)) = Range{first, last};
}

void TNsrRowSet::DropChanges() {
    ranges_.clear();
    changes_.reset();
}

void TNsrRowSet::SetPeriod(const std::string& month) {
    period_ = month;
    hasPeriod_ = true;
}

bool TNsrRowSet::PersonInteger(TNsrRowReader::PropColumn c, int blank, int& out) {
    // A missing column gives the new record's value; otherwise the row must already be in cells_.
    if (!c) {
        out = blank;
        return true;
    }
    return reader_.IntegerOf(cells_, c, out);
}

bool TNsrRowSet::MonthFacts(int row, const std::string& changesMonth, NsrMonthFacts& out, bool counts) {
    // A new record's values, where the statement has no column.
    static TNsrItem* const blank = [] {
        auto* b = new TNsrItem();
        b->AddRef();   // kept for the process
        return b;
    }();
    // Without a period applied the record keeps the texts of its row.
    if (!hasPeriod_ && periodTexts_) return false;
    int sfgy = 0, sfjwry = 0;
    // Without counts the person's row is not read: sbzt and rzzt keep what the caller had in them,
    // and nsrzt does too unless a change covers the period.
    if (counts) {
        rows_.Read(row, cells_);
        if (!PersonInteger(nsrzt_, blank->GetNSRZT(), out.nsrzt) || !PersonInteger(sfgy_, blank->GetSFGY(), sfgy) ||
            !PersonInteger(sfjwry_, blank->GetSFJWRY(), sfjwry) || !PersonInteger(sbzt_, blank->GetSBZT(), out.sbzt) ||
            !PersonInteger(rzzt_, blank->GetRZZT(), out.rzzt))
            return false;
    }
    out.sfgy = sfgy != 0;
    out.sfjwry = sfjwry != 0;
    out.sdyf.clear();
    out.bdyf.clear();
    out.increased = out.decreased = false;
    const Range r = ranges_.empty() || !changes_ ? Range{} : ranges_[static_cast<size_t>(row)];
    bool found = false;
    int before = 0;
    for (int i = r.first; i < r.last; ++i) {
        changes_->rows.Read(i, changeCells_);
        const NsrChangeRows& c = *changes_;
        const std::string_view sdyf = c.reader.SDYFOf(changeCells_);
        const int nsrzt = c.reader.NSRZTOf(changeCells_);
        // The first range holding the period's month gives the record its
        // period (TNsrItem::ApplyPeriodOf).
        if (hasPeriod_ && !found && sdyf <= period_ && c.reader.BDYFOf(changeCells_) >= period_) {
            // Months compare as texts, which suits a fixed width: period 202403 lies in 202401 to
            // 202412. The first match replaces the row's own values, and later ones are ignored.
            found = true;
            out.sdyf.assign(sdyf);
            out.bdyf.assign(c.reader.BDYFOf(changeCells_));
            out.nsrzt = nsrzt;
            out.sfgy = c.reader.SFGYOf(changeCells_);
        }
        // Increases and decreases as TNsrItem::ChangesIn walks them.
        if (sdyf == changesMonth) {
            // Three changes in the month with NSRZT 0, 1, 0 set increased, then decreased, then
            // increased again, so both flags can end up true.
            if (i == r.first || (before == 1 && nsrzt == 0)) out.increased = true;
            if (i > r.first && before != 1 && nsrzt == 1) out.decreased = true;
        }
        // Updated for changes outside the month too, so that each change is compared with the one
        // directly before it.
        before = nsrzt;
    }
    return true;
}

}  // namespace payerforge
