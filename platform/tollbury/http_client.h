// The host HTTP client (IHttpClient) on libcurl: multipart form posts and
// JSON posts, verified TLS, proxy, time-out, and exchange logs with the
// declaration passwords and JSON passwords masked.
#pragma once
#include "contracts/services/class_ref.h"

namespace tollbury {

// The class the service library registers under IHttpClient's GUID.
const svc::ClassRef* HttpClientClass();

}  // namespace tollbury
