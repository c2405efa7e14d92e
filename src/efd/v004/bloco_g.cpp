// Block G of layout 2.0.3 (the CIAP: the ICMS credit of fixed assets, paid in monthly
// installments) and the records block 0 writes for it under the G110 test: the assets (0300,
// 0305), their accounts (0500) and cost centres (0600).
#include "efd/v004/layout.h"

#include "efd/sql/004.h"

#include "platform/db/query.h"

namespace efd {

namespace {

// clang-format off
const char *const kSqlRegistroG001 =
    "SELECT /*PRG# 8819*/ 'G001' REG, DECODE(:tem_movimento, 1, '0', '1') IND_MOV FROM DUAL";

// The installments dated in the period of the listed companies' assets.
#define EFD1_CIAP_PARCELAS                                                                         \
    "  FROM KORVA_FIS.CONTA_CORRENTE_CIAP C\n"                                                     \
    "  JOIN KORVA_FIS.BEM B ON B.ID_BEM = C.ID_BEM\n"                                              \
    " WHERE " EFD1_EMPRESAS("B.CODIGO_EMPRESA") "\n"                                               \
    "   AND " EFD1_NO_PERIODO("C.DATA_REFERENCIA") "\n"
// Acquired in the period ("IM", dated by the acquisition) or before it ("SI", the period's start).
#define EFD1_CIAP_NO_PERIODO "B.DATA_AQUISICAO >= :data_inicial AND B.DATA_AQUISICAO < :data_final + 1"
// Both bounds cover whole days: with a period of 1 to 31 March, an asset bought on 31 March at
// 15:00 is below 1 April 00:00 and keeps its own date, while one bought on 10 January takes 1
// March. A null acquisition date makes the comparison not true and so takes the period's start
// too. The same text stands in the G125 select list and in its GROUP BY, so the two stay in step
// when it changes here.
#define EFD1_CIAP_DT_MOV "CASE WHEN " EFD1_CIAP_NO_PERIODO " THEN B.DATA_AQUISICAO ELSE :data_inicial END"
// Rests on the same test as the movement date, so an "IM" row carries the acquisition date and an
// "SI" row the period's start. Only rows typed "SI" enter SALDO_IN_ICMS, so changing this choice
// also changes the opening balance in G110.
#define EFD1_CIAP_TIPO_MOV "CASE WHEN " EFD1_CIAP_NO_PERIODO " THEN 'IM' ELSE 'SI' END"
// The assets 0300 to 0600 declare: those with an installment in the period.
#define EFD1_CIAP_BENS "B.ID_BEM IN (SELECT C.ID_BEM\n" EFD1_CIAP_PARCELAS ")"

// The period's installments crossed with the output documents' summary; VL_TOTAL counts each
// document's total once (its first item row), as VL_TRIB_EXP counts an export's. No
// installment, no row; a zero total gives a zero ratio.
const char *const kSqlRegistroG110 = R"(SELECT 'G110' REG,
       TO_CHAR(:data_inicial, 'DDMMYYYY') DT_INI,
       TO_CHAR(:data_final, 'DDMMYYYY') DT_FIN,
       )" EFD1_VALOR_ARREDONDADO("SUM(P.VALOR)") R"( SOM_PARC,
       )" EFD1_VALOR_ARREDONDADO("NVL(D.VL_TRIB_EXP, 0)") R"( VL_TRIB_EXP,
       )" EFD1_VALOR_ARREDONDADO("NVL(D.VL_TOTAL, 0)") R"( VL_TOTAL,
       TO_CHAR(NVL(D.IND_PER_SAI, 0), 'FM9999999999999990D0000') IND_PER_SAI,
       )" EFD1_VALOR_ARREDONDADO("NVL(SUM(P.VALOR) * D.IND_PER_SAI, 0)") R"( ICMS_APROP,
       '0,00' SOM_ICMS_OC
  FROM (SELECT DISTINCT SUBSTR(TO_CHAR(B.CODIGO_BEM), 1, 15) COD_IND_BEM,
               )" EFD1_CIAP_DT_MOV R"( DT_MOV,
               )" EFD1_CIAP_TIPO_MOV R"( TIPO_MOV,
               B.ID_BEM, C.NUMERO_PARCELA, C.VALOR
)" EFD1_CIAP_PARCELAS R"(           AND (B.DATA_BAIXA IS NULL OR B.DATA_BAIXA >= :data_inicial)) P,
       (SELECT S.VL_TRIB_EXP, S.VL_TOTAL,
               CASE WHEN S.VL_TOTAL <> 0 THEN ROUND(S.VL_TRIB_EXP / S.VL_TOTAL, 4) END IND_PER_SAI
          FROM (SELECT SUM(CASE WHEN X.EXPORTACAO = 1 THEN DECODE(X.LINHA, 1, X.VALOR_TOTAL, 0)
                                WHEN X.VALOR_ICMS > 0 THEN X.BASE_CALCULO_ICMS
                                ELSE 0 END) VL_TRIB_EXP,
                       SUM(DECODE(X.LINHA, 1, X.VALOR_TOTAL, 0)) VL_TOTAL
                  FROM (SELECT N.VALOR_TOTAL, I.VALOR_ICMS, I.BASE_CALCULO_ICMS,
                               CASE WHEN CAT.SUB_OPERACAO = 'exp' THEN 1 ELSE 0 END EXPORTACAO,
                               ROW_NUMBER() OVER (PARTITION BY N.ID_NOTA_FISCAL ORDER BY I.ID_ITEM_NOTA) LINHA
)" EFD1_SAIDAS_COM("  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n")
    EFD1_REGULAR R"() X) S) D
 GROUP BY D.VL_TRIB_EXP, D.VL_TOTAL, D.IND_PER_SAI)";

// A write-off row ("BA" at the asset's last installment, "OT" when written off in the period):
// no values, no installment.
#define EFD1_G125_BAIXA(tipo, data, filtro)                                                        \
    "SELECT 'G125', SUBSTR(TO_CHAR(B.CODIGO_BEM), 1, 60), " data ", '" tipo "',\n"                 \
    "       NULL, NULL, NULL, NULL, NULL, NULL, B.ID_BEM, B.CODIGO_BEM, NULL, NULL, NULL\n"        \
    EFD1_CIAP_PARCELAS filtro

// The installments with the asset's CIAP value, then the write-offs; SALDO_IN_ICMS sums the
// values of the "SI" rows over the whole query.
const char *const kSqlRegistroG125 = R"(SELECT /*PRG# 8819*/ G.REG, G.COD_IND_BEM,
       TO_CHAR(G.DT_MOV, 'DDMMYYYY') DT_MOV,
       G.TIPO_MOV,
       )" EFD1_VALOR_ARREDONDADO("G.OP") R"( VL_IMOB_ICMS_OP,
       )" EFD1_VALOR_ARREDONDADO("G.ST") R"( VL_IMOB_ICMS_ST,
       )" EFD1_VALOR_ARREDONDADO("G.FRT") R"( VL_IMOB_ICMS_FRT,
       )" EFD1_VALOR_ARREDONDADO("G.DIF") R"( VL_IMOB_ICMS_DIF,
       LPAD(TO_CHAR(G.NUMERO_PARCELA), 3, '0') NUM_PARC,
       )" EFD1_VALOR_ARREDONDADO("G.PARCELA") R"( VL_PARC_PASS,
       G.ID_BEM,
       )" EFD1_VALOR_ARREDONDADO("SUM(CASE WHEN G.TIPO_MOV = 'SI' THEN G.OP + G.ST + G.FRT + G.DIF ELSE 0 END) OVER ()") R"( SALDO_IN_ICMS,
       G.VALOR_ST, G.VALOR_BASE_CIAP
  FROM (SELECT 'G125' REG, SUBSTR(TO_CHAR(B.CODIGO_BEM), 1, 60) COD_IND_BEM,
               )" EFD1_CIAP_DT_MOV R"( DT_MOV,
               )" EFD1_CIAP_TIPO_MOV R"( TIPO_MOV,
               SUM(NVL(B.VALOR_ORIGINAL_CIAP, 0)) OP, SUM(0) ST, 0 FRT, 0 DIF,
               C.NUMERO_PARCELA, C.VALOR PARCELA, B.ID_BEM, B.CODIGO_BEM,
               0 VALOR_ST, NVL(B.VALOR_BASE_CIAP, 0) VALOR_BASE_CIAP, C.NUMERO_PARCELA ORDEM
)" EFD1_CIAP_PARCELAS R"(         GROUP BY B.CODIGO_BEM, )" EFD1_CIAP_DT_MOV R"(, )" EFD1_CIAP_TIPO_MOV R"(, B.ID_BEM,
                  C.NUMERO_PARCELA, C.VALOR, NVL(B.VALOR_BASE_CIAP, 0)
        UNION ALL
)" EFD1_G125_BAIXA("BA", "C.DATA_REFERENCIA", "   AND C.NUMERO_PARCELA = (SELECT MAX(U.NUMERO_PARCELA) FROM KORVA_FIS.CONTA_CORRENTE_CIAP U\n                                WHERE U.ID_BEM = B.ID_BEM)\n") R"(        UNION ALL
)" EFD1_G125_BAIXA("OT", "B.DATA_BAIXA", "   AND " EFD1_NO_PERIODO("B.DATA_BAIXA") "\n") R"() G
 ORDER BY G.CODIGO_BEM, NVL(G.ORDEM, 9999))";

// The incoming note the asset came from, for the movements that name one.
const char *const kSqlRegistroG130 = R"(SELECT DISTINCT /*PRG# 8819*/ 'G130' REG,
       '1' IND_EMIT,
       N.ID_ENTIDADE_DEST COD_PART,
       TRIM(MD.CODIGO) COD_MOD,
       SUBSTR(TRIM(N.SERIE), 1, 3) SER,
       SUBSTR(TO_CHAR(N.NUMERO_DOCUMENTO), 1, 9) NUM_DOC,
       N.CHAVE_ACESSO CHV_NFE_CTE,
       TO_CHAR(N.DATA_EMISSAO, 'DDMMYYYY') DT_DOC,
       I.SEQUENCIAL_NOTA SEQUENCIAL_NOTA_ENTRADA
  FROM KORVA_FIS.BEM B
  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_ITEM_NOTA = B.SEQUENCIAL_ITEM_ENTRADA AND I.TIPO_DOCUMENTO = 0
  JOIN KORVA_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL
  JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA
  LEFT JOIN KORVA_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = CAT.ID_MODELO_DOCUMENTO_EFD
 WHERE B.ID_BEM = :ID_BEM
   AND :TIPO_MOV IN ('SI', 'IM', 'IA', 'MC', 'AT', 'PE', 'OT'))";

// The note's items that became assets, numbered.
const char *const kSqlRegistroG140 = R"(SELECT /*PRG# 8819*/ 'G140' REG, ROWNUM NUM_ITEM, X.COD_ITEM
  FROM (SELECT CASE WHEN M.TIPO_MATERIAL IN ('M', 'S') THEN 'M' || TO_CHAR(M.CODIGO_MATERIAL)
                    ELSE TO_CHAR(P.CODIGO_PRODUTO) END COD_ITEM
          FROM KORVA_MAT.ITEM_ENTRADA I
          JOIN KORVA_FIS.BEM B ON B.SEQUENCIAL_ITEM_ENTRADA = I.ID_ITEM_NOTA
          JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
          LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND P.PRINCIPAL = 1
         WHERE I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
         ORDER BY I.ID_ITEM_NOTA, B.ID_BEM) X)";

