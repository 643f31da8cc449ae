// The cell table: texts and numbers by column and row, 16 bytes a cell.
#include "platform/sheetkit/cell_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

#include "platform/winsys/text.h"

namespace sheetkit {

// Holds a sheet as rows of cells and turns each cell into text on demand. Short texts sit in the
// cell itself; longer ones go into blocks that are kept until the table is cleared, and the cell
// holds a reference. Bulk loading appends to a row and only marks it when columns arrive out of
// order, while single edits insert at the right place. Lookups sort a marked row first, so reading
// can change the table. Merged ranges and font colours live beside the rows and are renumbered
// when rows are inserted or deleted.
std::string NumberText(double value) {
    if (!std::isfinite(value)) return "0";
    // Fixed notation with the fewest digits that read back as the same value, never an exponent.
    // The longest double needs about 330 characters, so the buffer is large enough.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (r.ec != std::errc()) return "0";
    std::string s(buf, r.ptr);
    if (s == "-0") s = "0";
    return s;
}

namespace {

// Day number from 30 December 1899 (the 1900 system's serial) as a date.
void SerialToDate(double serial, int& y, int& m, int& d) {
    // Rounds down, so a time of day never moves the date: 45657.75 stays on day 45657.
    long days = static_cast<long>(std::floor(serial));
    // Civil-from-days on the epoch 1899-12-30.
    long z = days - 25569 + 719468;   // days since 1970-01-01, shifted to 0000-03-01
    // An era is 400 years, or 146097 days. Subtracting 146096 first makes the division round down
    // for days before the epoch.
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. Serial 45657 gives z 739556, era 5, doe 9071
    // and yoe 24, hence year 2024.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long yy = yoe + era * 400;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Years here begin on 1 March, which puts the leap day last; mp counts months from March. In
    // the example doy is 305 and mp is 9, which gives 31 December.
    long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next calendar year.
    y = static_cast<int>(yy + (m <= 2 ? 1 : 0));
}

std::string DateText(int y, int m, int d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

std::string TimeText(double fraction) {
    // Only the fraction counts: 45657.75 gives 64800 seconds, shown as 18:00:00.
    long secs = std::lround((fraction - std::floor(fraction)) * 86400.0);
    // Rounding can reach a full day, as 0.999999 does. The time is held at 23:59:59 because the
    // date is not carried over.
    if (secs >= 86400) secs = 86399;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", secs / 3600, secs / 60 % 60, secs % 60);
    return buf;
}

// What the allocator takes for an allocation besides its bytes.
constexpr uint64_t kAllocOverhead = 16;

// True for an empty text and for one made of spaces and control characters. The cast keeps UTF-8
// bytes from counting as negative where char is signed.
bool Blank(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) > 0x20) return false;
    return true;
}

}  // namespace

// Kind 3 shows the time alone, kind 2 the date and, if there is a fraction, the time; other kinds
// show the date. With kind 2, 45657.75 becomes "2024-12-31 18:00:00" and 45657 becomes
// "2024-12-31".
std::string SerialText(double serial, int kind) {
    int y, m, d;
    SerialToDate(serial, y, m, d);
    if (kind == 3) return TimeText(serial);
    std::string s = DateText(y, m, d);
    if (kind == 2 && serial != std::floor(serial)) s += " " + TimeText(serial);
    return s;
}

CellTable::~CellTable() = default;

void CellTable::Clear() {
    // Swapping with an empty vector gives the memory back, where clear() could keep the capacity;
    // bytes_ is set to 0 below and counts capacity.
    std::vector<Row>().swap(rows_);
    std::vector<Block>().swap(blocks_);
    // No block has this index, so the next short text starts a new block.
    filling_ = SIZE_MAX;
    std::vector<TextRef>().swap(shared_);
    merged_.clear();
    colours_.clear();
    bytes_ = 0;
}

// One more than the highest column in use, not the number of cells: a lone cell in column 5 gives
// 6. Rows are settled first because only then is the last cell the highest.
int CellTable::GetColCount() {
    int n = 0;
    for (auto& r : rows_) {
        if (r.unsorted) SettleRow(r);
        if (r.size) n = std::max(n, r.cells[r.size - 1].col + 1);
    }
    return n;
}

