// Reading multipart bodies and masking JSON passwords.
#include "platform/tollbury/multipart.h"

#include <string_view>

#include "platform/winsys/json_scan.h"
#include "platform/winsys/text.h"

namespace tollbury {

// ---- multipart -----------------------------------------------------------

std::string BoundaryOf(const std::string& contentType) {
    std::string lower = winsys::AsciiLower(contentType);
    auto p = lower.find("boundary=");
    if (p == std::string::npos) return {};
    std::string b = contentType.substr(p + 9);
    if (auto semi = b.find(';'); semi != std::string::npos) b = b.substr(0, semi);
    b = winsys::Trim(b);
    if (b.size() >= 2 && b.front() == '"' && b.back() == '"') b = b.substr(1, b.size() - 2);
    return b;
}

namespace {

// The value of a parameter (name="value") of a part header line.
std::string HeaderParam(std::string_view line, std::string_view param) {
    std::string lower = winsys::AsciiLower(line);
    std::string key = std::string(param) + "=";
    size_t p = 0;
    while ((p = lower.find(key, p)) != std::string::npos) {
        // A whole parameter name ("name=" is not the end of "filename=").
        if (p == 0 || lower[p - 1] == ' ' || lower[p - 1] == ';' || lower[p - 1] == '\t') break;
        ++p;
    }
    if (p == std::string::npos) return {};
    p += key.size();
    if (p < line.size() && line[p] == '"') {
        auto end = line.find('"', p + 1);
        if (end == std::string_view::npos) return {};
        return std::string(line.substr(p + 1, end - p - 1));
    }
    auto end = line.find(';', p);
    return winsys::Trim(line.substr(p, end == std::string_view::npos ? std::string_view::npos : end - p));
}

}  // namespace

bool ParseMultipart(const std::string& body, const std::string& boundary, std::vector<FormPart>& parts) {
    parts.clear();
    if (boundary.empty()) return false;
    const std::string delim = "--" + boundary;
    size_t pos = body.find(delim);
    if (pos == std::string::npos) return false;
    while (true) {
        pos += delim.size();
        if (body.compare(pos, 2, "--") == 0) return true;  // closing delimiter
        if (body.compare(pos, 2, "\r\n") != 0) return false;
        pos += 2;
        size_t headEnd = body.find("\r\n\r\n", pos);
        if (headEnd == std::string::npos) return false;
        FormPart part;
        for (const auto& line : winsys::Split(std::string_view(body).substr(pos, headEnd - pos), '\n', false)) {
            if (winsys::StartsText("content-disposition:", winsys::Trim(line))) {
                part.name = HeaderParam(line, "name");
                part.filename = HeaderParam(line, "filename");
            }
        }
        size_t dataStart = headEnd + 4;
        size_t next = body.find("\r\n" + delim, dataStart);
        if (next == std::string::npos) return false;
        part.data = body.substr(dataStart, next - dataStart);
        parts.push_back(std::move(part));
        pos = next + 2;
    }
}

std::string MaskJsonPasswords(const std::string& text) { return MaskJsonPasswords(text, {}); }

std::string MaskJsonPasswords(const std::string& text, const std::vector<std::string>& extraKeys) {
    // One pass over the text: a request of megabytes is not parsed again
    // only to hide a few members.
    return winsys::JsonLogForm(text, extraKeys, std::string::npos);
}

}  // namespace tollbury
