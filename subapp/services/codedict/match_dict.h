// TInterLigentMatchDict: matches the column headings of an imported sheet to
// system fields, from a match file of base and extra captions and the
// captions the user taught, kept per company in the user configuration.
#pragma once
#include <string>
#include <vector>

#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/svcbase/business_object.h"

namespace codedict {

// Pairs a field record with the dictionary that owns it: the item stores captions and the level of
// its last match, and the dictionary loads, searches and saves items. Searches return the stored
// items themselves, so callers and dictionary share their state.
class TMatchDictItem : public svcbase::TBusinessObject, public virtual svc::IMatchDictItem {
    SVC_CLASS(TMatchDictItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IMatchDictItem)

public:
    std::string GetBaseCaption() override { return BaseCaption; }
    std::string GetExCaptions() override;
    std::string GetFieldName() override { return FieldName; }
    std::string GetUserCaption() override { return UserCaption; }
    void SetBaseCaption(const std::string& v) override { BaseCaption = v; }
    void SetFieldName(const std::string& v) override { FieldName = v; }
    void SetUserCaption(const std::string& v) override { UserCaption = v; }
    int IndexOfExCaption(const std::string& v) override;
    int AddExCaption(const std::string& v) override;
    int GetMatchLevel() override { return MatchLevel; }
    void SetMatchLevel(int level) override { MatchLevel = level; }

    const std::vector<std::string>& ExCaptions() const { return ExCaptions_; }

private:
    std::string FieldName, BaseCaption, UserCaption;
    std::vector<std::string> ExCaptions_;
    // 0 until FindItem hits the item, then 1 for a user caption, 2 base, 3 extra and 4 for a
    // caption contained in the heading. It keeps the last hit and is not reset.
    int MatchLevel = 0;
};

class TInterLigentMatchDict : public svcbase::TBusinessObject, public virtual svc::IInterLigentMatchDict {
    SVC_CLASS(TInterLigentMatchDict, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IInterLigentMatchDict)

public:
    bool LoadFromFile(const std::string& fileName) override;
    bool SetUserSection(const std::string& section) override;
    void GetItem(int index, svc::Ref<svc::IMatchDictItem>& item) override;
    void FindItem(const std::string& text, svc::Ref<svc::IMatchDictItem>& item) override;
    int GetCount() override { return static_cast<int>(Items.size()); }
    // MatchFile and UserSection stay set.
    void ClearItems() override { Items.clear(); }
    void Save() override;
    void SetMatch(const std::string& oldText, const std::string& unused, const std::string& fieldName,
                  const std::string& caption) override;
    void FindByFieldName(const std::string& fieldName, svc::Ref<svc::IMatchDictItem>& item) override;
    void GetAllCaptions(std::string& out) override;
    void UpdateDict() override;

private:
    // Runs from both LoadFromFile and SetUserSection, so the two may be called in either order.
    void ApplyUserCaptions();
    // Kept in file order, which settles ties in FindItem and pairs items with rows in UpdateDict.
    std::vector<svc::Ref<TMatchDictItem>> Items;
    // Stored as the caller gave it; each use converts it with ToNativePath.
    std::string MatchFile;
    std::string UserSection;
};

}  // namespace codedict
