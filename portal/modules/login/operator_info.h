// The operator records: fixed-layout blocks (length-prefixed GBK texts)
// that cross export boundaries as raw memory, and TOperatorMgr, which fills
// them from the account service and the portal database and writes them back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/values/object.h"
#include "platform/winsys/text.h"

namespace keelhub {

class IOrvixAccountInterFace;
class TSimAdoQuery;

// A short string: one length byte and room for N bytes of GBK text. Set cuts
// a longer value to N bytes (never half a character); Get answers UTF-8.
template <size_t N>
struct TShortText {
    uint8_t length;
    char bytes[N];
    void Set(std::string_view utf8) {
        std::memset(bytes, 0, N);
        const std::string gbk = winsys::CutGbkBytes(winsys::Utf8ToGbk(utf8), N);
        std::memcpy(bytes, gbk.data(), gbk.size());
        length = static_cast<uint8_t>(gbk.size());
    }
    std::string Get() const { return winsys::GbkToUtf8(std::string_view(bytes, length <= N ? length : N)); }
    bool Empty() const { return length == 0; }
};

#pragma pack(push, 1)

struct TOperatorBaseInfo {
    TShortText<40> account;
    TShortText<100> accountName;
    TShortText<60> password;  // digest as the account store keeps it
    uint8_t systemUser;       // accountType "0"
    TShortText<40> userID;
    TShortText<40> mainID;
    uint8_t enabled;          // status "1"
    TShortText<255> describe;
    uint8_t reserved[256];
};

struct TOperatorExtInfo {
    TShortText<1> SFXZSJ;
    uint8_t padding[6];
    double XZSJ;    // date-time, days since 1899-12-30
    double ZHDLSJ;  // last login
    uint8_t reserved[256];
};

struct TOperatorPersonInfo {
    TShortText<40> userID;
    TShortText<50> name;
    TShortText<32> IDCard;
    TShortText<20> title;
    TShortText<50> postID;
    TShortText<100> postName;
    TShortText<50> orgID;
    TShortText<100> departmentName;
    TShortText<32> mobile;
    TShortText<60> email;
    TShortText<200> address;
    TShortText<20> regionCode;
    TShortText<2> sex;
    TShortText<30> birthday;
    TShortText<20> qq;
    TShortText<1> status;
    TShortText<50> describe;
    uint8_t reserved[289];
};

struct TOperatorRoleInfo {
    TShortText<20> JS_DM;
    TShortText<50> JS_MC;
    uint8_t reserved[51];
};

struct TOperatorInfo {
    TOperatorBaseInfo base;
    uint8_t padding1;
    TOperatorExtInfo ext;
    TOperatorPersonInfo person;
    TOperatorRoleInfo role;
    uint8_t padding2[2];
};

#pragma pack(pop)

static_assert(sizeof(TOperatorBaseInfo) == 799);
static_assert(sizeof(TOperatorExtInfo) == 280);
static_assert(sizeof(TOperatorPersonInfo) == 1163);
static_assert(sizeof(TOperatorRoleInfo) == 123);
static_assert(sizeof(TOperatorInfo) == 2368);
static_assert(offsetof(TOperatorInfo, ext) == 800);
static_assert(offsetof(TOperatorInfo, person) == 1080);
static_assert(offsetof(TOperatorInfo, role) == 2243);

using TOperatorBaseInfoList = std::vector<TOperatorBaseInfo>;
using TOperatorInfoList = std::vector<TOperatorInfo>;

// Sets a record to all zero bytes (empty texts, False flags, zero dates).
template <class T>
void ClearRecord(T& record) {
    std::memset(static_cast<void*>(&record), 0, sizeof(T));
}

// A post of the account store.
struct TPost {
    std::string postID;
    std::string postName;
    bool systemPost = false;  // IsCustomed "0"
};

class TPostsMgr {
public:
    explicit TPostsMgr(std::shared_ptr<IOrvixAccountInterFace> account = nullptr);
    // False, and the record unchanged, when the store does not know the post.
    bool GetPost(const std::string& postID, TPost& post);

private:
    std::shared_ptr<IOrvixAccountInterFace> account_;
};

// Region codes of odd length are mended: "1…"/"2…" keep characters 2 to 5,
// others become the static parameter "Areacode".
std::string NormaliseRegionCode(const std::string& code);

class TOperatorMgr {
public:
    // account: the account service to use (default GetOrvixAccountImp()).
    explicit TOperatorMgr(std::shared_ptr<IOrvixAccountInterFace> account = nullptr);
    ~TOperatorMgr();
    TOperatorMgr(const TOperatorMgr&) = delete;
    TOperatorMgr& operator=(const TOperatorMgr&) = delete;

