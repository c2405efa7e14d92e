// The entry points the host finds with dlsym, and the start-up and shut-down run by dlopen and
// dlclose. This file is linked after everything else in the library, so every other static
// initializer of the library has run when the start-up begins.
#include "module/modulo.h"

#include "ui/application.h"

#include <cstdint>
#include <cstdio>
#include <exception>

#define KORVA_EXPORT extern "C" __attribute__((visibility("default")))

// The first and third arguments are the host's and mean nothing here.
KORVA_EXPORT void DBSync(std::uintptr_t, std::uintptr_t Handle, std::uintptr_t) {
    modulo::DBSync(static_cast<db::Handle>(Handle));
}

// The modal flag is the low byte of the second argument.
KORVA_EXPORT void Ex_F_ApuracaoIcmsIPI(std::uintptr_t, std::uintptr_t Modal) {
    modulo::Ex_F_ApuracaoIcmsIPI((Modal & 0xFF) != 0);
}

KORVA_EXPORT void LibExit() {
    modulo::LibExit();
}

// Host helpers of our own: not part of the module's contract, found only when present.
KORVA_EXPORT void korva_close_after_show(int on) {
    modulo::FechaAposMostrar(on != 0);
}

KORVA_EXPORT void korva_run_event_loop() {
    modulo::ExecutaAteFecharListas();
}

namespace {

__attribute__((constructor)) void carregada() {
    try {
        modulo::InicializaBiblioteca();
    } catch (...) {
        // Nothing can reach a host from dlopen; the exports fail later with their own text.
        std::fprintf(stderr, "korva-module: start-up failed: %s\n",
                     ui::errorText(std::current_exception()).c_str());
    }
}

__attribute__((destructor)) void descarregada() {
    try {
        modulo::FinalizaBiblioteca();
    } catch (...) {
        std::fprintf(stderr, "korva-module: unload failed: %s\n",
                     ui::errorText(std::current_exception()).c_str());
    }
}

} // namespace
