// The header search and column matching of the import wizard's data files.
#include "subapp/views/sheafview/importer/excel_data_encode.h"

#include <exception>
#include <stdexcept>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/importer/import_text_file.h"

namespace sheafview {

namespace {

// Turns the heading of an import file into column items tied to system fields. A load clears the
// old state, loads the match dictionary and seeds it with the caller's default pairs before any
// heading is matched. A workbook is then searched for its header row, first data row and outer
// bounds, in that order, because each step uses members set by the one before; a text file has its
// first filled line split at a delimiter instead. Both paths hand their captions to MatchHeader,
// which settles the column that gets a field.
constexpr char kIdCaption[] = "证照号码";
constexpr char kNameCaption[] = "姓名";

std::vector<std::string> KeywordLinesOf(const std::string& text) {
    std::vector<std::string> out;
    for (auto& l : winsys::Split(winsys::ReplaceAll(text, "\r\n", "\n"), '\n', false)) out.push_back(l);
    return out;
}

}  // namespace

// A std::exception is only logged here and then meets the same final check as a missing factory or
// a failed creation, so the caller gets one error for all three.
svc::Ref<svc::IExcelService> NewImportExcelService() {
    svc::Ref<svc::IExcelService> excel;
    try {
        auto factory = svcbase::GetServiceFactory();
        svc::Ref<svc::IInterface> obj;
        if (factory && factory->CreateService(svc::GuidKey(svc::IExcelService::kIID), svc::IExcelService::kIID, obj))
            excel = svc::QueryIntf<svc::IExcelService>(obj);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[NewImportExcelService]") + e.what());
    }
    if (!excel) throw std::runtime_error("创建Excel访问接口失败！");
    return excel;
}

TExcelDataEncode::TExcelDataEncode() {
    excel_ = NewImportExcelService();
    dict_ = svcbase::GetCodeDictService()->GetInterLigentMatchDict();
    if (!dict_) throw std::runtime_error("创建智能匹配字典失败！");
}

std::string ImportColumnLetter(int index) {
    if (index < 0) return {};
    std::string s;
    // The first letter counts from 64, because a quotient of 1 already means "A". Index 28 gives
    // 28 / 26 = 1 and 28 % 26 = 2, so "AC"; two letters reach "ZZ" at 701.
    if (index / 26 > 0) s += static_cast<char>(index / 26 + 64);
    s += static_cast<char>(index % 26 + 65);
    return s;
}

std::string TExcelDataEncode::HeaderText(const std::string& cell) {
    std::string s = winsys::ReplaceAll(cell, "\xE3\x80\x80", "");   // the full-width blank
    std::string out;
    // Going byte by byte does not split UTF-8 characters, since these ASCII values never occur
    // inside a multi-byte one.
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '*') out += c;
    return winsys::Trim(out);
}

std::string TExcelDataEncode::GetCellText(int col, int row) {
    return cells_ ? cells_->GetCellText(col, row) : std::string();
}

TExcelDataEncode::~TExcelDataEncode() { DropImportCopy(converted_); }

// The copy is dropped while converted_ still holds its name. Positions go back to -1, which the
// later steps read as not found. The keywords and the spreadsheet service are kept for the next
// load.
void TExcelDataEncode::Reset() {
    columns_.clear();
    matched_.clear();
    DropImportCopy(converted_);
    converted_.clear();
    cells_ = nullptr;
    firstCol_ = firstDataRow_ = lastDataRow_ = lastCol_ = lastHeaderRow_ = keyCol_ = -1;
    dict_->ClearItems();
}

int TExcelDataEncode::LoadMatchDict(const std::string& dictSpec) {
    svcbase::LogMethodEnter("TExcelDataEncode.LoadMatchDict");
    int result = -1;
    try {
        // With "match.dat;K_" and an agent id of 12 the file is "match.dat" and the user section
        // "K_12". Without a semicolon the whole text is the file and the section is the id alone.
        auto semi = dictSpec.find(';');
        std::string file = dictSpec.substr(0, semi);
        std::string prefix = semi == std::string::npos ? std::string() : dictSpec.substr(semi + 1);
        // Without the match file no header could ever be recognised.
        if (!dict_->LoadFromFile(file)) throw std::runtime_error("匹配字典文件[" + file + "]不存在。");
        auto agent = globalvars::GetKjywrInfo();
        if (!agent) throw std::runtime_error("没有当前扣缴义务人。");
        dict_->SetUserSection(prefix + std::to_string(agent->GetKJYWRID()));
        result = 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TExcelDataEncode.LoadMatchDict]") + e.what());
    }
    svcbase::LogMethodLeave("TExcelDataEncode.LoadMatchDict");
    return result;
}

