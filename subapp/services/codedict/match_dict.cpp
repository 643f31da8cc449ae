// The intelligent match dictionary of spreadsheet imports: four passes from
// an exact learned caption down to a caption contained in the heading.
#include "subapp/services/codedict/match_dict.h"

#include <filesystem>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service.h"
#include "subapp/services/codedict/dict_env.h"
#include "subapp/services/codedict/text_list.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

// Keeps the captions of each system field in Items and finds the field that a sheet heading
// belongs to. LoadFromFile fills Items from the match file, and ApplyUserCaptions lays the user's
// captions over them, after a load and again whenever the section changes. SetMatch changes
// captions in memory only; Save writes the user captions to the user section, while UpdateDict
// writes field names and base captions back to the match file. Load before calling Save, because
// it erases the section and rewrites it from Items.
const svcbase::PropList& TMatchDictItem::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }
const svcbase::PropList& TInterLigentMatchDict::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

// A static object, so the factory is handed over during program start-up, with no explicit call.
static DictClassRegistrar gMatchSlot(DictSlot::InterLigentMatch, &MakeDict<TInterLigentMatchDict>);

std::string TMatchDictItem::GetExCaptions() { return JoinLines(ExCaptions_); }

int TMatchDictItem::IndexOfExCaption(const std::string& v) {
    for (size_t i = 0; i < ExCaptions_.size(); ++i)
        if (winsys::SameText(ExCaptions_[i], v)) return static_cast<int>(i);
    return -1;
}

// Duplicates are not checked; IndexOfExCaption then reports the first of them.
int TMatchDictItem::AddExCaption(const std::string& v) {
    ExCaptions_.push_back(v);
    return static_cast<int>(ExCaptions_.size()) - 1;
}

// A missing file returns false and leaves the current items alone. A file that does not parse
// throws, and by then the old items are gone and MatchFile already names the new file.
bool TInterLigentMatchDict::LoadFromFile(const std::string& fileName) {
    std::string path = winsys::ToNativePath(fileName);
    std::error_code ec;
    // The error_code form keeps a failing file system query from throwing; it counts as no file.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    Items.clear();
    MatchFile = fileName;
    pugi::xml_document doc;
    auto parsed = doc.load_file(path.c_str());
    if (!parsed) throw std::runtime_error("match file " + fileName + ": " + parsed.description());
    for (pugi::xml_node n : doc.document_element().children()) {
        if (n.type() != pugi::node_element) continue;
        svc::Ref<TMatchDictItem> item(new TMatchDictItem());
        item->SetFieldName(n.attribute("FieldName").value());
        item->SetBaseCaption(n.attribute("BaseCaption").value());
        for (pugi::xml_node c : n.children())
            if (c.type() == pugi::node_element) item->AddExCaption(c.attribute("ExCaption").value());
        Items.push_back(item);
    }
    ApplyUserCaptions();
    return true;
}

void TInterLigentMatchDict::ApplyUserCaptions() {
    try {
        if (UserSection.empty() || !Env().UserSectionExists(UserSection)) return;
        for (auto& item : Items) {
            std::string v = Env().ReadUserString(UserSection, item->GetFieldName(), "");
            // SetMatch marks a released field with the word "Empty", and Save stores that word.
            // Reading it back as no caption means that the next Save writes nothing for the field.
            if (v == "Empty") v.clear();
            item->SetUserCaption(v);
        }
    } catch (...) {
        // Learned captions are a convenience; the file's captions still match.
    }
}

bool TInterLigentMatchDict::SetUserSection(const std::string& section) {
    UserSection = section;
    ApplyUserCaptions();
    return true;
}

void TInterLigentMatchDict::GetItem(int index, svc::Ref<svc::IMatchDictItem>& item) {
    item = nullptr;
    // Hands out the item itself, not a copy, so a caption set through the result changes the
    // dictionary.
    if (index >= 0 && index < GetCount()) item = svc::Ref<svc::IMatchDictItem>(Items[index].get());
}