// IDENT_MERC 2 marks a component, aggregated to the asset COD_PRNC names.
const char *const kSqlRegistro0300 = R"(SELECT /*PRG# 8819*/ '0300' REG,
       SUBSTR(TO_CHAR(B.CODIGO_BEM), 1, 15) COD_IND_BEM,
       CASE WHEN EXISTS (SELECT 1 FROM KORVA_FIS.BEM_AGREGADO A WHERE A.ID_AGREGADO = B.ID_BEM)
            THEN '2' ELSE '1' END IDENT_MERC,
       SUBSTR(B.DESCRICAO, 1, 60) DESCR_ITEM,
       (SELECT SUBSTR(TO_CHAR(BP.CODIGO_BEM), 1, 15)
          FROM KORVA_FIS.BEM_AGREGADO A
          JOIN KORVA_FIS.BEM BP ON BP.ID_BEM = A.ID_BEM
         WHERE A.ID_AGREGADO = B.ID_BEM) COD_PRNC,
       CC.CLASSIFICACAO COD_CTA,
       '48' NR_PARC,
       B.ID_BEM
  FROM KORVA_FIS.BEM B
  JOIN KORVA_FIS.CATEGORIA CAT ON CAT.ID_CATEGORIA_BEM = B.ID_CATEGORIA_BEM
  LEFT JOIN KORVA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_EMPRESA = B.CODIGO_EMPRESA
   AND CC.CODIGO_CONTA_CONTABIL = CAT.CODIGO_CONTA_AQUISICAO
 WHERE )" EFD1_CIAP_BENS R"(
 ORDER BY B.CODIGO_BEM)";

