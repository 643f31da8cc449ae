// What the about box, the help opener and the movie opener read from the
// portal's configuration: texts and pictures with the micro portals'
// override, the applications' version rows, the licence page filled with
// the product's names, the help target and the movie file. Plain C++.
#pragma once
#include <string>
#include <vector>

namespace keelhub {

// The about box's texts and pictures. A micro portal's own configuration
// file overrides the main frame's (MainCfgFile) for each value it gives.
class TAboutLookup {
public:
    TAboutLookup();
    std::string MainCfgFile;   // application folder + the main frame's configuration file
    std::string LeadAppCode;   // the leading sub-application
    std::string LeadCfgFile;   // its folder + its configuration file
    // [section] key of the first micro portal that gives it, else of
    // MainCfgFile (def when neither does).
    std::string Text(const std::string& section, const std::string& key, const std::string& def = {}) const;
    // The existing picture [About] key names (relative to its application's
    // folder), a micro portal's first; the main frame's path (it may not
    // exist) otherwise.
    std::string Image(const std::string& key) const;
    // The edition's variant of the picture (key + "Mul" for edition "50",
    // "Agency" for "100", "Normal" otherwise) when it exists, else Image(key).
    std::string EditionImage(const std::string& key) const;
};

// One row of the version list.
struct TAboutAppRow {
    std::string name, version;
};
// The rows: every sub-application, then the main frame; with a filter text
// in list order, only those it names (and those whose ShowInAbout is "2"),
// without one in reverse order; ShowInAbout "0" never.
std::vector<TAboutAppRow> AboutAppRows(const TAboutLookup& lookup);

// The system's name and the maker's name the about box and the licence show.
std::string AboutSystemName();
std::string AboutCompanyName();

// The licence page with "%systemName%" and "%CompanyName%" (any letter case)
// replaced by the names, escaped for HTML.
std::string FillLicensePage(const std::string& page, const std::string& systemName, const std::string& companyName);
// Writes the filled copy of the installation's "license.html" into the
// user's private folder (the shipped page stays as shipped); the copy's
// path, or empty (with *error) when there is no page or no private folder.
std::string WriteLicenseCopy(std::string* error);

// The outcome of an update check: the text shown, whether the check itself
// worked and whether an update is offered.
struct TUpdateCheckResult {
    bool checkDone = false;
    bool newVersion = false;
    std::string text;
};
TUpdateCheckResult ReadUpdateCheck(int code, const std::string& answer, const std::string& message);

// Where the help of the active application is: a web address (with the
// topic as function code), else a help file (and a topic).
struct THelpTarget {
    std::string url;
    std::string file;
    std::string topic;
};
// Empty when neither an address nor an existing file is found.
THelpTarget ResolveHelpTarget();
// The movie file of the current application (it may not exist).
std::string ResolveMovieFile();

}  // namespace keelhub
