#pragma once

#include "framework/global_form5.h"

#include "platform/db/query.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/form.h"
#include "ui/menu.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

class QLabel;

namespace report {
class Item;
class Report;
} // namespace report

namespace framework {

// The accounting inconsistencies the database recorded for this session, in a grid.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *owner = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    ui::SpeedButton *B_Imprime = nullptr;
    db::Query &Q_Inconsistencia;
    db::DataSource &DS_Inconsistencia;
    ui::DBGrid *cxGrid1 = nullptr;

    // Header texts of the printed list.
    std::string sEmpresaContabil;
    std::string sPeriodoContabil;

    // The printed list over Q_Inconsistencia and the two header labels its before-print fills.
    std::unique_ptr<report::Report> Relatorio;
    report::Item *pplbEmpresa = nullptr;
    report::Item *pplbPeriodo = nullptr;

    void FormCreate() override;
    void FormShow() override;
    // Straight to the printer, no preview; without a printer the user is told so.
    virtual void B_ImprimeClick();
    void RelatorioBeforePrint();

private:
    void MontaRelatorio();
};

// Whether a printer is there to take a printout (the system's list of printers); tests that
// print through the print seam replace it.
std::function<bool()> &ImpressoraDisponivel();

inline constexpr const char *kSemImpressora =
    "Nenhuma impressora disponível. Instale ou configure uma impressora para imprimir o "
    "relatório.";

// The error form: the database's text for a failure, the raw text kept for the copy.
class TF_Erro : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *owner = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    ui::Memo *Memo1 = nullptr;
    ui::SpeedButton *SpeedButton1 = nullptr;
    ui::PopupMenu *PopupMenu1 = nullptr;
    ui::MenuItem *Copiarinformaestcnicas1 = nullptr;
    ui::MenuItem *Fechar1 = nullptr;

    // The raw message of the last failure shown.
    std::string sMensagemTecnica;

    // The application's exception handler. Never throws: whatever fails while reporting, the
    // user sees at least the raw message.
    void Translate(std::exception_ptr E) noexcept;

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // The clipboard text of the copy.
    std::string InformacoesTecnicas() const;

private:
    void Mostra(const std::string &usuario, const std::string &tecnica);
    // The accounting road; false when it showed nothing (no row, or it failed).
    bool ProcessaContabilizacao(std::string &falha);
};

// The database's user text for a raw message; the raw message itself when it cannot be read.
std::string MensagemUsuario(const std::string &bruta);

} // namespace framework
