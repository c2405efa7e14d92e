// Code 016 (3.0.8), declared over 017. What it changes:
// - 0000: the 1400, block K and C197 settings only.
// - 0150 and Q_Inscricao_0150: without bank agencies. 0450, 0460 (own query): the documents'
//   own observations.
// - C100 (own query): every situation and the voided NF-e and NFC-e numbers; C110: the
//   observations alone; C113, C190 (own query: the recorded base reduction), C197; C410,
//   C460; C500 (own query); C800; no C855, C895.
// - D100 (own query): every situation and voided CT-e numbers; D190; D500 (own query).
// - E110, E111, E115, E116: 3.0.8's switches.
// - K010: none. 1400, 1601.
// - The "completo" test: BLOCO_K_COMPLETO of 0000 is 0. Q_Inscricao: no section of the
//   intermediaries' agencies. Q_ValidaRegistroC400: the equipment by its series.
#include "efd/codes/016.h"
#include "efd/codes/017.h"
#include "efd/engine/edicoes.h"
#include "efd/sql/bloco0.h"
#include "efd/sql/bloco_c.h"
#include "efd/sql/bloco_d.h"
#include "efd/sql/bloco_e.h"
#include "efd/sql/comum.h"
#include "efd/v018/bloco_c.h"
#include "efd/v018/bloco_d.h"
#include "efd/v018/layout.h"

#include <stdexcept>
#include <string>

namespace efd {

// clang-format off
// 3.0.8's reduced base: the items' recorded base reduction summed and rounded, 0,00 when no
// item of the line has one (the field is required).
#define EFD_C190_REDUCAO_016 EFD_R2("SUM(N.VALOR_REDUCAO_BASE_CALCULO)")

#define EFD_C190_ARMS_016(entrada, saida) \
    EFD_C190_ARMS_DE(EFD_C190_REDUCAO_016, EFD_C190_REDUCAO_016, entrada, saida)

// clang-format on
// Every situation of the documents of the CNPJ group in document order, then the voided NF-e
// and NFC-e numbers by model, series and number (after the documents: the first row types the
// columns the numbers leave empty); the incoming total is the recorded one.
const char *const kSqlRegistroC100_016 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_C100_ENTRADA("MAX(N.VALOR_TOTAL_NOTA)", "") R"( UNION ALL
)" EFD_C100_SAIDA("") R"( UNION ALL
)" EFD_C100_INUTILIZADOS R"()
 ORDER BY NVL2(ID_NOTA_FISCAL, 0, 1), ID_NOTA_FISCAL, COD_MOD, SER, TO_NUMBER(NUM_DOC))";

// clang-format off
// C190 of 3.0.8, of one document and of the period's.
const char *const kSqlRegistroC190_016 =
    "SELECT /*PRG# 8819*/ * FROM (\n"
    EFD_C190_ARMS_016("N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL", "N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL")
    " ORDER BY CST, CODIGO_CFOP, ALIQUOTA";

const char *const kSqlRegistroC190DoMes_016 =
    "SELECT /*PRG# 8819*/ * FROM (\n"
    EFD_C190_ARMS_016(EFD_NOTAS_C100_ENTRADA, EFD_NOTAS_C100_SAIDA)
    " ORDER BY ID_NOTA_FISCAL, CST, CODIGO_CFOP, ALIQUOTA";

// clang-format on
// clang-format off
#define EFD_C500_MESMO(x) x

// 3.0.8's bill of every situation: no consumption class, the date and the connection also of a
// cancelled one, the total as the supply, no ST, COD_INF the code of its observations (0450).
#define EFD_C500_ARM_016(view, periodo, dtes, destino, condicao)                                   \
    EFD_C500_ARM_DE(view, periodo, dtes, destino, condicao, "' '", EFD_DATA("N.DATA_EMISSAO"),     \
                    "MAX(N.VALOR_TOTAL_NOTA)",                                                     \
                    "       " EFD_C500_VALIDA("'0,00'") " VL_BC_ICMS_ST,\n"                           \
                    "       " EFD_C500_VALIDA("'0,00'") " VL_ICMS_ST,\n",                             \
                    EFD_C500_VALIDA("CASE WHEN TRIM(MAX(N.OBSERVACOES)) IS NOT NULL THEN "         \
                                    EFD_SEIS_DIGITOS("N.ID_NOTA_FISCAL") " ELSE ' ' END"),         \
                    EFD_C500_LIGACAO(EFD_C500_MESMO), "")

// clang-format on
// The bills of 3.0.8.
const char *const kSqlRegistroC500_016 = EFD_C500_CONTAS(EFD_C500_ARM_016);

