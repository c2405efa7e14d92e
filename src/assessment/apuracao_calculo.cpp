// "&Apurar" of the detail form: the database packages compute the period step by step, each
// step stamping the assessment, all in one transaction; the module writes the IPI row.
#include "assessment/apuracao_detalhe.h"

#include "assessment/apuracao_icms_ipi.h"
#include "assessment/passo_apuracao.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "platform/db/datetime.h"
#include "ui/application.h"
#include "ui/dialogs.h"

namespace apuracao {

namespace {

// Only whether a row comes back matters to the caller, which then chooses between the UPDATE and
// the INSERT below.
const char *const kSqlProcuraApuracaoIPI =
    "SELECT * FROM KORVA_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = :ID_APURACAO_IPI AND CODIGO_EMPRESA = :CODIGO_EMPRESA";

// The parameters carry the same names as those of the INSERT, so GravaValoresApuracaoIPI can fill
// either statement. A column added to one must be added to the other and given a value there.
const char *const kSqlAtualizaApuracaoIPI = R"(UPDATE KORVA_FIS.APURACAO_IPI
   SET CODIGO_EMPRESA = :CODIGO_EMPRESA,
       ESTORNO_CREDITO = :ESTORNO_CREDITO,
       ESTORNO_DEBITO = :ESTORNO_DEBITO,
       SALDO_CREDOR_PERIODO_ANTERIOR = :SALDO_CREDOR_PERIODO_ANTERIOR,
       DEDUCAO = :DEDUCAO,
       IMPOSTO_RECOLHER = :IMPOSTO_RECOLHER,
       SALDO_CREDOR_TRANSPORTAR = :SALDO_CREDOR_TRANSPORTAR,
       VALOR_SAIDA = :VALOR_SAIDA,
       VALOR_ENTRADA = :VALOR_ENTRADA,
       SALDO_DEVEDOR = :SALDO_DEVEDOR,
       TOTAL_DEBITO = :TOTAL_DEBITO,
       TOTAL_CREDITO = :TOTAL_CREDITO,
       ANO = :ANO,
       MES = :MES,
       DATA_INICIAL = :DATA_INICIAL,
       DATA_FINAL = :DATA_FINAL,
       TIPO_ESCRITURACAO = :TIPO_ESCRITURACAO,
       ATIVIDADE_PREPONDERANTE = :ATIVIDADE_PREPONDERANTE,
       NOME_CONTADOR = :NOME_CONTADOR,
       CPF_CONTADOR = :CPF_CONTADOR,
       CRC_CONTADOR = :CRC_CONTADOR,
       ID_ENTIDADE_ESCRITORIO = :ID_ENTIDADE_ESCRITORIO,
       USUARIO_APURACAO = :USUARIO_APURACAO,
       DATA_APURACAO = :DATA_APURACAO,
       USUARIO_FECHAMENTO = :USUARIO_FECHAMENTO,
       DATA_FECHAMENTO = :DATA_FECHAMENTO
 WHERE ID_APURACAO_IPI = :ID_APURACAO_IPI
   AND CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// The values follow the order of the column list, so a new column must be put at the same place in
// both lists.
const char *const kSqlInsereApuracaoIPI = R"(INSERT INTO KORVA_FIS.APURACAO_IPI
      (ID_APURACAO_IPI, CODIGO_EMPRESA, ESTORNO_CREDITO, ESTORNO_DEBITO,
       SALDO_CREDOR_PERIODO_ANTERIOR, DEDUCAO, IMPOSTO_RECOLHER, SALDO_CREDOR_TRANSPORTAR,
       VALOR_SAIDA, VALOR_ENTRADA, SALDO_DEVEDOR, TOTAL_DEBITO, TOTAL_CREDITO, ANO, MES,
       DATA_INICIAL, DATA_FINAL, TIPO_ESCRITURACAO, ATIVIDADE_PREPONDERANTE, NOME_CONTADOR,
       CPF_CONTADOR, CRC_CONTADOR, ID_ENTIDADE_ESCRITORIO, USUARIO_APURACAO, DATA_APURACAO,
       USUARIO_FECHAMENTO, DATA_FECHAMENTO)
VALUES (:ID_APURACAO_IPI, :CODIGO_EMPRESA, :ESTORNO_CREDITO, :ESTORNO_DEBITO,
       :SALDO_CREDOR_PERIODO_ANTERIOR, :DEDUCAO, :IMPOSTO_RECOLHER, :SALDO_CREDOR_TRANSPORTAR,
       :VALOR_SAIDA, :VALOR_ENTRADA, :SALDO_DEVEDOR, :TOTAL_DEBITO, :TOTAL_CREDITO, :ANO, :MES,
       :DATA_INICIAL, :DATA_FINAL, :TIPO_ESCRITURACAO, :ATIVIDADE_PREPONDERANTE, :NOME_CONTADOR,
       :CPF_CONTADOR, :CRC_CONTADOR, :ID_ENTIDADE_ESCRITORIO, :USUARIO_APURACAO, :DATA_APURACAO,
       :USUARIO_FECHAMENTO, :DATA_FECHAMENTO))";

// Incoming documents of the assessment's own company with a DIFAL adjustment ("..70...") and
// the company's DIFAL payment parameters.
const char *const kSqlQ_DiferencialAliquota = R"(SELECT P.CODIGO_RECEITA_DIFAL,
       P.ID_TABELA_OBRIGACAO_DIFAL,
       SUM(TRUNC(NVL(NE.VALOR_ICMS_DIFERENCIAL, 0), 2)) VALOR_ICMS_DIFERENCIAL
  FROM KORVA_FIS.APURACAO_ICMS A
  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
  JOIN KORVA_FIS.V_NOTA_ENTRADA_ICMS NE ON NE.CODIGO_EMPRESA = E.CODIGO_EMPRESA
  LEFT JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = NE.CATEGORIA
  LEFT JOIN KORVA_FIS.PARAMETRO_LIVROS P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA
  LEFT JOIN KORVA_FIS.TABELA_OBRIGACAO_ICMS T
    ON T.ID_TABELA_OBRIGACAO_ICMS = P.ID_TABELA_OBRIGACAO_DIFAL
 WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms
   AND TRUNC(NE.DATA_SAIDA_ENTRADA) BETWEEN A.DATA_INICIAL AND A.DATA_FINAL
   AND E.GERAR_REGISTRO_C197 = 1
   AND NE.COD_SIT NOT IN ('02', '03', '04', '05')
   AND NE.DIFERENCIAL_ALIQUOTA_ICMS > 0
   AND NVL(NE.COD_AJUSTE_DIFAL, C.CODIGO_AJUSTE_DIF_ALIQUOTA) IS NOT NULL
   AND TRIM(SUBSTR(NVL(NE.COD_AJUSTE_DIFAL, C.CODIGO_AJUSTE_DIF_ALIQUOTA), 3, 1)) = '7'
   AND SUBSTR(NVL(NE.COD_AJUSTE_DIFAL, C.CODIGO_AJUSTE_DIF_ALIQUOTA), 4, 1) = '0'
 GROUP BY P.CODIGO_RECEITA_DIFAL, P.ID_TABELA_OBRIGACAO_DIFAL)";

