// Base of the module library's library bindings: a library loaded by file
// name when the file exists, its exports bound by the subclass, and the
// library released with the binding.
#pragma once
#include <string>

#include "platform/winsys/module.h"

namespace keelhub {

class TBaseDll {
public:
    explicit TBaseDll(std::string fileName);
    virtual ~TBaseDll();
    TBaseDll(const TBaseDll&) = delete;
    TBaseDll& operator=(const TBaseDll&) = delete;

    const std::string& FileName() const { return fileName_; }
    winsys::ModuleHandle Handle() const { return handle_; }

protected:
    // Loads the library when none is loaded and the file exists, then calls
    // Bind with the handle (also when loading failed and it is null).
    // Subclasses call it at the end of their constructor, once they can bind.
    void Load();
    // Binds the entry points from the module; empty here.
    virtual void Bind(winsys::ModuleHandle module) {}
    // Forgets the bound entry points; empty here and never called by the base.
    virtual void Clear() {}

private:
    std::string fileName_;
    winsys::ModuleHandle handle_ = nullptr;
};

}  // namespace keelhub
