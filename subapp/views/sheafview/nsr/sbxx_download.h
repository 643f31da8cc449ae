// TDownLoadNsr: the declared information download behind its dialog. It asks
// the tax authority (J077) for the withholding declaration of the month
// before the current income month, has the answer's archive deciphered and
// unpacked, and turns the declared rows into three workbooks from the
// installation's templates: the persons, their normal wages (0101) and the
// normal wages of foreign persons (0102).
//
// The deciphered declaration (names, identity numbers, incomes) never lies
// outside a private folder of the temporary folder, which is removed when
// the download ends; the archive's entries are unpacked only inside it; the
// output folder's name is made safe for one folder under the chosen one.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace sheafview {

// One declared income row: its elements, and those of its optional detail
// element "kjgrsdsbgbMxXpzd".
struct TSbxxRow {
    std::map<std::string, std::string> fields;
    bool hasDetail = false;
    std::map<std::string, std::string> detail;
    std::string Field(const std::string& name) const;
    std::string Detail(const std::string& name) const;
    bool HasField(const std::string& name) const { return fields.count(name) > 0; }
    bool HasDetail(const std::string& name) const { return detail.count(name) > 0; }
};

// The cells one workbook row gets: (0-based column, text).
using TSbxxCells = std::vector<std::pair<int, std::string>>;

// The formula text of the foreign wage workbook's column 7, empty when no
// rule matches.
std::string WjrFormulaText(const TSbxxRow& row);

// The output folder's name for the agent: name + "(" + code +
// ")_人员及工资信息", with every character a file name cannot hold (and any
// ".." part) replaced, so the folder stays one level under the chosen one.
std::string SbxxOutputFolderName(const std::string& agentName, const std::string& agentCode);

class TDownLoadNsr {
public:
    // What the download shows the clerk (message boxes).
    std::function<void(const std::string&)> Tell;

    // The whole chain into the chosen folder: 0, or -1 after a message (or
    // only a log line for what the dialog does not explain).
    int DownLoadSbxx(const std::string& folder);
    // The J077 request body for the current agent and month.
    std::string RequestBody();
    // From the answer's Base64 text on.
    int DealWithDataStr(const std::string& base64, const std::string& folder);
    int DealWithDecryptFile(const std::string& xmlFile, const std::string& folder);
    // The three workbooks from the "kjgrsdsbgbs" rows.
    int ExportRyxx(const std::string& outFolder, const std::vector<TSbxxRow>& rows);
    int ExportZcgzxj(const std::string& outFolder, const std::vector<TSbxxRow>& rows);
    int ExportWjrgzxj(const std::string& outFolder, const std::vector<TSbxxRow>& rows);

    // The cells of one row in each workbook.
    TSbxxCells RyxxCells(const TSbxxRow& row);
    TSbxxCells ZcgzxjCells(const TSbxxRow& row);
    TSbxxCells WjrgzxjCells(const TSbxxRow& row);

    // The name of a document type the tax authority's code gives.
    std::string DocumentTypeName(const std::string& exchangeCode);

    // The private folder of the last run while it runs (test seam).
    const std::string& WorkFolder() const { return work_; }

private:
    struct TExporter;
    int ExportBook(const TExporter& kind, const std::string& outFolder, const std::vector<TSbxxRow>& rows);
    // The previous month of the current income month: "yyyyMM".
    std::string PriorMonth();
    std::string NewStyleIncomeCode(const std::string& code);
    void Say(const std::string& text);

    std::string work_;
    std::map<std::string, std::string> typeNames_;
};

// Reads the rows under "kjgrsdsbgbBzds/body/kjgrsdsbgbs" of the XML file;
// false when the file cannot be read or the path is missing.
bool ReadSbxxRows(const std::string& xmlFile, std::vector<TSbxxRow>& rows);

}  // namespace sheafview
