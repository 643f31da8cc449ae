// The host HTTP client (IHttpClient) on libcurl: multipart form posts and
// JSON posts, verified TLS, proxy, time-out, and exchange logs with the
// declaration passwords and JSON passwords masked.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "contracts/services/class_ref.h"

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

// The class the service library registers under IHttpClient's GUID.
const svc::ClassRef* HttpClientClass();

}  // namespace tollbury
