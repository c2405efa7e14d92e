#include "efd/forms/exportacao_004.h"

#include "efd/forms/exportacao.h"

#include "efd/v004/layout.h"
#include "efd/validacao/conclusao.h"

#include "framework/dialogo_salvar.h"
#include "framework/pesquisa_global5.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "common/texto_arquivo.h"

#include "platform/db/datetime.h"
#include "platform/db/numtext.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QVBoxLayout>

#include <sstream>

namespace efd {

namespace {

const char *const kSqlPesquisaEmpresa =
    R"(select /*PRG# 8819*/ * from(  select codigo_empresa "Empresa",         '('||to_char(codigo_empresa,'09')||') '||razao_social "Razão Social",         uf "UF"  from korva_fis.empresa  where empresa.codigo_empresa in (select codigo_empresa from korva.empresas_permitidas)))";

// Emptied once the file is created.
constexpr int kChavesDaExecucao[] = {2, 10, 11, 12, 7, 8, 9};

// F3 in a control acts as a click on its search button while that button is enabled.
class TeclaF3 : public QObject {
public:
    TeclaF3(QObject *pai, ui::SpeedButton *botao) : QObject(pai), botao_(botao) {}
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F3) {
            if (botao_->isEnabled())
                ui::guarded([this] { botao_->click(); });
            return true;
        }
        return false;
    }

private:
    ui::SpeedButton *botao_;
};

// The day before a day.
db::DateTime vespera(db::DateTime d) {
    return db::DateTime{d.days - 1};
}

// The inconsistency report's period (its notes without a category).
void periodoDoRelatorio(db::Query &q, db::DateTime inicio, db::DateTime fim) {
    q.paramByName("data_inicial").setAsDate(inicio);
    q.paramByName("data_final").setAsDate(fim);
}

void recusaPeriodo(const std::string &mensagem) {
    ui::messageBox("Período não permitido nesta versão. " + mensagem, ui::MessageKind::Warning);
    ui::silentAbort();
}

} // namespace

TF_ExportacaoEFD203::TF_ExportacaoEFD203(QWidget *AOwner, const VersaoEfd &versao)
    : TF_Print_Form5(AOwner,
                     "F_Exportacao" + versao.classe.substr(std::string("TF_Exportacao").size())),
      Q_Empresa(own<db::Query>("Q_Empresa")), Q_Inscricao(own<db::Query>("Q_Inscricao")),
      Q_RegistroH005_H010(own<db::Query>("Q_RegistroH005_H010")),
      DS_RegistroH005_H010(own<db::DataSource>("DS_RegistroH005_H010", &Q_RegistroH005_H010)),
      Q_InventarioEFD(own<db::Query>("Q_InventarioEFD")),
      Upd_InventarioEFD(own<db::UpdateSql>("Upd_InventarioEFD")),
      DS_InventarioEFD(own<db::DataSource>("DS_InventarioEFD", &Q_InventarioEFD)), versao_(versao),
      layout_(versao.declaracao ? versao.declaracao() : Layout004()) {
    setCaption(versao.caption);
    B_Visualiza->hide();
    B_Imprime->setCaption("&Gerar Arquivo");
    B_Imprime->setHint("Gerar arquivo");
    B_Imprime->setFixedWidth(110);
    Q_Empresa.setSql(layout_.consultas.at("Q_Empresa"));
    MontaTela();
    MontaRelatorio();
    created();
}

TF_ExportacaoEFD203::~TF_ExportacaoEFD203() = default;