// clang-format off
// 3.0.8's bill of every situation: COD_INF the code of the header's note `header` (as D100's),
// COD_CTA the greatest account of its items.
#define EFD_D500_ARM_016(view, header, periodo, condicao)                                          \
    EFD_D500_ARM_DE(view, periodo, condicao,                                                       \
                    "CASE WHEN " EFD_SIT_CANCELADA("N") " THEN ' '\n"                               \
                    "            WHEN TRIM((SELECT H.OBSERVACAO FROM " header " H\n"                \
                    "                        WHERE H.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)) IS NOT NULL\n"\
                    "            THEN " EFD_SEIS_DIGITOS("N.ID_NOTA_FISCAL") " ELSE ' ' END",       \
                    "NVL(MAX(N.COD_CTA_ITEM), ' ')", "")

// clang-format on
// Transport documents of every situation in number order, then the voided CT-e numbers of the
// CNPJ group (no document: no children); keys of models "55" and "57" only.
const char *const kSqlRegistroD100_016 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_D100_SAIDA("'55', '57'", "") R"(UNION ALL
)" EFD_D100_ENTRADA("'57'", "") R"(
UNION ALL
)" EFD_D100_INUTILIZADOS R"()
 ORDER BY NVL2(ID_NOTA_FISCAL, 0, 1), DOCUMENTO, ID_NOTA_FISCAL)";

// 3.0.8's communication bills: every situation, their note's code and their items' account.
const char *const kSqlRegistroD500_016 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_D500_ARM_016("KORVA_FIS.V_NOTA_ENTRADA_ICMS", "KORVA_MAT.NOTA_ENTRADA",
                    "GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)", "") R"(UNION ALL
)" EFD_D500_ARM_016("KORVA_FIS.V_NOTA_SAIDA_ICMS", "KORVA_MAT.NOTA_SAIDA", "N.DATA_EMISSAO",
                    "   AND NVL(EMP.PERFIL_EFD, 'B') <> 'B'\n") R"()
 ORDER BY ID_NOTA_FISCAL)";

// clang-format off
// The codes C195 and D195 name in 3.0.8: the book observations of the period's C100 and D100
// documents (incoming by the later of entry and issue), the text trimmed, one line per code
// with its greatest text.
const char *const kSqlRegistro0460_016 = R"(SELECT /*PRG# 8819*/ '0460' REG, X.COD_OBS, MAX(X.TXT) TXT
  FROM (SELECT )" EFD_SEIS_DIGITOS("O.ID_OBSERVACAO_LIVRO") R"( COD_OBS,
               TRIM()" EFD_TEXTO_247("O.DESCRICAO") R"() TXT
          FROM KORVA_FIS.OBSERVACAO_LIVRO O
          JOIN KORVA_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
         WHERE )" EFD_NOTA_VALIDA("NF") R"(
           AND O.ID_NOTA_FISCAL IN (
SELECT N.ID_NOTA_FISCAL FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
 WHERE N.REGISTRO_EFD IN ('C100', 'D100')
   AND )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) >= :data_inicial
   AND GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) < :data_final + 1
   AND N.COD_SIT NOT IN ('02', '03', '04', '05')
UNION SELECT N.ID_NOTA_FISCAL FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
 WHERE N.REGISTRO_EFD IN ('C100', 'D100')
)" EFD_FILTRO_DOCUMENTO("DATA_EMISSAO") R"(   AND N.MODELO <> '65')) X
 WHERE X.TXT IS NOT NULL
 GROUP BY X.COD_OBS
 ORDER BY 2)";

// clang-format on

