#include "declarations/dief_sql.h"

#include "common/sql_grupo_cnpj.h"

#include <vector>

namespace declaracoes::dief {

namespace {

// An account's balance for the previous year: its previous balance in the branches of key 55
// (the head office, 0, through its own call) plus the movement of those branches from
// :DATA_INICIAL to the end of :DATA_FINAL's month. C.CONTA is the account.
#define DIEF_SALDO_ANTERIOR                                                                        \
    "NVL((SELECT SUM(KORVA_FIS.PKG_CONTA_CONTABIL.SALDO_ANTERIOR(C.CONTA, :DATA_INICIAL, "         \
    "F.ID_FILIAL + 1, NULL, NULL, NULL)) FROM (SELECT DISTINCT FI.ID_FILIAL FROM "                 \
    "KORVA_FIS.FILIAL "                                                                            \
    "FI WHERE FI.ID_FILIAL IN (SELECT K.NUMERO FROM KORVA.CLAUSULA_IN K WHERE K.CHAVE = 55)) F), " \
    "0) + CASE WHEN EXISTS (SELECT 1 FROM KORVA.CLAUSULA_IN K WHERE K.CHAVE = 55 AND K.NUMERO = "  \
    "0) THEN KORVA_FIS.PKG_CONTA_CONTABIL.SALDO_ANTERIOR(C.CONTA, :DATA_INICIAL, 1, NULL, NULL, "  \
    "NULL) ELSE 0 END"
#define DIEF_MOVIMENTO                                                                             \
    "NVL((SELECT SUM(NVL(S.TOTAL_DEBITO, 0) - NVL(S.TOTAL_CREDITO, 0)) FROM "                      \
    "KORVA_FIS.SALDO_CONTA "                                                                       \
    "S WHERE S.CODIGO_CONTA_CONTABIL = C.CONTA AND S.DATA >= :DATA_INICIAL AND S.DATA < "          \
    "LAST_DAY(:DATA_FINAL) + 1 AND NVL(S.ID_FILIAL, 0) IN (SELECT K.NUMERO FROM "                  \
    "KORVA.CLAUSULA_IN "                                                                           \
    "K WHERE K.CHAVE = 55)), 0)"
// The accounts of the CNPJ group's plan of one group and classification mapped to a DIEF code
// (mapeamento: the account table, parametros: the code's table), each once per code.
#define DIEF_CONTAS(mapeamento, parametros, id, codigo, grupo, classificacoes)                                                     \
    "SELECT DISTINCT P." codigo                                                                                                    \
    " CODIGO, D.CODIGO_CONTA_CONTABIL CONTA FROM KORVA_FIS.CONTA_CONTABIL CC JOIN KORVA_FIS." mapeamento                           \
    " D ON D.CODIGO_EMPRESA = CC.CODIGO_EMPRESA AND D.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL JOIN KORVA_FIS." parametros \
    " P ON P." id " = D." id " WHERE " SQL_GRUPO_CNPJ(                                                                             \
        "CC.CODIGO_EMPRESA") " AND CC.GRUPO = '" grupo                                                                             \
                             "' AND CC.TIPO_CLASSIFICACAO IN (" classificacoes ")"
#define DIEF_SALDOS(contas)                                                                        \
    "SELECT C.CODIGO, C.CONTA, " DIEF_SALDO_ANTERIOR " SALDO_ANTERIOR, " DIEF_MOVIMENTO            \
    " MOVIMENTO FROM (" contas ") C"
#define DIEF_CONTAS_ESTOQUE                                                                        \
    DIEF_CONTAS("ESTOQUE_CONTAS_DIEF", "PARAMETROS_ESTOQUE_DIEF", "ID_PARAMETROS_ESTOQUE_DIEF",    \
                "CODIGO_ESTOQUE_DIEF", "01", "'A'")

#define DIEF_ENTRADA_NO_PERIODO                                                                    \
    "N.DATA_SAIDA_ENTRADA >= :DATA_INICIAL AND N.DATA_SAIDA_ENTRADA < :DATA_FINAL + 1"
#define DIEF_EMISSAO_NO_PERIODO                                                                    \
    "N.DATA_EMISSAO >= :DATA_INICIAL AND N.DATA_EMISSAO < :DATA_FINAL + 1"
#define DIEF_VALIDO "NVL(N.SITUACAO, 'N') NOT IN ('C', 'G')"

// The summary rows of the "Apuração do ICMS" page: order, label (leading blanks kept; empty is
// a row without label) and the view column, or none for a constant 0.
struct LinhaResumo {
    int ordem;
    const char *discriminacao;
    const char *coluna;
};

std::string Resumo(const std::vector<LinhaResumo> &linhas) {
    std::string sql;
    for (const LinhaResumo &l : linhas) {
        if (!sql.empty())
            sql += "\nUNION ALL\n";
        sql += "SELECT " + std::to_string(l.ordem) + " ORDEM, " +
               (*l.discriminacao ? "'" + std::string(l.discriminacao) + "'" : "NULL") +
               " DISCRIMINACAO, " + (l.coluna ? std::string(l.coluna) : "0") +
               " VALOR FROM KORVA_FIS.V_APURACAO_DIEF WHERE ID_APURACAO_ICMS = :ID_APURACAO";
    }
    return "SELECT * FROM (" + sql + ") ORDER BY ORDEM";
}

} // namespace

const char *const kSqlDief =
    R"(SELECT A.ID_APURACAO_ICMS, A.USUARIO_GERACAO_DIEF, A.DATA_GERACAO_DIEF,
       A.TIPO_DECLARACAO_DIEF, A.TIPO_TRIBUTACAO_IMPOSTO_DIEF, A.TIPO_CONTRIBUINTE_DIEF,
       A.FORMA_TRIBUTACAO_IMPOSTO_DIEF, A.TROCA_MUNICIPIO_DIEF, A.NOME_CONTADOR_DIEF,
       A.CPF_CONTADOR_DIEF, A.CRC_CONTADOR_DIEF, A.EMAIL_CONTADOR_DIEF,
       A.TELEFONE_CONTADOR_DIEF, A.UF_CONTADOR_DIEF, A.GERA_DADOS_ANO_ANTERIOR
  FROM KORVA_FIS.APURACAO_ICMS A
 WHERE )" SQL_GRUPO_CNPJ("A.CODIGO_EMPRESA") R"(
   AND A.TIPO = 'P'
   AND NOT EXISTS (SELECT 1 FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R
                    WHERE R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS)
   AND A.USUARIO_GERACAO_DIEF IS NOT NULL
 ORDER BY A.ID_APURACAO_ICMS DESC)";

