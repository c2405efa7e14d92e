// "Fechar"/"Reabrir" of the detail form and the queries that tell the state of an assessment
// and of its neighbours. The closing writes everything in one transaction; the reopening's
// two updates share one too.
#include "assessment/apuracao_detalhe.h"

#include "assessment/apuracao_icms_ipi.h"
#include "assessment/passo_apuracao.h"

#include "common/rotinas_banco.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"

namespace apuracao {

namespace {

// The earlier open months, the earliest first.
const char *const kSqlApuracaoAnteriorAberta = R"(SELECT TO_CHAR(A.DATA_INICIAL, 'MM/YYYY') MES
  FROM KORVA_FIS.APURACAO_ICMS A
 WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND A.TIPO = 'P'
   AND A.ID_APURACAO_ICMS <> :ID_APURACAO_ICMS
   AND A.Data_Final < :Data_Inicial
   AND A.Data_Fechamento IS NULL
 ORDER BY A.DATA_INICIAL)";

const char *const kSqlExisteApuracaoPosterior = R"(SELECT COUNT(1) TOTAL
  FROM KORVA_FIS.APURACAO_ICMS A
 WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND A.TIPO = 'P'
   AND A.ID_APURACAO_ICMS <> :ID_APURACAO_ICMS
   AND A.Data_Inicial > :Data_Final
   AND A.Data_Fechamento IS NOT NULL)";

const char *const kSqlExisteApuracaoAnteriorDataFechamento = R"(SELECT COUNT(1) TOTAL
  FROM KORVA_FIS.APURACAO_ICMS A
 WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND A.TIPO = 'P'
   AND A.ID_APURACAO_ICMS <> :ID_APURACAO_ICMS
   AND A.Data_Final < :p_data_inicial
   AND A.Data_Fechamento > :p_data_apuracao)";

// The totals of one state row, without the commit of their own: the closing commits them with
// the rest.
const char *const kSqlTotaisIcmsST = R"(BEGIN
  UPDATE korva_fis.apuracao_icms_st
     SET total_debito = :total_debito,
         outro_debito = :outro_debito,
         total_credito = :total_credito,
         outro_credito = :outro_credito,
         estorno_credito = :estorno_credito,
         estorno_debito = :estorno_debito,
         saldo_devedor = :saldo_devedor,
         imposto_recolher = :imposto_recolher,
         saldo_credor_transportar = :saldo_credor_transportar,
         deducao = :deducao
   WHERE id_apuracao_icms_st = :id_apuracao_icms_st;
END;)";

const char *const kSqlTotaisDIFAL = R"(BEGIN
  UPDATE korva_fis.apuracao_difal
     SET total_debito = :total_debito,
         outro_debito = :outro_debito,
         total_credito = :total_credito,
         outro_credito = :outro_credito,
         estorno_credito = :estorno_credito,
         estorno_debito = :estorno_debito,
         saldo_devedor = :saldo_devedor,
         imposto_recolher = :imposto_recolher,
         saldo_credor_transportar = :saldo_credor_transportar,
         deducao = :deducao,
         valor_devolucao_difal = :valor_devolucao_difal
   WHERE id_apuracao_difal = :id_apuracao_difal;
END;)";

#define KORVA_PARCIAIS                                                                             \
    "(SELECT R.ID_APURACAO_ICMS_PARCIAL FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE "      \
    "R.ID_APURACAO_ICMS_PRINCIPAL = :ID_APURACAO_ICMS)"

const char *const kSqlFechaParciais =
    "UPDATE korva_fis.apuracao_icms SET data_fechamento = :data_fechamento, "
    "usuario_fechamento = :usuario_fechamento WHERE id_apuracao_icms IN " KORVA_PARCIAIS;
const char *const kSqlFechaParciaisIPI =
    "UPDATE korva_fis.apuracao_ipi SET data_fechamento = :data_fechamento, "
    "usuario_fechamento = :usuario_fechamento WHERE id_apuracao_ipi IN " KORVA_PARCIAIS;

