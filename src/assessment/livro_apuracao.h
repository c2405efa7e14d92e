#pragma once

#include "framework/num_edit.h"
#include "framework/print_form5.h"

#include "platform/db/datetime.h"
#include "platform/db/query.h"
#include "ui/controls.h"

#include <array>
#include <memory>
#include <string>

namespace report {
class Report;
class Band;
struct PrintContext;
} // namespace report

namespace apuracao {

// The printed assessment book: the ICMS, IPI, ICMS ST and DIFAL registers of one assessment,
// their pages numbered on from the typed first page and rolling over to a new book.
class TF_Apuracao_icms_ipi : public framework::TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_Apuracao_icms_ipi(QWidget *owner);
    ~TF_Apuracao_icms_ipi() override;

    void setCodigoEmpresa(double v) { FCodigoEmpresa = v; }
    void setCodigoApuracao(double v) { FCodigoApuracao = v; }
    void setDataInicial(db::DateTime v) { FDataInicial = v; }
    void setDataFinal(db::DateTime v) { FDataFinal = v; }

    ui::Edit *dtedtImpressao = nullptr;
    framework::TNumEdit *NumLivro = nullptr;
    framework::TNumEdit *NumFolha = nullptr;
    ui::GroupBox *GroupBox1 = nullptr;
    ui::CheckBox *chkICMS = nullptr;
    ui::CheckBox *chkIPI = nullptr;
    ui::CheckBox *chkST = nullptr;
    ui::CheckBox *chkDifal = nullptr;

    // Book and page of the page being generated; book and page the next register starts with.
    double livro = 0, folha = 0, livro_rel = 0, folha_inicio_rel = 0;
    double ImprimiuResumoEntrada = 0, ImprimiuResumoSaida = 0;

    db::Query &Q_Relatorio;
    db::Query &Q_RelatorioIcmsST;
    db::Query &Q_RelatorioDifal;
    db::Query &Q_ResumoCFOP;
    db::Query &Q_ResumoCFOPSaidas;
    db::Query &Q_ResumoCFOPIPI;
    db::Query &Q_ResumoCFOPIPISaida;
    // Outros Débitos, Estorno de Créditos, Outros Créditos, Estorno de Débitos of each register.
    std::array<db::Query *, 4> ItensICMS{}, ItensIPI{}, ItensST{}, ItensDifal{};
    // The ICMS amounts paid outside the assessment (the state funds), on lines of their own.
    db::Query *ItensExtraApuracaoICMS = nullptr;

    report::Report &ppReportIcms() { return *Registros[0]; }
    report::Report &ppReportIpi() { return *Registros[1]; }
    report::Report &ppReportST() { return *Registros[2]; }
    report::Report &ppReportDifal() { return *Registros[3]; }

    void FormCreate() override;
    void FormShow() override;
    void B_SairClick() override;
    void dtedtImpressaoExit();
    void Imprimir_Relatorio(QObject *Sender);
    void CarregaParamentros();
    // The page header's rule: book and page of the register's page `pagina`.
    void NumeraPagina(int pagina);
    void InicioRegistro(bool resumos);

private:
    void MontaRegistros();
    std::string TextoPeriodo() const;
    std::string TextoImpressao() const;

    double FCodigoEmpresa = 0, FCodigoApuracao = 0;
    db::DateTime FDataInicial{}, FDataFinal{};
    double numero_pagina_livro_entrada = 0, pagina_inicial_livro_entrada = 0;
    std::array<std::unique_ptr<report::Report>, 4> Registros;
};

// Opens the book of one assessment modally and frees it, also when showing fails.
void AbreLivroApuracao(QWidget &dono, double codigoEmpresa, double idApuracao,
                       db::DateTime dataInicial, db::DateTime dataFinal);

extern TF_Apuracao_icms_ipi *F_Apuracao_icms_ipi;

} // namespace apuracao