void TF_ExportacaoEFD203::MontaTela() {
    auto *v = new QVBoxLayout(Corpo);
    Label1 = new ui::Label(Corpo, "Label1", "Empresa");
    MemoEmpresa = new ui::Memo(Corpo, "MemoEmpresa");
    MemoEmpresa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoEmpresa->setFixedSize(120, 60);
    b_empresa = new ui::SpeedButton(Corpo, "b_empresa");
    b_empresa->setCaption("...");
    b_empresa->onClick = [this] { b_empresaClick(); };
    // F3 is 2.0.3's alone.
    if (versao_.codigo == "004")
        MemoEmpresa->installEventFilter(new TeclaF3(MemoEmpresa, b_empresa));
    Label2 = new ui::Label(Corpo, "Label2", "Período");
    Edit_Data_Inicial = new ui::Edit(Corpo, "Edit_Data_Inicial");
    Edit_Data_Inicial->setFixedWidth(100);
    Label3 = new ui::Label(Corpo, "Label3", "a");
    Edit_Data_Final = new ui::Edit(Corpo, "Edit_Data_Final");
    Edit_Data_Final->setFixedWidth(100);
    Edit_Data_Final->onExit = [this] { Edit_Data_FinalExit(); };
    v->addWidget(LinhaDeControles(Corpo, {Label1, MemoEmpresa, b_empresa, Label2, Edit_Data_Inicial,
                                          Label3, Edit_Data_Final}));

    Label4 = new ui::Label(Corpo, "Label4", "Salvar em");
    Edit1 = new ui::Edit(Corpo, "Edit1");
    Edit1->setFixedWidth(560);
    SpeedButton2 = new ui::SpeedButton(Corpo, "SpeedButton2");
    SpeedButton2->setCaption("...");
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    if (versao_.codigo == "004")
        Edit1->installEventFilter(new TeclaF3(Edit1, SpeedButton2));
    v->addWidget(LinhaDeControles(Corpo, {Label4, Edit1, SpeedButton2}));

    cxRadioGroup1 = new framework::GrupoOpcoes(
        Corpo, "cxRadioGroup1", "Finalidade do Arquivo",
        {"Remessa do Arquivo Original", "Remessa do Arquivo Substituto"}, 2);
    cxRadioGroup1->setItemIndex(0);
    v->addWidget(cxRadioGroup1);

    GroupBox2 = new ui::GroupBox(Corpo, "GroupBox2", "");
    auto *g2 = new QVBoxLayout(GroupBox2);
    CheckBox2 = new ui::CheckBox(GroupBox2, "CheckBox2", "Gerar Bloco H - Inventário Físico");
    CheckBox2->onClick = [this] { CheckBox2Click(); };
    lblDataBase = new ui::Label(GroupBox2, "lblDataBase", "Data Base");
    cxDateEdit1 = new ui::Edit(GroupBox2, "cxDateEdit1");
    cxDateEdit1->setFixedWidth(100);
    cxDateEdit1->setInputMask("99/99/9999;_");
    g2->addWidget(LinhaDeControles(GroupBox2, {CheckBox2, lblDataBase, cxDateEdit1}));
    CheckBox1 = new ui::CheckBox(GroupBox2, "CheckBox1",
                                 Selecao() ? "Selecionar Itens do Inventário - RegistroH010"
                                           : "Editar Itens do Inventário - RegistroH010");
    CheckBox1->onClick = [this] { CheckBox1Click(); };
    SpeedButton1 = new ui::SpeedButton(GroupBox2, "SpeedButton1");
    SpeedButton1->setCaption("Carregar");
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    Label5 = new ui::Label(GroupBox2, "Label5", "Opção de Inclusão");
    if (Selecao()) {
        cxRadioGroup2 = new framework::GrupoOpcoes(GroupBox2, "cxRadioGroup2", "",
                                                   {"Marcar Todos", "Desmarcar Todos"}, 2);
        cxRadioGroup2->setItemIndex(0);
    } else {
        cxRadioGroup3 =
            new framework::GrupoOpcoes(GroupBox2, "cxRadioGroup3", "",
                                       {"Valores do Sistema", "Último Processamento", "Vazio"}, 3);
        cxRadioGroup3->setItemIndex(0);
        cxRadioGroup3->onClick = [this] { cxRadioGroup3Click(); };
    }
    // The inclusion option on a row of its own: the form keeps its width.
    g2->addWidget(LinhaDeControles(GroupBox2, {CheckBox1, SpeedButton1}));
    g2->addWidget(LinhaDeControles(GroupBox2, {Label5, OpcaoDeInclusao()}));
    v->addWidget(GroupBox2);

    GroupBox1 = new ui::GroupBox(Corpo, "GroupBox1", "Registro H010 - Itens do Inventário");
    if (Selecao()) {
        MontaGradeSelecao(GroupBox1);
    } else {
        MontaGradeInventario(GroupBox1);
    }
    v->addWidget(GroupBox1, 1);
    v->addStretch(1);
}

