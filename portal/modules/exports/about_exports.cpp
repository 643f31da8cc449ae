// Exports of the about box and the help and movie openers: OpenAbout,
// OpenHelpFile and OpenMovieFile, run by the container as functions (the
// container's function form). Each answers true once it showed what it
// opens; what could not be opened the user is told in a message box.
#include <cstdint>

#include "contracts/export.h"
#include "platform/basalt/log.h"
#include "platform/winsys/window.h"
#include "portal/modules/about/about_form.h"

CORVANE_EXPORT bool OpenAbout(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char*, int32_t) {
    try {
        keelhub::OpenAboutBox();
        return true;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[OpenAbout]") + e.what());
        return false;
    }
}

CORVANE_EXPORT bool OpenHelpFile(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char*, int32_t) {
    return keelhub::OpenHelp();
}

CORVANE_EXPORT bool OpenMovieFile(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char*, int32_t) {
    return keelhub::OpenMovie();
}
