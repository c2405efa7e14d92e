// The "Débitos", "Créditos" and "Apuração Parcial" pages of the detail form: the period's
// documents with their summaries by CFOP and by state, and the month's partial assessments.
#include "assessment/apuracao_detalhe.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace apuracao {

namespace {

// Every company code of the assessed company's CNPJ.
#define KORVA_EMPRESAS_CNPJ(param)                                                                 \
    "(SELECT E2.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA E2 JOIN KORVA_FIS.EMPRESA E1 "               \
    "ON TRIM(E2.CGC) = TRIM(E1.CGC) WHERE E1.CODIGO_EMPRESA = :" param ")"

const char *const kSqlQ_NotaSaidaICMS =
    "SELECT N.CODIGO_EMPRESA, N.MODELO, N.SERIE, N.DOCUMENTO, N.DATA_EMISSAO, N.RAZAO_SOCIAL,\n"
    "       N.UF, N.CFOP, N.VALOR_CONTABIL, N.BASE_CALCULO_ICMS BASE_ICMS, N.VALOR_ICMS, "
    "N.VALOR_ICMS_ST,\n"
    "       N.VLR_IPI_ITEM\n"
    "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"
    " WHERE N.CODIGO_EMPRESA IN " KORVA_EMPRESAS_CNPJ(
        "CodigoEmpresa") "\n"
                         "   AND TRUNC(N.DATA_EMISSAO) BETWEEN :DataInicial AND :DataFinal\n"
                         "/* Clausula ORDER BY */\n"
                         " ORDER BY N.DATA_EMISSAO, N.DOCUMENTO";

const char *const kSqlQ_NotaEntradaICMS =
    "SELECT N.CODIGO_EMPRESA, N.MODELO, N.SERIE, N.DOCUMENTO, N.DATA_SAIDA_ENTRADA,\n"
    "       N.RAZAO_SOCIAL, N.UF, N.CFOP, N.VALOR_CONTABIL, N.BASE_CALCULO_ICMS BASE_ICMS, "
    "N.VALOR_ICMS,\n"
    "       N.VALOR_ICMS_ST, N.VLR_IPI_ITEM\n"
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"
    " WHERE N.CODIGO_EMPRESA IN " KORVA_EMPRESAS_CNPJ(
        "CodigoEmpresa") "\n"
                         "   AND TRUNC(N.DATA_SAIDA_ENTRADA) BETWEEN :DataInicial AND :DataFinal\n"
                         "/* Clausula ORDER BY */\n"
                         " ORDER BY N.DATA_SAIDA_ENTRADA, N.DOCUMENTO";

#define KORVA_RESUMO(chave, visao, data)                                                           \
    "SELECT N." chave                                                                              \
    ", SUM(N.VALOR_CONTABIL) VALOR_CONTABIL, SUM(N.BASE_CALCULO_ICMS) BASE_ICMS,\n"                \
    "       SUM(N.VALOR_ICMS) VALOR_ICMS, SUM(N.VALOR_ICMS_ST) VALOR_ICMS_ST,\n"                   \
    "       SUM(N.VLR_IPI_ITEM) VLR_IPI_ITEM\n"                                                    \
    "  FROM KORVA_FIS." visao " N\n"                                                               \
    " WHERE N.CODIGO_EMPRESA IN " KORVA_EMPRESAS_CNPJ(                                             \
        "CODIGO_EMPRESA") "\n"                                                                     \
                          "   AND TRUNC(N." data ") BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"       \
                          " GROUP BY N." chave "\n"                                                \
                          " ORDER BY N." chave

const char *const kSqlQ_CFOP_SAIDA = KORVA_RESUMO("CFOP", "V_NOTA_SAIDA_ICMS", "DATA_EMISSAO");
const char *const kSqlQ_UF_SAIDA = KORVA_RESUMO("UF", "V_NOTA_SAIDA_ICMS", "DATA_EMISSAO");
const char *const kSqlQ_CFOP_ENTRADA =
    KORVA_RESUMO("CFOP", "V_NOTA_ENTRADA_ICMS", "DATA_SAIDA_ENTRADA");
const char *const kSqlQ_UF_ENTRADA =
    KORVA_RESUMO("UF", "V_NOTA_ENTRADA_ICMS", "DATA_SAIDA_ENTRADA");

#undef KORVA_RESUMO
#undef KORVA_EMPRESAS_CNPJ

const char *const kSqlQ_ApuracaoParcial = R"(SELECT A.ID_APURACAO_ICMS,
       A.UF,
       A.DATA_INICIAL,
       A.DATA_FINAL,
       A.IMPOSTO_RECOLHER,
       A.SALDO_CREDOR_TRANSPORTAR,
       A.DATA_APURACAO,
       A.USUARIO_APURACAO
  FROM KORVA_FIS.APURACAO_ICMS A
  JOIN KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R ON R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS
 WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :id_apuracao_icms_principal
 ORDER BY A.DATA_INICIAL)";

