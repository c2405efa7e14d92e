// Blocks H and 1 of layout 2.0.3, and the declaration whole. Block H takes the stock (or the
// saved inventory) of the dispatched company; the inventory pass before record 0000 lists its
// items and units under keys 10 and 11 and sums the total H001 and H005 read.
#include "efd/v004/layout.h"

#include "efd/sql/004.h"
#include "efd/sql/inventario.h"
#include "efd/v018/consultas.h"

#include "platform/db/numtext.h"

#include <map>
#include <string>

namespace efd {

namespace {

// clang-format off
const char *const kSqlRegistroH001 =
    "SELECT /*PRG# 8819*/ 'H001' REG, DECODE(:tem_movimento, 1, '0', '1') IND_MOV FROM DUAL";
// Only a tem_movimento of exactly 1 gives '0', block with data; zero or null falls through to '1'.
const char *const kSqlRegistro1001 =
    "SELECT /*PRG# 8819*/ '1001' REG, DECODE(:tem_movimento, 1, '0', '1') IND_MOV FROM DUAL";

// Export invoices shipped in the period (the bill of lading) with a container of a finished
// order invoiced by a note of a listed company.
const char *const kSqlRegistro1100 = R"(SELECT /*PRG# 8819*/ '1100' REG,
       '0' IND_DOC,
       INV.ID_ORDEM_VENDA NRO_DE,
       TO_CHAR(INV.DATA_BL, 'DDMMYYYY') DT_DE,
       '0' NAT_EXP,
       SUBSTR(KORVA.SO_NUMERO(INV.NUMERO_RE), 1, 12) NRO_RE,
       TO_CHAR(INV.DATA_BL, 'DDMMYYYY') DT_RE,
       INV.NUMERO_BL CHC_EMB,
       TO_CHAR(INV.DATA_BL, 'DDMMYYYY') DT_CHC,
       TO_CHAR(INV.DATA_AVERBACAO_SD, 'DDMMYYYY') DT_AVB,
       '10' TP_CHC,
       NVL(PA.CODIGO_SISCOMEX, SUBSTR(PA.CODIGO_BACEN, 1, 3)) PAIS,
       INV.ID_INVOICE
  FROM KORVA_VEN.INVOICE INV
  JOIN KORVA_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = INV.ID_ORDEM_VENDA
  JOIN KORVA_VEN.PAIS PA ON PA.CODIGO_PAIS = OV.PAIS_DESTINO
 WHERE )" EFD1_NO_PERIODO("INV.DATA_BL") R"(
   AND )" EFD1_EXPORTADA("INV.ID_INVOICE") R"(
 ORDER BY INV.ID_INVOICE)";

// The items of the invoice's export notes, coded as 0200 codes them.
const char *const kSqlRegistro1105 = R"(SELECT /*PRG# 8819*/ '1105' REG,
       NVL(TRIM(MD.CODIGO), '55') COD_MOD,
       SUBSTR(N.SERIE, 1, 3) SERIE,
       SUBSTR(TO_CHAR(N.NUMERO_DOCUMENTO), 1, 9) NUM_DOC,
       N.CHAVE_ACESSO CHV_NFE,
       TO_CHAR(N.DATA_EMISSAO, 'DDMMYYYY') DT_DOC,
       )" EFD1_ITEM_SAIDA R"( COD_ITEM
  FROM KORVA_NFE.NOTA_FISCAL N
  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = N.CATEGORIA
  LEFT JOIN KORVA_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = CAT.ID_MODELO_DOCUMENTO_EFD
  JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN KORVA_VEN.CONTAINER CT ON CT.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
)" EFD1_ITENS_SAIDA R"( WHERE N.TIPO_DOCUMENTO = 1
   AND CAT.EFD_REGISTRO1105 = 1 AND CAT.LIVRO_FISCAL = 1
   AND CT.ID_INVOICE = :id_invoice
   AND NVL(P.PRINCIPAL, 1) = 1
 ORDER BY N.NUMERO_DOCUMENTO, I.ID_ITEM_NOTA)";