const char *const kMensagemReabrir =
    "Atenção! Para Apurar o ICMS é necessario reabrir a Apuração! Por favor, verifique! ";

// Reads the rows again with the parameters already bound. It is used after a step, because an open
// query still shows what it fetched before the step ran.
void reabre(db::Query &q) {
    q.close();
    q.open();
}

// An empty text stores null.
void textoOuNulo(db::Param &p, const db::Field &f) {
    // The type is set before the value, so that the parameter keeps the type Text even when it is
    // cleared and sent as null.
    const std::string t = f.isNull() ? std::string() : f.asString();
    p.setDataType(db::DataType::Text);
    if (t.empty())
        p.clear();
    else
        p.setAsString(t);
}

// Builds the five arguments that the period steps have in common. The names of the company and end
// date arguments are passed in because the procedures differ: most use codigo_empresa and
// p_data_fim, but gerar_apuracao_icms uses p_codigo_empresa and p_data_final. The callers add
// their extra arguments at the end.
std::vector<ArgumentoBloco> ArgumentosPeriodo(const char *empresa, long long codigo_empresa,
                                              long long idApuracao, long long idParcial,
                                              db::DateTime inicio, db::DateTime fim,
                                              const char *fimNome) {
    return {{empresa, db::Value(codigo_empresa)},
            {"p_data_inicio", db::Value(inicio), true},
            {fimNome, db::Value(fim), true},
            {"p_id_apuracao_icms", db::Value(idApuracao)},
            {"p_id_apuracao_parcial", db::Value(idParcial)}};
}

} // namespace

