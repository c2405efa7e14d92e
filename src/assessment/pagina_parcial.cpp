// The "Apuração Parcial" page of the detail form: the month's partial assessments, their
// defaults, save checks, link rows and the cascade that deletes one.
#include "assessment/apuracao_detalhe.h"

#include "assessment/apuracao_icms_ipi.h"
#include "assessment/apuracao_parcial.h"
#include "assessment/colunas_apuracao.h"
#include "assessment/passo_apuracao.h"

#include "common/rotinas_banco.h"
#include "platform/db/datetime.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace apuracao {

namespace {

#define KORVA_LANCAMENTOS_PARCIAL(tipo, estorno)                                                   \
    "(SELECT NVL(SUM(I.VALOR), 0) FROM KORVA_FIS.APURACAO_ICMS_ITEM I JOIN "                       \
    "KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS WHERE "               \
    "I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS AND H.TIPO = '" tipo                                  \
    "' AND NVL(H.ESTORNO, 0) = " estorno ")"

const std::string kSqlQ_ApuracaoParcial = SqlSelectApuracao(
    "       R.ID_APURACAO_ICMS_PRINCIPAL,\n"
    "       NVL(TRIM(A.UF), ' <Todos>') \"Estado\",\n"
    "       " KORVA_LANCAMENTOS_PARCIAL(
        "D",
        "0") " VALOR_OUTROS_DEBITOS,\n"
             "       " KORVA_LANCAMENTOS_PARCIAL(
                 "C",
                 "0") " VALOR_OUTROS_CREDITOS,\n"
                      "       DECODE(A.TIPO, 'P', 'Operações Próprias', 'S', 'Substituição "
                      "Tributária') DESC_TIPO,\n"
                      "       NVL(A.VALOR_ENTRADA, 0) + " KORVA_LANCAMENTOS_PARCIAL(
                          "C",
                          "0") " + "
                               "NVL(A.ESTORNO_DEBITO, 0) SUBTOTAL_CREDITO\n"
                               "  FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R\n"
                               "  JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = "
                               "R.ID_APURACAO_ICMS_PARCIAL\n"
                               "  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
                               " WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :id_apuracao_icms_principal\n"
                               " ORDER BY A.CODIGO_EMPRESA, A.ANO, A.MES");

#undef KORVA_LANCAMENTOS_PARCIAL

const char *const kSqlSobreposicao = R"(/*PRG# 8794*/
SELECT COUNT(1) TOTAL
  FROM KORVA_FIS.APURACAO_ICMS A
 WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND A.ID_APURACAO_ICMS <> :ID_APURACAO_ICMS
   AND A.TIPO = 'P'
   AND EXISTS (SELECT 1
                 FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R
                WHERE R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS)
   AND (:DATA_INICIAL BETWEEN A.DATA_INICIAL AND A.DATA_FINAL
        OR :DATA_FINAL BETWEEN A.DATA_INICIAL AND A.DATA_FINAL
        OR A.DATA_INICIAL BETWEEN :DATA_INICIAL AND :DATA_FINAL
        OR A.DATA_FINAL BETWEEN :DATA_INICIAL AND :DATA_FINAL))";

const char *const kSqlVinculo = R"(BEGIN
  UPDATE KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS
     SET ID_APURACAO_ICMS_PRINCIPAL = :ID_APURACAO_ICMS_PRINCIPAL
   WHERE ID_APURACAO_ICMS_PARCIAL = :ID_APURACAO_ICMS_PARCIAL;
  IF SQL%NOTFOUND THEN
    INSERT INTO KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS
      (ID_RELACIONAMENTO_APURACAO, ID_APURACAO_ICMS_PARCIAL, ID_APURACAO_ICMS_PRINCIPAL)
    VALUES
      (KORVA_FIS.SQ_RELACIONA_APURACAO_ICMS.NEXTVAL, :ID_APURACAO_ICMS_PARCIAL,
       :ID_APURACAO_ICMS_PRINCIPAL);
  END IF;
  COMMIT;
END;)";

