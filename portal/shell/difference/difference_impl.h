// The area difference engine: finds the difference folders of one
// sub-application that match an area code, the frame, the tax-office kind,
// the edition and the installed products, applies their XML files (files to
// copy, parameters to set) from the most general to the most specific, and
// remembers in the sub-application's state file what it applied.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace harrowport {

// What the engine reads of one sub-application (the run-time package's
// sub-application information).
struct TDiffSubAppInfo {
    std::string appCode;
    std::string title;
    std::string path;  // its folder (stored or native form)
    std::string version;
    std::string productCode;
    std::string differDir = "AppComs\\difference\\";
    std::string differXml = "SysDifference.xml";  // ","-separated
    std::string cookieFile = "cookie.ini";
    std::string dbConnFile;
    bool hasParams = true;  // has a parameter bag
};

// A parameter of a difference file, converted by its TYPE.
struct TDiffParamValue {
    enum Kind { Text, Integer, Boolean, Float };
    Kind kind = Text;
    std::string text;
    int64_t integer = 0;
    bool boolean = false;
    double number = 0;
};

// The run-time services the engine needs, so it can run on any host.
class IDifferenceHost {
public:
    virtual ~IDifferenceHost() = default;
    virtual bool GetSubAppInfo(const std::string& code, TDiffSubAppInfo& info) = 0;
    // Codes of every sub-application, in list order.
    virtual std::vector<std::string> SubAppCodes() = 0;
    virtual std::string AppPath() = 0;
    virtual std::string BaseAppCode() = 0;
    virtual std::string BaseAppProductCode() = 0;
    virtual std::string PortalProductCode() = 0;
    virtual std::string MicroPortalCode() = 0;
    virtual std::string SubAppSysConfigFile(const std::string& code) = 0;
    virtual int FrameInnerVer() = 0;
    virtual std::string RealFrameCode() = 0;
    virtual std::string AppVerTypeCode() = 0;
    virtual void SetParam(const std::string& code, const std::string& name, const TDiffParamValue& value) = 0;
    virtual void Log(const std::string& text) = 0;
};

enum TDiffOption : unsigned { kDiffFiles = 1, kDiffParameters = 2 };

class TDifferenceImpl {
public:
    TDifferenceImpl(IDifferenceHost& host, const std::string& areaCode, bool asIs);

    // The code, or without its first character when asIs is off.
    void SetAreaCode(const std::string& code, bool asIs);
    const std::string& AreaCode() const { return areaCode_; }
    // Applies the differences of one sub-application; true when everything
    // succeeded; changed tells whether the state file was written.
    bool ApplyDifference(const std::string& code, bool force, const std::string& params, unsigned options,
                         bool& changed);

    // Parts of the algorithm callers and tests look at.
    bool NeedDiff(const std::string& code, const std::string& params);
    int GetUserType(const std::string& code, const std::string& params);
    // key=name entries of the area folders under root matching the code,
    // shortest key first.
    std::vector<std::pair<std::string, std::string>> ListAreaDirs(const std::string& root, const std::string& code);
    int LongestKeyLength(const std::string& root, const std::string& code);
    const std::vector<std::string>& NoInheritPrefixes() const { return noInherit_; }

private:
    struct Folders {
        std::string path, differRoot, cookie, version;
        std::vector<std::string> xmlNames;
        bool hasParams = false;
    };
    Folders FoldersOf(const std::string& code);
    bool HasDiffXml(const Folders& f, const std::string& folder);
    std::string FramePart(const std::string& code, const Folders& f, const std::string& base);
    std::string FindFrameDir(const std::string& code, const Folders& f, const std::string& base);
    std::string FindTypeDir(const std::string& code, const Folders& f, const std::string& base, int userType,
                            bool withFrame);
    std::string FindVerTypeDir(const std::string& code, const Folders& f, const std::string& base, int userType,
                               bool withTypeAndFrame);
    std::string FindProductDir(const std::string& code, const Folders& f, const std::string& base, bool withFrame);
    bool ApplyAllFolders(const std::string& code, const Folders& f, std::string& zoneKey, const std::string& params,
                         unsigned options);
    bool ApplyDirTree(const std::string& code, const Folders& f, const std::string& folder, unsigned subFolders,
                      int userType, unsigned options, const std::string& zoneKey);
    bool ApplyDiffXml(const std::string& code, const Folders& f, const std::string& folder, unsigned options,
                      const std::string& zoneKey);
    bool CopyDiffFile(const std::string& code, const Folders& f, const std::string& sourceFolder,
                      const std::string& name, const std::string& type, const std::string& targetDir);
    std::string CustomFrameDir(const std::string& code);
    void LoadCustomFrameDirs();

    IDifferenceHost& host_;
    std::string areaCode_;
    std::vector<std::string> noInherit_;
    int innerVerType_ = 1;
    bool customLoaded_ = false;
    std::vector<std::pair<std::string, std::string>> customFrames_;
};

}  // namespace harrowport
