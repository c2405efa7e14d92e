#pragma once

class QWidget;

namespace framework {

// The module's start-up creates the four search dialogs, hidden, owned by `owner` (the
// application's main window when null); a dialog that exists already is kept.
void CriaPesquisasGlobais(QWidget *owner = nullptr);
// LibExit frees F_PesquisaGlobal, F_PesquisaGlobal2 and F_PesquisaGlobal5.
void LiberaPesquisasGlobais();
// Unloading frees F_PesquisaGlobal5Report, before the application object goes.
void LiberaPesquisaGlobal5Report();

} // namespace framework
