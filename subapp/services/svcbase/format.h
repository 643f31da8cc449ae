// Text formatting with the printf-style placeholders the services' messages
// and SQL texts use (%s, %d, %.2f, %%), and FormatSQL with its quoted-text
// marker "%q".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/winsys/money.h"

namespace svcbase {

using FmtArg = std::variant<int64_t, double, winsys::Currency, std::string>;

// Arguments are taken in order; a placeholder without an argument, or of a
// kind its argument cannot give, raises std::invalid_argument.
std::string FormatV(std::string_view format, const std::vector<FmtArg>& args);

namespace detail {
inline FmtArg ToArg(const std::string& s) { return s; }
inline FmtArg ToArg(std::string_view s) { return std::string(s); }
inline FmtArg ToArg(const char* s) { return std::string(s ? s : ""); }
inline FmtArg ToArg(double v) { return v; }
inline FmtArg ToArg(winsys::Currency v) { return v; }
inline FmtArg ToArg(bool v) { return static_cast<int64_t>(v); }
template <class T>
    requires std::is_integral_v<T>
FmtArg ToArg(T v) { return static_cast<int64_t>(v); }
}  // namespace detail

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    return FormatV(format, {detail::ToArg(args)...});
}

// Every occurrence of the marker (any letter case) becomes the value of its
// argument between single quotes, with each quote inside the value doubled,
// so a name such as O'Brien is stored intact and no value can end the
// literal; the other placeholders format as in Format.
std::string FormatSQLV(std::string_view format, const std::vector<FmtArg>& args,
                       std::string_view marker = "%q");
template <class... A>
std::string FormatSQL(std::string_view format, const A&... args) {
    return FormatSQLV(format, {detail::ToArg(args)...});
}

// True when `code` is one of the whole numbers of `list` (digits separated by
// any other characters: "、", ",", blanks): 42 is not in "421、422".
bool CodeInList(std::string_view code, std::string_view list);

}  // namespace svcbase
