// The word the administration windows call a role by ("岗位" when roles and
// posts are merged, else "角色") and the word books: parallel code and name
// lists that fill role boxes and translate codes and names.
#pragma once
#include <string>
#include <vector>

namespace keelhub {

// "岗位" when the individuation value MergePost (default "1") is "1".
std::string RoleWord();
inline bool RoleWordMerged(const std::string& word) { return word == "岗位"; }

class TBaseWordBook {
public:
    TBaseWordBook();
    virtual ~TBaseWordBook() = default;
    // Empty when absent (exact, case-sensitive comparison).
    std::string CodeOfName(const std::string& name) const;
    std::string NameOfCode(const std::string& code) const;
    // Empty for index 0 (the prompt) and beyond the list.
    std::string CodeAt(int index) const;
    const std::vector<std::string>& Names() const { return names_; }
    const std::vector<std::string>& Codes() const { return codes_; }
    void AddName(const std::string& name) { names_.push_back(name); }
    void AddCode(const std::string& code) { codes_.push_back(code); }

protected:
    std::vector<std::string> codes_, names_;
};

class TRolesWordBook : public TBaseWordBook {
public:
    // loadNow false: only the prompt until Load.
    explicit TRolesWordBook(const std::string& word, bool loadNow = true);
    // The prompt "请选择" + word, then every role, built-in ones first; a
    // failing role query leaves only the prompt and answers false, the
    // database's reason in LastError().
    bool Load();
    const std::string& LastError() const { return lastError_; }

private:
    std::string word_;
    std::string lastError_;
};

}  // namespace keelhub