// Run for one asset, whose ID_BEM comes from the 0300 row above it. The LEFT JOIN keeps the line
// when the asset has no cost centre, leaving COD_CCUS empty. The join to the category selects
// nothing and drops no declared asset, since 0300 makes the same join. VIDA_UTIL is the stored
// life times 12, so 5 becomes 60, and a null life stays null.
const char *const kSqlRegistro0305 = R"(SELECT /*PRG# 8819*/ '0305' REG,
       O.CODIGO COD_CCUS,
       SUBSTR(B.LOCALIZACAO, 1, 255) FUNC,
       TO_CHAR(B.VIDA_UTIL * 12) VIDA_UTIL
  FROM KORVA_FIS.BEM B
  JOIN KORVA_FIS.CATEGORIA CAT ON CAT.ID_CATEGORIA_BEM = B.ID_CATEGORIA_BEM
  LEFT JOIN KORVA_GER.OBJETO_CUSTO O ON O.ID_OBJETO_CUSTO = B.ID_OBJETO_CUSTO
 WHERE B.ID_BEM = :ID_BEM)";

// The acquisition and depreciation accounts of the declared assets' categories.
#define EFD1_CONTA_0500(conta)                                                                     \
    "SELECT B.CODIGO_EMPRESA, CAT." conta " CONTA FROM KORVA_FIS.BEM B\n"                          \
    "  JOIN KORVA_FIS.CATEGORIA CAT ON CAT.ID_CATEGORIA_BEM = B.ID_CATEGORIA_BEM\n"                \
    " WHERE " EFD1_CIAP_BENS "\n"
