// Marks a routine as an export of its module, callable by name across the
// module boundary (zero-terminated UTF-8 texts, caller-owned buffers).
#pragma once

#define CORVANE_EXPORT extern "C" __attribute__((visibility("default")))