void TF_ExportacaoEFD203::GerenciarExportacaoEFD(int CodigoEmpresa, db::DateTime dataInicial,
                                                 db::DateTime dataFinal,
                                                 const std::string &caminhoArquivo) {
    // The company first, then every other code of its CNPJ: the file of a CNPJ lists the
    // documents its assessment counts.
    std::string memo = MemoEmpresa->value();
    memo += (memo.empty() ? "" : "\n") + std::to_string(CodigoEmpresa);
    db::Query cnpj;
    cnpj.setSql(layout_.consultas.at("Q_EmpresasDoCnpj"));
    cnpj.paramByName("codigo_empresa").setAsFloat(CodigoEmpresa);
    for (cnpj.open(); !cnpj.eof(); cnpj.next())
        memo += "\n" + std::to_string(cnpj.fieldByName("CODIGO_EMPRESA").asInteger());
    MemoEmpresa->setValue(memo);
    Edit_Data_Inicial->setValue(db::dates::formatDate(dataInicial));
    Edit_Data_Final->setValue(db::dates::formatDate(dataFinal));
    cxDateEdit1->setValue(db::dates::formatDate(dataFinal));
    Edit1->setValue(caminhoArquivo);
    HabilitarSelecao(false);
    showModal();
}

void TF_ExportacaoEFD203::HabilitarSelecao(bool habilita) {
    MemoEmpresa->setReadOnly(!habilita);
    Edit1->setReadOnly(!habilita);
    ui::paintReadOnly(MemoEmpresa, !habilita);
    ui::paintReadOnly(Edit1, !habilita);
    for (QWidget *w : std::initializer_list<QWidget *>{b_empresa, Edit_Data_Inicial,
                                                       Edit_Data_Final, SpeedButton2})
        w->setEnabled(habilita);
}

void TF_ExportacaoEFD203::IncluirClausulaIN(int chave, const std::string &caracter, double numero) {
    efd::IncluirClausulaIN(chave, caracter, numero);
}

void TF_ExportacaoEFD203::FormShow() {
    TF_Print_Form5::FormShow();
    if (common::AllTrim(MemoEmpresa->value()).empty()) {
        // Shown without GerenciarExportacaoEFD: the session company and today.
        MemoEmpresa->setValue(std::to_string(common::EmpresaAtual()));
        const std::string hoje =
            db::dates::formatDate(db::dates::truncDay(common::DataHoraServidor()));
        Edit_Data_Inicial->setValue(hoje);
        Edit_Data_Final->setValue(hoje);
        cxDateEdit1->setValue(hoje);
        // 2.0.2 fills them only: a dispatched form keeps them locked.
        if (!Selecao())
            for (QWidget *w : std::initializer_list<QWidget *>{MemoEmpresa, Edit_Data_Inicial,
                                                               Edit_Data_Final, cxDateEdit1}) {
                w->setEnabled(true);
                ui::paintReadOnly(w, false);
            }
    }
    GroupBox1->hide();
    Label5->hide();
    OpcaoDeInclusao()->hide();
    SpeedButton1->setEnabled(false);
    Redimensiona(350);
    const bool gera = CheckBox2->isChecked();
    cxDateEdit1->setEnabled(gera);
    CheckBox1->setEnabled(gera);
    cxDateEdit1->setValue(gera ? Edit_Data_Final->value() : std::string());
}

