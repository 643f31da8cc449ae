// Stand-in of the outside plate program for the tests: writes its working
// folder and arguments to "LorimerRun.txt" in its working folder and copies
// the configuration file its --ConfigFile argument names to "LorimerSeen.xml".
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path self = fs::current_path();
    std::ofstream run(self / "LorimerRun.txt", std::ios::trunc);
    run << "cwd=" << fs::current_path().string() << "\n";
    std::string config;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        run << "arg=" << arg << "\n";
        if (arg.rfind("--ConfigFile=", 0) == 0) config = arg.substr(13);
    }
    if (!config.empty()) {
        std::error_code ec;
        fs::copy_file(config, self / "LorimerSeen.xml", fs::copy_options::overwrite_existing, ec);
        run << "copied=" << (ec ? 0 : 1) << "\n";
    }
    return 0;
}
