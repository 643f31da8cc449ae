// The Unicode edit: wide text and selection in wide characters.
#include <gtest/gtest.h>

#include "platform/winsys/text.h"
#include "subapp/views/framework/its_unicode_edit.h"

using namespace viewfw;

// Checks that the edit keeps text that GBK cannot hold, counts selections in wide characters and
// maps a password character to Qt's echo mode.
TEST(ItsUnicodeEdit, NameOutsideGbkReadsBackWhole) {
    TITSUnicodeEdit e;
    const QString name = QString::fromUtf8("王\xF0\xA0\xAE\xB7明");   // 𠮷 is not in GBK
    // Makes sure the sample is a real test: the name must not survive a trip through GBK.
    ASSERT_NE(winsys::GbkToUtf8(winsys::Utf8ToGbk(name.toStdString())), name.toStdString());
    e.SetText(name);
    EXPECT_EQ(e.GetText(), name);
}

TEST(ItsUnicodeEdit, SelectionCountsWideCharacters) {
    TITSUnicodeEdit e;
    e.SetText(QString::fromUtf8("中国银行"));
    e.SetSelStart(1);
    e.SetSelLength(2);
    EXPECT_EQ(e.SelStart(), 1);
    EXPECT_EQ(e.SelLength(), 2);
    EXPECT_EQ(e.SelText(), QString::fromUtf8("国银"));
    // Start 1 with length 2 covers 国银, so only those two are replaced, between 中 and 行.
    e.SetSelText(QString::fromUtf8("农业"));
    EXPECT_EQ(e.GetText(), QString::fromUtf8("中农业行"));
}

TEST(ItsUnicodeEdit, PasswordCharacterHidesTheText) {
    TITSUnicodeEdit e;
    e.SetPasswordChar(QChar(0x25CF));
    EXPECT_EQ(e.echoMode(), QLineEdit::Password);
    // A null character switches the masking off again.
    e.SetPasswordChar(QChar());
    EXPECT_EQ(e.echoMode(), QLineEdit::Normal);
    e.SetHint(QString::fromUtf8("姓名"));
    EXPECT_EQ(e.Hint(), QString::fromUtf8("姓名"));
}
