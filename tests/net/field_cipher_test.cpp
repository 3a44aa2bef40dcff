#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/log_capture.h"
#include "net/des_cbc.h"
#include "net/http.h"

namespace orn {
namespace {

using H = OrnNetwork_Http;

class FieldCipherTest : public ::testing::Test {
protected:
    void TearDown() override { H::setDesKeyIv("73905846"); }
    test::LogCapture log;
};

// Written down from `openssl enc -des-cbc -provider legacy -provider default -a` with key
// and IV both the hex of "73905846" (and of "abcdefgh" for the last row).
TEST_F(FieldCipherTest, MatchesAnIndependentImplementation) {
    struct Case {
        const char* key;
        const char* plain;
        const char* base64;
        const char* escaped;
    };
    const Case cases[] = {
        {"73905846", "DesFlag", "h/g5xdtj7ho=", "h%2Fg5xdtj7ho%3D"},
        {"73905846", "1", "aeMk18nIKuU=", "aeMk18nIKuU%3D"},
        // A whole block gains a whole block of padding: 16 cipher bytes, 24 characters.
        {"73905846", "12345678", "2S6TuS5vwppOjQtYPxK/WA==", "2S6TuS5vwppOjQtYPxK%2FWA%3D%3D"},
        {"73905846", "h\xC3\xA9ro", "QMiAnhUZUAs=", "QMiAnhUZUAs%3D"},
        {"abcdefgh", "DesFlag", "Vywhza2x7IE=", "Vywhza2x7IE%3D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.plain);
        H::setDesKeyIv(c.key);
        EXPECT_EQ(H::EncryptDes(c.plain, false), c.base64);
        EXPECT_EQ(H::EncryptDes(c.plain, true), c.escaped);
        EXPECT_EQ(H::DecryptDes(c.base64, false), c.plain);
        EXPECT_EQ(H::DecryptDes(c.escaped, true), c.plain);
    }
}

TEST_F(FieldCipherTest, RoundTripsAnyText) {
    const std::string texts[] = {"a",
                                 "1234567",
                                 "12345678",
                                 "123456789",
                                 "登录名称：勇者",
                                 "naïve café ☕",
                                 std::string("nul\0inside", 10),
                                 std::string(1000, 'x') + "€"};
    for (const auto& t : texts) {
        EXPECT_EQ(H::DecryptDes(H::EncryptDes(t, true), true), t);
        EXPECT_EQ(H::DecryptDes(H::EncryptDes(t, false), false), t);
    }
}

TEST_F(FieldCipherTest, EmptyOrPartialTextIsInvalidNotACrash) {
    EXPECT_EQ(H::EncryptDes(std::string(), true), "");
    EXPECT_EQ(H::EncryptDes(std::nullopt, false), "");
    EXPECT_EQ(log.count("Invalid Encrypt Text"), 2u);
    // "", nothing, and Base64 of 3 and 12 bytes: no whole blocks for the cipher.
    for (const std::optional<std::string>& t :
         {std::optional<std::string>(""), std::optional<std::string>(), std::optional<std::string>("QUJD"),
          std::optional<std::string>("MTIzNDU2Nzg5MDEy")})
        EXPECT_EQ(H::DecryptDes(t, false), "");
    EXPECT_EQ(log.count("Invalid Decrypt Text"), 4u);
}

TEST_F(FieldCipherTest, BadBase64AndBadPaddingThrow) {
    for (const char* t : {"!!!!", "h/g5xdtj7ho", "h/g5xdtj7ho=x", "h/g5%ZZ"})
        EXPECT_THROW(H::DecryptDes(t, false), std::invalid_argument) << t;
    // Another key decrypts to garbage whose padding is wrong (for this text, checked once).
    const std::string cipher = H::EncryptDes("password", false);
    H::setDesKeyIv("00000000");
    EXPECT_THROW(H::DecryptDes(cipher, false), std::runtime_error);
}

TEST_F(FieldCipherTest, KeysThatAreNotEightGoodBytesAreRefused) {
    const std::string cipher = H::EncryptDes("x", false);
    // Wrong lengths, then two weak DES keys.
    const std::string keys[] = {"", "7390584", "739058460", std::string(8, '\x01'), std::string(8, '\xfe')};
    for (const std::string& bad : keys) {
        try {
            H::setDesKeyIv(bad);
            ADD_FAILURE() << "accepted a key of " << bad.size() << " bytes";
        } catch (const std::invalid_argument& e) {
            if (!bad.empty()) {
                EXPECT_EQ(std::string(e.what()).find(bad), std::string::npos) << "the error shows the key";
            }
        }
    }
    EXPECT_EQ(H::desKeyIv(), "73905846");
    EXPECT_EQ(H::EncryptDes("x", false), cipher);
}

}  // namespace
}  // namespace orn
