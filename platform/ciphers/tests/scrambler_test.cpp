// Text scrambler: round trips, the printable alphabet, the piece seams, the
// prefix rules and the 255-byte cut of the short-string routines.
#include <gtest/gtest.h>

#include <set>

#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/ciphers/crypt_error.h"
#include "platform/ciphers/crypt_settings.h"
#include "platform/ciphers/scrambler.h"
#include "test_util.h"

using namespace ciphers;

namespace {

// Each byte becomes three decimal digits. Every full group of four digits gives three characters
// and a remainder of one to three digits gives as many characters. For n = 5 that is 15 digits,
// three groups and 3 left over: 9 + 3 = 12. Callers add 2 to n for the prefix.
size_t ExpectedLength(size_t n) { return 3 * (3 * n / 4) + (3 * n) % 4; }

// A scrambled text with a chosen prefix: encode "NN" + bytes through the
// public base conversion, the way ScrambleText lays it out.
std::string EncodeRaw(const std::string& s) {
    // Leading zeros are kept, so 'A' (65) gives "065" and byte boundaries stay at multiples of
    // three.
    std::string d;
    for (unsigned char b : s) {
        char buf[4];
        snprintf(buf, sizeof buf, "%03u", b);
        d += buf;
    }
    std::string out;
    size_t front = 0, back = d.size();
    bool fromFront = true;
    // Groups are taken in turn from the front and the back, and what is left in the middle comes
    // last. "50A" gives the digits 053048065, which split into 0530, then 8065, then 4.
    while (front < back) {
        size_t left = back - front;
        std::string g;
        if (left < 4) {
            g = d.substr(front, left);
            front = back;
        } else if (fromFront) {
            g = d.substr(front, 4);
            front += 4;
        } else {
            g = d.substr(back - 4, 4);
            back -= 4;
        }
        fromFront = !fromFront;
        std::string c;
        // If a character's value is its position in the alphabet, the digits 0 to 9 count as 13 to
        // 22. Four of them in base 30 then lie between 363103 and 614482, which takes exactly
        // three base-90 characters.
        TCrypt::ConvertBase(g, 30, 90, c);
        out += c;
    }
    return out;
}

}  // namespace

TEST(Scrambler, AlphabetHas92PrintableCharacters) {
    const std::string& a = TCrypt::Alphabet();
    ASSERT_EQ(a.size(), 92u);
    EXPECT_EQ(a.front(), '!');
    EXPECT_EQ(a.back(), '~');
    EXPECT_EQ(a.find('"'), std::string::npos);
    EXPECT_EQ(a.find('\''), std::string::npos);
    EXPECT_EQ(a.substr(13, 10), "0123456789");  // decimal digits read directly in base 30
}

TEST(Scrambler, RoundTripsAndVariesFromCallToCall) {
    TCrypt c;
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        std::string s = c.ScrambleText("proxy-password");
        EXPECT_EQ(c.UnscrambleText(s), "proxy-password");
        seen.insert(s);
    }
    // The two-digit prefix is drawn anew for each call and may repeat, so the test asks only for
    // more than one distinct result in twenty.
    EXPECT_GT(seen.size(), 1u);
}

TEST(Scrambler, UsesOnlyTheFirst90AlphabetCharacters) {
    std::mt19937 gen(3);
    TCrypt c;
    // Positions 90 and 91 hold '}' and '~', which no base-90 digit can reach.
    const std::string first90 = TCrypt::Alphabet().substr(0, 90);
    for (int i = 0; i < 30; ++i) {
        std::string s = c.ScrambleText(crypttest::RandomBytes(gen, gen() % 300));
        for (char ch : s) ASSERT_NE(first90.find(ch), std::string::npos) << ch;
        EXPECT_EQ(s.find(' '), std::string::npos);
        EXPECT_EQ(s.find('}'), std::string::npos);
        EXPECT_EQ(s.find('~'), std::string::npos);
    }
}

TEST(Scrambler, LengthsAndPieceSeams) {
    std::mt19937 gen(5);
    TCrypt c;
    // An empty text still carries its two prefix bytes: six digits, one group of four and two left
    // over, hence 3 + 2 = 5.
    EXPECT_EQ(c.ScrambleText("").size(), 5u);
    EXPECT_EQ(c.UnscrambleText(c.ScrambleText("")), "");
    for (size_t n : {1u, 2u, 3u, 10u, 111u, 200u}) EXPECT_EQ(c.ScrambleText(std::string(n, 'a')).size(), ExpectedLength(n + 2));
    std::string b398 = crypttest::RandomBytes(gen, 398), b399 = crypttest::RandomBytes(gen, 399),
                b1500 = crypttest::RandomBytes(gen, 1500);
    // 398 bytes and the prefix make 1200 digits, an exact 300 groups. One byte more leaves three
    // digits over, hence 903 below.
    EXPECT_EQ(c.ScrambleText(b398).size(), 900u);
    std::string s399 = c.ScrambleText(b399);
    EXPECT_EQ(s399.size(), 903u);
    EXPECT_EQ(c.UnscrambleText(s399), b399);
    EXPECT_EQ(c.UnscrambleText(c.ScrambleText(b1500)), b1500);
}

