// The portal's object root: its destructor is defined here so that every
// module shares one type identity for it.
#include "contracts/values/object.h"

namespace portal {

TObject::~TObject() = default;

}  // namespace portal
