// Block G (the CIAP: the ICMS credit of fixed assets, paid in monthly installments) and the
// records of block 0 that describe its assets (0300, 0305), their accounts (0500) and cost
// centres (0600), all under the G110 test.
#include "efd/v018/layout.h"

#include "efd/engine/edicoes.h"
#include "efd/v018/consultas.h"

#include "efd/sql/bloco_c.h"
#include "efd/sql/comum.h"

#include "platform/db/query.h"

namespace efd {

namespace {

const char *const kSqlRegistroG001 =
    "SELECT /*PRG# 8819*/ 'G001' REG, DECODE(:tem_movimento, 1, '0', '1') IND_MOV FROM DUAL";

// An amount rounded to two, written as EFD_VALOR writes it (a decimal point).
#define EFD_VALOR_R2(x) EFD_VALOR("ROUND(" x ", 2)")

// The installments of the period of the CNPJ group's assets.
// clang-format off
#define EFD_CIAP_PARCELAS                                                                          \
    "SELECT B.ID_BEM, B.CODIGO_BEM, B.DATA_AQUISICAO, B.DATA_BAIXA, B.VALOR_ORIGINAL_CIAP,\n"      \
    "       B.ID_CATEGORIA_BEM, B.ID_OBJETO_CUSTO, C.NUMERO_PARCELA, C.VALOR,\n"                   \
    "       C.DATA_REFERENCIA, NVL(C.ATIVO, 0) ATIVO\n"                                            \
    "  FROM KORVA_FIS.BEM B\n"                                                                     \
    "  JOIN KORVA_FIS.CONTA_CORRENTE_CIAP C ON C.ID_BEM = B.ID_BEM\n"                              \
    " WHERE " EFD_GRUPO_CNPJ("B.CODIGO_EMPRESA") "\n"                                              \
    "   AND TRUNC(C.DATA_REFERENCIA) BETWEEN :data_inicial AND :data_final"
// clang-format on

// An installment that is credited: active, of an asset not written off before the period, or
// inactive, of a written-off asset.
#define EFD_CIAP_CREDITA(p)                                                                        \
    "((" p ".ATIVO = 1 AND (" p ".DATA_BAIXA IS NULL OR TRUNC(" p                                  \
    ".DATA_BAIXA) >= :data_inicial)) OR (" p ".DATA_BAIXA IS NOT NULL AND " p ".ATIVO = 0))"

// The assets with an installment in the period not written off before it.
#define EFD_CIAP_ATIVOS                                                                            \
    "SELECT P.ID_BEM FROM (" EFD_CIAP_PARCELAS ") P\n"                                             \
    " WHERE P.DATA_BAIXA IS NULL OR TRUNC(P.DATA_BAIXA) >= :data_inicial"

// The assets 0300 declares: those, and the principal assets they are aggregated to.
// clang-format off
#define EFD_CIAP_BEM(b)                                                                            \
    "(" b ".ID_BEM IN (" EFD_CIAP_ATIVOS ")\n"                                                     \
    "    OR (" EFD_GRUPO_CNPJ(b ".CODIGO_EMPRESA") "\n"                                            \
    "        AND " b ".CODIGO_BEM IN (SELECT BP.CODIGO_BEM_PRINCIPAL FROM KORVA_FIS.BEM BP\n"      \
    "                                  WHERE BP.ID_BEM IN (" EFD_CIAP_ATIVOS "))))"
// clang-format on

#define EFD_CONTA_AQUISICAO(b)                                                                     \
    "  JOIN KORVA_FIS.CATEGORIA CAT ON CAT.ID_CATEGORIA_BEM = " b ".ID_CATEGORIA_BEM\n"            \
    "  JOIN KORVA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_EMPRESA = " b ".CODIGO_EMPRESA\n"             \
    "   AND CC.CODIGO_CONTA_CONTABIL = CAT.CODIGO_CONTA_AQUISICAO\n"

// IDENT_MERC 2 marks a component: an asset aggregated to a principal one, which COD_PRNC names.
const char *const kSqlRegistro0300 = R"(SELECT /*PRG# 8819*/ '0300' REG,
       SUBSTR(TO_CHAR(B.CODIGO_BEM), 1, 15) COD_IND_BEM,
       CASE WHEN B.CODIGO_BEM_PRINCIPAL IS NULL THEN '1' ELSE '2' END IDENT_MERC,
       SUBSTR(B.DESCRICAO, 1, 60) DESCR_ITEM,
       NVL(SUBSTR(TO_CHAR(B.CODIGO_BEM_PRINCIPAL), 1, 15), ' ') COD_PRNC,
       NVL(CC.CLASSIFICACAO, ' ') COD_CTA,
       '48' NR_PARC,
       B.ID_BEM
  FROM KORVA_FIS.BEM B
  LEFT JOIN KORVA_FIS.CATEGORIA CAT ON CAT.ID_CATEGORIA_BEM = B.ID_CATEGORIA_BEM
  LEFT JOIN KORVA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_EMPRESA = B.CODIGO_EMPRESA
   AND CC.CODIGO_CONTA_CONTABIL = CAT.CODIGO_CONTA_AQUISICAO
 WHERE )" EFD_CIAP_BEM("B") R"(
 ORDER BY B.CODIGO_BEM)";

// Only an asset with a cost centre has a line.
const char *const kSqlRegistro0305 = R"(SELECT /*PRG# 8819*/ '0305' REG,
       SUBSTR(O.CODIGO, 1, 60) COD_CCUS,
       NVL(SUBSTR(B.LOCALIZACAO, 1, 255), '.') FUNC,
       TO_CHAR(ROUND(NVL(B.VIDA_UTIL, 0) * 12)) VIDA_UTIL
  FROM KORVA_FIS.BEM B
  JOIN KORVA_GER.OBJETO_CUSTO O ON O.ID_OBJETO_CUSTO = B.ID_OBJETO_CUSTO
 WHERE B.ID_BEM = :ID_BEM)";