// A row outside the table counts as empty, and so does one whose texts are all blank. A number,
// boolean or serial makes the row non-empty, even a zero.
bool CellTable::IsRowEmpty(int row) {
    size_t n = 0;
    const Cell* cells = RowCells(row, n);
    for (size_t i = 0; i < n; ++i) {
        const Cell& c = cells[i];
        switch (c.kind) {
        case Cell::kSmallText: if (!Blank({c.payload, c.small})) return false; break;
        case Cell::kText:
        case Cell::kShared: if (!Blank(Text(c))) return false; break;
        default: return false;
        }
    }
    return true;
}

// The cells come sorted by column, without duplicates. Use the pointer only until the next write,
// which may move them.
const Cell* CellTable::RowCells(int row, size_t& count) {
    count = 0;
    if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return nullptr;
    Row& r = rows_[static_cast<size_t>(row)];
    if (r.unsorted) SettleRow(r);
    count = r.size;
    return r.cells;
}

const Cell* CellTable::Find(int col, int row) {
    size_t n = 0;
    const Cell* cells = RowCells(row, n);
    // A negative column has to be ruled out before it serves as an index below.
    if (col < 0 || n == 0) return nullptr;
    // Most rows hold every column from the first: the cell is at its column.
    if (static_cast<size_t>(col) < n && cells[col].col == col) return &cells[col];
    const Cell* at = std::lower_bound(cells, cells + n, col, [](const Cell& c, int k) { return c.col < k; });
    return at != cells + n && at->col == col ? at : nullptr;
}

// Meaningful for kText cells only. The bytes are copied out because the payload need not be
// aligned for a TextRef.
CellTable::TextRef CellTable::RefOf(const Cell& cell) {
    TextRef ref;
    std::memcpy(&ref, cell.payload, sizeof ref);
    return ref;
}

// The view points into the block's own bytes, which stay in place when blocks_ grows; it ends with
// Clear.
std::string_view CellTable::View(const TextRef& ref) const {
    if (ref.block >= blocks_.size()) return {};
    return {blocks_[ref.block].bytes.get() + ref.offset, ref.length};
}

std::string CellTable::Text(const Cell& c) const {
    switch (c.kind) {
    case Cell::kSmallText: return std::string(c.payload, c.small);
    case Cell::kText: return std::string(View(RefOf(c)));
    case Cell::kShared: {
        uint32_t i;
        std::memcpy(&i, c.payload, sizeof i);
        // An index that PutShared could not resolve fails this check and reads as empty.
        return i < shared_.size() ? std::string(View(shared_[i])) : std::string();
    }
    case Cell::kNumber: return NumberText(Number(c));
    case Cell::kBool: return c.payload[0] ? "TRUE" : "FALSE";
    case Cell::kSerial: return SerialText(Number(c), c.small);
    }
    return {};
}

// Texts give 0 even when they look like a number.
double CellTable::Number(const Cell& c) {
    if (c.kind != Cell::kNumber && c.kind != Cell::kSerial) return 0;
    double v;
    std::memcpy(&v, c.payload, sizeof v);
    return v;
}

// Stricter than blankness in IsRowEmpty: a text of one space is content here.
bool CellTable::HasContent(const Cell& c) const {
    switch (c.kind) {
    case Cell::kSmallText: return c.small > 0;
    case Cell::kText: return RefOf(c).length > 0;
    case Cell::kShared: return !Text(c).empty();
    default: return true;
    }
}

std::string CellTable::GetCellText(int col, int row) {
    const Cell* c = Find(col, row);
    return c ? Text(*c) : std::string();
}

