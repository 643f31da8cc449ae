// The multipart bodies of the acceptance server's answers and the masking
// of JSON passwords for the exchange logs: plain routines of the host HTTP
// client, testable on their own.
#pragma once
#include <string>
#include <vector>

namespace tollbury {

// One part of a multipart body.
struct FormPart {
    std::string name;
    std::string filename;  // empty for a text field
    std::string data;
};

// The parts of a multipart body with the boundary; false when the body is
// not such a body (missing boundary, a part without its end).
bool ParseMultipart(const std::string& body, const std::string& boundary, std::vector<FormPart>& parts);
// The boundary parameter of a Content-Type value; empty when none.
std::string BoundaryOf(const std::string& contentType);
// The text with the value of every JSON member named "password" (any case)
// replaced by "******"; a text that is not JSON comes back unchanged.
std::string MaskJsonPasswords(const std::string& json);
// The same, masking also the members named by extraKeys (any case).
std::string MaskJsonPasswords(const std::string& json, const std::vector<std::string>& extraKeys);

}  // namespace tollbury
