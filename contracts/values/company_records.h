// The portal's fixed-size company records, with the national-tax and
// local-tax rows. They cross module boundaries by pointer, so every module
// uses this one layout: each text field is a length byte followed by room for
// a fixed number of GBK bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace portal {

// A length-prefixed GBK text of at most N bytes. Set cuts a longer text to
// N bytes without leaving half of a double-byte character.
template <size_t N>
struct ShortText {
    uint8_t length = 0;
    char bytes[N] = {};

    static constexpr size_t kWidth = N;
    void Set(std::string_view utf8);  // converts to GBK, then cuts
    void SetGbk(std::string_view gbk);
    std::string Get() const;          // UTF-8
    std::string_view GetGbk() const { return {bytes, length <= N ? length : N}; }
    void Clear() { std::memset(this, 0, sizeof *this); }
};

// Implemented for every width in company_records.cpp through the helpers below.
void SetShortTextGbk(uint8_t& length, char* bytes, size_t width, std::string_view gbk);
std::string ShortTextToUtf8(const uint8_t& length, const char* bytes, size_t width);
std::string Utf8ToSystemText(std::string_view utf8);

template <size_t N>
void ShortText<N>::Set(std::string_view utf8) { SetGbk(Utf8ToSystemText(utf8)); }
template <size_t N>
void ShortText<N>::SetGbk(std::string_view gbk) { SetShortTextGbk(length, bytes, N, gbk); }
template <size_t N>
std::string ShortText<N>::Get() const { return ShortTextToUtf8(length, bytes, N); }

// Company base record.
struct TCompanyBaseInfo {
    ShortText<20> QYID;
    ShortText<30> QYSBH;
    ShortText<30> QYDJXH;
    ShortText<30> SWDJZH;
    ShortText<80> QYMC;
    ShortText<60> FDDBRMC;
    ShortText<60> CWFZR;
    ShortText<50> CWFZRLXHM;
    ShortText<50> CWFZRBGDH;
    ShortText<60> BSY;
    ShortText<50> BSYLXHM;
    ShortText<50> BSYBGDH;
    ShortText<10> XZQHDM;
    ShortText<10> JYDXZQHDM;
    ShortText<200> ZCDZ;
    ShortText<200> YYDZ;
    ShortText<6> YZBM;
    ShortText<60> EMAIL;
    ShortText<60> QYDHHM;
    ShortText<60> QYCZHM;
    ShortText<20> HYDM;
    ShortText<60> HYMC;
};

// The tax-office extension of the main record: the tax office (zone) code,
// then room kept for the extension's further fields, which keeps the full
// company record at its agreed size of 2,024 bytes.
struct TCompanyTaxOfficeExt {
    ShortText<20> SSSWJG;
    uint8_t reserved[570] = {};
};

struct TCompanyMainInfo {
    TCompanyBaseInfo base;
    TCompanyTaxOfficeExt ext;
};

// The record of the company lists: the main record and five texts that the
// sub-applications' login information fills.
struct TCompanyAllInfo {
    TCompanyMainInfo main;
    ShortText<30> OtherInfo[5];
};

static_assert(sizeof(TCompanyBaseInfo) == 1278);
static_assert(sizeof(TCompanyAllInfo) == 2024);
static_assert(alignof(TCompanyAllInfo) == 1);

using TCompanyAllInfoList = std::vector<TCompanyAllInfo>;

// National-tax record; every field is named after its Orvix_QYGSXX column,
// except the last text, which keeps a bank name too long for KKYH as a
// parameter string ("KKYH=...").
struct TCompanyGSInfo {
    ShortText<30> NSRSBH;
    ShortText<30> NSRBM;
    ShortText<80> NSRMC;
    ShortText<60> FDDBRMC;
    ShortText<60> DHHM;
    ShortText<6> YZBM;
    ShortText<200> ZCDZ;
    ShortText<200> YYDZ;
    ShortText<20> SSHY;
    ShortText<60> SSHYMC;
    ShortText<8> DJZCLX_DM;
    ShortText<20> NSRZT;
    ShortText<40> KKYH;
    ShortText<100> YHZH;
    ShortText<20> NSRLX;
    ShortText<20> XYDJ;
    ShortText<20> SSSWJG_DM;
    ShortText<80> SSSWJG_MC;
    ShortText<20> SSDLJG;
    ShortText<1> JKBZ;
    ShortText<20> ZDH;
    ShortText<20> SQR;
    ShortText<20> SMR;
    ShortText<20> KSSCJYRQ;
    ShortText<20> KSHLND;
    ShortText<20> KJZG;
    ShortText<50> ZJFMC;
    ShortText<20> ZJGSWDJH;
    ShortText<20> FZR;
    ShortText<50> JBZH;
    ShortText<50> FLZSH;
    ShortText<255> ICCARD;
    ShortText<20> QYLXDM;
    ShortText<50> QYLXMC;
    ShortText<20> GXSJ;
    ShortText<2> GXBZ;
    ShortText<255> LongTexts;
};

// Local-tax record; every field is named after its Orvix_QYDSXX column.
struct TCompanyDSInfo {
    ShortText<80> KJYWRMC;
    ShortText<20> KJYWRBM;
    ShortText<20> NSRSBH;
    ShortText<20> ZGSWJG;
    ShortText<80> ZGSWJGMC;
    ShortText<6> YZBM;
    ShortText<80> DZ;
    ShortText<32> DH;
    ShortText<50> DZXX;
    ShortText<40> CWFZR;
    ShortText<40> FRDB;
    ShortText<3> DJZCLX;
    ShortText<50> DJZCLXMC;
    ShortText<20> HY;
    ShortText<50> HYMC;
    ShortText<6> SBYF;
    ShortText<30> GSGBZE;
    ShortText<1> SFSS;
    ShortText<20> GXSJ;
    ShortText<2> GXBZ;
};

}  // namespace portal
