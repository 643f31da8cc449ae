// Enciphers the readable source of a database configuration file into the
// .dbc the installation ships (and back, for review), with the default
// configuration-file key: globevault_dbcgen encrypt|decrypt <in> <out>.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/winsys/paths.h"
#include "subapp/services/codedict/base_funcs.h"
#include "subapp/services/globevault/file_keys.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: globevault_dbcgen encrypt|decrypt <in> <out>\n");
        return 2;
    }
    std::string mode = argv[1], in = argv[2], out = argv[3];
    std::ifstream f(in, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "cannot read %s\n", in.c_str());
        return 1;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    std::string result;
    // The same container the base functions' DecryptFile reads.
    if (mode == "encrypt") {
        result = codedict::EncryptDataBytes(ss.str(), globevault::kDefaultConfigFileKey);
    } else if (mode == "decrypt") {
        if (!codedict::DecryptDataBytes(ss.str(), globevault::kDefaultConfigFileKey, result)) {
            std::fprintf(stderr, "%s does not decipher with the configuration-file key\n", in.c_str());
            return 1;
        }
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    if (!winsys::ForceDirectories(winsys::ExtractFileDir(out)) || !winsys::WriteFileAtomic(out, result)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
