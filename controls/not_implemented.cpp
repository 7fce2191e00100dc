/*
 * Restores the default cursor, shows the not-implemented text from the control strings in an
 * information box, then leaves through Abort, so no caller code after it runs.
 */
#include "controls/not_implemented.h"

#include "classlib/core/exceptions.h"
#include "classlib/core/resstrings.h"
#include "classlib/gui/screen.h"
#include "classlib/platform/interaction.h"
#include "controls/control_strings.h"

void AbortNotYetImplemented() {
    Screen->SetCursor(crDefault);
    RegisterControlStrings();
    std::string text = LoadStr(SNotImplemented);
    Interaction().MessageBox(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONINFORMATION);
    Abort();
}
