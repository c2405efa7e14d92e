// Code 005 (2.0.4B), declared over 008. What it changes:
// - 0000: IND_ATIV "0", no 1010 and no 1400 switch.
// - 0005, 0100: uncut; the office's CNPJ whatever its type, the accountant's own e-mail.
// - 0150: the country always Brazil's; entities of outgoing documents of every model;
//   suppliers of assets with an installment the month before.
// - 0190, 0200: units of the documents, their materials and the inventory's key 11; also the
//   export orders' and the assets' items; the product's unit first, the NCM as given, items
//   without NCM empty and under keys 8 and 9.
// - 0300, G125, G130, G140: whatever the write-off; G130 per entry document.
// - C100: no NFC-e, series and number cut, amounts blank in situation "08", every situation
//   and the voided NF-e numbers; C110, C113 (9 fields), C114, C160 of cancelled notes too.
// - C400 to C490: by the equipment's series; C420's count, C470 rounded, serial cut to 20.
// - D100, D160, 1710: the freight and payment indicators as recorded, the CT-e key from its
//   freight record, the voided CT-e numbers of the materials module.
// - E111, E116, E220, E250: codes by history type, E116 with nothing due, E250 of the main
//   assessment.
// - 1100: by bill of lading, any situation; 1400 always, of "ISENTO" producers of MT.
// - H005, H010: the inventory at production cost, inactive materials too, COD_CTA "246".
// - 1010 and 1400's unit step: none.
#include "efd/codes/005.h"

#include "efd/codes/008.h"
#include "efd/codes/010.h"
#include "efd/codes/016.h"
#include "efd/engine/edicoes.h"
#include "efd/sql/bloco_e.h"
#include "efd/sql/comum.h"
#include "efd/v018/bloco_c.h"
#include "efd/v018/bloco_d.h"

#include "platform/db/numtext.h"

#include <stdexcept>
#include <string>

