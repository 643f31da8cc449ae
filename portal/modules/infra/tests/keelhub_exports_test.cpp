// Keelhub's parameter-string exports as another module calls them: the
// library loaded by file name, the buffer from its own PlovaGetMem, exports
// resolved by name.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"

namespace {

using GetMemFn = bool (*)(char**, int);
using FreeMemFn = bool (*)(char*);
using GetFn = int (*)(const char*, const char*, char*, int);
using SetFn = int (*)(const char*, const char*, const char*, char*, int);
using DeleteFn = int (*)(const char*, const char*, char*, int);
using CodeFn = int (*)(const char*, char*, int);

class KeelhubExports : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(testkit::DistDir().empty()) << "CORVANE_DIST is not set";
        std::string error;
        module_ = winsys::LoadModule("Modules\\Keelhub.dll", &error, testkit::DistDir());
        ASSERT_NE(module_, nullptr) << error;
        getMem_ = winsys::GetExportAs<GetMemFn>(module_, "PlovaGetMem");
        freeMem_ = winsys::GetExportAs<FreeMemFn>(module_, "PlovaFreeMem");
        get_ = winsys::GetExportAs<GetFn>(module_, "GetFuncParamsValue");
        set_ = winsys::GetExportAs<SetFn>(module_, "SetFuncParamsValue");
        del_ = winsys::GetExportAs<DeleteFn>(module_, "DeleteFuncParamsKeyValue");
        encode_ = winsys::GetExportAs<CodeFn>(module_, "EncodeFuncParamsValue");
        decode_ = winsys::GetExportAs<CodeFn>(module_, "DecodeFuncParamsValue");
        ASSERT_TRUE(getMem_ && freeMem_ && get_ && set_ && del_ && encode_ && decode_);
    }
    void TearDown() override { winsys::FreeModule(module_); }

    winsys::ModuleHandle module_ = nullptr;
    GetMemFn getMem_ = nullptr;
    FreeMemFn freeMem_ = nullptr;
    GetFn get_ = nullptr;
    SetFn set_ = nullptr;
    DeleteFn del_ = nullptr;
    CodeFn encode_ = nullptr;
    CodeFn decode_ = nullptr;
};

TEST_F(KeelhubExports, ParameterStringRoundTripThroughAnExportBuffer) {
    constexpr int kSize = 5120;
    char* buf = nullptr;
    ASSERT_TRUE(getMem_(&buf, kSize));
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[kSize - 1], 0);
    std::strcpy(buf, "AppCode=A01;QYSBH=91310000X");

    // Set in place: the answer replaces the parameters in the same buffer.
    int n = set_(buf, "ResultMsgStr", "失败;原因=网络", buf, kSize);
    EXPECT_EQ(n, static_cast<int>(std::strlen(buf)));
    EXPECT_STREQ(buf, "AppCode=A01;QYSBH=91310000X;ResultMsgStr=失败&lim%原因&eq%网络");
    n = set_(buf, "appcode", "A02", buf, kSize);
    EXPECT_STREQ(buf, "AppCode=A02;QYSBH=91310000X;ResultMsgStr=失败&lim%原因&eq%网络;");

    char value[64];
    EXPECT_EQ(get_(buf, "resultmsgstr", value, sizeof value), static_cast<int>(std::strlen("失败;原因=网络")));
    EXPECT_STREQ(value, "失败;原因=网络");
    EXPECT_EQ(get_(buf, "Missing", value, sizeof value), 0);
    EXPECT_STREQ(value, "");

    EXPECT_GT(del_(buf, "QYSBH", buf, kSize), 0);
    EXPECT_STREQ(buf, "AppCode=A02;ResultMsgStr=失败&lim%原因&eq%网络;");

    EXPECT_TRUE(freeMem_(buf));
    EXPECT_TRUE(freeMem_(nullptr));
    char* none = reinterpret_cast<char*>(1);
    EXPECT_TRUE(getMem_(&none, 0));
    EXPECT_EQ(none, nullptr);
}

TEST_F(KeelhubExports, AResultThatDoesNotFitIsRefusedWithoutOverrun) {
    char small[8];
    std::memset(small, '#', sizeof small);
    EXPECT_EQ(get_("k=12345678", "k", small, 8), -1);  // 8 bytes + terminator
    EXPECT_EQ(small[0], '\0');
    EXPECT_EQ(small[1], '#');
    EXPECT_EQ(get_("k=1234567", "k", small, 8), 7);
    EXPECT_STREQ(small, "1234567");
    EXPECT_EQ(set_("a=1", "k", "v", nullptr, 100), -1);
    EXPECT_EQ(set_("a=1", "k", "v", small, 0), -1);
}

TEST_F(KeelhubExports, NullTextsReadAsEmptyAndEscapesWork) {
    char out[32];
    EXPECT_EQ(set_(nullptr, "k", nullptr, out, sizeof out), 2);
    EXPECT_STREQ(out, "k=");
    EXPECT_EQ(get_(nullptr, nullptr, out, sizeof out), 0);
    EXPECT_GT(encode_("a=b;c", out, sizeof out), 0);
    EXPECT_STREQ(out, "a&eq%b&lim%c");
    EXPECT_GT(decode_(out, out, sizeof out), 0);
    EXPECT_STREQ(out, "a=b;c");
}

}  // namespace