const char *const kSqlVerificaParametros = R"(SELECT MAX(ID_APURACAO_ICMS) ID_APURACAO_ICMS
  FROM KORVA_FIS.APURACAO_ICMS
 WHERE TIPO_DECLARACAO_DIEF IS NOT NULL
   AND TIPO_TRIBUTACAO_IMPOSTO_DIEF IS NOT NULL
   AND FORMA_TRIBUTACAO_IMPOSTO_DIEF IS NOT NULL
   AND TIPO_CONTRIBUINTE_DIEF IS NOT NULL
   AND NOME_CONTADOR_DIEF IS NOT NULL)";

const char *const kSqlContador =
    R"(SELECT C.CONTADOR_NOME, C.CONTADOR_CRC, KORVA.SO_NUMERO(C.CONTADOR_CPF) CONTADOR_CPF,
       C.CONTADOR_FONE, C.CONTADOR_EMAIL, C.CONTADOR_UF
  FROM KORVA_FIS.CONFIGURACAO_EXERCICIO C
 WHERE )" SQL_GRUPO_CNPJ("C.CODIGO_EMPRESA") R"(
   AND NOT EXISTS (SELECT 1 FROM KORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = C.CODIGO_EMPRESA)
   AND C.DATA_INICIO >= TRUNC(:DT_INICIAL, 'YYYY')
   AND C.DATA_INICIO < ADD_MONTHS(TRUNC(:DT_FINAL, 'YYYY'), 12)
 ORDER BY C.ID_CONFIGURACAO_EXERCICIO)";