// Each pass covers the whole list before a weaker one starts. With base captions "Name" and then
// "Full Name", the heading "Full Name" hits the second item at level 2, although the first is
// contained in it. The level is stored on the item found; with no hit the result is null.
void TInterLigentMatchDict::FindItem(const std::string& text, svc::Ref<svc::IMatchDictItem>& item) {
    item = nullptr;
    auto found = [&](const svc::Ref<TMatchDictItem>& it, int level) {
        it->SetMatchLevel(level);
        item = svc::Ref<svc::IMatchDictItem>(it.get());
    };
    for (auto& it : Items)
        if (winsys::SameText(it->GetUserCaption(), text)) return found(it, 1);
    for (auto& it : Items)
        if (winsys::SameText(it->GetBaseCaption(), text)) return found(it, 2);
    for (auto& it : Items)
        if (it->IndexOfExCaption(text) >= 0) return found(it, 3);
    auto contains = [&](const std::string& caption) {
        // An empty caption is found in any text, so without this test the first item lacking a
        // user caption would match every heading.
        return !caption.empty() && text.find(caption) != std::string::npos;
    };
    // Within this pass the order of the file decides: the first item with any contained caption
    // wins, not the one with the longest.
    for (auto& it : Items) {
        if (contains(it->GetUserCaption()) || contains(it->GetBaseCaption())) return found(it, 4);
        for (const auto& c : it->ExCaptions())
            if (contains(c)) return found(it, 4);
    }
}

void TInterLigentMatchDict::FindByFieldName(const std::string& fieldName, svc::Ref<svc::IMatchDictItem>& item) {
    item = nullptr;
    for (auto& it : Items)
        if (it->GetFieldName() == fieldName) {
            item = svc::Ref<svc::IMatchDictItem>(it.get());
            return;
        }
}

void TInterLigentMatchDict::SetMatch(const std::string& oldText, const std::string&, const std::string& fieldName,
                                     const std::string& caption) {
    svc::Ref<svc::IMatchDictItem> item;
    FindItem(oldText, item);
    // Release comes before teaching. If the old heading and the field lead to the same item, the
    // new caption overwrites "Empty"; in the other order the mark could wipe out what was just
    // taught.
    if (item) item->SetUserCaption("Empty");
    FindByFieldName(fieldName, item);
    if (item) item->SetUserCaption(caption);
}

void TInterLigentMatchDict::Save() {
    try {
        // Erasing first removes entries of fields that no longer have a user caption, since the
        // loop writes only non-empty ones.
        Env().EraseUserSection(UserSection);
        for (auto& it : Items)
            if (!it->GetUserCaption().empty())
                Env().WriteUserString(UserSection, it->GetFieldName(), it->GetUserCaption());
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("TInterLigentMatchDict.Save;") + e.what());
    }
}

void TInterLigentMatchDict::GetAllCaptions(std::string& out) {
    std::vector<std::string> lines;
    for (auto& it : Items) {
        if (!it->GetUserCaption().empty()) lines.push_back(it->GetUserCaption());
        lines.push_back(it->GetBaseCaption());
        for (const auto& c : it->ExCaptions()) lines.push_back(c);
    }
    out = JoinLines(lines);
}

void TInterLigentMatchDict::UpdateDict() {
    std::string path = winsys::ToNativePath(MatchFile);
    std::error_code ec;
    if (MatchFile.empty() || !std::filesystem::is_regular_file(path, ec)) return;
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        svcbase::LogMessage("[TInterLigentMatchDict.UpdateDict;] 异常" + MatchFile);
        return;
    }
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node n : doc.document_element().children())
        if (n.type() == pugi::node_element) rows.push_back(n);
    // Rows and items are paired by position alone, so differing counts would put names on the
    // wrong rows. This also stops the update after ClearItems when the file still has rows.
    if (rows.size() != Items.size()) {
        svcbase::LogMessage("[TInterLigentMatchDict.UpdateDict;] 异常" + MatchFile);
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        auto set = [&](const char* name, const std::string& v) {
            pugi::xml_attribute a = rows[i].attribute(name);
            if (!a) a = rows[i].append_attribute(name);
            a.set_value(v.c_str());
        };
        set("FieldName", Items[i]->GetFieldName());
        set("BaseCaption", Items[i]->GetBaseCaption());
    }
    // The document is built in memory first, so the file is touched only by the one atomic write.
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    if (!winsys::WriteFileAtomic(path, out.str()))
        svcbase::LogMessage("[TInterLigentMatchDict.UpdateDict;] 异常" + MatchFile);
}

}  // namespace codedict
