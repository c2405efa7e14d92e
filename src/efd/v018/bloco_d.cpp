// Block D of layout 3.1.6: the transport documents of record D100 with their children and the
// communication bills of record D500.
#include "efd/v018/bloco_d.h"

#include "efd/sql/bloco_c.h"
#include "efd/v018/bloco_c.h"
#include "efd/v018/layout.h"

namespace efd {

namespace {

// clang-format off
// A CPF or CNPJ as digits, at most 14.
#define EFD_DOCUMENTO_ENTIDADE(x)                                                                  \
    "SUBSTR(REPLACE(REPLACE(REPLACE(REPLACE(" x ", '.', ''), '-', ''), '/', ''), ' ', ''), 1, 14)"

// A legal entity's registration without separators; "ISENTO", none and a person's: blank.
#define EFD_IE_ENTIDADE(e) \
    "CASE WHEN " e ".TIPO_PESSOA = 'J' AND UPPER(TRIM(" e ".RG_INSCRICAO)) <> 'ISENTO'\n" \
    "            THEN NVL(REPLACE(REPLACE(REPLACE(" e ".RG_INSCRICAO, '.', ''), '-', ''), '/', ''), ' ')\n" \
    "            ELSE ' ' END"

} // namespace

// Transport documents in document-number order, neither denied nor voided.
const char *const kSqlRegistroD100 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_D100_SAIDA("'55', '57', '67'", "   AND N.COD_SIT NOT IN ('04', '05')\n") R"(UNION ALL
)" EFD_D100_ENTRADA("'57', '67'", "   AND N.COD_SIT NOT IN ('04', '05')\n") R"()
 ORDER BY DOCUMENTO, ID_NOTA_FISCAL)";

namespace {

const char *const kSqlRegistroD101 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_D101_ARM("KORVA_FIS.V_NOTA_ENTRADA_ICMS", "0", "N.VR_ICMS_INTER_UF_REM_TOT",
                "N.VLR_ICMS_INTER_UF_DESTINO_TOT") R"(UNION ALL
)" EFD_D101_ARM("KORVA_FIS.V_NOTA_SAIDA_ICMS", "1", "N.VLR_ICMS_INTER_UF_DESTINO_TOT",
                "N.VR_ICMS_INTER_UF_REM_TOT") R"())";

// The items of an outgoing model "07" document, numbered in item order.
const char *const kSqlRegistroD110 =
    R"(SELECT /*PRG# 8819*/ 'D110' REG, TO_CHAR(ROWNUM) NUM_ITEM, X.COD_ITEM, X.VL_SERV, '0' VL_OUT
  FROM (SELECT N.ID_ITEM_NOTA,
               )" EFD_COD_ITEM_DA_LINHA("N") R"( COD_ITEM,
               )" EFD_T2("N.VALOR_CONTABIL") R"( VL_SERV
          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
)" EFD_JOIN_PRODUTO_PRINCIPAL("N") R"(
         WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
           AND N.MODELO = '07'
         ORDER BY N.ID_ITEM_NOTA) X)";

// The freight records F of an outgoing transport document of the given models.
#define EFD_FRETE_DA_NOTA(modelos)                                                                 \
    "  FROM KORVA_PEC.FRETE_CTRC F\n"                                                              \
    "  JOIN KORVA_NFE.NOTA_FISCAL NF\n"                                                            \
    "    ON NF.SEQUENCIAL_NOTA = F.SEQUENCIAL_NOTA_SAIDA AND NF.TIPO_DOCUMENTO = 1\n"              \
    " WHERE NF.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n"                                                 \
    "   AND NF.MODELO IN (" modelos ")\n"

const char *const kSqlRegistroD120 = R"(SELECT /*PRG# 8819*/ 'D120' REG,
       )" EFD_MUNICIPIO("F.CODIGO_MUNICIPIO_COLETA") R"( COD_MUN_ORIG,
       )" EFD_MUNICIPIO("F.CODIGO_MUNICIPIO_ENTREGA") R"( COD_MUN_DEST,
       SUBSTR(F.PLACA, 1, 7) VEIC_ID,
       F.UF_PLACA UF_ID
)" EFD_FRETE_DA_NOTA("'07'") R"( ORDER BY F.ID_FRETE_CTRC)";