// UNION ALL can bring the same account many times, once per asset and role; the GROUP BY folds
// them, so three assets of one company sharing an acquisition account give one line. A category
// without one of the two accounts simply finds no match in the join for it. An account for which
// POSSUI_FILHOS returns 0 is 'A', any other result gives 'S'. The description is cut to 60
// characters before accents and spaces are treated, so the result can be shorter than 60.
const char *const kSqlRegistro0500 = R"(SELECT /*PRG# 8819*/ '0500' REG,
       TO_CHAR(CC.DATA_CADASTRO, 'DDMMYYYY') DT_ALT,
       CC.NATUREZA COD_NAT_CC,
       DECODE(KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CLASSIFICACAO, CC.CODIGO_EMPRESA), 0, 'A', 'S') IND_CTA,
       TO_CHAR(KORVA_FIS.PKG_CONTA_CONTABIL.NIVEL(CC.CLASSIFICACAO)) NIVEL,
       CC.CLASSIFICACAO COD_CTA,
       KORVA.RETIRA_ESPACOS(KORVA.SEM_ACENTO(SUBSTR(CC.DESCRICAO, 1, 60))) NOME_CTA
  FROM ()" EFD1_CONTA_0500("CODIGO_CONTA_AQUISICAO") R"(        UNION ALL
)" EFD1_CONTA_0500("CONTA_DEBITO_DEPRECIACAO") R"() X
  JOIN KORVA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_EMPRESA = X.CODIGO_EMPRESA
   AND CC.CODIGO_CONTA_CONTABIL = X.CONTA
 GROUP BY CC.DATA_CADASTRO, CC.NATUREZA, CC.CLASSIFICACAO, CC.CODIGO_EMPRESA, CC.DESCRICAO
 ORDER BY COD_CTA)";

