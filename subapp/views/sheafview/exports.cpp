// Sheafview (DKDJ/Sheafview.so): the withholding sub-application's taxpayer,
// reduction and insurance views and the Excel import wizard. Each view's Show
// export lives in its folder and runs the shared steps of show_routine.h;
// this unit holds the module's start block.
#include "subapp/views/framework/module_start.h"

VIEWFW_MODULE_START_BLOCK()
