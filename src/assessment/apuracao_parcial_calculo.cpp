// "&Apurar" of the partial form: the detail form's FEEF, FUNDEINFRA and ICMS steps with the
// partial's id, the partial's IPI row and its ST and DIFAL steps, the payment checks, and the
// totals copied last.
#include "assessment/apuracao_parcial.h"

#include "assessment/apuracao_detalhe.h"
#include "assessment/apuracao_icms_ipi.h"
#include "assessment/passo_apuracao.h"

#include "common/rotinas_banco.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <ctime>

namespace apuracao {

namespace {

const char *const kSqlProcuraApuracaoIPI =
    "SELECT * FROM KORVA_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = :ID_APURACAO_IPI AND CODIGO_EMPRESA = :CODIGO_EMPRESA";

const char *const kSqlTotaisIcmsSTParcial = R"(BEGIN
  UPDATE korva_fis.apuracao_icms_st
     SET total_debito = :total_debito, outro_debito = :outro_debito,
         total_credito = :total_credito, outro_credito = :outro_credito,
         estorno_credito = :estorno_credito, estorno_debito = :estorno_debito,
         saldo_devedor = :saldo_devedor, imposto_recolher = :imposto_recolher,
         saldo_credor_transportar = :saldo_credor_transportar, deducao = :deducao
   WHERE id_apuracao_icms_st = :id_apuracao_icms_st;
  commit;
END;)";

const char *const kSqlTotaisDIFALParcial = R"(BEGIN
  UPDATE korva_fis.apuracao_difal
     SET total_debito = :total_debito, outro_debito = :outro_debito,
         total_credito = :total_credito, outro_credito = :outro_credito,
         estorno_credito = :estorno_credito, estorno_debito = :estorno_debito,
         saldo_devedor = :saldo_devedor, imposto_recolher = :imposto_recolher,
         saldo_credor_transportar = :saldo_credor_transportar, deducao = :deducao,
         valor_devolucao_difal = :valor_devolucao_difal,
         id_tabela_obrigacao_icms = :id_tabela_obrigacao_icms,
         codigo_receita_efd = :codigo_receita_efd,
         data_vencimento_recolher = :data_vencimento_recolher
   WHERE id_apuracao_difal = :id_apuracao_difal;
  commit;
END;)";