// Copies the text into a block and returns where it lies. Space is not reused: overwriting a cell
// leaves its former text in the block.
CellTable::TextRef CellTable::Store(std::string_view text) {
    // A long text gets a block of its own; short ones fill the current one.
    const bool own = text.size() > kBlockBytes / 4;
    // When the current block lacks room, its remaining bytes stay unused, so a text is never split
    // over two blocks.
    if (own || filling_ >= blocks_.size() || blocks_[filling_].size - blocks_[filling_].used < text.size()) {
        Block b;
        b.size = own ? text.size() : kBlockBytes;
        b.bytes.reset(new char[b.size]);
        const size_t before = blocks_.capacity();
        blocks_.push_back(std::move(b));
        // Counts what was reserved, not what is used, including any growth of the block list
        // itself.
        bytes_ += blocks_.back().size + kAllocOverhead + (blocks_.capacity() - before) * sizeof(Block);
        // A long text's own block does not become the current one, so short texts go on filling
        // the block they were in.
        if (!own) filling_ = blocks_.size() - 1;
    }
    const size_t index = own ? blocks_.size() - 1 : filling_;
    Block& b = blocks_[index];
    if (!text.empty()) std::memcpy(b.bytes.get() + b.used, text.data(), text.size());
    TextRef ref{static_cast<uint32_t>(index), static_cast<uint32_t>(b.used), static_cast<uint32_t>(text.size())};
    b.used += text.size();
    return ref;
}

Cell CellTable::TextCell(int col, std::string_view text) {
    Cell c;
    c.col = static_cast<uint16_t>(col);
    // A text that fits the payload exactly still stays in the cell; its length is kept in small,
    // as there is no terminator.
    if (text.size() <= sizeof c.payload) {
        c.kind = Cell::kSmallText;
        c.small = static_cast<uint8_t>(text.size());
        if (!text.empty()) std::memcpy(c.payload, text.data(), text.size());
    } else {
        c.kind = Cell::kText;
        const TextRef ref = Store(text);
        std::memcpy(c.payload, &ref, sizeof ref);
    }
    return c;
}

// Adds only the growth in capacity, and the allocation's overhead once, when the first memory is
// taken.
void CellTable::CountRows(size_t capacityBefore) {
    if (rows_.capacity() != capacityBefore)
        bytes_ += (rows_.capacity() - capacityBefore) * sizeof(Row) + (capacityBefore ? 0 : kAllocOverhead);
}

// Creates the rows up to this one when missing; row must not be negative. The reference holds
// until rows_ grows again.
CellTable::Row& CellTable::RowAt(int row) {
    if (rows_.size() <= static_cast<size_t>(row)) {
        const size_t before = rows_.capacity();
        rows_.resize(static_cast<size_t>(row) + 1);
        CountRows(before);
    }
    return rows_[static_cast<size_t>(row)];
}

void CellTable::Reserve(Row& r, uint32_t cap) {
    if (cap <= r.cap) return;
    // Kept in a separate pointer, so if the allocation fails the row still owns its old cells.
    auto* grown = static_cast<Cell*>(std::realloc(r.cells, size_t(cap) * sizeof(Cell)));
    if (!grown) throw std::bad_alloc();
    bytes_ += (uint64_t(cap) - r.cap) * sizeof(Cell) + (r.cap ? 0 : kAllocOverhead);
    r.cells = grown;
    r.cap = cap;
}

// The bulk path: adds at the end without searching, so a repeated column stays twice until the row
// is settled.
void CellTable::Append(int row, const Cell& cell) {
    // A row begun below a row of the same width takes that width at once
    // instead of growing to it step by step.
    const bool fresh = static_cast<size_t>(row) >= rows_.size() || rows_[static_cast<size_t>(row)].cap == 0;
    Row& r = RowAt(row);
    if (r.size == r.cap) {
        // Grows by half: 4, 7, 11, 17. A fresh row below one of 30 cells starts with 30.
        uint32_t want = r.cap ? r.cap + r.cap / 2 + 1 : 4;
        if (fresh && row > 0) want = std::max(want, rows_[static_cast<size_t>(row) - 1].size);
        Reserve(r, want);
    }
    // An equal column also marks the row, since settling is what removes the duplicate.
    if (r.size && r.cells[r.size - 1].col >= cell.col) r.unsorted = true;
    r.cells[r.size++] = cell;
}

void CellTable::SettleRow(Row& r) {
    // Stable, so that of two writes of one column the later one stays.
    std::stable_sort(r.cells, r.cells + r.size, [](const Cell& a, const Cell& b) { return a.col < b.col; });
    // Columns 3, 1, 3 are sorted to 1, 3, 3, and the last write of 3 replaces the one before it.
    uint32_t kept = 0;
    for (uint32_t i = 0; i < r.size; ++i) {
        if (kept && r.cells[kept - 1].col == r.cells[i].col) r.cells[kept - 1] = r.cells[i];
        else r.cells[kept++] = r.cells[i];
    }
    r.size = kept;
    r.unsorted = false;
}

