// Code 007 (2.0.11), declared over 006. What it changes:
// - 0000: IND_ATIV from the assessment; E500 to E520 whatever it holds.
// - 0005, 0100: cut as 008's.
// - 0150: no municipality for a foreign one; suppliers of assets with an installment in the
//   period.
// - 0190, 0200, 1400: the unit the document's, then the product's, then the material's;
//   COD_NCM the NCM's digits, empty for an item without one; assets written off in the
//   period or never; also the notes under a CT-e from MT; 1400 of four columns.
// - 0300, G125: assets not written off before the period.
// - C100, C110, C113, C115, C160, D100, D160, 1710: as 008 lists them, documents cut to the
//   layout's sizes, CT-e keys and voided numbers of the fiscal module, C160 volumes 0.
// - C400 to C490: as 008 finds them; C114 cut to 21, C420 the totalizer's digit, C470 the
//   accounting value.
// - E210: the other debits the debit entries.
// - H010: the unit value by the form's basis.
// - 1010: in every file, as 008's.
// - G130, G140: per item of the note, G140 of its asset.
// - Q_Inscricao_0150 as 0150, assets written off in the period; Q_Inventario as H010.
// - The trace mark of its own queries (0015, 0460, C195).
#include "efd/codes/007.h"

#include "efd/codes/008.h"
#include "efd/codes/010.h"
#include "efd/codes/016.h"
#include "efd/engine/edicoes.h"
#include "efd/sql/comum.h"
#include "efd/v018/bloco_c.h"
#include "efd/v018/bloco_d.h"

#include "platform/db/numtext.h"

#include <stdexcept>
#include <string>