// The values per item and municipality of MT: the ranchers' items by their municipality,
// the freights as the transport service by their collection city.
const char *const kSqlRegistro1400 = R"(SELECT /*PRG# 8819*/ '1400' REG, X.COD_ITEM,
       LPAD(TO_CHAR(X.MUN), 7, '0') MUN, )" EFD1_VALOR("SUM(X.VALOR)") R"( VALOR
  FROM (SELECT )" EFD1_ITEM_ENTRADA R"( COD_ITEM,
               N.CODIGO_MUNICIPIO_DEST MUN, NVL(I.TOTAL_ITEM, 0) VALOR
)" EFD1_PRODUTORES_1400 R"(        UNION ALL
        SELECT 'SERVICO TRANSPORTE', CC.CODIGO_MUNICIPIO_IBGE, NVL(NS.VALOR_TOTAL, 0)
)" EFD1_FRETES_1400 R"(   AND CAT.EFD_REGISTRO1400 = 1) X
 GROUP BY X.COD_ITEM, X.MUN
 ORDER BY X.COD_ITEM, X.MUN)";

// The notes issued in contingency (forms 2 and 5) of NF-e categories: their series, number,
// the end of their contingency run (the number itself outside any run) and its authorization.
#define EFD1_CONTINGENCIA(notas)                                                                   \
    "SELECT DECODE(N.FORMA_EMISSAO, '2', '02', '01') COD_DISP, N.SERIE SER,\n"                     \
    "       N.NUMERO_DOCUMENTO NUMERO, NVL(S.NUMERO_FINAL, N.NUMERO_DOCUMENTO) FIM,\n"             \
    "       NVL(S.AUTORIZACAO, '0') NUM_AUT, N.SITUACAO\n"                                         \
    notas("  LEFT JOIN KORVA_NFE.SEQUENCIA_CONTINGENCIA S ON S.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n" \
          "   AND S.SERIE = N.SERIE\n"                                                             \
          "   AND N.NUMERO_DOCUMENTO BETWEEN S.NUMERO_INICIAL AND S.NUMERO_FINAL\n")               \
    "   AND CAT.EFD_REGISTROC100 = 1 AND N.FORMA_EMISSAO IN ('2', '5')\n"
// Incoming and outgoing notes in one source, used by both 1700 and 1710 so that the two work on
// the same set of notes. EFD1_CONTINGENCIA receives the name of a macro and calls it with the
// extra join, which lets one text serve both directions. With notes 101, 102 and 105 of form 2 in
// a run from 100 to 110, 1700 gives one line: 02, first number 101, last number 110.
#define EFD1_CONTINGENCIAS EFD1_CONTINGENCIA(EFD1_ENTRADAS_COM) "UNION ALL\n" EFD1_CONTINGENCIA(EFD1_SAIDAS_COM)

// One line per form, series and contingency run.
const char *const kSqlRegistro1700 = R"(SELECT /*prg# 8819*/ '1700' REG, X.COD_DISP, '55' COD_MOD, X.SER,
       MIN(X.NUMERO) NUM_DOC_INI, X.FIM NUM_DOC_FIM, X.NUM_AUT
  FROM ()" EFD1_CONTINGENCIAS R"() X
 GROUP BY X.COD_DISP, X.SER, X.FIM, X.NUM_AUT
 ORDER BY X.SER, NUM_DOC_INI)";

// The numbers of the 1700 run left unused: its cancelled notes and the NF-e and CT-e ranges
// voided in the period.
const char *const kSqlRegistro1710 = R"(SELECT /*prg# 8819*/ '1710' REG, MIN(X.INICIAL) NUM_DOC_INI, X.FINAL NUM_DOC_FIN
  FROM (SELECT C.NUMERO INICIAL, C.FIM FINAL
          FROM ()" EFD1_CONTINGENCIAS R"() C
         WHERE C.SITUACAO = 'C'
        UNION ALL
        SELECT I.NUMERO_INICIAL, I.NUMERO_FINAL FROM KORVA_MAT.INUTILIZACAO_NFE I
         WHERE )" EFD1_EMPRESAS("I.CODIGO_EMPRESA") R"(
           AND )" EFD1_NO_PERIODO("I.DATA_INUTILIZACAO") R"(
        UNION ALL
        SELECT I.NUMERO_INICIAL, I.NUMERO_FINAL FROM KORVA_FIS.CTE_INUTILIZACAO I
         WHERE )" EFD1_EMPRESAS("I.CODIGO_EMPRESA") R"(
           AND )" EFD1_NO_PERIODO("I.DATA_INUTILIZACAO") R"() X
 WHERE X.INICIAL >= :NUM_DOC_INI AND X.FINAL <= :NUM_DOC_FIM
 GROUP BY X.FINAL
 ORDER BY NUM_DOC_INI)";

