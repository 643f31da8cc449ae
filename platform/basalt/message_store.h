// The message centre as this installation keeps it: a local database of the
// messages with their read and deleted marks, filled from the service's
// message list (a JSON file standing in for the maker's message service)
// whenever the user or company is set. Messages of an empty tax number are
// for every company, the others for that company only.
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "platform/basalt/message_center.h"

namespace sqldb {
class Database;
}

namespace basalt {

class TMessageStore : public IMessageCenter {
public:
    // dbFile: the local database (made when missing, readable by the user
    // alone); feedFile: the service's list {"messages": [{"id", "taxpayerNo",
    // "typeName", "title", "content", "bizCode", "processType", "sendTime",
    // "needRemind"}]}. Nothing is opened before the first call.
    TMessageStore(std::string dbFile, std::string feedFile);
    ~TMessageStore() override;

    int CountMessages(const std::string& filter) override;
    // Takes the company ("taxpayerNo") and fetches the service's list: new
    // messages are stored and announced to the new-message callback.
    void SetUserData(const std::string& params) override;
    void SetMainWndParams(const std::string& params) override;
    void SetStateText(const std::string& text) override;
    void SetNewMsgCallback(TMessageCenterNewMsgProc proc) override;
    void SetMsgReadCallback(TMessageCenterMsgReadProc proc) override;

    std::string GetLastErrorMsg() override;
    int QueryMessages(const std::string& query, TMessageInfos& page) override;
    int UpdateMessageStates(const std::string& json) override;
    // Shows the message's title and content in a message box and marks it
    // read.
    int OpenMessage(const std::string& params) override;
    int DeleteMessages(const std::string& params) override;

    // Reads the service's list again; the number of new messages, -1 when
    // the list cannot be read (the stored messages stay).
    int FetchFeed();

private:
    sqldb::Database* Db();
    void Fail(const std::string& text);
    void AnnounceRead(int64_t id);

    std::recursive_mutex mu_;
    std::string dbFile_, feedFile_;
    std::unique_ptr<sqldb::Database> db_;
    std::string taxpayerNo_;
    std::string lastError_;
    TMessageCenterNewMsgProc onNew_;
    TMessageCenterMsgReadProc onRead_;
};

// The installation's store: Data/MessageCenter.db, fed from
// AppComs/Main/MessageFeed.json of the installation folder.
std::shared_ptr<IMessageCenter> MakeInstallationMessageStore();

}  // namespace basalt