    // Reading side.
    bool GetOperatorBaseList(TOperatorBaseInfoList& list, bool systemAccountsOnly);
    bool GetOperatorInfoList(TOperatorInfoList& list);
    bool GetOperatorInfo(const std::string& code, TOperatorInfo& record, const std::string& mainID = {});
    bool ReadOperatorAccount(const std::string& code, TOperatorInfo& record);
    bool ReadOperatorRole(const std::string& code, TOperatorRoleInfo& role);
    bool ReadOperatorPerson(const std::string& userID, TOperatorPersonInfo& person);
    bool ReadOperatorExt(const std::string& code, TOperatorExtInfo& ext);
    bool HasOperatorRole(const std::string& code);
    std::string GetUserIDOfMainID(const std::string& mainID);
    std::string GetPostName(const std::string& postID);

    // Writing side. message: a parameter string whose "ResultMsgStr" gets
    // the failure text (a "PhoneYZM" in it is sent as the verification code).
    bool IsAccountEnabled(const std::string& code);
    // Refuses, with the reason in the message, a code or name that could not
    // be stored and found again as given (see operator_maint.cpp); a step
    // failing after the account was made takes the account back.
    bool AddOperator(TOperatorInfo& record, std::string& message);
    bool SaveOperator(TOperatorInfo& record, const std::string& oldPasswordDigest, bool changePassword,
                      std::string& message);
    // Removes the operator from both stores. The portal rows are removed in
    // one transaction that is committed only when the account store has
    // deregistered the account; when the commit fails the account is
    // registered again, and a failure of that is said in the message.
    bool DelOperator(const std::string& code, const std::string& userID, std::string& message);
    // messageText: the bare failure text.
    bool ChangePassword(const std::string& code, const std::string& newCode, const std::string& oldDigest,
                        const std::string& newDigest, std::string& messageText);

    bool AddAccount(const TOperatorInfo& record, std::string& message);
    bool UpdateAccount(const TOperatorInfo& record, std::string& message);
    bool AddPerson(const std::string& code, TOperatorPersonInfo& person, std::string& message);
    bool UpdatePerson(const std::string& code, const TOperatorPersonInfo& person, std::string& message);
    bool InsertOperatorRole(const std::string& code, const TOperatorRoleInfo& role, std::string& message);
    bool UpdateOperatorRole(const std::string& code, const TOperatorRoleInfo& role, std::string& message);
    bool DeleteOperatorRoles(const std::string& code, std::string& message);
    bool DeleteOperatorExt(const std::string& code, std::string& message);
    bool LogOutAccount(const std::string& code, std::string& message);
    bool DeleteUser(const std::string& userID, std::string& message, bool clear);

    IOrvixAccountInterFace& Account() { return *account_; }
    // The last SQL text the manager ran (values are bound, never in it).
    const std::string& LastSQL() const { return lastSQL_; }
    // Why the last role read failed for the database (empty when it was
    // read, or the operator simply has no role row).
    const std::string& LastError() const { return lastError_; }

private:
    bool WriteRole(const std::string& code, const TOperatorRoleInfo& role, std::string& message);
    // Removes a just-made account (and its person) again; a failure is added
    // to the message's text.
    void TakeBackNewAccount(const std::string& code, const std::string& userID, std::string& message);

    std::shared_ptr<IOrvixAccountInterFace> account_;
    std::unique_ptr<TSimAdoQuery> query_;
    std::string lastSQL_;
    std::string lastError_;
};

// The portal database connection the operator tables live in.
inline constexpr const char* kOperatorConnection = "MainAppCon";

}  // namespace keelhub
