// Small helpers the administration windows share: texts for widgets, the
// message-box styles they ask with, the user data and "%s" filling.
#pragma once
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "contracts/values/data_vo.h"
#include "platform/basalt/process_data.h"

namespace keelhub {

inline constexpr int kAdminErrorStyle = 0x10;  // an error box
inline constexpr int kAdminYesNo = 0x24;       // a question with Yes and No
inline constexpr int kAdminIdYes = 6;
// Told to the shell after the own password changed: it refreshes its login
// record.
inline constexpr uint32_t kLoginRecordMsg = 1364;

inline QString AdminQ(const std::string& s) { return QString::fromStdString(s); }

// A value of the current user's data; empty without one.
inline std::string AdminUser(const char* key) {
    const portal::TDataVO* user = basalt::GetUserInfoVO();
    return user ? user->getStringParameter(key, "") : std::string();
}

// The "%s" of a message filled in order.
inline std::string FillWords(std::string text, std::initializer_list<std::string> values) {
    size_t from = 0;
    for (const std::string& v : values) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, v);
        from = at + v.size();
    }
    return text;
}

}  // namespace keelhub
