// Small pieces the company information forms share: widget texts, the
// account service's "gateway cannot send" answer and the individuation
// values the forms read.
#pragma once
#include <QString>
#include <string>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"

namespace keelhub {

// The account service's answer when no verification code can be sent.
inline constexpr int kSmsGatewayDown = 80412123;

inline QString InfoQ(const std::string& s) { return QString::fromStdString(s); }

// A value of the micro portal's individuation (the company view's switches).
inline std::string MicroIndividuation(const std::string& key, const std::string& def) {
    const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
    return basalt::GetSubAppIndividuationParam(mp ? mp->appCode : std::string(), key, def);
}

// The micro portal's individuation value; the portal's own without one.
inline std::string PortalIndividuation(const std::string& key, const std::string& def) {
    const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
    if (mp && !mp->appCode.empty()) return basalt::GetSubAppIndividuationParam(mp->appCode, key, def);
    return basalt::GetSysConfigParam("individuation", key, def);
}

}  // namespace keelhub
