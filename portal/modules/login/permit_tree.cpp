// The permission tree's nodes: children owned by their parent, lookup and
// marking by code, and the three ways of filling an application's functions.
#include "portal/modules/login/permit_tree.h"

#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/text.h"
#include "portal/modules/dbaccess/sim_ado_query.h"

namespace keelhub {
namespace {

using portal::TAbstractPermit;

// Lends out a child without giving up ownership. An index below 0 or past the end gives null, so
// callers can probe without checking Count first.
template <class Child>
TAbstractPermit* PermitItemAt(const std::vector<std::unique_ptr<Child>>& children, int index) {
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<size_t>(index)].get();
}

// Clears every child; a failure freeing one does not keep the others.
template <class Child>
void ClearPermitChildren(std::vector<std::unique_ptr<Child>>& children) {
    for (auto& child : children) {
        try {
            child.reset();
        } catch (...) {
        }
    }
    // The slots are already empty by now; this removes them, so that Count returns 0.
    children.clear();
}

// The shared matching rule; returnAddedMatch: the root hands back a child
// added in this editing pass, the lower levels do not.
template <class Child, class Make>
TAbstractPermit* FindOrAddPermit(std::vector<std::unique_ptr<Child>>& children, const std::string& code,
                                 bool selected, bool returnAddedMatch, Make make) {
    // An empty code neither matches nor creates a node.
    if (code.empty()) return nullptr;
    for (auto& child : children) {
        std::string childCode;
        child->GetCode(childCode);
        if (childCode != code) continue;
        // A node added in this pass keeps its mark whatever selected says. Below the root the
        // caller gets null here, so null does not prove that the code is absent.
        if (child->State == TAbstractPermit::kStateAdded) return returnAddedMatch ? child.get() : nullptr;
        // For a stored node the mark simply follows the last choice: deselecting marks it removed,
        // selecting it again makes it kept, and no second node appears.
        child->State = selected ? TAbstractPermit::kStateKept : TAbstractPermit::kStateRemoved;
        return child.get();
    }
    // Deselecting a code that is not in the tree leaves nothing to mark, so no node is made for
    // it.
    if (!selected) return nullptr;
    Child* added = make();
    return added;
}

// Searches depth first and tests a child before its descendants. With application A kept and its
// function F marked removed, looking for F passes A, goes below it and returns 2. A result of 0
// lets the search go on with the next sibling.
int FuncStateBelow(const TAbstractPermit& node, const std::string& code) {
    for (int i = 0; i < node.Count(); ++i) {
        const TAbstractPermit* child = node.GetItem(i);
        std::string childCode;
        child->GetCode(childCode);
        if (childCode == code) return child->State == TAbstractPermit::kStateRemoved ? 2 : 1;
        if (int below = FuncStateBelow(*child, code)) return below;
    }
    return 0;
}

}  // namespace

// The three node classes carry fixed types: "30" for a function, "20" for an application and "10"
// for a company. The same values stand in PRMS_TYPE of the stored rows, so they must not change on
// one side alone.
TAppFuncPermit::TAppFuncPermit(int state) {
    State = state;
    PermitType = "30";
}

TAppPermit::TAppPermit(int state) {
    State = state;
    PermitType = "20";
}

TAppPermit::~TAppPermit() { Clear(); }

// The list holds pointers, so the returned node stays where it is when more are added. It is valid
// until Clear or the parent's end; the caller must not free it.
TAppFuncPermit* TAppPermit::AddFunc(int state) {
    funcs_.push_back(std::make_unique<TAppFuncPermit>(state));
    return funcs_.back().get();
}

void TAppPermit::Clear() { ClearPermitChildren(funcs_); }

TAbstractPermit* TAppPermit::GetItem(int index) const { return PermitItemAt(funcs_, index); }

// The code is set right after the node is made, so that the next call with the same code finds it
// instead of adding another.
TAbstractPermit* TAppPermit::FindOrAddChild(const std::string& code, bool selected) {
    return FindOrAddPermit(funcs_, code, selected, false, [&] {
        TAppFuncPermit* f = AddFunc(kStateAdded);
        f->FuncCode = code;
        return f;
    });
}

// Replaces the present functions. The line "12|5|F01=Query" gives PermitID 12, ParentID 5, code
// F01 and name Query. Lines before a malformed one are already in the list when it throws.
bool TAppPermit::LoadFuncsFromList(const std::vector<std::string>& lines) {
    Clear();
    for (const std::string& line : lines) {
        const size_t eq = line.find('=');
        // Only the part before the first "=" is split, so a name may itself contain "|" or "=".
        // Without any "=" the whole line is the head and the name stays empty.
        const std::string head = line.substr(0, eq);
        const std::vector<std::string> parts = winsys::Split(head, '|');
        if (parts.size() < 3) throw std::invalid_argument("权限行格式错误：" + line);
        int64_t id = 0, parent = 0;
        if (!winsys::TryStrToInt64(parts[0], id) || !winsys::TryStrToInt64(parts[1], parent))
            throw std::invalid_argument("权限行格式错误：" + line);
        TAppFuncPermit* f = AddFunc(kStateKept);
        f->PermitID = static_cast<int>(id);
        f->ParentID = static_cast<int>(parent);
        f->FuncCode = parts[2];
        f->FuncName = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    }
    return true;
}

