/*
 * Turns the small RTF subset of the cloud dialogs into an HTML body in one pass. Run walks the
 * groups with a stack of looks, gathers GBK bytes until they can be converted, and hands finished
 * text to Text, which opens a new span when the look differs from that of the open one. The three
 * frame functions come before this step: they wrap a fragment in a header and a colour table,
 * giving the complete text that RichTextToHtml expects.
 */
#include "portal/shell/cloud/forms/cloud_rich_text.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/winsys/text.h"

namespace harrowport::cloud {

namespace {

// Opens the outer group and leaves it open; the last brace in each frame function closes it. A
// fragment put in between must have balanced braces, or Run ends early or throws.
constexpr std::string_view kFontTable =
    "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl{\\f0\\fnil\\fcharset134 "
    "\\'ce\\'a2\\'c8\\'ed\\'d1\\'c5\\'ba\\'da;}} ";

// The character state that a group saves and restores. colour is an index into colours_, and
// halfPoints of 0 means that no size was given. Text compares whole looks, so a new field takes
// part in that by itself but also has to be written out in Open.
struct Look {
    int colour = 0;
    int halfPoints = 0;
    bool bold = false, italic = false;
    bool operator==(const Look&) const = default;
};

struct Colour {
    int r = 0, g = 0, b = 0;
};

class Reader {
public:
    explicit Reader(std::string_view rtf) : s_(rtf) {}

    std::string Run() {
        if (s_.substr(0, 5) != "{\\rtf") throw RichTextError("不是RTF格式的文本");
        std::vector<Look> stack;
        Look look;
        int depth = 0;
        int skipDepth = 0;  // depth of a dropped destination group, 0 when none
        bool colourTable = false;
        int colourDepth = 0;
        Colour colour;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '{') {
                FlushBytes(look);
                stack.push_back(look);
                ++depth;
                ++i_;
                continue;
            }
            if (c == '}') {
                // These bytes were gathered under the closing group's look, so they are written
                // before the outer look comes back.
                FlushBytes(look);
                if (depth == 0 || stack.empty()) throw RichTextError("RTF的括号不配对");
                // A dropped group ends with its own brace and not with a nested one: for
                // {\fonttbl{\f0 ...;}} skipDepth is 2, the brace at depth 3 leaves it alone and
                // the one at depth 2 clears it.
                if (skipDepth == depth) skipDepth = 0;
                if (colourTable && colourDepth == depth) colourTable = false;
                look = stack.back();
                stack.pop_back();
                --depth;
                ++i_;
                // The brace that matches the first one ends the document; what follows, such as
                // the two spaces in QuestionFrame, is not read.
                if (depth == 0) {
                    ended_ = true;
                    break;
                }
                continue;
            }
            if (c == '\\') {
                ++i_;
                if (i_ >= s_.size()) throw RichTextError("RTF控制字不完整");
                const char n = s_[i_];
                if (n == '\'') {
                    if (i_ + 2 >= s_.size()) throw RichTextError("RTF控制字不完整");
                    const std::string hex(s_.substr(i_ + 1, 2));
                    if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
                        !std::isxdigit(static_cast<unsigned char>(hex[1])))
                        throw RichTextError("RTF控制字不完整");
                    i_ += 3;
                    // A Chinese character takes two \'hh escapes in GBK, so a byte cannot be
                    // converted on its own; it waits in bytes_ for FlushBytes.
                    if (!skipDepth && !colourTable) bytes_.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
                    continue;
                }
                if (!std::isalpha(static_cast<unsigned char>(n))) {
                    // Escaped symbol: \\ \{ \} and the ones without a meaning here.
                    ++i_;
                    if (!skipDepth && !colourTable && (n == '\\' || n == '{' || n == '}')) Text(look, std::string(1, n));
                    if (n == '*') skipDepth = depth;
                    continue;
                }
                std::string word;
                while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_]))) word += s_[i_++];
                bool hasArg = false;
                int arg = 0;
                bool neg = false;
                if (i_ < s_.size() && s_[i_] == '-') {
                    neg = true;
                    ++i_;
                }
                while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) {
                    hasArg = true;
                    arg = arg * 10 + (s_[i_++] - '0');
                    // Checked after each digit, so arg gets no higher than 1000009 and the
                    // multiplication cannot overflow an int.
                    if (arg > 100000) throw RichTextError("RTF控制字的数值过大");
                }
                if (neg) arg = -arg;
                if (i_ < s_.size() && s_[i_] == ' ') ++i_;
                if (skipDepth) continue;
                if (colourTable) {
                    if (word == "red") colour.r = arg;
                    else if (word == "green") colour.g = arg;
                    else if (word == "blue") colour.b = arg;
                    continue;
                }
                if (word == "fonttbl" || word == "stylesheet" || word == "info" || word == "pict") {
                    skipDepth = depth;
                } else if (word == "colortbl") {
                    colourTable = true;
                    colourDepth = depth;
                    colours_.clear();
                    colour = {};
                } else if (word == "cf") {
                    FlushBytes(look);
                    look.colour = hasArg ? arg : 0;
                } else if (word == "fs") {
                    FlushBytes(look);
                    look.halfPoints = hasArg ? arg : 0;
                } else if (word == "b") {
                    FlushBytes(look);
                    look.bold = !hasArg || arg != 0;
                } else if (word == "i") {
                    FlushBytes(look);
                    look.italic = !hasArg || arg != 0;
                } else if (word == "plain") {
                    FlushBytes(look);
                    look = Look{};
                } else if (word == "par" || word == "line") {
                    FlushBytes(look);
                    // The span is closed first so that the break stands outside it; the next text
                    // opens a new one with the look still in force.
                    Close();
                    html_ += "<br>";
                } else if (word == "tab") {
                    Text(look, "\t");
                } else if (word == "u" && hasArg) {
                    FlushBytes(look);
                    unsigned cp = static_cast<unsigned>(arg < 0 ? arg + 65536 : arg);
                    Text(look, Utf8Of(cp));
                    // The fallback character that follows \uN.
                    if (i_ < s_.size() && s_[i_] == '\\' && i_ + 1 < s_.size() && s_[i_ + 1] == '\'') i_ += 4;
                    else if (i_ < s_.size() && s_[i_] != '\\' && s_[i_] != '{' && s_[i_] != '}') ++i_;
                }
                continue;
            }
            if (c == '\r' || c == '\n') {
                ++i_;
                continue;
            }
            if (colourTable) {
                if (c == ';') {
                    // The semicolon ends an entry, so a leading one stores an empty entry 0. In
                    // QuestionFrame \cf1 then finds 0,0,0 and \cf2 finds 243,81,53.
                    colours_.push_back(colour);
                    colour = {};
                }
                ++i_;
                continue;
            }
            // Plain text: up to the next control character, kept as it is
            // (UTF-8 inside).
            size_t j = i_;
            while (j < s_.size() && s_[j] != '\\' && s_[j] != '{' && s_[j] != '}' && s_[j] != '\r' && s_[j] != '\n')
                ++j;
            if (!skipDepth) {
                FlushBytes(look);
                Text(look, std::string(s_.substr(i_, j - i_)));
            }
            i_ = j;
        }
        if (!ended_) throw RichTextError("RTF的括号不配对");
        Close();
        return html_;
    }