// The acquisition accounts of the declared assets' categories: every COD_CTA of 0300.
const char *const kSqlRegistro0500 = R"(SELECT DISTINCT /*PRG# 8819*/ '0500' REG,
       TO_CHAR(NVL(CC.DATA_CADASTRO, SYSDATE), 'DDMMYYYY') DT_ALT,
       CC.NATUREZA COD_NAT_CC,
       DECODE(KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CLASSIFICACAO, CC.CODIGO_EMPRESA),
              0, 'A', 'S') IND_CTA,
       TO_CHAR(KORVA_FIS.PKG_CONTA_CONTABIL.NIVEL(CC.CLASSIFICACAO)) NIVEL,
       CC.CLASSIFICACAO COD_CTA,
       SUBSTR(KORVA.RETIRA_ESPACOS(KORVA.TIRA_ACENTO(CC.DESCRICAO)), 1, 60) NOME_CTA
  FROM KORVA_FIS.BEM B
)" EFD_CONTA_AQUISICAO("B") R"( WHERE )" EFD_CIAP_BEM("B") R"(
 ORDER BY COD_CTA)";

const char *const kSqlRegistro0600 = R"(SELECT DISTINCT /*PRG# 8819*/ '0600' REG,
       TO_CHAR(NVL(O.DATA_CADASTRO, :data_final), 'DDMMYYYY') DT_ALT,
       SUBSTR(O.CODIGO, 1, 60) COD_CCUS,
       SUBSTR(O.DESCRICAO, 1, 60) CCUS
  FROM KORVA_GER.OBJETO_CUSTO O
 WHERE NVL(O.ATIVO, 1) = 1
   AND O.ID_OBJETO_CUSTO IN (SELECT P.ID_OBJETO_CUSTO FROM ()" EFD_CIAP_PARCELAS R"() P
                               JOIN KORVA_FIS.CATEGORIA CAT
                                 ON CAT.ID_CATEGORIA_BEM = P.ID_CATEGORIA_BEM
                              WHERE CAT.CODIGO_CONTA_AQUISICAO IS NOT NULL)
 ORDER BY COD_CCUS)";

} // namespace