// One line per item with a quantity: QTD cut to three decimals, VL_UNIT the highest unit value
// cut to six, VL_ITEM their product cut to two, or the saved value; DT_INV the period's end.
const char *const kSqlRegistroH005_H010 = R"(SELECT /*PRG# 8819*/ 'H010' REG,
       G.COD_ITEM,
       G.UNID,
       TO_CHAR(TRUNC(G.QUANTIDADE, 3), 'FM9999999999999990D000') QTD,
       TO_CHAR(G.VL_UNIT, 'FM9999999999999990D000000') VL_UNIT,
       )" EFD1_VALOR("G.VALOR_ITEM") R"( VL_ITEM,
       '0' IND_PROP,
       '246' COD_CTA,
       G.VALOR_ITEM,
       G.QUANTIDADE,
       TO_CHAR(:data_final, 'DDMMYYYY') DT_INV,
       SUM(G.VALOR_ITEM) OVER () VALOR_TOTAL
  FROM (SELECT S.COD_ITEM, S.DESCRICAO, TRIM(S.UNID) UNID, SUM(S.QTD) QUANTIDADE,
               TRUNC(MAX(S.VL_UNIT), 6) VL_UNIT,
               NVL(SUM(S.VL_ITEM), TRUNC(SUM(S.QTD) * TRUNC(MAX(S.VL_UNIT), 6), 2)) VALOR_ITEM
          FROM ()" EFD_INVENTARIO_FONTE R"() S
         GROUP BY S.COD_ITEM, S.DESCRICAO, TRIM(S.UNID)
        HAVING SUM(S.QTD) > 0) G
 ORDER BY G.COD_ITEM)";
// clang-format on

const char *inventarioDaEmpresa() {
    // Called for both the pass before record 0000 and the H010 record; the second call gets the
    // text already made by the first, so the two run the same statement.
    return EstoqueDaEmpresa(kSqlRegistroH005_H010);
}

// Shared by the inventory pass and the H010 record. Both must be bound alike, or the total in H005
// would no longer agree with the H010 lines written below it. codigo_empresa serves the filter
// that EstoqueDaEmpresa puts in, and data_final also gives DT_INV.
std::vector<Vinculo> opcoesInventario() {
    using T = db::DataType;
    return {daExecucao("data_base", T::Date),    daExecucao("codigo_empresa", T::Float),
            daExecucao("data_inicial", T::Date), daExecucao("data_final", T::Date),
            daExecucao("custo", T::Integer),     daExecucao("sequencial_tabela_preco", T::Float),
            daExecucao("situacao", T::Text),     daExecucao("ultimo_processamento", T::Text),
            daExecucao("empresa", T::Text)};
}

// Sets only what Blocks H and 1 have in common. The caller still has to say how movement is
// decided, by a test in Block H and by a list of records in Block 1, and to supply the body.
Bloco bloco(std::string abertura, const char *sql, std::string fechamento) {
    Bloco b;
    b.abertura.codigo = std::move(abertura);
    b.abertura.sql = sql;
    b.fechamento.codigo = std::move(fechamento);
    return b;
}

} // namespace