// Gives the statement to code outside this file's unnamed namespace. Whoever uses it must bind the
// two keys and call GravaValoresApuracaoIPI for the rest.
const char *SqlInsereApuracaoIPI() {
    return kSqlInsereApuracaoIPI;
}

// Takes the same parameters as the INSERT, with the two keys also used in its WHERE clause.
const char *SqlAtualizaApuracaoIPI() {
    return kSqlAtualizaApuracaoIPI;
}

// MainTable may still be null when a step saves, so it is pointed at the list's dataset before
// Grava is called.
void TF_ApuracaoIcmsIPIDetalhe::GravaRegistro() {
    if (!MainTable)
        MainTable = &Lista.MainTable;
    Grava();
}

// Every step that calls a database package goes through here, so the way the record is saved
// around a step is settled in one place.
void TF_ApuracaoIcmsIPIDetalhe::PassoApuracao(db::Query &bloco) {
    ExecutaPassoApuracao(
        Lista.MainTable, [this] { GravaRegistro(); }, bloco);
}

// Runs the whole computation for the record being edited, then refreshes what the form shows. A
// closed assessment is refused before anything is touched. If the record is not being edited, the
// computation is skipped and only the refresh at the end takes place.
void TF_ApuracaoIcmsIPIDetalhe::btnApurarClick() {
    db::Query &m = Lista.MainTable;
    if (!Campo("DATA_FECHAMENTO").isNull()) {
        ui::messageBox(kMensagemReabrir, ui::MessageKind::Information);
        ui::silentAbort();
    }
    if (Editando(m)) {
        if (!MainTable)
            MainTable = &m;
        // The id is read once, before the saves, and the same value goes to all the steps.
        const long long id = Campo("ID_APURACAO_ICMS").asInteger();
        // All the steps or none: a month half computed would close with wrong totals.
        try {
            // The helper receives the save without commit as well as the steps. A commit inside
            // them would make the earlier steps permanent and leave nothing to roll back if a
            // later one failed.
            ExecutaApuracaoInteira(
                m, [this] { GravaSemCommit(); },
                [&] {
                    // Year and month come from the start date: a period that starts on 1 March
                    // 2019 gives ANO 2019 and MES 3. They are saved before the first step, and
                    // GravaValoresApuracaoIPI later copies them to the IPI row.
                    const db::dates::Parts p =
                        db::dates::decode(Campo("DATA_INICIAL").asDateTime());
                    Campo("ANO").setAsInteger(p.year);
                    Campo("MES").setAsInteger(p.month);
                    GravaSemCommit();
                    const long long empresa = Campo("CODIGO_EMPRESA").asInteger();
                    const db::DateTime inicio = Campo("DATA_INICIAL").asDateTime();
                    const db::DateTime fim = Campo("DATA_FINAL").asDateTime();
                    // The order carries data. The FEEF step reopens QryResumo, and the IPI row is
                    // then written from that query's totals. The ICMS step comes last and reopens
                    // QryResumo once more, so the form ends up with the final figures. The 0
                    // stands in the partial assessment's place: this is the computation of the
                    // whole period.
                    GerarApuracaoIcmsFeef(empresa, id, 0, inicio, fim);
                    GerarApuracaoFundersul(empresa, id, 0, inicio, fim);
                    // The due date is read as an argument, before the step closes and reopens the
                    // query that holds it. Read any later, it would be the reloaded value and not
                    // the one on the form.
                    GerarApuracaoFundeinfra(empresa, id, 0, inicio, fim, VencimentoFundeinfra());
                    GravaAtualizaApuracaoIPI(id, common::DataHoraServidor());
                    GerarApuracaoIcmsST(id);
                    GerarApuracaoDIFAL(id);
                    GerarApuracaoICMS(empresa, id, 0, inicio, fim);
                });
        } catch (...) {
            // The summaries are put right first and the error then goes on to the caller, so the
            // user sees both the old figures and the reason.
            MostraApuracaoDesfeita();
            throw;
        }
        // Runs only after a complete computation. It can warn, but it changes no data and does not
        // undo the result.
        VerificaParametrosDifal();

        // The saves made along the way may have taken the record out of edit mode; the form goes
        // on with it being edited.
        if (!Editando(m))
            m.edit();
        if (id != 0) {
            AtualizaBotoesApuracao();
            // The parameters are bound again from the record instead of just reopening, so the
            // summary follows the record's current dates, company and id.
            QryResumo.close();
            QryResumo.paramByName("DATA_INICIAL").setAsDate(Campo("DATA_INICIAL").asDateTime());
            QryResumo.paramByName("DATA_FINAL").setAsDate(Campo("DATA_FINAL").asDateTime());
            QryResumo.paramByName("CODIGO_EMPRESA").setAsFloat(Campo("CODIGO_EMPRESA").asFloat());
            QryResumo.paramByName("ID_APURACAO").setAsFloat(Campo("ID_APURACAO_ICMS").asFloat());
            QryResumo.open();
        }
    }
    // Pending events are handled before and after the repaint, so the form is drawn up to date
    // before the queries below go into edit mode.
    ui::Application::instance().processMessages();
    repaint();
    ui::Application::instance().processMessages();
    // The reopened summaries are back in browse mode, so those that have a row are put into edit
    // mode again. Closed and empty ones are skipped, since they have no row to edit.
    for (db::Query *q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul})
        if (q->active() && !q->isEmpty())
            q->edit();
    MostraResumosEstado();
    ExibePeriodoInconsistente();
}

