// The "Parâmetros" page of the detail form.
#include "assessment/apuracao_detalhe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace apuracao {

void TF_ApuracaoIcmsIPIDetalhe::MontaPaginaParametros() {
    QWidget *pagina = TbsParametros;
    auto *colunas = new QHBoxLayout(pagina);
    auto *esquerda = new QVBoxLayout;
    auto *direita = new QVBoxLayout;
    colunas->addLayout(esquerda, 1);
    colunas->addLayout(direita, 1);
    db::DataSource *ds = &DS_MainTable;

    auto edit = [&](QWidget *pai, const char *nome, const char *campo) {
        auto *e = new ui::DBEdit(pai, nome);
        e->bind(ds, campo);
        return e;
    };
    auto check = [&](QWidget *pai, const char *nome, const char *caption, const char *campo) {
        auto *c = new ui::DBCheckBox(pai, nome, caption);
        c->bind(ds, campo);
        c->setValues("1", "0");
        return c;
    };

    auto *responsavel = new ui::GroupBox(pagina, "gbResponsavel", "Responsável");
    auto *g = new QGridLayout(responsavel);
    g->addWidget(new ui::Label(responsavel, "lblContador", "Contador"), 0, 0);
    DBEdit2 = edit(responsavel, "DBEdit2", "NOME_CONTADOR");
    g->addWidget(DBEdit2, 0, 1, 1, 3);
    g->addWidget(new ui::Label(responsavel, "lblCpf", "CPF"), 1, 0);
    DBEdit3 = edit(responsavel, "DBEdit3", "CPF_CONTADOR");
    g->addWidget(DBEdit3, 1, 1);
    g->addWidget(new ui::Label(responsavel, "lblCrc", "CRC"), 1, 2);
    DBEdit4 = edit(responsavel, "DBEdit4", "CRC_CONTADOR");
    g->addWidget(DBEdit4, 1, 3);
    g->addWidget(new ui::Label(responsavel, "lblEscritorio", "Escritório Contabilidade"), 2, 0);
    auto *linhaEscritorio = new QHBoxLayout;
    edtEscritorioContabilidade =
        edit(responsavel, "edtEscritorioContabilidade", "ID_ENTIDADE_ESCRITORIO");
    edtEscritorioContabilidade->setFixedWidth(90);
    b_entidade = new ui::SpeedButton(responsavel, "b_entidade", "...");
    lblNomeEscritorio = new ui::DBText(responsavel, "lblNomeEscritorio");
    lblNomeEscritorio->bind(ds, "NOME");
    linhaEscritorio->addWidget(edtEscritorioContabilidade);
    linhaEscritorio->addWidget(b_entidade);
    linhaEscritorio->addWidget(lblNomeEscritorio, 1);
    g->addLayout(linhaEscritorio, 2, 1, 1, 3);
    esquerda->addWidget(responsavel);

    auto *efd = new ui::GroupBox(pagina, "gbEfd", " EFD ");
    auto *ge = new QGridLayout(efd);
    struct Somente {
        ui::DBEdit *&alvo;
        const char *nome, *rotulo, *campo;
    };
    int linha = 0;
    for (const Somente &s :
         {Somente{edtPerfilEfd, "edtPerfilEfd", "Perfil", "PERFIL_EFD"},
          Somente{edtVersaoEfd, "edtVersaoEfd", "Versão", "VERSAO_EFD"},
          Somente{edtGeraBloco1010, "edtGeraBloco1010", "Gera Bloco 1010", "GERA_BLOCO_1010"}}) {
        ge->addWidget(new ui::Label(efd, std::string("lbl") + s.nome, s.rotulo), linha, 0);
        s.alvo = edit(efd, s.nome, s.campo);
        s.alvo->setReadOnly(true);
        ge->addWidget(s.alvo, linha++, 1);
    }
    chkRegistro1400 = check(efd, "chkRegistro1400", "Gera Registro 1400", "GERA_BLOCO_1400");
    ge->addWidget(chkRegistro1400, linha, 0, 1, 2);
    esquerda->addWidget(efd);

    gbBlocoK = new ui::GroupBox(pagina, "gbBlocoK", "Bloco K");
    auto *gk = new QVBoxLayout(gbBlocoK);
    auto *topoK = new QHBoxLayout;
    chkGeraBlocoK = check(pagina, "chkGeraBlocoK", "Gerar Bloco K", "GERA_BLOCO_K");
    BTN_Informacao = new ui::SpeedButton(pagina, "BTN_Informacao", "?");
    BTN_Informacao->setHint("Visualizar Registros previstos nas opções: Completo, Simplificado e "
                            "Apenas registros de Saldos");
    topoK->addWidget(chkGeraBlocoK);
    topoK->addWidget(BTN_Informacao);
    topoK->addStretch();
    rdgBlocoKCompleto = new ui::DBRadioGroup(gbBlocoK, "rdgBlocoKCompleto");
    rdgBlocoKCompleto->setItems({"Completo", "Simplificado", "Apenas registro de Saldos"},
                                {"0", "2", "1"});
    rdgBlocoKCompleto->bind(ds, "BLOCO_K_COMPLETO");
    rdgTipoDocBlocoK =
        new ui::DBRadioGroup(gbBlocoK, "rdgTipoDocBlocoK", "Gerar registros de Produção por");
    rdgTipoDocBlocoK->setItems({"Período", "Dia", "Ordem de Produção"}, {"0", "1", "2"});
    rdgTipoDocBlocoK->bind(ds, "TIPO_DOC_BLOCO_K");
    gk->addWidget(rdgBlocoKCompleto);
    gk->addWidget(rdgTipoDocBlocoK);
    esquerda->addLayout(topoK);
    esquerda->addWidget(gbBlocoK);
    esquerda->addStretch();

    auto *atividade = new ui::GroupBox(pagina, "gbAtividade", "Atividade Predominante");
    auto *ga = new QVBoxLayout(atividade);
    rgpAtividade = new ui::DBRadioGroup(atividade, "rgpAtividade");
    rgpAtividade->setItems({"Industrial ou Equiparado Industrial", "Prestador de Serviços",
                            "Atividade de Comércio", "Atividade Financeira",
                            "Atividade Imobiliária"},
                           {"0", "1", "2", "3", "4"});
    rgpAtividade->bind(ds, "ATIVIDADE_PREPONDERANTE");
    ga->addWidget(rgpAtividade);
    pnlClassificacaoEstabelecimento = new ui::Panel(atividade, "pnlClassificacaoEstabelecimento");
    auto *gc = new QHBoxLayout(pnlClassificacaoEstabelecimento);
    gc->addWidget(new ui::Label(pnlClassificacaoEstabelecimento, "lblClassificacao",
                                "Classificação Estabelecimento"));
    cmbClassificacaoEstabelecimento = new ui::DBLookupComboBox(pnlClassificacaoEstabelecimento,
                                                               "cmbClassificacaoEstabelecimento");
    cmbClassificacaoEstabelecimento->bind(ds, "EFD_CLAS_ESTAB_IND");
    cmbClassificacaoEstabelecimento->setList(&DS_EFDClassificacaoEstabelecimento, "CODIGO",
                                             "DESCRICAO_CLASSIFICACAO");
    gc->addWidget(cmbClassificacaoEstabelecimento, 1);
    ga->addWidget(pnlClassificacaoEstabelecimento);
    direita->addWidget(atividade);

    auto *r1100 = new ui::GroupBox(pagina, "gbRegistro1100", " Registro 1100 ");
    auto *g1100 = new QVBoxLayout(r1100);
    rdgRegistro1100 = new ui::DBRadioGroup(r1100, "rdgRegistro1100");
    rdgRegistro1100->setItems({"Utilizar Data BL", "Utilizar Data Averbação"}, {"0", "1"});
    rdgRegistro1100->bind(ds, "UTILIZA_DATA_AVERBACAO_1100");
    chkConsideracao1105_1110 =
        check(r1100, "chkConsideracao1105_1110",
              "Considerar notas canceladas e denegadas nos registros 1105 e 1110",
              "CONSIDERA_NOTA_CANCELADA_1100");
    g1100->addWidget(rdgRegistro1100);
    g1100->addWidget(chkConsideracao1105_1110);
    direita->addWidget(r1100);

    auto *e110 =
        new ui::GroupBox(pagina, "gbCreditoPresumido", "Crédito Presumido / Crédito Outorgado");
    auto *g110 = new QVBoxLayout(e110);
    CK_GeraRegistro_c197 =
        check(e110, "CK_GeraRegistro_c197", "Gera Registro C197", "GERA_REGISTRO_C197");
    g110->addWidget(CK_GeraRegistro_c197);
    auto *saidas = new ui::GroupBox(e110, "gbSaidas", "Saídas");
    auto *gs = new QVBoxLayout(saidas);
    CK_SaidaCreditoRegistro_e110 = check(
        saidas, "CK_SaidaCreditoRegistro_e110",
        "Gera ajuste automático em Outros Créditos - Registro E110", "SAIDA_CREDITO_REGISTRO_E110");
    CK_SaidaRegistro_e111 =
        check(saidas, "CK_SaidaRegistro_e111", "Gera Registro E111", "SAIDA_REGISTRO_E111");
    gs->addWidget(CK_SaidaCreditoRegistro_e110);
    gs->addWidget(CK_SaidaRegistro_e111);
    g110->addWidget(saidas);
    auto *devolucoes = new ui::GroupBox(e110, "gbDevolucoesSaida", "Devoluções de Saída");
    auto *gd = new QVBoxLayout(devolucoes);
    // Each box is named after the other's column, as the documents have them.
    CK_DevolucaoSaidaDebito_e110 =
        check(devolucoes, "CK_DevolucaoSaidaDebito_e110",
              "Gera ajuste automático em Estorno de Créditos - Registro E110",
              "DEVOLUCAO_SAIDA_CREDITO_E110");
    CK_DevolucaoSaidaCredito_e110 = check(
        devolucoes, "CK_DevolucaoSaidaCredito_e110",
        "Gera ajuste automático em Outros Débitos - Registro E110", "DEVOLUCAO_SAIDA_DEBITO_E110");
    gd->addWidget(CK_DevolucaoSaidaDebito_e110);
    gd->addWidget(CK_DevolucaoSaidaCredito_e110);
    auto *linhaHistorico = new QHBoxLayout;
    Label34 = new ui::Label(devolucoes, "Label34", "Histórico");
    DBEdt_HistoricoDevolucaoSaida =
        edit(devolucoes, "DBEdt_HistoricoDevolucaoSaida", "ID_HISTORICO_ICMS");
    DBEdt_HistoricoDevolucaoSaida->setFixedWidth(90);
    SpB_HistoricoDevolucaoSaida =
        new ui::SpeedButton(devolucoes, "SpB_HistoricoDevolucaoSaida", "...");
    auto *descricao = new ui::DBText(devolucoes, "DBText96");
    descricao->bind(ds, "DESCRICAO_HISTORICO_ICMS");
    linhaHistorico->addWidget(Label34);
    linhaHistorico->addWidget(DBEdt_HistoricoDevolucaoSaida);
    linhaHistorico->addWidget(SpB_HistoricoDevolucaoSaida);
    linhaHistorico->addWidget(descricao, 1);
    gd->addLayout(linhaHistorico);
    CK_DevolucaoSaida_e111 =
        check(devolucoes, "CK_DevolucaoSaida_e111", "Gera Registro E111", "DEVOLUCAO_SAIDA_E111");
    gd->addWidget(CK_DevolucaoSaida_e111);
    g110->addWidget(devolucoes);
    CK_DevolucaoSaidaDebito_e110->onClick = [this] { CK_DevolucaoSaidaDebito_e110Click(); };
    CK_DevolucaoSaidaCredito_e110->onClick = [this] { CK_DevolucaoSaidaCredito_e110Click(); };
    SpB_HistoricoDevolucaoSaida->onClick = [this] { SpB_HistoricoDevolucaoSaidaClick(); };
    DBEdt_HistoricoDevolucaoSaida->onExit = [this] { DBEdt_HistoricoDevolucaoSaidaExit(); };
    direita->addWidget(e110);
    direita->addStretch();
}

} // namespace apuracao