// One row when the CNPJ group has an installment in the period. VL_TOTAL counts each outgoing
// document's total once (the first of its item rows), as VL_TRIB_EXP counts an export's. The
// two balance columns hold placeholders: the line takes them from the first G125 row. The
// installments come first, so a period without any reads no document.
const char *const kSqlConsultaG110 = R"(SELECT /*PRG# 8819*/ 'G110' REG,
       TO_CHAR(:data_inicial, 'DDMMYYYY') DT_INI,
       TO_CHAR(:data_final, 'DDMMYYYY') DT_FIN,
       '#SALDO_IN_ICMS#' SALDO_IN_ICMS,
       '"SOMASALDO"' SOM_PARC,
       )" EFD_VALOR_R2("D.VL_TRIB_EXP") R"( VL_TRIB_EXP,
       )" EFD_VALOR_R2("D.VL_TOTAL") R"( VL_TOTAL,
       )" EFD_R4("D.IND_PER_SAI") R"( IND_PER_SAI,
       )" EFD_VALOR_R2("C.PARCELAS * D.IND_PER_SAI") R"( ICMS_APROP,
       '0,00' SOM_ICMS_OC
  FROM (SELECT COUNT(*) QTDE,
               NVL(SUM(CASE WHEN )" EFD_CIAP_CREDITA(
    "P") R"( THEN TRUNC(NVL(P.VALOR, 0), 2) ELSE 0 END), 0) PARCELAS
          FROM ()" EFD_CIAP_PARCELAS R"() P) C,
       (SELECT T.VL_TRIB_EXP, T.VL_TOTAL,
               CASE WHEN T.VL_TOTAL = 0 THEN 0 ELSE ROUND(T.VL_TRIB_EXP / T.VL_TOTAL, 4) END IND_PER_SAI
          FROM (SELECT NVL(SUM(CASE WHEN S.EXPORTACAO = 1 THEN DECODE(S.LINHA, 1, S.VALOR_TOTAL_NOTA, 0)
                                    WHEN S.VALOR_ICMS > 0 THEN S.BASE_CALCULO_ICMS
                                    ELSE 0 END), 0) VL_TRIB_EXP,
                       NVL(SUM(DECODE(S.LINHA, 1, S.VALOR_TOTAL_NOTA, 0)), 0) VL_TOTAL
                  FROM (SELECT N.VALOR_TOTAL_NOTA, N.VALOR_ICMS, N.BASE_CALCULO_ICMS,
                               CASE WHEN CP.SUB_OPERACAO = 'exp' THEN 1 ELSE 0 END EXPORTACAO,
                               ROW_NUMBER() OVER (PARTITION BY N.ID_NOTA_FISCAL ORDER BY N.ID_ITEM_NOTA) LINHA
                          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
                          LEFT JOIN KORVA_VEN.CATEGORIA_PEDIDO CP ON CP.CATEGORIA = N.CATEGORIA
                         WHERE N.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D100', 'D500')
                           AND )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
                           AND )" EFD_PERIODO("N.DATA_EMISSAO") R"(
                           AND N.COD_SIT NOT IN ('02', '03', '04', '05')) S) T) D
 WHERE C.QTDE > 0)";

