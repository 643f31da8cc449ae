// The menu manager: edition rules, configuration rules and the lists the
// portal shows and hides.
#include "subapp/services/helmforge/menu_manager.h"

#include <map>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/host_links.h"
#include "subapp/services/helmforge/text_lists.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace helmforge {

namespace {

// Decides which menus the portal shows, keeping the outcome in hidden_ and shown_. SetMenusState
// rebuilds both: it starts from the user's configured hidden menus, then sorts the portal's menus
// by the rules of edition "99" (InitMenus_DLB) or "00" (InitMenus_DQY, which asks
// CheckMenuDiff_DQY first). HideMenu and ShowMenu change one entry and derive shown_ anew from
// all_, which Init fills. On success all three pass the lists on through SendLists. Separately,
// slot numbers map to menu codes that Code() prefixes, and IsMenuUse tests a call against some of
// them.
const std::map<int, const char*>& MenuCodes() {
    static const std::map<int, const char*> codes = {
        {13, "101-01-00-00-00"}, {14, "103-01-00-00-00"}, {15, "103-02-00-00-00"}, {16, "101-02-00-00-00"},
        {17, "101-02-00-01-00"}, {18, "101-02-01-00-00"}, {19, "101-02-01-01-00"}, {20, "101-02-01-02-00"},
        {21, "101-02-01-03-00"}, {22, "101-02-01-04-00"}, {23, "101-02-01-05-00"}, {24, "101-02-01-06-00"},
        {25, "101-02-01-07-00"}, {26, "101-02-01-08-00"}, {27, "101-02-01-09-00"}, {28, "101-02-01-10-00"},
        {29, "101-02-01-11-00"}, {30, "101-02-01-11-01"}, {31, "101-02-01-11-02"}, {32, "101-02-01-11-03"},
        {33, "101-02-01-11-04"}, {34, "101-02-01-11-05"}, {35, "101-02-01-11-06"}, {36, "101-02-01-11-07"},
        {37, "101-02-01-11-08"}, {38, "101-02-01-12-00"}, {39, "101-02-04-00-00"}, {40, "101-02-03-00-00"},
        {41, "101-02-02-00-00"}, {42, "101-02-01-11-09"}, {43, "101-02-01-13-00"}, {44, "101-02-01-14-00"},
        {45, "101-02-01-11-10"}, {46, "101-02-01-11-11"}, {47, "101-02-01-11-12"}, {48, "101-02-01-11-13"},
        {49, "101-02-01-11-14"}, {50, "101-02-01-11-15"}, {52, "106-01-00-00-00"}, {53, "101-02-01-15-00"},
        {54, "104-04-00-00-00"}, {55, "104-04-01-00-00"}, {56, "104-04-02-00-00"}, {57, "101-03-03-00-00"},
        {58, "101-03-04-00-00"}, {59, "110-02-00-00-00"}, {60, "101-02-05-01-00"}, {61, "101-02-05-02-00"},
        {63, "100-01-00-00-00"}, {65, "103-03-00-00-00"}, {66, "105-06-00-00-00"}, {67, "111-01-01-00-00"},
        {68, "111-01-01-01-00"}, {69, "101-02-01-16-00"}, {70, "112-01-01-02-00"}, {71, "112-01-01-03-00"},
        {72, "112-01-01-00-00"}, {73, "117-01-01-00-00"}, {74, "117-01-01-01-00"}, {75, "118-01-01-01-00"},
        {76, "118-01-01-00-00"}, {78, "112-01-01-05-00"}, {79, "110-05-00-00-00"}, {80, "101-02-01-11-16"}};
    return codes;
}

// Slot 64 stands for these five menus together, so it is missing from MenuCodes and
// GetMenuFuncCode treats it on its own.
constexpr const char* kSlot64[] = {"101-03-00-00-00", "101-03-01-00-00", "101-03-02-00-00", "101-03-03-00-00",
                                   "101-03-04-00-00"};

// Finds sub anywhere in s, not just at the start, and ignores the case of ASCII letters.
bool ContainsText(const std::string& s, const std::string& sub) {
    return winsys::AsciiUpper(s).find(winsys::AsciiUpper(sub)) != std::string::npos;
}

// Case-sensitive; the length test comes first because the subtraction would wrap around for a text
// shorter than the tail.
bool EndsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

svc::ICodeDictService* g_codeDictService = nullptr;   // owned by the factory

}  // namespace

