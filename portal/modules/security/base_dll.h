// Base of the module library's library bindings: a library loaded by file
// name when the file exists, or the first of several files that exports the
// binding's routines; its exports bound by the subclass, released with it.
#pragma once
#include <string>
#include <vector>

#include "platform/winsys/module.h"

namespace keelhub {

class TBaseDll {
public:
    explicit TBaseDll(std::string fileName);
    // Binds the first of the candidate files, in order, that exists and
    // exports at least one of the routines; what names the routines' group
    // in the message given when no candidate does.
    TBaseDll(std::vector<std::string> candidates, std::vector<std::string> routines, std::string what);
    virtual ~TBaseDll();
    TBaseDll(const TBaseDll&) = delete;
    TBaseDll& operator=(const TBaseDll&) = delete;

    // The bound file; empty when no candidate qualified.
    const std::string& FileName() const { return fileName_; }
    winsys::ModuleHandle Handle() const { return handle_; }
    // Why nothing is bound when candidates were given and none qualified.
    const std::string& BindError() const { return bindError_; }

protected:
    // Loads the library when none is loaded and the file exists (with
    // candidates: the first that exports one of the routines), then calls
    // Bind with the handle (also when loading failed and it is null).
    // Subclasses call it at the end of their constructor, once they can bind.
    void Load();
    // Binds the entry points from the module; empty here.
    virtual void Bind(winsys::ModuleHandle module) {}
    // Forgets the bound entry points; empty here and never called by the base.
    virtual void Clear() {}

private:
    void LoadFirstExporting();

    std::string fileName_;
    std::vector<std::string> candidates_, routines_;
    std::string what_;
    std::string bindError_;
    winsys::ModuleHandle handle_ = nullptr;
};

}  // namespace keelhub
