#include "efd/forms/exportacao.h"

#include "efd/codes/009.h"
#include "efd/sql/comum.h"
#include "efd/v018/consultas.h"
#include "efd/validacao/conclusao.h"
#include "efd/validacao/endereco.h"
#include "efd/validacao/validador_efd.h"

#include "efd/v018/layout.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "common/texto_arquivo.h"

#include "ui/application.h"
#include "ui/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace efd {

namespace {

const char *const kSqlContaContabil = R"(SELECT DESCRICAO, CONTA
  FROM KORVA_FIS.CONTA_CONTABIL
 WHERE CODIGO_CONTA_CONTABIL = :codigo_conta_contabil)";

} // namespace

namespace {

const char *const kSqlGravaTabelaPcp016 = R"(BEGIN
  korva_fis.pkg_bloco_k.grava_tabela_pcp(
    p_data_inicial => :p_data_inicial,
    p_data_final => :p_data_final,
    p_codigo_empresa => :p_codigo_empresa,
    p_id_apuracao_icms => :p_id_apuracao_icms,
    p_consolidar_empresa_cnpj => :p_consolidar_empresa_cnpj);
END;)";

// Emptied at the start of a run. Key 92 is emptied too: K292 reads it, and rows left by an
// earlier run would put that run's K291 items into this file.
constexpr int kChavesDaExecucao[] = {2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 77, 92};

void periodo(db::Query &q, int empresa, db::DateTime inicio, db::DateTime fim) {
    q.paramByName("codigo_empresa").setAsFloat(empresa);
    q.paramByName("data_inicial").setAsDate(inicio);
    q.paramByName("data_final").setAsDate(fim);
}

} // namespace

void EscreveOuRecusa(Execucao &e) {
    try {
        e.escreveArquivo();
    } catch (const Recusa &r) {
        ui::messageBox(r.what(), ui::MessageKind::Error);
        ui::silentAbort();
    }
}

bool ConcluiComRegras(const std::vector<std::string> &regras) {
    validacao::GravaRegras(regras);
    if (regras.empty()) {
        ui::messageBox(validacao::MensagemFinal(0), ui::MessageKind::Information);
        return false;
    }
    return ui::messageBox(validacao::MensagemFinal(validacao::ContaRegras(regras)),
                          ui::MessageKind::Information, ui::Buttons::YesNo) == ui::ModalResult::Yes;
}

TF_ExportacaoEFD316::TF_ExportacaoEFD316(QWidget *AOwner, int CodigoEmpresa, int IdApuracao,
                                         int geraBloco1010, db::DateTime dataInicial,
                                         db::DateTime dataFinal, const std::string &caminhoArquivo,
                                         const std::optional<std::string> &contaContabil,
                                         const VersaoEfd &versao)
    : TF_Print_Form5(AOwner,
                     "F_Exportacao" + versao.classe.substr(std::string("TF_Exportacao").size())),
      Q_Inscricao(own<db::Query>("Q_Inscricao")),
      Q_InventarioEFD(own<db::Query>("Q_InventarioEFD")),
      Upd_InventarioEFD(own<db::UpdateSql>("Upd_InventarioEFD")),
      DS_InventarioEFD(own<db::DataSource>("DS_InventarioEFD", &Q_InventarioEFD)),
      Q_Inventario(own<db::Query>("Q_Inventario")), versao_(versao),
      layout_(versao.declaracao ? versao.declaracao() : Layout316()) {
    setCaption(versao.caption);
    B_Visualiza->hide();
    B_Imprime->setCaption("&Gerar Arquivo");
    if (!Leiaute213OuAnterior())
        B_Imprime->setHint("Gerar arquivo");
    B_Imprime->setFixedWidth(110);
    MontaOpcoes();
    MontaRelatorio();

    vconta_contabil.reset();
    v_CodigoEmpresa = CodigoEmpresa;
    v_DataInicial = dataInicial;
    v_DataFinal = dataFinal;
    v_idApuracaoIcms = IdApuracao;
    v_caminhoArquivo = common::AllTrim(caminhoArquivo);
    v_geraBloco1010 = geraBloco1010;

    cxdDataBase->setEnabled(true);
    cxdDataBase->setValue(db::Value(dataFinal).toString());
    if (Leiaute213OuAnterior())
        resize(835, 350);
    else
        resize(957, 340);

    if (contaContabil) {
        vconta_contabil = contaContabil;
        db::Query q;
        q.setSql(kSqlContaContabil);
        q.paramByName("codigo_conta_contabil").setAsString(*contaContabil);
        q.open();
        if (!q.isEmpty()) {
            lblContaContabil->setCaption(q.fieldByName("DESCRICAO").asString());
            DBEdtConta->setValue(q.fieldByName("CONTA").asString());
        }
    }
    created();
}