// The active cost centres of the declared assets whose category has a depreciation account.
const char *const kSqlRegistro0600 = R"(SELECT /*PRG# 8819*/ '0600' REG,
       TO_CHAR(NVL(O.DATA_CADASTRO, :data_final), 'DDMMYYYY') DT_ALT,
       SUBSTR(O.CODIGO, 1, 60) COD_CCUS,
       SUBSTR(O.DESCRICAO, 1, 60) CCUS
  FROM KORVA_GER.OBJETO_CUSTO O
 WHERE O.ATIVO = 1
   AND O.ID_OBJETO_CUSTO IN (SELECT B.ID_OBJETO_CUSTO FROM KORVA_FIS.BEM B
                               JOIN KORVA_FIS.CATEGORIA CAT ON CAT.ID_CATEGORIA_BEM = B.ID_CATEGORIA_BEM
                               JOIN KORVA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_EMPRESA = B.CODIGO_EMPRESA
                                AND CC.CODIGO_CONTA_CONTABIL = CAT.CONTA_DEBITO_DEPRECIACAO
                              WHERE )" EFD1_CIAP_BENS R"()
 ORDER BY COD_CCUS)";
// clang-format on

void abreG110(db::Query &q, const char *sql, Execucao &e) {
    // The test may run on a query still open from an earlier call, so it is closed before its text
    // changes. The order matters: new text, then the parameters that text names, then the open.
    q.close();
    q.setSql(sql);
    // The execution's values are turned into real dates because the SQL does date arithmetic on
    // them. The final date is the last day itself, not the day after: the SQL adds the extra day.
    q.paramByName("data_inicial").setAsDate(e.valor("data_inicial").toDateTime());
    q.paramByName("data_final").setAsDate(e.valor("data_final").toDateTime());
    q.open();
}

// Composed by hand: SALDO_IN_ICMS is the first G125 row's, empty without one.
std::vector<std::string> LinhaG110(Execucao &e) {
    // Nothing is opened here: this is the query the G110 test filled, still on its row. The test
    // must therefore have run in this execution before the line is composed.
    db::Query &g110 = e.consulta("G110");
    // A separate query gives the balance its own cursor, so reading it does not move the rows that
    // the G125 record walks later. SALDO_IN_ICMS is a window sum over the whole result, repeated
    // on every row, which is why the first row is enough.
    db::Query g125;
    abreG110(g125, kSqlRegistroG125, e);
    auto campo = [](db::Query &q, const char *c) {
        return q.eof() ? std::string() : q.fieldByName(c).asString();
    };
    // The position in this list is the field's position in the line, so the balance from the other
    // query has to stay fourth. The ratio is rounded to four decimals before it multiplies the
    // installments: with 1000 in installments, 300 of taxed and exported output and a total of
    // 900, IND_PER_SAI is 0.3333 and ICMS_APROP 333.30, not 333.33.
    return {campo(g110, "REG"),           campo(g110, "DT_INI"),      campo(g110, "DT_FIN"),
            campo(g125, "SALDO_IN_ICMS"), campo(g110, "SOM_PARC"),    campo(g110, "VL_TRIB_EXP"),
            campo(g110, "VL_TOTAL"),      campo(g110, "IND_PER_SAI"), campo(g110, "ICMS_APROP"),
            campo(g110, "SOM_ICMS_OC")};
}

// Works on its own copy of the record and returns it, replacing whatever condition and label it
// had. The test is looked up by name when the condition is evaluated, so "G110" here has to match
// the key under which Layout004 registers TesteG110_004.
Registro sobTesteG110(Registro r) {
    r.condicao = [](Execucao &e) { return e.teste("G110"); };
    r.rotulo = "test G110";
    return r;
}

} // namespace

// Answers whether the period has CIAP movement and, as a side effect, leaves the G110 query open
// for LinhaG110 to read. Running it again closes and reopens that query, which puts it back on its
// first row.
Teste TesteG110_004() {
    return Teste{[](Execucao &e) {
                     db::Query &q = e.consulta("G110");
                     abreG110(q, kSqlRegistroG110, e);
                     // The installments are crossed with a one-row summary and grouped by that
                     // summary's columns, so the result has one row or none. It has none when no
                     // installment falls in the period, or when those that do belong to assets
                     // written off before it began. Having no output documents does not empty it:
                     // the totals then come out as zero.
                     return !q.isEmpty();
                 },
                 "Q_RegistroG110 has a row"};
}