namespace {

// An incoming document's observations alone, `alias` its header: no text of its own and no
// line for one that only references others (`referenciados`, the condition that lets it in).
void soObservacoes(Layout &l, const std::string &codigo, const std::string &alias,
                   const std::string &referenciados) {
    const std::string texto =
        "SUBSTR(REPLACE(REPLACE(" + alias + ".OBSERVACOES, CHR(13), ' '), CHR(10), ' '), 1, 247)";
    EditaSqlRegistro(l, codigo, "NVL(" + texto + ", 'NOTA SUPRIMENTOS REFERENCIADA')", texto);
    EditaSqlRegistro(l, codigo, referenciados, "AND " + alias + ".OBSERVACOES IS NOT NULL");
}

// 0000 of 3.0.8 hands the later steps the block 1400, block K and C197 settings only: no E110
// and E111 switches, no IND_TP_LEIAUTE.
void frame(Layout &l) {
    Registro *r0000 = &RegistroDe(l, "0000");
    r0000->sql = SemTrecho(r0000->sql, ",\n       NVL(API.SAIDA_CREDITO_REGISTRO_E110, 0)",
                           "\n  FROM KORVA_FIS.APURACAO_ICMS API");

    // The complete layout of block K is BLOCO_K_COMPLETO 0, a Null setting included (0000
    // reads it through NVL); there is no K010.
    l.testes["completo"] = {
        [](Execucao &e) {
            return e.registro0000().fieldByName("BLOCO_K_COMPLETO").asInteger() == 0;
        },
        "BLOCO_K_COMPLETO of 0000 is 0 (Null as 0)"};
    RemoveRegistro(l, "K010");

    // The equipment of a cash-register document is found by its note series, as C400 finds it.
    const char *&c400 = l.consultas.at("Q_ValidaRegistroC400");
    c400 = EditaSql(c400, "P.CODIGO_PDV = N.SERIE", "P.SERIE = N.SERIE");
    // The report has no section of bank agencies.
    const char *&inscricao = l.consultas.at("Q_Inscricao");
    inscricao =
        SemTrecho(inscricao, "\n        UNION ALL\n        SELECT DECODE(KORVA.VALIDA_CNPJ(A.CNPJ)",
                  ")\n GROUP BY RELATORIO");
}

// Block 0: the participants without the bank agencies, a natural person of key 13 alone
// without a registration.
// 0450 of the documents' own observations: an incoming document that only references others
// has no code (C110 writes none for it); a communication bill's note has its code as a
// transport document's has (D500 names it).
// 0460 of the C100 and D100 documents' book observations alone (3.0.8 has no C855, C895).
void bloco0(Layout &l) {
    const char *&p0150 = l.consultas.at("Q_Inscricao_0150");
    p0150 = SemTrecho(p0150, "\nUNION ALL\nSELECT 3 FONTE,", ") P)\n WHERE LINHA = 1");
    // A natural person that only the later blocks name (key 13) has no registration.
    const std::string sql = p0150, abre = "SELECT CASE WHEN E.ID_ENTIDADE IN (",
                      fecha = ") THEN 1 ELSE 2 END FONTE";
    const std::string::size_type a = sql.find(abre);
    const std::string::size_type b = a == std::string::npos ? a : sql.find(fecha, a);
    if (b == std::string::npos)
        throw std::logic_error("EFD 016: no document participants in Q_Inscricao_0150");
    const std::string documentos = sql.substr(a + abre.size(), b - a - abre.size());
    p0150 = EditaSql(p0150, "            ELSE NVL(NVL(",
                     "            WHEN E.ID_ENTIDADE NOT IN (" + documentos +
                         ") THEN ' '\n            ELSE NVL(NVL(");

    soObservacoes(l, "0450", "H", R"(AND (H.OBSERVACOES IS NOT NULL
                OR EXISTS (SELECT 1 FROM KORVA_MAT.NOTA_ENTRADA_DOCUMENTOS R
                            WHERE R.SEQUENCIAL_NOTA_ENTRADA = H.SEQUENCIAL_NOTA_ENTRADA)))");
    for (const char *arm : {"\n           AND ", "\n   AND "})
        EditaSqlRegistro(l, "0450", std::string("WHERE N.REGISTRO_EFD = 'D100'") + arm,
                         std::string("WHERE N.REGISTRO_EFD IN ('D100', 'D500')") + arm);
    // A utility bill's observations have their code too (C500 names it).
    for (const char *data : {"DATA_SAIDA_ENTRADA", "DATA_EMISSAO"}) {
        const std::string resto =
            "\n   AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n   AND N." + std::string(data);
        EditaSqlRegistro(l, "0450", "WHERE N.REGISTRO_EFD = 'C100'" + resto,
                         "WHERE N.REGISTRO_EFD IN ('C100', 'C500')" + resto);
    }
    TrocaSql(l, RegistroDe(l, "0460").sql, kSqlRegistro0460_016);
}