const svcbase::PropList& TMenuManager::StaticProps() { return Inherited::StaticProps(); }

// error_ is created before Init runs, so a portal that is absent at this moment leaves a recorded
// error and an empty all_ instead of a failed construction.
TMenuManager::TMenuManager() : error_(svcbase::CreateErrorInfo()) { Init(); }

// Returns -1 so that a catch block can log, record the error and leave in one statement.
int TMenuManager::Fail(const std::string& method, const std::exception& e) {
    std::string text = "[" + method + "]" + e.what();
    svcbase::LogMessage(text);
    if (error_) error_->SetError(svc::err::kUnexpected, text);
    return -1;
}

std::string TMenuManager::Code() { return globalvars::GetSubAppInfo()->GetCode(); }

std::string TMenuManager::CommaText(const std::vector<std::string>& list) { return JoinCommaText(list); }

int TMenuManager::Init() {
    svcbase::MethodTrace t("TMenuManager.Init");
    try {
        // Cleared before the portal is asked, so both lists are empty even when the request fails.
        hidden_.clear();
        shown_.clear();
        all_ = GetPortalUIFuncs()->GetSubAppMenus();
        return 0;
    } catch (const std::exception& e) {
        return Fail(t.Name(), e);
    }
}

// Adds a code once only, since the configured list and the edition rules may both name it.
void TMenuManager::Hide(const std::string& code) {
    if (IndexOfText(hidden_, code) < 0) hidden_.push_back(code);
}

void TMenuManager::Show(const std::string& code) { shown_.push_back(code); }

// A code can be in both lists, when the user's configuration hides it and the edition rules show
// it. The hidden list goes last, so that for such a code the 0 follows the 1.
void TMenuManager::SendLists() {
    auto portal = GetPortalUIFuncs();
    portal->SetMenusState(CommaText(shown_), 1);
    portal->SetMenusState(CommaText(hidden_), 0);
}

int TMenuManager::SetMenusState(const std::string& editionCode) {
    svcbase::MethodTrace t("TMenuManager.SetMenusState");
    try {
        // Leaves before anything is cleared: with another start type the lists and the portal stay
        // as they were.
        if (globalvars::GetGlobalVars()->GetStartType() != "0") return -1;
        hidden_.clear();
        shown_.clear();
        for (auto& code : SplitCommaText(globalvars::GetUserConfig()->GetHideMenus()))
            if (!code.empty()) Hide(code);
        auto menus = GetPortalUIFuncs()->GetSubAppMenus();
        // Must be read before the InitMenus calls, whose region rules use it.
        regionCode_ = globalvars::GetPlatformManager()->GetRegionCode();
        int result = -1;
        if (editionCode == "99") {
            InitMenus_DLB(menus);
            result = 0;
        } else if (editionCode == "00") {
            InitMenus_DQY(menus);
            result = 0;
        }
        // Reached for an unknown edition too: the result is then -1, but the portal still gets the
        // configured hidden menus and an empty shown list.
        SendLists();
        return result;
    } catch (const std::exception& e) {
        // An exception from any rule lands here and skips SendLists if it came earlier, so the
        // portal does not get half-sorted lists.
        return Fail(t.Name(), e);
    }
}

void TMenuManager::InitMenus_DLB(const std::vector<std::string>& menus) {
    std::string x = Code();
    for (auto& code : menus) {
        if (code == "93108-08-00-00-00" && regionCode_.find("4403") == std::string::npos) {
            Hide(code);
            continue;
        }
        // Only codes ending in "99" get past this test; InitMenus_DQY selects by "00" instead.
        if (!EndsWith(code, "99")) {
            Hide(code);
            continue;
        }
        if (ContainsText(code, x + "101-02") && !winsys::SameText(code, x + "101-02-01-00-00")) {
            Hide(code);
            continue;
        }
        if (winsys::SameText(code, x + "101-02-03-00-00") || winsys::SameText(code, x + "101-02-02-00-00"))
            Hide(code);
        else
            Show(code);
    }
}

