// RSA enciphering of one text under a server's public key, giving the same
// result a browser's JSEncrypt would: PKCS#1 v1.5 padding, Base64 ciphertext.
// Computed with OpenSSL in process; no page is written and nothing is run as script.
#pragma once
#include <string>

namespace digests {

class TJsRsa {
public:
    // parentWindow and pageFilePath are kept for callers written against the
    // page-based form; neither is used, and no page file is written.
    TJsRsa(void* parentWindow, std::string pageFilePath, std::string publicKey, std::string sourceText);
    ~TJsRsa();
    TJsRsa(const TJsRsa&) = delete;
    TJsRsa& operator=(const TJsRsa&) = delete;

    // Sets `cipherText` to the Base64 ciphertext of the source text's UTF-8
    // bytes; a key that cannot be read or a text too long for the key gives
    // an empty text (the failure is logged, the source text never).
    void WaitResult(std::string& cipherText);

private:
    std::string fPageFile;
    std::string fSourceText;
    std::string fKey;
};

}  // namespace digests