// Consignor and redispatcher are not kept; the redispatch is paid by the sender (payer 0) or
// by the addressee.
const char *const kSqlRegistroD130 = R"(SELECT /*PRG# 8819*/ 'D130' REG,
       ' ' COD_PART_CONSG,
       ' ' COD_PART_RED,
       CASE WHEN F.CODIGO_PAGADOR = 0 THEN '1' ELSE '2' END IND_FRT_RED,
       )" EFD_MUNICIPIO("F.CODIGO_MUNICIPIO_COLETA") R"( COD_MUN_ORIG,
       )" EFD_MUNICIPIO("F.CODIGO_MUNICIPIO_ENTREGA") R"( COD_MUN_DEST,
       SUBSTR(F.PLACA, 1, 7) VEIC_ID,
       )" EFD_T2("F.VALOR_FRETE_LIQUIDO") R"( VL_LIQ_FRT,
       )" EFD_T2("F.VALOR_SEC_CAT") R"( VL_SEC_CAT,
       )" EFD_T2("F.VALOR_DESPESAS") R"( VL_DESP,
       )" EFD_T2("F.VALOR_PEDAGIO") R"( VL_PEDG,
       )" EFD_T2("F.VALOR_OUTROS") R"( VL_OUT,
       )" EFD_T2("F.VALOR_FRETE") R"( VL_FRT,
       F.UF_PLACA UF_ID
)" EFD_FRETE_DA_NOTA("'08', '8B'") R"( ORDER BY F.ID_FRETE_CTRC)";

const char *const kSqlRegistroD160 = R"(SELECT /*PRG# 8819*/ 'D160' REG,
       ' ' DESPACHO,
       )" EFD_DOCUMENTO_ENTIDADE("R.CPF_CNPJ") R"( CNPJ_CPF_REM,
       )" EFD_IE_ENTIDADE("R") R"( IE_REM,
       )" EFD_MUNICIPIO("R.CODIGO_MUNICIPIO") R"( COD_MUN_ORI,
       )" EFD_DOCUMENTO_ENTIDADE("DE.CPF_CNPJ") R"( CNPJ_CPF_DEST,
       )" EFD_IE_ENTIDADE("DE") R"( IE_DEST,
       )" EFD_MUNICIPIO("DE.CODIGO_MUNICIPIO") R"( COD_MUN_DEST
  FROM KORVA_PEC.FRETE_CTRC F
  JOIN KORVA_NFE.NOTA_FISCAL NF
    ON NF.SEQUENCIAL_NOTA = F.SEQUENCIAL_NOTA_SAIDA AND NF.TIPO_DOCUMENTO = 1
  LEFT JOIN KORVA_VEN.ENTIDADE R ON R.ID_ENTIDADE = F.ID_ENTIDADE_REMETENTE
  LEFT JOIN KORVA_VEN.ENTIDADE DE ON DE.ID_ENTIDADE = F.ID_ENTIDADE_DESTINATARIO
 WHERE NF.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
 ORDER BY F.ID_FRETE_CTRC)";

