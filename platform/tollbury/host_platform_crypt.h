// File ciphers of the platform manager stand-in: the crypt library that a
// sub-application's cryptConfig.xml names for a certificate type, taken
// only from inside the application folder.
#pragma once
#include <string>

namespace tollbury {

// op is the library's export "EncryptFile" or "DecryptFile", called as
// int (const char* certType, const char* source, const char* target,
// char* message, int messageSize) with UTF-8 texts (1 = success). False
// with the reason in message when the library cannot be found, loaded or
// does not succeed.
bool HostCipherFile(const std::string& op, const std::string& configPath, const std::string& certType,
                    const std::string& source, const std::string& target, std::string& message);

}  // namespace tollbury
