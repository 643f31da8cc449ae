// Text from outside the program (a message's title or type) shown as
// written: Qt reads a hint as rich text whenever it looks like markup, so
// such text goes into a hint escaped, with its line breaks and blanks kept.
#pragma once
#include <QString>

namespace kit {

// The hint text that shows `text` as written; empty for empty text.
QString PlainHint(const QString& text);

}  // namespace kit