void TExcelDataEncode::ApplyDefaultMatches(const std::string& defaultMatches) {
    defaults_.clear();
    for (const auto& line : winsys::Split(defaultMatches, ',', false)) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = line.substr(0, eq), value = line.substr(eq + 1);
        defaults_.emplace_back(name, value);
        svc::Ref<svc::IMatchDictItem> item;
        dict_->FindByFieldName(value, item);
        // Only an item without a base caption is seeded, so a caption the dictionary already has
        // is not overwritten by the caller's default.
        if (item && item->GetBaseCaption().empty()) {
            item->SetUserCaption(name);
            item->SetFieldName(value);
            item->SetBaseCaption(name);
        }
    }
    dict_->Save();
}

std::string TExcelDataEncode::DefaultField(const std::string& caption) const {
    for (const auto& [name, value] : defaults_)
        if (name == caption) return value;
    return {};
}

std::string TExcelDataEncode::DefaultCaption(const std::string& field) const {
    for (const auto& [name, value] : defaults_)
        if (value == field) return name;
    return {};
}

// Besides returning the keywords this stores them in keywordText_, which FindDataStart reads, so
// it has to run before that step.
std::vector<std::string> TExcelDataEncode::KeywordLines() {
    std::vector<std::string> lines;
    if (!winsys::Trim(keywords_).empty()) {
        lines = KeywordLinesOf(keywords_);
    } else {
        svc::Ref<svc::IMatchDictItem> item;
        dict_->FindItem(kIdCaption, item);
        if (item) lines = KeywordLinesOf(item->GetExCaptions());
        // The joined line lets FindDataStart recognise either caption, or a part of one, as
        // heading text, because it looks for the cell inside the keywords.
        lines.push_back(std::string(kIdCaption) + kNameCaption);
    }
    std::vector<std::string> out;
    // An empty keyword would be found in any cell text and make the first filled cell the header.
    for (auto& l : lines)
        if (!l.empty()) out.push_back(l);
    keywordText_.clear();
    for (auto& l : out) keywordText_ += l + "\n";
    return out;
}

bool TExcelDataEncode::FindHeader(int& headerRow) {
    const auto keywords = KeywordLines();
    // The service reads a workbook's first sheet, the one the managers
    // import from, so that is the sheet searched.
    auto cells = excel_->GetSheet()->GetCells();
    // The first cell that contains a keyword wins, row by row and left to right, within the first
    // ten rows. cells_ and keyCol_ are set only on a hit.
    for (int row = 0; row < 10 && row < cells->GetRowCount(); ++row) {
        for (int col = 0; col < cells->GetColCount(); ++col) {
            std::string text = HeaderText(cells->GetCellText(col, row));
            if (text.empty()) continue;
            for (const auto& k : keywords) {
                if (text.find(k) == std::string::npos) continue;
                headerRow = row;
                keyCol_ = col;
                cells_ = cells;
                return true;
            }
        }
    }
    svcbase::LogMessage("[FindHeader]没有找到所在行");
    return false;
}

void TExcelDataEncode::FindDataStart() {
    const int rows = cells_->GetRowCount();
    // Row 0 always counts as heading, so lastHeaderRow_ is at least 0 once a data row is found.
    for (int row = 1; row < rows; ++row) {
        std::string text = winsys::Trim(winsys::ReplaceAll(cells_->GetCellText(keyCol_, row), "*", ""));
        // The test runs the other way round than in FindHeader: here the cell must lie inside the
        // keyword text. With the key column blank in row 0, "姓名" in row 1, blank in row 2 and an
        // entry in row 3, data starts at 3 and the last header row is 2.
        if (text.empty() || keywordText_.find(text) != std::string::npos || text == kNameCaption) continue;
        firstDataRow_ = row;
        lastHeaderRow_ = row - 1;
        break;
    }
    if (firstDataRow_ < 0) return;
    const int cols = cells_->GetColCount();
    for (int col = 0; col < cols && firstCol_ < 0; ++col)
        for (int row = 0; row < firstDataRow_; ++row)
            if (!winsys::Trim(cells_->GetCellText(col, row)).empty()) {
                firstCol_ = col;
                break;
            }
}

