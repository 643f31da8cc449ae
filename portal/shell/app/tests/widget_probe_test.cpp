// The widget probe's own cost on the window's thread, offscreen: a text area
// of a long result is listed by its beginning, a shorter one whole, each as
// the screen reads it (one line after another).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QString>
#include <memory>
#include <string>

#include "portal/shell/app/tests/widget_state.h"
#include "portal/shell/app/widget_probe.h"

namespace {

std::string Listed(const QString& text) {
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("ResultViewer"));
    auto* area = new QPlainTextEdit(window.get());
    area->setObjectName(QStringLiteral("memResult"));
    area->setPlainText(text);
    area->setGeometry(0, 0, 400, 300);
    window->resize(400, 300);
    window->show();
    QApplication::processEvents();
    auto shown = shelltest::WidgetState(harrowport::DescribeVisibleWidgets()).Widget("memResult", "ResultViewer");
    return shown ? shown->text : "(not listed)";
}

TEST(WidgetProbe, ATextAreaIsListedWholeUpToAQuarterMillionCharactersAndThenByItsBeginning) {
    // A line a person, as a feedback's result has them.
    QString line = QStringLiteral("姓名：张三 证照类型： 居民身份证 证照号码： 110101199001011237 报送成功。\n");
    QString shortText, longText;
    for (int i = 0; i < 100; ++i) shortText += line;
    while (longText.size() < 2 * 256 * 1024) longText += line;
    longText += QStringLiteral("末行");
    const std::string shortListed = Listed(shortText);
    QString flat = shortText;
    flat.replace('\n', ' ');
    EXPECT_EQ(shortListed, flat.toStdString());
    const std::string longListed = Listed(longText);
    EXPECT_EQ(QString::fromStdString(longListed).size(), 256 * 1024);
    flat = longText.left(256 * 1024);
    flat.replace('\n', ' ');
    EXPECT_EQ(longListed, flat.toStdString());
    EXPECT_EQ(longListed.find("末行"), std::string::npos);
}

}  // namespace
