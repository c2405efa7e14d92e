#include "framework/pesquisa_global_instancias.h"

#include "framework/pesquisa_global.h"
#include "framework/pesquisa_global2.h"
#include "framework/pesquisa_global5.h"
#include "framework/pesquisa_global5_report.h"

namespace framework {

namespace {

template <class T> void cria(QPointer<T> &global, QWidget *owner) {
    if (!global)
        global = new T(owner); // owned by `owner` through Qt
}

// The pointer clears itself also when the owner went first.
template <class T> void libera(QPointer<T> &global) {
    delete global.data();
    global = nullptr;
}

} // namespace

void CriaPesquisasGlobais(QWidget *owner) {
    cria(F_PesquisaGlobal, owner);
    cria(F_PesquisaGlobal2, owner);
    cria(F_PesquisaGlobal5, owner);
    cria(F_PesquisaGlobal5Report, owner);
}

void LiberaPesquisasGlobais() {
    libera(F_PesquisaGlobal);
    libera(F_PesquisaGlobal2);
    libera(F_PesquisaGlobal5);
}

void LiberaPesquisaGlobal5Report() {
    libera(F_PesquisaGlobal5Report);
}

} // namespace framework
