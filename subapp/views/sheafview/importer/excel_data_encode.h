// TExcelDataEncode: reads the header of a user's data file (a workbook
// through the spreadsheet service, or a delimited text file), finds where
// the header and the data lie, and matches every header column to a system
// field through the intelligent match dictionary and the caller's default
// captions. The result is one column item per matched or unmatched header;
// the wizard builds its column rule from them. No data row is read into
// the system here.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "contracts/services/excel_service.h"
#include "subapp/services/codedict/code_dict_intf.h"

namespace sheafview {

enum TColumnState { csNotImport, csNew, csMatch };
enum TImageState { isNone, isNew, isMatch };
enum TColumnStyle { csCombobox, csText };

// One column of the data file.
struct TExcelColumnInfoItem {
    std::string Caption;        // the header text, blanks and "*" removed
    int ColumnIndex = 0;        // 0-based column of the file
    TColumnState ColumnState = csNotImport;
    std::string ExcelCaption;   // the column letter
    std::string JSGS;           // not set by the encoder
    std::string XTSBX;          // the matched field's system caption
    std::string ZDM;            // the matched field (property) name
    TImageState ImageState = isNone;
    TColumnStyle ColumnStyle = csCombobox;
    int ColumnValueType = 0;    // not set by the encoder
};
using TExcelColumnInfoItems = std::vector<TExcelColumnInfoItem>;

// A column's letters as the wizard writes them: "A" .. "Z", then the
// letter of index / 26 before the letter of index mod 26 ("AA" for 26, "CU"
// for 98). Empty for a negative index.
std::string ImportColumnLetter(int index);

// A new spreadsheet service of its own (one workbook each); throws
// std::runtime_error "创建Excel访问接口失败！" when the factory gives none.
svc::Ref<svc::IExcelService> NewImportExcelService();

class TExcelDataEncode {
public:
    // Columns past the last letter (index 56 on) are never matched.
    static constexpr int kColumnLetters = 56;
    // Makes its own spreadsheet service; throws std::runtime_error
    // "创建Excel访问接口失败！" when it cannot.
    TExcelDataEncode();

    // dictSpec: the match file, ";" and the key prefix of the user's learned
    // captions; defaultMatches: comma text of caption=property pairs. 0 when
    // the header and data rows were found and matched, else -1 (logged).
    int LoadExcel(const std::string& fileName, const std::string& dictSpec, const std::string& defaultMatches);
    // The same over a workbook already read from the file (the file page's
    // check), so that an import reads its file once.
    int LoadExcel(const svc::Ref<svc::IExcelService>& opened, const std::string& dictSpec,
                  const std::string& defaultMatches);
    // The first non-blank line is the header. 0 or -1 (a header of one
    // field, more than 56 fields, or a file that cannot be read).
    int LoadText(const std::string& fileName, const std::string& dictSpec, const std::string& defaultMatches);

    // Keywords that mark the header (one a line); empty: the match
    // dictionary's captions of "证照号码" and the line "证照号码姓名".
    void SetHeaderKeywords(const std::string& text) { keywords_ = text; }
    std::string GetHeaderKeywords() const { return keywords_; }

    const TExcelColumnInfoItems& GetColumns() const { return columns_; }
    // Hands the column list out only when it holds an item.
    void GetMatchedColumns(TExcelColumnInfoItems& list) const {
        if (!columns_.empty()) list = columns_;
    }
    svc::Ref<svc::IInterLigentMatchDict> GetMatchDict() const { return dict_; }
    std::string GetCellText(int col, int row);

    int GetFirstColumn() const { return firstCol_; }
    int GetFirstDataRow() const { return firstDataRow_; }
    int GetLastDataRow() const { return lastDataRow_; }
    int GetLastColumn() const { return lastCol_; }
    int GetLastHeaderRow() const { return lastHeaderRow_; }
    int GetKeyColumn() const { return keyCol_; }
    // The private tabbed copy LoadText read in place of a "~~" file (the file
    // the caller then imports); empty otherwise. The encoder removes a copy
    // it still holds when it loads again or goes; TakeConvertedFile hands it
    // to the caller, who removes it (DropImportCopy) when the import ends.
    const std::string& GetConvertedFile() const { return converted_; }
    std::string TakeConvertedFile() { return std::exchange(converted_, {}); }
    ~TExcelDataEncode();
    TExcelDataEncode(const TExcelDataEncode&) = delete;
    TExcelDataEncode& operator=(const TExcelDataEncode&) = delete;

    // "A" .. "Z", "AA" .. "AZ", "BA" .. "BD" for 0 .. 55; empty past them.
    static std::string ColumnLetter(int index) { return index < kColumnLetters ? ImportColumnLetter(index) : ""; }
    // A header cell as compared: every blank and "*" removed, trimmed.
    static std::string HeaderText(const std::string& cell);

private:
    struct MatchedField {
        std::string field;
        int kind;
    };
    void Reset();
    int LoadWorkbook(const std::string& dictSpec, const std::string& defaultMatches, const std::function<bool()>& open);
    int LoadMatchDict(const std::string& dictSpec);
    void ApplyDefaultMatches(const std::string& defaultMatches);
    bool FindHeader(int& headerRow);
    std::vector<std::string> KeywordLines();
    void FindDataStart();
    void FindDataBounds();
    void MatchHeader(const std::string& text, int col);
    void AddColumn(const std::string& caption, const std::string& field, int col, int kind);
    void AddUnmatched(const std::string& caption, int col);
    void ResolveConflict(const std::string& caption, const std::string& field, int col, int kind);
    std::string DefaultField(const std::string& caption) const;
    std::string DefaultCaption(const std::string& field) const;

    svc::Ref<svc::IExcelService> excel_;
    svc::Ref<svc::ICells> cells_;
    svc::Ref<svc::IInterLigentMatchDict> dict_;
    TExcelColumnInfoItems columns_;
    std::vector<std::pair<std::string, std::string>> defaults_;   // caption, property
    std::vector<MatchedField> matched_;
    std::string keywords_, keywordText_, converted_;
    int firstCol_ = -1, firstDataRow_ = -1, lastDataRow_ = -1, lastCol_ = -1, lastHeaderRow_ = -1, keyCol_ = -1;
};

}  // namespace sheafview