const char *const kSqlAtualizaDief = R"(UPDATE KORVA_FIS.APURACAO_ICMS
   SET TIPO_DECLARACAO_DIEF = :TIPO_DECLARACAO_DIEF,
       TIPO_TRIBUTACAO_IMPOSTO_DIEF = :TIPO_TRIBUTACAO_IMPOSTO_DIEF,
       TIPO_CONTRIBUINTE_DIEF = :TIPO_CONTRIBUINTE_DIEF,
       FORMA_TRIBUTACAO_IMPOSTO_DIEF = :FORMA_TRIBUTACAO_IMPOSTO_DIEF,
       TROCA_MUNICIPIO_DIEF = :TROCA_MUNICIPIO_DIEF,
       NOME_CONTADOR_DIEF = :NOME_CONTADOR_DIEF,
       CPF_CONTADOR_DIEF = :CPF_CONTADOR_DIEF,
       CRC_CONTADOR_DIEF = :CRC_CONTADOR_DIEF,
       EMAIL_CONTADOR_DIEF = :EMAIL_CONTADOR_DIEF,
       TELEFONE_CONTADOR_DIEF = :TELEFONE_CONTADOR_DIEF,
       UF_CONTADOR_DIEF = :UF_CONTADOR_DIEF,
       GERA_DADOS_ANO_ANTERIOR = :GERA_DADOS_ANO_ANTERIOR
 WHERE ID_APURACAO_ICMS = :ID_APURACAO_ICMS)";

const char *const kSqlAnexoIII =
    R"(SELECT D.ID_DIEF_ANEXO_III, D.ID_APURACAO_ICMS, D.ID_DIEF_OUTRAS_OBRIGACOES,
       D.VALOR, D.RESSARCIMENTO, D.VALOR_TOTAL, A.DATA_INICIAL,
       TO_CHAR(A.DATA_INICIAL, 'MM/YYYY') REFERENCIA, O.CODIGO, O.DESCRICAO
  FROM KORVA_FIS.DIEF_ANEXO_III D
  JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = D.ID_APURACAO_ICMS
  LEFT JOIN KORVA_FIS.DIEF_OUTRAS_OBRIGACOES O
    ON O.ID_DIEF_OUTRAS_OBRIGACOES = D.ID_DIEF_OUTRAS_OBRIGACOES
 WHERE D.ID_APURACAO_ICMS = :ID_APURACAO_ICMS
 ORDER BY D.ID_DIEF_ANEXO_III)";

const char *const kSqlAnexoIIIModifica = R"(UPDATE KORVA_FIS.DIEF_ANEXO_III
   SET ID_DIEF_ANEXO_III = :ID_DIEF_ANEXO_III,
       ID_APURACAO_ICMS = :ID_APURACAO_ICMS,
       ID_DIEF_OUTRAS_OBRIGACOES = :ID_DIEF_OUTRAS_OBRIGACOES,
       VALOR = :VALOR,
       RESSARCIMENTO = :RESSARCIMENTO,
       VALOR_TOTAL = :VALOR_TOTAL
 WHERE ID_DIEF_ANEXO_III = :OLD_ID_DIEF_ANEXO_III)";

const char *const kSqlAnexoIIIInsere = R"(INSERT INTO KORVA_FIS.DIEF_ANEXO_III
       (ID_DIEF_ANEXO_III, ID_APURACAO_ICMS, ID_DIEF_OUTRAS_OBRIGACOES, VALOR, RESSARCIMENTO,
        VALOR_TOTAL)
VALUES (:ID_DIEF_ANEXO_III, :ID_APURACAO_ICMS, :ID_DIEF_OUTRAS_OBRIGACOES, :VALOR,
        :RESSARCIMENTO, :VALOR_TOTAL))";

const char *const kSqlAnexoIIIExclui =
    "DELETE FROM KORVA_FIS.DIEF_ANEXO_III WHERE ID_DIEF_ANEXO_III = :OLD_ID_DIEF_ANEXO_III";

const char *const kSqlReceitas = R"(SELECT CODIGO "Código", DESCRICAO "Descrição"
  FROM KORVA_FIS.DIEF_OUTRAS_OBRIGACOES)";

const char *const kSqlReceitaPorCodigo = R"(SELECT ID_DIEF_OUTRAS_OBRIGACOES, CODIGO, DESCRICAO
  FROM KORVA_FIS.DIEF_OUTRAS_OBRIGACOES
 WHERE CODIGO = :CODIGO
 ORDER BY ID_DIEF_OUTRAS_OBRIGACOES)";

