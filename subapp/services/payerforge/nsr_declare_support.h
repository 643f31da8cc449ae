// What the person declaration, its feedback and the registration lookups
// share: Base64, the private taxML working file, the report files the views
// show, the narrow writes of a person's declaration state and of the
// request rows (NSRJCXXSBB), always bound and limited to the current agent.
#pragma once
#include <string>

#include "contracts/services/nsr_item.h"
#include "contracts/services/nsr_items.h"

namespace payerforge::nsrdecl {

std::string Base64Encode(const std::string& bytes);
// false when the text is not Base64 (blanks and line breaks are skipped).
bool Base64Decode(const std::string& text, std::string& bytes);

// A taxML working file in the sub-application's temporary folder. It holds
// ID numbers and bank accounts: made 0600, and removed when the object goes.
class TaxMLWorkFile {
public:
    // name: file name inside the temporary folder; raises when it cannot be made.
    explicit TaxMLWorkFile(const std::string& name);
    ~TaxMLWorkFile();
    TaxMLWorkFile(const TaxMLWorkFile&) = delete;
    TaxMLWorkFile& operator=(const TaxMLWorkFile&) = delete;

    const std::string& path() const { return path_; }
    // Appends bytes; raises on a failed write.
    void Append(const std::string& bytes);
    void Close();
    // The whole file as written.
    std::string ReadAll();

private:
    std::string path_;
    int fd_ = -1;
};

// Writes the report (GBK, as the views read it) to a new ".~tmp" file and
// answers its name.
std::string WriteDeclareReport(const std::string& text);

// One statement: SBZT, WYSBH, ZZRDJXH, ZZRDZDAH, NSRSBH, RZZT and FKXX of the
// person's row of the current agent. false with the reason when the
// statement fails or no row of this agent matched.
bool StorePersonDeclareState(svc::INsrItem* item, int kjywrid, std::string& why);

// "yyyy-mm-dd hh:nn:ss"; the minimum date-time as "0100-01-01 00:00:00".
std::string DeclareTimeText(double dt);
double DeclareTimeValue(const std::string& text);

}  // namespace payerforge::nsrdecl
