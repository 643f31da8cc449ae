// Withholding-system manager: the base-information start, the Brisavel
// adapter, the page size, the multiple sub-application test and the
// platform mode.
#include <algorithm>
#include <charconv>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/dkdj_util.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_locator.h"

namespace helmforge {
namespace {

// Sub-applications that never make the portal a multiple one.
constexpr const char* kNotCounted[] = {"07400100010000", "03350100030000", "01015800010000", "07620100010000",
                                       "22190100010000"};
// Counts only for a company of one of these economic types.
constexpr const char* kConditional = "01015300010000";
constexpr const char* kConditionalJJLX = "421、422、423、522、172, 412、410、411、413, 171、523";

// Strict conversion: the whole text must be one number within int range. "50" and "-5" pass, while
// "", " 50", "50a" and a number too large for int throw.
int ToInt(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it can't use and still reports success, so the end
    // pointer has to be compared to catch "50a".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("'" + text + "' is not a valid integer value");
    return v;
}

}  // namespace

// Returns 0, -1 or 3. An exception ends here: its text goes to the trace and the caller gets -1.
int TDKDJManager::InitDKDJBaseInfo(std::string& startText, svc::IProgressView*) {
    svcbase::MethodTrace trace("TDKDJManager.InitDKDJBaseInfo");
    try {
        auto gv = globalvars::GetGlobalVars();
        svcbase::DebugLogFmt("当前企业：%s", gv->GetPlatformManager()->GetCurrentCompanyText());
        // The date format is set up before the global Init, and a failure here ends the start
        // without calling it.
        if (Init_DateFmt() != 0) return -1;
        int r = gv->Init(startText);
        // Just these two results are passed on, with the error copied into this manager. Any other
        // value of Init, such as 1, is reported to the caller as 0.
        if (r == -1 || r == 3) {
            Err().Assign(gv->GetErrorInfo().get());
            return r;
        }
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return -1;
    }
}

// Works in two stages, opening the database and then finding the current company's id; a failure
// in either gives -1. When no row matches, the result is still 0 and kjywrId keeps the value the
// caller gave it, so set it beforehand.
int TDKDJManager::InitBrisavelAdpter(int& kjywrId) {
    svcbase::MethodTrace trace("TDKDJManager.InitBrisavelAdpter");
    try {
        svcbase::GetServiceFactory()->SetAppCode("VADIZ");
        // The same open test as the hub's start.
        globalvars::GetDKDJConnection()->GetDatabase()->SetConnected(true);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return -1;
    }
    try {
        auto gv = globalvars::GetGlobalVars();
        auto current = gv->GetKjywrInfo();
        if (!current) throw std::runtime_error("没有当前扣缴义务人。");
        // The platform's company code replaces the one in the shared agent object, and it is this
        // code that the loop below looks for.
        current->SetSWDJZH(gv->GetPlatformManager()->GetCurrentCompanyCode());
        auto q = gv->GetDKDJConnection()->NewQuery();
        // The order decides between duplicates: with ids 3 and 7 both holding the wanted code, 3
        // is taken because the loop stops at its first match.
        if (!q->OpenSQL("SELECT KJYWRID, KJYWRBM FROM KJYWRXXB ORDER BY KJYWRID"))
            throw std::runtime_error(q->GetLastError());
        std::string code = current->GetSWDJZH();
        for (; !q->Eof(); q->Next()) {
            auto f = q->GetFields();
            // Letter case is ignored, so "ab1" in the table matches the code "AB1".
            if (SameTextIgnoreCase(f->FieldByName("KJYWRBM")->AsString(), code)) {
                current->SetKJYWRID(static_cast<int>(f->FieldByName("KJYWRID")->AsInteger()));
                kjywrId = current->GetKJYWRID();
                break;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return -1;
    }
}

// The user's own setting wins, and 0 or no setting means that the system configuration decides,
// with 1000 as its default. ToInt throws on text that isn't a number, and nothing here catches it.
int TDKDJManager::GetPageSize() {
    auto app = globalvars::GetSubAppInfo();
    int user = ToInt(app->ReadUserConfig("SysConfig", "PageSize", "0"));
    if (user != 0) return user;
    return ToInt(app->ReadSysConfigFile("SysConfig", "PageSize", "1000"));
}

// Writing 0 removes the user's choice in effect, since GetPageSize then goes on to the system
// value.
void TDKDJManager::SetPageSize(int size) {
    globalvars::GetSubAppInfo()->WriteUserConfig("SysConfig", "PageSize", std::to_string(size));
}

// Starts from the number of codes and takes off those that don't count. With three codes, one in
// kNotCounted and the other kConditional without a matching company, 3 - 1 - 1 = 1 and the answer
// is false.
bool TDKDJManager::IsMultSubApp() {
    return Frame("IsMultSubApp", false, [&] {
        auto codes = globalvars::GetPlatformManager()->GetSubAppCodes();
        auto has = [&](const char* c) { return std::find(codes.begin(), codes.end(), c) != codes.end(); };
        int count = static_cast<int>(codes.size());
        for (const char* c : kNotCounted)
            if (has(c)) --count;
        // The database is asked only when the conditional code is present; otherwise the answer
        // needs no query.
        if (has(kConditional)) {
            auto q = globalvars::GetDKDJConnection()->NewQuery();
            if (!q->OpenSQL("SELECT DJZCLX FROM KJYWRXXB WHERE YXBZ=1")) throw std::runtime_error(q->GetLastError());
            bool any = false;
            // One matching company is enough, and the loop ends there. If the query returns no
            // rows, any stays false and the code is taken off the count.
            for (; !q->Eof() && !any; q->Next()) any = svcbase::CodeInList(q->GetFields()->GetField(0)->AsString(), kConditionalJJLX);
            if (!any) --count;
        }
        return count > 1;
    });
}

int TDKDJManager::GetPlatformMode() { return globalvars::GetPlatformManager()->GetPlatformMode(); }

}  // namespace helmforge