const char *const kSqlReceitaJaInformada = R"(SELECT COUNT(*) QUANTIDADE
  FROM KORVA_FIS.DIEF_ANEXO_III D
  JOIN KORVA_FIS.DIEF_OUTRAS_OBRIGACOES O
    ON O.ID_DIEF_OUTRAS_OBRIGACOES = D.ID_DIEF_OUTRAS_OBRIGACOES
 WHERE D.ID_APURACAO_ICMS = :ID_APURACAO_ICMS
   AND O.CODIGO = :CODIGO)";

const char *const kSqlFiliais = R"(SELECT F.CODIGO_FILIAL
  FROM KORVA_FIS.FILIAL F
 WHERE F.ATIVO = 1
   AND F.COLIGADA = 0
   AND (F.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)
   AND EXISTS (SELECT 1 FROM KORVA_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = F.CODIGO_EMPRESA_FILIAL)
UNION
SELECT 0 FROM DUAL
 ORDER BY 1)";

// clang-format off
const char *const kSqlDespesas =
    "SELECT V.ID CODIGO_DESPESA_DIEF, V.DESPESA DESC_DESPESA, "
    "NVL(SUM(X.SALDO_ANTERIOR + X.MOVIMENTO), 0) SALDO_ATUAL "
    "FROM KORVA_FIS.V_DESPESAS_DIEF V LEFT JOIN (" DIEF_SALDOS(DIEF_CONTAS("DESPESAS_CONTAS_DIEF", "PARAMETROS_DESPESAS_DIEF", "ID_PARAMETROS_DESPESAS_DIEF", "CODIGO_DESPESA_DIEF", "04", "'D', 'C'")) ") X ON X.CODIGO = V.ID "
    "GROUP BY V.ID, V.DESPESA ORDER BY V.ID";
// clang-format on

// clang-format off
const char *const kSqlEstoque =
    "SELECT V.ID CODIGO_ESTOQUE_DIEF, V.ESTOQUE DESC_ESTOQUE, "
    "NVL(SUM(X.SALDO_ANTERIOR), 0) SALDO_ANTERIOR, "
    "NVL(SUM(X.SALDO_ANTERIOR + X.MOVIMENTO), 0) SALDO_ATUAL "
    "FROM KORVA_FIS.V_ESTOQUE_DIEF V LEFT JOIN (" DIEF_SALDOS(DIEF_CONTAS_ESTOQUE) ") X "
    "ON X.CODIGO = V.ID GROUP BY V.ID, V.ESTOQUE ORDER BY V.ID";
// clang-format on

// The stock totals of records 14 and 15: every mapped account once, but those of code 3.
// clang-format off
const char *const kSqlSomaEstoque =
    "SELECT NVL(SUM(X.SALDO_ANTERIOR), 0) V_TOTAL_ANTERIOR, "
    "NVL(SUM(X.SALDO_ANTERIOR + X.MOVIMENTO), 0) V_TOTAL_ATUAL FROM (" DIEF_SALDOS("SELECT DISTINCT 0 CODIGO, Y.CONTA FROM (" DIEF_CONTAS_ESTOQUE ") Y WHERE Y.CONTA NOT IN (SELECT Z.CONTA FROM (" DIEF_CONTAS_ESTOQUE ") Z WHERE Z.CODIGO = 3)") ") X";
// clang-format on

const char *const kSqlRegistro10 = R"(SELECT DISTINCT A.DATA_INICIAL, A.TIPO_DECLARACAO_DIEF,
       E.INSCRICAO_ESTADUAL, E.CGC, E.RAZAO_SOCIAL, E.NOME_FANTASIA,
       KORVA_FIS.FORMATA_LOGRADOURO(E.ENDERECO, 'T') TIPO_LOGRADOURO,
       KORVA_FIS.FORMATA_LOGRADOURO(E.ENDERECO, 'L') NOME_LOGRADOURO,
       KORVA_FIS.FORMATA_LOGRADOURO(E.ENDERECO, 'N') NUMERO_IMOVEL,
       E.BAIRRO, CI.CODIGO_GIA COD_MUNICIPIO, E.UF, REPLACE(E.CEP, '-', '') CEP, E.FONE, E.E_MAIL,
       A.TIPO_TRIBUTACAO_IMPOSTO_DIEF, A.FORMA_TRIBUTACAO_IMPOSTO_DIEF, A.TIPO_CONTRIBUINTE_DIEF,
       A.CRC_CONTADOR_DIEF, A.UF_CONTADOR_DIEF, A.NOME_CONTADOR_DIEF, A.TELEFONE_CONTADOR_DIEF,
       A.EMAIL_CONTADOR_DIEF, A.CPF_CONTADOR_DIEF, A.TROCA_MUNICIPIO_DIEF
  FROM KORVA_FIS.APURACAO_ICMS A
  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
  LEFT JOIN KORVA_FIN.CEP CE ON CE.CEP = E.CEP
  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE
 WHERE A.ID_APURACAO_ICMS = :APURACAO
   AND )" SQL_GRUPO_CNPJ("E.CODIGO_EMPRESA");