// The entries a partial's deletion removes: its own, and their copies in the main assessment.
#define KORVA_LANCAMENTOS_EXCLUIDOS                                                                \
    "(SELECT L.ID_APURACAO_ICMS_ITEM FROM KORVA_FIS.APURACAO_ICMS_ITEM L WHERE "                   \
    "L.ID_APURACAO_ICMS = :P_ID_APURACAO_PARCIAL UNION SELECT C.ID_APURACAO_ICMS_ITEM FROM "       \
    "KORVA_FIS.APURACAO_ICMS_ITEM C WHERE C.ID_APURACAO_ICMS = :P_ID_APURACAO_ICMS AND "           \
    "C.ORIGEM = 'I' AND C.ID_APURACAO_ICMS_ITEM_PARCIAL IN (SELECT P.ID_APURACAO_ICMS_ITEM FROM "  \
    "KORVA_FIS.APURACAO_ICMS_ITEM P WHERE P.ID_APURACAO_ICMS = :P_ID_APURACAO_PARCIAL AND "        \
    "P.ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL))"

// Besides the payable titles, the copies, the IPI and ST rows and the link, the partial's DIFAL
// rows and every one of its entries go too, with what hangs on the entries: nothing else would
// ever point at them.
const char *const kSqlExcluiParcial = R"(BEGIN
  DELETE FROM KORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR IN (SELECT T.SEQUENCIAL_TITULO_PAGAR FROM KORVA_FIN.TITULO_PAGAR T WHERE T.ID_APURACAO_ICMS = :P_ID_APURACAO_PARCIAL);
  DELETE FROM KORVA_FIN.TITULO_PAGAR WHERE ID_APURACAO_ICMS = :P_ID_APURACAO_PARCIAL;
  DELETE FROM KORVA_FIS.RESSARCIMENTO WHERE ID_APURACAO_ICMS_ITEM IN )" KORVA_LANCAMENTOS_EXCLUIDOS
                                      R"(;
  DELETE FROM KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS WHERE ID_APURACAO_ICMS_ITEM IN )" KORVA_LANCAMENTOS_EXCLUIDOS
                                      R"(;
  DELETE FROM KORVA_FIS.HISTORICO_ICMS_DOC_ITENS WHERE ID_HISTORICO_ICMS_DOC IN (SELECT D.ID_HISTORICO_ICMS_DOC FROM KORVA_FIS.HISTORICO_ICMS_DOC D WHERE D.ID_APURACAO_ICMS_ITEM IN )" KORVA_LANCAMENTOS_EXCLUIDOS
                                      R"();
  DELETE FROM KORVA_FIS.HISTORICO_ICMS_DOC WHERE ID_APURACAO_ICMS_ITEM IN )" KORVA_LANCAMENTOS_EXCLUIDOS
                                      R"(;
  DELETE FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = :P_ID_APURACAO_ICMS AND ORIGEM = 'I' AND ID_APURACAO_ICMS_ITEM_PARCIAL IN (SELECT P.ID_APURACAO_ICMS_ITEM FROM KORVA_FIS.APURACAO_ICMS_ITEM P WHERE P.ID_APURACAO_ICMS = :P_ID_APURACAO_PARCIAL AND P.ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL);
  DELETE FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = :P_ID_APURACAO_PARCIAL;
  DELETE FROM KORVA_FIS.APURACAO_IPI_ITEM WHERE ID_APURACAO_IPI = :P_ID_APURACAO_PARCIAL;
  DELETE FROM KORVA_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = :P_ID_APURACAO_PARCIAL;
  DELETE FROM KORVA_FIS.APURACAO_ICMS_ST_ITEM WHERE ID_APURACAO_ICMS_ST IN (SELECT S.ID_APURACAO_ICMS_ST FROM KORVA_FIS.APURACAO_ICMS_ST S WHERE S.ID_APURACAO_ICMS = :P_ID_APURACAO_PARCIAL);
  DELETE FROM KORVA_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS = :P_ID_APURACAO_PARCIAL;
  DELETE FROM KORVA_FIS.APURACAO_DIFAL_ITEM WHERE ID_APURACAO_DIFAL IN (SELECT D.ID_APURACAO_DIFAL FROM KORVA_FIS.APURACAO_DIFAL D WHERE D.ID_APURACAO_ICMS = :P_ID_APURACAO_PARCIAL);
  DELETE FROM KORVA_FIS.APURACAO_DIFAL WHERE ID_APURACAO_ICMS = :P_ID_APURACAO_PARCIAL;
  DELETE FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS WHERE ID_APURACAO_ICMS_PARCIAL = :P_ID_APURACAO_PARCIAL;
