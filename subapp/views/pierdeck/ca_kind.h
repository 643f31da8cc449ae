// The declaration security kind (the kind of certificate or encryption that
// signs declarations): the kinds the installation offers in
// "AppComs\crypt\cryptConfig.xml", and the start's check that the
// sub-application has one of them, setting the first at once and letting
// the user choose when there is more than one. Plain C++; the choice dialog
// and the regional tip are reached through hooks.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace pierdeck {

// The offered kinds in file order: the texts shown and their codes.
struct TCryptKinds {
    std::vector<std::string> descs;
    std::vector<std::string> codes;
};

inline constexpr const char* kCryptConfigInvalid = "配置cryptConfig.xml文件非法，请检查！";

// The crypt configuration of the running sub-application.
std::string CryptConfigFile();

// Reads the kinds: every child of the document element must be a "CRYPT"
// element (any letter case) with NAME and DESC. A child of another name
// fails with an empty message; a missing file, bad XML or a missing NAME or
// DESC fails with kCryptConfigInvalid.
bool LoadCryptKinds(const std::string& file, TCryptKinds& kinds, std::string& message);

struct TCAKindHooks {
    std::function<void(const std::string&)> message;            // a message box
    std::function<void(const TCryptKinds&)> choose;             // the modal choice
    std::function<void()> regionalTip;                          // the CA tip of region 32
};

// Makes sure a kind is set for the sub-application (see the file comment).
void SelectCAKind(const TCAKindHooks& hooks);

// The choice's save: sets the kind; false after "设置证书失败。" when the CA
// manager then has no kind, else true after "设置证书成功。" (and, in region
// 32 for a kind whose text names a CA, the regional tip).
bool SaveCAKind(const std::string& code, const std::string& desc, const TCAKindHooks& hooks);

}  // namespace pierdeck