// clang-format off
const char *const kSqlRegistro11 =
    "SELECT CFOP, SUM(VALOR_CONTABIL) VALOR_CONTABIL, SUM(BASE_CALCULO_ICMS) BASE_CALCULO_ICMS, "
    "SUM(VALOR_ICMS) VALOR_ICMS, SUM(VALOR_ICMS_ISENTAS) VALOR_ICMS_ISENTAS, "
    "SUM(VALOR_ICMS_OUTRAS) VALOR_ICMS_OUTRAS FROM (SELECT 1 ORDEM, TRUNC(N.CFOP) CFOP, N.VALOR_CONTABIL, N.BASE_CALCULO_ICMS, N.VALOR_ICMS, N.VALOR_ICMS_ISENTAS, N.VALOR_ICMS_OUTRAS FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N "
    "WHERE " SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") " AND " DIEF_ENTRADA_NO_PERIODO " AND " DIEF_VALIDO " UNION ALL "
    "SELECT 2 ORDEM, TRUNC(N.CFOP) CFOP, N.VALOR_CONTABIL, "
    "N.BASE_CALCULO_ICMS, N.VALOR_ICMS, "
    "N.VALOR_ICMS_ISENTAS, N.VALOR_ICMS_OUTRAS FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N WHERE " SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") " AND " DIEF_EMISSAO_NO_PERIODO " AND " DIEF_VALIDO ") GROUP BY ORDEM, CFOP ORDER BY ORDEM, CFOP";
// clang-format on

// 88-20 as its fields add up: the subtotal is the debit balance less the deductions (below zero
// when they exceed it), the credit to carry the total credits less the total debits (a deduction
// a credit month cannot use is not carried as credit).
#define DIEF_SUBTOTAL "NVL(SALDO_DEVEDOR_ICMS, 0) - NVL(DEDUCAO_ICMS, 0)"
#define DIEF_SALDO_CREDOR                                                                          \
    "GREATEST(NVL(TOTAL_CREDITO_IMPOSTO_ICMS, 0) - NVL(TOTAL_DEBITO_IMPOSTO_ICMS, 0), 0)"

const char *const kSqlApuracaoDief =
    R"(SELECT VALOR_IMPOSTO_ICMS_DEBITO, OUTROS_DEBITOS_ICMS, ESTORNOS_CREDITO_ICMS,
       TOTAL_DEBITO_IMPOSTO_ICMS, VALOR_IMPOSTO_ICMS_CREDITO, ESTORNOS_DEBITO_ICMS,
       OUTROS_CREDITO_ICMS, OUTROS_CREDITO_ICMS_ANEXOIII, SALDO_CREDOR_ICMS,
       TOTAL_CREDITO_IMPOSTO_ICMS, SALDO_DEVEDOR_ICMS, DEDUCAO_ICMS,
       )" DIEF_SUBTOTAL R"( V_SUBTOTAL, IMPOSTO_RECOLHER_ICMS,
       )" DIEF_SALDO_CREDOR R"( SALDOCR_TRANS_SEGUINTE_ICMS
  FROM KORVA_FIS.V_APURACAO_DIEF
 WHERE ID_APURACAO_ICMS = :ID_APURACAO)";

