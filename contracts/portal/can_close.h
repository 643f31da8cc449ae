// A close query a form hands its host (the Ex form exports of the module
// library): the host calls code(data) before it closes the form; false
// keeps the form open.
#pragma once

namespace portal {

struct TCanCloseMethod {
    bool (*code)(void* data) = nullptr;
    void* data = nullptr;
};

}  // namespace portal
