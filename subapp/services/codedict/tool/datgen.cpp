// Enciphers a readable data source into the installation's data-file
// container (and back, for review): codedict_datgen encrypt|decrypt in out [key].
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/winsys/paths.h"
#include "subapp/services/codedict/base_funcs.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: codedict_datgen encrypt|decrypt <in> <out> [key]\n");
        return 2;
    }
    std::string mode = argv[1], in = argv[2], out = argv[3];
    std::string key = argc > 4 ? argv[4] : codedict::kDefaultDataFileKey;
    std::ifstream f(in, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "cannot read %s\n", in.c_str());
        return 1;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    std::string result;
    if (mode == "encrypt") {
        result = codedict::EncryptDataBytes(ss.str(), key);
    } else if (mode == "decrypt") {
        if (!codedict::DecryptDataBytes(ss.str(), key, result)) {
            std::fprintf(stderr, "%s does not decipher with this key\n", in.c_str());
            return 1;
        }
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(out).parent_path(), ec);
    if (!winsys::WriteFileAtomic(out, result)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
