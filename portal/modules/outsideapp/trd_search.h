// The installed-software search: the programs of the search setup
// "AppComs/yyzx/3rdSearchSetup.xml" looked for among the desktop entries
// (".desktop" files of the desktop, the user's and the system's application
// menus) and the program files of the folders the setting
// [3rdSearch] Folders of the portal's SysConfig.ini names (";"-separated);
// each new match is offered, and a chosen one becomes an outside
// application of the portal.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "portal/modules/outsideapp/trd_config.h"

namespace keelhub {

struct T3rdProInfo {
    std::string ExeName, sysFullName, sysDisplayName;
    std::string foundFile, foundFolder, foundParams;
    std::string sysSimName, ButtonImage, BelongChildView;
    int DisplayIndex = 0;
    bool ENABLE = false, found = false;
    std::string syslogin;
    int startdelay = 500;
    std::string info;
    bool BringToFront = false;
    // The icon the found program's desktop entry names ('' when none).
    std::string foundIcon;
};

// A resolved desktop entry: the program file, its folder, its arguments,
// the product name it gives and its icon (a name or a file); path is the
// entry's own file ('' for a program file found in a configured folder).
struct TShortcut {
    std::string target, folder, arguments, productName, icon, path;
};

class TAutoSearch3rdPro {
public:
    TAutoSearch3rdPro();
    std::string setupFile;  // empty: "AppComs/yyzx/3rdSearchSetup.xml"
    std::vector<T3rdProInfo> entries;
    std::vector<size_t> foundIndexes;  // into entries
    // Why the setup read at construction could not be used ('' when it was).
    std::string setupMessage;

    std::function<void(int position, int maximum)> OnProgress;
    std::function<void(const T3rdProInfo&)> OnFound;
    std::function<void(const std::string&)> OnMessage;
    std::function<void()> OnFinish;

    // Reads the setup; false with the message when it does not parse.
    bool LoadSetup(std::string* message = nullptr);
    // The whole search; false when the setup holds no program.
    bool Search();
    void Cancel() { cancelled_ = true; }
    // The first entry whose ExeName is the exe name and whose full name
    // occurs in the product name (an empty product name or "omni" matches
    // on the file name alone); -1 when none.
    int MatchProgram(const std::string& productName, const std::string& exeName) const;
    // Entries of an integrated program (file name, product name) are no
    // longer offered.
    void MarkIntegrated(const std::string& programFile, const std::string& productName = {});
    // The last entry whose full name is the name (lower-cased); none when
    // no entry has it.
    const T3rdProInfo* FindByFullName(const std::string& name) const;
    // Adds the files of the folder whose extension (lower-cased) is the
    // one asked for ("": program files, the executable files of the
    // folder), each logged; with recursive its subfolders too. For every
    // entry of the folder itself onMessage gets "正在搜索:" + the folder.
    // Stops when the search is cancelled; false when the folder cannot be
    // read.
    bool FindFiles(const std::string& folder, std::vector<std::string>& list,
                   const std::function<void(const std::string&)>& onMessage, bool recursive,
                   const std::string& extension);
    // The entry a desktop entry leads to, not offered before; -1 otherwise.
    int CheckShortcut(const TShortcut& shortcut);

    // The folders looked through (desktop, menus, configured folders).
    static std::vector<std::string> SearchFolders();
    // A ".desktop" file read as a shortcut; false when it names no program.
    static bool ResolveDesktopEntry(const std::string& file, TShortcut& out);

private:
    std::atomic<bool> cancelled_{false};
};

// One product of the application centre's list "AppComs/YYZX/3rdSoftList.xml".
struct T3rdProMgnt {
    std::string SYSFULLNAME, DOWNLOADPATH, DESCRIPT, VER, LASTDATE, FILESIZE;
    // The setup entry of the same full name (none: -1), and whether that
    // program is integrated already.
    int setupEntry = -1;
    bool integrated = false;
    std::string ButtonImage;
    bool OpenByIE = false;
    std::string FILENAME;
};

// The search setup with the centre's product list linked to it.
class T3rdSoftMgnt : public TAutoSearch3rdPro {
public:
    std::vector<T3rdProMgnt> products;
    // Reads the list (nothing changes when the file is missing); a list
    // that does not parse shows "读取XML出错！请检查" + the file and leaves
    // no product.
    void LoadProductList(const std::string& file);
    int ProductCount() const { return static_cast<int>(products.size()); }
    // std::out_of_range "T3rdSoftMgnt.getSoftItem 下标越界！" past the list.
    const T3rdProMgnt& getSoftItem(int index) const;
    // The first product whose DOWNLOADPATH is the text (ignoring case).
    const T3rdProMgnt* FindByDownloadPath(const std::string& text) const;
    // The program file ("entrypath") of an outside application's
    // configuration "<root><code>... AppComs/<code>3rdPartCfg.xml"; '' when
    // there is none. A file that does not read shows
    // "加载3rdPartCfg.xml时出错:" + why.
    static std::string ReadEntryPath(const std::string& rootPath, const std::string& code);
};

// Makes an outside application of a found program: a new code (one capital
// letter and one digit not in use), its description file and its
// configuration with the entry's name, folder, program, login script,
// explanation and delays. False with the message when a file cannot be
// written.
// An entry without a short name is not added (false, no message).
bool AddSearchedApplication(const T3rdProInfo& entry, std::string& code, std::string& message);
// The programs of the outside applications already listed are no longer
// offered by the search.
void MarkIntegratedApplications(TAutoSearch3rdPro& search);
// One capital letter and one digit that no application uses; '' when none
// is left.
std::string NewApplicationCode();
// "AppComs/Main/<code>AppComs.trd" of an application of the given name;
// with a search entry, its picture and its place. Without the entry's
// picture the program's own icon (programFile, relative to programFolder
// when it is not absolute) becomes "Image\trd.ico" of the application.
bool WriteDescriptionFile(const std::string& code, const std::string& name, const T3rdProInfo* entry,
                          const std::string& programFile, const std::string& programFolder);

}  // namespace keelhub