namespace {

#define EFD_G125_ZERADO(tipo, data, ordem)                                                         \
    "SELECT 'G125', SUBSTR(TO_CHAR(P.CODIGO_BEM), 1, 15), TO_CHAR(" data ", 'DDMMYYYY'), '" tipo   \
    "',\n"                                                                                         \
    "       0, 0, 0, 0, ' ', 0, P.ID_BEM, P.CODIGO_BEM, MAX(P.NUMERO_PARCELA), " ordem "\n"        \
    "  FROM (" EFD_CIAP_PARCELAS ") P\n"

// The credited installments ("IM" for an asset acquired in the period, else "SI"), then, with
// zeros, "BA" for a written-off asset and "OT" for one written off in the period while its
// installments run. SALDO_IN_ICMS and SOM_PARC are sums over all the rows.
const char *const kSqlRegistroG125 = R"(SELECT /*PRG# 8819*/ G.REG, G.COD_IND_BEM, G.DT_MOV, G.TIPO_MOV,
       )" EFD_VALOR("G.OP") R"( VL_IMOB_ICMS_OP,
       )" EFD_VALOR("G.ST") R"( VL_IMOB_ICMS_ST,
       )" EFD_VALOR("G.FRT") R"( VL_IMOB_ICMS_FRT,
       )" EFD_VALOR("G.DIF") R"( VL_IMOB_ICMS_DIF,
       G.NUM_PARC,
       )" EFD_VALOR("G.PARCELA") R"( VL_PARC_PASS,
       G.ID_BEM,
       )" EFD_VALOR(
    "SUM(CASE WHEN G.TIPO_MOV IN ('SI', 'CI') THEN G.OP + G.ST + G.FRT + G.DIF ELSE 0 END) OVER ()") R"( SALDO_IN_ICMS,
       )" EFD_VALOR("SUM(G.PARCELA) OVER ()") R"( SOM_PARC
  FROM (SELECT 'G125' REG, SUBSTR(TO_CHAR(P.CODIGO_BEM), 1, 15) COD_IND_BEM,
               TO_CHAR(CASE WHEN TRUNC(P.DATA_AQUISICAO) BETWEEN :data_inicial AND :data_final
                            THEN P.DATA_AQUISICAO ELSE :data_inicial END, 'DDMMYYYY') DT_MOV,
               CASE WHEN TRUNC(P.DATA_AQUISICAO) BETWEEN :data_inicial AND :data_final
                    THEN 'IM' ELSE 'SI' END TIPO_MOV,
               NVL(P.VALOR_ORIGINAL_CIAP, 0) OP, 0 ST, 0 FRT, 0 DIF,
               LPAD(TO_CHAR(P.NUMERO_PARCELA), 3, '0') NUM_PARC,
               TRUNC(NVL(P.VALOR, 0), 2) PARCELA,
               P.ID_BEM, P.CODIGO_BEM, P.NUMERO_PARCELA ORDEM, 1 SUBORDEM
          FROM ()" EFD_CIAP_PARCELAS R"() P
         WHERE )" EFD_CIAP_CREDITA("P") R"(
        UNION ALL
)" EFD_G125_ZERADO("BA", "MIN(P.DATA_REFERENCIA)", "2") R"(         WHERE P.DATA_BAIXA IS NOT NULL
         GROUP BY P.ID_BEM, P.CODIGO_BEM
        UNION ALL
)" EFD_G125_ZERADO("OT", "MIN(P.DATA_BAIXA)",
                   "3") R"(         WHERE P.ATIVO = 1 AND TRUNC(P.DATA_BAIXA) BETWEEN :data_inicial AND :data_final
         GROUP BY P.ID_BEM, P.CODIGO_BEM) G
 ORDER BY G.CODIGO_BEM, G.ORDEM, G.SUBORDEM)";

// The incoming document item the asset came from, for the movements that name a document.
const char *const kSqlRegistroG130 = R"(SELECT DISTINCT /*PRG# 8819*/ 'G130' REG,
       '1' IND_EMIT,
       TO_CHAR(N.ID_ENTIDADE) COD_PART,
       N.MODELO COD_MOD,
       NVL(SUBSTR(N.SERIE, 1, 3), ' ') SERIE,
       SUBSTR(TO_CHAR(N.DOCUMENTO), 1, 9) NUM_DOC,
       NVL(N.CHAVE_ACESSO, ' ') CHV_NFE_CTE,
       TO_CHAR(N.DATA_EMISSAO, 'DDMMYYYY') DT_DOC,
       ' ' NUM_DA,
       N.ID_NOTA_FISCAL,
       N.ID_ITEM_NOTA
  FROM KORVA_FIS.BEM B
  JOIN KORVA_FIS.V_NOTA_ENTRADA_ICMS N ON N.ID_ITEM_NOTA = B.SEQUENCIAL_ITEM_ENTRADA
 WHERE B.ID_BEM = :ID_BEM
   AND :TIPO_MOV IN ('SI', 'IM', 'IA', 'MC', 'AT', 'PE', 'OT')
   AND N.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D100', 'D500'))";