// The notes of goods the freight records carry; volumes in whole units.
const char *const kSqlRegistroD162 = R"(SELECT /*PRG# 8819*/ 'D162' REG,
       C.MODELO COD_MOD,
       C.SERIE SER,
       TO_CHAR(C.DOCUMENTO) NUM_DOC,
       )" EFD_DATA("C.DATA_EMISSAO") R"( DT_DOC,
       )" EFD_T2("C.VALOR_TOTAL") R"( VL_DOC,
       )" EFD_T2(
    "(SELECT SUM(I.TOTAL_ITEM) FROM KORVA_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = C.ID_NOTA_FISCAL)") R"( VL_MERC,
       TO_CHAR(TRUNC(NVL(CS.QUANTIDADE_VOLUMES, 0))) QTD_VOL,
       )" EFD_T2("CS.PESO_BRUTO") R"( PESO_BRT,
       )" EFD_T2("CS.PESO_LIQUIDO") R"( PESO_LIQ
  FROM KORVA_PEC.FRETE_CTRC F
  JOIN KORVA_NFE.NOTA_FISCAL NF
    ON NF.SEQUENCIAL_NOTA = F.SEQUENCIAL_NOTA_SAIDA AND NF.TIPO_DOCUMENTO = 1
  JOIN KORVA_MAT.NOTA_SAIDA CS ON CS.SEQUENCIAL_NOTA_SAIDA = F.SEQUENCIAL_NOTA_CARGA
  JOIN KORVA_NFE.NOTA_FISCAL C
    ON C.SEQUENCIAL_NOTA = F.SEQUENCIAL_NOTA_CARGA AND C.TIPO_DOCUMENTO = 1
 WHERE NF.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
 ORDER BY F.ID_FRETE_CTRC)";

// An amount or rate summed without truncation, printed with two decimals and a comma.
#define EFD_D2(x) "REPLACE(TO_CHAR(" x ", 'FM999999999999990.00'), '.', ',')"
// The CST with origin "0": the last two digits of the item's ("40" when it has none).
#define EFD_D190_CST "'0' || NVL(SUBSTR(N.CST_ICMS, -2), '40')"

#define EFD_D190_ARM(view)                                                                          \
    "SELECT " EFD_D190_CST " CST_ICMS,\n"                                                           \
    "       N.CFOP,\n"                                                                              \
    "       NVL(N.ALIQUOTA_ICMS, 0) ALIQUOTA,\n"                                                    \
    "       SUM(NVL(N.VALOR_CONTABIL, 0)) OPR,\n"                                                   \
    "       SUM(NVL(N.BASE_CALCULO_ICMS, 0)) BASE,\n"                                               \
    "       SUM(NVL(N.VALOR_ICMS, 0)) ICMS,\n"                                                      \
    "       SUM(CASE WHEN NVL(N.REDUCAO_BASE_ICMS, 0) > 0\n"                                        \
    "                THEN NVL(N.TOTAL_ITEM, 0) - NVL(N.BASE_CALCULO_ICMS, 0) ELSE 0 END) REDUCAO\n" \
    "  FROM " view " N\n"                                                                           \
    " WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n"                                                   \
    "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')\n"                                            \
    " GROUP BY " EFD_D190_CST ", N.CFOP, NVL(N.ALIQUOTA_ICMS, 0)\n"

// The document's analytic lines by CST, CFOP and rate; no ICMS base in CST "040" and "090".
// VL_RED_BC takes the amounts' mask: the rate's would print a reduction of 100.000 or more as
// "#".
const char *const kSqlRegistroD190 = R"(SELECT /*PRG# 8819*/ 'D190' REG,
       A.CST_ICMS,
       TO_CHAR(A.CFOP) CFOP,
       REPLACE(TO_CHAR(A.ALIQUOTA, 'FM99990.00'), '.', ',') ALIQ_ICMS,
       )" EFD_D2("A.OPR") R"( VL_OPR,
       )" EFD_D2("CASE WHEN A.CST_ICMS IN ('040', '090') THEN 0 ELSE A.BASE END") R"( VL_BC_ICMS,
       )" EFD_D2("A.ICMS") R"( VL_ICMS,
       )" EFD_D2("A.REDUCAO") R"( VL_RED_BC,
       ' ' COD_OBS
  FROM ()" EFD_D190_ARM("KORVA_FIS.V_NOTA_ENTRADA_ICMS") R"(UNION ALL
)" EFD_D190_ARM("KORVA_FIS.V_NOTA_SAIDA_ICMS") R"() A
 ORDER BY A.CST_ICMS, A.CFOP, A.ALIQUOTA)";