// Returns the statement with the filter on the company's CNPJ group narrowed to the dispatched
// company. Texts are cached by the address of sql, not by its contents, so callers should pass
// constants: a buffer reused for another statement would get the first one's result. A statement
// without the group filter comes back as an unchanged copy.
const char *EstoqueDaEmpresa(const char *sql) {
    // A std::map does not move its entries when others are added, so pointers already returned
    // stay valid as the cache grows.
    static std::map<const char *, std::string> textos;
    auto [it, novo] = textos.try_emplace(sql, sql);
    // The replacement runs once, on the fresh copy. An entry already handed out is not touched
    // again, because editing the string could invalidate the pointer the callers hold.
    if (novo) {
        std::string &s = it->second;
        // Built by the same macro that writes the filter, as the search needs an exact match of
        // the text. A source using another alias than A would not be found and would keep the
        // whole group.
        const std::string de = EFD_GRUPO_CNPJ("A.CODIGO_EMPRESA");
        const std::string para = "A.CODIGO_EMPRESA = :codigo_empresa";
        // The search goes on after the inserted text, which is 34 characters long: a match at 200
        // resumes at 234. The inserted text is thus never scanned again.
        for (auto p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size()))
            s.replace(p, de.size(), para);
    }
    return it->second.c_str();
}

// The total is built by a pass placed in block 0 and read much later by H001 and H005, so that
// pass has to come first. Without it totalInventario stays as it was and the block would be judged
// on that.
Bloco BlocoH_004() {
    PrePasso inventario;
    inventario.nome = "H010";
    inventario.sql = inventarioDaEmpresa();
    inventario.vinculos = opcoesInventario();
    inventario.rotulo = "walked when valor_total is above 0; sums totalInventario";
    // VALOR_TOTAL is the window sum repeated on every row, so the first row settles the matter
    // before any is walked. The end-of-data check comes first because an empty stock has no row to
    // read. When the pass is skipped, no item or unit is listed and nothing is added to the total.
    inventario.percorreSe = [](db::Query &q, Execucao &) {
        return !q.eof() && q.fieldByName("VALOR_TOTAL").asFloat() > 0;
    };
    inventario.regras = {NaChave(10, "COD_ITEM"), NaChave(11, "UNID"),
                         [](db::Query &q, Execucao &e) {
                             // Adds the numeric VALOR_ITEM, not the formatted VL_ITEM. Without a
                             // saved value it is already cut to cents: 10.5 units at 2.1234567 use
                             // 2.123456, giving 22.296288 and then 22.29.
                             e.totalInventario += q.fieldByName("VALOR_ITEM").asFloat();
                         }};

    LinhaManual h005{"H005",
                     [](Execucao &e) {
                         return std::vector<std::string>{
                             "H005", e.consulta("H010").fieldByName("DT_INV").asString(),
                             db::numbers::formatMask(e.totalInventario, "0.00")};
                     },
                     {},
                     Arquivamento::Sempre};
    // Runs the inventory statement again, now to write its rows. COD_PART and TXT_COMPL have no
    // column in the query but keep their places as empty fields, so that the ones after them do
    // not shift.
    Registro h010 = Registro004("H010", inventarioDaEmpresa(),
                                {{"REG"},
                                 {"COD_ITEM"},
                                 {"UNID"},
                                 {"QTD"},
                                 {"VL_UNIT"},
                                 {"VL_ITEM"},
                                 {"IND_PROP"},
                                 Vazio("COD_PART"),
                                 Vazio("TXT_COMPL"),
                                 {"COD_CTA"}},
                                opcoesInventario());

    Bloco h = bloco("H001", kSqlRegistroH001, "H990");
    // Uses the same limit as the inventory pass, above zero, so H001 reports data just when the
    // pass had something to sum.
    h.abertura.teste = [](Execucao &x) { return x.totalInventario > 0; };
    h.abertura.corpoSoComMovimento = true;
    h.corpo = {h005, h010};
    // Placed in block 0 because the items and units it lists under keys 10 and 11 are needed
    // there, before Block H itself begins.
    h.noBloco0 = {{Encaixe::Inventario, inventario}};
    return h;
}

