#pragma once

#include "assessment/controle_estados.h"

#include "framework/detail_grid5.h"

#include "platform/db/query.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dbgrid.h"

#include <optional>
#include <set>
#include <string>

namespace apuracao {

class TF_ApuracaoIcmsIPI;
class TF_ApuracaoIcmsIPIDetalheApuracaoParcial;

// Deletes what hangs on a partial assessment (titles, entries and their copies in the main
// assessment, IPI, ST and DIFAL rows, the link), in the caller's transaction.
void ExcluiDependentesParcial(long long idParcial, long long idPrincipal);
struct DetalheLancamento;

// The edit form of one assessment: every data-aware control is bound to the list's
// DS_MainTable, so it edits the list's current row. The pages are built by their own files
// (pagina_parametros.cpp, paginas_documentos.cpp, pagina_fechamento.cpp).
class TF_ApuracaoIcmsIPIDetalhe : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoIcmsIPIDetalhe(TF_ApuracaoIcmsIPI &lista);
    ~TF_ApuracaoIcmsIPIDetalhe() override;

    TF_ApuracaoIcmsIPI &Lista;
    db::DataSource &DS_MainTable;

    // Above the pages.
    ui::DBEdit *edtApuracao = nullptr;
    ui::DBDateEdit *dtpDataInicial = nullptr;
    ui::DBDateEdit *dtpDataFinal = nullptr;
    ui::GroupBox *GpB_ApuracaoConsolidada = nullptr;
    ui::Label *lblCnpjConsolidado = nullptr;
    ui::Label *lblEmpresasConsolidadas = nullptr;
    ui::PageControl *PageControl1 = nullptr;
    ui::TabSheet *TbsParametros = nullptr;
    ui::TabSheet *TabSheet2 = nullptr;
    ui::TabSheet *TabSheet3 = nullptr;
    ui::TabSheet *TabApuracaoParcial = nullptr;
    ui::TabSheet *TabSheet4 = nullptr;

    // "Parâmetros".
    ui::DBEdit *DBEdit2 = nullptr; // NOME_CONTADOR
    ui::DBEdit *DBEdit3 = nullptr; // CPF_CONTADOR
    ui::DBEdit *DBEdit4 = nullptr; // CRC_CONTADOR
    ui::DBEdit *edtEscritorioContabilidade = nullptr;
    ui::SpeedButton *b_entidade = nullptr;
    ui::DBText *lblNomeEscritorio = nullptr;
    ui::DBEdit *edtPerfilEfd = nullptr;
    ui::DBEdit *edtVersaoEfd = nullptr;
    ui::DBEdit *edtGeraBloco1010 = nullptr;
    ui::DBCheckBox *chkRegistro1400 = nullptr;
    ui::GroupBox *gbBlocoK = nullptr;
    ui::DBCheckBox *chkGeraBlocoK = nullptr;
    ui::DBRadioGroup *rdgBlocoKCompleto = nullptr;
    ui::DBRadioGroup *rdgTipoDocBlocoK = nullptr;
    ui::SpeedButton *BTN_Informacao = nullptr;
    ui::DBRadioGroup *rgpAtividade = nullptr;
    ui::Panel *pnlClassificacaoEstabelecimento = nullptr;
    ui::DBLookupComboBox *cmbClassificacaoEstabelecimento = nullptr;
    ui::DBRadioGroup *rdgRegistro1100 = nullptr;
    ui::DBCheckBox *chkConsideracao1105_1110 = nullptr;
    ui::DBCheckBox *CK_GeraRegistro_c197 = nullptr;
    ui::DBCheckBox *CK_SaidaCreditoRegistro_e110 = nullptr;
    ui::DBCheckBox *CK_SaidaRegistro_e111 = nullptr;
    ui::DBCheckBox *CK_DevolucaoSaidaDebito_e110 = nullptr;
    ui::DBCheckBox *CK_DevolucaoSaidaCredito_e110 = nullptr;
    ui::DBCheckBox *CK_DevolucaoSaida_e111 = nullptr;
    ui::Label *Label34 = nullptr;
    ui::DBEdit *DBEdt_HistoricoDevolucaoSaida = nullptr;
    ui::SpeedButton *SpB_HistoricoDevolucaoSaida = nullptr;