void TF_ExportacaoEFD203::Redimensiona(int altura) {
    // A hidden control still counts in a layout's minimum until the layout is redone.
    for (QLayout *l : findChildren<QLayout *>())
        l->invalidate();
    for (QLayout *l : findChildren<QLayout *>())
        l->activate();
    resize(Largura(), altura);
}

void TF_ExportacaoEFD203::b_empresaClick() {
    if (MemoEmpresa->isEnabled())
        MemoEmpresa->setFocus();
    const db::Value empresa =
        framework::F_PesquisaGlobal5->Open(kSqlPesquisaEmpresa, 1, 2, 2, framework::pgWordSearch);
    if (empresa.isNull())
        return;
    const std::string memo = MemoEmpresa->value();
    MemoEmpresa->setValue(memo + (memo.empty() || memo.back() == '\n' ? "" : "\n") +
                          empresa.toString());
}

void TF_ExportacaoEFD203::SpeedButton2Click() {
    const std::string inicio = Edit_Data_Inicial->value();
    // "EFD-2024-03.txt" for a start typed as 01/03/2024.
    const std::string periodo =
        inicio.size() >= 10 ? inicio.substr(6, 4) + "-" + inicio.substr(3, 2) : std::string();
    framework::SaveDialog1 dialogo(this, "EFD-" + periodo + ".txt");
    if (dialogo.showModal() == ui::ModalResult::Ok && !dialogo.arquivo().empty())
        Edit1->setValue(dialogo.arquivo());
}

void TF_ExportacaoEFD203::Edit_Data_FinalExit() {
    if (cxDateEdit1->isEnabled())
        cxDateEdit1->setValue(Edit_Data_Final->value());
}

void TF_ExportacaoEFD203::CheckBox2Click() {
    const bool gera = CheckBox2->isChecked();
    cxDateEdit1->setEnabled(gera);
    CheckBox1->setEnabled(gera);
    cxDateEdit1->setValue(gera ? Edit_Data_Final->value() : std::string());
    if (!gera && CheckBox1->isChecked()) {
        CheckBox1->setChecked(false);
        CheckBox1Click();
    }
}

db::DateTime TF_ExportacaoEFD203::Data(ui::Edit *edit) const {
    const std::string texto = common::AllTrim(edit->value());
    const auto data = db::dates::parse(texto);
    if (!data) {
        ui::messageBox("'" + texto + "' não é uma data válida.", ui::MessageKind::Error);
        edit->setFocus();
        ui::silentAbort();
    }
    return db::dates::truncDay(*data);
}

void TF_ExportacaoEFD203::ConfereEmpresas() {
    std::vector<std::string> linhas;
    std::istringstream memo(MemoEmpresa->value());
    for (std::string l; std::getline(memo, l);)
        if (!common::AllTrim(l).empty())
            linhas.push_back(l);
    if (linhas.empty()) {
        ui::messageBox("É necessário informar a empresa!", ui::MessageKind::Error);
        MemoEmpresa->setFocus();
        ui::silentAbort();
    }
    common::LimpaClausulaIN(1);
    for (const std::string &l : linhas) {
        Q_Empresa.close();
        Q_Empresa.paramByName("codigo_empresa").setAsString(l);
        Q_Empresa.open();
        if (Q_Empresa.isEmpty()) {
            ui::messageBox("Empresa (" + l + ") não cadastrada!", ui::MessageKind::Error);
            MemoEmpresa->setFocus();
            ui::silentAbort();
        }
        common::GravaClausulaIN(1, Q_Empresa.fieldByName("CODIGO_EMPRESA").asFloat());
    }
    Q_Empresa.close();
    // A CNPJ's assessment counts the documents of all its codes: a list without one of them
    // would write an E110 its documents do not give.
    db::Query fora;
    fora.setSql(layout_.consultas.at("Q_EmpresaForaDaLista"));
    fora.open();
    if (!fora.eof()) {
        ui::messageBox("A empresa (" +
                           std::to_string(fora.fieldByName("CODIGO_EMPRESA").asInteger()) +
                           ") tem o CNPJ da empresa (" +
                           std::to_string(fora.fieldByName("LISTADA").asInteger()) +
                           ") e não está na lista: o arquivo de um CNPJ leva as notas de todas as "
                           "suas empresas.",
                       ui::MessageKind::Error);
        MemoEmpresa->setFocus();
        ui::silentAbort();
    }
}