// The four ICMS values are the G125 line's, bound as its texts.
const char *const kSqlRegistroG140 = R"(SELECT /*PRG# 8819*/ 'G140' REG,
       ROWNUM NUM_ITEM,
       )" EFD_COD_ITEM("P.CODIGO_PRODUTO", "N.CODIGO_MATERIAL") R"( COD_ITEM,
       REPLACE(TO_CHAR(TRUNC(NVL(N.QUANTIDADE, 0), 3), 'FM9999999999990.00000'), '.', ',') QTDE,
       NVL(N.UNIDADE_MEDIDA, M.UNIDADE_MEDIDA) UNID,
       :vl_imob_icms_op VL_ICMS_OP_APLICADO,
       :vl_imob_icms_st VL_ICMS_ST_APLICADO,
       :vl_imob_icms_frt VL_ICMS_FRT_APLICADO,
       :vl_imob_icms_dif VL_ICMS_DIF_APLICADO
  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
  JOIN KORVA_FIS.BEM B ON B.SEQUENCIAL_ITEM_ENTRADA = N.ID_ITEM_NOTA
  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = N.CODIGO_PRODUTO
  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = N.CODIGO_MATERIAL
 WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
   AND N.ID_ITEM_NOTA = :ID_ITEM_NOTA
   AND B.ID_BEM = :ID_BEM)";

// Block 0 names the suppliers, items and units of the assets' incoming notes (0150, 0200,
// 0190) through keys 13, 6 or 10, and 11.
const char *const kSqlNotasCiap = R"(SELECT DISTINCT N.ID_ENTIDADE, N.CODIGO_MATERIAL,
       )" EFD_COD_ITEM("P.CODIGO_PRODUTO", "N.CODIGO_MATERIAL") R"( COD_ITEM,
       DECODE(P.CODIGO_PRODUTO, NULL, 'M', 'P') TIPO_MATERIAL,
       NVL(N.UNIDADE_MEDIDA, M.UNIDADE_MEDIDA) UNID
  FROM KORVA_FIS.BEM B
  JOIN KORVA_FIS.V_NOTA_ENTRADA_ICMS N ON N.ID_ITEM_NOTA = B.SEQUENCIAL_ITEM_ENTRADA
  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = N.CODIGO_PRODUTO
  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = N.CODIGO_MATERIAL
 WHERE B.ID_BEM IN (SELECT P.ID_BEM FROM ()" EFD_CIAP_PARCELAS R"() P))";
// clang-format on

std::vector<Vinculo> periodoEmpresa() {
    return {daExecucao("codigo_empresa", db::DataType::Float),
            daExecucao("data_inicial", db::DataType::Date),
            daExecucao("data_final", db::DataType::Date)};
}

void abrePeriodo(db::Query &q, const char *sql, Execucao &e) {
    q.close();
    q.setSql(sql);
    q.paramByName("codigo_empresa").setAsFloat(e.valor("codigo_empresa").toFloat());
    q.paramByName("data_inicial").setAsDate(e.valor("data_inicial").toDateTime());
    q.paramByName("data_final").setAsDate(e.valor("data_final").toDateTime());
    q.open();
}

bool TesteG110(Execucao &e) {
    db::Query q;
    abrePeriodo(q, e.sqlConsulta("Q_RegistroG110"), e);
    return !q.eof();
}

// Composed by hand: the balance fields come from the first G125 row, as its texts, and are
// empty when G125 has none.
std::vector<std::string> LinhaG110(Execucao &e) {
    db::Query &g110 = e.consulta("G110");
    abrePeriodo(g110, e.sqlConsulta("Q_RegistroG110"), e);
    // The balances of the G125 lines the layout writes.
    db::Query g125;
    abrePeriodo(g125, RegistroDe(e.layout(), "G125").sql, e);
    auto campo = [](db::Query &q, const char *c) {
        return q.eof() ? std::string() : q.fieldByName(c).asString();
    };
    // Without assets the balances are empty, which the authority refuses: the report says so.
    if (g125.eof())
        IncluirClausulaIN(17, "G110", 0);
    std::vector<std::string> campos{campo(g110, "REG"),        campo(g110, "DT_INI"),
                                    campo(g110, "DT_FIN"),     campo(g125, "SALDO_IN_ICMS"),
                                    campo(g125, "SOM_PARC"),   campo(g110, "VL_TRIB_EXP"),
                                    campo(g110, "VL_TOTAL"),   campo(g110, "IND_PER_SAI"),
                                    campo(g110, "ICMS_APROP"), campo(g110, "SOM_ICMS_OC")};
    g110.close();
    return campos;
}

