// Block H (the physical inventory) and its pre-pass in block 0: the inventory query is opened
// once, before record 0000, puts its participants, items and units under keys 13, 6 or 10 and
// 11 and sums the inventory total; block H walks it again from its first row.
#include "efd/v018/layout.h"

#include "efd/sql/inventario.h"

#include "platform/db/numtext.h"

namespace efd {

namespace {

const char *const kSqlRegistroH001 =
    "SELECT /*PRG# 8819*/ 'H001' REG, DECODE(:tem_movimento, 1, '0', '1') IND_MOV FROM DUAL";

// clang-format off
// One line per item, ownership and participant with a quantity: own stock and another party's
// stock of one item are two lines, as the layout tells them apart. VL_ITEM is QTD times VL_UNIT
// cut to two decimals, or the saved value; COD_CTA the chosen account, else "246". The layout
// gives QTD three decimals, VL_UNIT six and the amounts two, written out even when zero.
const char *const kSqlRegistroH005_H010 = R"(SELECT /*PRG# 8819*/ 'H010' REG,
       G.COD_ITEM,
       TRIM(G.UNID) UNID,
       TO_CHAR(G.QUANTIDADE, 'FM9999999999990D000') QTD,
       TO_CHAR(G.VL_UNIT, 'FM999999999990D000000') VL_UNIT,
       )" EFD_VALOR("G.VALOR_ITEM") R"( VL_ITEM,
       TO_CHAR(G.IND_PROP) IND_PROP,
       CASE WHEN G.IND_PROP = 0 THEN ' ' ELSE NVL(G.COD_PART, ' ') END COD_PART,
       ' ' TXT_COMPL,
       NVL(:codigo_conta_contabil, '246') COD_CTA,
       )" EFD_VALOR("G.VALOR_ITEM") R"( VL_ITEM_IR,
       G.VALOR_ITEM,
       G.QUANTIDADE,
       G.DESCRICAO,
       G.TIPO_MATERIAL,
       G.CODIGO_MATERIAL,
       SUM(G.VALOR_ITEM) OVER () VL_INV,
       TO_CHAR(:data_base, 'DDMMYYYY') DT_INV,
       SUM(G.VALOR_ITEM) OVER () VALOR_TOTAL
  FROM (SELECT S.COD_ITEM, S.DESCRICAO, S.UNID, S.TIPO_MATERIAL, S.CODIGO_MATERIAL,
               S.IND_PROP, S.COD_PART,
               TRUNC(SUM(S.QTD), 3) QUANTIDADE,
               TRUNC(MAX(S.VL_UNIT), 6) VL_UNIT,
               CASE WHEN :ultimo_processamento = 'S' THEN SUM(S.VL_ITEM)
                    ELSE TRUNC(TRUNC(SUM(S.QTD), 3) * TRUNC(MAX(S.VL_UNIT), 6), 2) END VALOR_ITEM
          FROM ()" EFD_INVENTARIO_FONTE R"() S
         GROUP BY S.COD_ITEM, S.DESCRICAO, S.UNID, S.TIPO_MATERIAL, S.CODIGO_MATERIAL,
                  S.IND_PROP, S.COD_PART
        HAVING TRUNC(SUM(S.QTD), 3) > 0) G
 ORDER BY G.COD_ITEM, G.IND_PROP, G.COD_PART)";
// clang-format on

// The inventory options of the writer form, as run values (TF_ExportacaoEFD316).
std::vector<Vinculo> opcoesInventario() {
    using T = db::DataType;
    return {daExecucao("data_base", T::Date),
            daExecucao("codigo_empresa", T::Float),
            daExecucao("data_inicial", T::Date),
            daExecucao("data_final", T::Date),
            daExecucao("custo", T::Integer),
            daExecucao("sequencial_tabela_preco", T::Float),
            daExecucao("codigo_conta_contabil", T::Text),
            daExecucao("situacao", T::Text),
            daExecucao("ultimo_processamento", T::Text),
            daExecucao("empresa", T::Text)};
}

// "###############0.00" with the session's decimal comma.
std::string totalInventario(double total) {
    return db::numbers::formatMask(total, "0.00");
}

} // namespace

Bloco BlocoH_316() {
    PrePasso inventario;
    inventario.nome = "H010";
    inventario.sql = kSqlRegistroH005_H010;
    inventario.vinculos = opcoesInventario();
    inventario.rotulo = "walked when valor_total is above 0; sums totalInventario";
    inventario.percorreSe = [](db::Query &q, Execucao &) {
        return !q.eof() && q.fieldByName("VALOR_TOTAL").asFloat() > 0;
    };
    inventario.regras = {
        RegraParticipante("COD_PART", false),
        RegraItem("TIPO_MATERIAL", "CODIGO_MATERIAL", "CODIGO_MATERIAL", "COD_ITEM"),
        NaChave(11, "UNID"),
        [](db::Query &q, Execucao &e) {
            e.totalInventario += q.fieldByName("VALOR_ITEM").asFloat();
        },
    };

    LinhaManual h005{"H005",
                     [](Execucao &e) {
                         return std::vector<std::string>{
                             "H005", e.consulta("H010").fieldByName("DT_INV").asString(),
                             totalInventario(e.totalInventario), "01"};
                     },
                     {},
                     Arquivamento::Sempre};
    Registro h010 = DeclaraRegistro("H010", kSqlRegistroH005_H010, 11, opcoesInventario());

    Bloco h;
    h.abertura.codigo = "H001";
    h.abertura.sql = kSqlRegistroH001;
    // Block H has data when the inventory is worth something.
    h.abertura.teste = [](Execucao &x) { return x.totalInventario > 0; };
    h.abertura.corpoSoComMovimento = true;
    h.corpo = {h005, h010};
    h.fechamento.codigo = "H990";
    h.noBloco0 = {{Encaixe::Inventario, inventario}};
    return h;
}

} // namespace efd
