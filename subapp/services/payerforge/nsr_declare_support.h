// What the person declaration, its feedback and the registration lookups
// share: Base64, the private taxML working file, the report files the views
// show, the narrow writes of a person's declaration state and of the
// request rows (NSRJCXXSBB), always bound and limited to the current agent.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "contracts/services/nsr_item.h"
#include "contracts/services/nsr_items.h"
#include "contracts/services/ui_service.h"

namespace payerforge::nsrdecl {

std::string Base64Encode(const std::string& bytes);
// Appends the Base64 of bytes to out.
void AppendBase64(std::string& out, const std::string& bytes);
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

// The declaration state of a person: what the declaration, its feedback
// and the registration lookups store of a person, beside the record it
// belongs to (which tells the row, NSRID, and its table, SFYC).
struct DeclareState {
    svc::Ref<svc::INsrItem> person;
    int sbzt = 0;
    std::string wysbh, zzrdjxh, zzrdzdah, nsrsbh;
    int rzzt = 0;
    std::string fkxx;

    // The person's state as its record holds it.
    static DeclareState Of(const svc::Ref<svc::INsrItem>& person);
    void ApplyTo(svc::INsrItem* item) const;
};

// SBZT, WYSBH, ZZRDJXH, ZZRDZDAH, NSRSBH, RZZT and FKXX of the persons' rows
// of the current agent, set-wise: the states go into a temporary table a
// hundred rows a statement, then one statement per persons table updates
// the rows from it (the last state of a person named twice wins). Runs in
// the caller's transaction. false with the reason when a statement fails
// or a person has no row of this agent.
bool StoreDeclareStates(const std::vector<DeclareState>& states, int kjywrid, std::string& why);

// The caller's progress view (or one that shows nothing), shown on creation
// at the position and closed on every path.
class DeclareProgress {
public:
    DeclareProgress(svc::IProgressView* view, const char* caption, int position);
    ~DeclareProgress();
    DeclareProgress(const DeclareProgress&) = delete;
    DeclareProgress& operator=(const DeclareProgress&) = delete;
    svc::IProgressView* operator->() { return view_.get(); }
    svc::IProgressView* get() { return view_.get(); }

private:
    svc::Ref<svc::IProgressView> view_;
};

// The progress view a manager's declaration work keeps live, set for a
// scope (the one before put back at its end).
class BusyView {
public:
    BusyView(svc::IProgressView*& slot, svc::IProgressView* view) : slot_(slot), before_(slot) { slot = view; }
    ~BusyView() { slot_ = before_; }
    BusyView(const BusyView&) = delete;
    BusyView& operator=(const BusyView&) = delete;

private:
    svc::IProgressView*& slot_;
    svc::IProgressView* before_;
};

// How far the busy view's bar may creep while a step of the declaration's
// work runs beside it: a little past its figure, short of its end.
inline int CreepTarget(svc::IProgressView* view) { return view ? std::min(view->GetPosition() + 15, 99) : 0; }

// "yyyy-mm-dd hh:nn:ss"; the minimum date-time as "0100-01-01 00:00:00".
std::string DeclareTimeText(double dt);
double DeclareTimeValue(const std::string& text);

}  // namespace payerforge::nsrdecl
