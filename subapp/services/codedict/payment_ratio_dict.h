// The dividend-income dictionaries outside the code dictionary hierarchy:
// payment ratios per class (XML table "1031") and the branches of the
// securities depository with their tax offices (rule list "zdgsxxGz", or
// the XML table "1032" without JSON rule lists). Both load when made.
#pragma once
#include <string>

#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/codedict/text_list.h"
#include "subapp/services/svcbase/business_object.h"

namespace codedict {

class TSHGXHLJSBLCodeDict : public svcbase::TBusinessObject, public virtual svc::ISHGXHLJSBLCodeDict {
    SVC_CLASS(TSHGXHLJSBLCodeDict, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ISHGXHLJSBLCodeDict)

public:
    TSHGXHLJSBLCodeDict();
    svc::Ref<svc::IErrorInfo> GetLastError() override { return ErrorInfo; }
    std::string GetZfblmc1() override { return Zfblmc[0]; }
    std::string GetZfblmc2() override { return Zfblmc[1]; }
    std::string GetZfblmc3() override { return Zfblmc[2]; }
    std::string GetZfblmc4() override { return Zfblmc[3]; }
    std::string GetZfbldm1() override { return Zfbldm[0]; }
    std::string GetZfbldm2() override { return Zfbldm[1]; }
    std::string GetZfbldm3() override { return Zfbldm[2]; }
    std::string GetZfbldm4() override { return Zfbldm[3]; }
    winsys::Currency GetZfbl1() override { return Zfbl[0]; }
    winsys::Currency GetZfbl2() override { return Zfbl[1]; }
    winsys::Currency GetZfbl3() override { return Zfbl[2]; }
    winsys::Currency GetZfbl4() override { return Zfbl[3]; }
    std::string GetZfblmcList() override { return ZfblmcList.Text(); }
    std::string GetZfbldmList() override { return ZfbldmList.Text(); }
    std::string GetZfblmcItems() override { return ZfblmcList.Text(); }
    winsys::Currency GetZfblByDm(const std::string& code) override;
    std::string GetZfblmcByDm(const std::string& code) override;
    winsys::Currency GetZfblByMc(const std::string& name) override;
    std::string GetZfbldmByMc(const std::string& name) override;
    int UpdateDict(int32_t flag) override { return DoUpdateDict(flag); }

protected:
    int DoUpdateDict(int32_t flag);

private:
    winsys::Currency RatioAt(int i) const;

    std::string DictName = "支付比例";
    std::string LXID = "1031";
    TextList ZfbldmList, ZfblmcList, ZfblList;
    svc::Ref<svc::IErrorInfo> ErrorInfo;
    std::string Zfbldm[4], Zfblmc[4];
    winsys::Currency Zfbl[4];
};

class TZDGXHLFJXXCodeDict : public svcbase::TBusinessObject, public virtual svc::IZDGXHLFJXXCodeDict {
    SVC_CLASS(TZDGXHLFJXXCodeDict, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IZDGXHLFJXXCodeDict)

public:
    static constexpr const char* kDefaultDjxh = "10013100001430001272";

    // The constructor loads; a subclass that loads otherwise passes false.
    explicit TZDGXHLFJXXCodeDict(bool load = true);
    int UpdateDict(int32_t flag) override;
    std::string GetDjxhList() override { return DjxhList.Text(); }
    std::string GetZgswjgdmList() override { return ZgswjgdmList.Text(); }
    std::string GetZgswjgmcList() override { return ZgswjgmcList.Text(); }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return ErrorInfo; }
    std::string GetZgswjgmcByZgswjgdm(const std::string& code) override { return Other(ZgswjgdmList, ZgswjgmcList, code); }
    std::string GetDjxhByZgswjgdm(const std::string& code) override { return Other(ZgswjgdmList, DjxhList, code); }
    std::string GetDefaultDjxh() override { return DefaultDjxh; }
    std::string GetZgswjgdmByDjxh(const std::string& djxh) override { return Other(DjxhList, ZgswjgdmList, djxh); }
    std::string GetZgswjgmcByDjxh(const std::string& djxh) override { return Other(DjxhList, ZgswjgmcList, djxh); }

protected:
    static std::string Other(const TextList& by, const TextList& of, const std::string& value);
    void Append(std::string djxh, std::string code, std::string name);
    // Logs a failed load under the dictionary's label and records it; -1.
    int FailLoad(const std::string& what);

    std::string DictName = "中登股息红利分局信息";
    TextList DjxhList, ZgswjgdmList, ZgswjgmcList;
    svc::Ref<svc::IErrorInfo> ErrorInfo;
    std::string DefaultDjxh;
};

class TZDGXHLFJXXCodeDict_XML : public TZDGXHLFJXXCodeDict {
    SVC_CLASS(TZDGXHLFJXXCodeDict_XML, TZDGXHLFJXXCodeDict)

public:
    TZDGXHLFJXXCodeDict_XML();
    int UpdateDict(int32_t flag) override;
};

}  // namespace codedict
