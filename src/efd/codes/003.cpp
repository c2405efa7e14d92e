// Code 003 (2010), declared over 004. What it changes:
// - 0005, 0400: the trade name, address and natures' names as stored.
// - 0015, 0150, 0190, 0200, 0220 (under 0200), 0450, 0460: the participants of outgoing notes
//   whatever their category's printer flag; item codes "P"/"M" + code; 0460 of the notes of
//   C190, C320 and C390.
// - Block C: no C114 and no C400 family; C100 without situation "08" and voided numbers; C110,
//   C113, C115 only under a note of another's issue; C300 to C390 with their observation codes.
// - Block D: D100's CT-e key and type, D160's cities, D162's volumes, D500's series and
//   subscriber, D510 by material, D590's COD_OBS.
// - Block E: E210 credits no returns.
// - Block G and 0300 to 0600: none. Block H: the item codes of 2010.
// - Block 1: no 1400; 1105 of every item of an export note; 1710 of cancelled notes alone.
// - C170, C510, D110, H010 (the inventory's pre-pass too): item codes "P"/"M" + code.
// - C500: the 0450 text from the note's fiscal information; D190: the CST of each item's
//   outgoing taxation, the base whatever the CST.
// - Q_Inscricao: no section of ECF series; Q_Inscricao_0150: whatever the C400 flag.
// - Every query: the booking date of an incoming note (C170, C500, D190, E200, E510, 1700,
//   Q_Inscricao, Q_Inscricao_0150, Q_inscricao_estadual_0015) and the trace mark of 2010, the
//   only change of 0000, 0100, C120 to C172, C405 to C490, C590, D120, D130, E100 to E116,
//   E220, E250, E500, E520, G110 to G140, 1100, the G110 test and Q_Empresa,
//   Q_EmpresaForaDaLista, Q_EmpresasDoCnpj, Q_Incluir_Inscricao_0150, Q_Inventario,
//   Q_Registro0100 and Q_ValidaRegistroC400.
#include "efd/codes/003.h"
#include "efd/codes/003_partes.h"
#include "efd/engine/edicoes.h"

#include "efd/codes/010.h"
#include "efd/sql/004.h"
#include "efd/v004/layout.h"
#include "efd/v018/consultas.h"
#include "efd/v018/layout.h"

#include <stdexcept>
#include <string>