const char *const kSqlReabreApuracao =
    "UPDATE KORVA_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = NULL, DATA_FECHAMENTO = NULL "
    "WHERE ID_APURACAO_ICMS IN (SELECT R.ID_APURACAO_ICMS_PARCIAL FROM "
    "KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE R.ID_APURACAO_ICMS_PRINCIPAL = "
    ":ID_APURACAO_ICMS UNION SELECT :ID_APURACAO_ICMS FROM DUAL)";
const char *const kSqlReabreApuracaoIPI =
    "UPDATE KORVA_FIS.APURACAO_IPI SET USUARIO_FECHAMENTO = NULL, DATA_FECHAMENTO = NULL "
    "WHERE ID_APURACAO_IPI IN (SELECT R.ID_APURACAO_ICMS_PARCIAL FROM "
    "KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE R.ID_APURACAO_ICMS_PRINCIPAL = "
    ":ID_APURACAO_ICMS UNION SELECT :ID_APURACAO_ICMS FROM DUAL)";

#undef KORVA_PARCIAIS

bool conta(const char *sql, const std::function<void(db::Query &)> &liga) {
    db::Query q("Data_Base");
    q.setSql(sql);
    liga(q);
    q.open();
    return q.fieldByName("TOTAL").asInteger() > 0;
}

} // namespace

void TF_ApuracaoIcmsIPIDetalhe::RecusaAnteriorFechadaAposApuracao() {
    if (ExisteApuracaoAnteriorDataFechamento())
        throw db::Error("Operação não permitida! Por favor apure novamente o período pois "
                        "existem lançamentos anteriores fechados após a apuração atual.");
}

void TF_ApuracaoIcmsIPIDetalhe::RecusaApuracaoInacabada() {
    if (ApuracaoInacabada(Campo("ID_APURACAO_ICMS").asInteger()))
        throw db::Error("Operação não permitida! A última apuração do período " +
                        db::dates::formatDate(Campo("DATA_INICIAL").asDateTime()).substr(3) +
                        " não terminou e nada dela foi gravado. Apure o período novamente "
                        "antes de fechá-lo.");
}

void TF_ApuracaoIcmsIPIDetalhe::btnReabrirClick() {
    AbreResumo();
    GravaResumosEstado();
    if (ReabrirOuFechar() == "Fechar")
        FechaApuracao();
    else
        ReabreApuracao();
}

