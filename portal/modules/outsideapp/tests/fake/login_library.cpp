// An outside program's login library for the tests: its routine writes the
// parameter text it is handed to the file OUTSIDE_LOGIN_RECORD names and
// answers true.
#include <cstdlib>
#include <fstream>

extern "C" __attribute__((visibility("default"))) bool RecordLogin(int, int, char** text) {
    const char* file = std::getenv("OUTSIDE_LOGIN_RECORD");
    if (!file || !text || !*text) return false;
    std::ofstream(file, std::ios::trunc) << *text;
    return true;
}