const char *const kMascaraValor = ",0.00";
const char *const kMascaraRodape = "#,0.00";

// The amount columns every document grid shows, with footer sums.
void colunasValores(ui::DBGrid &g) {
    for (auto [campo, titulo] :
         {std::pair{"VALOR_CONTABIL", "Valor Contábil"}, std::pair{"BASE_ICMS", "Base ICMS"},
          std::pair{"VALOR_ICMS", "Valor ICMS"}, std::pair{"VALOR_ICMS_ST", "ICMS ST"},
          std::pair{"VLR_IPI_ITEM", "Valor IPI"}}) {
        ui::GridColumn &c = g.addColumn(campo, titulo, 100);
        c.setDisplayMask(kMascaraValor);
        c.setSummary(ui::SummaryKind::Sum, kMascaraRodape);
    }
    g.setFooterVisible(true);
    g.setReadOnly(true);
}

ui::SpeedButton *botaoExportar(QWidget *pai, const char *nome) {
    auto *b = new ui::SpeedButton(pai, nome, "Exportar", "Exportar");
    return b;
}

} // namespace

void TF_ApuracaoIcmsIPIDetalhe::MontaPaginasDocumentos() {
    Q_NotaSaidaICMS.setSql(kSqlQ_NotaSaidaICMS);
    Q_NotaEntradaICMS.setSql(kSqlQ_NotaEntradaICMS);
    Q_CFOP_SAIDA.setSql(kSqlQ_CFOP_SAIDA);
    Q_UF_SAIDA.setSql(kSqlQ_UF_SAIDA);
    Q_CFOP_ENTRADA.setSql(kSqlQ_CFOP_ENTRADA);
    Q_UF_ENTRADA.setSql(kSqlQ_UF_ENTRADA);
    Q_ApuracaoParcial.setSql(kSqlQ_ApuracaoParcial);

    struct Direcao {
        ui::TabSheet *pagina;
        const char *controle, *notas, *resumo, *captionNotas, *data, *captionData;
        ui::PageControl *&pc;
        db::DataSource *dsNotas, *dsCfop, *dsUf;
        ui::DBGrid *&gNotas, *&gUf, *&gCfop;
        ui::SpeedButton *&bNotas, *&bUf, *&bCfop;
        const char *nomes[6]; // grids notes, state, CFOP; buttons notes, state, CFOP
    };
    Direcao direcoes[] = {
        {TabSheet2,
         "pgDebitos",
         "TabNotasSaidas",
         "TabResumoSaidas",
         "Notas Saídas",
         "DATA_EMISSAO",
         "Emissão",
         pgDebitos,
         &DS_NotaSaidaICMS,
         &DS_CFOP_SAIDA,
         &DS_UF_SAIDA,
         cxGrid1,
         cxGrid3,
         cxGrid2,
         btnExportaExcel,
         SpeedButton2,
         SpeedButton1,
         {"cxGrid1", "cxGrid3", "cxGrid2", "btnExportaExcel", "SpeedButton2", "SpeedButton1"}},
        {TabSheet3,
         "PageControlEntradas",
         "TabNotasEntradas",
         "TabResumoEntradas",
         "Notas Entradas",
         "DATA_SAIDA_ENTRADA",
         "Entrada",
         PageControlEntradas,
         &DS_NotaEntradaICMS,
         &DS_CFOP_ENTRADA,
         &DS_UF_ENTRADA,
         cxGrid4,
         cxGrid5,
         cxGrid6,
         SpeedButton6,
         SpeedButton7,
         SpeedButton8,
         {"cxGrid4", "cxGrid5", "cxGrid6", "SpeedButton6", "SpeedButton7", "SpeedButton8"}},
    };
    for (Direcao &d : direcoes) {
        auto *l = new QVBoxLayout(d.pagina);
        d.pc = new ui::PageControl(d.pagina, d.controle);
        l->addWidget(d.pc);
        ui::TabSheet &notas = d.pc->addPage(d.notas, d.captionNotas);
        ui::TabSheet &resumo = d.pc->addPage(d.resumo, "Resumo");

        auto *ln = new QVBoxLayout(&notas);
        d.bNotas = botaoExportar(&notas, d.nomes[3]);
        ln->addWidget(d.bNotas, 0, Qt::AlignLeft);
        d.gNotas = new ui::DBGrid(&notas, d.nomes[0]);
        d.gNotas->setDataSource(d.dsNotas);
        d.gNotas->addColumn("CODIGO_EMPRESA", "Empresa", 60);
        d.gNotas->addColumn("MODELO", "Mod", 40);
        d.gNotas->addColumn("SERIE", "Série", 40);
        d.gNotas->addColumn("DOCUMENTO", "Documento", 80);
        d.gNotas->addColumn(d.data, d.captionData, 85);
        // Wide enough for a whole name of the participants' 60 characters.
        d.gNotas->addColumn("RAZAO_SOCIAL", "Razão Social", 330);
        d.gNotas->addColumn("UF", "UF", 35);
        d.gNotas->addColumn("CFOP", "CFOP", 50);
        colunasValores(*d.gNotas);
        ln->addWidget(d.gNotas, 1);

        auto *lr = new QHBoxLayout(&resumo);
        for (int i : {1, 2}) {
            auto *coluna = new QVBoxLayout;
            ui::SpeedButton *&b = i == 1 ? d.bUf : d.bCfop;
            ui::DBGrid *&g = i == 1 ? d.gUf : d.gCfop;
            b = botaoExportar(&resumo, d.nomes[3 + i]);
            g = new ui::DBGrid(&resumo, d.nomes[i]);
            g->setDataSource(i == 1 ? d.dsUf : d.dsCfop);
            g->addColumn(i == 1 ? "UF" : "CFOP", i == 1 ? "UF" : "CFOP", 50);
            colunasValores(*g);
            coluna->addWidget(b, 0, Qt::AlignLeft);
            coluna->addWidget(g, 1);
            lr->addLayout(coluna);
        }
    }
    for (auto [b, g] : {std::pair{btnExportaExcel, cxGrid1}, std::pair{SpeedButton2, cxGrid3},
                        std::pair{SpeedButton1, cxGrid2}, std::pair{SpeedButton6, cxGrid4},
                        std::pair{SpeedButton7, cxGrid5}, std::pair{SpeedButton8, cxGrid6}})
        b->onClick = [this, g = g] { ExportaGrid(*g); };

    auto *lp = new QVBoxLayout(TabApuracaoParcial);
    auto *barra = new QHBoxLayout;
    B_IncluiApuracaoParcial = new ui::SpeedButton(TabApuracaoParcial, "B_IncluiApuracaoParcial",
                                                  "&Inclui", "Incluir apuração parcial");
    B_ModificaApuracaoParcial = new ui::SpeedButton(TabApuracaoParcial, "B_ModificaApuracaoParcial",
                                                    "&Modifica", "Modificar apuração parcial");
    B_ExcluiApuracaoParcial = new ui::SpeedButton(TabApuracaoParcial, "B_ExcluiApuracaoParcial",
                                                  "E&xclui", "Excluir apuração parcial");
    for (ui::SpeedButton *b :
         {B_IncluiApuracaoParcial, B_ModificaApuracaoParcial, B_ExcluiApuracaoParcial})
        barra->addWidget(b);
    barra->addStretch();
    lp->addLayout(barra);
    cxGridApuracaoParcial = new ui::DBGrid(TabApuracaoParcial, "cxGridApuracaoParcial");
    cxGridApuracaoParcial->setDataSource(&DS_ApuracaoParcial);
    cxGridApuracaoParcial->addColumn("ID_APURACAO_ICMS", "Código", 70);
    cxGridApuracaoParcial->addColumn("UF", "UF", 40);
    cxGridApuracaoParcial->addColumn("DATA_INICIAL", "Data Inicial", 90);
    cxGridApuracaoParcial->addColumn("DATA_FINAL", "Data Final", 90);
    for (auto [campo, titulo] : {std::pair{"IMPOSTO_RECOLHER", "Imposto a Recolher"},
                                 std::pair{"SALDO_CREDOR_TRANSPORTAR", "Saldo Credor"}}) {
        ui::GridColumn &c = cxGridApuracaoParcial->addColumn(campo, titulo, 120);
        c.setDisplayMask(kMascaraValor);
        c.setSummary(ui::SummaryKind::Sum, kMascaraRodape);
    }
    cxGridApuracaoParcial->addColumn("DATA_APURACAO", "Data Apuração", 120);
    cxGridApuracaoParcial->addColumn("USUARIO_APURACAO", "Usuário Apuração", 120);
    cxGridApuracaoParcial->setFooterVisible(true);
    cxGridApuracaoParcial->setReadOnly(true);
    lp->addWidget(cxGridApuracaoParcial, 1);
}

} // namespace apuracao