namespace efd {

namespace {

// The freight indicator of C100 and D100 (alias N or D) as the layout's table gives it from
// the document's freight mode; before 2.0.9B the view's indicator as recorded.
std::string freteTraduzido(const char *n) {
    const std::string m = std::string(n) + ".MODALIDADE_FRETE";
    return "DECODE(NVL(" + m + ", 9), 0, '1', 1, '2', 2, '0', TO_CHAR(NVL(" + m + ", 9)))";
}
std::string freteArmazenado(const char *n) {
    return std::string(n) == "N" ? "TO_CHAR(NVL(MAX(N.IDENTIFICADOR_FRETE), 9))"
                                 : "TO_CHAR(NVL(D.IDENTIFICADOR_FRETE, 9))";
}

LinhaManual &linhaH005(Layout &l) {
    for (Passo &p : BlocoDe(l, "H001").corpo)
        if (auto *h = std::get_if<LinhaManual>(&p); h && h->codigo == "H005")
            return *h;
    throw std::logic_error("EFD 005 to 007: no H005");
}

// The inventory of 2.0.4B (block H and the form's rebuild): products at their production cost
// to six decimals, inactive materials too, COD_CTA "246"; the rebuild's item values truncated.
void Inventario204B(Layout &l) {
    Registro *h010 = EncontraRegistro(l, "H010");
    const char *sql =
        EditaSql(h010->sql, Trecho(h010->sql, kCustoDoProduto010, kCustoDoProdutoFim010),
                 kCustoDoProduto005);
    sql = EditaTodasSql(sql, "   AND M.SITUACAO <> :situacao\n", "");
    sql = EditaTodasSql(sql, "NVL(:codigo_conta_contabil, '246') COD_CTA", "'246' COD_CTA");
    TrocaSql(l, h010->sql, sql);
    VinculosInventario(h010->vinculos, false);
    VinculosInventario(EncontraPrePasso(l, "H010")->vinculos, false);

    const char *&rebuild = l.consultas.at("Q_Inventario");
    rebuild = EditaSql(rebuild, Trecho(rebuild, kCustoDoProduto010, kCustoDoProdutoFim010),
                       kCustoDoProduto005);
    rebuild = EditaTodasSql(rebuild, "   AND M.SITUACAO <> :situacao\n", "");
    rebuild =
        EditaTodasSql(rebuild, "ELSE ROUND(TRUNC(SUM(S.QTD), 3) * TRUNC(MAX(S.VL_UNIT), 6), 2) END",
                      "ELSE TRUNC(TRUNC(SUM(S.QTD), 3) * TRUNC(MAX(S.VL_UNIT), 6), 2) END");
    DefineH005(l, false);
}

// 0000 of 2.0.4B: IND_ATIV "0" and the C197 setting alone for later steps; no 1010 and no 1400
// switch.
void Frame204B(Layout &l) {
    EditaSqlRegistro(l, "0000",
                     "DECODE(NVL(API.ATIVIDADE_PREPONDERANTE, 0), 0, '0', '1') "
                     "IND_ATIV",
                     "'0' IND_ATIV");
    EditaSqlRegistro(l, "0000", ",\n       NVL(API.GERA_BLOCO_1400, 0) GERA_BLOCO_1400", "");
    if (!RemoveRegistro(l, "1010"))
        throw std::logic_error("EFD 005: no record 1010");
    // 1400 puts no units into block 0.
    std::vector<Passo> &corpo = BlocoDe(l, "0001").antes;
    std::erase_if(corpo, [](const Passo &p) {
        const auto *pe = std::get_if<PontoEncaixe>(&p);
        return pe && pe->encaixe == Encaixe::Unidades1400;
    });
    std::erase_if(BlocoDe(l, "1001").noBloco0,
                  [](const PassoEncaixado &p) { return p.encaixe == Encaixe::Unidades1400; });
}

// The document items block 0 of 2.0.4B declares besides the named ones: the outgoing notes of the
// period's export orders (bill of lading in the period, order invoiced), and the incoming items
// of the company's assets with a CIAP entry in the period, written off as `baixa` says.
std::string itensDeExportacao() {
    return "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"
           " WHERE " EFD_GRUPO_CNPJ(
               "N.CODIGO_EMPRESA") "\n"
                                   "   AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < :data_final + 1\n"
                                   "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')\n"
                                   "   AND N.SEQUENCIAL_PEDIDO IN (SELECT C.SEQUENCIAL_PEDIDO FROM KORVA_VEN.CONTAINER C\n"
                                   "                                 JOIN KORVA_VEN.INVOICE INV ON INV.ID_INVOICE = "
                                   "C.ID_INVOICE\n"
                                   "                                 JOIN KORVA_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = "
                                   "C.SEQUENCIAL_PEDIDO\n"
                                   "                                WHERE TRUNC(INV.DATA_BL) BETWEEN :data_inicial AND "
                                   ":data_final\n"
                                   "                                  AND PE.SITUACAO = 'F')\n";
}
// The company's assets B written off as `baixa` says with a CIAP entry dated from `de` to
// `ate`: the WHERE of a subquery whose lines start at `recuo`.
std::string bensComEntrada(const std::string &recuo, const std::string &de, const std::string &ate,
                           const std::string &baixa) {
    return recuo + "WHERE B.CODIGO_EMPRESA = :codigo_empresa\n" + recuo + "  AND " + baixa + "\n" +
           recuo + "  AND EXISTS (SELECT 1 FROM KORVA_FIS.CONTA_CORRENTE_CIAP C\n" + recuo +
           "               WHERE C.ID_BEM = B.ID_BEM\n" + recuo +
           "                 AND TRUNC(C.DATA_REFERENCIA) BETWEEN " + de + " AND " + ate + ")";
}
std::string itensDeAtivos(const std::string &baixa) {
    return "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"
           " WHERE N.ID_ITEM_NOTA IN (SELECT B.SEQUENCIAL_ITEM_ENTRADA FROM KORVA_FIS.BEM B\n" +
           bensComEntrada(std::string(27, ' '), ":data_inicial", ":data_final", baixa) + ")\n";
}

const char *const kFonteMateriais0200 = "UNION ALL\nSELECT 3, M.CODIGO_MATERIAL,";

// Block 0 of 2.0.4B: 0190 the units of the documents and of the inventory's key 11 only; 0190
// and 0200 also of the export orders' and the assets' items; 0200's unit the product's first,
// uncut, the NCM as the documents give it and an item without NCM empty, under key 8 or 9 for
// the report.
void Bloco0_204B(Layout &l) {
    Registro *r0190 = EncontraRegistro(l, "0190");
    r0190->sql =
        EditaSql(r0190->sql,
                 Trecho(r0190->sql, "UNION SELECT M.UNIDADE_MEDIDA FROM KORVA_MAT.MATERIAL M\n",
                        "(SELECT C.CARACTER FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 10)\n"),
                 "");
    r0190->antesDeAbrir = {};
    r0190->rotulo.clear();

    MaisItensNoBloco0(l, 5, {itensDeExportacao(), itensDeAtivos(kForaDoPeriodo)});

    Registro *r0200 = EncontraRegistro(l, "0200");
    // COD_NCM the NCM as given: an item without one is written empty and reported (keys 8
    // and 9).
    EditaSqlRegistro(l, "0200", "DECODE(S.NCM, '99999999', ' ', S.NCM) COD_NCM", kNcm204B);
    r0200->sql =
        EditaSql(r0200->sql, "SUBSTR(DECODE(S.NCM, '99999999', NULL, S.NCM), 1, 2) COD_GEN",
                 "SUBSTR(S.NCM, 1, 2) COD_GEN");
    EditaSqlRegistro(l, "0200",
                     "SUBSTR(KORVA.RETIRA_ESPACOS(NVL(S.UNIDADE_DOC, M.UNIDADE_MEDIDA)), 1, "
                     "6) UNID_INV",
                     "KORVA.RETIRA_ESPACOS(NVL(M.UNIDADE_MEDIDA, S.UNIDADE_DOC)) UNID_INV");
    // 0200 names the material's unit first: 0190 declares it beside the document's.
    EditaSqlRegistro(l, "0190", kUnidadesDosItens,
                     std::string(kUnidadesDosItens) + kUnidadeMaterial0190);
}

// 0005 and 0100 of 2.0.4B uncut; 0100's CNPJ the office's whatever its type, its e-mail the
// accountant's own entity's. 0015 and 0450 stay 2.0.13's: 0015 the company's own registration
// in each state (a document's registration is its participant's), 0450 only the texts that
// C110 and D100 name.
void Cadastro204B(Layout &l) {
    EditaSqlRegistro(l, "0005", "SUBSTR(KORVA.RETIRA_ESPACOS(EMP.FANTASIA), 1, 60) FANTASIA",
                     "KORVA.RETIRA_ESPACOS(EMP.FANTASIA) FANTASIA");
    EditaSqlRegistro(l, "0005", "NVL(SUBSTR(KORVA.RETIRA_ESPACOS(EMP.ENDERECO), 1, 60), ' ') END_",
                     "NVL(KORVA.RETIRA_ESPACOS(EMP.ENDERECO), ' ') END_");
    EditaSqlRegistro(l, "0100", "SUBSTR(KORVA.RETIRA_ESPACOS(API.NOME_CONTADOR), 1, 100) NOME",
                     "KORVA.RETIRA_ESPACOS(API.NOME_CONTADOR) NOME");
    EditaSqlRegistro(l, "0100",
                     "DECODE(ESC.TIPO_ENTIDADE, 'J', KORVA.SO_NUMERO(ESC.CPF_CNPJ), ' ') CNPJ",
                     "NVL(KORVA.SO_NUMERO(ESC.CPF_CNPJ), ' ') CNPJ");
    EditaSqlRegistro(l, "0100", "SUBSTR(NVL(CONT.E_MAIL, ESC.E_MAIL), 1, 100) EMAIL",
                     "NVL(CONT.E_MAIL, ' ') EMAIL");
}

// 1100 of 2.0.4B: the invoices by their bill of lading's date, their notes whatever their
// situation.
void Exportacoes204B(Layout &l) {
    EditaSqlRegistro(
        l, "1100",
        "TRUNC(CASE WHEN A.UTILIZA_DATA_AVERBACAO_1100 = 1 THEN INV.DATA_AVERBACAO_SD ELSE "
        "INV.DATA_BL END) BETWEEN",
        "TRUNC(INV.DATA_BL) BETWEEN");
    EditaSqlRegistro(l, "1100", kSituacao1100, "");
}

// Blocks C and D of 2.0.4B: the freight indicators as the views record them; C420's number of the
// taxed totalizer is its count of rows; C470's item value the item's total rounded; the ECF's
// serial cut to 20.
void BlocoC204B(Layout &l) {
    EditaSqlRegistro(
        l, "C420",
        "CASE WHEN NVL(T.TRIBUTADO, 0) = 1 THEN T.NUMERO_TOTALIZADOR ELSE ' ' END NR_TOT",
        "CASE WHEN NVL(T.TRIBUTADO, 0) = 1\n"
        "            THEN TO_CHAR(COUNT(*) OVER (PARTITION BY I.CODIGO_TOTALIZADOR)) ELSE ' ' END "
        "NR_TOT");
    EditaSqlRegistro(
        l, "C420", "CASE WHEN NVL(T.TRIBUTADO, 0) = 1 THEN T.DESCRICAO ELSE ' ' END DESCR_NR_TOT",
        "CASE WHEN NVL(T.TRIBUTADO, 0) = 1\n"
        "            THEN TO_CHAR(COUNT(*) OVER (PARTITION BY I.CODIGO_TOTALIZADOR)) || ' - ' || "
        "T.DESCRICAO\n"
        "            ELSE ' ' END DESCR_NR_TOT");
    EditaSqlRegistro(
        l, "C470",
        "REPLACE(TO_CHAR(TRUNC(NVL(N.VALOR_CONTABIL, 0), 2), 'FM9999999999999990.00'), '.', "
        "',') VL_ITEM",
        "REPLACE(TO_CHAR(ROUND(NVL(N.TOTAL_ITEM, 0), 2), 'FM9999999999999990.00'), '.', ',') "
        "VL_ITEM");
    Frete(l, false);
    for (const char *c : {"C114", "C400"})
        EditaSqlRegistro(l, c, "SUBSTR(P.NUMERO_SERIE, 1, 21) ECF_FAB",
                         "SUBSTR(P.NUMERO_SERIE, 1, 20) ECF_FAB");
}

const char *const kCodPart =
    "CASE WHEN N.COD_SIT IN ('02', '03', '04', '05') OR NVL(N.MODELO, '65') = '65' THEN ' '\n";
const char *const kAteCancelada = "CASE WHEN N.COD_SIT IN ('02', '03', '04', '05') THEN ' ' ELSE ";
const char *const kAteCancelada08 =
    "CASE WHEN N.COD_SIT IN ('02', '03', '04', '05', '08') THEN ' ' ELSE ";

// C100 of 2.0.4B: no consumer's NFC-e (a document of another model is written as "55", with
// its participant and key); the series cut to 3 and the number to 9; the amounts, dates and
// indicators blank also for a document of a special regime ("08"); the incoming total as
// recorded and its merchandise the total for origins other than "FE", "ES", "DS"; the outgoing
// merchandise the items' total only with a discount. Every situation of the documents, then the
// voided NF-e numbers, as outgoing ones.
void C100_204B(Layout &l) {
    Registro *c100 = EncontraRegistro(l, "C100");
    const char *sql = c100->sql;
    sql =
        EditaTodasSql(sql, kCodPart, "CASE WHEN N.COD_SIT IN ('02', '03', '04', '05') THEN ' '\n");
    sql = EditaTodasSql(
        sql,
        "CASE WHEN N.MODELO IN ('01', '1B', '04', '55', '65') THEN N.MODELO ELSE "
        "'55' END COD_MOD",
        "CASE WHEN TRIM(N.MODELO) IN ('01', '1B', '04') THEN TRIM(N.MODELO) ELSE '55' "
        "END COD_MOD");
    sql = EditaTodasSql(sql, "CASE WHEN N.MODELO IN ('55', '65')\n",
                        "CASE WHEN NVL(TRIM(N.MODELO), '55') NOT IN ('01', '1B', '04')\n");
    sql =
        EditaTodasSql(sql, "N.SERIE SER,\n", "SUBSTR(KORVA.RETIRA_ESPACOS(N.SERIE), 1, 3) SER,\n");
    sql = EditaTodasSql(sql, "TO_CHAR(N.DOCUMENTO) NUM_DOC,\n",
                        "SUBSTR(TO_CHAR(N.DOCUMENTO), 1, 9) NUM_DOC,\n");
    sql = EditaTodasSql(sql, " OR NVL(N.MODELO, '65') = '65' THEN ' ' ELSE ", " THEN ' ' ELSE ");
    sql = EditaTodasSql(sql, kAteCancelada, kAteCancelada08);
    sql = EditaTodasSql(
        sql, std::string(kAteCancelada08) + "TO_CHAR(N.DATA_EMISSAO, 'DDMMYYYY') END DT_DOC",
        std::string(kAteCancelada) + "TO_CHAR(N.DATA_EMISSAO, 'DDMMYYYY') END DT_DOC");
    sql = EditaTodasSql(sql,
                        "CASE WHEN N.TIPO_DOCUMENTO = 1 AND N.MODELO = '65' THEN '9' ELSE "
                        "TO_CHAR(NVL(MAX(N.IDENTIFICADOR_FRETE), 9)) END",
                        "TO_CHAR(NVL(MAX(N.IDENTIFICADOR_FRETE), 9))");
    sql = EditaSql(sql,
                   Trecho(sql, "CASE WHEN MAX(CASE WHEN N.CST_ICMS = '090'",
                          "THEN SUM(N.VALOR_CONTABIL) ELSE MAX(N.VALOR_TOTAL_NOTA) END"),
                   "MAX(N.VALOR_TOTAL_NOTA)");
    sql = EditaTodasSql(
        sql, "ELSE NVL(MAX(N.TOTAL_PRODUTOS), SUM(N.TOTAL_ITEM)) END ELSE SUM(N.TOTAL_ITEM) END",
        "ELSE NVL(MAX(N.TOTAL_PRODUTOS), SUM(N.TOTAL_ITEM)) END ELSE MAX(N.VALOR_TOTAL_NOTA) END");
    sql = EditaTodasSql(sql, kVlMercSaida, kVlMercSaida005);
    sql = EditaTodasSql(sql, "   AND N.COD_SIT NOT IN ('04', '05')\n", "");
    const std::string inutilizados = Trecho(
        kSqlRegistroC100_016, "SELECT 'C100' REG,\n       '1' IND_OPER,", "NULL DATA_DOCUMENTO\n");
    sql = EditaTodasSql(sql, ")\n ORDER BY ID_NOTA_FISCAL",
                        std::string(" UNION ALL\n") +
                            EditaTodasSql(inutilizados.c_str(), "'65' COD_MOD", "'55' COD_MOD") +
                            "  FROM TABLE(KORVA_MAT.PKG_INUTILIZACAO_NFE.PPL_INUTILIZACAO_NFE("
                            ":data_inicial, :data_final)) I\n"
                            " WHERE I.CODIGO_EMPRESA = :codigo_empresa)\n"
                            " ORDER BY NVL2(ID_NOTA_FISCAL, 0, 1), ID_NOTA_FISCAL, COD_MOD, SER, "
                            "TO_NUMBER(NUM_DOC)");
    TrocaSql(l, c100->sql, sql);
    // C110, C130 and C195 of every model.
    EditaRegistro(l, "C110", "   AND NS.MODELO <> '65'\n", "");
    EditaRegistro(l, "C130", "   AND NS.MODELO <> '65'\n", "");
    EditaRegistro(l, "C195", "   AND NF.MODELO <> '65'\n", "");
}

const char *const kChave13 =
    "                         UNION SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 13)";

// The participants of 2.0.4B: the country always Brazil's; the entities of outgoing documents of
// every model; the suppliers of the assets with an installment in the month before the period,
// not written off within it.
void Participantes204B(Layout &l) {
    const char *&p = l.consultas.at("Q_Inscricao_0150");
    p = EditaTodasSql(p, "LPAD(NVL(TO_CHAR(E.CODIGO_PAIS), '1058'), 5, '0') COD_PAIS",
                      "'01058' COD_PAIS");
    p = EditaTodasSql(p, "\n   AND N.MODELO <> '65'", "");
    p = EditaTodasSql(p, kChave13,
                      FornecedoresDeAtivos("ADD_MONTHS(:data_inicial, -1)",
                                           "ADD_MONTHS(:data_final, -1)", kForaDoPeriodo) +
                          kChave13);
}

const char *const kChaveC113 =
    "       CASE WHEN R.MODELO = '55' THEN R.CHAVE_ACESSO ELSE ' ' END CHV_DOCE,\n";

std::string cnpjD160(const char *e) {
    return "REPLACE(" + SemSeparadores(std::string(e) + ".CPF_CNPJ") + ", ' ', '')";
}

// The documents of blocks C, D and G as 2.0.4B lists them: C113 without the key of the
// referred document (nine fields) and with its model, "55" when none (the document the note
// refers to, as 2.0.13 finds it, not the note itself); C160 of cancelled notes too; D160's
// documents uncut; G130 one line per
// entry document of the asset, and G140 every asset item of it.
void Documentos204B(Layout &l) {
    EditaSqlRegistro(l, "C113", kChaveC113, "");
    EditaSqlRegistro(l, "C113", "       R.MODELO COD_MOD,\n",
                     "       NVL(TRIM(R.MODELO), '55') COD_MOD,\n");
    EditaSqlRegistro(l, "C113", "TO_CHAR(R.DOCUMENTO) NUM_DOC",
                     "SUBSTR(TO_CHAR(R.DOCUMENTO), 1, 9) NUM_DOC");
    EditaRegistro(l, "C160", kC160Valida, "");
    for (const char *e : {"R", "DE"})
        EditaSqlRegistro(l, "D160", "SUBSTR(" + cnpjD160(e) + ", 1, 14)", cnpjD160(e));
    EditaSqlRegistro(l, "G130", "       N.ID_NOTA_FISCAL,\n       N.ID_ITEM_NOTA\n",
                     "       N.ID_NOTA_FISCAL\n");
    EditaSqlRegistro(l, "G140",
                     "\n   AND N.ID_ITEM_NOTA = :ID_ITEM_NOTA\n   AND B.ID_BEM = :ID_BEM", "");
    std::erase_if(EncontraRegistro(l, "G140")->vinculos, [](const Vinculo &v) {
        return v.parametro == "ID_ITEM_NOTA" || v.parametro == "ID_BEM";
    });
}

const char *const kCteSaida =
    "CASE WHEN D.MODELO IN ('55', '57', '67') THEN NVL(CT.CHAVE_ACESSO, D.CHAVE_ACESSO) ELSE ' ' "
    "END";
const char *const kFimD100 = ")\n ORDER BY DOCUMENTO, ID_NOTA_FISCAL";

// D100 with the company's voided CT-e numbers of the period from `fonte` (the rows of a table
// function and their condition).
void D100Inutilizados(Layout &l, const std::string &fonte) {
    const std::string inutilizados =
        Trecho(kSqlRegistroD100_016, "SELECT 'D100' REG, '1' IND_OPER", "I.NUMERO DOCUMENTO\n");
    EditaSqlRegistro(l, "D100", kFimD100, "\nUNION ALL\n" + inutilizados + fonte + kFimD100);
}

// C100 and D100 of 2.0.4B: the payment and freight indicators the views record in the book's
// codes; an outgoing CT-e's key composed from its freight record (not for a cancelled or denied
// document of another model), and the voided CT-e numbers of the materials module. 1710 with
// those numbers too.
void Indicadores204B(Layout &l) {
    EditaSqlRegistro(l, "C100", "NVL(TO_CHAR(MAX(N.FORMA_PAGAMENTO)), ",
                     "NVL(TO_CHAR(MAX(N.IND_PGTO)), ");
    EditaSqlRegistro(l, "D100", "SUM(N.VALOR_ICMS_ISENTAS) ISENTAS, MAX(N.COD_CTA_ITEM) COD_CTA",
                     "SUM(N.VALOR_ICMS_ISENTAS) ISENTAS, MAX(N.COD_CTA_ITEM) COD_CTA,\n"
                     "       MAX(N.IDENTIFICADOR_FRETE) IDENTIFICADOR_FRETE");
    EditaSqlRegistro(l, "D100", kCteSaida, kCteSaida005);
    D100Inutilizados(l, "  FROM TABLE(KORVA_MAT.PKG_INUTILIZACAO_CTE.PPL_INUTILIZACAO_CTE("
                        ":data_inicial, :data_final)) I\n"
                        " WHERE I.CODIGO_EMPRESA = :codigo_empresa");
    EditaSqlRegistro(l, "1710", "FROM KORVA_FIS.CTE_INUTILIZACAO I",
                     "FROM KORVA_MAT.INUTILIZACAO_CTE I");
}

const char *const kEcfDaNota =
    "(N.SEQUENCIAL_PDV = P.SEQUENCIAL_PDV OR (N.SEQUENCIAL_PDV IS NULL AND N.SERIE = P.SERIE))";

// The ECF receipts of 2.0.4B by the equipment's series alone: an equipment with a Z reduction
// in the period on whose day receipts of its series exist, and each reduction's receipts of its
// series (each under one reduction of its day, as the later codes place them).
void Ecf204B(Layout &l) {
    EditaSqlRegistro(l, "C400", kEcfDaNota, "N.SERIE = P.SERIE");
    EditaSqlRegistro(
        l, "C400",
        Trecho(EncontraRegistro(l, "C400")->sql, "   AND (EXISTS (SELECT 1 FROM KORVA_FIS.V_NOTA",
               "AND TRUNC(Z.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final))"),
        "   AND EXISTS (SELECT 1 FROM KORVA_FIS.REDUCAO_Z Z\n"
        "                 JOIN KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"
        "                   ON N.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND N.SERIE = P.SERIE\n"
        "                WHERE Z.SEQUENCIAL_PDV = P.SEQUENCIAL_PDV\n"
        "                  AND TRUNC(Z.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final\n"
        "                  AND N.REGISTRO_EFD = 'C400'\n"
        "                  AND TRUNC(N.DATA_EMISSAO) = TRUNC(Z.DATA_EMISSAO))");
    for (const char *codigo : {"C410", "C460", "C490"})
        EditaSqlRegistro(l, codigo, kEcfDaNota, "N.SERIE = P.SERIE");
}

// The adjustment code of E111 by the history's type and reversal, after the company's state;
// an extra-assessment debit is a special debit, as DEB_ESP sums it.
std::string codigosE111() {
    return "CASE WHEN " EFD_EXTRA_APURACAO " THEN E.UF || '059999' ELSE "
           "NVL(DECODE(H.TIPO || TO_CHAR(NVL(H.ESTORNO, 0)), 'D0', E.UF || '009999', "
           "'C1', E.UF || '019999', 'C0', E.UF || '029999', 'D1', E.UF || '039999', "
           "'E0', E.UF || '049999', 'E1', E.UF || '149999'), ' ') END COD_AJ_APUR";
}

// Block E of 2.0.4B: E111's codes by type and reversal, E116 also with nothing due, E220's
// codes after the company's state. Block 1: 1400 always, of "ISENTO" producers of MT and the
// freight collected in MT.
void Blocos204B(Layout &l) {
    // A deduction gets the code 2.0.9B gives it: an empty code loses it from the detail and
    // the validator refuses the file.
    EditaSqlRegistro(l, "E111", "TRIM(I.CODIGO_AJUSTE) COD_AJ_APUR", codigosE111());
    EditaSqlRegistro(l, "E116",
                     "WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms AND A.IMPOSTO_RECOLHER > 0 ",
                     "WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms ");
    EditaSqlRegistro(l, "E220", "ST.UF || '", "EMP.UF || '");
    EditaSqlRegistro(
        l, "E220",
        "  JOIN KORVA_FIS.APURACAO_ICMS_ST ST ON ST.ID_APURACAO_ICMS_ST = I.ID_APURACAO_ICMS_ST\n",
        "  JOIN KORVA_FIS.APURACAO_ICMS_ST ST ON ST.ID_APURACAO_ICMS_ST = I.ID_APURACAO_ICMS_ST\n"
        "  JOIN KORVA_FIS.APURACAO_ICMS AP ON AP.ID_APURACAO_ICMS = ST.ID_APURACAO_ICMS\n"
        "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = AP.CODIGO_EMPRESA\n");

    Registro *r1400 = EncontraRegistro(l, "1400");
    EditaSqlRegistro(l, "1400", " X WHERE :gera_bloco_1400 = 1 GROUP BY", " X GROUP BY");
    EditaSqlRegistro(
        l, "1400",
        "NE.ORIGEM IN ('FE', 'ES') AND NVL(ENT.TIPO_PRODUTOR, ' ') <> 'A' AND CID.CODIGO_GIA IS "
        "NOT NULL AND ENT.UF = EMP.UF",
        "NE.ORIGEM = 'FE' AND UPPER(TRIM(ENT.RG_INSCRICAO)) = 'ISENTO' AND ENT.UF = 'MT'");
    EditaSqlRegistro(l, "1400", "AND CID.UF = EMP.UF AND CID.CODIGO_GIA IS NOT NULL",
                     "AND CID.UF = 'MT'");
    std::erase_if(r1400->vinculos,
                  [](const Vinculo &v) { return v.parametro == "gera_bloco_1400"; });
}

const char *const kBaixaAntes =
    " WHERE P.DATA_BAIXA IS NULL OR TRUNC(P.DATA_BAIXA) >= :data_inicial)";
// G125's installments of the assets not written off before the period, as 2.0.13 has them.
const char *const kG125NaoBaixadosAntes =
    "         WHERE (P.DATA_BAIXA IS NULL OR TRUNC(P.DATA_BAIXA) >= :data_inicial)\n";

// The assets of 2.0.4B: 0300 and G125's installments whatever the write-off; E250's obligation
// the main assessment's.
void Ativos204B(Layout &l) {
    EditaSqlRegistro(l, "0300", std::string(") P\n") + kBaixaAntes, ") P)");
    EditaSqlRegistro(l, "G125", kG125NaoBaixadosAntes, "");
    EditaSqlRegistro(l, "E250", "ON T.ID_TABELA_OBRIGACAO_ICMS = S.ID_TABELA_OBRIGACAO_ICMS",
                     "ON T.ID_TABELA_OBRIGACAO_ICMS = A.ID_TABELA_OBRIGACAO_ICMS");
}

} // namespace

void Frete(Layout &l, bool traduz) {
    for (const auto &[registro, n] : {std::pair{"C100", "N"}, std::pair{"D100", "D"}})
        EditaSqlRegistro(l, registro, traduz ? freteArmazenado(n) : freteTraduzido(n),
                         traduz ? freteTraduzido(n) : freteArmazenado(n));
}

void DefineH005(Layout &l, bool motivo) {
    LinhaManual &h = linhaH005(l);
    h.campos = [motivo](Execucao &e) {
        std::vector<std::string> c{"H005", e.consulta("H010").fieldByName("DT_INV").asString(),
                                   db::numbers::formatMask(e.totalInventario, "0.00")};
        if (motivo)
            c.push_back("01");
        return c;
    };
    h.rotulo = motivo ? "DT_INV, VL_INV, MOT_INV 01" : "DT_INV, VL_INV";
}

void VinculosInventario(std::vector<Vinculo> &v, bool comCusto) {
    std::erase_if(v, [comCusto](const Vinculo &x) {
        const bool custo = x.parametro == "custo" || x.parametro == "sequencial_tabela_preco";
        return (custo && !comCusto) || x.parametro == "codigo_conta_contabil" ||
               x.parametro == "situacao";
    });
}

const char *const kCustoDoProduto010 =
    "ROUND(NVL(CASE :custo WHEN 0 THEN "
    "KORVA_PCP.PKG_CUSTO_PRODUTO.CUSTO_PRODUTO(P.CODIGO_PRODUTO, :data_base, "
    "A.CODIGO_ALMOXARIFADO)\n";

const char *const kCustoDoProdutoFim010 =
    "ELSE KORVA_MAT.F_VALOR_ULTIMA_ENTRADA(M.CODIGO_MATERIAL, "
    ":data_base) END, 0), 2) VL_UNIT";

const char *const kCustoDoProduto005 = "ROUND(NVL(KORVA_PCP.PKG_CUSTO_PRODUTO.CUSTO_PRODUTO("
                                       "P.CODIGO_PRODUTO, :data_base, A.CODIGO_ALMOXARIFADO), "
                                       "0), 6) VL_UNIT";

const char *const kForaDoPeriodo =
    "(B.DATA_BAIXA IS NULL OR TRUNC(B.DATA_BAIXA) NOT BETWEEN :data_inicial AND :data_final)";

const char *const kNcm204B = "S.NCM COD_NCM";

const char *const kUnidadesDosItens = ")\nSELECT NVL(I.UNID_DOC, I.UNID_MAT) UNID FROM ITENS I\n";

const char *const kUnidadeDoMaterial =
    "(SELECT M.UNIDADE_MEDIDA FROM KORVA_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = N.CODIGO_MATERIAL)";

void MaisItensNoBloco0(Layout &l, int fonte, const std::vector<std::string> &fontes) {
    std::string unidades, itens;
    const Registro *r0200 = EncontraRegistro(l, "0200");
    const std::string cabecalho =
        Trecho(r0200->sql, "SELECT 2 FONTE, N.ID_ITEM_NOTA ORDEM,\n", "  FROM (SELECT N.*");
    const std::string produto =
        "  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = N.CODIGO_PRODUTO\n";
    for (const std::string &f : fontes) {
        unidades +=
            std::string("UNION ALL SELECT N.UNIDADE_MEDIDA, ") + kUnidadeDoMaterial + "\n" + f;
        std::string c = cabecalho;
        c.replace(0, std::string("SELECT 2").size(), "SELECT " + std::to_string(fonte++));
        itens += "UNION ALL\n" + c + "\n" + f + ") N\n" + produto;
    }
    EditaSqlRegistro(l, "0190", kUnidadesDosItens, unidades + kUnidadesDosItens);
    EditaSqlRegistro(l, "0200", kFonteMateriais0200, itens + kFonteMateriais0200);
}

const char *const kSituacao1100 = "AND N.COD_SIT NOT IN ('02', '03', '04', '05') ";

const char *const kVlMercSaida =
    "NVL(SUM(N.TOTAL_ITEM), 0), 2), 'FM9999999999999990.00'), '.', ',') END VL_MERC";

const char *const kVlMercSaida005 =
    "NVL(CASE WHEN SUM(N.VALOR_DESCONTO) > 0 THEN SUM(N.TOTAL_ITEM) ELSE MAX(N.VALOR_TOTAL_NOTA) "
    "END, 0), 2), 'FM9999999999999990.00'), '.', ',') END VL_MERC";

std::string FornecedoresDeAtivos(const std::string &de, const std::string &ate,
                                 const std::string &baixa) {
    return "                         UNION SELECT N.ID_ENTIDADE FROM KORVA_FIS.BEM B\n"
           "                           JOIN KORVA_FIS.V_NOTA_ENTRADA_ICMS N ON N.ID_ITEM_NOTA = "
           "B.SEQUENCIAL_ITEM_ENTRADA\n" +
           bensComEntrada(std::string(26, ' '), de, ate, baixa) + "\n";
}

const char *const kC160Valida =
    "\n   AND NS.SITUACAO <> 'C'\n   AND NVL(NS.SITUACAO_NFE, ' ') <> 'C'";

std::string SemSeparadores(const std::string &x) {
    return "REPLACE(REPLACE(REPLACE(" + x + ", '.', ''), '-', ''), '/', '')";
}

const char *const kCteSaida005 =
    "CASE WHEN D.MODELO IN ('55', '57')\n"
    "             AND (D.MODELO = '57' OR NVL(D.SITUACAO_NFE, ' ') NOT IN ('C', 'G'))\n"
    "            THEN NVL((SELECT KORVA_NFE.CHAVE_ACESSO_CTE(KORVA.CODIGO_UF_IBGE(EMP.UF), "
    "F.DATA_EMISSAO, D.CODIGO_EMPRESA, 57, F.SERIE, F.NUMERO_CTRC, F.ID_FRETE_CTRC)\n"
    "                        FROM KORVA_PEC.FRETE_CTRC F\n"
    "                       WHERE F.ID_FRETE_CTRC = (SELECT MIN(X.ID_FRETE_CTRC) FROM "
    "KORVA_PEC.FRETE_CTRC X\n"
    "                                                 WHERE X.SEQUENCIAL_NOTA_SAIDA = "
    "D.SEQUENCIAL_NOTA)), ' ')\n"
    "            ELSE ' ' END";

// Layout 2.0.4B (code "005"): 2.0.13 without 1010 and the 1400 unit step, and the record
// sources 2.0.4B reads differently.
Layout Layout204B() {
    Layout l = Layout213();
    l.codigo = "005";
    Frame204B(l);
    Bloco0_204B(l);
    Cadastro204B(l);
    Exportacoes204B(l);
    Ativos204B(l);
    BlocoC204B(l);
    C100_204B(l);
    Indicadores204B(l);
    Participantes204B(l);
    Documentos204B(l);
    Ecf204B(l);
    Blocos204B(l);
    Inventario204B(l);
    return l;
}

} // namespace efd