END;)";

#undef KORVA_LANCAMENTOS_EXCLUIDOS

[[noreturn]] void recusa(const char *texto) {
    ui::messageBox(texto, ui::MessageKind::Error);
    ui::silentAbort();
}

} // namespace

void ExcluiDependentesParcial(long long idParcial, long long idPrincipal) {
    db::Query q("Data_Base");
    q.setSql(kSqlExcluiParcial);
    q.paramByName("P_ID_APURACAO_PARCIAL").setAsFloat(static_cast<double>(idParcial));
    q.paramByName("P_ID_APURACAO_ICMS").setAsFloat(static_cast<double>(idPrincipal));
    q.execSql();
}

TF_ApuracaoIcmsIPIDetalheApuracaoParcial &TF_ApuracaoIcmsIPIDetalhe::ApuracaoParcial() {
    return *ApuracaoParcial_;
}

void TF_ApuracaoIcmsIPIDetalhe::MontaPaginaApuracaoParcial() {
    Q_ApuracaoParcial.setSql(kSqlQ_ApuracaoParcial);
    Q_ApuracaoParcial.setCachedUpdates(true);
    MontaUpdateApuracao(Upd_ApuracaoParcial);
    Q_ApuracaoParcial.setUpdateObject(&Upd_ApuracaoParcial);
    Q_ApuracaoParcial.onNewRecord = [this](db::Query &) { Q_ApuracaoParcialNewRecord(); };
    Q_ApuracaoParcial.afterInsert = [this](db::Query &) { Q_ApuracaoParcialAfterInsert(); };
    Q_ApuracaoParcial.beforePost = [this](db::Query &) { Q_ApuracaoParcialBeforePost(); };
    Q_ApuracaoParcial.afterPost = [this](db::Query &) { Q_ApuracaoParcialAfterPost(); };
    Q_ApuracaoParcial.beforeDelete = [this](db::Query &) { Q_ApuracaoParcialBeforeDelete(); };
    Q_ApuracaoParcial.afterOpen = [](db::Query &q) {
        for (const char *c :
             {"ESTORNO_CREDITO", "ESTORNO_DEBITO", "SALDO_CREDOR_PERIODO_ANTERIOR", "DEDUCAO",
              "IMPOSTO_RECOLHER", "SALDO_CREDOR_TRANSPORTAR", "VALOR_SAIDA", "VALOR_ENTRADA",
              "SALDO_DEVEDOR", "TOTAL_DEBITO", "TOTAL_CREDITO", "VALOR_OUTROS_CREDITOS",
              "VALOR_OUTROS_DEBITOS", "SUBTOTAL_CREDITO"})
            q.setFieldDisplayFormat(c, ",0.00");
    };

    auto *lp = new QVBoxLayout(TabApuracaoParcial);
    auto *barra = new QHBoxLayout;
    B_IncluiApuracaoParcial = new ui::SpeedButton(TabApuracaoParcial, "B_IncluiApuracaoParcial",
                                                  "&Inclui", "Incluir apuração parcial");
    B_ModificaApuracaoParcial = new ui::SpeedButton(TabApuracaoParcial, "B_ModificaApuracaoParcial",
                                                    "&Modifica", "Modificar apuração parcial");
    B_ExcluiApuracaoParcial = new ui::SpeedButton(TabApuracaoParcial, "B_ExcluiApuracaoParcial",
                                                  "E&xclui", "Excluir apuração parcial");
    for (ui::SpeedButton *b :
         {B_IncluiApuracaoParcial, B_ModificaApuracaoParcial, B_ExcluiApuracaoParcial})
        barra->addWidget(b);
    barra->addStretch();
    lp->addLayout(barra);
    cxGridApuracaoParcial = new ui::DBGrid(TabApuracaoParcial, "cxGridApuracaoParcial");
    cxGridApuracaoParcial->setDataSource(&DS_ApuracaoParcial);
    cxGridApuracaoParcial->addColumn("ID_APURACAO_ICMS", "Código", 70);
    cxGridApuracaoParcial->addColumn("TIPO", "Tipo", 40);
    cxGridApuracaoParcial->addColumn("DATA_INICIAL", "Data Inicial", 85);
    cxGridApuracaoParcial->addColumn("DATA_FINAL", "Data Final", 85);
    for (auto [campo, titulo, rodape] :
         {std::tuple{"VALOR_SAIDA", "Valor Saída", true},
          std::tuple{"TOTAL_DEBITO", "Total Débito", true},
          std::tuple{"VALOR_ENTRADA", "Valor Entrada", true},
          std::tuple{"TOTAL_CREDITO", "Total Crédito", true},
          std::tuple{"SALDO_DEVEDOR", "Saldo Devedor", true},
          std::tuple{"DEDUCAO", "Dedução", true},
          std::tuple{"IMPOSTO_RECOLHER", "Imposto Recolher", true}}) {
        ui::GridColumn &c = cxGridApuracaoParcial->addColumn(campo, titulo, 105);
        c.setDisplayMask(",0.00");
        if (rodape)
            c.setSummary(ui::SummaryKind::Sum, "#,0.00");
    }
    cxGridApuracaoParcial->addColumn("Estado", "", 70);
    cxGridApuracaoParcial->setFooterVisible(true);
    cxGridApuracaoParcial->setReadOnly(true);
    cxGridApuracaoParcial->onDblClick = [this] { B_ModificaApuracaoParcialClick(); };
    lp->addWidget(cxGridApuracaoParcial, 1);

    B_IncluiApuracaoParcial->onClick = [this] { B_IncluiApuracaoParcialClick(); };
    B_ModificaApuracaoParcial->onClick = [this] { B_ModificaApuracaoParcialClick(); };
    B_ExcluiApuracaoParcial->onClick = [this] { B_ExcluiApuracaoParcialClick(); };
    Adiciona1->onClick = [this] { B_IncluiApuracaoParcialClick(); };
    Modifica1->onClick = [this] { B_ModificaApuracaoParcialClick(); };
    Exclui1->onClick = [this] { B_ExcluiApuracaoParcialClick(); };
    // Created once, owned through Qt's parent chain: it lives as long as this form.
    ApuracaoParcial_ = new TF_ApuracaoIcmsIPIDetalheApuracaoParcial(*this);
}

