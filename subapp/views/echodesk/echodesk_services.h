// The services Echodesk's views reach, found once through the service
// factory: the data-access service with its declaration, report-data,
// correction and signing parts, and small helpers over the global services
// (the user interface, the user configuration, opening a function).
#pragma once
#include <QString>
#include <QWidget>
#include <string>

#include "contracts/services/data_access.h"
#include "subapp/views/rosterdeck/roster_services.h"
#include "contracts/services/ui_service.h"

namespace echodesk {

// UTF-8 text as Qt's and back (trimmed).
inline QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string TrimmedText(const QString& s);

// Closes a progress view when the work it shows ends, however it ends.
class TProgressCloser {
public:
    explicit TProgressCloser(svc::IProgressView* progress) : progress_(progress) {}
    ~TProgressCloser() {
        if (progress_) progress_->Close();
    }
    TProgressCloser(const TProgressCloser&) = delete;
    TProgressCloser& operator=(const TProgressCloser&) = delete;

private:
    svc::IProgressView* progress_;
};

// The data-access service; empty after a log line when it cannot be had.
svc::Ref<svc::IDataAccessService> DataAccess();
// The operator manager, the withholding company manager and the CA manager
// of the certificate device, as the company part reaches them (its units
// are built into this module too).
using rosterdeck::CZYManager;
using rosterdeck::DKDJCompanyManager;
using rosterdeck::SHCAManager;
// The user-interface service (raises when the services are not running).
svc::Ref<svc::IUIService> UI();
// The function code of the running sub-application for a five-part code
// ("103-02-00-00-00").
std::string MenuCode(const std::string& code);
// Opens a function through the platform manager; on failure the message of
// its answer ("ExecuteMsg") is shown when show is set. True when it opened.
bool OpenFunc(const std::string& funcCode, const std::string& params = {}, bool show = true, intptr_t parent = 0);
// A value of the user configuration and its write.
std::string UserValue(const std::string& section, const std::string& key, const std::string& def);
void SetUserValue(const std::string& section, const std::string& key, const std::string& value);
// The error object's message; empty without one.
using rosterdeck::ErrorText;
// How many valid branches the company's tax number has in the branch table
// (a bound query; 0 after a log line when it cannot be read).
int KJYWRBMCount(const std::string& kjywrbm);
// The platform's region code (GetCurrentXZQHDM); empty when unknown.
std::string RegionCode();
// The regional announcement of a tax office as the entry module shows it at
// the start: 1 when it was shown, 0 when none is due, -1 (logged) when the
// entry module or its routine cannot be found.
int ShowRegionalNotice(QWidget* owner, const std::string& taxOfficeCode);
// Whether the installation offers the sub-application's member functions
// (its function "107-00-00-00-00").
bool MemberFunctionOffered();

}  // namespace echodesk
