// The interfaces of the further code dictionaries (countries, parameters,
// simple code lists, addresses …) with their GUIDs, bases and operations in
// their declared order. Texts are UTF-8; std::nullopt means "not found".
#pragma once
#include <cstdint>
#include <string>

#include "subapp/services/codedict/code_dict_intf.h"

namespace svc {

// Dictionaries whose rows carry a validity flag: the valid rows apart.
class IBaseCodeDictEx : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{29B4D49B-206A-4A49-8F25-D3FFF507609A}";
    virtual std::string GetValidCodeList() = 0;
    virtual std::string GetValidNameList() = 0;
    virtual int IndexOfValidCode(const std::string& code) = 0;
    virtual int IndexOfValidName(const std::string& name) = 0;
};

#define CODEDICT_SIMPLE_INTF(Name, Base, Guid)        \
    class Name : public virtual Base {                \
    public:                                           \
        static constexpr const char* kIID = Guid;     \
    };

// Countries and regions, with China and its three regions by name.
class IGJDQCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{558AD0C5-DAF5-4A02-9CF9-3D2DD95002C3}";
    virtual std::string GetZGDM() = 0;
    virtual std::string GetZGMC() = 0;
    virtual std::string GetXGDM() = 0;
    virtual std::string GetXGMC() = 0;
    virtual std::string GetAMDM() = 0;
    virtual std::string GetAMMC() = 0;
    virtual std::string GetTWDM() = 0;
    virtual std::string GetTWMC() = 0;
    // Exact comparison: "156 " is not China.
    virtual bool IsZGDQ(const std::string& code) = 0;
    virtual bool IsZGDQByName(const std::string& name) = 0;

    // The forms in which callers ask for the same values.
    std::string GetCodeText2(const std::string& code) { return GetShortNameByCode(code).value_or(""); }
    std::string GetChinaShortName() { return GetZGMC(); }
};

// Currencies.
class IBIZHCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{AE667F8B-C1E3-4840-97BF-4E8B85F80F5C}";
    virtual std::string GetRMBDM() = 0;
    virtual std::string GetRMBMC() = 0;
};

CODEDICT_SIMPLE_INTF(ISYGSCodeDict, IBaseCodeDict, "{3658AFF7-1DD8-4998-889C-C5043E981063}")

// Posts; the getters answer the constants, not the lists.
class IZIWUCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{648C5159-A1D8-4E2A-9473-AE1555970722}";
    virtual std::string GetGCDM() = 0;
    virtual std::string GetGCMC() = 0;
    virtual std::string GetZCDM() = 0;
    virtual std::string GetZCMC() = 0;
    virtual std::string GetPTDM() = 0;
    virtual std::string GetPTMC() = 0;
};

CODEDICT_SIMPLE_INTF(IXELICodeDict, IBaseCodeDict, "{8637B00A-0986-452B-A35E-2080CA79140D}")

// Occupations: the base lists hold the categories; the own operations reach
// the occupations of a category.
class IZIYECodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{63B2CE1C-A31B-4C2E-8040-4F6B1D335AAC}";
    virtual OptText GetSubCodeList(const std::string& categoryName) = 0;
    virtual OptText GetSubNameList(const std::string& categoryName) = 0;
    virtual OptText GetSubCode(const std::string& categoryName, const std::string& name) = 0;
    virtual OptText GetSubName(const std::string& categoryCode, const std::string& code) = 0;
    virtual OptText GetSubCodeByName(const std::string& name) = 0;

    // The forms in which callers ask for the same values.
    std::string GetOccupations(const std::string& categoryName) { return GetSubNameList(categoryName).value_or(""); }
    std::string GetOccupationCode(const std::string& categoryName, const std::string& name) {
        return GetSubCode(categoryName, name).value_or("");
    }
    std::string GetOccupationName(const std::string& categoryCode, const std::string& code) {
        return GetSubName(categoryCode, code).value_or("");
    }
};

CODEDICT_SIMPLE_INTF(IDJLXCodeDict, IBaseCodeDict, "{830561B9-BEE1-4ACF-9CE4-5F7B98D0A072}")

// Limited (agreed) tax rates by income item and month; rates as "%.2f".
class IXDSLCodeDict : public virtual ICodeDict {
public:
    static constexpr const char* kIID = "{C26D9606-A2B3-4778-A577-0305DC1EB1BA}";
    virtual OptText GetXdslCommaText(const std::string& sdxm, const std::string& sdyf) = 0;
    virtual OptText GetXdslText(const std::string& sdxm, const std::string& sdyf) = 0;
    // -1 when the rate is not offered; 0 when no record applies.
    virtual int IndexOfXdsl(const std::string& rate, const std::string& sdxm, const std::string& sdyf) = 0;
};