void TExcelDataEncode::FindDataBounds() {
    if (lastHeaderRow_ < 0) return;
    const int rows = cells_->GetRowCount();
    int empty = 0;
    for (int row = lastHeaderRow_ + 1; row < rows; ++row) {
        // Blanks are counted over the whole scan; a filled cell does not reset the count. With
        // entries at rows 2, 3 and 5 and blanks at 4, 6 and 7, the scan stops at row 8 and the
        // last data row is 5.
        if (empty >= 3) break;
        if (winsys::Trim(cells_->GetCellText(keyCol_, row)).empty()) ++empty;
        else lastDataRow_ = row;
    }
    // Only the rows above the data are looked at, so stray text beside the data rows does not
    // widen the range.
    for (int col = cells_->GetColCount() - 1; col >= keyCol_ && lastCol_ < 0; --col)
        for (int row = 0; row < firstDataRow_; ++row)
            if (!winsys::Trim(cells_->GetCellText(col, row)).empty()) {
                lastCol_ = col;
                break;
            }
}

void TExcelDataEncode::AddColumn(const std::string& caption, const std::string& field, int col, int kind) {
    // A repeated caption makes no second item: the first keeps its column index and state, and
    // only its field is replaced.
    for (auto& item : columns_)
        if (item.Caption == caption) {
            item.ZDM = field;
            return;
        }
    TExcelColumnInfoItem item;
    item.ZDM = field;
    item.Caption = caption;
    item.ColumnIndex = col;
    item.ExcelCaption = ColumnLetter(col);
    item.ColumnStyle = csCombobox;
    std::string system = DefaultCaption(field);
    bool listed = false;
    // DefaultCaption answers empty both for a field listed under an empty caption and for one not
    // listed; this flag tells them apart.
    for (const auto& [name, value] : defaults_)
        if (value == field) listed = true;
    if (listed && system.empty()) system = caption;
    item.XTSBX = field.empty() ? std::string() : system;
    // A dictionary hit alone does not mark a column for import: a field missing from the caller's
    // defaults has no system caption here.
    const bool match = kind >= 0 && !system.empty();
    item.ColumnState = match ? csMatch : csNotImport;
    item.ImageState = match ? isMatch : isNone;
    matched_.push_back({field, kind});
    columns_.push_back(std::move(item));
}

void TExcelDataEncode::AddUnmatched(const std::string& caption, int col) {
    std::string field = DefaultField(caption);
    if (field.empty()) {
        AddColumn(caption, "", col, -1);
        return;
    }
    AddColumn(caption, field, col, 2);
    svc::Ref<svc::IMatchDictItem> item;
    dict_->FindByFieldName(field, item);
    if (item) item->SetUserCaption(caption);
}

void TExcelDataEncode::ResolveConflict(const std::string& caption, const std::string& field, int col, int kind) {
    // Points into matched_, which AddColumn extends, so it must not be read after a call that adds
    // a column.
    const MatchedField* first = nullptr;
    for (const auto& m : matched_)
        if (m.field == field) {
            first = &m;
            break;
        }
    if (!first) return;
    // The lower kind wins and a tie keeps the earlier column. If the field is held with kind 2 and
    // the new column has 1, the holder loses it; with 2 against 2 the new column goes to
    // AddUnmatched.
    if (first->kind <= kind) {
        AddUnmatched(caption, col);
        return;
    }
    for (auto& item : columns_)
        if (item.ZDM == field) {
            item.ZDM.clear();
            item.ColumnState = csNotImport;
            item.ImageState = isNone;
        }
    AddColumn(caption, field, col, kind);
}

void TExcelDataEncode::MatchHeader(const std::string& text, int col) {
    svc::Ref<svc::IMatchDictItem> item;
    dict_->FindItem(text, item);
    if (!item) {
        AddUnmatched(text, col);
        return;
    }
    const int kind = item->GetMatchLevel();
    const std::string field = item->GetFieldName();
    for (const auto& c : columns_)
        if (!field.empty() && c.ZDM == field) {
            // The return has to follow at once, because the call can add to columns_ and so
            // invalidate this loop's iterator.
            ResolveConflict(text, field, col, kind);
            return;
        }
    AddColumn(text, field, col, kind);
}