namespace efd {

namespace {

void removeRegistro(Layout &l, const std::string &codigo) {
    if (!RemoveRegistro(l, codigo))
        throw std::logic_error("EFD 003: no record " + codigo);
}

// The frame of 2010: no block G (nor its test and points in block 0), no fiscal-printer
// pre-pass (Q_ValidaRegistroC400) and no report section of its notes (key 12).
void Frame(Layout &l) {
    std::erase_if(l.blocos, [](const Bloco &b) { return b.abertura.codigo == "G001"; });
    l.testes.erase("G110");
    for (Bloco &b : l.blocos)
        std::erase_if(b.corpo, [](const Passo &p) {
            const auto *pe = std::get_if<PontoEncaixe>(&p);
            return pe &&
                   (pe->encaixe == Encaixe::Registros0300 || pe->encaixe == Encaixe::Registros0500);
        });
    l.consultas.erase("Q_ValidaRegistroC400");
    const char *&inscricao = l.consultas.at("Q_Inscricao");
    inscricao = EditaSql(
        inscricao,
        "        UNION ALL\n"
        "        SELECT 'Notas de Saída do Tipo ECF com Série não Parametrizada no Cadastro de "
        "Equipamento ECF',\n"
        "               'Número Nota Saída', 'Serie Nota ', ' ', ' ',\n"
        "               TO_CHAR(NS.DOCUMENTO), NS.SERIE, ' ', ' '\n"
        "          FROM KORVA.CLAUSULA_IN C\n"
        "          JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = C.NUMERO\n"
        "         WHERE C.CHAVE = 12",
        "");
    TrocaEmTodas(l, EFD1_DATA_ENTRADA, EFD1_DATA_ENTRADA_CASE);
}

// Block 0 of 2010: the company's trade name and address and the natures' names as stored; the
// outgoing notes' participants whatever their category's fiscal-printer flag.
void Bloco0(Layout &l) {
    EditaSqlRegistro(l, "0005", "KORVA.RETIRA_ESPACOS(EMP.FANTASIA) FANTASIA", "EMP.FANTASIA");
    EditaSqlRegistro(l, "0005", "KORVA.RETIRA_ESPACOS(EMP.ENDERECO) END_", "EMP.ENDERECO END_");
    EditaSqlRegistro(l, "0400", "KORVA.RETIRA_ESPACOS(NO.DESCRICAO) DESCR_NAT",
                     "NO.DESCRICAO DESCR_NAT");
    const char *&p0150 = l.consultas.at("Q_Inscricao_0150");
    p0150 = EditaSql(p0150, " AND NVL(CAT.EFD_REGISTROC400, 0) = 0", "");
    // 0450's texts are those for the tax authority; a bill's only when of another's issue.
    EditaSqlRegistro(l, "0450", EFD1_TEXTO_NOTA, EFD1_TEXTO_FISCO);
    EditaSqlRegistro(l, "0450", "TRIM(N.INF_COMPLEMENTARES) IS NOT NULL", EFD1_TEM_TEXTO_FISCO);
    EditaSqlRegistro(l, "0450", "N.VALOR_TOTAL > 0", "N.EMITENTE = 1");
}

// The observation code (0460) of C190, C320 and C390. C190's of a note with a text, in a
// category that lists it in 0460 (an outgoing note's also in C320 or in C350 and C390, and
// with a CFOP-5 item); the consumer notes' lines take the highest of their notes with a text.
void RegistrosComObservacao(Layout &l) {
    // clang-format off
    EditaSqlRegistro(l, "C190", "'FM9999999999999990D00') VL_IPI\n",
        "'FM9999999999999990D00') VL_IPI,\n"
        "       MAX(CASE WHEN NVL(CAT.EFD_REGISTRO0460, 0) = 1 AND " EFD1_TEXTO_NOTA " IS NOT NULL\n"
        "                 AND (N.TIPO_DOCUMENTO = 0\n"
        "                      OR ((NVL(CAT.EFD_REGISTROC320, 0) = 1\n"
        "                           OR (NVL(CAT.EFD_REGISTROC350, 0) = 1 AND NVL(CAT.EFD_REGISTROC390, 0) = 1))\n"
        "                          AND EXISTS (SELECT 1 FROM KORVA_NFE.ITEM_NOTA I\n"
        "                                       WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND " EFD1_CFOP5 ")))\n"
        "            THEN " EFD_SEIS_DIGITOS("N.ID_NOTA_FISCAL") " END) COD_OBS\n");
    EditaSqlRegistro(l, "C320", " END) VL_RED_ICMS\n",
        " END) VL_RED_ICMS,\n"
        "       MAX(CASE WHEN N.INF_COMPLEMENTARES IS NOT NULL THEN " EFD_SEIS_DIGITOS("N.ID_NOTA_FISCAL") " END) COD_OBS\n");
    EditaSqlRegistro(l, "C390", "ELSE I.BASE_CALCULO_ICMS END BASE\n",
        "ELSE I.BASE_CALCULO_ICMS END BASE,\n"
        "               CASE WHEN N.INF_COMPLEMENTARES IS NOT NULL THEN " EFD_SEIS_DIGITOS("N.ID_NOTA_FISCAL") " END OBS\n");
    EditaSqlRegistro(l, "C390", "SUM(X.REDUCAO) VL_RED_BC\n", "SUM(X.REDUCAO) VL_RED_BC, MAX(X.OBS) COD_OBS\n");
    // clang-format on
    for (const char *codigo : {"C190", "C320", "C390"}) {
        Campo &c = EncontraCampo(l, codigo, "COD_OBS");
        c.vazio = false;
        c.coluna = "COD_OBS";
    }
}

bool EmissaoDeTerceiro(Execucao &e) {
    return e.pai()->fieldByName("IND_EMIT").asInteger() == 1;
}

// Block C of 2010: no C114 (its zero count filed by nobody), no fiscal-printer records, no
// situation "08" and no voided numbers; the text, referenced-document and place records only
// under a note of another's issue.
void BlocoC(Layout &l) {
    removeRegistro(l, "C114");
    // 2.0.3 declares the C400 family beside C300 and C500 (when it does).
    RemoveRegistro(l, "C400");
    EditaSqlRegistro(l, "C100", "            WHEN NVL(CAT.EFD_REGISTROC114, 0) = 1 THEN '08'\n",
                     "");
    const std::string s = RegistroDe(l, "C100").sql;
    const auto a = s.find("UNION ALL\nSELECT 'C100', 1, 0, NULL, '55', '05'");
    const auto b = s.find(")\n ORDER BY ORDEM", a);
    if (a == std::string::npos || b == std::string::npos)
        throw std::logic_error("EFD 003: C100 has no voided numbers");
    EditaSqlRegistro(l, "C100", s.substr(a, b - a), "");
    // C190: the ST of every item.
    EditaSqlRegistro(l, "C190",
                     "CASE WHEN NVL(I.BASE_CALCULO_ICMS_ST, 0) <> 0 THEN I.VALOR_ICMS_ST END",
                     "I.VALOR_ICMS_ST");
    // The texts of notes of another's issue alone (no sales on coupons), in 0450 as in C110.
    for (const char *codigo : {"0450", "C110"})
        EditaSqlRegistro(l, codigo, "(N.EMITENTE = 1 OR NVL(CAT.EFD_REGISTROC114, 0) = 1)",
                         "N.EMITENTE = 1");
    EditaSqlRegistro(l, "C110", EFD1_TEXTO_NOTA, EFD1_TEXTO_FISCO);
    EditaSqlRegistro(l, "C110", "TRIM(N.INF_COMPLEMENTARES) IS NOT NULL", EFD1_TEM_TEXTO_FISCO);
    // A bill's code of the text for the tax authority, when 0450 lists it: a bill of own issue
    // would name a code that no 0450 declares.
    EditaSqlRegistro(l, "C500",
                     "CASE WHEN CAT.EFD_REGISTRO0450 = 1 AND " EFD1_TEXTO_NOTA " IS NOT NULL",
                     "CASE WHEN CAT.EFD_REGISTRO0450 = 1 AND N.EMITENTE = 1 AND " EFD1_TEXTO_FISCO
                     " IS NOT NULL");
    RegistrosComObservacao(l);
    for (const char *codigo : {"C110", "C113", "C115"}) {
        Registro *r = &RegistroDe(l, codigo);
        r->condicao = EmissaoDeTerceiro;
        r->rotulo = "IND_EMIT of C100 is 1";
    }
}

// The item codes of 2010: a product "P" + its code (without one, "P" + the item's code and
// id), a material "M" + its code (without one, "M" + the item's code), in every query that
// names an item (0200, C170, H010, 1105) and in the saved inventory's rebuild. C170 takes the
// prefix also for an item without product or material, as 0200 declares it: a C170 code must
// stand in 0200.
void CodigosDeItem(Layout &l) {
    TrocaEmTodas(l, EFD1_ITEM_SAIDA, EFD1_ITEM_SAIDA_003);
    TrocaEmTodas(l, EFD1_ITEM_ENTRADA, EFD1_ITEM_ENTRADA_003);
    // The inventory's products under key 10, as 0200 finds them.
    EditaSqlRegistro(
        l, "0200", "SELECT 3, TO_CHAR(P.CODIGO_PRODUTO), TRIM(P.DESCRICAO), P.CODIGO_PRODUTO,",
        "SELECT 3, 'P' || TO_CHAR(P.CODIGO_PRODUTO), TRIM(P.DESCRICAO), P.CODIGO_PRODUTO,");
    EditaSqlRegistro(l, "0200", "WHERE TO_CHAR(P.CODIGO_PRODUTO) IN (SELECT K.CARACTER",
                     "WHERE 'P' || TO_CHAR(P.CODIGO_PRODUTO) IN (SELECT K.CARACTER");
    // The stock's products and the saved rows that name them.
    const std::string produto = "SELECT TO_CHAR(P.CODIGO_PRODUTO) COD_ITEM, P.DESCRICAO";
    const std::string produtoP = "SELECT 'P' || TO_CHAR(P.CODIGO_PRODUTO) COD_ITEM, P.DESCRICAO";
    const std::string salvo = "WHERE TO_CHAR(P.CODIGO_PRODUTO) = I.COD_ITEM";
    const std::string salvoP = "WHERE 'P' || TO_CHAR(P.CODIGO_PRODUTO) = I.COD_ITEM";
    TrocaEmTodas(l, produto, produtoP);
    TrocaEmTodas(l, salvo, salvoP);
    l.consultas["Q_Inventario"] = TrocaTodasSql(
        TrocaTodasSql(EstoqueDaEmpresa(kSqlInventario), produto, produtoP), salvo, salvoP);
}

// Block 1 of 2010: no 1400 (nor its units and items in block 0); 1001 reads 1100 and 1700; 1105
// of every item of the export notes, principal product or not; 1710 of the cancelled
// contingency notes alone, without the voided ranges. The transport service of block 0 stands
// for a note of any model. Edited before block 0's other differences reach the same text.
void Bloco1(Layout &l) {
    RemoveRegistro(l, "1400");
    EditaSqlRegistro(l, "0190", EFD1_UNIDADES_1400, "");
    EditaSqlRegistro(l, "0200", EFD1_ITENS_1400, "");
    EditaSqlRegistro(l, "0190", EFD1_SO_MODELO_07, "");
    EditaSqlRegistro(l, "0200", EFD1_SO_MODELO_07, "");
    EditaSqlRegistro(l, "1105", "   AND NVL(P.PRINCIPAL, 1) = 1\n", "");
    Registro *r1710 = &RegistroDe(l, "1710");
    r1710->sql = SemTrecho(r1710->sql,
                           "        UNION ALL\n"
                           "        SELECT I.NUMERO_INICIAL, I.NUMERO_FINAL FROM "
                           "KORVA_MAT.INUTILIZACAO_NFE I\n",
                           ") X\n");
}

// Block E of 2010: E210 credits no returns (VL_DEVOL_ST "0,00").
void BlocoE(Layout &l) {
    EditaSqlRegistro(l, "E210", EFD1_DEVOLUCOES_ST, "");
}

} // namespace

Layout Layout003() {
    Layout l = Layout004();
    l.codigo = "003";
    Frame(l);
    Bloco1(l);
    BlocoE(l);
    Bloco0(l);
    BlocoC(l);
    CodigosDeItem(l);
    Itens003(l);
    BlocoD003(l);
    Observacoes003(l, true);
    // The trace comment of the 2010 and 2009 writers' SQL.
    TrocaEmTodas(l, "/*PRG# 8819*/", "/*PRG# 8424*/");
    for (const char **sql : {&l.sqlRegistro9001, &l.sqlRegistro9900})
        *sql = TrocaTodasSql(*sql, "/*PRG# 8819*/", "/*PRG# 8424*/");
    return l;
}

} // namespace efd
