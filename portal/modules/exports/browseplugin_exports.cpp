// The module library's browser plug-in export: the shell's plug-in manager
// finds it by name in the module folders and gets a new plug-in object.
#include "contracts/export.h"
#include "contracts/portal/browse_plugin.h"
#include "portal/modules/browseplugin/browse_plugin.h"

CORVANE_EXPORT void NewBrowsePlugin_94063DD1392A(portal::IBrowsePlugin** plugin) {
    if (plugin) *plugin = keelhub::NewModuleBrowsePlugin();
}
