// A recorder standing in for the outside programs the company network area
// starts (the tax-number change tool, the classroom program): it writes its
// working folder and arguments, one a line, to the file named by
// CORVANE_RECORDER_OUT and ends with the code in CORVANE_RECORDER_EXIT.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* out = std::getenv("CORVANE_RECORDER_OUT");
    if (out && *out) {
        if (FILE* f = std::fopen(out, "w")) {
            char cwd[PATH_MAX] = {};
            std::fprintf(f, "%s\n", getcwd(cwd, sizeof cwd) ? cwd : "");
            for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
            std::fclose(f);
        }
    }
    const char* code = std::getenv("CORVANE_RECORDER_EXIT");
    return code ? std::atoi(code) : 0;
}
