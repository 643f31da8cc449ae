// The persons of one load kept as the rows of its query: a person's record
// is made from its row (and its change records from theirs) the first time
// a list is asked for it, so that loading a large agent and showing the
// first page makes the records of that page only. Every list that holds a
// person of the set shares the one record made for it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/services/nsr_item.h"
#include "platform/dormath/dormath_cells.h"
#include "subapp/services/payerforge/nsr_row.h"

namespace payerforge {

// The change records of one load (QueryNsrBDInfo's rows), shared by the
// row sets of the persons they belong to.
struct NsrChangeRows {
    explicit NsrChangeRows(dormath::HeldRows held) : rows(std::move(held)), reader(rows.FieldDefs().get()) {}
    dormath::HeldRows rows;
    TNsrBDRowReader reader;
};

// What the month's list and counts ask of a person (see
// TTaxNsrManager::ChangeSDYF and its counters), as its record would answer
// once made.
struct NsrMonthFacts {
    std::string sdyf, bdyf;   // of the period applied (empty without one)
    bool increased = false, decreased = false;   // in the month asked for
    int nsrzt = 0;
    bool sfgy = true, sfjwry = false;
    int sbzt = 0, rzzt = 0;
};

class TNsrRowSet {
public:
    // rows: a non-empty hold of one of the taxpayer load statements' results.
    explicit TNsrRowSet(dormath::HeldRows rows);
    int Count() const { return rows_.Count(); }

    // The record of that row, made on the first ask and kept: from the
    // row, then its change records, then the period of the month last set
    // (SetPeriod), as a load followed by the month's walk leaves it.
    svc::Ref<svc::INsrItem> Record(int row);
    // The record of that row when made already; nullptr before.
    svc::INsrItem* Made(int row) const { return made_[static_cast<size_t>(row)].get(); }

    // The row's own address, which tells it from every other row and record.
    const void* RowKey(int row) const { return &made_[static_cast<size_t>(row)]; }

    // The row's unique key and NSRID as its record would give them (see
    // TNsrItems' indexes); false when only the record can tell.
    bool UniqueKey(int row, std::string& out);
    bool NSRID(int row, std::string& out);
    // The hash a list's unique index files the row's unique key under (its
    // low half, see NsrKeyIndex), kept when the key was first read from the
    // row: another list of the load files the person without reading its row
    // again. False when none was kept.
    void KeepUniqueHash(int row, uint64_t hash);
    bool KeptUniqueHash(int row, uint32_t& out) const;
    // The row's staff number as its record would hold it (empty: none).
    bool StaffNumber(int row, std::string& out);
    // The row's birth date as its record would hold it; false when the
    // record's default stays or only the record can tell.
    bool BirthDate(int row, double& out, bool& unset);

    // Rows [first, last) of changes are the change records of that row's
    // person (made into its record with it).
    void SetChanges(int row, const std::shared_ptr<const NsrChangeRows>& changes, int first, int last);
    // Every unmade person's change records forgotten (a reload of them).
    void DropChanges();
    // The month whose period the records made from now on apply, as the
    // month's walk applied it to those made already.
    void SetPeriod(const std::string& month);

    // What the unmade record of that row would answer after the period set
    // last; increased/decreased in changesMonth. Without counts only the
    // period's months (sdyf, bdyf) are read, which the change records tell
    // alone. False when only the record can tell (a value its setter would
    // have to judge).
    bool MonthFacts(int row, const std::string& changesMonth, NsrMonthFacts& out, bool counts = true);

private:
    struct Range {
        int first = 0, last = 0;
    };
    // A number or flag of the person row as the record would hold it: the
    // new record's own when the statement has no such column.
    bool PersonInteger(TNsrRowReader::PropColumn c, int blank, int& out);

    dormath::HeldRows rows_;
    TNsrRowReader reader_;
    dormath::RowCells cells_, changeCells_;
    std::vector<svc::Ref<svc::INsrItem>> made_;
    std::vector<Range> ranges_;   // by row; empty until change records come
    // By row, 0: none kept (a key whose hash is 0 is read again each time).
    std::vector<uint32_t> uniqueHashes_;
    std::shared_ptr<const NsrChangeRows> changes_;
    std::string period_;
    bool hasPeriod_ = false;
    // How many leading columns hold the keys and the birth date: their
    // readers decode no more of a row.
    int keyColumns_ = 0;
    TNsrRowReader::PropColumn zzlx_, zzhm_, nsrid_, gh_, csny_, nsrzt_, sfgy_, sfjwry_, sbzt_, rzzt_;
    bool periodTexts_ = false;   // the statement has SDYF or BDYF
};

}  // namespace payerforge
