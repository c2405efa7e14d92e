#include "assessment/colunas_apuracao.h"

#include "common/rotinas_banco.h"

namespace apuracao {

const char *const kColunasGravadas[] = {
    "ID_APURACAO_ICMS",
    "CODIGO_EMPRESA",
    "ESTORNO_CREDITO",
    "ESTORNO_DEBITO",
    "SALDO_CREDOR_PERIODO_ANTERIOR",
    "DEDUCAO",
    "IMPOSTO_RECOLHER",
    "SALDO_CREDOR_TRANSPORTAR",
    "VALOR_SAIDA",
    "VALOR_ENTRADA",
    "SALDO_DEVEDOR",
    "TOTAL_DEBITO",
    "TOTAL_CREDITO",
    "ANO",
    "MES",
    "DATA_INICIAL",
    "DATA_FINAL",
    "VALOR_SAIDA_SUBST",
    "VALOR_ENTRADA_SUBST",
    "TIPO",
    "UF",
    "TIPO_ESCRITURACAO",
    "NUMERO_RECIBO_ANTERIOR",
    "ATIVIDADE_PREPONDERANTE",
    "NOME_CONTADOR",
    "CPF_CONTADOR",
    "CRC_CONTADOR",
    "ID_ENTIDADE_ESCRITORIO",
    "USUARIO_APURACAO",
    "DATA_APURACAO",
    "USUARIO_FECHAMENTO",
    "DATA_FECHAMENTO",
    "USUARIO_GERACAO_EFD",
    "DATA_GERACAO_EFD",
    "USUARIO_GERACAO_SINTEGRA",
    "DATA_GERACAO_SINTEGRA",
    "USUARIO_GERACAO_GIA",
    "DATA_GERACAO_GIA",
    "USUARIO_GERACAO_DMA",
    "DATA_GERACAO_DMA",
    "USUARIO_GERACAO_DIME",
    "DATA_GERACAO_DIME",
    "USUARIO_GERACAO_PGVAT",
    "DATA_GERACAO_PGVAT",
    "USUARIO_GERACAO_DIEF",
    "DATA_GERACAO_DIEF",
    "DATA_VENCIMENTO_RECOLHER",
    "CODIGO_RECEITA_EFD",
    "ID_TABELA_OBRIGACAO_ICMS",
    "CODIGO_CONTA_CONTABIL",
    "UTILIZA_DATA_AVERBACAO_1100",
    "GERA_BLOCO_1400",
    "GERA_BLOCO_K",
    "TIPO_DOC_BLOCO_K",
    "BLOCO_K_COMPLETO",
    "EFD_CLAS_ESTAB_IND",
    "CONSIDERA_NOTA_CANCELADA_1100",
    "GERA_REGISTRO_C197",
    "SAIDA_CREDITO_REGISTRO_E110",
    "SAIDA_REGISTRO_E111",
    "DEVOLUCAO_SAIDA_DEBITO_E110",
    "DEVOLUCAO_SAIDA_CREDITO_E110",
    "ID_HISTORICO_ICMS",
    "DEVOLUCAO_SAIDA_E111",
    nullptr,
};

const char *const kColunasDief[] = {
    "TIPO_DECLARACAO_DIEF",   "TIPO_TRIBUTACAO_IMPOSTO_DIEF",
    "TIPO_CONTRIBUINTE_DIEF", "FORMA_TRIBUTACAO_IMPOSTO_DIEF",
    "TROCA_MUNICIPIO_DIEF",   "NOME_CONTADOR_DIEF",
    "CPF_CONTADOR_DIEF",      "CRC_CONTADOR_DIEF",
    "EMAIL_CONTADOR_DIEF",    "TELEFONE_CONTADOR_DIEF",
    "UF_CONTADOR_DIEF",       nullptr,
};

std::string SqlSelectApuracao(const std::string &extras) {
    std::string sql = "SELECT ";
    for (int i = 0; kColunasGravadas[i]; ++i)
        sql += std::string(i ? "       A." : "A.") + kColunasGravadas[i] + ",\n";
    for (int i = 0; kColunasDief[i]; ++i)
        sql += std::string("       A.") + kColunasDief[i] + ",\n";
    return sql + extras;
}

void MontaUpdateApuracao(db::UpdateSql &upd) {
    std::string sets, colunas, valores;
    for (int i = 0; kColunasGravadas[i]; ++i) {
        const std::string c = kColunasGravadas[i];
        const char *sep = i ? ",\n       " : "";
        sets += sep + c + " = :" + c;
        colunas += sep + c;
        valores += sep + (":" + c);
    }
    upd.modifySql().setText("UPDATE KORVA_FIS.APURACAO_ICMS\n   SET " + sets +
                            "\n WHERE ID_APURACAO_ICMS = :OLD_ID_APURACAO_ICMS");
    upd.insertSql().setText("INSERT INTO KORVA_FIS.APURACAO_ICMS\n      (" + colunas +
                            ")\nVALUES (" + valores + ")");
    upd.deleteSql().setText(
        "DELETE FROM KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = :OLD_ID_APURACAO_ICMS");
}

void IniciaApuracaoNova(db::Query &apuracao) {
    auto campo = [&apuracao](const char *n) -> db::Field & { return apuracao.fieldByName(n); };
    campo("ID_APURACAO_ICMS")
        .setValue(db::Value(common::ProximoSequencial("KORVA_FIS.SQ_APURACAO_ICMS")));
    for (const char *n :
         {"VALOR_SAIDA_SUBST", "VALOR_ENTRADA_SUBST", "ESTORNO_CREDITO", "ESTORNO_DEBITO",
          "SALDO_CREDOR_PERIODO_ANTERIOR", "DEDUCAO", "IMPOSTO_RECOLHER",
          "SALDO_CREDOR_TRANSPORTAR", "VALOR_SAIDA", "VALOR_ENTRADA", "TOTAL_DEBITO",
          "TOTAL_CREDITO", "TIPO_ESCRITURACAO", "SALDO_DEVEDOR", "ATIVIDADE_PREPONDERANTE"})
        campo(n).setValue(db::Value(0));
    campo("TIPO").setValue(db::Value("P"));
}

} // namespace apuracao
