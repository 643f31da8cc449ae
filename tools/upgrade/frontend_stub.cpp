// Stand-in of the front-end programs Upcrane starts (Penwarden, Ledgerdock,
// Ledgerdock_SH): they exist here only to be started. Each start is noted in
// "Log/FrontEnd.log" of the program's folder with the program's name.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/winsys/paths.h"

int main(int, char** argv) {
    std::string folder = winsys::ExeDir() + "Log/";
    winsys::ForcePrivateDirectories(folder);
    std::string line = winsys::ExtractFileName(argv[0]) + " started\n";
    int fd = ::open((folder + "FrontEnd.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        (void)!::write(fd, line.data(), line.size());
        ::close(fd);
    }
    return 0;
}
