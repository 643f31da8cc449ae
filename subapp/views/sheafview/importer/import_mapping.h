// The column mapping of the import wizard's file page, apart from its
// widgets: the captions a manager's columns offer, the rule built from the
// encoder's match, the check of the required captions, the file checks that
// collect the preview lines, and the mark of the file imported last.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contracts/services/column_infos.h"
#include "subapp/views/sheafview/importer/excel_data_encode.h"

namespace sheafview {

inline constexpr char kNotImported[] = "不导入";

// The captions of a manager's importable columns.
class TImportCaptions {
public:
    explicit TImportCaptions(svc::IColumnInfos* columns);

    // The importable required captions, each with a leading "*".
    const std::vector<std::string>& Required() const { return required_; }
    // "不导入", the required captions, then the other importable captions.
    const std::vector<std::string>& Allowed() const { return allowed_; }
    bool IsAllowed(const std::string& caption) const;
    // "caption=property," for every importable column, in column order.
    std::string DefaultMatches() const;

    // The mapping offered for a file whose header captions are given:
    // "不导入", the captions the header names (exactly), then every other
    // importable caption in column order; required ones with "*".
    std::vector<std::string> Choices(const std::vector<std::string>& headerCaptions) const;
    // One file column's items: the choices without the captions chosen in
    // the other columns ("不导入" stays).
    static std::vector<std::string> ChoicesFor(const std::vector<std::string>& choices,
                                               const std::vector<std::string>& mapping, int column);

    // The rule of the encoder's match: one field per file column from
    // column A through the last one with an item (the managers read the
    // rule's n-th field as the file's n-th column), "不导入" where no header
    // was matched, a required caption with "*".
    std::string RuleFromMatch(const TExcelColumnInfoItems& items) const;
    // The required captions (without "*") that the rule leaves out.
    std::vector<std::string> MissingRequired(const std::string& rule) const;

private:
    struct Column {
        std::string caption, prop;
        bool must;
    };
    std::string Marked(const Column& c) const { return c.must ? "*" + c.caption : c.caption; }
    std::vector<Column> importable_;
    std::vector<std::string> required_, allowed_;
};

// The mapping cell of file column c under a rule: its c-th "|" field when
// that is an allowed caption, else "不导入".
std::string MappingCell(const TImportCaptions& captions, const std::vector<std::string>& ruleFields, int column);

// h := h × 131 + b over the line's bytes (GBK, as the stored marks were
// written) in 32-bit two's complement: "abc" gives 1677554.
int32_t ImportLineHash(const std::string& line);
// Whether the first preview line is that of the file imported last under
// the key (user configuration: section key, ident "LastImportFile").
bool IsLastImportFile(const std::string& importKey, const std::string& firstLine);
bool StoreLastImportFile(const std::string& importKey, const std::string& firstLine);

// The workbook check of the file page. On success rows holds the first
// sheet's row count and preview up to six non-empty rows (of the first 50),
// each its first cell followed by a tab and the trimmed text of every
// further cell. message: what to tell the user on failure.
struct TFileCheck {
    bool ok = false;
    int rows = 0;
    std::vector<std::string> preview;
    std::string message;
    // The workbook as read for the check, for the page's further work.
    svc::Ref<svc::IExcelService> workbook;
};
TFileCheck CheckExcelImportFile(const std::string& fileName);
// The text check: the non-blank lines as preview, rows their count.
TFileCheck CheckTextImportFile(const std::string& fileName);

// Columns of a preview: the most tabs plus one among its first five lines.
int PreviewColumnCount(const std::vector<std::string>& lines);
// The preview shows a workbook's first 99 columns ("A" .. "CU") and a text
// file's first 56 ("A" .. "BD").
inline constexpr int kExcelPreviewColumns = 99;
inline constexpr int kTextPreviewColumns = TExcelDataEncode::kColumnLetters;

}  // namespace sheafview
