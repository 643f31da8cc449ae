// The acceptance server's side of enciphered exchanges for the tests: it
// loads the same stand-in crypt library the client's cryptConfig.xml names
// and deciphers requests (IS_CRYPT "1") and enciphers their answers with it.
#pragma once
#include <string>

#include "subapp/services/testing/fake_tax_server.h"

namespace taxfake {

class FakeCryptPeer {
public:
    // library: the crypt library file; certType: the type both sides use
    // (the answers' SJJMFS). The peer must outlive the server's use of it.
    FakeCryptPeer(FakeTaxServer& server, const std::string& library, const std::string& certType);
    ~FakeCryptPeer();
    FakeCryptPeer(const FakeCryptPeer&) = delete;
    FakeCryptPeer& operator=(const FakeCryptPeer&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    // One package through the library's EncryptFile or DecryptFile.
    bool Cipher(bool encrypt, const std::string& in, std::string& out) const;

private:
    FakeTaxServer& server_;
    void* handle_ = nullptr;
    std::string certType_;
};

}  // namespace taxfake
