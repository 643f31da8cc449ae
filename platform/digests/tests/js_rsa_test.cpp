// RSA enciphering as JSEncrypt would do it: keys made in the test are given
// in the forms servers hand out, the Base64 result is deciphered with
// OpenSSL and compared; unreadable keys and oversize texts give an empty result.
#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

#include "hash_test_util.h"
#include "platform/winsys/text.h"
#include "platform/digests/js_rsa.h"

using digests::TJsRsa;

namespace {

// Each test sends a key and a text through Encrypt, which builds a TJsRsa and waits for its
// result, then usually reads the ciphertext back with KeyPair::Decrypt. KeyPair owns an OpenSSL
// key pair: its export methods give only the public half in several encodings, while the private
// half stays inside for Decrypt. Base64 turns the binary encodings into text, and Key1024 shares
// one generated pair between the tests. An empty string from Encrypt means failure, so the tests
// check for it separately from the deciphered text.
struct KeyPair {
    EVP_PKEY* key = nullptr;
    explicit KeyPair(int bits) {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_RSA, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_CTX_set_rsa_keygen_bits(ctx, bits);
        EVP_PKEY_keygen(ctx, &key);
        EVP_PKEY_CTX_free(ctx);
    }
    ~KeyPair() { EVP_PKEY_free(key); }

    std::string SpkiPem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key);
        return Drain(bio);
    }
    // With a null output pointer i2d_PUBKEY allocates the buffer itself and returns its length.
    // The bytes are therefore copied before OPENSSL_free releases them.
    std::string SpkiDer() const {
        unsigned char* der = nullptr;
        int n = i2d_PUBKEY(key, &der);
        std::string out(reinterpret_cast<char*>(der), size_t(n));
        OPENSSL_free(der);
        return out;
    }
    // Writes only the modulus and exponent, without the algorithm identifier that SpkiDer puts
    // around them, so a reader has to recognise a different structure.
    std::string Pkcs1Der() const {
        unsigned char* der = nullptr;
        int n = i2d_PublicKey(key, &der);
        std::string out(reinterpret_cast<char*>(der), size_t(n));
        OPENSSL_free(der);
        return out;
    }
    std::string Decrypt(const std::string& base64) const {
        std::string cipher(base64.size(), '\0');
        int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(cipher.data()),
                                reinterpret_cast<const unsigned char*>(base64.data()), int(base64.size()));
        if (n < 0) return "<bad base64>";
        size_t pad = 0;
        // EVP_DecodeBlock counts the bytes standing for '=' as output, so they are taken off
        // again. For a 1024-bit key, 172 characters decode to 129 bytes, and one '=' brings that
        // to the 128 that RSA expects.
        for (size_t i = base64.size(); i > 0 && base64[i - 1] == '='; --i) ++pad;
        cipher.resize(size_t(n) - pad);
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
        EVP_PKEY_decrypt_init(ctx);
        EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
        size_t outLen = 0;
        std::string plain;
        const auto* in = reinterpret_cast<const unsigned char*>(cipher.data());
        // The call without an output buffer gives only an upper bound, the key size. The second
        // call stores the real length in outLen, so "user001" ends up as 7 bytes and not 128.
        if (EVP_PKEY_decrypt(ctx, nullptr, &outLen, in, cipher.size()) > 0) {
            plain.resize(outLen);
            if (EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(plain.data()), &outLen, in,
                                 cipher.size()) > 0)
                plain.resize(outLen);
            else
                plain = "<decrypt failed>";
        }
        EVP_PKEY_CTX_free(ctx);
        return plain;
    }
    // Takes over the BIO and frees it. The data pointer refers to the BIO's own memory, so the
    // copy has to come first.
    static std::string Drain(BIO* bio) {
        char* data = nullptr;
        long n = BIO_get_mem_data(bio, &data);
        std::string out(data, size_t(n));
        BIO_free(bio);
        return out;
    }
};

std::string Base64(const std::string& bytes) {
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends. 128 bytes need 172 + 1, and the resize below drops the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(size_t(n));
    return out;
}

std::string Encrypt(const std::string& key, const std::string& text) {
    TJsRsa rsa(nullptr, "calcRsa_test.htm", key, text);
    std::string result;
    rsa.WaitResult(result);
    return result;
}

const KeyPair& Key1024() {
    // Generated on the first call and kept until the program ends, so the slow key generation runs
    // once.
    static KeyPair k(1024);
    return k;
}

}  // namespace