int TExcelDataEncode::LoadExcel(const std::string& fileName, const std::string& dictSpec,
                                const std::string& defaultMatches) {
    return LoadWorkbook(dictSpec, defaultMatches, [&] { return winsys::FileExists(fileName) && excel_->OpenFile(fileName); });
}

int TExcelDataEncode::LoadExcel(const svc::Ref<svc::IExcelService>& opened, const std::string& dictSpec,
                                const std::string& defaultMatches) {
    return LoadWorkbook(dictSpec, defaultMatches, [&] {
        if (!opened) return false;
        // The caller's service replaces the encoder's own and stays in use for later loads by file
        // name.
        excel_ = opened;
        return true;
    });
}

int TExcelDataEncode::LoadWorkbook(const std::string& dictSpec, const std::string& defaultMatches,
                                   const std::function<bool()>& open) {
    svcbase::LogMethodEnter("TExcelDataEncode.LoadExcel");
    int result = -1;
    try {
        Reset();
        if (LoadMatchDict(dictSpec) == 0) {
            ApplyDefaultMatches(defaultMatches);
            int headerRow = -1;
            if (open() && FindHeader(headerRow)) {
                FindDataStart();
                FindDataBounds();
                if (firstCol_ >= 0 && lastDataRow_ >= 0) {
                    for (int col = firstCol_; col <= lastCol_ && col < kColumnLetters; ++col) {
                        std::string text;
                        // Goes from the lowest heading row upwards, so with "基本信息" above "姓名" the
                        // caption is "姓名", while a heading with text only in the top row is still
                        // reached.
                        for (int row = lastHeaderRow_; row >= 0 && text.empty(); --row)
                            text = HeaderText(cells_->GetCellText(col, row));
                        if (!text.empty()) MatchHeader(text, col);
                    }
                    result = 0;
                }
            } else if (!excel_->GetErrorText().empty()) {
                svcbase::LogMessage("[TExcelDataEncode.LoadExcel]" + excel_->GetErrorText());
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TExcelDataEncode.LoadExcel]") + e.what());
        result = -1;
    }
    svcbase::LogMethodLeave("TExcelDataEncode.LoadExcel");
    return result;
}

int TExcelDataEncode::LoadText(const std::string& fileName, const std::string& dictSpec,
                               const std::string& defaultMatches) {
    svcbase::LogMethodEnter("TExcelDataEncode.LoadText");
    int result = -1;
    try {
        if (winsys::FileExists(fileName)) {
            Reset();
            if (LoadMatchDict(dictSpec) == 0) {
                ApplyDefaultMatches(defaultMatches);
                std::vector<std::string> lines;
                if (!ReadImportTextLines(fileName, lines)) throw std::runtime_error("无法读取文件[" + fileName + "]。");
                std::string header;
                for (const auto& l : lines)
                    if (!winsys::Trim(l).empty()) {
                        header = l;
                        break;
                    }
                // The user's file stays as it is; the tabbed copy is read
                // and imported instead.
                if (header.find("~~") != std::string::npos) {
                    // Stored in the member at once, so that a throw further down still leaves the
                    // copy to Reset or the destructor.
                    converted_ = WriteTabbedImportCopy(lines);
                    header = winsys::ReplaceAll(header, "~~", "\t");
                }
                // A comma takes precedence over a tab, so a heading line holding both is split
                // with the comma as delimiter.
                char delimiter = header.find(',') != std::string::npos ? ','
                                 : header.find('\t') != std::string::npos ? '\t'
                                                                          : '\0';
                auto fields = SplitImportHeader(header, delimiter);
                if (fields.size() == 1) throw std::runtime_error("文件标题行只有一列。");
                if (fields.size() > static_cast<size_t>(kColumnLetters))
                    throw std::runtime_error("文件标题行超过" + std::to_string(kColumnLetters) + "列。");
                // An empty heading gets no item (its column is not imported),
                // as a workbook's column without a heading.
                for (size_t i = 0; i < fields.size(); ++i)
                    if (std::string text = winsys::ReplaceAll(winsys::Trim(fields[i]), "*", ""); !text.empty())
                        MatchHeader(text, static_cast<int>(i));
                // The row and column positions stay at -1 after a text load, as only the workbook
                // path sets them.
                result = 0;
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TExcelDataEncode.LoadText]") + e.what());
        result = -1;
    }
    svcbase::LogMethodLeave("TExcelDataEncode.LoadText");
    return result;
}

}  // namespace sheafview
