// Enciphers a readable configuration source into the file the installation
// ships, under the configuration-file key: harrowport_cfggen <in> <out>.
#include <cstdio>

#include "portal/modules/crypt/cfg_file.h"
#include "portal/modules/crypt/crypt_settings.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: harrowport_cfggen <in> <out>\n");
        return 2;
    }
    const int code = keelhub::EncryptCfgFile(argv[1], argv[2], keelhub::ConfigFileKey());
    if (code != 0) {
        std::fprintf(stderr, "cannot encipher %s into %s (%d)\n", argv[1], argv[2], code);
        return 1;
    }
    return 0;
}