// Fills the list from the installed application instead of the stored rows, so these nodes get no
// PermitID or ParentID.
bool TAppPermit::LoadFuncsFromAppInfo(const basalt::SubAppInfo& info, const std::string& roleCode,
                                      bool allFunctions) {
    Clear();
    for (const auto& func : info.functions) {
        if (!allFunctions && func.roles.find(roleCode) == std::string::npos) continue;
        TAppFuncPermit* f = AddFunc(kStateKept);
        f->FuncCode = func.code;
        f->FuncName = func.name;
    }
    return true;
}

// Produces lines in the form that LoadFuncsFromList takes apart; the two must change together. It
// uses a query of its own, so a caller stepping through another result does not lose its place.
void TAppPermit::ReadFuncRows(std::vector<std::string>& lines) const {
    TSimAdoQuery query(nullptr, true);
    std::string error;
    if (!ExecSimAdoQuery("MainAppCon",
                         "SELECT t2.PRMS_DM,t2.PARENT_DM,t2.DYDM,t2.DYMC FROM Orvix_PRMSMAP t2 WHERE "
                         "t2.PRMS_TYPE='30' AND t2.PARENT_DM=?",
                         query, error, true, {static_cast<int64_t>(PermitID)}))
        return;
    lines.clear();
    for (; !query.Eof(); query.Next()) {
        lines.push_back(query.FieldByName("PRMS_DM")->AsString() + "|" + query.FieldByName("PARENT_DM")->AsString() +
                        "|" + query.FieldByName("DYDM")->AsString() + "=" + query.FieldByName("DYMC")->AsString());
    }
}

TCompPermit::TCompPermit(int state) {
    State = state;
    PermitType = "10";
    // Complete means that no single applications are stored for the company. LoadCustomTree sets
    // it anew from the rows, and SaveChildren deletes the rows below a node that still has it.
    Complete = true;
}

TCompPermit::~TCompPermit() { Clear(); }

TAppPermit* TCompPermit::AddApp(int state) {
    apps_.push_back(std::make_unique<TAppPermit>(state));
    return apps_.back().get();
}

void TCompPermit::Clear() { ClearPermitChildren(apps_); }

TAbstractPermit* TCompPermit::GetItem(int index) const { return PermitItemAt(apps_, index); }

TAbstractPermit* TCompPermit::FindOrAddChild(const std::string& code, bool selected) {
    return FindOrAddPermit(apps_, code, selected, false, [&] {
        TAppPermit* a = AddApp(kStateAdded);
        a->AppCode = code;
        return a;
    });
}

TRolePermissions::TRolePermissions() = default;
TRolePermissions::~TRolePermissions() { Clear(); }

TCompPermit* TRolePermissions::AddCompany(int state) {
    companies_.push_back(std::make_unique<TCompPermit>(state));
    return companies_.back().get();
}

// Looks at the ID alone, so a company marked for removal is found too. The pointer remains the
// tree's.
TCompPermit* TRolePermissions::FindCompany(const std::string& companyID) const {
    if (companyID.empty()) return nullptr;
    for (const auto& c : companies_)
        if (c->QYID == companyID) return c.get();
    return nullptr;
}

bool TRolePermissions::IsCurrentUserRole() const {
    return RoleCode == basalt::GetUserInfoVO()->getStringParameter("CZY_LB", "");
}

// Starts below the companies, so a company's own ID is not matched. The first company with a
// result other than 0 decides.
int TRolePermissions::GetFuncState(const std::string& code) const {
    if (code.empty()) return 0;
    for (const auto& company : companies_)
        if (int state = FuncStateBelow(*company, code)) return state;
    return 0;
}

void TRolePermissions::Clear() { ClearPermitChildren(companies_); }

TAbstractPermit* TRolePermissions::GetItem(int index) const { return PermitItemAt(companies_, index); }

// The true lets the caller reach a company added in this pass again, for instance to add
// applications below it.
TAbstractPermit* TRolePermissions::FindOrAddChild(const std::string& code, bool selected) {
    return FindOrAddPermit(companies_, code, selected, true, [&] {
        TCompPermit* c = AddCompany(kStateAdded);
        c->QYID = code;
        return c;
    });
}

}  // namespace keelhub
