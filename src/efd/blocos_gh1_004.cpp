// Blocks H and 1 of layout 2.0.3, and the declaration whole. Block H takes the stock (or the
// saved inventory) of the dispatched company; the inventory pass before record 0000 lists its
// items and units under keys 10 and 11 and sums the total H001 and H005 read.
#include "efd/layout004.h"

#include "efd/consultas_316.h"
#include "efd/sql_inventario.h"
#include "efd/sql_primeira.h"

#include "platform/db/numtext.h"

#include <map>
#include <string>

namespace efd {

namespace {

// clang-format off
const char *const kSqlRegistroH001 =
    "SELECT /*PRG# 8819*/ 'H001' REG, DECODE(:tem_movimento, 1, '0', '1') IND_MOV FROM DUAL";
const char *const kSqlRegistro1001 =
    "SELECT /*PRG# 8819*/ '1001' REG, DECODE(:tem_movimento, 1, '0', '1') IND_MOV FROM DUAL";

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
    return EstoqueDaEmpresa(kSqlRegistroH005_H010);
}

std::vector<Vinculo> opcoesInventario() {
    using T = db::DataType;
    return {daExecucao("data_base", T::Date),    daExecucao("codigo_empresa", T::Float),
            daExecucao("data_inicial", T::Date), daExecucao("data_final", T::Date),
            daExecucao("custo", T::Integer),     daExecucao("sequencial_tabela_preco", T::Float),
            daExecucao("situacao", T::Text),     daExecucao("ultimo_processamento", T::Text),
            daExecucao("empresa", T::Text)};
}

Bloco bloco(std::string abertura, const char *sql, std::string fechamento) {
    Bloco b;
    b.abertura.codigo = std::move(abertura);
    b.abertura.sql = sql;
    b.fechamento.codigo = std::move(fechamento);
    return b;
}

} // namespace

const char *EstoqueDaEmpresa(const char *sql) {
    static std::map<const char *, std::string> textos;
    auto [it, novo] = textos.try_emplace(sql, sql);
    if (novo) {
        std::string &s = it->second;
        const std::string de = EFD_GRUPO_CNPJ("A.CODIGO_EMPRESA");
        const std::string para = "A.CODIGO_EMPRESA = :codigo_empresa";
        for (auto p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size()))
            s.replace(p, de.size(), para);
    }
    return it->second.c_str();
}

Bloco BlocoH_004() {
    PrePasso inventario;
    inventario.nome = "H010";
    inventario.sql = inventarioDaEmpresa();
    inventario.vinculos = opcoesInventario();
    inventario.rotulo = "walked when valor_total is above 0; sums totalInventario";
    inventario.percorreSe = [](db::Query &q, Execucao &) {
        return !q.eof() && q.fieldByName("VALOR_TOTAL").asFloat() > 0;
    };
    inventario.regras = {NaChave(10, "COD_ITEM"), NaChave(11, "UNID"),
                         [](db::Query &q, Execucao &e) {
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
    h.abertura.teste = [](Execucao &x) { return x.totalInventario > 0; };
    h.abertura.corpoSoComMovimento = true;
    h.corpo = {h005, h010};
    h.noBloco0 = {{Encaixe::Inventario, inventario}};
    return h;
}

Bloco Bloco1_004() {
    // The exports, transport documents of 1400 and used numbers are not declared yet.
    Bloco b = bloco("1001", kSqlRegistro1001, "1990");
    b.abertura.teste = [](Execucao &) { return false; };
    b.abertura.corpoSoComMovimento = true;
    return b;
}

Layout Layout004() {
    Layout l;
    l.codigo = "004";
    l.blocos = {Bloco0_004(), BlocoC_004(), BlocoD_004(), BlocoE_004(),
                BlocoG_004(), BlocoH_004(), Bloco1_004()};
    l.testes["G110"] = TesteG110_004();
    l.consultas = {{"Q_Empresa", kSqlEmpresa_004},
                   {"Q_ValidaRegistroC400", kSqlValidaRegistroC400_004},
                   {"Q_Inscricao", kSqlInscricao_004},
                   {"Q_Registro0100", kSqlRegistro0100_004},
                   {"Q_inscricao_estadual_0015", kSqlInscricaoEstadual0015_004},
                   {"Q_Inscricao_0150", kSqlInscricao0150_004},
                   {"Q_Incluir_Inscricao_0150", kSqlIncluirInscricao0150}};
    return l;
}

} // namespace efd