// Afterwards reads leave the rows as they are, until a column is appended out of order again.
void CellTable::Settle() {
    for (auto& r : rows_)
        if (r.unsorted) SettleRow(r);
}

void CellTable::Put(int row, const Cell& cell) {
    Row& r = RowAt(row);
    // The binary search below needs sorted cells.
    if (r.unsorted) SettleRow(r);
    Cell* at = std::lower_bound(r.cells, r.cells + r.size, cell.col, [](const Cell& c, int k) { return c.col < k; });
    if (at != r.cells + r.size && at->col == cell.col) {
        *at = cell;
        return;
    }
    // Kept as an index because Reserve may move the cells and leave the pointer dangling.
    const size_t index = static_cast<size_t>(at - r.cells);
    if (r.size == r.cap) Reserve(r, r.cap ? r.cap + r.cap / 2 + 1 : 4);
    std::memmove(r.cells + index + 1, r.cells + index, (r.size - index) * sizeof(Cell));
    r.cells[index] = cell;
    ++r.size;
}

void CellTable::SetCellText(int col, int row, const std::string& text) {
    // The column is stored in 16 bits; a position outside the range is ignored silently.
    if (col < 0 || row < 0 || col > UINT16_MAX) return;
    Put(row, TextCell(col, text));
}

void CellTable::SetCellFloat(int col, int row, double value) {
    if (col < 0 || row < 0 || col > UINT16_MAX) return;
    Cell c;
    c.col = static_cast<uint16_t>(col);
    c.kind = Cell::kNumber;
    // NaN and infinity are stored as 0, the same value NumberText shows for them.
    if (!std::isfinite(value)) value = 0;
    std::memcpy(c.payload, &value, sizeof value);
    Put(row, c);
}

// Like the other bulk writers, does not check the position: the caller must pass a row from 0 and
// a column from 0 to 65535.
void CellTable::PutText(int col, int row, std::string_view text) { Append(row, TextCell(col, text)); }

void CellTable::PutNumber(int col, int row, double value) {
    Cell c;
    c.col = static_cast<uint16_t>(col);
    c.kind = Cell::kNumber;
    if (!std::isfinite(value)) value = 0;
    std::memcpy(c.payload, &value, sizeof value);
    Append(row, c);
}

void CellTable::PutBool(int col, int row, bool value) {
    Cell c;
    c.col = static_cast<uint16_t>(col);
    c.kind = Cell::kBool;
    c.payload[0] = value ? 1 : 0;
    Append(row, c);
}

void CellTable::PutSerial(int col, int row, double serial, int kind) {
    Cell c;
    c.col = static_cast<uint16_t>(col);
    c.kind = Cell::kSerial;
    c.small = static_cast<uint8_t>(kind);
    std::memcpy(c.payload, &serial, sizeof serial);
    Append(row, c);
}

// The index of a shared text is its place in the order of these calls, so equal or empty texts
// must be added too, and before the cells that use them.
void CellTable::AddShared(std::string_view text) {
    if (shared_.size() == shared_.capacity()) {
        const size_t before = shared_.capacity();
        shared_.reserve(before ? before * 2 : 1024);
        bytes_ += (shared_.capacity() - before) * sizeof(TextRef) + (before ? 0 : kAllocOverhead);
    }
    // An empty text takes no block space but keeps its index.
    shared_.push_back(text.empty() ? TextRef{0, 0, 0} : Store(text));
}

void CellTable::PutShared(int col, int row, size_t index) {
    Cell c;
    c.col = static_cast<uint16_t>(col);
    c.kind = Cell::kShared;
    // An index not yet added becomes one that reads as empty.
    const uint32_t i = index < shared_.size() ? static_cast<uint32_t>(index) : UINT32_MAX;
    std::memcpy(c.payload, &i, sizeof i);
    Append(row, c);
}

// -1 means no colour was set; 0 is black.
int64_t CellTable::FontColor(int col, int row) const {
    if (colours_.empty()) return -1;
    auto it = colours_.find(ColourKey(col, row));
    return it == colours_.end() ? -1 : static_cast<int64_t>(it->second);
}