// Head-office and branch table.
class IZFJGCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{0FB11391-4EDA-4322-9A05-460C9BC4B266}";
    virtual bool CheckNeedUpdateXSJGDM() = 0;
    virtual bool GetDictLoaded() = 0;
};

CODEDICT_SIMPLE_INTF(IZSPMCodeDict, IBaseCodeDict, "{92D656EF-C1E0-4B23-985E-C8073E0FED63}")

// Comprehensive parameters: the amounts the tax rules set per income month.
class IZHCSCodeDict : public virtual ICodeDict {
public:
    static constexpr const char* kIID = "{0FB7BA89-3BAB-40E4-9FA2-AB25AA6CB4C2}";
    virtual winsys::Currency GetBZSSD() = 0;
    virtual winsys::Currency GetDDZGPJGZ() = 0;
    virtual winsys::Currency GetZYKCGJJ() = 0;
    virtual winsys::Currency GetBXYFYKCBL() = 0;
    virtual winsys::Currency GetXSFZGED() = 0;
    virtual winsys::Currency GetYZSFYKCS() = 0;
    virtual winsys::Currency GetWZSFYKCS() = 0;
    virtual winsys::Currency GetYYCYFYFJJCS() = 0;
    virtual winsys::Currency GetDDZGPJGZBySDYF(const std::string& sdyf) = 0;
    virtual winsys::Currency GetZYKCGJJBySDYF(const std::string& sdyf) = 0;
    virtual winsys::Currency GetYZSFYKCSBySDYF(const std::string& sdyf) = 0;
    virtual winsys::Currency GetWZSFYKCSBySDYF(const std::string& sdyf) = 0;
    virtual winsys::Currency GetYYCYFYFJJCSBySDYF(const std::string& sdyf) = 0;
    virtual void GetDDZGPJGZ_YXQQ(const std::string& sdyf, std::string& out) = 0;
    virtual void GetDDZGPJGZ_YXQZ(const std::string& sdyf, std::string& out) = 0;
    // The deadline of a report ("SB0603", "SB0611", "SB0636") for the
    // current income month; "" when nothing applies.
    virtual void GetSBQX(const std::string& report, std::string& out) = 0;
    virtual winsys::Currency GetSYJKBXSX_KJSDSBGB() = 0;
    virtual winsys::Currency GetSYJKBXSX_TDHY() = 0;
    virtual winsys::Currency GetDDZGPJGZ_YEAR() = 0;
    virtual winsys::Currency GetZYKCNJBySDYF(const std::string& sdyf) = 0;

    // The forms in which callers ask for the same values.
    winsys::Currency GetNPJGZ() { return GetDDZGPJGZ_YEAR(); }
    winsys::Currency GetSYJKBXSX_KJSB() { return GetSYJKBXSX_KJSDSBGB(); }
    std::string GetSBQXText(const std::string& report) {
        std::string s;
        GetSBQX(report, s);
        return s;
    }
};

CODEDICT_SIMPLE_INTF(INSRZTCodeDict, IBaseCodeDict, "{2B14ECFC-2C41-4552-B78F-69FB8F3D5894}")
CODEDICT_SIMPLE_INTF(INSRXBCodeDict, IBaseCodeDict, "{1A1882EB-956A-4B26-A33F-337F8CEF956D}")

// Places of payment, read from the lists by position.
class IZIFDCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{4A917439-3FEF-4359-94E8-319C569B1DC5}";
    virtual void GetJNZFDM(std::string& out) = 0;
    virtual void GetJNZFMC(std::string& out) = 0;
    virtual void GetJNWZFDM(std::string& out) = 0;
    virtual void GetJNWZFMC(std::string& out) = 0;
    virtual void GetJWZFDM(std::string& out) = 0;
    virtual void GetJWZFMC(std::string& out) = 0;

    std::string GetFirstName() {
        std::string s;
        GetJNZFMC(s);
        return s;
    }
};