TEST(JsRsa, EveryKeyFormDeciphersToTheText) {
    const KeyPair& k = Key1024();
    const std::string pem = k.SpkiPem();
    const std::string bare = Base64(k.SpkiDer());
    std::string wrapped;  // Base64 in 64-character lines, as servers often send it
    // substr stops at the end of the text, so the last line may be shorter, and it too ends in a
    // line break.
    for (size_t i = 0; i < bare.size(); i += 64) wrapped += bare.substr(i, 64) + "\r\n";
    const std::string forms[] = {pem, bare, wrapped, Base64(k.Pkcs1Der()),
                                 "-----BEGIN RSA PUBLIC KEY-----\n" + Base64(k.Pkcs1Der()) +
                                     "\n-----END RSA PUBLIC KEY-----\n",
                                 hashtest::Hex(k.SpkiDer())};
    for (const std::string& key : forms) {
        std::string cipher = Encrypt(key, "user001");
        // Stops the test at the first form that fails and names the key; there would be nothing to
        // decipher.
        ASSERT_FALSE(cipher.empty()) << key;
        EXPECT_EQ(cipher.size(), 172u);  // 128 bytes of a 1024-bit key in Base64
        EXPECT_EQ(k.Decrypt(cipher), "user001");
    }
}

TEST(JsRsa, PaddingIsRandomAndTextIsItsUtf8Bytes) {
    const KeyPair& k = Key1024();
    const std::string key = Base64(k.SpkiDer());
    const std::string a = Encrypt(key, "密码Pass1");
    const std::string b = Encrypt(key, "密码Pass1");
    // PKCS #1 v1.5 fills the block with fresh random bytes, so equal ciphertexts for one text
    // would mean the padding is fixed.
    EXPECT_NE(a, b);
    EXPECT_EQ(k.Decrypt(a), "密码Pass1");
    EXPECT_EQ(k.Decrypt(b), "密码Pass1");
}

TEST(JsRsa, TextsThatWouldBreakAPageAreEncipheredAsTheyAre) {
    const KeyPair& k = Key1024();
    const std::string key = k.SpkiPem();
    // The empty text belongs here because padding alone still fills a block: its ciphertext is not
    // empty, unlike the result of a failure.
    for (std::string text : {std::string("</textarea><script>alert(1)</script>"), std::string("a\"b'c<>&"),
                             std::string()}) {
        std::string cipher = Encrypt(key, text);
        ASSERT_FALSE(cipher.empty()) << text;
        EXPECT_EQ(k.Decrypt(cipher), text);
    }
}

TEST(JsRsa, LongestTextFitsAndOneMoreByteFails) {
    const KeyPair& k = Key1024();
    const std::string key = Base64(k.SpkiDer());
    // The padding takes at least 11 bytes: two leading bytes, eight random ones and a zero
    // separator. A 128-byte block thus leaves 117 for the text, and 118 must be refused.
    const std::string longest(128 - 11, 'x');
    EXPECT_EQ(k.Decrypt(Encrypt(key, longest)), longest);
    EXPECT_EQ(Encrypt(key, longest + "x"), "");
}

TEST(JsRsa, BadKeysGiveAnEmptyResult) {
    const KeyPair& k = Key1024();
    std::string der = k.SpkiDer();
    // Still valid Base64, but the DER inside ends halfway, so the fault shows only when the
    // structure is parsed.
    std::string truncated = Base64(der.substr(0, der.size() / 2));
    // A well-formed public key of the wrong algorithm: parsing it succeeds, and only a check for
    // RSA can turn it down.
    EVP_PKEY* ec = EVP_EC_gen("P-256");
    unsigned char* ecDer = nullptr;
    int ecLen = i2d_PUBKEY(ec, &ecDer);
    std::string ecKey = Base64(std::string(reinterpret_cast<char*>(ecDer), size_t(ecLen)));
    OPENSSL_free(ecDer);
    EVP_PKEY_free(ec);

    const std::string badKeys[] = {"", "   ", "not a key", "-----BEGIN PUBLIC KEY-----\n-----END PUBLIC KEY-----",
                                   truncated, "abc\"def", "AAAA", ecKey};
    for (const std::string& key : badKeys) {
        // Filled beforehand to show that WaitResult overwrites the caller's string on failure.
        // Encrypt starts from an empty string and could not show this.
        std::string result = "left over";
        TJsRsa rsa(nullptr, "page.htm", key, "secret");
        rsa.WaitResult(result);
        EXPECT_EQ(result, "") << key;
    }
}