namespace efd {

namespace {

const char *const kNoPeriodoOuNunca =
    "(B.DATA_BAIXA IS NULL OR TRUNC(B.DATA_BAIXA) BETWEEN :data_inicial AND :data_final)";

// The outgoing notes of the period carried under a CT-e whose service starts in MT, neither of
// them cancelled or denied.
const char *const kNotasDeCteDeMT =
    "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"
    " WHERE " EFD_GRUPO_CNPJ(
        "N.CODIGO_EMPRESA") "\n"
                            "   AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < :data_final + 1\n"
                            "   AND NVL(N.SITUACAO_NFE, ' ') NOT IN ('C', 'G')\n"
                            "   AND EXISTS (SELECT 1 FROM KORVA_FIS.CTE CT\n"
                            "                 JOIN KORVA_FIN.CIDADE CI ON CI.CODIGO_MUNICIPIO = CT.CODIGO_MUNICIPIO_INICIO\n"
                            "                WHERE CT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA\n"
                            "                  AND CI.UF = 'MT'\n"
                            "                  AND NVL(CT.SITUACAO, ' ') NOT IN ('C', 'G'))\n";

// clang-format off
// 1400's values of the notes under a CT-e from MT: each note's total once, under its first
// item and the CT-e's starting city. A transport document whose own starting city is in MT is
// already counted by the freight branch.
const char *const kValores1400DeCteDeMT =
    " UNION ALL "
    "SELECT NVL(DP.CODIGO_IPM, NVL(TO_CHAR(N.CODIGO_PRODUTO), 'M' || N.CODIGO_MATERIAL)), "
    "LPAD(TO_CHAR(CI.CODIGO_MUNICIPIO), 7, '0'), N.VALOR_TOTAL_NOTA, NULL "
    "FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N "
    "JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA "
    "JOIN KORVA_FIS.CTE CT ON CT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA "
    "JOIN KORVA_FIN.CIDADE CI ON CI.CODIGO_MUNICIPIO = CT.CODIGO_MUNICIPIO_INICIO "
    "LEFT JOIN KORVA_FIN.CIDADE CID "
    "ON CID.CODIGO_MUNICIPIO = NVL(NS.CODIGO_MUNICIPIO_INICIO_CTE, NS.CODIGO_MUNICIPIO_COLETA) "
    "LEFT JOIN KORVA_FIS.PARAMETRO_DIPAM DP "
    "ON DP.CODIGO_EMPRESA = :codigo_empresa AND DP.CATEGORIA = N.CATEGORIA "
    "WHERE " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") " "
    "AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final "
    "AND CI.UF = 'MT' "
    "AND NVL(N.SITUACAO_NFE, ' ') NOT IN ('C', 'G') AND NVL(CT.SITUACAO, ' ') NOT IN ('C', 'G') "
    "AND N.ID_ITEM_NOTA = (SELECT MIN(Y.ID_ITEM_NOTA) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS Y "
    "WHERE Y.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL) "
    "AND NOT (N.REGISTRO_EFD = 'D100' AND NVL(CID.UF, ' ') = 'MT')";
// clang-format on

const char *const kUnidadeDoProduto = "(SELECT P.CODIGO_UNIDADE_MEDIDA FROM KORVA_VEN.PRODUTO P "
                                      "WHERE P.CODIGO_PRODUTO = N.CODIGO_PRODUTO)";

// The participants of 2.0.11: no municipality for a foreign one; the suppliers of the assets
// with an installment in the period, written off within it or not at all.
void Participantes211(Layout &l) {
    const char *&p = l.consultas.at("Q_Inscricao_0150");
    p = EditaTodasSql(
        p,
        "NVL(LPAD(TO_CHAR(NVL(CID.CODIGO_MUNICIPIO_IBGE, E.CODIGO_MUNICIPIO)), 7, '0'), ' ') "
        "COD_MUN",
        kCodMunEstrangeiro);
    p = EditaTodasSql(p,
                      FornecedoresDeAtivos("ADD_MONTHS(:data_inicial, -1)",
                                           "ADD_MONTHS(:data_final, -1)", kForaDoPeriodo),
                      FornecedoresDeAtivos(":data_inicial", ":data_final", kNoPeriodoOuNunca));
}

// The documents of 2.0.11 as 2.0.13 lists them, but C115's and D160's documents and
// registrations cut to the layout's sizes.
void Documentos211(Layout &l, const Layout &l213) {
    EditaRegistro(l, "C160", "   AND NS.MODELO IN ('01', '04')",
                  std::string("   AND NS.MODELO IN ('01', '04')") + kC160Valida);
    for (const char *codigo : {"D160", "G130", "G140"}) {
        Registro *r = &RegistroDe(l, codigo);
        const Registro *r213 = &RegistroDe(l213, codigo);
        TrocaSql(l, r->sql, r213->sql);
        r->vinculos = r213->vinculos;
    }
    for (const char *e : {"R", "DE"}) {
        const std::string ie = SemSeparadores(std::string(e) + ".RG_INSCRICAO");
        EditaSqlRegistro(l, "D160", "THEN NVL(" + ie + ", ' ')",
                         "THEN NVL(SUBSTR(" + ie + ", 1, 14), ' ')");
    }
    for (const auto &[campo, tamanho] :
         {std::pair{"CNPJ_COLETA", 14}, std::pair{"IE_COLETA", 14}, std::pair{"CPF_COLETA", 11},
          std::pair{"CNPJ_ENTREGA", 14}, std::pair{"IE_ENTREGA", 14},
          std::pair{"CPF_ENTREGA", 11}}) {
        const std::string x = SemSeparadores(std::string("L.") + campo);
        EditaSqlRegistro(l, "C115", x + " ",
                         "SUBSTR(" + x + ", 1, " + std::to_string(tamanho) + ") ");
    }
}

const char *const kCteSaida007 =
    "CASE WHEN D.MODELO IN ('55', '57')\n"
    "             AND (D.MODELO = '57' OR NVL(D.SITUACAO_NFE, ' ') NOT IN ('C', 'G'))\n"
    "            THEN NVL(CT.CHAVE_ACESSO, ' ') ELSE ' ' END";

// C100, D100 and 1710 of 2.0.11: the payment indicator as 2.0.9B's; an outgoing CT-e's key
// the one the CT-e table records, the voided CT-e numbers of the fiscal module, 1710's too.
void Indicadores211(Layout &l) {
    EditaSqlRegistro(l, "D100", kCteSaida005, kCteSaida007);
    const std::string fonte =
        Trecho(kSqlRegistroD100_016, "SELECT 'D100' REG, '1' IND_OPER", "I.NUMERO DOCUMENTO\n");
    EditaSqlRegistro(l, "D100",
                     "\nUNION ALL\n" + fonte +
                         "  FROM TABLE(KORVA_MAT.PKG_INUTILIZACAO_CTE.PPL_INUTILIZACAO_CTE("
                         ":data_inicial, :data_final)) I\n"
                         " WHERE I.CODIGO_EMPRESA = :codigo_empresa",
                     "\nUNION ALL\n" + fonte +
                         "  FROM TABLE(KORVA_FIS.PKG_CTE.PPL_INUTILIZACAO_CTE(:codigo_empresa, "
                         ":data_inicial, :data_final)) I");
    EditaSqlRegistro(l, "1710", "FROM KORVA_MAT.INUTILIZACAO_CTE I",
                     "FROM KORVA_FIS.CTE_INUTILIZACAO I");
}

// The ECF receipts of 2.0.11 as 2.0.13 finds them: by the equipment's link, else its series
// (C400's serial cut to 21 with them).
void Ecf211(Layout &l, const Layout &l213) {
    for (const char *codigo : {"C400", "C410", "C460", "C490"}) {
        Registro *r = &RegistroDe(l, codigo);
        TrocaSql(l, r->sql, RegistroDe(l213, codigo).sql);
    }
}

const char *const kBaixaNoPeriodo = " WHERE P.DATA_BAIXA IS NULL OR TRUNC(P.DATA_BAIXA) BETWEEN "
                                    ":data_inicial AND :data_final)";
const char *const kG125NaoBaixados =
    "         WHERE P.DATA_BAIXA IS NULL OR TRUNC(P.DATA_BAIXA) >= :data_inicial\n";

const char *const kE210OutrosDebitos =
    "+ NVL(S.ESTORNO_CREDITO, 0), 0), 2), 'FM999999999999990D00') VL_OUT_DEB_ST";

// The trace mark of 2.0.11's own queries in place of the first shared one.
void marcaRastro211(Layout &l) {
    for (const char *codigo : {"0000", "0005", "0015", "0460", "C100", "C110", "C113", "C195"}) {
        Registro *r = &RegistroDe(l, codigo);
        const std::string s = r->sql;
        const auto p = s.find("/*PRG# 8819*/");
        if (p == std::string::npos)
            throw std::logic_error(std::string("EFD 007: no trace mark in ") + codigo);
        TrocaSql(l, r->sql,
                 EditaSql(r->sql, r->sql, s.substr(0, p) + "/*PRG# EFD211*/" + s.substr(p + 13)));
    }
}

} // namespace

// Layout 2.0.11 (code "007"): 1010 in every file, as 2.0.13 writes it; the products of the
// inventory valued by the form's basis; IND_ATIV from the assessment's activity; C160's
// volumes 0 when missing.
Layout Layout211() {
    Layout l = Layout209B();
    l.codigo = "007";
    EditaRegistro(l, "C160", kVolumesOuVazio, kVolumes);
    // 0005 and 0100 cut to the layout's sizes, 0100's CNPJ only for an office that is a
    // company and its e-mail the office's without the accountant's, as 2.0.13 has them.
    const Layout l213 = Layout213();
    for (const char *codigo : {"0005", "0100"})
        RegistroDe(l, codigo).sql = RegistroDe(l213, codigo).sql;
    // 0300 of the assets not written off or written off in the period, G125's installments
    // of those not written off before it; E210's other debits the debit entries alone.
    EditaSqlRegistro(l, "0300", ") P)", std::string(") P\n") + kBaixaNoPeriodo);
    Registro *g125 = &RegistroDe(l, "G125");
    const std::string g = g125->sql;
    const auto fimDaParcela = g.find("        UNION ALL\n", g.find("1 SUBORDEM\n"));
    if (fimDaParcela == std::string::npos)
        throw std::logic_error("EFD 007: no installments' branch in G125");
    TrocaSql(l, g125->sql,
             EditaSql(g125->sql, g125->sql,
                      g.substr(0, fimDaParcela) + kG125NaoBaixados + g.substr(fimDaParcela)));
    EditaSqlRegistro(l, "E210", kE210OutrosDebitos,
                     ", 0), 2), 'FM999999999999990D00') VL_OUT_DEB_ST");
    Participantes211(l);
    Indicadores211(l);
    Documentos211(l, l213);
    Ecf211(l, l213);
    // The outgoing merchandise always the items' total.
    EditaSqlRegistro(l, "C100", kVlMercSaida005, kVlMercSaida);
    // Block C of 2.0.11: the ECF's serial cut to 21, C420's number the totalizer code's second
    // character, C470's item value its accounting value rounded.
    EditaSqlRegistro(l, "C114", "SUBSTR(P.NUMERO_SERIE, 1, 20) ECF_FAB",
                     "SUBSTR(P.NUMERO_SERIE, 1, 21) ECF_FAB");
    EditaSqlRegistro(l, "C420", "TO_CHAR(COUNT(*) OVER (PARTITION BY I.CODIGO_TOTALIZADOR))",
                     "SUBSTR(I.CODIGO_TOTALIZADOR, 2, 1)");
    EditaSqlRegistro(l, "C470", "ROUND(NVL(N.TOTAL_ITEM, 0), 2)",
                     "ROUND(NVL(N.VALOR_CONTABIL, 0), 2)");
    // 0200 of 2.0.11: the unit the document's first, then the product's, then the material's,
    // cut to 6, the bar code to 250; COD_NCM the NCM's digits to 8, empty for an item without
    // NCM (reported under keys 8 and 9).
    EditaSqlRegistro(
        l, "0200", "KORVA.RETIRA_ESPACOS(NVL(M.UNIDADE_MEDIDA, S.UNIDADE_DOC)) UNID_INV",
        "SUBSTR(KORVA.RETIRA_ESPACOS(NVL(S.UNIDADE_DOC, M.UNIDADE_MEDIDA)), 1, 6) UNID_INV");
    EditaSqlRegistro(l, "0200", Ncm209B(kNcm204B),
                     "SUBSTR(LPAD(KORVA.SO_NUMERO(S.NCM), 8, '0'), 1, 8) COD_NCM");
    EditaSqlRegistro(l, "0200", "KORVA.RETIRA_ESPACOS(P.CODIGO_BARRA) COD_BARRA",
                     "SUBSTR(KORVA.RETIRA_ESPACOS(P.CODIGO_BARRA), 1, 250) COD_BARRA");
    // 0200 of the assets written off within the period or never; 0190 of every asset with an
    // entry in the period, so that it declares the unit of each 0200 item. Both also of the
    // outgoing notes carried under a CT-e that starts in MT.
    EditaSqlRegistro(l, "0200", kForaDoPeriodo, kNoPeriodoOuNunca);
    EditaSqlRegistro(l, "0190", std::string("\n                             AND ") + kForaDoPeriodo,
                     "");
    MaisItensNoBloco0(l, 7, {kNotasDeCteDeMT});
    // A document item without a unit takes its product's, in 0200 and in 0190; 0190 also
    // declares the product's unit of every note under a CT-e from MT.
    EditaSqlRegistro(l, "0200", "N.UNIDADE_MEDIDA UNIDADE_DOC",
                     "NVL(N.UNIDADE_MEDIDA, P.CODIGO_UNIDADE_MEDIDA) UNIDADE_DOC");
    const std::string doDocumento = std::string("NVL(N.UNIDADE_MEDIDA, ") + kUnidadeDoProduto + ")";
    EditaSqlRegistro(l, "0190", "SELECT N.UNIDADE_MEDIDA UNID_DOC, ",
                     "SELECT " + doDocumento + " UNID_DOC, ");
    EditaSqlRegistro(l, "0190", "UNION ALL SELECT N.UNIDADE_MEDIDA, ",
                     "UNION ALL SELECT " + doDocumento + ", ");
    EditaSqlRegistro(l, "0190", kUnidadesDosItens,
                     std::string("\nUNION ALL SELECT ") + kUnidadeDoProduto + ", " +
                         kUnidadeDoMaterial + "\n" + kNotasDeCteDeMT + kUnidadesDosItens);
    // 0200 names the document's unit first, the material's only for an item without one.
    EditaSqlRegistro(l, "0190", kUnidadeMaterial0190, "");
    // 1400 one line per item and municipality, also of the notes under a CT-e from MT.
    EditaSqlRegistro(l, "1400", " VALOR, X.UNIDADE_MEDIDA FROM", " VALOR FROM");
    EditaSqlRegistro(l, "1400", "GROUP BY X.COD_ITEM_IPM, X.MUN, X.UNIDADE_MEDIDA ",
                     "GROUP BY X.COD_ITEM_IPM, X.MUN ");
    EditaSqlRegistro(l, "1400", ") X GROUP BY",
                     std::string(kValores1400DeCteDeMT) + ") X GROUP BY");

    // E500 to E520 whatever IND_ATIV holds.
    Registro *e500 = &RegistroDe(l, "E500");
    e500->condicao = {};
    e500->rotulo.clear();

    EditaSqlRegistro(l, "0000", "'0' IND_ATIV",
                     "DECODE(NVL(API.ATIVIDADE_PREPONDERANTE, 0), 0, '0', '1') IND_ATIV");

    Registro r1010 = RegistroDe(l213, "1010");
    Bloco &b1 = BlocoDe(l, "1001");
    b1.corpo.insert(b1.corpo.begin(), r1010);
    b1.abertura.principais.push_back("1010");

    // The product's unit value by the basis the form binds, rounded to two, as 2.0.13's.
    const Registro *h010_213 = &RegistroDe(l213, "H010");
    const std::string porBase = Trecho(h010_213->sql, kCustoDoProduto010, kCustoDoProdutoFim010);
    Registro *h010 = &RegistroDe(l, "H010");
    TrocaSql(l, h010->sql, EditaTodasSql(h010->sql, kCustoDoProduto005, porBase));
    const char *&rebuild = l.consultas.at("Q_Inventario");
    rebuild = EditaTodasSql(rebuild, kCustoDoProduto005, porBase);
    std::vector<Vinculo> comCusto = h010_213->vinculos;
    VinculosInventario(comCusto, true);
    h010->vinculos = comCusto;
    EncontraPrePasso(l, "H010")->vinculos = comCusto;
    marcaRastro211(l);
    return l;
}

} // namespace efd
