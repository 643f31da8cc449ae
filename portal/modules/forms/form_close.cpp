#include "portal/modules/forms/form_close.h"

#include <QWidget>

namespace keelhub {

void DLLFormClose(QWidget* form) {
    if (!form) return;
    form->setAttribute(Qt::WA_DeleteOnClose, true);
    form->close();
}

}  // namespace keelhub