// Records are built from the innermost outwards, since a parent takes its children as they stand
// when they are assigned. The block also carries the 0300, 0500 and 0600 records, because their
// conditions rest on the same G110 test.
Bloco BlocoG_004() {
    using T = db::DataType;
    // The parameter comes from a column that G130 selects but does not write, so it must stay in
    // that SELECT even though it is not in the field list.
    Registro g140 =
        Registro004("G140", kSqlRegistroG140, {{"REG"}, {"NUM_ITEM"}, {"COD_ITEM"}},
                    {doPai("SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", T::Float)});
    // Bound to the movement's type and asset. The type list in the SQL has no "BA", so the row
    // closing an asset's last installment gets no note under it, while an "OT" row can.
    Registro g130 =
        Registro004("G130", kSqlRegistroG130,
                    {{"REG"},
                     {"IND_EMIT"},
                     {"COD_PART"},
                     {"COD_MOD"},
                     {"SER"},
                     {"NUM_DOC"},
                     {"CHV_NFE_CTE"},
                     {"DT_DOC"}},
                    {doPai("TIPO_MOV", "TIPO_MOV", T::Text), doPai("ID_BEM", "ID_BEM", T::Float)});
    g130.filhos = {g140};
    // Only ten of the query's columns are written; ID_BEM is there for the G130 child and
    // SALDO_IN_ICMS for G110. Write-off rows have no ORDEM, so NVL sorts them as 9999, after the
    // asset's installments: 11, 12, then "BA".
    Registro g125 = Registro004("G125", kSqlRegistroG125,
                                {{"REG"},
                                 {"COD_IND_BEM"},
                                 {"DT_MOV"},
                                 {"TIPO_MOV"},
                                 {"VL_IMOB_ICMS_OP"},
                                 {"VL_IMOB_ICMS_ST"},
                                 {"VL_IMOB_ICMS_FRT"},
                                 {"VL_IMOB_ICMS_DIF"},
                                 {"NUM_PARC"},
                                 {"VL_PARC_PASS"}},
                                Periodo004());
    g125.filhos = {g130};

    Bloco g;
    g.abertura.codigo = "G001";
    g.abertura.sql = kSqlRegistroG001;
    // The same test decides the opening line's movement flag, where 1 becomes '0' and anything
    // else '1', and opens the query the G110 line reads.
    g.abertura.teste = [](Execucao &e) { return e.teste("G110"); };
    g.abertura.corpoSoComMovimento = true;
    // G110 is a manual line because its fields come from two queries; it goes ahead of the G125
    // rows whose opening balance it states.
    g.corpo = {LinhaManual{"G110", LinhaG110, {}, Arquivamento::Sempre}, g125};
    g.fechamento.codigo = "G990";

    Registro r0305 =
        Registro004("0305", kSqlRegistro0305, {{"REG"}, {"COD_CCUS"}, {"FUNC"}, {"VIDA_UTIL"}},
                    {doPai("ID_BEM", "ID_BEM", T::Float)});
    r0305.primeiraLinha = true;
    Registro r0300 = sobTesteG110(Registro004("0300", kSqlRegistro0300,
                                              {{"REG"},
                                               {"COD_IND_BEM"},
                                               {"IDENT_MERC"},
                                               {"DESCR_ITEM"},
                                               {"COD_PRNC"},
                                               {"COD_CTA"},
                                               {"NR_PARC"}},
                                              Periodo004()));
    // r0305 is taken here with primeiraLinha already set; a change made to it after this line
    // would not reach the 0300 record.
    r0300.filhos = {r0305};
    Registro r0500 = sobTesteG110(Registro004(
        "0500", kSqlRegistro0500,
        {{"REG"}, {"DT_ALT"}, {"COD_NAT_CC"}, {"IND_CTA"}, {"NIVEL"}, {"COD_CTA"}, {"NOME_CTA"}},
        Periodo004()));
    // A cost centre is declared once an asset named one (any 0305 line, not only the last).
    Registro r0600 = Registro004("0600", kSqlRegistro0600,
                                 {{"REG"}, {"DT_ALT"}, {"COD_CCUS"}, {"CCUS"}}, Periodo004());
    // The count is read when 0600 is reached, so the 0300 records and their 0305 children must
    // have been written by then. With no 0305 line the cost centres are left out even if the G110
    // test passes.
    r0600.condicao = [](Execucao &e) { return e.teste("G110") && e.contador("0305") > 0; };
    r0600.rotulo = "test G110 and a 0305 line written";
    // The two entries for Registros0500 share one slot, and the list keeps 0500 ahead of 0600.
    g.noBloco0 = {{Encaixe::Registros0300, r0300},
                  {Encaixe::Registros0500, r0500},
                  {Encaixe::Registros0500, r0600}};
    return g;
}

} // namespace efd