Bloco Bloco1_004() {
    // Takes the invoice from ID_INVOICE, which the 1100 query selects for this purpose only and
    // does not write.
    Registro r1105 = Registro004(
        "1105", kSqlRegistro1105,
        {{"REG"}, {"COD_MOD"}, {"SERIE"}, {"NUM_DOC"}, {"CHV_NFE"}, {"DT_DOC"}, {"COD_ITEM"}},
        {doPai("id_invoice", "ID_INVOICE", db::DataType::Float)});
    Registro r1100 = Registro004("1100", kSqlRegistro1100,
                                 {{"REG"},
                                  {"IND_DOC"},
                                  {"NRO_DE"},
                                  {"DT_DE"},
                                  {"NAT_EXP"},
                                  {"NRO_RE"},
                                  {"DT_RE"},
                                  {"CHC_EMB"},
                                  {"DT_CHC"},
                                  {"DT_AVB"},
                                  {"TP_CHC"},
                                  {"PAIS"}},
                                 Periodo004());
    r1100.filhos = {r1105};
    // 1710 needs the period for the voided ranges and its parent's run for the limits. Only ranges
    // wholly inside the run are kept: for 100 to 110, a range of 104 to 106 passes and one of 108
    // to 112 does not. The limits are bound as numbers, so they do not compare as text.
    std::vector<Vinculo> faixa = Periodo004();
    faixa.push_back(doPai("NUM_DOC_INI", "NUM_DOC_INI", db::DataType::Float));
    faixa.push_back(doPai("NUM_DOC_FIM", "NUM_DOC_FIM", db::DataType::Float));
    Registro r1710 =
        Registro004("1710", kSqlRegistro1710, {{"REG"}, {"NUM_DOC_INI"}, {"NUM_DOC_FIN"}}, faixa);
    // The last number is written as NUM_DOC_FIN but read from the column NUM_DOC_FIM, the name the
    // 1710 binding also uses; renaming the column means changing both. SUB is written empty to
    // hold its place.
    Registro r1700 = Registro004("1700", kSqlRegistro1700,
                                 {{"REG"},
                                  {"COD_DISP"},
                                  {"COD_MOD"},
                                  {"SER"},
                                  Vazio("SUB"),
                                  {"NUM_DOC_INI"},
                                  {"NUM_DOC_FIN", "NUM_DOC_FIM"},
                                  {"NUM_AUT"}},
                                 Periodo004());
    r1700.filhos = {r1710};
    Registro r1400 = Registro004("1400", kSqlRegistro1400,
                                 {{"REG"}, {"COD_ITEM"}, {"MUN"}, {"VALOR"}}, Periodo004());
    Bloco b = bloco("1001", kSqlRegistro1001, "1990");
    // Block 1 sets no test and names its top-level records instead. 1105 and 1710 are absent
    // because they exist only under a 1100 or a 1700 line. A new top-level record belongs both
    // here and in the body.
    b.abertura.principais = {"1100", "1700", "1400"};
    b.abertura.corpoSoComMovimento = true;
    // This list, not the one above, gives the order of the body: 1100 with its 1105 lines, 1400,
    // then 1700 with its 1710 lines.
    b.corpo = {r1100, r1400, r1700};
    return b;
}

// Puts the declaration together from the block builders, the named test and the named queries. The
// blocks are listed in file order, with block 0 ahead of the others, which also places the
// inventory pass before Block H reads its total.
Layout Layout004() {
    Layout l;
    l.codigo = "004";
    l.blocos = {Bloco0_004(), BlocoC_004(), BlocoD_004(), BlocoE_004(),
                BlocoG_004(), BlocoH_004(), Bloco1_004()};
    // The key that e.teste("G110") asks for in Block G and in the block 0 records tied to it; a
    // different name here would leave those conditions without their test.
    l.testes["G110"] = TesteG110_004();
    l.consultas = {{"Q_Empresa", kSqlEmpresa_004},
                   {"Q_EmpresasDoCnpj", kSqlEmpresasDoCnpj_004},
                   {"Q_EmpresaForaDaLista", kSqlEmpresaForaDaLista_004},
                   {"Q_ValidaRegistroC400", kSqlValidaRegistroC400_004},
                   {"Q_Inscricao", kSqlInscricao_004},
                   {"Q_Registro0100", kSqlRegistro0100_004},
                   {"Q_inscricao_estadual_0015", kSqlInscricaoEstadual0015_004},
                   {"Q_Inscricao_0150", kSqlInscricao0150_004},
                   {"Q_Incluir_Inscricao_0150", kSqlIncluirInscricao0150}};
    return l;
}

} // namespace efd
