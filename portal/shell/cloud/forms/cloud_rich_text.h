// The cloud dialogs' explanations and questions are handed over as rich-text
// markup ("\cf2\fs26 ..."), put into one of three rich-text frames whose
// colour tables differ, and shown in a rich edit. Qt reads no RTF, so the
// small part of it these texts use is read here and written as HTML: colour
// tables, \cfN, \fsN (half points), \b, \i and their "0" forms, \par, \'hh
// (GBK bytes), \uN, escaped braces and backslashes. Everything else (font
// tables, \viewkind, \lang, ...) is read and dropped.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace harrowport::cloud {

// Text that is not rich text: no "{\rtf" at its start, braces that do not
// match, a control word cut off. The dialogs then keep what they showed.
struct RichTextError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The HTML body of the rich text. Throws RichTextError.
std::string RichTextToHtml(std::string_view rtf);

// The three frames: colour 1 black and colour 2 orange-red (243,81,53) for
// questions (restore question, conflict dialog); colour 1 grey (100,100,100)
// and colour 2 red (226,34,33) for the settings page's explanation; colour 1
// black and colour 2 red for the period dialog's header.
std::string QuestionFrame(std::string_view text);
std::string ExplanationFrame(std::string_view text);
std::string HeaderFrame(std::string_view text);

}  // namespace harrowport::cloud
