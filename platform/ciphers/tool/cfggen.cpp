// Enciphers a readable configuration source into the file the installation
// ships, under the configuration-file key: ciphers_cfggen <in> <out>.
#include <cstdio>

#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/crypt_settings.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ciphers_cfggen <in> <out>\n");
        return 2;
    }
    const int code = ciphers::EncryptCfgFile(argv[1], argv[2], ciphers::ConfigFileKey());
    if (code != 0) {
        std::fprintf(stderr, "cannot encipher %s into %s (%d)\n", argv[1], argv[2], code);
        return 1;
    }
    return 0;
}