    // "Débitos", "Créditos", "Apuração Parcial".
    ui::PageControl *pgDebitos = nullptr;
    ui::PageControl *PageControlEntradas = nullptr;
    ui::DBGrid *cxGrid1 = nullptr;
    ui::DBGrid *cxGrid2 = nullptr;
    ui::DBGrid *cxGrid3 = nullptr;
    ui::DBGrid *cxGrid4 = nullptr;
    ui::DBGrid *cxGrid5 = nullptr;
    ui::DBGrid *cxGrid6 = nullptr;
    ui::DBGrid *cxGridApuracaoParcial = nullptr;
    ui::SpeedButton *btnExportaExcel = nullptr;
    ui::SpeedButton *SpeedButton1 = nullptr;
    ui::SpeedButton *SpeedButton2 = nullptr;
    ui::SpeedButton *SpeedButton6 = nullptr;
    ui::SpeedButton *SpeedButton7 = nullptr;
    ui::SpeedButton *SpeedButton8 = nullptr;
    // The review grids' mark and batch buttons (revisao_notas.cpp).
    ui::SpeedButton *b_SelecionarTodosEtqOV = nullptr;
    ui::SpeedButton *b_DesmarcarTodosEtqOv = nullptr;
    ui::SpeedButton *b_InverterSelecaoEtqOV = nullptr;
    ui::SpeedButton *SpeedButton3 = nullptr;
    ui::SpeedButton *SpeedButton4 = nullptr;
    ui::SpeedButton *SpeedButton5 = nullptr;
    ui::SpeedButton *SpdB_CreditoPresumido_Debito = nullptr;
    ui::SpeedButton *SpdB_CreditoPresumido_Credito = nullptr;
    ui::SpeedButton *B_IncluiApuracaoParcial = nullptr;
    ui::SpeedButton *B_ModificaApuracaoParcial = nullptr;
    ui::SpeedButton *B_ExcluiApuracaoParcial = nullptr;

