// Close handler shared by the module library's forms: a form closed through
// it is freed once its close has run, as module forms own themselves.
#pragma once

class QWidget;

namespace keelhub {

// Closes the form and frees it when the close is done (deferred, so a
// handler still on the stack may finish). A null form is ignored.
void DLLFormClose(QWidget* form);

}  // namespace keelhub
