#pragma once

#include "framework/detail_grid5.h"

#include "platform/db/query.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dbgrid.h"

#include <optional>
#include <string>

namespace apuracao {

class TF_ApuracaoICMSCadHistorico;

// The form of one adjustment entry: the list's current row (history code, note, amount and, but
// for IPI, the adjustment code) and, for ICMS, its refunds, additional information and documents.
class TF_ApuracaoICMSInserirCadHistorico : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_ApuracaoICMSInserirCadHistorico(TF_ApuracaoICMSCadHistorico &AOwner, const std::string &Tipo,
                                       const std::string &Detalhe, int CodigoEmpresa,
                                       long long IdApuracao);
    ~TF_ApuracaoICMSInserirCadHistorico() override;

    TF_ApuracaoICMSCadHistorico &Lista;
    db::Query &Q_Historico;
    db::DataSource &DS_Historico;
    db::Query &Q_Ressarcimento;
    db::UpdateSql &Upd_Ressarcimento;
    db::DataSource &DS_Ressarcimento;
    db::Query &Q_Adicional;
    db::UpdateSql &UPD_Adicional;
    db::DataSource &DS_Adicional;
    db::Query &Q_Documentos;
    db::UpdateSql &UPD_Documentos;
    db::DataSource &DS_Documentos;

    ui::Label *lblCodigo = nullptr;
    ui::DBEdit *edt_Codigo = nullptr;
    ui::SpeedButton *b_Historico = nullptr;
    ui::DBText *txt_DescricaoHistorico = nullptr;
    ui::Label *Label2 = nullptr;
    ui::DBMemo *memo_Observacao = nullptr;
    ui::Label *Label3 = nullptr;
    ui::DBEdit *edt_Valor = nullptr;
    ui::Label *lblCodAjuste = nullptr;
    ui::DBEdit *edtCodAjuste = nullptr;
    ui::Label *lblSubItem = nullptr;
    ui::DBText *txtSubItem = nullptr;
    ui::PageControl *PGC_Informacoes = nullptr;
    ui::TabSheet *TBS_Ressarcimento = nullptr;
    ui::TabSheet *TBS_InfoAdicional = nullptr;
    ui::TabSheet *TBS_Documentos = nullptr;
    ui::GroupBox *GroupBox1 = nullptr;
    ui::Label *lbl_IE = nullptr;
    ui::DBEdit *edt_IE = nullptr;
    ui::DBEdit *edt_NF = nullptr;
    ui::DBDateEdit *dte_Inicial = nullptr;
    ui::DBDateEdit *dte_Final = nullptr;
    ui::DBEdit *edt_CodAutorizacao = nullptr;
    ui::DBEdit *edt_ValorRessarcimento = nullptr;
    ui::DBGrid *DBGrid1 = nullptr;
    ui::SpeedButton *B_Adiciona = nullptr;
    ui::SpeedButton *B_Exclui = nullptr;
    ui::SpeedButton *B_GravaRessarcimento = nullptr;
    ui::DBGrid *CXG_InfoAdicional = nullptr;
    ui::SpeedButton *B_AddInfo = nullptr;
    ui::SpeedButton *B_AlteraInfo = nullptr;
    ui::SpeedButton *B_ExcluiInfo = nullptr;
    ui::DBGrid *CXG_Documentos = nullptr;
    ui::SpeedButton *B_AddDoc = nullptr;
    ui::SpeedButton *B_AlteraDoc = nullptr;
    ui::SpeedButton *B_RemoveDoc = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void FormClose(ui::CloseAction &Action) override;
    void edt_CodigoExit();
    void b_HistoricoClick();
    void edt_ValorEnter();
    void B_AdicionaClick();
    void B_ExcluiClick();
    void B_GravaRessarcimentoClick();
    void Q_RessarcimentoAfterOpen();
    void Q_RessarcimentoAfterInsert();
    void Q_RessarcimentoBeforePost();
    void B_AddInfoClick();
    void B_AlteraInfoClick();
    void B_ExcluiInfoClick();
    void Q_AdicionalAfterInsert();
    void B_AddDocClick();
    void B_AlteraDocClick();
    void B_RemoveDocClick();
    void Q_DocumentosBeforeOpen();
    void Q_DocumentosAfterInsert();
    void Q_DocumentosBeforePost();

    // Looks the row's history code up with the kind's and group's conditions; false when the
    // code is not among them (or there is none).
    bool HistoricoCadastrado();
    // "Histórico não cadastrado.", once for a code however often it is refused (leaving the
    // field, saving, closing).
    void AvisaHistoricoNaoCadastrado();
    // The looked-up history's adjustment code, trimmed; empty when it has none (IPI).
    std::string AjusteDoHistorico();
    // A history chosen fills "Código Ajuste" with its code, unless the user typed another.
    void PreencheCodigoAjuste();
    // Stores the entry being typed, without a transaction of its own, and goes on editing it:
    // a detail row gets a stored parent.
    void GravaLancamentoAntes();
    // The sub-item × 100 as a currency of four decimals (2.18 is 2180000).
    static long long SubItemEscalado(const std::string &SubItem);
    // The refund record of a scaled sub-item: "Q25" to "Q28", or empty.
    static std::string RegistroRessarcimento(long long CodSubItem);

    const std::string &vTipoHistorico() const { return vTipo; }
    int vEstornoHistorico() const { return vEstorno; }
    const std::string &SqlConsulta() const { return SQLConsulta; }
    const std::string &TipoTabela() const { return Tipo_Tabela; }
    bool Icms() const { return vTipoApuracao == "ICMS"; }

private:
    void MostraColunasRessarcimento(const std::string &registro);
    void DesabilitaRessarcimento();
    db::Field &Campo(const char *nome) const;
    long long IdLancamento() const;

    std::string vTipoApuracao, vDetalhe;
    int vCodigoEmpresa = 0;
    long long vIdApuracao = 0;
    std::string vTipo;
    int vEstorno = 0;
    std::string SQLHistorico, SQLConsulta, Tipo_Tabela;
    long long CodSubItem = 0;
    // The code the last "Histórico não cadastrado." was about.
    std::string historicoAvisado_;
    // The adjustment code of the history looked up last; none while the form shows the row.
    std::optional<std::string> ajusteDoHistorico_;
};

extern TF_ApuracaoICMSInserirCadHistorico *F_ApuracaoICMSInserirCadHistorico;

// The additional information of one entry, a row of the entry form's Q_Adicional.
class TF_ApuracaoICMSInserirInfoAdicional : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoICMSInserirInfoAdicional(TF_ApuracaoICMSInserirCadHistorico &AOwner);

    TF_ApuracaoICMSInserirCadHistorico &Lancamento;
    db::DataSource &DS_Adicional;
    ui::DBEdit *DBEDocArrecadacao = nullptr;
    ui::DBEdit *DBENumeroProcesso = nullptr;
    db::Query &Q_Origem;
    db::DataSource &DS_Origem;
    ui::DBLookupComboBox *RxDBCOrigem = nullptr;
    ui::DBMemo *DBMDesc = nullptr;
    ui::DBMemo *DBMComplementar = nullptr;

    void B_GravaClick() override;
};

extern TF_ApuracaoICMSInserirInfoAdicional *F_ApuracaoICMSInserirInfoAdicional;

} // namespace apuracao