int TF_ExportacaoEFD203::EmpresaDespachada() const {
    std::istringstream memo(MemoEmpresa->value());
    std::string primeira;
    std::getline(memo, primeira);
    const auto empresa = db::numbers::parse(common::AllTrim(primeira));
    return empresa ? static_cast<int>(*empresa) : common::EmpresaAtual();
}

std::string TF_ExportacaoEFD203::UltimoProcessamento() const {
    return !Selecao() && CheckBox1->isChecked() && cxRadioGroup3->itemIndex() != 0 ? "S" : "N";
}

void TF_ExportacaoEFD203::EscreveArquivo(common::TextFile &arquivo, db::DateTime inicio,
                                         db::DateTime fim) {
    const double empresa = EmpresaDespachada();
    Execucao e(layout_, arquivo);
    e.define("codigo_empresa", db::Value(empresa));
    e.define("data_inicial", db::Value(inicio));
    e.define("data_final", db::Value(fim));
    e.define("codigo_finalidade", db::Value(cxRadioGroup1->itemIndex()));
    e.define("gera_inventario", db::Value(CheckBox2->isChecked() ? 1 : 0));
    e.define("data_base", CheckBox2->isChecked() ? db::Value(Data(cxDateEdit1)) : db::Value());
    e.define("custo", db::Value(0));
    e.define("sequencial_tabela_preco", db::Value());
    // No situation is left out of the stock.
    e.define("situacao", db::Value(std::string("#")));
    e.define("ultimo_processamento", db::Value(UltimoProcessamento()));
    e.define("empresa", db::Value(std::to_string(EmpresaDespachada())));
    if (Selecao()) {
        // Unticked, the stock's rows all go in; ticked, the loaded grid's marked ones.
        e.define("seleciona", db::Value(1));
        if (CheckBox1->isChecked())
            e.adota("H010", Q_RegistroH005_H010);
    }
    EscreveOuRecusa(e);
}

// 003 refuses a period that reaches past its validity, 004 one that starts before or reaches
// past its own; 002 checks none.
void TF_ExportacaoEFD203::ConfereVigencia(db::DateTime inicio, db::DateTime fim) const {
    const double desde = InicioDaVigencia(versao_).days, apos = AposAVigencia(versao_).days;
    if (versao_.codigo == "003") {
        if (inicio.days >= apos || fim.days >= apos)
            recusaPeriodo("Para datas a partir de " +
                          db::dates::formatDate(AposAVigencia(versao_)) +
                          " utilizar a nova versão");
    } else if (versao_.codigo == "004" && (fim.days < desde || inicio.days < desde)) {
        recusaPeriodo("Para datas até " +
                      db::dates::formatDate(vespera(InicioDaVigencia(versao_))) +
                      " utilizar a versão anterior");
    }
    if (versao_.codigo == "004" && (fim.days >= apos || inicio.days >= apos))
        recusaPeriodo("Para datas maiores de " +
                      db::dates::formatDate(vespera(AposAVigencia(versao_))) +
                      " utilizar a versão anterior (2.0.3)");
}

