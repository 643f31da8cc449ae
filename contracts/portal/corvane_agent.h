// The desktop agent library "CorvaneAgent/Pucklet": a floating assistant
// beside the portal that shows groups of entries and calls the portal back
// when one is clicked. Export names, buffer sizes and the call-back shapes
// both sides agree on; texts are zero-terminated UTF-8.
#pragma once
#include <cstddef>

namespace portal::agent {

inline constexpr size_t kParamsBytes = 10240;
inline constexpr size_t kIdBytes = 255;
inline constexpr size_t kCodeBytes = 1024;
inline constexpr size_t kLargeBytes = 1048576;

// An entry clicked: the entry's id and its parameter text (in/out, a
// kParamsBytes buffer); the portal's answer.
using ItemClickFn = int (*)(void* context, int a, const char* itemId, char* params);
// Data the agent hands over: kind 0 the tool list (JSON array), kind 1 a
// tool item; params in/out (kParamsBytes).
using AgentDataFn = void (*)(void* context, int kind, const char* data, char* params);
// The portal's context text ("key=value;") for the agent, written into the
// caller's buffer of the given size.
using ParamRequestFn = void (*)(void* context, char* buffer, int size);

// Export shapes (buffers as the sizes above).
using InitMonitorFn = int (*)(void* host, char* params, ItemClickFn, AgentDataFn, ParamRequestFn, void* context);
using IntIntFn = void (*)(int, int);
using VoidFn = void (*)();
using ModeFn = void (*)(int mode);
using TextFn = void (*)(const char* text);
using TextTextFn = void (*)(const char* a, const char* b);
using ExecFn = int (*)(int a, int b, const char* id, char* params);
using CheckFn = int (*)(const char* code, char* params);
using SetHandleExFn = int (*)(void* application, void* mainForm, char* params);

}  // namespace portal::agent