    // "Fechamento".
    ui::Button *btnApurar = nullptr;
    ui::Button *btnImprimirApuracao = nullptr;
    ui::Button *btnReabrir = nullptr;
    ui::Panel *pnlPeriodoInconsistencia = nullptr;
    ui::SpeedButton *btnVisualizarDocInconsistencias = nullptr;
    ui::PageControl *PgcArquivos = nullptr;
    ui::Edit *edtArquivoEfd = nullptr;
    ui::Edit *edtArquivoGia = nullptr;
    ui::Edit *edtArquivoSintegra = nullptr;
    ui::Edit *edtArquivoDime = nullptr;
    ui::Edit *edtArquivoDma = nullptr;
    ui::Edit *edtArquivoPgvat = nullptr;
    ui::Edit *edtArquivoDief = nullptr;
    ui::TabSheet *TbsEFD = nullptr;
    ui::Edit *EdtSalvarEmEFD = nullptr; // edtArquivoEfd
    ui::SpeedButton *b_diretorioEFD = nullptr;
    ui::Button *SpeedButton10 = nullptr;
    // The GIA and Sintegra pages (pagina_declaracoes.cpp; Sintegra's button is its writer's).
    ui::TabSheet *TbsGIA = nullptr, *TbsSintegra = nullptr;
    ui::Edit *EdtSalvarEmGIA = nullptr, *EdtSalvarEmSintegra = nullptr;
    ui::SpeedButton *b_diretorioGIA = nullptr, *b_diretorioSintegra = nullptr;
    ui::Button *b_GerarArquivoGIA = nullptr, *SpeedButton12 = nullptr;
    // The DIME page (pagina_dime.cpp), shown for Santa Catarina.
    ui::TabSheet *tbsDIME = nullptr;
    ui::Edit *EdtSalvarEmDIME = nullptr; // edtArquivoDime
    ui::SpeedButton *b_diretorioDIME = nullptr;
    ui::Button *b_GerarArquivoDIME = nullptr;
    // The DMA and PGVAT pages (pagina_dma_pgvat.cpp).
    ui::TabSheet *tbsDMA = nullptr, *TbsPGVAT = nullptr;
    ui::Edit *EdtSalvarEmDma = nullptr, *EdtSalvarEmPGVAT = nullptr;
    ui::SpeedButton *b_diretorioDMA = nullptr, *b_diretorioPGVAT = nullptr;
    ui::Button *b_GerarArquivoDMA = nullptr, *b_GerarArquivoPGVAT = nullptr;
    // The DIEF page (pagina_dief.cpp).
    ui::TabSheet *tbsDIEF = nullptr;
    ui::Edit *edtSalvarEmDIEF = nullptr;
    ui::SpeedButton *b_DiretorioDIEF = nullptr;
    ui::Button *b_GerarArquivoDIEF = nullptr;
    ui::Panel *Panel12 = nullptr;
    ui::DBLookupComboBox *rcbCodigoObrigacaoIcms = nullptr;
    ui::DBEdit *dbeCodigoReceita = nullptr;
    ui::DBDateEdit *ddeDataVencimentoIcms = nullptr;
    ui::PageControl *cxPageControl1 = nullptr;
    ui::TabSheet *tabIcmsSt = nullptr;
    ui::TabSheet *tabDifal = nullptr;
    ui::TabSheet *tabFcp = nullptr;
    ui::TabSheet *tabFundersul = nullptr;
    ui::TabSheet *tabFundeinfra = nullptr;
    ui::Panel *Panel23 = nullptr;
    ui::Panel *Panel179 = nullptr;
    ui::Panel *pnlFCP = nullptr;
    ui::Panel *Panel263 = nullptr;
    TControlGrid *dcgICMSST = nullptr;
    TControlGrid *DBCtrlGrid1 = nullptr;
    TControlGrid *grdFCP = nullptr;
    TControlGrid *DBCtrlGrid2 = nullptr;
    TControlGrid *DBCtrlGrid3 = nullptr;

    // Datasets.
    db::Query &Q_NotaSaidaICMS;
    db::Query &Q_CFOP_SAIDA;
    db::Query &Q_UF_SAIDA;
    db::Query &Q_NotaEntradaICMS;
    db::Query &Q_CFOP_ENTRADA;
    db::Query &Q_UF_ENTRADA;
    db::Query &Q_ApuracaoParcial;
    db::Query &Q_EFDClassificacaoEstabelecimento;
    db::Query &QryResumo;
    db::Query &Q_ResumoIcmsST;
    db::Query &Q_ResumoDIFAL;
    db::Query &Q_ResumoFCP;
    db::Query &Q_ResumoFundersul;
    db::UpdateSql &upd_ResumoFundersul;
    db::Query &Q_ResumoFundeinfra;
    db::UpdateSql &upd_ResumoFundeinfra;
    db::UpdateSql &upd_ResumosEstado;
    db::UpdateSql Upd_ApuracaoParcial;
    db::UpdateSql &Upd_NotasSaida;
    db::UpdateSql &Upd_NotasEntrada;
    db::Query &Q_TabelaObrigacaoIcms;
    db::DataSource &DS_NotaSaidaICMS;
    db::DataSource &DS_CFOP_SAIDA;
    db::DataSource &DS_UF_SAIDA;
    db::DataSource &DS_NotaEntradaICMS;
    db::DataSource &DS_CFOP_ENTRADA;
    db::DataSource &DS_UF_ENTRADA;
    db::DataSource &DS_ApuracaoParcial;
    db::DataSource &DS_EFDClassificacaoEstabelecimento;
    db::DataSource &DS_QryResumo;
    db::DataSource &DS_TabelaObrigacaoIcms;