// Yes and no, with their texts.
class ISIFUCodeDict : public virtual ICodeDict {
public:
    static constexpr const char* kIID = "{AB95B6E4-2AE3-4ACF-ADBD-F2A83A5046B5}";
    virtual void GetNoneText(std::string& out) = 0;
    virtual void GetYesText(std::string& out) = 0;
    virtual void GetNoText(std::string& out) = 0;
    virtual std::string GetDictTitle() = 0;
    virtual std::string GetYesNoList() = 0;
    // 1 yes, 0 no, -1 neither.
    virtual int8_t ParseYesNo(const std::string& text) = 0;
    virtual int32_t ParseYesNoInt(const std::string& text) = 0;
    virtual std::string GetTextByValue(uint8_t value) = 0;
    virtual OptText GetTextByCode(const std::string& code) = 0;
    virtual std::string GetValueList() = 0;
    virtual std::string GetTextList() = 0;
    virtual void SetNoneText(const std::string& text) = 0;
    virtual void SetYesText(const std::string& text) = 0;
    virtual void SetNoText(const std::string& text) = 0;

    // The forms in which callers ask for the same values.
    std::string GetNoText() {
        std::string s;
        GetNoText(s);
        return s;
    }
    std::string GetYesText() {
        std::string s;
        GetYesText(s);
        return s;
    }
    std::string GetYesNoText() { return GetYesNoList(); }
    int32_t TextToYesNo(const std::string& text) { return ParseYesNoInt(text); }
    std::string GetNameByCodeText(const std::string& code) { return GetTextByCode(code).value_or(""); }
    std::string CodeToName(const std::string& code) { return GetTextByCode(code).value_or(""); }
    std::string NameToCode(const std::string& name) {
        int32_t v = ParseYesNoInt(name);
        return v < 0 ? std::string() : std::to_string(v);
    }
};

// Administrative regions of the region file, by four-character code.
class IXZQHDMCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{C040963A-9DA1-44B0-8F09-3926B939C956}";
    virtual void GetFullNameByCode(const std::string& code, std::string& out) = 0;
};

CODEDICT_SIMPLE_INTF(IHYCodeDict, IBaseCodeDict, "{1DA793A2-04C9-485E-8177-8DAE88FC07EA}")

// Payment ratios of dividend income; ratios in percent.
class ISHGXHLJSBLCodeDict : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{27D8E362-8501-4FCE-BA24-6B963A365C90}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual std::string GetZfblmc1() = 0;
    virtual std::string GetZfblmc2() = 0;
    virtual std::string GetZfblmc3() = 0;
    virtual std::string GetZfblmc4() = 0;
    virtual std::string GetZfbldm1() = 0;
    virtual std::string GetZfbldm2() = 0;
    virtual std::string GetZfbldm3() = 0;
    virtual std::string GetZfbldm4() = 0;
    virtual winsys::Currency GetZfbl1() = 0;
    virtual winsys::Currency GetZfbl2() = 0;
    virtual winsys::Currency GetZfbl3() = 0;
    virtual winsys::Currency GetZfbl4() = 0;
    virtual std::string GetZfblmcList() = 0;
    virtual std::string GetZfbldmList() = 0;
    virtual std::string GetZfblmcItems() = 0;
    virtual winsys::Currency GetZfblByDm(const std::string& code) = 0;
    virtual std::string GetZfblmcByDm(const std::string& code) = 0;
    virtual winsys::Currency GetZfblByMc(const std::string& name) = 0;
    virtual std::string GetZfbldmByMc(const std::string& name) = 0;
    virtual int UpdateDict(int32_t flag) = 0;
};

// Branches of the securities depository with their tax offices. Declared
// without a GUID of its own: reached only through the service.
class IZDGXHLFJXXCodeDict : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{00000000-0000-0000-0000-000000000000}";
    virtual int UpdateDict(int32_t flag) = 0;
    virtual std::string GetDjxhList() = 0;
    virtual std::string GetZgswjgdmList() = 0;
    virtual std::string GetZgswjgmcList() = 0;
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual std::string GetZgswjgmcByZgswjgdm(const std::string& code) = 0;
    virtual std::string GetDjxhByZgswjgdm(const std::string& code) = 0;
    virtual std::string GetDefaultDjxh() = 0;
    virtual std::string GetZgswjgdmByDjxh(const std::string& djxh) = 0;
    virtual std::string GetZgswjgmcByDjxh(const std::string& djxh) = 0;
};

// Built-in code lists.
CODEDICT_SIMPLE_INTF(IFQBALXCodeDict, IBaseCodeDict, "{BBC96BEA-949E-4A2C-AE21-9C8BDD189AAD}")
CODEDICT_SIMPLE_INTF(IGPLXCodeDict, IBaseCodeDict, "{6CDF6BB3-4F30-423F-A657-123A3874BB3C}")

class IGQSRCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{295507DB-7D74-4D6C-B3F8-5ACA7E687125}";
    virtual std::string GetGQSR_GPQQ() = 0;
    virtual std::string GetGQSR_GPZZQ() = 0;
    virtual std::string GetGQSR_XZXGP() = 0;
    virtual OptText GetNumericCodeByCode(const std::string& code) = 0;
};

class IYXLZJZECodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{DF0A5DF1-5382-464E-9605-2A810DFE5525}";
    virtual int GetLZBLCode_30() = 0;
    virtual int GetLZBLCode_100() = 0;
    virtual int GetLZBLCode_HH() = 0;
    virtual OptText GetLZBLByCode(const std::string& code) = 0;

    int GetMixedRatioCode() { return GetLZBLCode_HH(); }
};

class IJWRYNDSBBBLBCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{B8888499-E9D9-4A26-8E55-AFEE0A19E100}";
    virtual std::string GetNDSB_NDHSBM() = 0;
    virtual std::string GetNDSB_NDHSMC() = 0;
    virtual std::string GetNDSB_LZLJQSBM() = 0;
    virtual std::string GetNDSB_LZLJQSMC() = 0;
};

class IDYBASBLBCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{DF68D7DB-D207-4DAF-B9B2-071AC3B433C5}";
    virtual std::string GetBALB_FSSGS() = 0;
    virtual std::string GetBALB_SSGS() = 0;
    virtual std::string GetBALB_JSRG() = 0;
    virtual std::string GetBALB_NDBGB() = 0;
};

class IDYBASJLBCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{194945B8-2FCB-4FA4-BBBB-B5807A85242E}";
    virtual std::string GetFSSGS_GPQQ() = 0;
    virtual std::string GetFSSGS_GQJL() = 0;
    virtual std::string GetFSSGS_XZXGP() = 0;
    virtual std::string GetSSGS_GPQQ() = 0;
    virtual std::string GetSSGS_GQJL() = 0;
    virtual std::string GetSSGS_XZXGP() = 0;
    virtual std::string GetJSRG_BASE() = 0;
    virtual std::string GetNDBGB() = 0;
};

class IDYBAJSCGCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{A990D459-8C6A-48D6-A786-81699F066E5E}";
    virtual int GetJSZL() = 0;
    virtual int GetJSJZZ() = 0;
    virtual int GetJCDL() = 0;
    virtual int GetZWPZ() = 0;
    virtual int GetSWYY() = 0;
    virtual int GetQTCG() = 0;
};

// Extended dictionaries of the downloaded rule lists.
class ITaxDeductCodeDict : public virtual IBaseCodeDictEx {
public:
    static constexpr const char* kIID = "{B24AB744-248A-451E-B24A-968BF75C12F8}";
    virtual std::string GetZNJYZCDM() = 0;
    virtual std::string GetZNJYZCMC() = 0;
    virtual std::string GetDBYLCZDM() = 0;
    virtual std::string GetDBYLCZMC() = 0;
};

// Residence addresses: province, city, county and street, each level looked
// up under the one above it.
class IJZDZCodeDict : public virtual ICodeDict {
public:
    static constexpr const char* kIID = "{1AF84379-E198-4604-A278-6F89163F9078}";
    virtual std::string GetProvinceCodeList() = 0;
    virtual std::string GetProvinceNameList() = 0;
    virtual OptText GetProvinceNameByCode(const std::string& province) = 0;
    virtual OptText GetProvinceCodeByName(const std::string& province) = 0;
    virtual OptText GetCityCodeByName(const std::string& province, const std::string& city) = 0;
    virtual OptText GetCityCodeList(const std::string& province) = 0;
    virtual OptText GetCityNameByCode(const std::string& province, const std::string& city) = 0;
    virtual OptText GetCityNameList(const std::string& province) = 0;
    virtual OptText GetCountyCodeByName(const std::string& province, const std::string& city,
                                        const std::string& county) = 0;
    virtual OptText GetCountyCodeList(const std::string& province, const std::string& city) = 0;
    virtual OptText GetCountyNameByCode(const std::string& province, const std::string& city,
                                        const std::string& county) = 0;
    virtual OptText GetCountyNameList(const std::string& province, const std::string& city) = 0;
    virtual OptText GetStreetCodeByName(const std::string& province, const std::string& city,
                                        const std::string& county, const std::string& street) = 0;
    virtual OptText GetStreetCodeList(const std::string& province, const std::string& city,
                                      const std::string& county) = 0;
    virtual OptText GetStreetNameByCode(const std::string& province, const std::string& city,
                                        const std::string& county, const std::string& street) = 0;
    virtual OptText GetStreetNameList(const std::string& province, const std::string& city,
                                      const std::string& county) = 0;