TF_ExportacaoEFD316::~TF_ExportacaoEFD316() = default;

void TF_ExportacaoEFD316::MontaOpcoes() {
    auto *v = new QVBoxLayout(Corpo);
    CheckBox2 = new ui::CheckBox(Corpo, "CheckBox2", "Gerar Bloco H - Inventário Físico");
    CheckBox2->onClick = [this] { CheckBox2Click(); };
    lblDataBase = new ui::Label(Corpo, "lblDataBase", "Data Base");
    cxdDataBase = new ui::Edit(Corpo, "cxdDataBase");
    cxdDataBase->setFixedWidth(100);
    cxdDataBase->setInputMask("99/99/9999;_");
    // Layouts 2.0.18 and older do not check the base date as it is left.
    if (!ComoLeiaute218())
        cxdDataBase->onExit = [this] { cxdDataBaseExit(); };
    v->addWidget(LinhaDeControles(Corpo, {CheckBox2, lblDataBase, cxdDataBase}));

    lblConta = new ui::Label(Corpo, "lblConta", "Conta Contábil");
    DBEdtConta = new ui::Edit(Corpo, "DBEdtConta");
    b_conta_contabil = new ui::SpeedButton(Corpo, "b_conta_contabil");
    b_conta_contabil->setCaption("...");
    lblContaContabil = new ui::Label(Corpo, "lblContaContabil");
    v->addWidget(
        LinhaDeControles(Corpo, {lblConta, DBEdtConta, b_conta_contabil, lblContaContabil}));

    // Layout 2.0.13 names it CheckBox1.
    chkRegistroH010 =
        new ui::CheckBox(Corpo, Leiaute213OuAnterior() ? "CheckBox1" : "chkRegistroH010",
                         "Editar Itens do Inventário - RegistroH010");
    SpeedButton1 = new ui::SpeedButton(Corpo, "SpeedButton1");
    SpeedButton1->setCaption("Carregar");
    chkItensInativos = new ui::CheckBox(Corpo, "chkItensInativos", "Não incluir Itens Inativos");
    chkItensInativos->setChecked(true);
    chkItensInativos->setEnabled(false);
    v->addWidget(LinhaDeControles(Corpo, {chkRegistroH010, SpeedButton1, chkItensInativos}));

    lblValorUnitario = new ui::Label(Corpo, "lblValorUnitario", "Valor Unitário Baseado em");
    cxRadioGroup2ValorUnitario =
        new framework::GrupoOpcoes(Corpo, "cxRadioGroup2ValorUnitario", "",
                                   {"Custo do Produto            ", "Custo Médio Ponderado     ",
                                    "Tabela Preço Estoque", "Última Entrada        "},
                                   Leiaute213OuAnterior() ? 2 : 4);
    cxRadioGroup2ValorUnitario->setItemIndex(0);
    v->addWidget(LinhaDeControles(Corpo, {lblValorUnitario, cxRadioGroup2ValorUnitario}));

    lblTabelaPreco = new ui::Label(Corpo, "lblTabelaPreco", "Tabela Preço");
    Ed_TabelaPreco = new ui::Edit(Corpo, "Ed_TabelaPreco");
    Ed_TabelaPreco->onExit = [this] { Ed_TabelaPrecoExit(); };
    Ed_TabelaPreco->setValue("0");
    Btn_TabelaPreco = new ui::SpeedButton(Corpo, "Btn_TabelaPreco");
    Btn_TabelaPreco->setCaption("...");
    L_DescricaoTabela = new ui::Label(Corpo, "L_DescricaoTabela", "<Todos>");
    auto *tabela = LinhaDeControles(
        Corpo, {lblTabelaPreco, Ed_TabelaPreco, Btn_TabelaPreco, L_DescricaoTabela});
    v->addWidget(tabela);
    for (QWidget *w : std::initializer_list<QWidget *>{lblTabelaPreco, Ed_TabelaPreco,
                                                       Btn_TabelaPreco, L_DescricaoTabela})
        w->hide();

    lblOpcaoInclusao = new ui::Label(Corpo, "lblOpcaoInclusao", "Opção de Inclusão");
    cxRadioGroup3 = new framework::GrupoOpcoes(
        Corpo, "cxRadioGroup3", "", {"Valores do Sistema", "Último Processamento", "Vazio"}, 3);
    cxRadioGroup3->setItemIndex(0);
    v->addWidget(LinhaDeControles(Corpo, {lblOpcaoInclusao, cxRadioGroup3}));

    cxRadioGroup1 =
        new framework::GrupoOpcoes(Corpo, "cxRadioGroup1", "Finalidade do Arquivo",
                                   {"Remessa do Arquivo Original", "Remessa do Arquivo Substituto"},
                                   Leiaute213OuAnterior() ? 1 : 2);
    cxRadioGroup1->setItemIndex(0);
    v->addWidget(cxRadioGroup1);

    if (SemConta())
        for (QWidget *w : std::initializer_list<QWidget *>{lblConta, DBEdtConta, b_conta_contabil,
                                                           lblContaContabil, chkItensInativos})
            w->hide();

    GroupBox1 = new ui::GroupBox(Corpo, "GroupBox1", "Registro H010 - Itens do Inventário");
    MontaGradeInventario();
    v->addWidget(GroupBox1, 1);
    GroupBox1->hide();
    v->addStretch(1);
}

