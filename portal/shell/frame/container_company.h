// The hosted sub-applications' per-company state: which applications ran
// their init export, which companies (taxpayer numbers) each was initialised
// for, and the company requests that reach a view's exports by app code.
#pragma once
#include <set>
#include <string>
#include <utility>

namespace harrowport {

// Marks of the company cache: an application really initialised, and the
// companies it was initialised for.
class TSubAppCompanyMarks {
public:
    bool IsSubAppInit(const std::string& appCode) const;
    void SetRealSubAppInitFlag(const std::string& appCode, bool init);
    bool IsSubAppCompanyInit(const std::string& appCode, const std::string& nsrsbh) const;
    void SetSubAppCompanyInit(const std::string& appCode, const std::string& nsrsbh, bool init);
    // Clears every application's mark of the company.
    void DropCompany(const std::string& nsrsbh);
    // Clears the application's marks (its module was freed).
    void DropSubApp(const std::string& appCode);
    void Clear();

private:
    std::set<std::string> init_;
    std::set<std::pair<std::string, std::string>> companies_;
};

TSubAppCompanyMarks& GetSubAppCompanyMarks();
// The current company's taxpayer number ("QYSBH" of the company values).
std::string GetCurNsrsbh();

// The company requests a module sends the main window (copy-data 2305,
// 2307, 2308, 2309), by the request's "SubAppCode" (and "Nsrsbh"): 0 done,
// -1 refused or failed.
// 2305: the application's view calls its init export.
int ContainerInitSubAppView(const std::string& request);
// 2307: the application's view calls its free export.
int ContainerFreeSubAppView(const std::string& request);
// 2308: the company init with the whole request when the application is
// initialised but not yet for the company; 0 when it is initialised (for it).
int ContainerInitSubAppForCompany(const std::string& request);
// 2309: the company free when the application is initialised for the
// company (its mark then cleared); 0 when it is not.
int ContainerFreeSubAppForCompany(const std::string& request);

}  // namespace harrowport
