// The message centre of the runtime: notices, to-dos and other messages for
// the current user and company, counted for the main window's badge, listed
// page by page for the pop-up and the history window, opened, marked and
// deleted. One centre per process, kept in this library so that the shell
// and the module library see the same one; the program installs it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace basalt {

// One message of a new-message notice.
struct TMessageCenterItem {
    std::string id, title;
};
// The main window's two callbacks: new messages arrived (the list of the
// notice; answers 0) and a message was read (its id).
using TMessageCenterNewMsgProc = std::function<int(const std::vector<TMessageCenterItem>& items)>;
using TMessageCenterMsgReadProc = std::function<void(int64_t id)>;

// One message as a query hands it out. content carries, for the business
// code "xtbg", the Base64 text of the function code the message runs.
struct TMessageInfo {
    std::string msgID;
    std::string title;
    std::string typeName;
    std::string bizCode;
    std::string processType;
    std::string content;
    std::string sendTime;  // "yyyy-mm-dd hh:nn:ss"
    bool isRead = false;
};

// One page of a query and the number of messages matching in all pages.
struct TMessageInfos {
    std::vector<TMessageInfo> items;
    int totalCount = 0;
    // The message of the page with the id; null when none.
    TMessageInfo* Find(const std::string& msgID);
};

// The centre. Queries and changes answer 0 on success; otherwise
// GetLastErrorMsg tells why. A centre that offers only the badge keeps the
// defaults, which refuse.
class IMessageCenter {
public:
    virtual ~IMessageCenter() = default;
    // Messages matching a filter text ("readState=0;needRemind=1;"); may be
    // asked from a worker thread.
    virtual int CountMessages(const std::string& filter) = 0;
    // The user and company the messages are for ("taxpayerNo", "user", ...).
    virtual void SetUserData(const std::string& params) = 0;
    virtual void SetMainWndParams(const std::string& params) = 0;
    virtual void SetStateText(const std::string& text) = 0;
    // Registers a callback; an empty routine unregisters it. A centre that
    // calls back from another thread has the call carried to the main
    // thread by the receiver.
    virtual void SetNewMsgCallback(TMessageCenterNewMsgProc proc) { (void)proc; }
    virtual void SetMsgReadCallback(TMessageCenterMsgReadProc proc) { (void)proc; }

    virtual std::string GetLastErrorMsg() { return "消息中心不提供该功能"; }
    // One page of the messages matching the query text: readState ("0"
    // unread, "1" read, empty all), needRemind ("1": only those that
    // remind), searchKey (part of the title or content, taken as text),
    // bizCode, processType, startDate and endDate ("yyyy-mm-dd", both days
    // included), pageNo (from 1) and pageSize. Newest first.
    virtual int QueryMessages(const std::string& query, TMessageInfos& page) {
        (void)query;
        (void)page;
        return -1;
    }
    // State changes as a JSON array of {"ID": id, "BizCode": code,
    // "State": 1 read / 0 unread, "StateType": 0}.
    virtual int UpdateMessageStates(const std::string& json) {
        (void)json;
        return -1;
    }
    // Opens the message "msgID" of the parameter text for the user.
    virtual int OpenMessage(const std::string& params) {
        (void)params;
        return -1;
    }
    // Deletes the messages "msgID" (ids joined by ",") of the parameter text.
    virtual int DeleteMessages(const std::string& params) {
        (void)params;
        return -1;
    }
};

void SetMessageCenter(std::shared_ptr<IMessageCenter> center);
// The installed centre; null when the program installed none.
std::shared_ptr<IMessageCenter> GetMessageCenter();

// The function code an "xtbg" message carries: its content decoded from
// Base64. Empty when the content is no Base64 text or does not decode to a
// function code ("01011-01-01", digits and dashes).
std::string XtbgFuncCode(const std::string& content);
// Runs the function an "xtbg" message carries through the function runner
// (a buffer of bufferSize bytes), only when the installation's function
// configuration declares it; anything else is logged and ignored. True when
// the function ran.
bool RunXtbgMessage(const TMessageInfo& message, size_t bufferSize);

// The state change that marks one message read, as the centre takes it:
// [{"ID":<id, a bare number>,"BizCode":"<code>","State":1,"StateType":0}].
std::string ReadStateJson(const std::string& msgID, const std::string& bizCode);
// A "tcfk" message (a feedback answer) opens the feedback page, function
// "01004-02-01", with an empty parameter text in a buffer of bufferSize
// bytes; once it ran, the message is marked read. True when it ran.
bool RunTcfkMessage(IMessageCenter& center, const TMessageInfo& message, size_t bufferSize);
inline constexpr char kFeedbackFuncCode[] = "01004-02-01";

}  // namespace basalt