void TF_ApuracaoIcmsIPIDetalhe::FechaApuracao() {
    db::Query &m = Lista.MainTable;
    RecusaApuracaoInacabada();
    if (const auto aberta = ApuracaoAnteriorAberta(Campo("DATA_INICIAL").asDateTime()))
        throw db::Error(
            "Operação não permitida! Existem períodos anteriores em aberto: " + *aberta + ".");
    RecusaAnteriorFechadaAposApuracao();
    ConferePagamentos(QryResumo, m,
                      {{Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS", "ICMS ST"},
                       {Q_ResumoDIFAL, "IMPOSTO_RECOLHER", "DIFAL"},
                       {Q_ResumoFCP, "IMPOSTO_RECOLHER", "FCP"}});
    if (!Editando(m)) {
        AtualizaAposFechamento();
        return;
    }

    ValoresAntes antes(m);
    try {
        const db::dates::Parts p = db::dates::decode(Campo("DATA_INICIAL").asDateTime());
        Campo("ANO").setAsInteger(p.year);
        Campo("MES").setAsInteger(p.month);
        const long long id = Campo("ID_APURACAO_ICMS").asInteger();
        if (id != 0) {
            Campo("DATA_FECHAMENTO").setAsDateTime(common::DataHoraServidor());
            Campo("USUARIO_FECHAMENTO").setAsString(common::UsuarioBanco());
            CopiaTotaisResumo(m, QryResumo);
        }
        if (!MainTable)
            MainTable = &m;
        common::EmTransacao(m.database(), [&] {
            // Under the transaction's lock: no computation began since the check above.
            RecusaApuracaoInacabada();
            GravaSemCommit();
            GravaAtualizaApuracaoIPI(id, Campo("DATA_APURACAO").asDateTime());
            GravaAtualizaApuracaoIcmsST();
            GravaAtualizaApuracaoDIFAL();
            FechaParciais();
        });
        m.commitUpdates();
    } catch (...) {
        antes.restaura();
        throw;
    }
    if (!Editando(m))
        m.edit();
    AtualizaAposFechamento();
}

void TF_ApuracaoIcmsIPIDetalhe::FechaParciais() {
    if (Campo("DATA_FECHAMENTO").isNull())
        return;
    for (const char *sql : {kSqlFechaParciais, kSqlFechaParciaisIPI}) {
        db::Query q("Data_Base");
        q.setSql(sql);
        q.paramByName("data_fechamento").setAsDateTime(Campo("DATA_FECHAMENTO").asDateTime());
        q.paramByName("usuario_fechamento").setAsString(Campo("USUARIO_FECHAMENTO").asString());
        q.paramByName("ID_APURACAO_ICMS").setAsFloat(Campo("ID_APURACAO_ICMS").asFloat());
        q.execSql();
    }
}

void TF_ApuracaoIcmsIPIDetalhe::ReabreApuracao() {
    db::Query &m = Lista.MainTable;
    if (db::dates::decode(Campo("DATA_INICIAL").asDateTime()).year < 2012)
        throw db::Error(
            "Operação não permitida! Só é possível reabrir a apuração apartir do ano de 2012.");
    if (ExisteApuracaoPosterior(Campo("DATA_FINAL").asDateTime()))
        throw db::Error(
            "Operação não permitida! Existem períodos de apuração posterior ao atual já fechados.");
    common::EmTransacao(m.database(), [&] {
        // Under the transaction's lock: the period reopened is the one the form shows.
        m.checkRecord();
        for (const char *sql : {kSqlReabreApuracao, kSqlReabreApuracaoIPI}) {
            db::Query q("Data_Base");
            q.setSql(sql);
            q.paramByName("ID_APURACAO_ICMS").setAsFloat(Campo("ID_APURACAO_ICMS").asFloat());
            q.execSql();
        }
        m.recordSavedHere();
    });
    if (!Editando(m))
        m.edit();
    Campo("DATA_FECHAMENTO").clear();
    Campo("USUARIO_FECHAMENTO").clear();
    AtualizaAposFechamento();
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaAposFechamento() {
    AtualizaBotoesApuracao();
    const bool aberta = ApuracaoFechada(Campo("ID_APURACAO_ICMS").asInteger());
    HabilitaParametrosFechamento(aberta);
    const bool reabrir = btnReabrir->caption() == "Reabrir";
    dtpDataInicial->setReadOnly(reabrir);
    QPalette cor = dtpDataInicial->palette();
    cor.setColor(QPalette::Base, reabrir ? QColor(0xC8, 0xC8, 0xC8) : QColor(Qt::white));
    dtpDataInicial->setPalette(cor);

    const bool fechar = !reabrir;
    auto aPagar = [](db::Query &q, const char *campo) {
        return q.active() && !q.isEmpty() ? q.fieldByName(campo).asFloat() : 0.0;
    };
    AtivaDesativaCampos("ST", aPagar(Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS") > 0 && fechar);
    AtivaDesativaCampos("DIFAL", aPagar(Q_ResumoDIFAL, "IMPOSTO_RECOLHER_DIFAL") > 0 && fechar);
    AtivaDesativaCampos("FCP", aPagar(Q_ResumoFCP, "IMPOSTO_RECOLHER_DIFAL") > 0 && fechar);
    AtivaDesativaCampos("FUNDERSUL", aPagar(Q_ResumoFundersul, "VALOR") > 0 && fechar);
    AtivaDesativaCampos("ICMS", aPagar(QryResumo, "IMPOSTO_RECOLHER_ICMS") > 0 && fechar);
    AtivaDesativaCampos("PARAMETROS", fechar);

    for (QWidget *w :
         std::initializer_list<QWidget *>{B_IncluiApuracaoParcial, B_ExcluiApuracaoParcial})
        w->setEnabled(aberta);
    Adiciona1->setEnabled(aberta);
    Exclui1->setEnabled(aberta);
    const bool blocoK = chkGeraBlocoK->isChecked() && aberta;
    gbBlocoK->setEnabled(blocoK);
    rdgBlocoKCompleto->setEnabled(blocoK);
    rdgTipoDocBlocoK->setEnabled(blocoK);
}

void TF_ApuracaoIcmsIPIDetalhe::HabilitaParametrosFechamento(bool aberta) {
    for (QWidget *w : std::initializer_list<QWidget *>{chkRegistro1400, rdgRegistro1100,
                                                       chkConsideracao1105_1110})
        w->setEnabled(aberta);
    CK_GeraRegistro_c197->setEnabled(chkConsideracao1105_1110->isEnabled());
    for (QWidget *w : std::initializer_list<QWidget *>{
             CK_SaidaCreditoRegistro_e110, CK_SaidaRegistro_e111, CK_DevolucaoSaidaDebito_e110,
             CK_DevolucaoSaidaCredito_e110, CK_DevolucaoSaida_e111})
        w->setEnabled(CK_GeraRegistro_c197->isEnabled());
    HabilitaHistoricoDevolucao();
}

std::optional<std::string>
TF_ApuracaoIcmsIPIDetalhe::ApuracaoAnteriorAberta(db::DateTime dataInicial) {
    db::Query q("Data_Base");
    q.setSql(kSqlApuracaoAnteriorAberta);
    q.paramByName("CODIGO_EMPRESA").setAsFloat(Campo("CODIGO_EMPRESA").asFloat());
    q.paramByName("ID_APURACAO_ICMS").setAsFloat(Campo("ID_APURACAO_ICMS").asFloat());
    q.paramByName("Data_Inicial").setAsDate(dataInicial);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return q.fieldByName("MES").asString();
}

bool TF_ApuracaoIcmsIPIDetalhe::ExisteApuracaoPosterior(db::DateTime dataFinal) {
    return conta(kSqlExisteApuracaoPosterior, [&](db::Query &q) {
        q.paramByName("CODIGO_EMPRESA").setAsFloat(Campo("CODIGO_EMPRESA").asFloat());
        q.paramByName("ID_APURACAO_ICMS").setAsFloat(Campo("ID_APURACAO_ICMS").asFloat());
        q.paramByName("Data_Final").setAsDate(dataFinal);
    });
}

bool TF_ApuracaoIcmsIPIDetalhe::ExisteApuracaoAnteriorDataFechamento() {
    return conta(kSqlExisteApuracaoAnteriorDataFechamento, [&](db::Query &q) {
        q.paramByName("CODIGO_EMPRESA").setAsFloat(Campo("CODIGO_EMPRESA").asFloat());
        q.paramByName("ID_APURACAO_ICMS").setAsFloat(Campo("ID_APURACAO_ICMS").asFloat());
        q.paramByName("p_data_inicial").setAsDateTime(Campo("DATA_INICIAL").asDateTime());
        // Never computed: the zero date, so any earlier period closed at all counts.
        q.paramByName("p_data_apuracao").setAsDateTime(Campo("DATA_APURACAO").asDateTime());
    });
}

void TF_ApuracaoIcmsIPIDetalhe::InserirFechamento(db::DataSetState DataSetState) {
    if (DataSetState == db::DataSetState::Insert)
        Campo("ID_APURACAO_ICMS")
            .setValue(db::Value(common::ProximoSequencial("KORVA_FIS.SQ_APURACAO_ICMS")));
    if (DataSetState != db::DataSetState::Insert && DataSetState != db::DataSetState::Edit)
        return;
    Campo("CODIGO_EMPRESA").setValue(Lista.MainTable.fieldByName("CODIGO_EMPRESA").value());
    CopiaTotaisResumo(Lista.MainTable, QryResumo);
    for (auto [coluna, origem] : {std::pair{"VALOR_SAIDA_SUBST", "VALOR_ICMS_ST_SAIDA"},
                                  std::pair{"VALOR_ENTRADA_SUBST", "VALOR_ICMS_ST_ENTRADA"},
                                  std::pair{"DIFAL_ENTRADA_REMETENTE", "DIFAL_VALOR_ENTR_REM"},
                                  std::pair{"DIFAL_ENTRADA_DESTINATARIO", "DIFAL_VALOR_ENTR_DEST"},
                                  std::pair{"DIFAL_ENTRADA_POBREZA", "DIFAL_VALOR_ENTR_POBREZA"},
                                  std::pair{"DIFAL_SAIDA_REMETENTE", "DIFAL_VALOR_SAIDA_REM"},
                                  std::pair{"DIFAL_SAIDA_DESTINATARIO", "DIFAL_VALOR_SAIDA_DEST"},
                                  std::pair{"DIFAL_SAIDA_POBREZA", "DIFAL_VALOR_SAIDA_POBREZA"}})
        if (db::Field *f = Lista.MainTable.findField(coluna))
            f->setValue(QryResumo.fieldByName(origem).value());
    Campo("USUARIO_APURACAO").setAsString(common::UsuarioBanco());
    Campo("DATA_APURACAO").setAsDateTime(common::DataHoraServidor());
}

void TF_ApuracaoIcmsIPIDetalhe::GravaAtualizaApuracaoIcmsST() {
    GravaTotaisEstados(Q_ResumoIcmsST, kSqlTotaisIcmsST, "id_apuracao_icms_st", "icms", false);
}

void TF_ApuracaoIcmsIPIDetalhe::GravaAtualizaApuracaoDIFAL() {
    GravaTotaisEstados(Q_ResumoDIFAL, kSqlTotaisDIFAL, "id_apuracao_difal", "difal", true);
}

void GravaTotaisEstados(db::Query &resumo, const char *sql, const char *chave,
                        const std::string &tributo, bool devolucao, bool pagamento) {
    resumo.close();
    resumo.open();
    for (resumo.first(); !resumo.eof(); resumo.next()) {
        db::Query q("Data_Base");
        q.setSql(sql);
        auto valor = [&](const std::string &coluna, const std::string &campo) {
            q.paramByName(coluna).setAsFloat(resumo.fieldByName(campo).asFloat());
        };
        valor("total_debito", "total_debito_imposto_" + tributo);
        valor("outro_debito", "outros_debitos_" + tributo);
        valor("total_credito", "total_credito_imposto_" + tributo);
        valor("outro_credito", "outros_credito_" + tributo);
        valor("estorno_credito", "estornos_credito_" + tributo);
        valor("estorno_debito", "estornos_debito_" + tributo);
        valor("saldo_devedor", "saldo_devedor_" + tributo);
        valor("imposto_recolher", "imposto_recolher_" + tributo);
        valor("saldo_credor_transportar", "saldocr_trans_seguinte_" + tributo);
        valor("deducao", "deducao_" + tributo);
        if (devolucao)
            valor("valor_devolucao_difal", "devolucao_difal");
        valor(chave, chave);
        if (pagamento) {
            const db::Value obrigacao = resumo.fieldByName("ID_TABELA_OBRIGACAO_ICMS").value();
            const db::Value receita = resumo.fieldByName("CODIGO_RECEITA_EFD").value();
            const db::Value vencimento = resumo.fieldByName("DATA_VENCIMENTO_RECOLHER").value();
            db::Param &o = q.paramByName("id_tabela_obrigacao_icms");
            o.setDataType(db::DataType::Float);
            obrigacao.isNull() ? o.clear() : o.setAsFloat(obrigacao.toFloat());
            db::Param &r = q.paramByName("codigo_receita_efd");
            r.setDataType(db::DataType::Text);
            receita.isNull() ? r.clear() : r.setAsString(receita.toString());
            db::Param &v = q.paramByName("data_vencimento_recolher");
            v.setDataType(db::DataType::Date);
            if (vencimento.isNull())
                v.clear();
            else
                v.setAsDate(vencimento.isDateTime()
                                ? vencimento.toDateTime()
                                : db::dates::parse(vencimento.toString()).value_or(db::DateTime{}));
        }
        q.execSql();
    }
}

} // namespace apuracao
