// Errors raised by the cipher routines: a bad input length, a short read or
// write, text that is not hexadecimal. Callers that read stored values catch them.
#pragma once
#include <stdexcept>
#include <string>

namespace ciphers {

// Base of every error these routines raise.
class CryptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Invalid input length for the AES routines ("Invalid buffer size for decryption").
class EAESError : public CryptError {
public:
    using CryptError::CryptError;
};

// A stream delivered or took fewer bytes than asked ("Stream read error").
class EStreamError : public CryptError {
public:
    using CryptError::CryptError;
};

// A text that should be hexadecimal digits is not.
class EConvertError : public CryptError {
public:
    using CryptError::CryptError;
};

}  // namespace ciphers
