// The "Débitos" and "Créditos" pages of the detail form: the period's documents item by item in
// banded grids, and their summaries by CFOP and by state.
#include "assessment/apuracao_detalhe.h"

#include "assessment/notas_sql.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace apuracao {

namespace {

const char *const kMascaraValor = " ,0.00;- ,0.00";
const char *const kMascaraValor2 = ",0.00;-,0.00";
const char *const kMascaraAliquota = " ,0.00%;- ,0.00%";
const char *const kMascaraAliquota4 = " ,0.0000%;- ,0.0000%";

const char *const kMascaraUnitario = " ,0.00####;- ,0.00####";

enum class Tipo { Texto, Valor, Valor2, Aliquota, Aliquota4, Unitario, Data };

struct Coluna {
    const char *campo, *titulo;
    int largura;
    Tipo tipo = Tipo::Texto;
};

struct Banda {
    const char *titulo;
    std::vector<Coluna> colunas;
};

void adiciona(ui::DBGrid &g, const std::vector<Banda> &bandas) {
    for (const Banda &b : bandas) {
        const int banda = g.addBand(b.titulo);
        for (const Coluna &c : b.colunas) {
            ui::GridColumn &col = g.addColumn(c.campo, c.titulo, c.largura);
            col.setBand(banda);
            col.setReadOnly(true);
            switch (c.tipo) {
            case Tipo::Valor:
            case Tipo::Valor2: {
                const char *m = c.tipo == Tipo::Valor ? kMascaraValor : kMascaraValor2;
                col.setDisplayMask(m);
                col.setSummary(ui::SummaryKind::Sum, m);
                break;
            }
            case Tipo::Aliquota:
                col.setDisplayMask(kMascaraAliquota);
                break;
            case Tipo::Aliquota4:
                col.setDisplayMask(kMascaraAliquota4);
                break;
            case Tipo::Unitario:
                col.setDisplayMask(kMascaraUnitario);
                break;
            case Tipo::Data:
                col.setDisplayMask(ui::kDateMask);
                break;
            case Tipo::Texto:
                break;
            }
        }
    }
}

std::vector<Banda> bandasNotas(bool entrada) {
    using T = Tipo;
    std::vector<Banda> b;
    b.push_back({"", {{"SELECIONADO", "", 26}, {"CONFERIDO_ICMS", "Conferido", 62}}});
    Banda nota{entrada ? "Nota Fiscal de Entrada" : "Nota Fiscal de Saída",
               {{"CODIGO_EMPRESA", "Empresa", 55},
                {"MODELO", "Modelo", 48},
                {"COD_SIT", "Cód. Sit.", 55},
                {"REGISTRO_EFD", "Registro EFD", 80},
                {"ESPECIE", "Espécie", 55},
                {"SERIE", "Série", 40},
                {"DOCUMENTO", "Documento", 75},
                {"DATA_EMISSAO", "Emissão", 80, T::Data}}};
    if (entrada)
        nota.colunas.push_back({"DATA_SAIDA_ENTRADA", "Entrada", 80, T::Data});
    nota.colunas.insert(nota.colunas.end(), {{"CATEGORIA", "Categoria", 65},
                                             {"SITUACAO", "Situação", 60},
                                             {"FORMA_EMISSAO", "Forma Emissão", 90}});
    if (!entrada)
        nota.colunas.push_back({"ECF", "ECF", 60});
    b.push_back(nota);
    b.push_back({"Participante",
                 {{"CPF_CNPJ", "CPF/CNPJ", 115},
                  {"RG_INSCRICAO", "Inscrição Estadual", 110},
                  {"RAZAO_SOCIAL", "Razão Social", 260},
                  {"CODIGO_MUNICIPIO", "Município", 70},
                  {"UF", "UF", 32},
                  {"TIPO_PESSOA", "Tipo Pessoa", 75},
                  {"SUFRAMA", "SUFRAMA", 75},
                  {"DATA_VALIDADE_SUFRAMA", "Validade SUFRAMA", 105, T::Data},
                  {"SIMPLES_NACIONAL", "Simples Nacional", 100},
                  {"CONSUMIDOR_FINAL", "Consumidor Final", 100},
                  {"DESCRICAO_CONSUMIDOR_FINAL", "Descrição Consumidor Final", 160}}});
    if (entrada)
        b.push_back({"Dados Bem",
                     {{"CODIGO_BEM_INICIAL", "Código Bem", 75},
                      {"ID_CATEGORIA_BEM", "Categoria", 65},
                      {"CATEGORIA_BEM", "Descrição Categoria", 140}}});
    b.push_back({"Item",
                 {{"NCM", "NCM", 75},
                  {"CODIGO_PRODUTO", "Produto", 60},
                  {"DESCRICAO", "Descrição", 220},
                  {"QUANTIDADE", "Quantidade", 80},
                  {"UNIDADE_MEDIDA", "Unidade", 55},
                  {"VALOR_UNITARIO", "Valor Unitário", 90, T::Unitario},
                  {"VALOR_DESCONTO", "Desconto", 85, T::Valor},
                  {"TOTAL_ITEM", "Total Item", 95, T::Valor},
                  {"VALOR_CONTABIL", "Valor Contábil", 95, T::Valor},
                  {"CFOP", "CFOP", 45},
                  {"DESPESAS_ACESSORIAS", "Despesas Acessórias", 95, T::Valor},
                  {"CONTA_CONTABIL", "Conta Contábil", 110},
                  {"ID_ITEM_NOTA", "Id. Item", 65}}});
    b.push_back({"ICMS",
                 {{"CST_ICMS", "CST", 40},
                  {"BASE_CALCULO_ICMS", "Base Cálculo", 95, T::Valor},
                  {"ALIQUOTA_ICMS", "Alíquota", 65, T::Aliquota},
                  {"REDUCAO_BASE_ICMS", "Redução Base", 80, T::Aliquota},
                  {"VALOR_ICMS", "Valor ICMS", 95, T::Valor},
                  {"VALOR_ICMS_ISENTAS", "Isentas", 90, T::Valor2},
                  {"VALOR_ICMS_OUTRAS", "Outras", 90, T::Valor2}}});
    Banda deson{"Desoneração ICMS",
                {{"BASE_DESONERACAO_ICMS", "Base Desoneração", 100, T::Valor},
                 {"VALOR_DESONERACAO_ICMS", "Valor Desoneração", 100, T::Valor}}};
    if (entrada)
        deson.colunas.insert(deson.colunas.end(),
                             {{"DESONERACAO_VALOR_ICMS", "Desoneração Valor ICMS", 110, T::Valor},
                              {"ALIQ_DESONERACAO_ICMS", "Alíquota", 65, T::Aliquota}});
    else
        deson.colunas.push_back({"ALIQUOTA_DESONERACAO_ICMS", "Alíquota", 65, T::Aliquota});
    deson.colunas.insert(deson.colunas.end(),
                         {{"ALIQ_DESONERACAO_REDUCAO_ICMS", "Alíquota Redução", 95, T::Aliquota},
                          {"MOTIVO_DESONERACAO_ICMS", "Motivo", 50},
                          {"COD_AJUSTE_ICMS_DESONERADO", "Código Ajuste Doc. Fiscal", 140}});
    b.push_back(deson);
    if (entrada)
        b.push_back({"Diferencial",
                     {{"DIFERENCIAL_ALIQUOTA_ICMS", "Alíquota Diferencial", 110, T::Aliquota},
                      {"VALOR_DIFAL", "Valor Diferencial", 100, T::Valor}}});
    b.push_back({"IPI",
                 {{"CST_IPI", "CST", 40},
                  {"BASE_CALCULO_IPI", "Base Cálculo", 95, T::Valor},
                  {"ALIQUOTA_IPI", "Alíquota", 65, T::Aliquota},
                  {"VLR_IPI_ITEM", "Valor IPI", 90, T::Valor},
                  {"VALOR_IPI_ISENTAS", "Isentas", 85, T::Valor2},
                  {"VALOR_IPI_OUTRAS", "Outras", 85, T::Valor2}}});
    b.push_back({"ST",
                 {{"BASE_CALCULO_ICMS_ST", "Base Cálculo ST", 95, T::Valor2},
                  {"ALIQUOTA_ICMS_ST", "Alíquota ST", 70, T::Aliquota},
                  {"VALOR_ICMS_ST", "Valor ICMS ST", 95, T::Valor2}}});
    if (!entrada)
        b.push_back({"DIFAL",
                     {{"BASE_CALCULO_ICMS_UF_DESTINO", "Base UF Destino", 100, T::Valor},
                      {"ALIQUOTA_ICMS_INTER", "Alíq. Interestadual", 105, T::Aliquota},
                      {"ALIQ_ICMS_INTERNA_UF_DESTINO", "Alíq. Interna Destino", 115, T::Aliquota},
                      {"ALIQ_INT_REDUCAO_DEST_DIFAL", "Alíq. Redução Destino", 115, T::Aliquota},
                      {"VR_ICMS_INTER_UF_REM_TOT", "ICMS UF Remetente", 110, T::Valor2},
                      {"VLR_ICMS_INTER_UF_DESTINO_TOT", "ICMS UF Destino", 105, T::Valor2},
                      {"VLR_COMBATE_POBREZA_TOT", "FCP", 90, T::Valor2}}});
    Banda cred{"Crédito Presumido / Crédito Outorgado",
               {{"BASE_CREDITO_PRESUMIDO", "Base Cálculo", 95, T::Valor},
                {"ALIQUOTA_CREDITO_PRESUMIDO", "Alíquota", 80, T::Aliquota4},
                {"VALOR_CREDITO_PRESUMIDO", "Valor", 90, T::Valor},
                {"COD_AJUSTE_CREDITO_PRESUMIDO", "Código Ajuste Doc. Fiscal", 140},
                {"COD_AJUSTE_PRESUMIDO_APURACAO", "Código Ajuste Apuração ICMS", 155},
                {"ID_HISTORICO_CRED_PRESUMIDO", "Histórico", 75},
                {"DESCRICAO_HIST_CRED_PRESUMIDO", "Descrição", 200}}};
    if (!entrada)
        cred.colunas.push_back(
            {"VALOR_ESTORNO_DEBITO_INDEVIDO", "Estorno Débito Indevido", 130, T::Valor});
    b.push_back(cred);
    return b;
}

ui::SpeedButton *botao(QWidget *pai, const char *nome, const char *texto, const char *dica) {
    return new ui::SpeedButton(pai, nome, texto, dica);
}

} // namespace