void TF_ExportacaoEFD316::FormShow() {
    TF_Print_Form5::FormShow();
    GroupBox1->hide();
    lblOpcaoInclusao->hide();
    cxRadioGroup3->hide();
    cxRadioGroup2ValorUnitario->hide();
    lblValorUnitario->hide();
    const bool gera = CheckBox2->isChecked();
    cxdDataBase->setEnabled(gera);
    cxdDataBase->setValue(gera ? db::Value(v_DataFinal).toString() : std::string());
    chkRegistroH010->setEnabled(gera);
    SpeedButton1->setEnabled(false);
    DBEdtConta->setEnabled(gera);
    DBEdtConta->setReadOnly(!gera);
    b_conta_contabil->setEnabled(gera);
}

void TF_ExportacaoEFD316::cxdDataBaseExit() {
    CheckBox2Click();
}

void TF_ExportacaoEFD316::ajustaTela(bool expandir) {
    // The group first: the form cannot shrink below what a shown group needs.
    GroupBox1->setVisible(expandir);
    for (QWidget *w : {static_cast<QWidget *>(Corpo), static_cast<QWidget *>(this)})
        if (QLayout *l = w->layout())
            l->activate();
    // Layout 2.0.13 keeps its place and grows to 835 by 621 with the grid.
    if (Leiaute213OuAnterior()) {
        resize(835, expandir ? 621 : 350);
        return;
    }
    move(x(), expandir ? 50 : 172);
    resize(957, expandir ? 657 : 335);
}

bool TF_ExportacaoEFD316::ComoLeiaute218() const {
    return versao_.codigo == kVersao218.codigo || Leiaute214OuAnterior();
}

bool TF_ExportacaoEFD316::Leiaute214OuAnterior() const {
    return versao_.codigo >= kVersao204B.codigo && versao_.codigo <= kVersao214.codigo;
}

bool TF_ExportacaoEFD316::Leiaute213OuAnterior() const {
    return versao_.codigo >= kVersao204B.codigo && versao_.codigo <= kVersao213.codigo;
}

bool TF_ExportacaoEFD316::SemConta() const {
    return versao_.codigo >= kVersao204B.codigo && versao_.codigo <= kVersao211.codigo;
}

bool TF_ExportacaoEFD316::SemValorUnitario() const {
    return versao_.codigo == kVersao204B.codigo || versao_.codigo == kVersao209B.codigo;
}

void TF_ExportacaoEFD316::IncluirClausulaIN(int chave, const std::string &caracter, double numero) {
    efd::IncluirClausulaIN(chave, caracter, numero);
}

void TF_ExportacaoEFD316::ValidaDocumentos() {
    struct Validacao {
        const char *consulta;
        const char *coluna;
        int chave;
    };
    // A layout without one of them makes no such check.
    for (const Validacao &v : {Validacao{"Q_ValidaRegistroC400", "SEQUENCIAL_NOTA_SAIDA", 12},
                               Validacao{"Q_ValidaRegistroC197", "SEQUENCIAL_NOTA_ENTRADA", 16},
                               Validacao{"Q_ValidaRegistroD197", "SEQUENCIAL_NOTA_ENTRADA", 16}}) {
        const auto sql = layout_.consultas.find(v.consulta);
        if (sql == layout_.consultas.end())
            continue;
        db::Query q;
        q.setSql(sql->second);
        periodo(q, v_CodigoEmpresa, v_DataInicial, v_DataFinal);
        q.open();
        for (; !q.eof(); q.next())
            common::GravaClausulaIN(v.chave, q.fieldByName(v.coluna).asFloat());
    }
}

