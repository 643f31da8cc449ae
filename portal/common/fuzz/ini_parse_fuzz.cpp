// Fuzz target of the INI parser and the read path of INI files: any bytes
// on disk (GBK or not) are read without a crash, and a value written into
// such a file is read back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/winsys/fuzz/fuzz_scratch.h"
#include "platform/winsys/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    winsys::IniFile::Parse(bytes);

    static const fuzzscratch::Scratch scratch("ini_parse_fuzz");
    static const std::string path = (scratch.Path() / "fuzz.ini").string();
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    winsys::IniFile ini(path);
    for (const auto& section : ini.ReadSections()) {
        for (const auto& [key, value] : ini.ReadSectionValues(section)) {
            ini.ReadString(section, key, "");
            ini.ReadInteger(section, key, 0);
            ini.ReadFloat(section, key, 0);
        }
        ini.ValueExists(section, "key");
    }
    ini.ReadString("Main", "Key", "dflt");
    if (!ini.WriteString("FuzzSection", "FuzzKey", "FuzzValue")) std::abort();
    if (ini.ReadString("fuzzsection", "FUZZKEY", "") != "FuzzValue") std::abort();
    ini.DeleteKey("FuzzSection", "FuzzKey");
    ini.EraseSection("Main");
    std::remove(path.c_str());
    return 0;
}