// The document's book notes.
const char *const kSqlRegistroD195 = R"(SELECT /*PRG# 8819*/ 'D195' REG,
       )" EFD_SEIS_DIGITOS("O.ID_OBSERVACAO_LIVRO") R"( COD_OBS,
       TRIM()" EFD_TEXTO_247("O.DESCRICAO") R"() TXT_COMPL,
       O.ID_NOTA_FISCAL
)" EFD_OBSERVACOES_DA_NOTA;

// The rate differential of the incoming items of a company that writes it, with the code of
// the item or of the entry category.
// clang-format off
#define EFD_D197_DIFAL_ORIGEM                                                                      \
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                                     \
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n"                      \
    "  LEFT JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT\n"                                           \
    "    ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA\n"                                      \
    "" EFD_JOIN_PRODUTO_PRINCIPAL("N") "\n"                                                        \
    " WHERE N.COD_SIT NOT IN ('02', '03', '04', '05')\n"                                           \
    "   AND NVL(EMP.GERAR_REGISTRO_D197, 0) = 1\n"                                                 \
    "   AND NVL(N.DIFERENCIAL_ALIQUOTA_ICMS, 0) > 0\n"                                             \
    "   AND " EFD_DIFAL_CODIGO " IS NOT NULL\n"
// clang-format on

// The adjustments of a document: the rate differential of each incoming item, in VL_ICMS or
// VL_OUTROS by the company's choice, and the FUNDERSUL of each outgoing item under C197's
// code: the Mato Grosso do Sul fund's code is "MS70000002" ("SP90090104" names another
// state's). UNION writes a line that two items give alike once.
const char *const kSqlRegistroD197 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_LINHA_AJUSTE_DIFAL("D197") EFD_D197_DIFAL_ORIGEM R"(   AND N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
UNION
)" EFD_LINHA_AJUSTE_FUNDERSUL("D197") R"()
 ORDER BY COD_AJ, COD_ITEM)";

// An item D197 names, as block 0 lists it.
// clang-format off
#define EFD_ITEM_D197                                                                              \
    "       CASE WHEN " EFD_PRODUTO_DO_ITEM("N") " IS NULL THEN 'M' ELSE 'P' END TIPO_MATERIAL,\n" \
    "       N.CODIGO_MATERIAL,\n"                                                                  \
    "       TO_CHAR(N.CODIGO_MATERIAL) MATERIAL,\n"                                                \
    "       " EFD_COD_ITEM_DA_LINHA("N") " COD_ITEM,\n"                                            \
    "       (SELECT M.UNIDADE_MEDIDA FROM KORVA_MAT.MATERIAL M\n"                                  \
    "         WHERE M.CODIGO_MATERIAL = N.CODIGO_MATERIAL) UNIDADE\n"
// clang-format on

// The items D197 names, for 0190 and 0200: the rate differential's of the period's incoming
// transport documents and the FUNDERSUL's of the outgoing ones, which need no D197 flag.
const char *const kSqlItensD197 =
    "SELECT DISTINCT /*PRG# 8819*/\n" EFD_ITEM_D197 EFD_D197_DIFAL_ORIGEM
    R"(   AND N.REGISTRO_EFD = 'D100'
   AND )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND )" EFD_PERIODO("GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)") R"(
UNION
SELECT
)" EFD_ITEM_D197 R"(  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
)" EFD_JOIN_PRODUTO_PRINCIPAL("N") R"(
 WHERE N.REGISTRO_EFD = 'D100'
   AND N.COD_SIT NOT IN ('02', '03', '04', '05')
   AND )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND )" EFD_PERIODO("N.DATA_EMISSAO") R"(
   AND N.DATA_EMISSAO >= TO_DATE('01/03/2019', 'DD/MM/YYYY')
   AND NVL(N.VALOR_FUNDERSUL, 0) > 0)";

// clang-format off
#define EFD_D500_ARM(view, periodo, condicao)                                                      \
    EFD_D500_ARM_DE(view, periodo, condicao, "' '", "' '", "   AND N.COD_SIT NOT IN ('04', '05')\n")
// clang-format on

