// The role word and the word books (see role_word.h).
#include "portal/modules/admin/role_word.h"

#include "platform/orvixlib/orvix_config.h"
#include "portal/modules/login/role_mgr.h"

namespace keelhub {

// Keeps two parallel lists, codes and names, in which one index stands for one role and index 0
// holds a prompt. Loading resets both lists to the prompt before it asks for the roles, so loading
// again cannot double the entries.
std::string RoleWord() { return orvix::GetIndividuationValue("MergePost", "1") == "1" ? "岗位" : "角色"; }

TBaseWordBook::TBaseWordBook() : codes_{"－请选择－"}, names_{"－请选择－"} {}

std::string TBaseWordBook::CodeOfName(const std::string& name) const {
    // AddName and AddCode grow the lists separately, so the search ends with the shorter one.
    for (size_t i = 0; i < names_.size() && i < codes_.size(); ++i)
        if (names_[i] == name) return codes_[i];
    return {};
}

std::string TBaseWordBook::NameOfCode(const std::string& code) const {
    for (size_t i = 0; i < names_.size() && i < codes_.size(); ++i)
        if (codes_[i] == code) return names_[i];
    return {};
}

std::string TBaseWordBook::CodeAt(int index) const {
    // The sign is tested before the cast: a box's -1 for no selection gives empty, not a huge
    // index.
    if (index <= 0 || index >= static_cast<int>(codes_.size())) return {};
    return codes_[static_cast<size_t>(index)];
}

TRolesWordBook::TRolesWordBook(const std::string& word, bool loadNow) : word_(word) {
    codes_ = {"请选择" + word_};
    names_ = {"请选择" + word_};
    if (loadNow) Load();
}

bool TRolesWordBook::Load() {
    codes_ = {"请选择" + word_};
    names_ = {"请选择" + word_};
    TRoleList roles;
    TRolesMgr mgr;
    if (!mgr.GetRoleList(roles)) {
        lastError_ = mgr.LastError();
        return false;
    }
    lastError_.clear();
    for (const TRoleEntry& r : roles) {
        codes_.push_back(r.code);
        names_.push_back(r.name);
    }
    return true;
}

}  // namespace keelhub