void TF_ApuracaoIcmsIPIDetalhe::MontaColunasNotas(ui::DBGrid &g, bool entrada) {
    g.setView(ui::DBGrid::View::Banded);
    adiciona(g, bandasNotas(entrada));
    g.columnByField("SELECIONADO")->setCheckBox(db::Value(1), db::Value(0));
    g.columnByField("SELECIONADO")->setReadOnly(false);
    g.columnByField("CONFERIDO_ICMS")->setCheckBox(db::Value(1), db::Value(0));
    g.setFooterVisible(true);
    g.setFilterRowVisible(true);
}

void TF_ApuracaoIcmsIPIDetalhe::MontaPaginasDocumentos() {
    // A month of a large company holds hundreds of thousands of items: the grids read the
    // windows of rows they show.
    Q_NotaSaidaICMS.setSql(kSqlQ_NotaSaidaICMS);
    Q_NotaSaidaICMS.setKeyedWindow(kSqlQ_NotaSaidaICMSChaves, "ID_ITEM_NOTA", 500,
                                   kSqlQ_NotaSaidaICMSTotais);
    Q_NotaEntradaICMS.setSql(kSqlQ_NotaEntradaICMS);
    Q_NotaEntradaICMS.setKeyedWindow(kSqlQ_NotaEntradaICMSChaves, "ID_ITEM_NOTA", 500,
                                     kSqlQ_NotaEntradaICMSTotais);
    Q_CFOP_SAIDA.setSql(kSqlQ_CFOP_SAIDA);
    Q_UF_SAIDA.setSql(kSqlQ_UF_SAIDA);
    Q_CFOP_ENTRADA.setSql(kSqlQ_CFOP_ENTRADA);
    Q_UF_ENTRADA.setSql(kSqlQ_UF_ENTRADA);

    struct Direcao {
        ui::TabSheet *pagina;
        const char *controle, *notas, *resumo, *captionNotas;
        bool entrada;
        ui::PageControl *&pc;
        db::DataSource *dsNotas, *dsCfop, *dsUf;
        ui::DBGrid *&gNotas, *&gUf, *&gCfop;
        ui::SpeedButton *&bNotas, *&bUf, *&bCfop;
        ui::SpeedButton *&marca, *&desmarca, *&inverte, *&lote;
        const char *nomes[10]; // grids notes, state, CFOP; buttons notes, state, CFOP,
                               // mark, unmark, invert, batch
        const char *dicaLote;
    };
    Direcao direcoes[] = {
        {TabSheet2,
         "pgDebitos",
         "TabNotasSaidas",
         "TabResumoSaidas",
         "Notas Saídas",
         false,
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
         b_SelecionarTodosEtqOV,
         b_DesmarcarTodosEtqOv,
         b_InverterSelecaoEtqOV,
         SpdB_CreditoPresumido_Debito,
         {"cxGrid1", "cxGrid3", "cxGrid2", "btnExportaExcel", "SpeedButton2", "SpeedButton1",
          "b_SelecionarTodosEtqOV", "b_DesmarcarTodosEtqOv", "b_InverterSelecaoEtqOV",
          "SpdB_CreditoPresumido_Debito"},
         "Alterar valores das colunas do grupo Crédito Presumido / Crédito Outorgado"},
        {TabSheet3,
         "PageControlEntradas",
         "TabNotasEntradas",
         "TabResumoEntradas",
         "Notas Entradas",
         true,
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
         SpeedButton3,
         SpeedButton4,
         SpeedButton5,
         SpdB_CreditoPresumido_Credito,
         {"cxGrid4", "cxGrid5", "cxGrid6", "SpeedButton6", "SpeedButton7", "SpeedButton8",
          "SpeedButton3", "SpeedButton4", "SpeedButton5", "SpdB_CreditoPresumido_Credito"},
         "Alterar Histórico e Código do Ajuste para o Crédito Presumido/Outorgado"},
    };
    for (Direcao &d : direcoes) {
        auto *l = new QVBoxLayout(d.pagina);
        d.pc = new ui::PageControl(d.pagina, d.controle);
        l->addWidget(d.pc);
        ui::TabSheet &notas = d.pc->addPage(d.notas, d.captionNotas);
        ui::TabSheet &resumo = d.pc->addPage(d.resumo, "Resumo");
        d.pc->onChange = [this] { AbreResumos(); };

        auto *ln = new QVBoxLayout(&notas);
        auto *barra = new QHBoxLayout;
        d.bNotas = botao(&notas, d.nomes[3], "Exportar", "Exportar");
        d.marca = botao(&notas, d.nomes[6], "Marcar todas", "Marcar todas");
        d.desmarca = botao(&notas, d.nomes[7], "Desmarcar todas", "Desmarcar todas");
        d.inverte = botao(&notas, d.nomes[8], "Inverter", "Inverter");
        d.lote = botao(&notas, d.nomes[9], "Crédito Presumido / Outorgado", d.dicaLote);
        for (ui::SpeedButton *b : {d.bNotas, d.marca, d.desmarca, d.inverte, d.lote})
            barra->addWidget(b);
        barra->addStretch(1);
        ln->addLayout(barra);
        d.gNotas = new ui::DBGrid(&notas, d.nomes[0]);
        MontaColunasNotas(*d.gNotas, d.entrada);
        d.gNotas->setDataSource(d.dsNotas);
        ln->addWidget(d.gNotas, 1);

        auto *lr = new QHBoxLayout(&resumo);
        for (int i : {1, 2}) {
            auto *coluna = new QVBoxLayout;
            ui::SpeedButton *&b = i == 1 ? d.bUf : d.bCfop;
            ui::DBGrid *&g = i == 1 ? d.gUf : d.gCfop;
            b = botao(&resumo, d.nomes[3 + i], "Exportar", "Exportar");
            g = new ui::DBGrid(&resumo, d.nomes[i]);
            g->setDataSource(i == 1 ? d.dsUf : d.dsCfop);
            // Two grids share the page's width: each column as wide as its texts, no wider.
            adiciona(*g, {{"",
                           {{i == 1 ? "UF" : "CFOP", i == 1 ? "UF" : "CFOP", 0},
                            {"VALOR_TOTAL", "Valor Contábil", 0, Tipo::Valor},
                            {"BASE_CALC_ICMS", "Base Cálculo ICMS", 0, Tipo::Valor},
                            {"VALOR_ICMS", "Valor ICMS", 0, Tipo::Valor},
                            {"VALOR_ICMS_ISENTAS", "Isentas", 0, Tipo::Valor2},
                            {"VALOR_ICMS_OUTRAS", "Outras", 0, Tipo::Valor2},
                            {"VLR_IPI_ITEM", "Valor IPI", 0, Tipo::Valor},
                            {"VALOR_ICMS_ST", "Valor ICMS ST", 0, Tipo::Valor2}}}});
            g->setFooterVisible(true);
            g->setReadOnly(true);
            coluna->addWidget(b, 0, Qt::AlignLeft);
            coluna->addWidget(g, 1);
            lr->addLayout(coluna);
        }
    }
    for (auto [b, g] : {std::pair{btnExportaExcel, cxGrid1}, std::pair{SpeedButton2, cxGrid3},
                        std::pair{SpeedButton1, cxGrid2}, std::pair{SpeedButton6, cxGrid4},
                        std::pair{SpeedButton7, cxGrid5}, std::pair{SpeedButton8, cxGrid6}})
        b->onClick = [this, g = g] { ExportaGrid(*g); };
    LigaRevisaoNotas();

    MontaPaginaApuracaoParcial();
}

} // namespace apuracao