// Communication bills: incoming by the later of entry and issue, outgoing by issue for a
// company whose profile is not "B".
const char *const kSqlRegistroD500 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_D500_ARM("KORVA_FIS.V_NOTA_ENTRADA_ICMS", "GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)",
                "") R"(UNION ALL
)" EFD_D500_ARM("KORVA_FIS.V_NOTA_SAIDA_ICMS", "N.DATA_EMISSAO",
                "   AND NVL(EMP.PERFIL_EFD, 'B') <> 'B'\n") R"()
 ORDER BY ID_NOTA_FISCAL)";

} // namespace

namespace {

// clang-format off
#define EFD_D510_ARM(view)                                                                         \
    "SELECT N.ID_ITEM_NOTA,\n"                                                                     \
    "       TO_CHAR(P.CODIGO_PRODUTO) COD_ITEM,\n"                                                 \
    "       NVL(M.CLASSE_COMUNICACAO, ' ') COD_CLASS,\n"                                           \
    EFD_ITEM_QTD_A_ICMS                                                                            \
    "       " EFD_T2("N.VALOR_PIS") " VL_PIS,\n"                                                   \
    "       " EFD_T2("N.VALOR_COFINS") " VL_COFINS,\n"                                             \
    "       N.COD_CTA_ITEM COD_CTA\n"                                                              \
    "  FROM " view " N\n"                                                                          \
    "  JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = N.CODIGO_PRODUTO_ITEM AND P.PRINCIPAL = 1\n" \
    "  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL\n"                  \
    " WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n"                                                  \
    "   AND NVL(N.SITUACAO_NFE, ' ') NOT IN ('C', 'G')\n"                                          \
    "   AND N.GERAREGISTROITEM = 1\n"
// clang-format on

// The bill's items that are principal products, numbered in item order.
const char *const kSqlRegistroD510 = R"(SELECT /*PRG# 8819*/ 'D510' REG,
       TO_CHAR(ROWNUM) NUM_ITEM,
       X.COD_ITEM, X.COD_CLASS, X.QTD, X.UNID, X.VL_ITEM, X.VL_DESC, X.CST_ICMS, X.CFOP,
       X.VL_BC_ICMS, X.ALIQ_ICMS, X.VL_ICMS, '0,00' VL_BC_ICMS_UF, '0,00' VL_ICMS_UF,
       '0' IND_REC, ' ' COD_PART, X.VL_PIS, X.VL_COFINS, X.COD_CTA
  FROM ()" EFD_D510_ARM("KORVA_FIS.V_NOTA_ENTRADA_ICMS") R"(UNION ALL
)" EFD_D510_ARM("KORVA_FIS.V_NOTA_SAIDA_ICMS") R"( ORDER BY 1) X)";

// clang-format off
#define EFD_D590_ARM(view)                                                                         \
    EFD_ANALITICO_INICIO("D590")                                                                   \
    "       '0,00' VL_BC_ICMS_UF,\n"                                                               \
    "       '0,00' VL_ICMS_UF,\n"                                                                  \
    "       " EFD_T2("SUM(CASE WHEN NVL(N.REDUCAO_BASE_ICMS, 0) > 0 THEN NVL(N.TOTAL_ITEM, 0) - NVL(N.BASE_CALCULO_ICMS, 0) ELSE 0 END)") " VL_RED_BC,\n"\
    "       ' ' COD_OBS,\n"                                                                        \
    "       N.CFOP CODIGO_CFOP,\n"                                                                 \
    "       NVL(N.ALIQUOTA_ICMS, 0) ALIQUOTA\n"                                                    \
    "  FROM " view " N\n"                                                                          \
    " WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n"                                                  \
    "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')\n"                                           \
    " GROUP BY N.CST_ICMS, N.CFOP, NVL(N.ALIQUOTA_ICMS, 0)\n"
// clang-format on

// The bill's analytic lines by CST, CFOP and rate.
const char *const kSqlRegistroD590 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_D590_ARM("KORVA_FIS.V_NOTA_ENTRADA_ICMS") R"(UNION ALL
)" EFD_D590_ARM("KORVA_FIS.V_NOTA_SAIDA_ICMS") R"()
 ORDER BY CST_ICMS, CODIGO_CFOP, ALIQUOTA)";

