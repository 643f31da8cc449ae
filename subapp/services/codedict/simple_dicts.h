// The simple code dictionaries: countries and regions, currencies, formulas
// for foreign persons, posts, registration types, head offices and branches,
// collection items, taxpayer states, sexes, administrative regions, places
// of payment, industries, and the yes/no texts.
#pragma once
#include <string>
#include <vector>

#include "subapp/services/codedict/code_dict.h"
#include "subapp/services/codedict/code_dict_more_intf.h"

namespace codedict {

// Keeps lists of codes and their names for the services, each filled by a DoUpdateDict override
// and read through an interface. The rows come in one of three ways: fixed rows handed over in a
// constructor, an XML list found by its id and key names, or a loader of the class's own. Some
// getters answer from constants or literals and need no load, while others read the loaded lists
// and give an empty text when the row is not there. Where a getter picks a row by its position,
// the order of the rows is part of the contract.
struct FixedRow {
    const char* code;
    const char* name;
    const char* shortName;  // nullptr: the name
};

// A dictionary whose rows the class itself writes.
class TFixedRowsDict : public TBaseCodeDict {
    SVC_CLASS(TFixedRowsDict, TBaseCodeDict)

protected:
    // Label of the load's trace; the rows in order.
    TFixedRowsDict(std::string label, std::vector<FixedRow> rows) : label_(std::move(label)), rows_(std::move(rows)) {}
    int DoUpdateDict(int32_t flag) override;
    // After the rows are in.
    virtual void AfterRows() {}

private:
    std::string label_;
    // Copying a row copies three pointers and not the texts, so the strings behind them must live
    // as long as the dictionary. String literals do.
    std::vector<FixedRow> rows_;
};

class TGJDQCodeDict : public TBaseCodeDict, public virtual svc::IGJDQCodeDict {
    SVC_CLASS(TGJDQCodeDict, TBaseCodeDict)
    SVC_INTERFACES(svc::IGJDQCodeDict)

public:
    TGJDQCodeDict();
    std::string GetZGDM() override { return ZGDM; }
    std::string GetZGMC() override { return ZGMC; }
    std::string GetXGDM() override { return XGDM; }
    std::string GetXGMC() override { return XGMC; }
    std::string GetAMDM() override { return AMDM; }
    std::string GetAMMC() override { return AMMC; }
    std::string GetTWDM() override { return TWDM; }
    std::string GetTWMC() override { return TWMC; }
    bool IsZGDQ(const std::string& code) override;
    bool IsZGDQByName(const std::string& name) override;

protected:
    int DoUpdateDict(int32_t flag) override;
    // Taiwan's short name and the four names; raises when "158" is missing.
    void FillRegionNames();

