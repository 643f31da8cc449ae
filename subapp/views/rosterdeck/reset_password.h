// What the password reset does, without its widgets: the clerk proves
// knowledge of the data (name, ID type and ID number of up to three recorded
// taxpayers, each record proving one row) and then sets a new login
// password for the filer. Every failure is shown to the clerk here.
#pragma once
#include <string>
#include <vector>

namespace rosterdeck {

class TResetPasswordLogic {
public:
    struct Record {
        std::string zzlx, xm, zzhm;   // ID type code, name, ID number
        bool used = false;
    };
    struct Row {
        std::string name, typeName, number;   // as typed and picked
    };
    enum class Loaded { Failed, NoTaxpayers, Rows };
    struct LoadResult {
        Loaded outcome = Loaded::Failed;
        int rows = 0;                    // identity rows to fill (1 to 3)
        bool typesReady = false;         // the company context could be prepared
        std::vector<std::string> typeNames;   // the ID-type dictionary's names
    };

    // Reads the recorded taxpayers and prepares the company context the
    // ID-type dictionary needs.
    LoadResult Load();
    // The identity page's rows; false (shown) at the first row that fails.
    bool CheckRows(const std::vector<Row>& rows);
    // The new-password page; true when the password was saved. focusNew
    // tells whether the first password edit should take the focus.
    bool SavePassword(const std::string& password, const std::string& confirm, bool& focusNew);

    const std::vector<Record>& Records() const { return records_; }
    // The company context: the first valid company made current and the
    // sub-application initialised for it; false (shown) when that fails,
    // also when the database holds no valid company.
    bool PrepareCompanyContext();

private:
    bool CheckRow(const Row& row);
    std::vector<Record> records_;
};

}  // namespace rosterdeck