    void FormCreate() override;
    void FormShow() override;
    void FormClose(ui::CloseAction &Action) override;
    void B_GravaClick() override;
    void B_NovoClick() override;
    bool DadosAlterados() override;
    // Posts what was typed in the closing page's panels (ICMS ST, DIFAL, FCP, FUNDERSUL); their
    // before-post blocks write it. A save runs it once the record is applied.
    void GravaResumosEstado();
    // Shows the panels' page control when one of its tabs is visible (an empty one would stand
    // as a bare frame).
    void MostraResumosEstado();
    void CarregaTela();
    void ExcluiRegistro(db::Query &MTable);
    void dtpDataInicialEnter();
    void dtpDataInicialExit();
    void DBDateEdit1Exit();
    void b_entidadeClick();
    void edtEscritorioContabilidadeExit();
    std::string ObterNomeEntidade(long long idEntidade);
    void PageControl1Change();
    void TabSheet4Show();
    void rgpAtividadeClick();
    void chkGeraBlocoKClick();
    void rdgBlocoKCompletoClick();
    // The returned-sales history ("Parâmetros").
    void HabilitaHistoricoDevolucao();
    void CK_DevolucaoSaidaDebito_e110Click();
    void CK_DevolucaoSaidaCredito_e110Click();
    void SpB_HistoricoDevolucaoSaidaClick();
    void DBEdt_HistoricoDevolucaoSaidaExit();
    void ExportaGrid(ui::DBGrid &grid);

    // The state tests: the first is true while the assessment is open (both closing columns
    // empty; also for an id without a row), the second reads only the record's closing date.
    bool ApuracaoFechada(long long idApuracao) const;
    bool ApuracaoFechada() const;
    std::string ReabrirOuFechar() const;
    bool GeraContribuicaoFundeinfra() const;
    void AtivaDesativaCampos(const std::string &Tipo, bool ativa);
    void AtualizaListTabelaObrigacao(QComboBox &comBo);
    void ExibePeriodoInconsistente();
    bool ExisteDocumentoInconsistente(const std::string &tipo);
    bool ExisteNotaContingencia();
    void btnVisualizarDocInconsistenciasClick();
    // Starts the writer of the layout code; true when it reports a written file.
    bool GerenciarExportacaoEFD(int idApuracaoIcms, int codigoEmpresa, int geraBloco1010,
                                db::DateTime dataInicial, db::DateTime dataFinal,
                                const std::string &versaoEFD, const std::string &caminhoArquivo);
    void SpeedButton10Click();
    void b_diretorioEFDClick();
    void b_diretorioGIAClick();
    void b_diretorioSintegraClick();
    void SpeedButton12Click(); // pagina_sintegra.cpp
    void b_GerarArquivoGIAClick();
    void MontaPaginaDime(ui::TabSheet &p); // pagina_dime.cpp
    void b_diretorioDIMEClick();
    void b_GerarArquivoDIMEClick();
    void MontaPaginasDmaPgvat(ui::TabSheet &p, const std::string &caption);
    void b_diretorioDMAClick();
    void b_GerarArquivoDMAClick();
    void b_diretorioPGVATClick();
    void b_GerarArquivoPGVATClick();
    // Starts the PGVAT writer of version "01"; true when it reports a written file.
    bool GerenciarExportacaoPGVAT(int idApuracaoIcms, int codigoEmpresa, db::DateTime dataInicial,
                                  db::DateTime dataFinal, const std::string &versaoEFD,
                                  const std::string &caminhoArquivo);
    void b_DiretorioDIEFClick();
    void b_GerarArquivoDIEFClick();
    // What every page of the files does (pagina_declaracoes.cpp): its controls (path, path
    // button, stamp, generate button, named after the page's sigla and the given names); the
    // closed-period and path checks; the save before a writer starts; the stamp of a written
    // file, which stays in the row being edited until its next save (then a silent abort).
    void MontaPaginaArquivo(ui::TabSheet &p, const std::string &sigla, ui::Edit *&caminho,
                            ui::SpeedButton *&diretorio, ui::Button *&gerar,
                            const std::string &nomeGerar, const std::string &captionGerar);
    void ExigePeriodoFechado(const std::string &arquivo);
    void ExigeCaminho(ui::Edit *caminho);
    // The EFD and PGVAT managers' checks: a company above 0 and a path (messages, false).
    bool PedidoDeArquivoValido(int codigoEmpresa, const std::string &caminhoArquivo);
    void SalvaAntesDeGerar();
    void CarimbaGeracao(const std::string &sigla, bool gerado);
    // Opens the save dialog proposing `nome`; a confirmed choice goes into `caminho`.
    void EscolheArquivo(ui::Edit *caminho, const std::string &nome);
    void BTN_InformacaoClick();
    // A "Detalhes" label: saves the record when its list needs it, shows the entry list, then
    // reloads the figure's summary.
    void AbreLancamentos(const DetalheLancamento &d);

