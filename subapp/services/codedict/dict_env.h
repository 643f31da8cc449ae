// What the code dictionaries need of the running sub-application (database
// connection, current withholding agent and month, folders, keys, user
// configuration, host base functions), behind one seam that tests replace.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dormath/dormath.h"
#include "contracts/services/base_funcs.h"
#include "contracts/services/interface.h"
#include "contracts/services/error_info.h"

namespace codedict {

class DictEnv {
public:
    virtual ~DictEnv() = default;
    // The withholding database connection; empty when there is none.
    virtual dormath::Ref<dormath::IDBMechanism> Connection() = 0;
    virtual int32_t KJYWRID() = 0;
    virtual std::string KJYWRBM() = 0;
    // The current income month "YYYYMM".
    virtual std::string CurrentSDYF() = 0;
    // The sub-application's configuration folder, with a trailing separator.
    virtual std::string ConfigsPath() = 0;
    virtual svc::Ref<svc::IBaseFuncs> BaseFuncs() = 0;
    virtual std::string DataFileKey() = 0;
    // The current company's region code.
    virtual std::string AreaCode() = 0;
    // The per-user configuration.
    virtual std::string ReadUserString(const std::string& section, const std::string& key,
                                       const std::string& def) = 0;
    virtual void WriteUserString(const std::string& section, const std::string& key, const std::string& value) = 0;
    virtual bool UserSectionExists(const std::string& section) = 0;
    virtual void EraseUserSection(const std::string& section) = 0;
    // The dictionary service of the process (ICodeDictService), for
    // dictionaries that consult another dictionary; empty when there is none.
    virtual svc::Ref<svc::IInterface> DictService();
};

// The environment in use: the one set by SetEnv, else the running
// sub-application's global variables.
DictEnv& Env();
// nullptr puts the default back.
void SetEnv(std::shared_ptr<DictEnv> env);

// A new, empty error information (Globevault's when it is loaded).
svc::Ref<svc::IErrorInfo> NewDictErrorInfo();

}  // namespace codedict