// Anexo II: incoming documents within the state, then from other states, then outgoing ones
// within the state, each grouped by its line's keys.
// clang-format off
const char *const kSqlRegistro23 =
    "SELECT ORDEM, NATUREZA, TIPO_OPERACAO, OPERACAO_ST_DIEF, TIPO_ENTIDADE, CPF_CNPJ, UF, "
    "COD_MUNICIPIO, SUM(VALOR_CONTABIL) VALOR_CONTABIL, SUM(VALOR_ICMS_ST) VALOR_ICMS_ST FROM (SELECT 1 ORDEM, '1' NATUREZA, '1' TIPO_OPERACAO, N.OPERACAO_ST_DIEF, N.TIPO_ENTIDADE, N.CPF_CNPJ, UPPER(N.UF) UF, 0 COD_MUNICIPIO, N.VALOR_CONTABIL, CASE WHEN N.OPERACAO_ST_DIEF = '1' THEN N.VALOR_ICMS_ST_TOTAL ELSE 0 END VALOR_ICMS_ST "
    "FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N WHERE " SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") " AND " DIEF_ENTRADA_NO_PERIODO " AND " DIEF_VALIDO " AND N.OPERACAO_ST_DIEF IS NOT NULL "
    "AND N.OPERACAO_ST_DIEF <> '2' AND N.TIPO_NATUREZA = 'DE' UNION ALL "
    "SELECT 2 ORDEM, '1' NATUREZA, '2' TIPO_OPERACAO, N.OPERACAO_ST_DIEF, "
    "N.TIPO_ENTIDADE, "
    "N.CPF_CNPJ, UPPER(N.UF) UF, 0 COD_MUNICIPIO, N.VALOR_CONTABIL, CASE "
    "WHEN N.OPERACAO_ST_DIEF IN ('1', '2', '4') THEN N.VALOR_ICMS_ST_TOTAL ELSE 0 END VALOR_ICMS_ST "
    "FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N WHERE " SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") " AND " DIEF_ENTRADA_NO_PERIODO " AND " DIEF_VALIDO " AND N.OPERACAO_ST_DIEF IS NOT NULL "
    "AND N.TIPO_NATUREZA = 'FE' UNION ALL "
    "SELECT 3 ORDEM, '2' NATUREZA, '1' TIPO_OPERACAO, N.OPERACAO_ST_DIEF, "
    "N.TIPO_ENTIDADE, "
    "N.CPF_CNPJ, UPPER(N.UF) UF, CASE WHEN UPPER(N.UF) IN ('PA', 'EX') THEN NVL(N.CODIGO_GIA, 0) "
    "ELSE (SELECT CI.CODIGO_GIA FROM KORVA_FIS.EMPRESA EM JOIN KORVA_FIN.CEP CE ON CE.CEP = EM.CEP JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE WHERE EM.CODIGO_EMPRESA = :CODIGO_EMPRESA_GIA) END COD_MUNICIPIO, "
    "N.VALOR_CONTABIL, CASE WHEN N.OPERACAO_ST_DIEF = '1' THEN N.VALOR_ICMS_ST_TOTAL ELSE 0 END VALOR_ICMS_ST "
    "FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N "
    "WHERE " SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") " AND " DIEF_EMISSAO_NO_PERIODO " AND " DIEF_VALIDO " AND N.OPERACAO_ST_DIEF IS NOT NULL "
    "AND N.TIPO_NATUREZA = 'DE') GROUP BY ORDEM, "
    "NATUREZA, TIPO_OPERACAO, "
    "OPERACAO_ST_DIEF, "
    "TIPO_ENTIDADE, "
    "CPF_CNPJ, UF, "
    "COD_MUNICIPIO ORDER BY ORDEM, "
    "OPERACAO_ST_DIEF, "
    "CPF_CNPJ, UF, "
    "COD_MUNICIPIO";
// clang-format on

// The CFOPs without their nature's ST operation code on documents of participants that had ICMS
// ST in the period, in the same direction.
#define DIEF_SEM_OPERACAO_ST(view)                                                                                            \
    "SELECT TRUNC(N.CFOP) CFOP FROM KORVA_FIS." view " N WHERE " SQL_GRUPO_CNPJ(                                              \
        "N.CODIGO_EMPRESA") " AND " DIEF_EMISSAO_NO_PERIODO " AND " DIEF_VALIDO                                               \
                            " AND N.OPERACAO_ST_DIEF IS NULL AND N.ID_ENTIDADE IN (SELECT N.ID_ENTIDADE FROM KORVA_FIS." view \
                            " N WHERE " SQL_GRUPO_CNPJ(                                                                       \
                                "N.CODIGO_EMPRESA") " AND " DIEF_EMISSAO_NO_PERIODO                                           \
                                                    " AND " DIEF_VALIDO                                                       \
                                                    " GROUP BY N.ID_ENTIDADE HAVING SUM(N.VALOR_ICMS_ST_TOTAL) > 0)"