db::DateTime hojeLocal() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return db::dates::encode(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

} // namespace

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::btnApurarClick() {
    db::Query &p = Registro();
    db::Query &m = Detalhe.Lista.MainTable;
    if (!Campo("DATA_FECHAMENTO").isNull()) {
        ui::messageBox("Atenção! Para Apurar o ICMS é necessário reabrir a Apuração! Por favor, "
                       "verifique! ",
                       ui::MessageKind::Information);
        ui::silentAbort();
    }
    for (db::Query *q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL})
        if (q->active() && !q->isEmpty() && Editando(*q))
            q->post();
    const long long id = Campo("ID_APURACAO_ICMS").asInteger();
    if (Editando(p)) {
        auto anoMes = [&] {
            const db::dates::Parts d = db::dates::decode(Campo("DATA_INICIAL").asDateTime());
            Campo("ANO").setAsInteger(d.year);
            Campo("MES").setAsInteger(d.month);
        };
        anoMes();
        Grava();
        p.edit();
        const long long empresa = m.fieldByName("CODIGO_EMPRESA").asInteger();
        const long long principal = m.fieldByName("ID_APURACAO_ICMS").asInteger();
        const db::DateTime inicio = Campo("DATA_INICIAL").asDateTime();
        const db::DateTime fim = Campo("DATA_FINAL").asDateTime();
        Detalhe.GerarApuracaoIcmsFeef(empresa, principal, id, inicio, fim);
        const db::Value digitado = Campo("DATA_VENCIMENTO_RECOLHER").value();
        const db::DateTime vencimento = !digitado.isNull() && digitado.toFloat() > 0
                                            ? db::dates::truncDay(digitado.toDateTime())
                                            : hojeLocal();
        Detalhe.GerarApuracaoFundeinfra(empresa, principal, id, inicio, fim, vencimento);
        Detalhe.GerarApuracaoICMS(empresa, principal, id, inicio, fim);
        if (!Editando(p))
            p.edit();
        GravaAtualizaApuracaoIPIParcial(id, common::DataHoraServidor());
        GerarApuracaoIcmsSTParcial(id);
        GerarApuracaoDIFALParcial(id);
        if (!Editando(p))
            p.edit();
        AtualizaResumosParcial();
        if (id != 0) {
            btnApurar->setEnabled(Detalhe.ApuracaoFechada(id));
            ReabreResumo();
        }
    }
    ui::Application::instance().processMessages();
    repaint();
    ui::Application::instance().processMessages();

    const db::Value apurada = m.fieldByName("DATA_APURACAO").value();
    if (apurada.isNull() || apurada.toFloat() == 0)
        Detalhe.btnApurar->click();
    Detalhe.RecusaAnteriorFechadaAposApuracao();
    ConferePagamentos(QryResumo, p,
                      {{Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS", "ICMS ST"},
                       {Q_ResumoDIFAL, "IMPOSTO_RECOLHER_DIFAL", "DIFAL"}});

    if (Editando(p)) {
        const db::dates::Parts d = db::dates::decode(Campo("DATA_INICIAL").asDateTime());
        Campo("ANO").setAsInteger(d.year);
        Campo("MES").setAsInteger(d.month);
        if (id != 0) {
            btnApurar->setEnabled(Detalhe.ApuracaoFechada(id));
            CopiaTotaisResumo(p, QryResumo);
        }
        Grava();
        GravaAtualizaApuracaoIPIParcial(id, Campo("DATA_APURACAO").asDateTime());
        GravaAtualizaApuracaoIcmsST();
        GravaAtualizaApuracaoDIFAL();
        p.edit();
    }
    btnApurar->setEnabled(Detalhe.ApuracaoFechada(id));
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::GerarApuracaoIcmsSTParcial(long long idApuracao) {
    if (Editando(Registro())) {
        Grava();
        Registro().edit();
    }
    db::Query bloco("Data_Base");
    MontaBlocoProcedimento(bloco, "korva_fis.pkg_apuracao_icms_st.apurar_icms_st",
                           {{"p_id_apuracao_icms", db::Value(idApuracao)}});
    ExecutaPassoApuracao(
        Registro(), [this] { Grava(); }, bloco);
    Q_ResumoIcmsST.close();
    Q_ResumoIcmsST.open();
    dcgICMSST->refresh();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::GerarApuracaoDIFALParcial(long long idApuracao) {
    if (Editando(Registro())) {
        Grava();
        Registro().edit();
    }
    db::Query bloco("Data_Base");
    MontaBlocoProcedimento(bloco, "korva_fis.pkg_apuracao_difal.apurar_difal",
                           {{"p_id_apuracao_icms", db::Value(idApuracao)}});
    ExecutaPassoApuracao(
        Registro(), [this] { Grava(); }, bloco);
    Q_ResumoDIFAL.close();
    Q_ResumoDIFAL.open();
    dcgDIFAL->refresh();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::GravaAtualizaApuracaoIPIParcial(
    long long idApuracao, db::DateTime dataApuracao) {
    db::Query procura("Data_Base");
    procura.setSql(kSqlProcuraApuracaoIPI);
    procura.paramByName("ID_APURACAO_IPI").setAsFloat(static_cast<double>(idApuracao));
    procura.paramByName("CODIGO_EMPRESA").setAsFloat(Campo("CODIGO_EMPRESA").asFloat());
    procura.open();
    db::Query q("Data_Base");
    q.setSql(procura.isEmpty() ? SqlInsereApuracaoIPI() : SqlAtualizaApuracaoIPI());
    q.paramByName("ID_APURACAO_IPI").setAsFloat(Campo("ID_APURACAO_ICMS").asFloat());
    q.paramByName("CODIGO_EMPRESA").setAsFloat(Campo("CODIGO_EMPRESA").asFloat());
    GravaValoresApuracaoIPI(q, Registro(), QryResumo, dataApuracao);
    q.execSql();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::GravaAtualizaApuracaoIcmsST() {
    GravaTotaisEstados(Q_ResumoIcmsST, kSqlTotaisIcmsSTParcial, "id_apuracao_icms_st", "icms",
                       false);
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::GravaAtualizaApuracaoDIFAL() {
    GravaTotaisEstados(Q_ResumoDIFAL, kSqlTotaisDIFALParcial, "id_apuracao_difal", "difal", true,
                       true);
}

} // namespace apuracao
