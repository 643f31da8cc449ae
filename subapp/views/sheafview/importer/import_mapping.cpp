// Captions, rules, file checks and the last-file mark of the import
// wizard's column mapping.
#include "subapp/views/sheafview/importer/import_mapping.h"

#include <algorithm>
#include <exception>

#include "contracts/services/excel_service.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/sheafview/importer/import_text_file.h"

namespace sheafview {

namespace {

// Turns an importer's columns into captions a user can map, builds and checks the rule made of
// those captions, and examines a file before it is imported. The TImportCaptions constructor fills
// the caption lists and the other members only read them. A required caption carries its "*" in
// choices and rules, so lookups in the allowed list compare the star too, while the check for
// missing captions strips it. The file checks deliver preview lines, and the last-file mark is the
// hash of one such line.
constexpr char kLastImportFile[] = "LastImportFile";

std::string WithoutStars(const std::string& s) { return winsys::ReplaceAll(s, "*", ""); }

bool ListHas(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

// A null list leaves "不导入" as the only allowed entry. required_ has to be complete before it is
// copied into allowed_: columns A, B, C with A and C required give 不导入, *A, *C, B.
TImportCaptions::TImportCaptions(svc::IColumnInfos* columns) {
    if (columns) {
        for (int i = 0; i < columns->GetCount(); ++i) {
            auto c = columns->GetItem(i);
            if (!c || !c->GetIsImport()) continue;
            importable_.push_back({c->GetCaption(), c->GetPropName(), c->GetIsMust()});
        }
    }
    allowed_.push_back(kNotImported);
    for (const auto& c : importable_)
        if (c.must) required_.push_back(Marked(c));
    allowed_.insert(allowed_.end(), required_.begin(), required_.end());
    for (const auto& c : importable_)
        if (!c.must) allowed_.push_back(c.caption);
}

bool TImportCaptions::IsAllowed(const std::string& caption) const { return ListHas(allowed_, caption); }

std::string TImportCaptions::DefaultMatches() const {
    std::string out;
    for (const auto& c : importable_) out += c.caption + "=" + c.prop + ",";
    return out;
}

std::vector<std::string> TImportCaptions::Choices(const std::vector<std::string>& headerCaptions) const {
    std::vector<std::string> out{kNotImported};
    std::vector<std::string> named;
    // Walking the header in the outer loop puts the named captions in file order, and named keeps
    // a repeated heading from being offered twice. Columns A (required), B, C with the header B,
    // X, A give 不导入, B, *A, C.
    for (const auto& h : headerCaptions)
        for (const auto& c : importable_)
            if (c.caption == h && !ListHas(named, c.caption)) {
                named.push_back(c.caption);
                out.push_back(Marked(c));
            }
    for (const auto& c : importable_)
        if (!ListHas(named, c.caption)) out.push_back(Marked(c));
    return out;
}

std::vector<std::string> TImportCaptions::ChoicesFor(const std::vector<std::string>& choices,
                                                     const std::vector<std::string>& mapping, int column) {
    std::vector<std::string> out;
    for (const auto& choice : choices) {
        bool taken = false;
        // The column's own cell is passed over, so its current choice stays in its list. With the
        // mapping *A, B and column 0, *A stays and B is left out.
        if (choice != kNotImported)
            for (int c = 0; c < static_cast<int>(mapping.size()); ++c)
                if (c != column && mapping[c] == choice) taken = true;
        if (!taken) out.push_back(choice);
    }
    return out;
}

std::string TImportCaptions::RuleFromMatch(const TExcelColumnInfoItems& items) const {
    int last = -1;
    // A csNew item does not lengthen the rule. Every csMatch item counts towards this maximum, so
    // its index fits into fields below. If all items are csNew, last stays -1 and the rule is
    // empty.
    for (const auto& item : items)
        if (item.ColumnState != csNew) last = std::max(last, item.ColumnIndex);
    std::vector<std::string> fields(static_cast<size_t>(last + 1), kNotImported);
    for (const auto& item : items) {
        if (item.ColumnState != csMatch) continue;
        std::string caption = item.XTSBX;
        // The star comes from the importable column with the same property, the text from the item
        // itself. Matches A (required) in column 0 and C in column 2 give "*A|不导入|C|", with a bar
        // after the last field too.
        for (const auto& c : importable_)
            if (c.prop == item.ZDM) {
                caption = (c.must ? "*" : "") + item.XTSBX;
                break;
            }
        fields[static_cast<size_t>(item.ColumnIndex)] = caption;
    }
    std::string rule;
    for (const auto& f : fields) rule += f + "|";
    return rule;
}

std::vector<std::string> TImportCaptions::MissingRequired(const std::string& rule) const {
    // The bars around rule and caption let only whole fields count: "Name" is not found in
    // "|FullName|". Stars are removed on both sides, so a rule written without them passes as
    // well.
    const std::string text = "|" + WithoutStars(rule) + "|";
    std::vector<std::string> missing;
    for (const auto& r : required_) {
        std::string caption = WithoutStars(r);
        if (text.find("|" + caption + "|") == std::string::npos) missing.push_back(caption);
    }
    return missing;
}

std::string MappingCell(const TImportCaptions& captions, const std::vector<std::string>& ruleFields, int column) {
    // The range test has to precede the access, as a file can have more columns than the rule has
    // fields: column 3 of a three-field rule gives 不导入. The field must match with its star.
    if (column >= 0 && column < static_cast<int>(ruleFields.size()) && captions.IsAllowed(ruleFields[column]))
        return ruleFields[column];
    return kNotImported;
}

int32_t ImportLineHash(const std::string& line) {
    uint32_t h = 0;
    // The unsigned type makes overflow wrap at 2^32 instead of being undefined. Reading bytes as
    // unsigned char keeps values from 0x80 up positive; as signed ones they would change the hash,
    // and stored marks would no longer match.
    for (unsigned char b : winsys::Utf8ToGbk(line)) h = h * 131u + b;
    return static_cast<int32_t>(h);
}

bool IsLastImportFile(const std::string& importKey, const std::string& firstLine) {
    try {
        std::string stored = winsys::Trim(globalvars::GetUserConfig()->ReadUserValue(importKey, kLastImportFile, ""));
        int64_t value = 0;
        // The hash is signed, so a mark may be a negative number, just as std::to_string writes it
        // when storing. An absent mark counts as a different file.
        return !stored.empty() && winsys::TryStrToInt64(stored, value) && value == ImportLineHash(firstLine);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_import_config.IsLastImportFile]") + e.what());
        return false;
    }
}

bool StoreLastImportFile(const std::string& importKey, const std::string& firstLine) {
    try {
        return globalvars::GetUserConfig()->WriteUserValue(importKey, kLastImportFile,
                                                           std::to_string(ImportLineHash(firstLine)));
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_import_config.StoreLastImportFile]") + e.what());
        return false;
    }
}

TFileCheck CheckExcelImportFile(const std::string& fileName) {
    svcbase::LogMethodEnter("Tfrm_import_config.CheckNullFileExcel");
    TFileCheck out;
    try {
        if (!winsys::FileExists(fileName)) {
            out.message = "没有找到指定的导入文件：[" + fileName + "]";
        } else {
            auto excel = NewImportExcelService();
            if (!excel->OpenFile(fileName)) {
                out.message = excel->GetErrorText();
                if (out.message.empty()) out.message = "读取文件出错。";
            } else {
                auto cells = excel->GetSheet()->GetCells();
                out.rows = cells->GetRowCount();
                if (out.rows <= 0) {
                    out.message = "您选择的外部数据文件是空文件！";
                } else {
                    // The preview has a catch of its own: a cell that throws empties the preview,
                    // yet the file still passes with ok set and its workbook handed over.
                    try {
                        const int cols = cells->GetColCount();
                        // Empty rows use up the limit of 50 but not that of 6: with rows 0 to 2
                        // empty and the rest filled, rows 3 to 8 are shown.
                        for (int row = 0; row < out.rows && row < 50 && out.preview.size() < 6; ++row) {
                            if (cells->IsRowEmpty(row)) continue;
                            std::string line = cells->GetCellText(0, row);
                            for (int c = 1; c < cols; ++c) line += "\t" + winsys::Trim(cells->GetCellText(c, row));
                            out.preview.push_back(std::move(line));
                        }
                    } catch (const std::exception& e) {
                        svcbase::LogMessage(std::string("[Tfrm_import_config.CheckNullFileExcel]") + e.what());
                        out.preview.clear();
                    }
                    out.ok = true;
                    out.workbook = excel;
                }
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_import_config.CheckNullFileExcel]") + e.what());
        out.message = e.what();
        out.ok = false;
    }
    svcbase::LogMethodLeave("Tfrm_import_config.CheckNullFileExcel");
    return out;
}

TFileCheck CheckTextImportFile(const std::string& fileName) {
    TFileCheck out;
    if (!winsys::FileExists(fileName)) {
        out.message = "没有找到指定的导入文件：[" + fileName + "]";
        return out;
    }
    std::vector<std::string> lines;
    if (!ReadImportTextLines(fileName, lines)) {
        out.message = "不能访问要导入的文件，可能是其它程序正在使用！";
        return out;
    }
    // Unlike the workbook check, this keeps all non-blank lines, not just six. Their text is moved
    // out, so lines must not be read afterwards.
    for (auto& l : lines)
        if (!IsBlankImportLine(l)) out.preview.push_back(std::move(l));
    out.rows = static_cast<int>(out.preview.size());
    if (out.preview.empty()) out.message = "您选择的外部数据文件是空文件！";
    else out.ok = true;
    return out;
}

int PreviewColumnCount(const std::vector<std::string>& lines) {
    int most = 0;
    // A line without tabs is one column, and an empty list gives 0. Lines with 2, 0 and 3 tabs
    // give 4.
    for (size_t i = 0; i < lines.size() && i < 5; ++i)
        most = std::max(most, static_cast<int>(std::count(lines[i].begin(), lines[i].end(), '\t')) + 1);
    return most;
}

}  // namespace sheafview