private:
    static std::string Utf8Of(unsigned cp) {
        std::string out;
        if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        return out;
    }

    void FlushBytes(const Look& look) {
        if (bytes_.empty()) return;
        const std::string text = winsys::GbkToUtf8(bytes_);
        bytes_.clear();
        Text(look, text);
    }

    void Text(const Look& look, const std::string& text) {
        if (text.empty()) return;
        // Looks are compared when text arrives, so a run of control words such as \cf1\b0\i0\fs22
        // yields one new span and not four.
        if (!open_ || !(look == current_)) {
            Close();
            Open(look);
        }
        // Works on single bytes of UTF-8: those of a multi-byte character are above 0x7F and
        // cannot match one of the four markup characters.
        for (char ch : text) {
            switch (ch) {
            case '<': html_ += "&lt;"; break;
            case '>': html_ += "&gt;"; break;
            case '&': html_ += "&amp;"; break;
            case '"': html_ += "&quot;"; break;
            default: html_ += ch;
            }
        }
    }

    void Open(const Look& look) {
        // Without pre-wrap, HTML would fold the runs of spaces that the texts indent with.
        std::string style = "white-space:pre-wrap;";
        // Entry 0 of the table is the automatic colour (the empty entry
        // before the first ';').
        if (look.colour > 0 && look.colour < static_cast<int>(colours_.size())) {
            const Colour& c = colours_[look.colour];
            char buf[40];
            // The mask keeps each part at two hex digits, so the result fits buf: 243,81,53 gives
            // color:#f35135;
            std::snprintf(buf, sizeof buf, "color:#%02x%02x%02x;", c.r & 255, c.g & 255, c.b & 255);
            style += buf;
        }
        // Half points become points, cut to four characters: 22 gives 11.000000 and then 11.0pt,
        // 21 gives 10.5pt.
        if (look.halfPoints > 0) style += "font-size:" + std::to_string(look.halfPoints / 2.0).substr(0, 4) + "pt;";
        if (look.bold) style += "font-weight:bold;";
        if (look.italic) style += "font-style:italic;";
        html_ += "<span style=\"" + style + "\">";
        current_ = look;
        open_ = true;
    }

    void Close() {
        if (!open_) return;
        html_ += "</span>";
        open_ = false;
    }

    // A view and not a copy: the caller's text has to live until Run returns.
    std::string_view s_;
    size_t i_ = 0;
    std::string html_, bytes_;
    std::vector<Colour> colours_;
    Look current_;
    bool open_ = false, ended_ = false;
};

}  // namespace

std::string RichTextToHtml(std::string_view rtf) { return Reader(rtf).Run(); }

// The text goes in as markup, so literal braces and backslashes must already be escaped. No space
// separates it from \f0, so it must not begin with a digit, which would be read as part of that
// number.
std::string QuestionFrame(std::string_view text) {
    return std::string(kFontTable) +
           "{\\colortbl ;\\red0\\green0\\blue0;\\red243\\green81\\blue53;}\\viewkind4\\uc1\\pard\\lang2052\\f0" +
           std::string(text) + "\\par\\par }  ";
}

// Of the two spaces after \f0 the first is eaten as the delimiter and the second shows. Here \cf1
// comes out as #646464 and \cf2 as #e22221.
std::string ExplanationFrame(std::string_view text) {
    return std::string(kFontTable) +
           "{\\colortbl ;\\red100\\green100\\blue100;\\red226\\green34\\blue33;}\\viewkind4\\uc1\\pard\\lang2052\\f0  " +
           std::string(text) + "\\par \\par }";
}

std::string HeaderFrame(std::string_view text) {
    return std::string(kFontTable) +
           "{\\colortbl ;\\red0\\green0\\blue0;\\red226\\green34\\blue33;}\\viewkind4\\uc1\\pard\\lang2052\\f0  " +
           std::string(text) + "\\par \\par }";
}

}  // namespace harrowport::cloud
