// Helpers the two stand-in libraries share: GBK texts in and out of the
// caller's buffers and the parameter-list items they write.
#pragma once
#include <cstddef>
#include <string>

namespace standin {

std::string In(const char* gbk);                 // GBK text -> UTF-8
bool Out(const std::string& utf8, char* buffer, size_t size);  // false when it does not fit
// The caller's parameter text with name=value set (escaped as the callers do).
std::string SetParam(const std::string& list, const std::string& name, const std::string& value);
std::string GetParam(const std::string& list, const std::string& name);
std::string ReadFile(const std::string& path);
std::string FolderOf(const std::string& path);

}  // namespace standin
