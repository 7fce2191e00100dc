// The answer of a function the controls do not offer.
#pragma once

// Tells the user "Function not yet implemented" and aborts silently.
[[noreturn]] void AbortNotYetImplemented();