// C100 of every situation with the voided NF-e and NFC-e numbers, the recorded total; C110 of
// the observations alone (no text for a note that only references others).
void blocoC(Layout &l) {
    TrocaSql(l, kSqlRegistroC100, kSqlRegistroC100_016);
    soObservacoes(l, "C110", "NE", R"(AND (NE.OBSERVACOES IS NOT NULL
        OR EXISTS (SELECT 1 FROM KORVA_MAT.NOTA_ENTRADA_DOCUMENTOS D
                    WHERE D.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA)))");
    // C113 of the returned documents of the return note's own company, not of the documents
    // linked on the incoming screen.
    Registro *c113 = &RegistroDe(l, "C113");
    const std::string sql = c113->sql;
    const std::string::size_type tela =
        sql.find("  FROM KORVA_MAT.NOTA_ENTRADA NE\n  JOIN KORVA_MAT.NOTA_ENTRADA_DOCUMENTOS D");
    const std::string::size_type de = sql.rfind("UNION\n", tela);
    const std::string::size_type ate = sql.find("UNION\n", tela);
    if (tela == std::string::npos || de == std::string::npos || ate == std::string::npos)
        throw std::logic_error("EFD 016: no C113 source of the incoming screen");
    EditaSqlRegistro(l, "C113", sql.substr(de, ate - de), "");
    c113->sql =
        EditaSql(c113->sql, " WHERE D.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n",
                 " WHERE D.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n"
                 "   AND R.CODIGO_EMPRESA = (SELECT X.CODIGO_EMPRESA FROM KORVA_NFE.NOTA_FISCAL X\n"
                 "                            WHERE X.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL)\n");
    // C197 has no relieved-ICMS parts.
    Registro *c197 = &RegistroDe(l, "C197");
    c197->sql = SemTrecho(c197->sql,
                          "UNION\nSELECT 'C197' REG,\n       SUBSTR(N.COD_AJUSTE_ICMS_DESONERADO",
                          ")\n ORDER BY COD_AJ, COD_ITEM, ALIQ_ICMS");
    // C190's reduced base as the items record it.
    Registro *c190 = &RegistroDe(l, "C190");
    TrocaSql(l, c190->sqlIntercalada, kSqlRegistroC190DoMes_016);
    TrocaSql(l, c190->sql, kSqlRegistroC190_016);
    // C410 for every reduction, one without receipts too (all zero); C460 and C800 of denied
    // and voided documents too (a void coupon's amounts blank); C500 as 3.0.8 gives it.
    EditaSqlRegistro(l, "C410", "\nHAVING COUNT(*) > 0", "");
    EditaSqlRegistro(l, "C460", "   AND N.COD_SIT NOT IN ('04', '05')\n GROUP BY", " GROUP BY");
    EditaSqlRegistro(l, "C800", "   AND N.COD_SIT NOT IN ('04', '05')\n   AND NVL(EMP.PERFIL_EFD",
                     "   AND NVL(EMP.PERFIL_EFD");
    Registro *c800 = &RegistroDe(l, "C800");
    c800->sql = EditaTodasSql(c800->sql, "CASE WHEN N.COD_SIT = '02' THEN ' '",
                              "CASE WHEN N.COD_SIT IN ('02', '03', '04', '05') THEN ' '");
    TrocaSql(l, RegistroDe(l, "C500").sql, kSqlRegistroC500_016);
    RemoveRegistro(l, "C855");
    RemoveRegistro(l, "C895");
}

// D100 of every situation with the voided CT-e numbers, CHV_CTE for models "55" and "57" only
// (TP_CTE still reads the document's own key); D190 for the models of 3.0.8's list (no "67");
// D500 of every situation with its note's code and its items' account.
void blocoD(Layout &l) {
    TrocaSql(l, kSqlRegistroD100, kSqlRegistroD100_016);
    SoModelos(RegistroDe(l, "D190"), {"07", "08", "8B", "09", "10", "11", "26", "27", "57"});
    TrocaSql(l, RegistroDe(l, "D500").sql, kSqlRegistroD500_016);
}