// The summaries read what the rolled-back steps wrote: they show the month as it stands again.
void TF_ApuracaoIcmsIPIDetalhe::MostraApuracaoDesfeita() noexcept {
    // Called while another exception is being handled. An error from the reopening must not leave
    // this function: it would hide the first one, and out of a noexcept function it would end the
    // program.
    try {
        if (QryResumo.active())
            reabre(QryResumo);
        ReabreResumosEstado();
    } catch (...) {
        // The computation's own error is the one to report.
    }
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaBotoesApuracao() {
    // One answer sets all the buttons and menu items, so the two ways to the same action cannot
    // disagree. The caption of btnReabrir is worked out afresh at the same time.
    const bool aberta = ApuracaoFechada(Campo("ID_APURACAO_ICMS").asInteger());
    for (QWidget *w :
         std::initializer_list<QWidget *>{btnApurar, B_IncluiApuracaoParcial,
                                          B_ModificaApuracaoParcial, B_ExcluiApuracaoParcial})
        w->setEnabled(aberta);
    for (ui::MenuItem *i : {Adiciona1, Modifica1, Exclui1})
        i->setEnabled(aberta);
    btnReabrir->setCaption(ReabrirOuFechar());
}

// Returns no date when the summary is closed, empty or has a null due date. The step then sends a
// null to the package.
std::optional<db::DateTime> TF_ApuracaoIcmsIPIDetalhe::VencimentoFundeinfra() {
    if (!Q_ResumoFundeinfra.active() || Q_ResumoFundeinfra.isEmpty())
        return std::nullopt;
    const db::Value v = Q_ResumoFundeinfra.fieldByName("DATA_VENCIMENTO").value();
    if (v.isNull())
        return std::nullopt;
    // The column may arrive as a date or as text. A date is used as it is; text is parsed, and the
    // result is itself optional, so this path can also end with no date.
    if (v.isDateTime())
        return v.toDateTime();
    return db::dates::parse(v.toString());
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoIcmsFeef(long long codigo_empresa,
                                                      long long idCodigoApuracaoICMS,
                                                      long long idCodigoApuracaoParcial,
                                                      db::DateTime DataInicial,
                                                      db::DateTime DataFinal) {
    db::Query bloco("Data_Base");
    // The company and end date names given here are those of this procedure. The same pair is used
    // for the Fundersul and Fundeinfra steps.
    auto args = ArgumentosPeriodo("codigo_empresa", codigo_empresa, idCodigoApuracaoICMS,
                                  idCodigoApuracaoParcial, DataInicial, DataFinal, "p_data_fim");
    args.push_back({"p_consolidar_empresa_cnpj", db::Value(1)});
    MontaBlocoProcedimento(bloco, "korva_fis.pkg_apuracao_icms.apurar_feef", args);
    PassoApuracao(bloco);
    // This reopening also serves the IPI step, which reads its totals from QryResumo.
    reabre(QryResumo);
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoFundersul(long long codigo_empresa,
                                                       long long idCodigoApuracaoICMS,
                                                       long long idCodigoApuracaoParcial,
                                                       db::DateTime DataInicial,
                                                       db::DateTime DataFinal) {
    // Periods that start before this day are left out altogether; one that starts on the day
    // itself is computed, because the comparison is strict. On the early return the summary, its
    // grid and its tab stay as they were. Only the day numbers are compared.
    if (DataInicial.days < db::dates::parse("01/03/2019")->days)
        return;
    db::Query bloco("Data_Base");
    auto args = ArgumentosPeriodo("codigo_empresa", codigo_empresa, idCodigoApuracaoICMS,
                                  idCodigoApuracaoParcial, DataInicial, DataFinal, "p_data_fim");
    args.push_back({"p_consolidar_empresa_cnpj", db::Value(1)});
    MontaBlocoProcedimento(bloco, "korva_fis.pkg_apuracao_icms.apurar_fundersul", args);
    PassoApuracao(bloco);
    // The grid is refreshed and the tab is shown or hidden only after the query has been read
    // again, as both depend on its new rows.
    reabre(Q_ResumoFundersul);
    DBCtrlGrid2->refresh();
    tabFundersul->setTabVisible(!Q_ResumoFundersul.isEmpty());
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoFundeinfra(
    long long codigo_empresa, long long idCodigoApuracaoICMS, long long idCodigoApuracaoParcial,
    db::DateTime DataInicial, db::DateTime DataFinal, std::optional<db::DateTime> DataVencimento) {
    db::Query bloco("Data_Base");
    auto args = ArgumentosPeriodo("codigo_empresa", codigo_empresa, idCodigoApuracaoICMS,
                                  idCodigoApuracaoParcial, DataInicial, DataFinal, "p_data_fim");
    // The argument is always sent. Without a due date its value is null, but it keeps the same
    // third member as the two period dates, which marks them apart from the plain arguments.
    args.push_back(
        {"p_data_vencimento", DataVencimento ? db::Value(*DataVencimento) : db::Value(), true});
    MontaBlocoProcedimento(bloco, "korva_fis.pkg_apuracao_icms.apurar_fundeinfra", args);
    PassoApuracao(bloco);
    // Here the parameters are bound again from the record, where the other steps simply reopen
    // with the old ones. This works even if the query has not been opened for this record before.
    Q_ResumoFundeinfra.close();
    Q_ResumoFundeinfra.paramByName("id_apuracao_icms")
        .setAsInteger(Campo("ID_APURACAO_ICMS").asInteger());
    Q_ResumoFundeinfra.paramByName("codigo_empresa").setAsFloat(Campo("CODIGO_EMPRESA").asFloat());
    Q_ResumoFundeinfra.paramByName("data_inicial").setAsDate(Campo("DATA_INICIAL").asDateTime());
    Q_ResumoFundeinfra.paramByName("data_final").setAsDate(Campo("DATA_FINAL").asDateTime());
    Q_ResumoFundeinfra.open();
    DBCtrlGrid3->refresh();
    // The tab depends on GeraContribuicaoFundeinfra and not on the number of rows, unlike the tabs
    // of the other steps. When it is shown it also becomes the active page.
    const bool mostra = GeraContribuicaoFundeinfra();
    tabFundeinfra->setTabVisible(mostra);
    if (mostra)
        cxPageControl1->setActivePage(tabFundeinfra);
}

// Writes the one IPI row of the assessment, updating it if it exists and inserting it if not, so
// computing the same period twice does not create a second row. QryResumo must be open and fresh,
// since the amounts come from it.
void TF_ApuracaoIcmsIPIDetalhe::GravaAtualizaApuracaoIPI(long long idCodigoApuracao,
                                                         db::DateTime dataApuracao) {
    db::Query procura("Data_Base");
    procura.setSql(kSqlProcuraApuracaoIPI);
    procura.paramByName("ID_APURACAO_IPI").setAsFloat(static_cast<double>(idCodigoApuracao));
    procura.paramByName("CODIGO_EMPRESA").setAsFloat(Campo("CODIGO_EMPRESA").asFloat());
    procura.open();
    // The answer is taken before the query is closed, because closing drops the rows it is based
    // on.
    const bool existe = !procura.isEmpty();
    procura.close();

    db::Query q("Data_Base");
    q.setSql(existe ? SqlAtualizaApuracaoIPI() : SqlInsereApuracaoIPI());
    // The IPI row has the same number as its assessment: the record's ID_APURACAO_ICMS is stored
    // as ID_APURACAO_IPI. The search above uses the argument, which btnApurarClick reads from that
    // same field.
    q.paramByName("ID_APURACAO_IPI").setAsFloat(Campo("ID_APURACAO_ICMS").asFloat());
    q.paramByName("CODIGO_EMPRESA").setAsFloat(Campo("CODIGO_EMPRESA").asFloat());
    GravaValoresApuracaoIPI(q, Lista.MainTable, QryResumo, dataApuracao);
    q.execSql();
}

// Fills all the parameters the two IPI statements share, except the two keys, which the caller
// binds. The amounts come from resumo and the period, the accountant and the users come from
// registro, so both must be on the right row. It runs nothing itself.
void GravaValoresApuracaoIPI(db::Query &q, db::Query &registro, db::Query &resumo,
                             db::DateTime dataApuracao) {
    auto campo = [&registro](const char *n) -> db::Field & { return registro.fieldByName(n); };
    // Each pair has the column of the IPI table on the left and the summary's field on the right.
    // The names do not always match: VALOR_SAIDA takes the IPI debit and VALOR_ENTRADA takes the
    // credit. An amount added to the statements needs a pair here.
    for (auto [coluna, origem] :
         {std::pair{"ESTORNO_CREDITO", "ESTORNOS_CREDITO_IPI"},
          std::pair{"ESTORNO_DEBITO", "ESTORNOS_DEBITO_IPI"},
          std::pair{"SALDO_CREDOR_PERIODO_ANTERIOR", "SALDO_CREDOR_IPI"},
          std::pair{"DEDUCAO", "DEDUCAO_IPI"},
          std::pair{"IMPOSTO_RECOLHER", "IMPOSTO_RECOLHER_IPI"},
          std::pair{"SALDO_CREDOR_TRANSPORTAR", "SALDOCR_TRANS_SEGUINTE_IPI"},
          std::pair{"VALOR_SAIDA", "VALOR_IMPOSTO_IPI_DEBITO"},
          std::pair{"VALOR_ENTRADA", "VALOR_IMPOSTO_IPI_CREDITO"},
          std::pair{"SALDO_DEVEDOR", "SALDO_DEVEDOR_IPI"},
          std::pair{"TOTAL_DEBITO", "TOTAL_DEBITO_IMPOSTO_IPI"},
          std::pair{"TOTAL_CREDITO", "TOTAL_CREDITO_IMPOSTO_IPI"}})
        q.paramByName(coluna).setAsFloat(resumo.fieldByName(origem).asFloat());
    // Year and month are copied and not derived again, so the record must already hold them;
    // btnApurarClick sets them before the first step.
    q.paramByName("ANO").setAsInteger(campo("ANO").asInteger());
    q.paramByName("MES").setAsInteger(campo("MES").asInteger());
    q.paramByName("DATA_INICIAL").setAsDateTime(campo("DATA_INICIAL").asDateTime());
    q.paramByName("DATA_FINAL").setAsDateTime(campo("DATA_FINAL").asDateTime());
    q.paramByName("TIPO_ESCRITURACAO").setAsFloat(campo("TIPO_ESCRITURACAO").asFloat());
    q.paramByName("ATIVIDADE_PREPONDERANTE").setAsFloat(campo("ATIVIDADE_PREPONDERANTE").asFloat());
    // ID_ENTIDADE_ESCRITORIO goes along with the texts, so a missing office is stored as null and
    // not as a zero.
    for (const char *c : {"NOME_CONTADOR", "CPF_CONTADOR", "CRC_CONTADOR", "ID_ENTIDADE_ESCRITORIO",
                          "USUARIO_APURACAO", "USUARIO_FECHAMENTO"})
        textoOuNulo(q.paramByName(c), campo(c));
    // The computation date comes from the argument and not from the record. btnApurarClick passes
    // the server's time, so the workstation's clock plays no part.
    q.paramByName("DATA_APURACAO").setAsDate(dataApuracao);
    db::Param &fechamento = q.paramByName("DATA_FECHAMENTO");
    // As with the texts, the type is set first, so an open period sends a null that is still typed
    // as a date and time.
    fechamento.setDataType(db::DataType::DateTime);
    if (campo("DATA_FECHAMENTO").isNull())
        fechamento.clear();
    else
        fechamento.setAsDateTime(campo("DATA_FECHAMENTO").asDateTime());
}

// The package gets only the assessment's id, without company, dates or partial id, and so the
// shared period arguments are not used here.
void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoIcmsST(long long idCodigoApuracao) {
    db::Query bloco("Data_Base");
    MontaBlocoProcedimento(bloco, "korva_fis.pkg_apuracao_icms_st.apurar_icms_st",
                           {{"p_id_apuracao_icms", db::Value(idCodigoApuracao)}});
    PassoApuracao(bloco);
    reabre(Q_ResumoIcmsST);
    dcgICMSST->refresh();
    // The tab is there only when the step left at least one row, so a period without ST does not
    // show an empty page.
    tabIcmsSt->setTabVisible(!Q_ResumoIcmsST.isEmpty());
}

// One procedure call feeds two summaries. Both DIFAL and FCP are read again after it, and each tab
// is shown or hidden by its own rows, so a period can have one without the other.
void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoDIFAL(long long idCodigoApuracao) {
    db::Query bloco("Data_Base");
    MontaBlocoProcedimento(bloco, "korva_fis.pkg_apuracao_difal.apurar_difal",
                           {{"p_id_apuracao_icms", db::Value(idCodigoApuracao)}});
    PassoApuracao(bloco);
    reabre(Q_ResumoDIFAL);
    DBCtrlGrid1->refresh();
    tabDifal->setTabVisible(!Q_ResumoDIFAL.isEmpty());
    reabre(Q_ResumoFCP);
    grdFCP->refresh();
    tabFcp->setTabVisible(!Q_ResumoFCP.isEmpty());
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoICMS(long long P_CodigoEmpresa,
                                                  long long P_IdCodigoApuracaoICMS,
                                                  long long P_IdCodigoApuracaoParcial,
                                                  db::DateTime P_DataInicial,
                                                  db::DateTime P_DataFinal) {
    db::Query bloco("Data_Base");
    // This procedure names its company and end date arguments differently from the other period
    // steps, so both names are given here. Copying the pair from another step would send names it
    // is not called with now.
    auto args =
        ArgumentosPeriodo("p_codigo_empresa", P_CodigoEmpresa, P_IdCodigoApuracaoICMS,
                          P_IdCodigoApuracaoParcial, P_DataInicial, P_DataFinal, "p_data_final");
    args.push_back({"p_consolidar_empresa_cnpj", db::Value(1)});
    MontaBlocoProcedimento(bloco, "korva_fis.pkg_apuracao_icms.gerar_apuracao_icms", args);
    PassoApuracao(bloco);
    // Replaces the figures read after the FEEF step with those left by the last step.
    reabre(QryResumo);
}

// Warns when the period has incoming documents with a DIFAL adjustment but the company's payment
// parameters are incomplete. If the query finds no such document, nothing is said, even if the
// parameters are missing.
void TF_ApuracaoIcmsIPIDetalhe::VerificaParametrosDifal() {
    db::Query q("Data_Base");
    q.setSql(kSqlQ_DiferencialAliquota);
    q.paramByName("id_apuracao_icms").setAsInteger(Campo("ID_APURACAO_ICMS").asInteger());
    q.open();
    if (q.isEmpty())
        return;
    // An obligation id of 0 counts as not informed. For the revenue code, null and empty text are
    // treated alike. A company without a parameter row still appears, because of the LEFT JOIN,
    // with nulls in these columns.
    const bool semObrigacao = q.fieldByName("ID_TABELA_OBRIGACAO_DIFAL").asInteger() == 0;
    const bool semReceita = q.fieldByName("CODIGO_RECEITA_DIFAL").isNull() ||
                            q.fieldByName("CODIGO_RECEITA_DIFAL").asString().empty();
    // Stays null when both values are present, and then no box is shown. The case where both are
    // missing is tested first, so the user gets one message that names the two and not just the
    // first.
    const char *aviso = nullptr;
    if (semObrigacao && semReceita)
        aviso = "Código de Obrigação e Código Receita para o Difal não informados nos Parametros "
                "Livros Fiscais! Por favor verifique!.";
    else if (semObrigacao)
        aviso = "Código de Obrigação para o Difal não informados nos Parametros Livros Fiscais! "
                "Por favor verifique!.";
    else if (semReceita)
        aviso = "Código Receita para o Difal não informados nos Parametros Livros Fiscais! Por "
                "favor verifique!.";
    if (aviso)
        ui::messageBox(aviso, ui::MessageKind::Warning);
}

} // namespace apuracao
