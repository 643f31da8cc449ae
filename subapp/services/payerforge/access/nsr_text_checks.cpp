// Character tables and the text checks that names, document numbers and
// work units pass before a taxpayer is saved.
#include "subapp/services/payerforge/access/nsr_text_checks.h"

#include <algorithm>
#include <exception>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/special_chars.h"

namespace payerforge {

namespace {

constexpr char32_t kNsrEscapeChars[12] = {0x3C, 0x3E, 0x26, 0x22, 0x7B, 0x7D, 0x5B, 0x5D, 0x2C, 0x3A, 0x2F, 0x5C};

constexpr char32_t kNsrNameMarks[8] = {0x00B7, 0x02D9, 0x2022, 0x25CF, 0x30FB, 0x318D, 0xFE52, 0xFF0E};

std::u32string NsrCodePoints(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) out += svcbase::NextCodePoint(s, i);
    return out;
}

std::string NsrUtf8Of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

template <size_t N>
bool NsrInTable(const char32_t (&table)[N], char32_t c) {
    return std::find(std::begin(table), std::end(table), c) != std::end(table);
}

bool NsrNameAlphabet(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FCB) || (c >= 0x3400 && c <= 0x4DB5) || (c >= 0xE815 && c <= 0xE864) ||
           NsrInTable(kNsrNameMarks, c);
}


}  // namespace

bool ContainsSpecialChar(const std::string& text) { return svcbase::ContainsSpecialChar(text); }

std::string GetSpecialCharsText() {
    std::string out;
    for (int i = 0; i < 11; ++i) {
        if (i > 0) out += ",";
        out += "'" + NsrUtf8Of(svcbase::kSpecialChars[i]) + "'";
    }
    return out + "等";
}

bool CheckExistTSZF_JN(const std::string& text) {
    svcbase::MethodTrace trace("CheckExistTSZF_JN");
    try {
        for (char32_t c : NsrCodePoints(text))
            if (!NsrNameAlphabet(c)) return true;
        return false;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[CheckExistTSZF_JN]") + e.what());
        return true;
    }
}

int CheckChineseXM(const std::string& name, std::string& message) {
    svcbase::MethodTrace trace("CheckChineseXM");
    message.clear();
    try {
        std::u32string cps = NsrCodePoints(name);
        if (cps.find(U' ') != std::u32string::npos || cps.find(U'\x3000') != std::u32string::npos) {
            message = "姓名中间不允许有空格，请修改。";
            return -1;
        }
        const char* kCharsMsg = "姓名中不允许包含数字、英文字母、特殊字符，请修改。";
        if (!cps.empty() && (NsrInTable(kNsrNameMarks, cps.front()) || NsrInTable(kNsrNameMarks, cps.back()))) {
            message = kCharsMsg;
            return -1;
        }
        if (CheckExistTSZF_JN(name)) {
            message = kCharsMsg;
            return -1;
        }
        if (cps.size() < 2) {
            message = "姓名至少是两个汉字，请修改。";
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[CheckChineseXM]") + e.what());
        message.clear();
        return -1;
    }
}

bool CheckExistZYZF(const std::string& text) {
    svcbase::MethodTrace trace("CheckExistZYZF");
    try {
        for (char32_t c : NsrCodePoints(text))
            if (NsrInTable(kNsrEscapeChars, c)) return true;
        return false;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[CheckExistZYZF]") + e.what());
        return false;
    }
}

bool CheckExistHZ(const std::string& text) {
    svcbase::MethodTrace trace("CheckExistHZ");
    try {
        for (char32_t c : NsrCodePoints(text))
            if (c >= 0x4E00 && c <= 0x9FA5) return true;
        return false;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[CheckExistHZ]") + e.what());
        return false;
    }
}

bool SameNameIgnoringBlanks(const std::string& a, const std::string& b) {
    if (winsys::SameText(a, b)) return false;
    return winsys::SameText(winsys::ReplaceAll(a, " ", ""), winsys::ReplaceAll(b, " ", ""));
}

}  // namespace payerforge