// E110 without the company's DIFAL switches: the DIFAL of the documents is an adjustment or a
// special debit by the company's C197/D197 settings alone, with no "DA" entry and no
// FUNDEINFRA debit, the extra-assessment entries summed by their codes as the others; E111 of
// the manual entries of any origin but the funds, the automatic ones by the assessment's three
// switches and the manual FEEF, no entry kinds of their own (the entries E110 sums still have
// their lines); E115 without the entries of origin "I"; E116 of ICMS, FEEF, FUNDERSUL and
// DIFAL, the DIFAL obligation without the company's E116 flag.
void blocoE(Layout &l) {
    const std::string fundeinfra = "I.ORIGEM = 'I' AND I.TIPO_AJUSTE = 'FI' AND H.TIPO = 'D' AND "
                                   "H.EFD_GIA = 1 AND NVL(H.ESTORNO, 0) = 0 ";
    Registro *e110 = &RegistroDe(l, "E110");
    EditaSqlRegistro(l, "E110",
                     " OR (NVL(E.GERA_AJUSTE_DIFAL_E110, 0) = 1 AND I.AUTOMATICO = 1 AND "
                     "I.TIPO_AJUSTE = 'DA' AND NVL(H.EXTRA_APURACAO, 0) = 0)",
                     "");
    e110->sql = SemTrecho(e110->sql, "+ NVL((SELECT SUM(I.VALOR) FROM KORVA_FIS.APURACAO_ICMS_ITEM",
                          "+ CASE WHEN NVL(E.GERA_EXTRA_APURACAO_DIFAL_E110, 0) = 0 ");
    EditaSqlRegistro(l, "E110",
                     "+ CASE WHEN NVL(E.GERA_EXTRA_APURACAO_DIFAL_E110, 0) = 0 AND "
                     "NVL(E.GERA_AJUSTE_DIFAL_E110, 0) = 0 THEN NVL(",
                     "+ NVL(");
    EditaSqlRegistro(l, "E110",
                     " ELSE 0 END + CASE WHEN NVL(E.GERA_EXTRA_APURACAO_DIFAL_E110, 0) = 1",
                     " + CASE WHEN NVL(E.GERA_EXTRA_APURACAO_DIFAL_E110, 0) = 1");

    AjustesComExtraApuracao(l);

    Registro *e111 = &RegistroDe(l, "E111");
    EditaSqlRegistro(l, "E111", "NOT IN ('F', 'U', 'I') ", "NOT IN ('F', 'U') ");
    e111->sql = SemTrecho(e111->sql, "OR (I.AUTOMATICO = 1 AND I.TIPO_AJUSTE IN ('DI'",
                          "OR (I.AUTOMATICO = 1 AND NVL(I.TIPO_AJUSTE, ' ') NOT IN");
    e111->sql =
        EditaSql(e111->sql, "OR (I.AUTOMATICO = 1 AND NVL(I.TIPO_AJUSTE, ' ') NOT IN ('DA', 'EG') ",
                 "OR (I.AUTOMATICO = 1 ");
    e111->sql = SemTrecho(e111->sql, " OR (I.AUTOMATICO = 1 AND I.TIPO_AJUSTE = 'EG'",
                          ")) OR (I.ORIGEM = 'F'");
    EditaSqlRegistro(l, "E111", " OR (" + fundeinfra + ")", "");

    EditaSqlRegistro(l, "E116", "E.GERA_REGISTRO_E116_DIFAL = 1 AND ", "");
    Registro *e116 = &RegistroDe(l, "E116");
    e116->sql = SemTrecho(e116->sql, "SELECT 'E116', '090', ",
                          "SELECT 'E116', NVL(T.CODIGO_OBRIGACAO, '090'), " EFD_VALOR("X.VALOR"));
    EditaSqlRegistro(l, "E115",
                     "AND (I.ORIGEM IN ('F', 'U') OR (I.ORIGEM = 'I' AND H.TIPO = 'T')) ",
                     "AND I.ORIGEM IN ('F', 'U') ");
}

// Block 1: 1400's farm purchases of origin "FE" only; 1601 of the coupons' card receipts alone,
// whatever the company's 1601 flag, the receipts' total also as its sixth field.
void bloco1(Layout &l) {
    TrocaSql(
        l, kSqlRegistro1400_017,
        EditaSql(kSqlRegistro1400_017, "AND NE.ORIGEM IN ('FE', 'ES') ", "AND NE.ORIGEM = 'FE' "));
    Registro *r1601 = &RegistroDe(l, "1601");
    const char *sql =
        EditaSql(r1601->sql, "'0,00' TOT_OUTROS", EFD_VALOR("SUM(X.VALOR)") " TOT_OUTROS");
    sql = EditaSql(sql, " AND E.GERAR_REGISTRO_1601 = 1 AND TRUNC(CU.DATA_EMISSAO)",
                   " AND TRUNC(CU.DATA_EMISSAO)");
    TrocaSql(l, r1601->sql, SemTrecho(sql, "UNION ALL SELECT AG.ID_ENTIDADE", ") X "));
}

} // namespace

// Layout 3.0.8 (code "016"): 3.1.2's declaration with the differences of 3.0.8, block by
// block. Records 3.0.8 gives as 3.1.2 does keep 3.1.2's declaration.
Layout Layout308() {
    Layout l = Layout312();
    l.codigo = "016";
    frame(l);
    bloco0(l);
    blocoC(l);
    blocoD(l);
    blocoE(l);
    bloco1(l);
    return l;
}

} // namespace efd