const char *const kSqlRegistroD001 =
    "SELECT /*PRG# 8819*/ 'D001' REG, DECODE(:tem_movimento, 1, '0', '1') IND_MOV FROM DUAL";
// clang-format on

Vinculo daNota() {
    return doPai("ID_NOTA_FISCAL", "ID_NOTA_FISCAL", db::DataType::Float);
}

// A child of D100 written only for documents of the given models.
Registro doModelo(std::string codigo, const char *sql, int campos,
                  std::vector<std::string> modelos) {
    Registro r = DeclaraRegistro(std::move(codigo), sql, campos, {daNota()});
    SoModelos(r, std::move(modelos));
    return r;
}

} // namespace

void SoModelos(Registro &r, std::vector<std::string> modelos) {
    r.rotulo = "COD_MOD in";
    for (const std::string &m : modelos)
        r.rotulo += " " + m;
    r.condicao = [modelos = std::move(modelos)](Execucao &e) {
        const std::string modelo = e.pai()->fieldByName("COD_MOD").asString();
        for (const std::string &m : modelos)
            if (m == modelo)
                return true;
        return false;
    };
}

namespace {

Registro RegistroD100_316() {
    Registro d100 = DeclaraRegistro("D100", kSqlRegistroD100, 25, vinculosPeriodo());
    d100.arquivamento = Arquivamento::QuandoSecaoRodou;

    // The D197 lines belong to the document, not to a book note: they follow its first D195
    // line only, as C197 does (bound from the D195 row, the document's id as a float).
    Registro d197 = DeclaraRegistro("D197", kSqlRegistroD197, 8, {daNota()});
    d197.condicao = PrimeiraLinhaDaNota("D197");
    d197.rotulo = "first D195 line of the document";
    Registro d195 = DeclaraRegistro("D195", kSqlRegistroD195, 3, {daNota()}, {d197});

    const std::vector<std::string> frete = {"08", "8B", "09", "10", "11", "26", "27"};
    d100.filhos = {
        DeclaraRegistro("D101", kSqlRegistroD101, 4, {daNota()}),
        doModelo("D110", kSqlRegistroD110, 5, {"07", "57"}),
        doModelo("D120", kSqlRegistroD120, 5, {"07", "57"}),
        doModelo("D130", kSqlRegistroD130, 14, {"08", "8B"}),
        doModelo("D160", kSqlRegistroD160, 8, frete),
        doModelo("D162", kSqlRegistroD162, 10, frete),
        doModelo("D190", kSqlRegistroD190, 9,
                 {"07", "08", "8B", "09", "10", "11", "26", "27", "57", "67"}),
        d195,
    };
    return d100;
}

Registro RegistroD500_316() {
    return DeclaraRegistro("D500", kSqlRegistroD500, 24, vinculosPeriodo(),
                           {DeclaraRegistro("D510", kSqlRegistroD510, 20, {daNota()}),
                            DeclaraRegistro("D590", kSqlRegistroD590, 11, {daNota()})});
}

// The items D197 names, for block 0's 0190 and 0200: incoming documents are no 0200 source.
PrePasso ItensD197() {
    PrePasso p;
    p.nome = "itens de D197";
    p.sql = kSqlItensD197;
    p.vinculos = vinculosPeriodo();
    p.regras = {RegraItem("TIPO_MATERIAL", "CODIGO_MATERIAL", "MATERIAL", "COD_ITEM"),
                NaChave(11, "UNIDADE", true, true)};
    p.fecha = true;
    return p;
}

} // namespace

Bloco BlocoD_316() {
    Bloco d;
    d.abertura = {"D001", kSqlRegistroD001, {"D100", "D500"}};
    d.corpo = {RegistroD100_316(), RegistroD500_316()};
    d.fechamento = {"D990"};
    d.noBloco0 = {{Encaixe::ParticipantesC160, ItensD197()}};
    return d;
}

} // namespace efd
