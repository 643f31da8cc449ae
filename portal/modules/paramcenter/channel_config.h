// The parameter centre's channels: every application names, under
// PARMSCONFIG of its configuration, an enciphered XML file of channels (the
// large buttons of the centre) and of menus in them, a menu possibly holding
// sub-menus. The files are merged into one list, filtered by edition,
// function rights, hidden menus and the micro portal's switches, and kept
// process-wide until the centre asks for a fresh one.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace keelhub {

// A list of owned elements looked up by key (ignoring case, first match),
// kept in the order their keys first appeared.
template <class T>
class TKeyedList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    T* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
    int IndexOf(const std::string& key) const;
    T* Find(const std::string& key) const {
        const int i = IndexOf(key);
        return i < 0 ? nullptr : Items(i);
    }
    // The element of the key, appended with that key when there is none.
    T* FindOrAdd(const std::string& key);
    void Delete(int index) { items_.erase(items_.begin() + index); }
    void Remove(const std::string& key) {
        const int i = IndexOf(key);
        if (i >= 0) Delete(i);
    }
    void Clear() {
        while (!items_.empty()) items_.pop_back();
    }

private:
    std::vector<std::unique_ptr<T>> items_;
};

struct TChannelMenu {
    std::string Key;
    std::string FuncCode;  // the CODE text, possibly with "^..." after it
    std::string AppCode;   // the application whose file defined it
    std::string FocusIcon;
    std::string NormalIcon;
    std::string DisplayName;
    TKeyedList<TChannelMenu> SubMenus;
    std::string EditionFilter;  // INNERAPPTYPEFILTER
};

struct TConfigChannel {
    std::string ID;
    std::string FocusIcon;
    std::string NormalIcon;
    std::string DisplayName;
    TKeyedList<TChannelMenu> Menus;
};

using TConfigChannelList = TKeyedList<TConfigChannel>;

// The micro portal's individuation switches that limit whose menus show.
struct TShowParam {
    std::string OnlyShowCurAppParam;
    std::string OrvixInOtherAppParam = "ALL";
    std::string OrvixInOnlyAppParam = "ALL";
    bool isFilterAll = false;
};

// What the channels depend on outside the files. The defaults read the
// shell's records; tests give their own.
struct TChannelEnv {
    std::function<TShowParam()> showParam;
    std::function<std::string()> baseAppCode;
    std::function<std::vector<std::string>()> enabledAppCodes;
    // The application's folder (trailing '/') and its channel file's name.
    std::function<std::string(const std::string& appCode)> appFolder;
    std::function<std::string(const std::string& appCode)> channelFileName;
    std::function<std::string()> frameCode;
    std::function<std::string()> editionCode;
    std::function<bool(const std::string& funcCode)> functionCanUse;
    std::function<bool()> agencyMode;
    std::function<bool()> runAtTavrin;
    std::function<std::string()> configKey;
};
TChannelEnv DefaultChannelEnv();
// Replaces the environment the process-wide list is built with; a seam for
// tests only (the program keeps the default).
void SetChannelEnv(TChannelEnv env);

// The function code of a CODE text: the part before the first "^", trimmed.
std::string MenuFuncCode(const std::string& code);

// Reads one application's file into the list; True when the file is missing
// or was read whole. Failures are logged; what was read before stays.
bool ParseChannelFile(TConfigChannelList& list, const std::string& appCode, const std::string& fileName,
                      const std::string& iconBase, const TShowParam& show, const std::string& curAppCode,
                      const TChannelEnv& env);
// Empties the list and reads the files of the base and the enabled
// applications that the switches allow.
void LoadChannels(TConfigChannelList& list, const std::string& curAppCode, const TChannelEnv& env);
bool IsMenuVisible(const std::string& funcCode, const std::string& filter, bool agency, const std::string& hidden,
                   const TChannelEnv& env);
// Removes invisible menus and sub-menus, then channels left without menus.
void FilterChannels(TConfigChannelList& list, const std::string& hidden, const TChannelEnv& env);

// The process-wide list, loaded and filtered on first request (the hidden
// list of later calls applies only after FreeChannelList).
TConfigChannelList* GetChannelList(const std::string& curAppCode, const std::string& hidden);
void FreeChannelList();

}  // namespace keelhub
