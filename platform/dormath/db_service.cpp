// Dormath's database service: the named connections of a configuration file.
// The file (already deciphered by the caller) looks like
//   <DBConfig>
//     <Connection Name="VADIZMainCon" Type="SQLITE" Database="Data\DKDJ.db"
//                 Key="..." Create="0"/>
//   </DBConfig>
// A relative database path hangs under the base folder given to LoadConfig.
#include <pugixml.hpp>

#include <atomic>
#include <map>

#include "platform/dormath/dormath.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace dormath {
namespace {

// Connections are read from XML into a map and handed out by name, without regard to ASCII case.
// LoadConfig gathers a whole file in a local map and merges it only once every entry has passed,
// so a bad entry leaves the existing connections as they were. Creating a mechanism opens no
// database; that waits until the connection is first used. Failures come back as false or a null
// reference, with the reason in lastError_.
bool IsAbsoluteStored(const std::string& p) {
    return (!p.empty() && (p[0] == '/' || p[0] == '\\')) || (p.size() > 1 && p[1] == ':');
}

class Service final : public IDBService {
public:
    int AddRef() override { return ++refs_; }
    int Release() override {
        // The count is kept in a local because the object, refs_ included, is gone after the
        // delete.
        int n = --refs_;
        if (n == 0) delete this;
        return n;
    }

    bool LoadConfig(std::string_view baseFolder, std::string_view configFile, int replace, int) override {
        std::string file = winsys::ToNativePath(configFile);
        pugi::xml_document doc;
        auto res = doc.load_file(file.c_str());
        if (!res) {
            lastError_ = "cannot read database configuration " + file + ": " + res.description();
            winsys::LogFailure("TDBService", "LoadConfig", lastError_);
            return false;
        }
        auto root = doc.document_element();
        std::map<std::string, Ref<IDBMechanism>> found;
        for (auto c : root.children("Connection")) {
            std::string name = winsys::Trim(c.attribute("Name").as_string());
            // The default applies when the Type attribute is missing; any other type fails the
            // whole load.
            std::string type = winsys::Trim(c.attribute("Type").as_string("SQLITE"));
            std::string db = winsys::Trim(c.attribute("Database").as_string());
            if (name.empty() || db.empty()) {
                lastError_ = "a connection needs a Name and a Database";
                return false;
            }
            if (!winsys::SameText(type, "SQLITE")) {
                lastError_ = "connection " + name + ": unsupported database type " + type;
                return false;
            }
            std::string path = IsAbsoluteStored(db) ? winsys::ToNativePath(db)
                                                    : winsys::ToNativePath(winsys::JoinPath(
                                                          winsys::ToNativePath(baseFolder), db));
            // Names differing only in case share a key, and the later entry in the file wins. The
            // mechanism keeps the name as written, and Key is passed on untrimmed, unlike the
            // other texts.
            found[winsys::AsciiUpper(name)] =
                NewMechanism(name, path, c.attribute("Key").as_string(), c.attribute("Create").as_int(0) == 1);
        }
        if (found.empty()) {
            lastError_ = "no connection in " + file;
            return false;
        }
        // With replace at 1 a loaded connection takes the place of one with the same name;
        // otherwise the existing one stays and only new names are added. Callers still holding a
        // replaced mechanism keep it alive through their reference.
        for (auto& [k, m] : found)
            if (replace == 1 || !connections_.count(k)) connections_[k] = m;
        lastError_.clear();
        return true;
    }

    Ref<IDBMechanism> GetConnection(std::string_view name) override {
        auto it = connections_.find(winsys::AsciiUpper(name));
        if (it == connections_.end()) {
            // Only a failed lookup touches the message; a successful one leaves an earlier error
            // in place.
            lastError_ = "no connection named " + std::string(name);
            return nullptr;
        }
        return it->second;
    }

    std::string GetLastError() override { return lastError_; }

private:
    std::atomic<int> refs_{0};
    std::map<std::string, Ref<IDBMechanism>> connections_;
    std::string lastError_;
};

}  // namespace

Ref<IDBService> NewService() { return Ref<IDBService>(new Service()); }

}  // namespace dormath
