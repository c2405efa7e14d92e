#pragma once

#include "assessment/apuracao_icms_ipi.h"
#include "platform/db/session.h"
#include "platform/db/value.h"

#include <functional>
#include <memory>
#include <string>

namespace framework {
class TF_Erro;
}

namespace modulo {

class TDataModule_Library;
using apuracao::TF_ApuracaoIcmsIPI;

// The module-wide objects besides the search dialogs (framework/pesquisa_global_instancias.h).
// They live from load to LibExit; modeless lists, like F_PesquisaGlobal5Report, belong to the
// application object until the module is unloaded.
extern framework::TF_Erro *F_Erro;
extern TDataModule_Library *DataModule_Library;
// The newest list form (the assessment forms' own global); cleared when it is freed.
using apuracao::F_ApuracaoIcmsIPI;

// The module's short date format, set at load. The engine writes dates as text in this form.
extern const char *FormatoDataCurta;

// The clocks of the check before a modal show; tests replace them.
struct Relogios {
    std::function<db::DateTime()> servidor;
    std::function<db::DateTime()> local;
};
Relogios &RelogiosAtivos();
// Back to the database server's clock and the machine's.
void RestauraRelogios();
db::DateTime RelogioLocal();

// True when the two clocks are at most three hours apart (exactly three hours passes).
bool RelogiosProximos(db::DateTime servidor, db::DateTime local);

// The start-up run when the library is loaded: the QApplication when there is none, the
// search dialogs, the error form, the data module.
void InicializaBiblioteca();
// Run when the library is unloaded: frees what is left to the application object, and the
// QApplication the start-up created.
void FinalizaBiblioteca();

void DBSync(db::Handle Handle);
void Ex_F_ApuracaoIcmsIPI(bool Modal);
void LibExit();

// Reads and deletes the host's "*BDE*" rows of korva.korva_session: NAME=VALUE lines in
// n_value order, every "*BDE*" taken out of the names, joined by line breaks.
std::string SincronizaParametrosBDE();
// The show step: modal after the clock check, then freed; modeless without it, left alive.
void ExibeFormulario(std::unique_ptr<TF_ApuracaoIcmsIPI> Form, bool Modal);

// For a host that cannot answer dialogs (tests): each modal form is shown and closed at once,
// each message box answered with its first button, each modeless list closed once shown; every
// one is reported on standard output.
void FechaAposMostrar(bool on);
// The host's message loop for modeless lists: runs until none is visible.
void ExecutaAteFecharListas();

} // namespace modulo
