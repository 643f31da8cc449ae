// The fake server's package cipher through the stand-in crypt library: the
// library works on files, so each package passes through a private scratch
// folder.
#include "subapp/services/testing/fake_crypt_peer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace taxfake {

namespace {

using PeerCipherFn = int (*)(const char*, const char*, const char*, char*, int);

std::atomic<int> gPeerSerial{0};

}  // namespace

FakeCryptPeer::FakeCryptPeer(FakeTaxServer& server, const std::string& library, const std::string& certType)
    : server_(server), certType_(certType) {
    handle_ = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return;
    server_.SetPackageCipher([this](const std::string& in, std::string& out) { return Cipher(false, in, out); },
                             [this](const std::string& in, std::string& out) { return Cipher(true, in, out); },
                             certType_);
}

FakeCryptPeer::~FakeCryptPeer() {
    server_.SetPackageCipher(nullptr, nullptr, "");
    if (handle_) ::dlclose(handle_);
}

bool FakeCryptPeer::Cipher(bool encrypt, const std::string& in, std::string& out) const {
    if (!handle_) return false;
    auto fn = reinterpret_cast<PeerCipherFn>(::dlsym(handle_, encrypt ? "EncryptFile" : "DecryptFile"));
    if (!fn) return false;
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() /
                   ("fake_crypt_peer_" + std::to_string(::getpid()) + "_" + std::to_string(++gPeerSerial));
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::permissions(dir, fs::perms::owner_all, ec);
    const std::string source = (dir / "in").string(), target = (dir / "out").string();
    std::ofstream(source, std::ios::binary) << in;
    char message[256] = {};
    bool ok = fn(certType_.c_str(), source.c_str(), target.c_str(), message, sizeof message) == 1;
    if (ok) {
        std::ifstream f(target, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(f), {});
    }
    fs::remove_all(dir, ec);
    return ok;
}

}  // namespace taxfake
