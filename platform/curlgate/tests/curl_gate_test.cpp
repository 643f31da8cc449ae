#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <curl/curl.h>

#include "platform/curlgate/curl_gate.h"

namespace {

bool LibcurlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libcurl") != std::string::npos) return true;
    return false;
}

size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Runs first in this program: nothing has called libcurl yet.
TEST(CurlGateTest, LibcurlIsMappedOnlyOnceAFunctionOfItIsCalled) {
    EXPECT_FALSE(LibcurlMapped()) << "libcurl came with the program";
    ASSERT_EQ(curl_global_init(CURL_GLOBAL_DEFAULT), CURLE_OK) << curlgate::LoadError();
    EXPECT_TRUE(LibcurlMapped());
    EXPECT_TRUE(curlgate::LoadError().empty());
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->version_num >> 16, LIBCURL_VERSION_NUM >> 16) << info->version;
}

// Options of each argument type (a text, a long, a function, a curl_off_t)
// and information read back reach the library as given.
TEST(CurlGateTest, ATransferReadsAFileWithOptionsOfEveryArgumentType) {
    const auto file = std::filesystem::temp_directory_path() / "curl_gate_test.txt";
    std::ofstream(file) << "汉字 and more than one line\nsecond\n";
    CURL* curl = curl_easy_init();
    ASSERT_NE(curl, nullptr);
    std::string got;
    const std::string url = "file://" + file.string();
    EXPECT_EQ(curl_easy_setopt(curl, CURLOPT_URL, url.c_str()), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(curl, CURLOPT_WRITEDATA, &got), CURLE_OK);
    // The resume point, a curl_off_t: the first 7 bytes ("汉字 ") are skipped.
    EXPECT_EQ(curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(7)), CURLE_OK);
    struct curl_slist* headers = curl_slist_append(nullptr, "X-Test: 1");
    ASSERT_NE(headers, nullptr);
    EXPECT_EQ(curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers), CURLE_OK);
    ASSERT_EQ(curl_easy_perform(curl), CURLE_OK);
    EXPECT_EQ(got, "and more than one line\nsecond\n");
    curl_off_t size = -1;
    EXPECT_EQ(curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &size), CURLE_OK);
    EXPECT_EQ(size, curl_off_t(got.size()));
    char* escaped = curl_easy_escape(curl, "a b&c", 0);
    ASSERT_NE(escaped, nullptr);
    EXPECT_STREQ(escaped, "a%20b%26c");
    curl_free(escaped);
    curl_slist_free_all(headers);
    // An unknown option is refused by the library itself.
    EXPECT_EQ(curl_easy_setopt(curl, static_cast<CURLoption>(CURLOPTTYPE_LONG + 9999), 1L), CURLE_UNKNOWN_OPTION);
    EXPECT_STREQ(curl_easy_strerror(CURLE_OK), "No error");
    curl_easy_cleanup(curl);
    std::filesystem::remove(file);
}

}  // namespace