void TF_ExportacaoEFD316::gera_filhos_blocoK() {
    const bool consolida = versao_.codigo == "016";
    db::Query q;
    q.setSql(consolida ? kSqlGravaTabelaPcp016 : kSqlGravaTabelaPcp_009);
    q.paramByName("p_data_inicial").setAsDate(v_DataInicial);
    q.paramByName("p_data_final").setAsDate(v_DataFinal);
    q.paramByName("p_codigo_empresa").setAsFloat(v_CodigoEmpresa);
    q.paramByName("p_id_apuracao_icms").setAsFloat(v_idApuracaoIcms);
    if (consolida)
        q.paramByName("p_consolidar_empresa_cnpj").setAsInteger(1);
    q.execSql();
}

void TF_ExportacaoEFD316::ConfereExercicio() {
    db::Query q;
    q.setSql(kSqlRegistro0100);
    q.paramByName("id_apuracao_icms").setAsFloat(v_idApuracaoIcms);
    q.open();
    if (q.isEmpty()) {
        ui::messageBox("Não existe Configuração do Exercício cadastrada para o Ano relativo ao "
                       "período selecionado! ",
                       ui::MessageKind::Error);
        ui::silentAbort();
    }
}

void TF_ExportacaoEFD316::EscreveArquivo(common::TextFile &arquivo) {
    Execucao e(layout_, arquivo);
    e.define("codigo_empresa", db::Value(static_cast<double>(v_CodigoEmpresa)));
    e.define("data_inicial", db::Value(v_DataInicial));
    e.define("data_final", db::Value(v_DataFinal));
    e.define("id_apuracao_icms", db::Value(static_cast<double>(v_idApuracaoIcms)));
    e.define("codigo_finalidade", db::Value(cxRadioGroup1->itemIndex()));
    e.define("gera_inventario", db::Value(CheckBox2->isChecked() ? 1 : 0));
    DefineOpcoesInventario(e);
    EscreveOuRecusa(e);
}

void TF_ExportacaoEFD316::B_ImprimeClick() {
    TF_Print_Form5::B_ImprimeClick();
    b_AdicionaProduto->setEnabled(false);
    b_ExcluiProduto->setEnabled(false);
    // 2.0.19 and older keep the price table chosen in the form.
    if (!ComoLeiaute218() && versao_.codigo != kVersao219.codigo)
        nSeq_TabelaPreco = 0;
    arquivoGerado_ = false;
    PreparaInventario();
    // A company address without its street, number or district: said before the run, which
    // goes on.
    if (const std::string aviso = validacao::AvisoDoEndereco(v_CodigoEmpresa); !aviso.empty())
        ui::messageBox(aviso, ui::MessageKind::Warning);

    try {
        // Written beside its target, the file takes its place only when complete; a failed
        // run leaves the target as it was.
        common::ArquivoNoLugar arquivo(v_caminhoArquivo);
        for (int chave : kChavesDaExecucao)
            common::LimpaClausulaIN(chave);
        ValidaDocumentos();
        ConfereExercicio();
        // 2.0.21 and 3.0.1 read the typed price table here, inside the run: one that is not
        // registered ends it.
        if (TabelaPrecoNaExecucao())
            ConfereTabelaPreco();
        EscreveArquivo(arquivo.texto());
        arquivo.conclui();
        arquivoGerado_ = true;

        RelatorioInconsistencias();
        // 2.0.9B has no 1010: the user fills it in the authority's program.
        if (versao_.codigo == kVersao209B.codigo)
            ui::messageBox("Atenção: após importar este arquivo no validador, \r"
                           "preencher as informações referente ao Registro 1010 na Guia \r"
                           "\"Escrituração/SPED - Escrituração Fiscal Digital/Informações Gerais/\r"
                           "Obrigatoriedade de Registro do Bloco 1\". \r"
                           "Depois disso este arquivo estará apto para ser validado!",
                           ui::MessageKind::Information);
        // The validator over the written file: a broken rule ends the run with its count, and
        // Yes shows the rules in the inconsistency report, one more section.
        if (ConcluiComRegras(validacao::RegrasDoArquivo(v_caminhoArquivo))) {
            Q_Inscricao.close();
            Q_Inscricao.setSql(
                validacao::ComRegrasDoValidador(layout_.consultas.at("Q_Inscricao")));
            periodo(Q_Inscricao, v_CodigoEmpresa, v_DataInicial, v_DataFinal);
            Q_Inscricao.open();
            Preview(RB_Inscricao);
            Q_Inscricao.close();
            Q_Inscricao.setSql(layout_.consultas.at("Q_Inscricao"));
        }
        if (chkRegistroH010->isChecked())
            B_Imprime->setEnabled(false);
    } catch (...) {
        ui::messageBox("Erro ao tentar gerar o arquivo!", ui::MessageKind::Information);
        throw;
    }
}

} // namespace efd
