// The business servers of the sub-applications as the network settings view
// edits them: the listed communication entries of a sub-application (up to
// four rows), the pending changes of the rows, and storing a change: into
// the entry object and the user's copy of the communication file, or, for
// a read-only entry, into the user configuration.
#pragma once
#include <string>
#include <vector>

#include "portal/modules/settings/communi_config.h"

namespace basalt {
struct SubAppInfo;
}

namespace keelhub {

inline constexpr int kBusinessRows = 4;

struct TMyServerInfo {
    std::string address;
    int32_t port = 0;
    std::string path;
};

// One listed entry: its servers, description, the user's choice of a
// read-only entry's server ("ip", "port" of the user configuration's
// section named after the entry), read-only flag and server count.
struct TCommuniDisplay {
    std::string name;
    std::vector<TMyServerInfo> servers;
    std::string description, ip, port;
    bool readOnly = false;
    int32_t serverCount = 0;
};

// The entries of the sub-application's communication bag, in bag order,
// that have a server and whose "CanVisible" is not "0".
std::vector<TCommuniDisplay> ListedEntries(const basalt::SubAppInfo& app);

struct TNetModify {
    std::string appCode;
    int row = 0;        // 1 to 4
    std::string field;  // "SERVERIP" or "PORT"
    std::string value;
};

class TNetModifyList {
public:
    const TNetModify* Find(const std::string& appCode, int row, const std::string& field) const;
    // The leave handling of a row box: an existing change takes the text,
    // else a text that differs from the stored value becomes a change.
    void Leave(const std::string& appCode, int row, const std::string& field, const std::string& text,
               const std::string& stored);
    const std::vector<TNetModify>& Items() const { return items_; }

private:
    std::vector<TNetModify> items_;
};

// The stored value a row box is compared with: the first server's address
// or port of the row's listed entry, '' for a read-only entry.
std::string StoredRowValue(const TCommuniDisplay& entry, const std::string& field);

// The user configuration the view keeps a read-only entry's choice in.
std::string BusinessUserConfigFile();

// Stores one change. False with the reason (the file that could not be
// read or written) in error; the entry object then may hold the change
// already, the files keep what they had.
bool StoreNetModify(const TNetModify& change, std::string& error);

}  // namespace keelhub