    // The document review grids (revisao_notas.cpp). Acao: 0 mark, 1 unmark, 2 invert; Grid:
    // "S" outgoing, "E" incoming.
    void MarcaItensNotas(int Acao, const std::string &Grid);
    void RegrasEdicaoNotas();
    void HistoricoCredPresumidoButtonClick(const std::string &Grid);
    void HistoricoCredPresumidoValidate(const std::string &Grid, ui::CellValidation &v);
    void Q_NotaSaidaICMSAfterOpen();
    void Q_NotaEntradaICMSAfterOpen();
    void Q_NotaSaidaICMSAfterPost();
    void Q_NotaEntradaICMSAfterPost();
    void GravaCreditoPresumidoSaida(const std::string &codAjusteDoc,
                                    const std::string &codAjusteApuracao, double historico,
                                    double idItemNota);
    void GravaCreditoPresumidoEntrada(const std::string &codAjusteDoc,
                                      const std::string &codAjusteApuracao, double historico,
                                      double idItemNota);
    void GravaAjusteDesoneradoSaida(const std::string &codigo, double idItemNota);
    void GravaAjusteDesoneradoEntrada(const std::string &codigo, double idItemNota);
    void BuscaDadosAlterados(double p_idnota, std::string &vCodAjusteDoc,
                             std::string &vCodAjusteApuracao, std::string &vCodAjusteDesoneracao,
                             double &vHistorico, double &vAliquota, double &vValor, double &vBase);
    // Rereads every shown marked row from the item table and unmarks it; `desoneracao` copies
    // the relief code, otherwise the credit columns.
    void AtualizaItensMarcados(const std::string &Grid, bool desoneracao);
    // The printed book of this assessment (livro_apuracao.cpp).
    void btnImprimirApuracaoClick();
    // The presumed-credit batch (credito_presumido_lote.cpp).
    int CarregaItensSelecionados(const std::string &Tipo);
    void SpdB_CreditoPresumido_CreditoClick();
    void SpdB_CreditoPresumido_DebitoClick();
    bool AtualizaCreditoPresumidoManual() const { return vAtualizaCreditoPresumidoManual; }
    ui::DBGrid &GridNotas(const std::string &Grid) const;
    db::Query &QueryNotas(const std::string &Grid) const;

    // Computation of the period (apuracao_calculo.cpp). The partial form calls the FEEF,
    // FUNDEINFRA and ICMS steps with its own id as the partial one; they stamp this record.
    void btnApurarClick();
    void GerarApuracaoIcmsFeef(long long codigo_empresa, long long idCodigoApuracaoICMS,
                               long long idCodigoApuracaoParcial, db::DateTime DataInicial,
                               db::DateTime DataFinal);
    void GerarApuracaoFundersul(long long codigo_empresa, long long idCodigoApuracaoICMS,
                                long long idCodigoApuracaoParcial, db::DateTime DataInicial,
                                db::DateTime DataFinal);
    void GerarApuracaoFundeinfra(long long codigo_empresa, long long idCodigoApuracaoICMS,
                                 long long idCodigoApuracaoParcial, db::DateTime DataInicial,
                                 db::DateTime DataFinal,
                                 std::optional<db::DateTime> DataVencimento);
    void GravaAtualizaApuracaoIPI(long long idCodigoApuracao, db::DateTime dataApuracao);
    void GerarApuracaoIcmsST(long long idCodigoApuracao);
    void GerarApuracaoDIFAL(long long idCodigoApuracao);
    void GerarApuracaoICMS(long long P_CodigoEmpresa, long long P_IdCodigoApuracaoICMS,
                           long long P_IdCodigoApuracaoParcial, db::DateTime P_DataInicial,
                           db::DateTime P_DataFinal);
    void VerificaParametrosDifal();

