// The comprehensive parameter dictionary: the amounts that the tax rules set
// per income month (deduction standards, average wages, housing-fund and
// annuity limits, health insurance limits, report deadlines), read from the
// JSON rule lists of PZB_NEW or, without them, from the XML table of pzb.
#pragma once
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "subapp/services/codedict/code_dict.h"
#include "subapp/services/codedict/code_dict_more_intf.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace codedict {

// What both sources share: the amounts of the current income month, their
// getters and the deadline lookup of the XML table "1026".
class TZHCSCodeDictBase : public TCodeDict, public virtual svc::IZHCSCodeDict {
    SVC_CLASS(TZHCSCodeDictBase, TCodeDict)
    SVC_INTERFACES(svc::IZHCSCodeDict)

public:
    TZHCSCodeDictBase();
    void Clear() override;
    winsys::Currency GetBZSSD() override { return BZSSD; }
    winsys::Currency GetDDZGPJGZ() override { return DDZGPJGZ; }
    winsys::Currency GetZYKCGJJ() override { return ZYKCGJJ; }
    winsys::Currency GetBXYFYKCBL() override { return BXYFYKCBL; }
    winsys::Currency GetXSFZGED() override { return XSFZGED; }
    winsys::Currency GetYZSFYKCS() override { return YZSFYKCS; }
    winsys::Currency GetWZSFYKCS() override { return WZSFYKCS; }
    winsys::Currency GetYYCYFYFJJCS() override { return YYCYFYFJJCS; }
    winsys::Currency GetSYJKBXSX_KJSDSBGB() override { return SYJKBXSX_KJSDSBGB; }
    winsys::Currency GetSYJKBXSX_TDHY() override { return SYJKBXSX_TDHY; }
    winsys::Currency GetDDZGPJGZ_YEAR() override { return DDZGPJGZ_YEAR; }
    void GetSBQX(const std::string& report, std::string& out) override;

protected:
    winsys::Currency BZSSD, DDZGPJGZ, DDZGPJGZ_YEAR, BXYFYKCBL, XSFZGED, YZSFYKCS, WZSFYKCS, YYCYFYFJJCS, ZYKCGJJ,
        SYJKBXSX_KJSDSBGB, SYJKBXSX_TDHY, NJSX;
    bool HasSBQXConfig = false;
};

// The JSON rule lists "pjgzxxGz", "gjjxxGz", "jcfyxxGz", "syjkbxxxGz" and
// "njxxGz"; each entry carries its validity range "yxqq"–"yxqz".
class TZHCSCodeDict : public TZHCSCodeDictBase {
    SVC_CLASS(TZHCSCodeDict, TZHCSCodeDictBase)

public:
    TZHCSCodeDict() = default;
    void Clear() override;
    winsys::Currency GetDDZGPJGZBySDYF(const std::string& sdyf) override;
    winsys::Currency GetZYKCGJJBySDYF(const std::string& sdyf) override;
    winsys::Currency GetYZSFYKCSBySDYF(const std::string& sdyf) override;
    winsys::Currency GetWZSFYKCSBySDYF(const std::string& sdyf) override;
    winsys::Currency GetYYCYFYFJJCSBySDYF(const std::string& sdyf) override;
    void GetDDZGPJGZ_YXQQ(const std::string& sdyf, std::string& out) override;
    void GetDDZGPJGZ_YXQZ(const std::string& sdyf, std::string& out) override;
    winsys::Currency GetZYKCNJBySDYF(const std::string& sdyf) override;

    // The value of the first entry of the array whose range holds the
    // month; 0 when none does.
    winsys::Currency GetFloatNodeSDYF(const nlohmann::json& config, const std::string& list,
                                      const std::string& member, const std::string& sdyf);

protected:
    int DoUpdateDict(int32_t flag) override;

private:
    int DoUpdateDict_Pjgzxx(const std::string& sdyf);
    int DoUpdateDict_Gjjxx(const std::string& sdyf);
    int DoUpdateDict_Jcfyxx(const std::string& sdyf);
    int DoUpdateDict_Syjkbx(const std::string& sdyf);
    int DoUpdateDict_Njxx(const std::string& sdyf);
    winsys::Currency DeductionBySDYF(const char* label, const char* list, winsys::Currency loaded,
                                     const std::string& sdyf);
    void ValidityOfWage(const char* label, bool start, const std::string& sdyf, std::string& out);
    // The parsed rule list of a type for the current agent, read once and
    // kept, like the amounts loaded from it, until the next Clear (an update
    // of the dictionaries drops or reloads this one); raises as ReadRule.
    const nlohmann::json& Rule(const std::string& lxid);

    std::string YXQQ, YXQZ;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> rules_;
};

// The XML table of type "1016": value elements and month lists whose rows
// carry "QSRQ", "ZZRQ" and "VALUE". The parsed document is kept for the
// lookups of other months.
class TZHCSCodeDict_XML : public TZHCSCodeDictBase {
    SVC_CLASS(TZHCSCodeDict_XML, TZHCSCodeDictBase)

public:
    TZHCSCodeDict_XML();
    ~TZHCSCodeDict_XML() override;
    winsys::Currency GetDDZGPJGZBySDYF(const std::string& sdyf) override;
    winsys::Currency GetZYKCGJJBySDYF(const std::string& sdyf) override;
    winsys::Currency GetYZSFYKCSBySDYF(const std::string& sdyf) override;
    winsys::Currency GetWZSFYKCSBySDYF(const std::string& sdyf) override;
    winsys::Currency GetYYCYFYFJJCSBySDYF(const std::string& sdyf) override;
    void GetDDZGPJGZ_YXQQ(const std::string& sdyf, std::string& out) override;
    void GetDDZGPJGZ_YXQZ(const std::string& sdyf, std::string& out) override;
    winsys::Currency GetZYKCNJBySDYF(const std::string& sdyf) override;

    winsys::Currency GetFloatNode(const pugi::xml_node& node, const std::string& name);
    winsys::Currency GetFloatNodeSDYF(const pugi::xml_node& node, const std::string& list, winsys::Currency def,
                                      const std::string& sdyf);

protected:
    int DoUpdateDict(int32_t flag) override;

private:
    pugi::xml_node Root() const;
    winsys::Currency DeductionBySDYF(const char* label, const char* list, winsys::Currency loaded,
                                     const std::string& sdyf);
    void ValidityOfWage(const char* label, bool start, const std::string& sdyf, std::string& out);

    std::unique_ptr<pugi::xml_document> ConfigDocument;
    std::string LastRowQSRQ, LastRowZZRQ;
};

}  // namespace codedict