    // The forms in which callers ask for the same values ("" for none).
    std::string GetProvinces() { return GetProvinceNameList(); }
    std::string GetCities(const std::string& p) { return GetCityNameList(p).value_or(""); }
    std::string GetDistricts(const std::string& p, const std::string& c) { return GetCountyNameList(p, c).value_or(""); }
    std::string GetStreets(const std::string& p, const std::string& c, const std::string& d) {
        return GetStreetNameList(p, c, d).value_or("");
    }
    std::string GetProvinceName(const std::string& p) { return GetProvinceNameByCode(p).value_or(""); }
    std::string GetCityName(const std::string& p, const std::string& c) { return GetCityNameByCode(p, c).value_or(""); }
    std::string GetDistrictName(const std::string& p, const std::string& c, const std::string& d) {
        return GetCountyNameByCode(p, c, d).value_or("");
    }
    std::string GetStreetName(const std::string& p, const std::string& c, const std::string& d, const std::string& s) {
        return GetStreetNameByCode(p, c, d, s).value_or("");
    }
    std::string GetProvinceCode(const std::string& p) { return GetProvinceCodeByName(p).value_or(""); }
    std::string GetCityCode(const std::string& p, const std::string& c) { return GetCityCodeByName(p, c).value_or(""); }
    std::string GetDistrictCode(const std::string& p, const std::string& c, const std::string& d) {
        return GetCountyCodeByName(p, c, d).value_or("");
    }
    std::string GetStreetCode(const std::string& p, const std::string& c, const std::string& d, const std::string& s) {
        return GetStreetCodeByName(p, c, d, s).value_or("");
    }
};

CODEDICT_SIMPLE_INTF(IBanksCodeDict, IBaseCodeDictEx, "{FD53748F-AA04-487B-BF99-D88038030EF9}")

class IDZTXFSCodeDict : public virtual IBaseCodeDictEx {
public:
    static constexpr const char* kIID = "{ABA43C9F-5C14-45B7-A246-A2F58E7A2DEE}";
    virtual std::string GetQQDM() = 0;
    virtual std::string GetWXDM() = 0;
    virtual std::string GetDZYX() = 0;
    virtual std::string GetZFBDM() = 0;
};

CODEDICT_SIMPLE_INTF(IEduPhaseCodeDict, IBaseCodeDictEx, "{4C5A2CEA-F685-4476-9F95-69657B6AF8B9}")
CODEDICT_SIMPLE_INTF(IRelationShipCodeDict, IBaseCodeDictEx, "{D8026A65-2852-4AD8-994F-4AA0D9E86147}")
CODEDICT_SIMPLE_INTF(IPathogenyCodeDict, IBaseCodeDictEx, "{5E7F5A6F-B3B3-4840-8017-176323F22635}")

// System parameters of the rule list.
class IXTCSCodeDict : public virtual IBaseCodeDict {
public:
    static constexpr const char* kIID = "{D4B8552E-090A-4863-A9F1-049F22081AED}";
    virtual std::string GetBusinessTypeCodeList() = 0;
    virtual std::string GetContentList() = 0;
    virtual int IndexOfBusinessTypeCode(const std::string& code) = 0;
    virtual int IndexOfContent(const std::string& content) = 0;
    // "" when the code is not listed.
    virtual std::string GetNRByCode(const std::string& code) = 0;
};

// Domestic domicile yes/no: flag 0 "有", 1 "无".
class IJNYWZSCodeDict : public virtual ICodeDict {
public:
    static constexpr const char* kIID = "{5F2166D4-C6D4-4E84-A7A4-FB28E9ACF36B}";
    virtual int32_t GetFlagByName(const std::string& name) = 0;
    virtual std::string GetNameByFlag(int32_t flag) = 0;
    virtual std::string GetNameList() = 0;
    virtual std::string GetNoName() = 0;
    virtual std::string GetYesName() = 0;

    std::string CodeToName(int32_t flag) { return GetNameByFlag(flag); }
    int32_t NameToCode(const std::string& name) { return GetFlagByName(name); }
};

#undef CODEDICT_SIMPLE_INTF

}  // namespace svc