    // The "Apuração Parcial" page (pagina_parcial.cpp) and the partial form it opens.
    TF_ApuracaoIcmsIPIDetalheApuracaoParcial &ApuracaoParcial();
    void B_IncluiApuracaoParcialClick();
    void B_ModificaApuracaoParcialClick();
    void B_ExcluiApuracaoParcialClick();
    void Q_ApuracaoParcialNewRecord();
    void Q_ApuracaoParcialAfterInsert();
    void Q_ApuracaoParcialBeforePost();
    void Q_ApuracaoParcialAfterPost();
    void Q_ApuracaoParcialBeforeDelete();

    // Closing and reopening (apuracao_fechamento.cpp).
    void btnReabrirClick();
    // The earliest earlier month still open ("03/2016"), none when all are closed.
    std::optional<std::string> ApuracaoAnteriorAberta(db::DateTime dataInicial);
    bool ExisteApuracaoPosterior(db::DateTime dataFinal);
    bool ExisteApuracaoAnteriorDataFechamento();
    // Raises "Operação não permitida!..." when an earlier period was closed after this one was
    // computed.
    void RecusaAnteriorFechadaAposApuracao();
    // Refuses the close of a period whose last computation did not finish, in any process.
    void RecusaApuracaoInacabada();
    void InserirFechamento(db::DataSetState DataSetState);
    // The ST and DIFAL totals written back to each state row, inside the closing's transaction.
    void GravaAtualizaApuracaoIcmsST();
    void GravaAtualizaApuracaoDIFAL();

    const std::string &NewDataInicialForTest() const { return NewDataInicial; }

private:
    void GravaRegistro();
    void PassoApuracao(db::Query &bloco);
    void AtualizaBotoesApuracao();
    void MostraApuracaoDesfeita() noexcept;
    std::optional<db::DateTime> VencimentoFundeinfra();
    void FechaApuracao();
    void ReabreApuracao();
    void FechaParciais();
    void AtualizaAposFechamento();
    void HabilitaParametrosFechamento(bool aberta);
    void MontaPaginaApuracaoParcial();
    void MontaCabecalho(QWidget &pai);
    void MontaPaginaParametros();
    void MontaPaginasDocumentos();
    void MontaColunasNotas(ui::DBGrid &g, bool entrada);
    void LigaRevisaoNotas();
    void AposGravarNota(const std::string &Grid);
    void ExecutaLoteCreditoPresumido(const std::string &Tipo);
    void MontaPaginaFechamento();
    void MontaPaginaEfd(ui::TabSheet &p);
    void MontaPaginasDeclaracoes(ui::TabSheet &p, const std::string &caption);
    void MontaPaginaDief(ui::TabSheet &p);
    void ValidaOrdensProducao();
    void ValidaEmailContador();
    void PreparaResumos();
    void ReabreNotas();
    // Opens a review grid's items of the period when they are pending.
    void AbreNotas(db::Query &q) const;
    // The review grids whose items are not read since the period was loaded.
    mutable std::set<db::Query *> notasPendentes_;
    void AbreResumos();
    bool resumosPendentes_ = false;
    // Reads the period's summary when it is pending.
    void AbreResumo();
    bool resumoPendente_ = false;
    void ReabreResumosEstado();
    db::Field &Campo(const char *nome) const;
    bool Inserindo() const;

    std::string NewDataInicial;
    std::string OldDataInicial;
    bool vAtualizaCreditoPresumidoManual = false;
    TF_ApuracaoIcmsIPIDetalheApuracaoParcial *ApuracaoParcial_ = nullptr;
};

} // namespace apuracao