Registro sobTesteG110(Registro r) {
    r.condicao = [](Execucao &e) { return e.teste("G110"); };
    r.rotulo = "test G110";
    r.arquivamento = Arquivamento::SobTeste;
    r.teste = "G110";
    return r;
}

} // namespace

std::map<std::string, Teste> TestesBlocoG_316() {
    return {{"G110", {TesteG110, "Q_RegistroG110 has a row"}},
            // 0600 follows the assets' 0305 lines: a cost centre is declared once one is named.
            {"0600",
             {[](Execucao &e) { return e.teste("G110") && e.contador("0305") > 0; },
              "test G110 and a 0305 line written"}}};
}

Bloco BlocoG_316() {
    using T = db::DataType;
    Registro g140 = DeclaraRegistro(
        "G140", kSqlRegistroG140, 9,
        {doPai("ID_NOTA_FISCAL", "ID_NOTA_FISCAL", T::Float),
         doPai("ID_ITEM_NOTA", "ID_ITEM_NOTA", T::Float),
         doIrmao("ID_BEM", "G125", "ID_BEM", T::Float, db::Value()),
         doIrmao("vl_imob_icms_op", "G125", "VL_IMOB_ICMS_OP", T::Text, db::Value()),
         doIrmao("vl_imob_icms_st", "G125", "VL_IMOB_ICMS_ST", T::Text, db::Value()),
         doIrmao("vl_imob_icms_frt", "G125", "VL_IMOB_ICMS_FRT", T::Text, db::Value()),
         doIrmao("vl_imob_icms_dif", "G125", "VL_IMOB_ICMS_DIF", T::Text, db::Value())});
    Registro g130 = DeclaraRegistro(
        "G130", kSqlRegistroG130, 9,
        {doPai("TIPO_MOV", "TIPO_MOV", T::Text), doPai("ID_BEM", "ID_BEM", T::Float)}, {g140});
    Registro g125 = DeclaraRegistro("G125", kSqlRegistroG125, 10, periodoEmpresa(), {g130});
    g125.condicao = [](Execucao &e) { return e.teste("G110"); };
    g125.rotulo = "test G110";

    LinhaManual g110{"G110", LinhaG110, [](Execucao &e) { return e.teste("G110"); },
                     Arquivamento::Sempre};

    Bloco g;
    g.abertura.codigo = "G001";
    g.abertura.sql = kSqlRegistroG001;
    g.abertura.teste = [](Execucao &e) { return e.teste("G110"); };
    g.corpo = {g110, g125};
    g.fechamento.codigo = "G990";

    Registro r0305 = sobTesteG110(
        DeclaraRegistro("0305", kSqlRegistro0305, 4, {doPai("ID_BEM", "ID_BEM", T::Float)}));
    Registro r0300 =
        sobTesteG110(DeclaraRegistro("0300", kSqlRegistro0300, 7, periodoEmpresa(), {r0305}));
    Registro r0500 = sobTesteG110(DeclaraRegistro("0500", kSqlRegistro0500, 7, periodoEmpresa()));
    Registro r0600 = DeclaraRegistro("0600", kSqlRegistro0600, 4, periodoEmpresa());
    r0600.condicao = [](Execucao &e) { return e.teste("0600"); };
    r0600.rotulo = "test 0600";
    r0600.arquivamento = Arquivamento::SobTeste;
    r0600.teste = "0600";

    PrePasso notas;
    notas.nome = "G130_NOTAS";
    notas.sql = kSqlNotasCiap;
    notas.vinculos = periodoEmpresa();
    notas.regras = {RegraParticipante("ID_ENTIDADE"),
                    RegraItem("TIPO_MATERIAL", "CODIGO_MATERIAL", "CODIGO_MATERIAL", "COD_ITEM"),
                    NaChave(11, "UNID", true, true)};
    notas.fecha = true;

    g.noBloco0 = {{Encaixe::ParticipantesC160, notas},
                  {Encaixe::Registros0300, r0300},
                  {Encaixe::Registros0500, r0500},
                  {Encaixe::Registros0500, r0600}};
    return g;
}

} // namespace efd