const char *const kSqlValidaRegistro88A2 = "SELECT DISTINCT CFOP FROM (" DIEF_SEM_OPERACAO_ST(
    "V_NOTA_ENTRADA_ICMS") " UNION ALL " DIEF_SEM_OPERACAO_ST("V_NOTA_SAIDA_ICMS") ") ORDER BY CFOP";

const char *const kSqlGravaArquivo = R"(/*PRG# 26216*/
UPDATE KORVA_FIS.APURACAO_ICMS
   SET ARQUIVO_DIEF = :ARQUIVO,
       USUARIO_GERACAO_DIEF = :USUARIO_GERACAO_DIEF,
       DATA_GERACAO_DIEF = :DATA_GERACAO_DIEF
 WHERE ID_APURACAO_ICMS = :ID_APURACAO_ICMS)";

const std::string kSql88Subtipo18B = Resumo({
    {1, "Por Saídas e/ou Prestação", "VALOR_IMPOSTO_ICMS_DEBITO"},
    {2, "Outros Débitos - Total", "OUTROS_DEBITOS_ICMS"},
    {3, "  Saldo Credor Transferido entre Estabelecimento do mesmo Grupo", nullptr},
    {4, "  Saldo Credores Transferido para outro Estabelecimento", nullptr},
    {5, "", nullptr},
    {6, "  Outros Débitos", "OUTROS_DEBITOS_ICMS"},
    {7, "Estornos de Créditos - Total", "ESTORNOS_CREDITO_ICMS"},
    {8, "  Transferência de Crédito Cheque Moradia", nullptr},
    {9, "  Outros Estornos de Créditos", "ESTORNOS_CREDITO_ICMS"},
    {10, "", "TOTAL_DEBITO_IMPOSTO_ICMS"},
});

const std::string kSql88Subtipo19B = Resumo({
    {1, "Por Entradas e/ou Aquisições", "VALOR_IMPOSTO_ICMS_CREDITO"},
    {2, "Estorno de Débitos", "ESTORNOS_DEBITO_ICMS"},
    {3, "Outros Crédito - Total", "OUTROS_CREDITO_ICMS"},
    {4, " Crédito Presumido - Total", nullptr},
    {5, " Incentivo Fiscal", nullptr},
    {6, " Outros Créditos Presumidos", nullptr},
    {7, " Crédito do Ativo Imobilizado", nullptr},
    {8, " Crédito Cheque Moradia (Cheque)", nullptr},
    {9, "Crédito Transferido por Cheque Moradia (NF)", nullptr},
    {10, " Crédito Homologado por Antecipação na Saída", nullptr},
    {11, " Crédito pelo Recolhimento do ICMS Antecipado Especial", nullptr},
    {12, "", nullptr},
    {13, " Saldo Credor Recebido por Transf. entre Estabelecimentos do mesmo Grupo", nullptr},
    {14, " Saldo Credor Recebido por Transferência de outros Estabelecimentos", nullptr},
    {15, " Outros Créditos", "OUTROS_CREDITO_ICMS_ANEXOIII"},
    {16, "Saldo Credor do Periodo Anterior", "SALDO_CREDOR_ICMS"},
    {17, "TOTAL", "TOTAL_CREDITO_IMPOSTO_ICMS"},
});

const std::string kSql88Subtipo20B = Resumo({
    {1, "Saldo Devedor", "SALDO_DEVEDOR_ICMS"},
    {2, "Deduções", "DEDUCAO_ICMS"},
    {3, " Incentivo Fiscal a Projetos Culturais", nullptr},
    {4, "", nullptr},
    {5, " Outras Deduções", nullptr},
    {6, "Subtotal", DIEF_SUBTOTAL},
    {7, "Lei 6.489/2002", nullptr},
    {8, "ICMS a Recolher", "IMPOSTO_RECOLHER_ICMS"},
    {9, "Saldo Credor a Transferir", DIEF_SALDO_CREDOR},
});

} // namespace declaracoes::dief