    // These are members with fixed values, so the code getters answer correctly even before a
    // load. Being const, they also rule out assigning one dictionary object to another.
    const std::string ZGDM = "156", XGDM = "344", AMDM = "446", TWDM = "158";
    // Unlike the codes these have no initial value: a name getter returns an empty text until the
    // member has been filled.
    std::string ZGMC, XGMC, AMMC, TWMC;
};

class TBIZHCodeDict : public TBaseCodeDict, public virtual svc::IBIZHCodeDict {
    SVC_CLASS(TBIZHCodeDict, TBaseCodeDict)
    SVC_INTERFACES(svc::IBIZHCodeDict)

public:
    TBIZHCodeDict();
    std::string GetRMBDM() override { return RMBDM; }
    std::string GetRMBMC() override { return RMBMC; }

protected:
    int DoUpdateDict(int32_t flag) override;

private:
    // The digits equal ZGDM in TGJDQCodeDict, but the two constants belong to separate
    // dictionaries and a change to one does not reach the other.
    const std::string RMBDM = "156";
    std::string RMBMC;
};

class TSYGSCodeDict : public TFixedRowsDict, public virtual svc::ISYGSCodeDict {
    SVC_CLASS(TSYGSCodeDict, TFixedRowsDict)
    SVC_INTERFACES(svc::ISYGSCodeDict)

public:
    TSYGSCodeDict();

protected:
    void AfterRows() override;
};

class TZIWUCodeDict : public TFixedRowsDict, public virtual svc::IZIWUCodeDict {
    SVC_CLASS(TZIWUCodeDict, TFixedRowsDict)
    SVC_INTERFACES(svc::IZIWUCodeDict)

public:
    TZIWUCodeDict();
    // This getter and the five after it answer from literals and not from the loaded rows. A code
    // or name changed in the rows has to be changed here as well, or the two will disagree.
    std::string GetGCDM() override { return "1"; }
    std::string GetGCMC() override { return "高层"; }
    std::string GetZCDM() override { return "2"; }
    std::string GetZCMC() override { return "中层"; }
    std::string GetPTDM() override { return "3"; }
    std::string GetPTMC() override { return "普通"; }
};

// A dictionary read by the XML loader of the base with its own keys.
template <class Intf>
class TXmlListDict : public TBaseCodeDict, public virtual Intf {
public:
    // All five parameters have the same type, so two swapped arguments still compile. The order is
    // title, list id, key of the code, key of the name, trace label.
    TXmlListDict(const char* dictName, const char* lxid, const char* codeKey, const char* nameKey, const char* label)
        : label_(label) {
        DictName = dictName;
        LXID = lxid;
        CodeKey = codeKey;
        NameKey = nameKey;
    }

protected:
    // Written by hand because the interface is a template parameter. The cast to Intf* comes
    // before the conversion to void*: Intf is a virtual base at its own address, and a caller who
    // casts the void* back to Intf* needs exactly that address.
    void* FindInterface(std::string_view iid) override {
        if (svc::SameGuid(iid, Intf::kIID)) return static_cast<Intf*>(this);
        return TBaseCodeDict::FindInterface(iid);
    }
    int DoUpdateDict(int32_t flag) override;

private:
    std::string label_;
};

class TDJLXCodeDict : public TXmlListDict<svc::IDJLXCodeDict> {
public:
    static std::string_view StaticClassName() { return "TDJLXCodeDict"; }
    std::string_view ClassName() const override { return StaticClassName(); }
    // The load is inherited and just the arguments differ: here LXID becomes "1011", CodeKey
    // "Djzclxdm" and NameKey "Djzclxmc".
    TDJLXCodeDict() : TXmlListDict("登记注册类型", "1011", "Djzclxdm", "Djzclxmc", "TDJLXCodeDict.DoUpdateDict") {}
};

class TZSPMCodeDict : public TXmlListDict<svc::IZSPMCodeDict> {
public:
    static std::string_view StaticClassName() { return "TZSPMCodeDict"; }
    std::string_view ClassName() const override { return StaticClassName(); }
    TZSPMCodeDict() : TXmlListDict("征收品目", "1023", "Zspmdm", "Zspmmc", "TZSPMCodeDict.DoUpdateDict") {}
};

class THYCodeDict : public TXmlListDict<svc::IHYCodeDict> {
public:
    static std::string_view StaticClassName() { return "THYCodeDict"; }
    std::string_view ClassName() const override { return StaticClassName(); }
    THYCodeDict() : TXmlListDict("行业", "1012", "Hydm", "Hymc", "THYCodeDict.DoUpdateDict") {}
};

class TZFJGCodeDict : public TBaseCodeDict, public virtual svc::IZFJGCodeDict {
    SVC_CLASS(TZFJGCodeDict, TBaseCodeDict)
    SVC_INTERFACES(svc::IZFJGCodeDict)

public:
    TZFJGCodeDict();
    bool CheckNeedUpdateXSJGDM() override;
    bool GetDictLoaded() override { return DictLoaded; }

protected:
    int DoUpdateDict(int32_t flag) override;

private:
    // Private and false at the start, so GetDictLoaded answers false until a method of this class
    // sets it.
    bool DictLoaded = false;
};

class TNSRZTCodeDict : public TFixedRowsDict, public virtual svc::INSRZTCodeDict {
    SVC_CLASS(TNSRZTCodeDict, TFixedRowsDict)
    SVC_INTERFACES(svc::INSRZTCodeDict)

public:
    TNSRZTCodeDict();
};

class TNSRXBCodeDict : public TFixedRowsDict, public virtual svc::INSRXBCodeDict {
    SVC_CLASS(TNSRXBCodeDict, TFixedRowsDict)
    SVC_INTERFACES(svc::INSRXBCodeDict)

public:
    TNSRXBCodeDict();
};

// Regions of the file "CantonCode4.dat" in the report folder: a four-digit
// code, then the name as a protected data line.
class TXZQHDMCodeDict : public TBaseCodeDict, public virtual svc::IXZQHDMCodeDict {
    SVC_CLASS(TXZQHDMCodeDict, TBaseCodeDict)
    SVC_INTERFACES(svc::IXZQHDMCodeDict)

public:
    TXZQHDMCodeDict();
    void GetFullNameByCode(const std::string& code, std::string& out) override;

protected:
    int DoUpdateDict(int32_t flag) override;
};

class TZIFDCodeDict : public TFixedRowsDict, public virtual svc::IZIFDCodeDict {
    SVC_CLASS(TZIFDCodeDict, TFixedRowsDict)
    SVC_INTERFACES(svc::IZIFDCodeDict)

public:
    TZIFDCodeDict();
    void GetJNZFDM(std::string& out) override { out = At(Codes, 0); }
    void GetJNZFMC(std::string& out) override { out = At(Names, 0); }
    // The positions do not follow the order of the getters: this pair reads index 2, the pair
    // below index 1. Reordering the rows would silently exchange the answers.
    void GetJNWZFDM(std::string& out) override { out = At(Codes, 2); }
    void GetJNWZFMC(std::string& out) override { out = At(Names, 2); }
    void GetJWZFDM(std::string& out) override { out = At(Codes, 1); }
    void GetJWZFMC(std::string& out) override { out = At(Names, 1); }

private:
    // The bounds check makes the getters return an empty text while the lists are empty or too
    // short, instead of reading past the end.
    static std::string At(const TextList& l, size_t i) { return i < l.Count() ? l[i] : std::string(); }
};

class TSIFUCodeDict : public TCodeDict, public virtual svc::ISIFUCodeDict {
    SVC_CLASS(TSIFUCodeDict, TCodeDict)
    SVC_INTERFACES(svc::ISIFUCodeDict)

public:
    TSIFUCodeDict();
    using svc::ISIFUCodeDict::GetNoText;
    using svc::ISIFUCodeDict::GetYesText;
    void GetNoneText(std::string& out) override { out = NoneText; }
    // Declaring this overload would hide the interface's other functions of the same name; the
    // using declarations above keep them callable on this class.
    void GetYesText(std::string& out) override { out = YesText; }
    void GetNoText(std::string& out) override { out = NoText; }
    std::string GetDictTitle() override { return DictName; }
    std::string GetYesNoList() override { return YesText + "\r\n" + NoText; }
    int8_t ParseYesNo(const std::string& text) override;
    int32_t ParseYesNoInt(const std::string& text) override { return ParseYesNo(text); }
    // The parameter is unsigned, so the -1 of the value list arrives here as 255.
    std::string GetTextByValue(uint8_t value) override;
    svc::OptText GetTextByCode(const std::string& code) override;
    // Line by line this matches GetTextList: -1 with NoneText, 1 with YesText, 0 with NoText.
    // Change the order in both or in neither.
    std::string GetValueList() override { return "-1\r\n1\r\n0"; }
    std::string GetTextList() override { return NoneText + "\r\n" + YesText + "\r\n" + NoText; }
    // The list getters join the texts on each call, so a text set here shows in the next
    // GetTextList.
    void SetNoneText(const std::string& text) override { NoneText = text; }
    void SetYesText(const std::string& text) override { YesText = text; }
    void SetNoText(const std::string& text) override { NoText = text; }

protected:
    int DoUpdateDict(int32_t flag) override;

private:
    std::string NoneText = "－请选择－", YesText = "是", NoText = "否";
};

}  // namespace codedict
