// Enciphers a readable data source into the installation's data-file
// container (and back, for review): codedict_datgen encrypt|decrypt in out [key];
// `lines` writes a file of code-and-protected-name lines (the region file).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/base_funcs.h"

namespace {

// Source lines "CODE NAME" (blank lines and "#" comments skipped) become
// CODE followed by the name as a protected data line, CR LF after each.
// The reader takes the first four characters as the code, so every code
// must have exactly four.
bool ProtectLines(const std::string& source, const std::string& key, std::string& out, std::string& error) {
    int number = 0;
    for (const std::string& raw : winsys::Split(winsys::ReplaceAll(source, "\r", ""), '\n')) {
        ++number;
        std::string line = winsys::Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        size_t blank = line.find_first_of(" \t");
        std::string code = line.substr(0, blank);
        std::string name = blank == std::string::npos ? std::string() : winsys::Trim(line.substr(blank));
        if (code.size() != 4 || name.empty()) {
            error = "line " + std::to_string(number) + " is not a four-character code and a name";
            return false;
        }
        out += code + codedict::EncodeDataLine(name, key) + "\r\n";
    }
    return true;
}

// Source lines "#" comments and blank lines are skipped; the rest, trimmed,
// are the lines of the file.
std::vector<std::string> SourceLines(const std::string& source) {
    std::vector<std::string> lines;
    for (const std::string& raw : winsys::Split(winsys::ReplaceAll(source, "\r", ""), '\n')) {
        std::string line = winsys::Trim(raw);
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

// The portal's region list: a first line without a code, then each region
// with its code in the first six characters, blank-padded, so that codes
// nest by prefix: a province "3200" is "32", a city "3201" stays "3201".
bool CantonLines(const std::string& source, std::string& out, std::string& error) {
    out = winsys::Utf8ToGbk("－－请选择－－") + "\r\n";
    for (const std::string& line : SourceLines(source)) {
        size_t blank = line.find_first_of(" \t");
        std::string code = line.substr(0, blank);
        std::string name = blank == std::string::npos ? std::string() : winsys::Trim(line.substr(blank));
        if (code.size() != 4 || name.empty()) {
            error = "\"" + line + "\" is not a four-character code and a name";
            return false;
        }
        if (code.compare(2, 2, "00") == 0) code.resize(2);
        code.resize(6, ' ');
        out += code + winsys::Utf8ToGbk(name) + "\r\n";
    }
    return true;
}

std::string GbkLines(const std::string& source) {
    std::string out;
    for (const std::string& line : SourceLines(source)) out += winsys::Utf8ToGbk(line) + "\r\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: codedict_datgen encrypt|decrypt|lines|cantons|gbk <in> <out> [key]\n");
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
    } else if (mode == "lines") {
        std::string error;
        if (!ProtectLines(ss.str(), key, result, error)) {
            std::fprintf(stderr, "%s: %s\n", in.c_str(), error.c_str());
            return 1;
        }
    } else if (mode == "cantons") {
        std::string error;
        if (!CantonLines(ss.str(), result, error)) {
            std::fprintf(stderr, "%s: %s\n", in.c_str(), error.c_str());
            return 1;
        }
    } else if (mode == "gbk") {
        result = GbkLines(ss.str());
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