void TMenuManager::InitMenus_DQY(const std::vector<std::string>& menus) {
    // Read once before the loop, because CheckMenuDiff_DQY compares it for the payment menus.
    payType_ = globalvars::GetSysConfig()->GetPayType();
    std::string x = Code();
    for (auto& code : menus) {
        // The special rules go first. True means the code is already in hidden_; false only means
        // that no special rule hid it, so the tests below still decide.
        if (CheckMenuDiff_DQY(code)) continue;
        if (winsys::SameText(code, x + "107-00-00-00-00")) {
            Hide(code);
            continue;
        }
        if (code == "93108-08-00-00-00" && regionCode_.find("4403") == std::string::npos) {
            Hide(code);
            continue;
        }
        // The default for what is left: a code ending in "00" is shown, any other ending is
        // hidden.
        if (EndsWith(code, "00"))
            Show(code);
        else
            Hide(code);
    }
}

// Compares the code with single menus and hides it when the matching condition fails. The chain
// stops at the first match, and a code that matches none returns false. The lambdas put off their
// service calls until a menu needs them.
bool TMenuManager::CheckMenuDiff_DQY(const std::string& funcCode) {
    svcbase::MethodTrace t("TMenuManager.CheckMenuDiff_DQY");
    std::string x = Code();
    auto is = [&](const char* menu) { return winsys::SameText(funcCode, x + menu); };
    auto sys = [] { return globalvars::GetSysConfig(); };
    auto payTaxModel = [] {
        auto agent = globalvars::GetKjywrInfo();
        std::string section = agent ? agent->GetKJYWRBM() : std::string();
        return globalvars::GetUserConfig()->ReadUserValue(section, "PayTaxModel", "SFXY");
    };
    auto agentSFZDGS = [] {
        auto agent = globalvars::GetKjywrInfo();
        // Without a current agent this is false, so the menus that depend on it are hidden.
        return agent && agent->GetSFZDGS();
    };
    bool hide = false;
    if (is("104-03-00-00-00") || ContainsText(funcCode, x + "104-03"))
        hide = payType_ != 2;
    else if (is("104-01-01-00-00"))
        hide = payType_ != 1;
    else if (is("104-02-00-00-00"))
        hide = !sys()->GetShowPrintWszm();
    else if (is("220-00-00-00-00"))
        hide = sys()->GetShowWSZM() == 0;
    else if (is("104-05-00-00-00"))
        hide = !sys()->GetShowTaxClearList();
    else if (is("101-02-01-15-00")) {
        auto dicts = svcbase::GetService(g_codeDictService, "创建代码字典服务接口失败！");
        bool valid = dicts->GetJMXXCodeDict()->GetValid();
        // valid is tested first, so SBInfoProp, which raises for a missing property, is asked only
        // when the dictionary is valid. With CBBZ "1" the menu stays, with "2" it is hidden.
        hide = !(valid && std::stoi(SBInfoProp("CBBZ")) < 2);
    } else if (is("104-04-00-00-00"))
        hide = payType_ != 3;
    else if (is("104-04-01-00-00") || is("104-04-02-00-00"))
        hide = payType_ != 3 || payTaxModel() == "YHD";
    else if (is("110-02-00-00-00"))
        hide = true;
    else if (is("101-02-03-00-00"))
        hide = !sys()->GetShowTDHY();
    else if (is("101-02-02-00-00"))
        hide = !sys()->GetShowXSG();
    else if (is("101-02-05-01-00") || is("112-01-01-00-00") || is("112-01-01-04-00") || is("112-01-01-05-00"))
        hide = !agentSFZDGS();
    else if (is("105-06-00-00-00"))
        hide = !sys()->GetShowExtaMenu();
    else if (is("101-02-01-16-00"))
        hide = sys()->GetHideSYJKBX();
    else if (is("117-01-01-00-00"))
        hide = !sys()->GetShowJSWJRYNDSB();
    else if (is("104-04-03-00-00"))
        hide = payTaxModel() == "SFXY";
    else if (is("105-09-00-00-00"))
        hide = regionCode_.rfind("22", 0) != 0;
    else if (is("101-03-05-00-00"))
        hide = regionCode_.rfind("31", 0) != 0;
    else if (is("107-01-02-00-00"))
        hide = regionCode_.rfind("4403", 0) != 0;
    else if (is("101-02-01-17-00"))
        hide = !sys()->GetCanSyylbxUse();
    else if (is("101-02-06-00-00"))
        hide = !sys()->GetShowZBXZDDK();
    if (hide) Hide(funcCode);
    return hide;
}

