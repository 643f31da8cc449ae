// TXinSBIntf: the one writer, per process, of the start parameters of the
// external declaration program: it checks them, writes the JSON parameter
// file (GBK, private, removed again when the process ends) with a fresh
// launch token, and gives the command-line fragment that names the file.
#pragma once
#include <string>
#include <vector>

namespace helmforge {

class TXinSBIntf {
public:
    TXinSBIntf() = default;
    ~TXinSBIntf();   // removes the parameter file
    TXinSBIntf(const TXinSBIntf&) = delete;
    TXinSBIntf& operator=(const TXinSBIntf&) = delete;

    // Checks and keeps the values; false with the reason in errMsg (the
    // object is then not initialised).
    bool InitParam(const std::string& aGeshuiExeFile, const std::string& aEntryMark, const std::string& aCurNsrsbh,
                   const std::string& aCompanyListJsonStr, const std::string& aGDSVer,
                   const std::string& aLoginChannel, std::string& errMsg);
    // Writes the parameter file and answers " paramFile=\"<file>\" ";
    // raises std::runtime_error "请先执行InitParam。" before a good InitParam.
    std::string GetStartParams();
    // The file, fixed at first use: a private folder of the program's Temp
    // folder + the braced upper-case GUID + ".json".
    std::string GetParamFileName();
    // The JSON text the file holds (UTF-8; the file is its GBK form).
    std::string BuildParamJson();
    bool Initialised() const { return initialised_; }

    // The launch token of a local time "yyyymmddhhnnss" under a 16-character
    // key: upper-case hex of the 8-byte little-endian length, then of the
    // AES-128-ECB encryption of the text padded with zero bytes.
    static std::string MakeToken(const std::string& timeText, const std::string& key);
    // The key shared with the external program: setting [Keys] XinSBTokenKey
    // of "Helmforge.ini" beside this module, else the built-in default.
    static std::string TokenKey();
    static constexpr const char* kDefaultTokenKey = "Vd7kQ2xLm9Pz4RtW";

private:
    bool initialised_ = false;
    std::string fileName_, exeFile_, entryMark_, curNsrsbh_, companyList_, gdsVer_, loginChannel_;
};

// The process's one instance, made on first use.
TXinSBIntf& GetXinSBIntf();

// "'" and other characters stay inside JSON strings: the company list as the
// external program reads it, one object per agent.
struct XinSBCompany {
    std::string locationCode, nsrsbh, shxydm, djxh, companyName;
};
std::string XinSBCompanyListJson(const std::vector<XinSBCompany>& companies);

// The fragment of the export GetTavrinStartParams; empty (reason logged)
// when the parameters are refused.
std::string BuildTavrinStartParams();
// The service-centre tool's argument: "ChannelId=dkdj;AreaCode=…;Mode=start
// (or stop);RegNsrsbh=<the first 81 codes, comma-separated>".
std::string ServiceCentreAreaCode(const std::string& region);
std::string ServiceCentreArgument(const std::string& region, const std::vector<std::string>& codes, bool start);

}  // namespace helmforge
