// The tests' self-signed certificate for 127.0.0.1 (platform/testkit), under
// the name the network tests use.
#pragma once
#include "platform/testkit/test_certificate.h"

namespace nettest {
using testkit::MakeLocalCertificate;
}  // namespace nettest
