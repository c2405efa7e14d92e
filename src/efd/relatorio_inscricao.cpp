// The closing inconsistency report of the EFD writer: Q_Inscricao over the run's key sets and
// a few direct checks, shown as RB_Inscricao grouped by title.
#include "efd/exportacao_efd316.h"

#include "efd/sql_comum.h"

#include "ui/dialogs.h"

namespace efd {

namespace {

// Ordered by title first: kinds that share a code caption would otherwise interleave and split
// a title's group and its count.
const char *const kSqlInscricao =
    "SELECT /*PRG# 8819*/ RELATORIO, COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE, COLUNA_UF,\n"
    "       CODIGO, NOME, RG_INSCRICAO, UF, COUNT(*) CONTADOR\n"
    "  FROM (SELECT 'Inconsistências Inscrição Estadual' RELATORIO, 'Código' COLUNA_CODIGO,\n"
    "               'Nome' COLUNA_NOME, 'Inscrição' COLUNA_DETALHE, 'UF' COLUNA_UF,\n"
    "               TO_CHAR(E.CODIGO_ENTIDADE) CODIGO, E.NOME NOME, E.RG_INSCRICAO RG_INSCRICAO,\n"
    "               E.UF UF\n"
    "          FROM KORVA.CLAUSULA_IN C\n"
    "          JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.NUMERO\n"
    "         WHERE C.CHAVE = 7\n"
    "        UNION ALL\n"
    "        SELECT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ',\n"
    "               TO_CHAR(M.CODIGO_MATERIAL), M.NOME, ' ', ' '\n"
    "          FROM KORVA.CLAUSULA_IN C\n"
    "          JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = C.NUMERO\n"
    "         WHERE C.CHAVE = 8\n"
    "        UNION ALL\n"
    "        SELECT DISTINCT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ',\n"
    "               TO_CHAR(N.CODIGO_MATERIAL), N.DESCRICAO, ' ', ' '\n"
    "          FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"
    "          JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT\n"
    "            ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA\n"
    "         WHERE N.DESCRICAO IN (SELECT K.CARACTER FROM KORVA.CLAUSULA_IN K WHERE K.CHAVE = 9)\n"
    "           AND N.TIPO_DOCUMENTO = 0\n"
    "           AND CAT.EFD_REGISTRO0200 = 1\n"
    "           AND KORVA.SO_NUMERO(N.NCM) IS NULL\n"
    "           AND GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) >= :data_inicial\n"
    "           AND GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) < :data_final + 1\n"
    "           AND " EFD_GRUPO_CNPJ(
        "N.CODIGO_EMPRESA") "\n"
                            "        UNION ALL\n"
                            "        SELECT 'Notas de Saída do Tipo ECF com Série não "
                            "Parametrizada no Cadastro de "
                            "Equipamento ECF',\n"
                            "               'Número Nota Saída', 'Serie Nota ', ' ', ' ',\n"
                            "               TO_CHAR(NS.DOCUMENTO), NS.SERIE, ' ', ' '\n"
                            "          FROM KORVA.CLAUSULA_IN C\n"
                            "          JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = "
                            "C.NUMERO\n"
                            "         WHERE C.CHAVE = 12\n"
                            "        UNION ALL\n"
                            "        SELECT 'Notas de Entrada com Diferencial de Alíquota aonde na "
                            "Categoria não está "
                            "Parametrizado o Código de Ajuste',\n"
                            "               'Nota Entrada', 'Serie Nota', 'Categoria Entrada', ' "
                            "',\n"
                            "               TO_CHAR(NE.DOCUMENTO), NE.SERIE, "
                            "TO_CHAR(NE.SEQUENCIAL_CATEGORIA_ENTRADA), ' '\n"
                            "          FROM KORVA.CLAUSULA_IN C\n"
                            "          JOIN KORVA_MAT.NOTA_ENTRADA NE ON "
                            "NE.SEQUENCIAL_NOTA_ENTRADA = C.NUMERO\n"
                            "         WHERE C.CHAVE = 16\n"
                            "        UNION ALL\n"
                            "        SELECT 'CNPJ do Intermediador sem Cadastro de Entidade', "
                            "'Cupom', 'CNPJ',\n"
                            "               'Categoria Saída', ' ',\n"
                            "               TO_CHAR(CP.ID_CUPOM), CAT.CNPJ_INTERMEDIADOR, "
                            "TO_CHAR(CAT.CATEGORIA), ' '\n"
                            "          FROM KORVA_PDV.CUPOM CP\n"
                            "          JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = "
                            "CP.CATEGORIA\n"
                            "         WHERE " EFD_GRUPO_CNPJ(
                                "CP.CODIGO_EMPRESA") "\n"
                                                     "           AND CP.DATA_EMISSAO >= "
                                                     ":data_inicial AND CP.DATA_EMISSAO < "
                                                     ":data_final + 1\n"
                                                     "           AND (CP.STATUS = 'A' OR "
                                                     "(CP.STATUS = 'D' AND NVL(CP.CONTINGENCIA, 0) "
                                                     "= 0))\n"
                                                     "           AND CP.ID_TARIFA_CARTAO IS NOT "
                                                     "NULL\n"
                                                     "           AND CAT.CNPJ_INTERMEDIADOR IS NOT "
                                                     "NULL\n"
                                                     "           AND NOT EXISTS (SELECT 1 FROM "
                                                     "KORVA_VEN.ENTIDADE EI\n"
                                                     "                            WHERE "
                                                     "KORVA.SO_NUMERO(EI.CPF_CNPJ) =\n"
                                                     "                                  "
                                                     "KORVA.SO_NUMERO(CAT.CNPJ_INTERMEDIADOR))\n"
                                                     "        UNION ALL\n"
                                                     "        SELECT "
                                                     "DECODE(KORVA.VALIDA_CNPJ(A.CNPJ), 0, "
                                                     "'Agência do Intermediador com CNPJ "
                                                     "inválido ',\n"
                                                     "                      'Agência do "
                                                     "Intermediador sem Cadastro de CNPJ  '),\n"
                                                     "               'Código', 'Nome', "
                                                     "DECODE(KORVA.VALIDA_CNPJ(A.CNPJ), 0, 'CNPJ', "
                                                     "' '), ' ',\n"
                                                     "               TO_CHAR(A.CODIGO_AGENCIA), "
                                                     "A.NOME, NVL(A.CNPJ, ' '), ' '\n"
                                                     "          FROM KORVA_FIN.MOVIMENTO_BANCARIO "
                                                     "MB\n"
                                                     "          JOIN KORVA_FIN.AGENCIA A ON "
                                                     "A.CODIGO_AGENCIA = MB.CODIGO_AGENCIA\n"
                                                     "          JOIN KORVA_FIN.HISTORICO_BANCARIO "
                                                     "H\n"
                                                     "            ON H.ID_HISTORICO_BANCARIO = "
                                                     "MB.ID_HISTORICO_BANCARIO\n"
                                                     "          JOIN KORVA_FIS.EMPRESA EMP ON "
                                                     "EMP.CODIGO_EMPRESA = MB.CODIGO_EMPRESA\n"
                                                     "         WHERE MB.ORIGEM = 'R'\n"
                                                     "           AND MB.TIPO = 'C'\n"
                                                     "           AND MB.DATA_MOVIMENTO >= "
                                                     ":data_inicial AND MB.DATA_MOVIMENTO < "
                                                     ":data_final + 1\n"
                                                     "           AND NVL(EMP.GERAR_REGISTRO_1601, "
                                                     "0) = 1\n"
                                                     "           AND NVL(H.GERA_EFD, 0) = 1\n"
                                                     "           AND " EFD_GRUPO_CNPJ(
                                                         "MB.CODIGO_EMPRESA") "\n"
                                                                              "           AND "
                                                                              "(A.CNPJ IS NULL OR "
                                                                              "KORVA.VALIDA_CNPJ(A."
                                                                              "CNPJ) = 0))\n"
                                                                              " GROUP BY "
                                                                              "RELATORIO, "
                                                                              "COLUNA_CODIGO, "
                                                                              "COLUNA_NOME, "
                                                                              "COLUNA_DETALHE, "
                                                                              "COLUNA_UF, CODIGO, "
                                                                              "NOME,\n"
                                                                              "          "
                                                                              "RG_INSCRICAO, UF\n"
                                                                              " ORDER BY "
                                                                              "RELATORIO, "
                                                                              "COLUNA_CODIGO, "
                                                                              "CODIGO";

} // namespace

// Builds the fixed layout of the report and reads no rows. One group layout serves every kind of
// inconsistency because the query returns the title and the column captions as data beside the
// values. Header and detail fields share the same left edges and widths (0, 135, 430 and 640), so
// a column moved in one band has to be moved in the other too.
void TF_ExportacaoEFD316::MontaRelatorio() {
    // The parameters that RelatorioInconsistencias fills by name are the ones in this text, so
    // this method has to run before that one.
    Q_Inscricao.setSql(kSqlInscricao);
    // The report holds the query itself, not a copy of its rows: what it prints is whatever
    // Q_Inscricao has open at the time of the preview.
    RB_Inscricao.setDataset(&Q_Inscricao);
    RB_Inscricao.pageHeader(24).label(0, 0, 700, 20, "Inconsistências do arquivo EFD").bold();
    // A group lasts while RELATORIO stays the same from row to row. Branches that return the same
    // title therefore share one group and one total: materials under key 8 and note items matched
    // by key 9 both come out under "Inconsistências NCM". The agency branch does the reverse, as
    // its DECODE gives one of two titles depending on whether the CNPJ is invalid or absent, and
    // so can fill two groups.
    report::Group &g = RB_Inscricao.addGroup("RELATORIO");
    // The height of 48 holds the title (0 to 18), the rule at 20 and the captions (26 to 42); a
    // taller caption row needs a taller band.
    report::Band &cabecalho = g.header(48);
    cabecalho.field(0, 0, 700, 18, "RELATORIO").bold().right();
    cabecalho.line(0, 20, 700);
    // The captions are fields, not labels, because each branch of the union names its own columns:
    // for key 12 this one reads "Número Nota Saída", for key 16 "Nota Entrada". A new branch has
    // to supply all four captions, with ' ' for a column it does not use.
    cabecalho.field(0, 26, 130, 16, "COLUNA_CODIGO").bold();
    cabecalho.field(135, 26, 290, 16, "COLUNA_NOME").bold();
    cabecalho.field(430, 26, 200, 16, "COLUNA_DETALHE").bold();
    // Only the state registration branch (key 7) fills this caption; the others return ' ', which
    // leaves the column blank in their groups. The column ends at 640 + 60 = 700, the width of the
    // rules and of the title.
    cabecalho.field(640, 26, 60, 16, "COLUNA_UF").bold();
    report::Band &detalhe = RB_Inscricao.detail(17);
    // The branches turn their codes into text with TO_CHAR so that the union has one column type.
    // The query's ORDER BY thus sorts codes as text within a title: "10" comes before "9".
    detalhe.field(0, 0, 130, 16, "CODIGO");
    detalhe.field(135, 0, 290, 16, "NOME");
    // Despite its name, this column carries whatever detail the branch has: the entity's
    // registration for key 7, the entry category for key 16, the order category for a coupon, the
    // CNPJ for an agency. Where there is none the query returns ' '.
    detalhe.field(430, 0, 200, 16, "RG_INSCRICAO");
    detalhe.field(640, 0, 60, 16, "UF");
    // The total sits between two rules, at 2 and 26, inside the height of 30.
    report::Band &rodape = g.footer(30);
    rodape.line(0, 2, 700);
    rodape.label(0, 6, 300, 16, "Número de inconsistências encontradas: ");
    // Adds up CONTADOR, not the printed lines. The query's GROUP BY folds identical rows into one
    // and counts them, so an agency without a CNPJ that has three matching bank movements prints
    // once but adds 3 here. The key 9 branch selects DISTINCT rows, so an item repeated over
    // several notes adds only 1 from that branch.
    rodape.sum(300, 6, 100, 16, "CONTADOR");
    rodape.line(0, 26, 700);
}

// Runs the checks for the form's company and period and offers the report when they find
// something. It belongs after the steps that fill KORVA.CLAUSULA_IN, because five of the seven
// branches start from what was collected there under keys 7, 8, 9, 12 and 16. The other two,
// coupons with an intermediary not registered as an entity and agencies with a missing or invalid
// CNPJ, read their tables directly and can return rows even when those key sets are empty.
void TF_ExportacaoEFD316::RelatorioInconsistencias() {
    // Nothing below closes the query again, so on a second run it may still be open from the
    // first; it is closed here so that open() reads with the new values.
    Q_Inscricao.close();
    Q_Inscricao.paramByName("codigo_empresa").setAsFloat(v_CodigoEmpresa);
    // The dates limit only the key 9 notes, the coupons and the bank movements. The branches of
    // keys 7, 8, 12 and 16 have no period condition and report each matching row of their key set,
    // so they rely on the keys being those of this run.
    Q_Inscricao.paramByName("data_inicial").setAsDate(v_DataInicial);
    // Pass the last day itself, without adding one: the query compares with "< :data_final + 1".
    // For a period ending on 31/01, a coupon issued that day at 18:00 is before 01/02 00:00 and is
    // included.
    Q_Inscricao.paramByName("data_final").setAsDate(v_DataFinal);
    Q_Inscricao.open();
    // With no rows the method ends without a message, so the user is asked only when there is
    // something to see.
    if (Q_Inscricao.isEmpty())
        return;
    // The answer decides only whether the preview opens; no result goes back to the caller. The
    // query is left open because the report reads its rows from it.
    if (ui::messageBox("O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?",
                       ui::MessageKind::Information, ui::Buttons::YesNo) == ui::ModalResult::Yes)
        Preview(RB_Inscricao);
}

} // namespace efd