void CellTable::SetFontColor(int col, int row, uint32_t rgb) {
    if (col < 0 || row < 0 || col > UINT16_MAX) return;
    // The coloured cell exists, as an empty text when nothing was written.
    if (!Find(col, row)) Put(row, TextCell(col, {}));
    // Keeps the 24 colour bits and drops the top byte.
    colours_[ColourKey(col, row)] = rgb & 0xFFFFFF;
}

// Inserting at or past the end does nothing. With two rows inserted at 3, a merged range over rows
// 2 to 4 grows to 2 to 6.
void CellTable::InsertRows(int startRow, int count) {
    if (startRow < 0 || count <= 0 || startRow >= GetRowCount()) return;
    const size_t before = rows_.capacity();
    std::vector<Row> fresh(static_cast<size_t>(count));
    rows_.insert(rows_.begin() + startRow, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    CountRows(before);
    for (MergedRange& m : merged_) {
        if (m.row1 >= startRow) m.row1 += count;
        if (m.row2 >= startRow) m.row2 += count;
    }
    // Filled as a new map, since renumbering in place could run into a key that has not moved yet.
    std::unordered_map<uint64_t, uint32_t> moved;
    for (auto& [key, rgb] : colours_) {
        // The key holds the column in its low 16 bits and the row above them.
        const int row = static_cast<int>(key >> 16), col = static_cast<int>(key & 0xFFFF);
        moved[ColourKey(col, row >= startRow ? row + count : row)] = rgb;
    }
    colours_ = std::move(moved);
}

void CellTable::DeleteRows(int fromRow, int toRow) {
    if (fromRow < 0) fromRow = 0;
    if (toRow >= GetRowCount()) toRow = GetRowCount() - 1;
    // Also ends the call for an empty table, where toRow has become -1.
    if (fromRow > toRow) return;
    rows_.erase(rows_.begin() + fromRow, rows_.begin() + toRow + 1);
    const int gone = toRow - fromRow + 1;
    // Rows below the gap move up, rows above it stay, and a removed row maps to the first row
    // after the gap.
    auto shift = [&](int row) { return row > toRow ? row - gone : row < fromRow ? row : fromRow; };
    std::vector<MergedRange> kept;
    for (MergedRange m : merged_) {
        // A range wholly inside the removed rows goes with them.
        if (m.row1 >= fromRow && m.row2 <= toRow) continue;
        const bool endGone = m.row2 >= fromRow && m.row2 <= toRow;
        m.row1 = shift(m.row1);
        // With rows 3 to 5 removed, a range over 2 to 4 shrinks to row 2, and one over 4 to 8
        // becomes 3 to 5.
        m.row2 = endGone ? fromRow - 1 : shift(m.row2);
        // A range shrunk to a single cell is no longer a merge and is dropped.
        if (m.row1 <= m.row2 && (m.row1 != m.row2 || m.col1 != m.col2)) kept.push_back(m);
    }
    merged_ = std::move(kept);
    std::unordered_map<uint64_t, uint32_t> moved;
    for (auto& [key, rgb] : colours_) {
        const int row = static_cast<int>(key >> 16), col = static_cast<int>(key & 0xFFFF);
        if (row >= fromRow && row <= toRow) continue;
        moved[ColourKey(col, row > toRow ? row - gone : row)] = rgb;
    }
    colours_ = std::move(moved);
}

// The corners may come in any order, and a single cell is not a merge. A new range replaces those
// it overlaps, so merged ranges never share a cell.
void CellTable::MergeCells(int col1, int row1, int col2, int row2) {
    if (col1 > col2) std::swap(col1, col2);
    if (row1 > row2) std::swap(row1, row2);
    if (col1 < 0 || row1 < 0 || (col1 == col2 && row1 == row2)) return;
    std::erase_if(merged_, [&](const MergedRange& m) {
        // Two ranges overlap when, in both directions, each begins no later than the other ends;
        // rows 0 to 1 and 2 to 3 only touch.
        return m.col1 <= col2 && col1 <= m.col2 && m.row1 <= row2 && row1 <= m.row2;
    });
    merged_.push_back({col1, row1, col2, row2});
}

}  // namespace sheetkit