// With all_ {A,B,C} and hidden_ {B}, hiding C gives hidden_ {B,C} and shown_ {A}. shown_ is
// recomputed as all_ without hidden_, so entries made earlier by the edition rules are replaced.
int TMenuManager::HideMenu(const std::string& funcCode) {
    svcbase::MethodTrace t("TMenuManager.HideMenu");
    try {
        Hide(funcCode);
        shown_.clear();
        for (auto& code : all_)
            if (IndexOfText(hidden_, code) < 0) shown_.push_back(code);
        SendLists();
        return 0;
    } catch (const std::exception& e) {
        return Fail(t.Name(), e);
    }
}

int TMenuManager::ShowMenu(const std::string& funcCode) {
    svcbase::MethodTrace t("TMenuManager.ShowMenu");
    try {
        int at = IndexOfText(hidden_, funcCode);
        // A code that is not hidden is no error; shown_ is rebuilt and both lists are sent all the
        // same.
        if (at >= 0) hidden_.erase(hidden_.begin() + at);
        shown_.clear();
        for (auto& code : all_)
            if (IndexOfText(hidden_, code) < 0) shown_.push_back(code);
        SendLists();
        return 0;
    } catch (const std::exception& e) {
        return Fail(t.Name(), e);
    }
}

// Removes the code wherever it occurs, ignoring ASCII case, so a comma list works too: with code
// "X1", "X1101-01,x1103-02" becomes "101-01,103-02".
std::string TMenuManager::StripFuncCodePrefix(const std::string& text) {
    std::string code = Code();
    // An empty code would match at every position without moving i, and the loop would not end.
    if (code.empty()) return text;
    std::string upperCode = winsys::AsciiUpper(code);
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (winsys::AsciiUpper(text.substr(i, code.size())) == upperCode) {
            i += code.size();
            continue;
        }
        out += text[i++];
    }
    return out;
}

std::string TMenuManager::MakeFuncCode(const std::string& menuCode) { return Code() + menuCode; }

int TMenuManager::RefreshModeMenuByModeCode() {
    svcbase::MethodTrace t("TMenuManager.RefreshModeMenuByModeCode");
    return 0;
}

// An unknown slot, such as 51 or 62, gives an empty text and not a bare prefix.
std::string TMenuManager::GetMenuFuncCode(int slot) {
    if (slot == 64) {
        std::string s;
        for (const char* m : kSlot64) s += (s.empty() ? "" : ",") + MakeFuncCode(m);
        return s;
    }
    auto it = MenuCodes().find(slot);
    return it == MenuCodes().end() ? std::string() : MakeFuncCode(it->second);
}

// Restricts calls only while the portal's home is open and SBMS is 1. Parameters without a
// function code pass, and so does a call whose check throws: the error is traced and the answer is
// true.
bool TMenuManager::IsMenuUse(const std::string& params) {
    svcbase::MethodTrace t("TMenuManager.IsMenuUse");
    try {
        if (!GetPortalUIFuncs()->IsNSGLHomeOpen() || globalvars::GetSysConfig()->GetSBMS() != 1) return true;
        auto funcs = globalvars::GetBaseFuncs();
        if (!funcs->HasParam(params, "funccode")) return true;
        std::string code = funcs->GetParamValue(params, "funccode");
        // Slot 64 is a comma list itself, so this text joins seven codes.
        std::string allowed = GetMenuFuncCode(15) + "," + GetMenuFuncCode(63) + "," + GetMenuFuncCode(64);
        if (code.empty() || allowed.find(code) != std::string::npos) return true;
        ShowUIMessage("系统只提供申报表报送功能，如需修改申报数据请登录【Brisavel-个人所得税管理】软件。");
        return false;
    } catch (const std::exception& e) {
        t.Fail(e.what());
        return true;
    }
}

namespace {
svcbase::ServiceUnit<svc::IMenuManager, TMenuManager> unit;
}

}  // namespace helmforge
