// The servers a sub-application talks to, as the portal keeps them: the
// entries of the communication file that the sub-application's record names
// (COMCONFIG, relative to its folder), read from the user's copy that the
// network settings write when it exists. The acceptance server of the tax
// authority is the entry GRSDSFSJSCOMMUNICATION.
#pragma once
#include <string>

namespace tollbury {

struct AcceptServer {
    std::string host;   // SERVERIP of the entry's first server, with its scheme
    std::string path;   // SERVERACTION
    int port = 0;       // PORT
    int timeout = 0;    // the entry's TIMEOUT, seconds
};

// The acceptance server of the sub-application; false with the reason when
// its record names no communication file, the file cannot be read, it has
// no such entry, or the entry's first server has no address or port yet.
bool ReadAcceptServer(const std::string& subAppCode, AcceptServer& server, std::string& why);

}  // namespace tollbury