void TF_ExportacaoEFD203::B_ImprimeClick() {
    TF_Print_Form5::B_ImprimeClick();
    if (!Selecao()) {
        b_AdicionaProduto->setEnabled(false);
        b_ExcluiProduto->setEnabled(false);
    }
    arquivoGerado_ = false;

    const db::DateTime inicio = Data(Edit_Data_Inicial);
    const db::DateTime fim = Data(Edit_Data_Final);
    ConfereVigencia(inicio, fim);
    ConfereEmpresas();
    if (CheckBox2->isChecked())
        RecusaDataBaseAposPeriodo(Data(cxDateEdit1), fim, cxDateEdit1);
    if (Edit1->value().empty()) {
        ui::messageBox("Por favor especifique o arquivo antes de continuar.",
                       ui::MessageKind::Information);
        ui::silentAbort();
    }

    // Written beside its target, the file takes its place only when complete.
    common::ArquivoNoLugar arquivo(Edit1->value());
    // Without the fiscal-printer pre-pass (code 003) key 12 is none of the run's.
    const bool comEcf = layout_.consultas.contains("Q_ValidaRegistroC400");
    // 2.0.2 checks no registration: keys 7 to 9 are none of its own (its report reads no key).
    for (int chave : kChavesDaExecucao)
        if ((chave != 12 || comEcf) && (!Selecao() || chave == 2 || chave == 10 || chave == 11))
            common::LimpaClausulaIN(chave);
    if (comEcf) {
        db::Query q;
        q.setSql(layout_.consultas.at("Q_ValidaRegistroC400"));
        q.paramByName("data_inicial").setAsDate(inicio);
        q.paramByName("data_final").setAsDate(fim);
        q.open();
        for (; !q.eof(); q.next())
            common::GravaClausulaIN(12, q.fieldByName("SEQUENCIAL_NOTA_SAIDA").asFloat());
    }
    // 2.0.2 checks the exercise too: without it its block 0 would be cut short and the file
    // reported as done.
    {
        db::Query q;
        q.setSql(layout_.consultas.at("Q_Registro0100"));
        q.paramByName("data_inicial").setAsDate(inicio);
        q.paramByName("data_final").setAsDate(fim);
        q.open();
        if (q.isEmpty()) {
            ui::messageBox("Não existe Configuração do Exercício cadastrada para o Ano relativo "
                           "ao período selecionado! ",
                           ui::MessageKind::Error);
            ui::silentAbort();
        }
    }
    // A failure while writing reaches the error form with nothing reported as done (2.0.2 as
    // the later codes).
    EscreveArquivo(arquivo.texto(), inicio, fim);
    arquivo.conclui();
    arquivoGerado_ = true;

    RelatorioInconsistencias(inicio, fim);
    // The validator over the written file: a broken rule ends the run with its count, and Yes
    // shows the rules in the inconsistency report.
    if (ConcluiComRegras(validacao::RegrasDoArquivo(Edit1->value()))) {
        const auto q = layout_.consultas.find("Q_Inscricao");
        Q_Inscricao.close();
        Q_Inscricao.setSql(
            validacao::ComRegrasDoValidador(q == layout_.consultas.end() ? "" : q->second));
        if (q == layout_.consultas.end())
            MontaRelatorioInscricao(RB_Inscricao, Q_Inscricao);
        else
            periodoDoRelatorio(Q_Inscricao, inicio, fim);
        Q_Inscricao.open();
        Preview(RB_Inscricao);
        Q_Inscricao.close();
        if (q != layout_.consultas.end())
            Q_Inscricao.setSql(q->second);
    }
    if (CheckBox1->isChecked())
        B_Imprime->setEnabled(false);
}

void TF_ExportacaoEFD203::MontaRelatorio() {
    if (!layout_.consultas.contains("Q_Inscricao"))
        return;
    Q_Inscricao.setSql(layout_.consultas.at("Q_Inscricao"));
    MontaRelatorioInscricao(RB_Inscricao, Q_Inscricao);
}

void TF_ExportacaoEFD203::RelatorioInconsistencias(db::DateTime inicio, db::DateTime fim) {
    if (!layout_.consultas.contains("Q_Inscricao"))
        return;
    Q_Inscricao.close();
    periodoDoRelatorio(Q_Inscricao, inicio, fim);
    const std::string pergunta =
        versao_.codigo == "003"
            ? "O arquivo foi gerado com algumas inscrições de entidades erradas e/ou Códigos de "
              "NCM nulos! deseja visualizá-las ?"
            : "O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?";
    if (OfereceInconsistencias(Q_Inscricao, pergunta))
        Preview(RB_Inscricao);
}

} // namespace efd
