#include "classlib/gui/window_atoms.h"

#include <cstdint>
#include <cstdio>

#include "classlib/gui/scoped_win32.h"
#include "classlib/gui/thread_end.h"

namespace {

std::string Hex8(const char* prefix, uint32_t a) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%.8X", prefix, static_cast<unsigned>(a));
    return text;
}

// A thread's control atom, added at its first use there and given back
// when the thread ends; the value stays readable for windows destroyed
// later still.
thread_local ATOM t_control_atom = 0;

void GiveAtomBack(void* atom) {
    TGlobalAtom owned(static_cast<ATOM>(reinterpret_cast<uintptr_t>(atom)));
}

}  // namespace

std::string ControlAtomName() {
    auto instance = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)));
    return Hex8("ControlOfs", instance) + Hex8("", GetCurrentThreadId());
}

std::string ProcessAtomName() {
    return Hex8("Ambit", GetCurrentProcessId());
}

ATOM ControlAtom() {
    if (!t_control_atom) {
        t_control_atom = GlobalAddAtomA(ControlAtomName().c_str());
        if (t_control_atom) AtThreadEnd(&GiveAtomBack, reinterpret_cast<void*>(static_cast<uintptr_t>(t_control_atom)));
    }
    return t_control_atom;
}

ATOM ProcessAtom() {
    static const ATOM atom = GlobalAddAtomA(ProcessAtomName().c_str());
    // Given back when the program ends; the value stays readable after.
    static const TGlobalAtom reference(atom);
    return atom;
}
