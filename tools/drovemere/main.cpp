// drovemere: the data-management stand-in program. Its first argument names
// the run; its settings come from OrvixDBBackup.ini beside the program.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/winsys/paths.h"
#include "tools/drovemere/drovemere_run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string message;
    int rc = drovemere::RunDrovemere(args, winsys::InstallRoot(), message);
    // The portal reads the reason from the settings file; stderr is for a
    // run by hand.
    if (rc != 0) std::fprintf(stderr, "%s\n", message.c_str());
    return rc;
}