TEST(Scrambler, PrefixRules) {
    TCrypt c;
    // Only the size of the result is checked, because the prefix selects the starting key and so
    // changes what "xyz" unscrambles to.
    std::string body = "xyz";
    // 10 and 99 are accepted although ScrambleText never draws them.
    for (std::string prefix : {"10", "99"}) EXPECT_EQ(c.UnscrambleText(EncodeRaw(prefix + body)).size(), 3u) << prefix;
    EXPECT_EQ(c.UnscrambleText(EncodeRaw("09" + body)), "");
    EXPECT_EQ(c.UnscrambleText(EncodeRaw("9a" + body)), "");
    EXPECT_EQ(c.UnscrambleText(EncodeRaw("42")), "");
    EXPECT_EQ(c.UnscrambleText(""), "");
    EXPECT_EQ(c.UnscrambleText("}~}~}~"), "");  // groups that fail to convert drop out
}

TEST(Scrambler, KeyAdvancesWithTheScrambledByte) {
    // Same constants on both sides: fixed-prefix text unscrambles to the
    // running-key XOR of the body.
    ScramblerConstants k{100, 3, 7};
    TCrypt c(k);
    std::string scrambled;
    // The prefix number is added to the base key: 100 + 50 = 150. Its high byte is 0, so 'A'
    // passes unchanged. The key then becomes (150 + 65) * 3 + 7 = 652, whose high byte 2 turns 'B'
    // (66) into 64.
    uint16_t key = static_cast<uint16_t>(100 + 50);
    for (unsigned char p : std::string("AB")) {
        unsigned char o = static_cast<unsigned char>(p ^ (key >> 8));
        scrambled.push_back(static_cast<char>(o));
        // The key is fed with the scrambled byte, which the reader also has, so both sides step
        // through the same keys. The cast keeps it to 16 bits.
        key = static_cast<uint16_t>((key + o) * 3 + 7);
    }
    EXPECT_EQ(c.UnscrambleText(EncodeRaw("50" + scrambled)), "AB");
}

TEST(Scrambler, ShortStringRoutinesCutTo255) {
    // 111 bytes plus the prefix give 339 digits, 84 groups and 3 over, exactly 255 characters. 112
    // bytes would need 257, so the cut loses the end.
    std::string t111(111, 'p'), t112(112, 'p');
    std::string e111 = EncryptStr(t111);
    EXPECT_LE(e111.size(), 255u);
    EXPECT_EQ(DecryptStr(e111), t111);
    std::string e112 = EncryptStr(t112);
    EXPECT_EQ(e112.size(), 255u);
    EXPECT_NE(DecryptStr(e112), t112);
    EXPECT_EQ(ScrambleShortText("abc").size(), ExpectedLength(5));
}

TEST(Scrambler, ScrambleShortTextRefusesWhatWouldBeCut) {
    // 111 GBK bytes still fit whole in 255 characters and read back.
    for (const std::string& t : {std::string(111, 'p'), "代理" + std::string(107, 'p')}) {
        std::string s = ScrambleShortText(t);
        EXPECT_EQ(s.size(), 255u);
        EXPECT_EQ(DecryptStr(s), t);
    }
    // The limit counts GBK bytes: "代理" is four of them, so 108 more make 112, one too many.
    for (const std::string& t : {std::string(112, 'p'), std::string(150, 'p'), "代理" + std::string(108, 'p')}) {
        try {
            ScrambleShortText(t);
            ADD_FAILURE() << "accepted " << t.size() << " bytes";
        } catch (const CryptError& e) {
            EXPECT_NE(std::string(e.what()).find("too long"), std::string::npos) << e.what();
        }
    }
}

TEST(Scrambler, ChineseTextTravelsAsGbk) {
    std::string s = EncryptStr("代理密码");
    EXPECT_EQ(s.size(), ExpectedLength(2 + 8));  // four GBK characters are eight bytes
    EXPECT_EQ(DecryptStr(s), "代理密码");
    // DecryptShortBytes returns the GBK bytes as they were scrambled, without the conversion to
    // UTF-8 that DecryptStr makes.
    EXPECT_EQ(DecryptShortBytes(s), "\xB4\xFA\xC0\xED\xC3\xDC\xC2\xEB");
}

TEST(Scrambler, ConstantsComeFromTheInstallationSettings) {
    testkit::ScratchDir dir;
    std::string oldRoot = winsys::InstallRoot();
    winsys::SetInstallRoot(dir.str() + "/");
    std::string made = EncryptStr("value");
    dir.write("AppComs/Main/Crypt.ini", "[Keys]\r\nScrambleBaseKey=777\r\n");
    std::string other = DecryptStr(made);
    std::string remade = EncryptStr("value");
    winsys::SetInstallRoot(oldRoot);
    EXPECT_NE(other, "value");  // a changed base key no longer reads the old text
    // The settings file names only the base key, so the other two constants must still be the
    // defaults for this to read the text.
    EXPECT_EQ(TCrypt(ScramblerConstants{777, DefaultScramblerConstants().multiplier,
                                        DefaultScramblerConstants().addend})
                  .UnscrambleText(remade),
              "value");
}