void TF_ApuracaoIcmsIPIDetalhe::B_IncluiApuracaoParcialClick() {
    ApuracaoParcial().NovoRegistro(Q_ApuracaoParcial);
    QryResumo.close();
    QryResumo.open();
}

void TF_ApuracaoIcmsIPIDetalhe::B_ModificaApuracaoParcialClick() {
    if (!Q_ApuracaoParcial.active() || Q_ApuracaoParcial.isEmpty())
        return;
    ApuracaoParcial().AlteraRegistro(Q_ApuracaoParcial);
    QryResumo.close();
    Q_ApuracaoParcial.close();
    QryResumo.open();
    Q_ApuracaoParcial.paramByName("id_apuracao_icms_principal")
        .setAsFloat(Campo("ID_APURACAO_ICMS").asFloat());
    Q_ApuracaoParcial.open();
}

void TF_ApuracaoIcmsIPIDetalhe::B_ExcluiApuracaoParcialClick() {
    if (!Q_ApuracaoParcial.active() || Q_ApuracaoParcial.isEmpty())
        return;
    ApuracaoParcial().ExcluiRegistro(Q_ApuracaoParcial, true, 0);
    QryResumo.close();
    QryResumo.open();
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ApuracaoParcialNewRecord() {
    auto campo = [this](const char *n) -> db::Field & { return Q_ApuracaoParcial.fieldByName(n); };
    IniciaApuracaoNova(Q_ApuracaoParcial);
    campo("DATA_INICIAL").setValue(Campo("DATA_INICIAL").value());
    campo("DATA_FINAL").setValue(Campo("DATA_FINAL").value());
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ApuracaoParcialAfterInsert() {
    auto campo = [this](const char *n) -> db::Field & { return Q_ApuracaoParcial.fieldByName(n); };
    campo("ID_APURACAO_ICMS_PRINCIPAL").setValue(Campo("ID_APURACAO_ICMS").value());
    for (const char *n :
         {"GERA_BLOCO_1400", "GERA_BLOCO_K", "UTILIZA_DATA_AVERBACAO_1100",
          "ATIVIDADE_PREPONDERANTE", "NOME_CONTADOR", "CPF_CONTADOR", "CRC_CONTADOR"})
        campo(n).setValue(Campo(n).value());
    campo("CODIGO_EMPRESA").setValue(Lista.QryEmpresa.fieldByName("CODIGO_EMPRESA").value());
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ApuracaoParcialBeforePost() {
    db::Query &m = Lista.MainTable;
    if (Editando(m)) {
        GravaRegistro();
        m.edit();
    }
    auto campo = [this](const char *n) -> db::Field & { return Q_ApuracaoParcial.fieldByName(n); };
    const double mi = Campo("DATA_INICIAL").asDateTime().days;
    const double mf = Campo("DATA_FINAL").asDateTime().days;
    const double pi = campo("DATA_INICIAL").asDateTime().days;
    const double pf = campo("DATA_FINAL").asDateTime().days;
    if (mi > pi || mf < pi || mi > pf || mf < pf)
        recusa("Não é permitido informar um período que não esteja dentro do período da "
               "Apuração Principal! Por favor, verifique!");
    if (pi == mi && pf == mf)
        recusa("Não é permitido informar um período parcial que seja igual ao da Apuração "
               "Principal! Por favor, verifique!");
    if (pf < pi)
        recusa("Período Inválido! Data Inicial maior que a Data Final! Por favor, verifique!");
    db::Query q("Data_Base");
    q.setSql(kSqlSobreposicao);
    q.paramByName("CODIGO_EMPRESA").setAsFloat(campo("CODIGO_EMPRESA").asFloat());
    q.paramByName("ID_APURACAO_ICMS").setAsFloat(campo("ID_APURACAO_ICMS").asFloat());
    q.paramByName("DATA_INICIAL").setAsDateTime(campo("DATA_INICIAL").asDateTime());
    q.paramByName("DATA_FINAL").setAsDateTime(campo("DATA_FINAL").asDateTime());
    q.open();
    if (q.fieldByName("TOTAL").asInteger() > 0)
        recusa("Já existe Apuração Parcial para o Período Informado! Por favor, verifique!");
    const db::dates::Parts p = db::dates::decode(campo("DATA_INICIAL").asDateTime());
    campo("ANO").setAsInteger(p.year);
    campo("MES").setAsInteger(p.month);
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ApuracaoParcialAfterPost() {
    Q_ApuracaoParcial.applyUpdates();
    Q_ApuracaoParcial.commitUpdates();
    db::Query q("Data_Base");
    q.setSql(kSqlVinculo);
    q.paramByName("ID_APURACAO_ICMS_PRINCIPAL").setAsFloat(Campo("ID_APURACAO_ICMS").asFloat());
    q.paramByName("ID_APURACAO_ICMS_PARCIAL")
        .setAsFloat(Q_ApuracaoParcial.fieldByName("ID_APURACAO_ICMS").asFloat());
    q.execSql();
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ApuracaoParcialBeforeDelete() {
    ExcluiDependentesParcial(
        Q_ApuracaoParcial.fieldByName("ID_APURACAO_ICMS").asInteger(),
        Q_ApuracaoParcial.fieldByName("ID_APURACAO_ICMS_PRINCIPAL").asInteger());
}

} // namespace apuracao
