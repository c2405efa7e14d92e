#include "declarations/exportacao_nova_gia.h"

#include "declarations/arquivo_declaracao.h"
#include "declarations/gia_ms.h"
#include "declarations/gia_mt.h"
#include "declarations/gia_pre_formatada.h"

#include "framework/erro.h"
#include "framework/num_edit.h"

#include "ui/application.h"
#include "ui/dialogs.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include <stdexcept>

namespace declaracoes {

namespace {

const char *const kSqlEmpresa = R"(SELECT E.CODIGO_EMPRESA,
       '(' || LPAD(TO_CHAR(E.CODIGO_EMPRESA), 2, '0') || ') ' || E.RAZAO_SOCIAL EMPRESA,
       E.UF
  FROM KORVA_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :codigo_empresa
   AND E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS P))";

// Record 01's version, read from the company's row as record 01 reads it.
const char *const kSqlVersaoPref = R"(SELECT E.VERSAO_PREF
  FROM KORVA_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :codigo_empresa)";

// Heights of the form without panels and of each panel: the form at design holds them all.
constexpr int kAlturaBase = 40;
constexpr int kAlturaIdentificacao = 60;
constexpr int kAlturaOutras = 170;
constexpr int kAlturaRetificadora = 157;
constexpr int kLargura = 515;

QComboBox *combo(QWidget *pai, const char *nome, const QStringList &itens) {
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->addItems(itens);
    return c;
}

ui::Edit *editorNumero(QWidget *pai, const char *nome, int digitos, const std::string &valor) {
    auto *e = new ui::Edit(pai, nome);
    // A full editor takes no further key unless text is selected, as the key limits ask.
    e->setMaxLength(digitos);
    e->setFixedWidth(digitos == 2 ? 40 : 60);
    e->setValue(valor);
    return e;
}

std::string doisDigitos(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

int numero(const std::string &texto) {
    try {
        size_t fim = 0;
        const int n = std::stoi(texto, &fim);
        return fim == texto.size() ? n : -1;
    } catch (...) {
        return -1;
    }
}

// Two digits get the current century, three the current millennium.
void completaAno(ui::Edit *e) {
    const std::string ano = std::to_string(QDate::currentDate().year());
    const std::string t = e->value();
    if (t.size() == 2)
        e->setValue(ano.substr(0, 2) + t);
    else if (t.size() == 3)
        e->setValue(ano.substr(0, 1) + t);
}

const char *nomeDoLayout(LayoutGia l) {
    return l == LayoutGia::V0210 ? "0210" : "0208";
}

[[noreturn]] void recusaVersao(const std::string &texto) {
    ui::messageBox(texto, ui::MessageKind::Warning);
    ui::silentAbort();
}

LayoutGia layoutOuRecusa(const std::string &versaoPref) {
    if (const auto l = LayoutGiaDaVersao(versaoPref))
        return *l;
    recusaVersao("A versão \"" + versaoPref +
                 "\" do leiaute pré-formatado da GIA (VERSAO_PREF da empresa) não é gerada por "
                 "este módulo; as versões geradas são 0208 e 0210.");
}

} // namespace

// "0210", "02.10", "02,10", "210" (and 0208 alike), blanks around it allowed; a separator
// only before the last two digits, nothing but digits besides.
std::optional<LayoutGia> LayoutGiaDaVersao(const std::string &versaoPref) {
    std::string texto = versaoPref;
    texto.erase(0, texto.find_first_not_of(' '));
    texto.erase(texto.find_last_not_of(' ') + 1);
    if (texto.size() >= 3 && (texto[texto.size() - 3] == '.' || texto[texto.size() - 3] == ','))
        texto.erase(texto.size() - 3, 1);
    if (texto.empty() || texto.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::string numero = texto.substr(std::min(texto.find_first_not_of('0'), texto.size()));
    if (numero == "210")
        return LayoutGia::V0210;
    if (numero == "208")
        return LayoutGia::V0208;
    return std::nullopt;
}

std::unique_ptr<TF_ExportacaoNovaGIA> CriaExportacaoNovaGIA(QWidget *AOwner,
                                                            const std::string &versaoPref) {
    if (layoutOuRecusa(versaoPref) == LayoutGia::V0210)
        return std::make_unique<TF_ExportacaoNovaGIA0210>(AOwner);
    return std::make_unique<TF_ExportacaoNovaGIA>(AOwner);
}

TF_ExportacaoNovaGIA::TF_ExportacaoNovaGIA(QWidget *AOwner)
    : TF_Print_Form5(AOwner, "F_ExportacaoNovaGIA"), Q_Empresa(own<db::Query>("Q_Empresa")) {
    setCaption("Gera arquivo GIA");
    B_Visualiza->hide();
    B_Imprime->setCaption("&Gerar Arquivo");
    B_Imprime->setHint("Gerar o arquivo GIA");
    B_Imprime->setFixedWidth(110);
    B_Imprime->onClick = [this] { B_VisualizaClick(); };
    Q_Empresa.setSql(kSqlEmpresa);
    MontaPaineis();
    // A panel never below what its controls need in this font.
    for (QWidget *p : {Panel7, Panel1, Panel4})
        p->setFixedHeight(std::max(p->height(), p->minimumSizeHint().height()));
    resize(kLargura, kAlturaBase + Panel7->height() + Panel1->height() + Panel4->height());
    created();
}

TF_ExportacaoNovaGIA::~TF_ExportacaoNovaGIA() = default;

TF_ExportacaoNovaGIA0210::TF_ExportacaoNovaGIA0210(QWidget *AOwner) : TF_ExportacaoNovaGIA(AOwner) {
    setObjectName("F_ExportacaoNovaGIA0210");
}

void TF_ExportacaoNovaGIA::MontaPaineis() {
    auto *v = new QVBoxLayout(Corpo);
    v->setContentsMargins(4, 0, 4, 0);

    Panel7 = new ui::GroupBox(Corpo, "Panel7", "Identificação");
    Panel7->setFixedHeight(kAlturaIdentificacao);
    auto *id = new QHBoxLayout(Panel7);
    id->addWidget(new ui::Label(Panel7, "lblTipo", "Tipo"));
    ComboBox_tipo = combo(Panel7, "ComboBox_tipo", {"1 - Normal", "2 - Substitutiva"});
    connect(ComboBox_tipo, &QComboBox::activated, this,
            [this] { ui::guarded([this] { ComboBox_tipoChange(); }); });
    id->addWidget(ComboBox_tipo);
    Panel6 = new ui::Panel(Panel7, "Panel6");
    auto *motivo = new QHBoxLayout(Panel6);
    motivo->setContentsMargins(0, 0, 0, 0);
    motivo->addWidget(new ui::Label(Panel6, "lblMotivo", "Motivo"));
    ComboBox_Motivo =
        combo(Panel6, "ComboBox_Motivo",
              {"1 - Normal", "2 - Baixa", "3 - Paralisação temporária", "4 - Reativação",
               "5 - Mudança de Domicílio Fiscal", "6 - Revisão de Estimativa"});
    motivo->addWidget(ComboBox_Motivo);
    id->addWidget(Panel6, 1);
    v->addWidget(Panel7);

    Panel1 = new ui::GroupBox(Corpo, "Panel1", "Outras Informações");
    Panel1->setFixedHeight(kAlturaOutras);
    auto *g = new QGridLayout(Panel1);
    g->setVerticalSpacing(2);
    g->addWidget(new ui::Label(Panel1, "lblPeriodicidade", "Periodicidade"), 0, 0);
    ComboBox_Periodicidade =
        combo(Panel1, "ComboBox_Periodicidade", {"1 - Mensal", "2 - Anual", "3 - Semestral"});
    g->addWidget(ComboBox_Periodicidade, 0, 1);
    auto numEdit = [&](const char *nome, int decimais) {
        auto *e = new framework::TNumEdit(Panel1);
        e->setObjectName(nome);
        e->setDecimals(decimais);
        e->setShowSeparator(true);
        return e;
    };
    CurrencyEdit_CaixaInicio = numEdit("CurrencyEdit_CaixaInicio", 2);
    CurrencyEdit_CaixaFinal = numEdit("CurrencyEdit_CaixaFinal", 2);
    CurrencyEdit_FuncionariosInicio = numEdit("CurrencyEdit_FuncionariosInicio", 0);
    CurrencyEdit_FuncionariosFinal = numEdit("CurrencyEdit_FuncionariosFinal", 0);
    g->addWidget(new ui::Label(Panel1, "lblCaixaInicio", "Caixa Início"), 1, 0);
    g->addWidget(CurrencyEdit_CaixaInicio, 1, 1);
    g->addWidget(new ui::Label(Panel1, "lblCaixaFinal", "Caixa Final"), 1, 2);
    g->addWidget(CurrencyEdit_CaixaFinal, 1, 3);
    g->addWidget(new ui::Label(Panel1, "lblFuncionariosInicio", "No. Funcionários Início"), 2, 0);
    g->addWidget(CurrencyEdit_FuncionariosInicio, 2, 1);
    g->addWidget(new ui::Label(Panel1, "lblFuncionariosFinal", "No. Funcionários Final"), 2, 2);
    g->addWidget(CurrencyEdit_FuncionariosFinal, 2, 3);
    g->addWidget(new ui::Label(Panel1, "lblTipoContabilista", "Tipo Contabilista"), 3, 0);
    ComboBox_TipoContabilista =
        combo(Panel1, "ComboBox_TipoContabilista",
              {"1 - para Contabilista", "2 - Escritório", "3 - Individual"});
    g->addWidget(ComboBox_TipoContabilista, 3, 1, 1, 3);
    auto radios = [&](const char *caption, const char *sim, const char *nao, QRadioButton *&a,
                      QRadioButton *&b, int linha) {
        auto *grupo = new ui::GroupBox(Panel1, std::string("gb") + sim, caption);
        auto *l = new QHBoxLayout(grupo);
        l->setContentsMargins(4, 0, 4, 0);
        a = new QRadioButton("Sim", grupo);
        a->setObjectName(sim);
        b = new QRadioButton("Não", grupo);
        b->setObjectName(nao);
        a->setChecked(true);
        l->addWidget(a);
        l->addWidget(b);
        g->addWidget(grupo, linha, 0, 1, 4);
    };
    radios("Movimentação Período", "RadioButton1", "RadioButton2", RadioButton1, RadioButton2, 4);
    radios("Movimentação Exercício", "RadioButton3", "RadioButton4", RadioButton3, RadioButton4, 5);
    v->addWidget(Panel1);

    Panel4 = new ui::GroupBox(Corpo, "Panel4", "Retificadora");
    Panel4->setFixedHeight(kAlturaRetificadora);
    auto *r = new QGridLayout(Panel4);
    r->setVerticalSpacing(2);
    CB_Tipo_GIA_Substituta = combo(Panel4, "CB_Tipo_GIA_Substituta", {"1 - Normal"});
    CB_Tipo_GIA_Substituida =
        combo(Panel4, "CB_Tipo_GIA_Substituida", {"1 - Normal", "3 - Retificadora"});
    CB_Forma_Entr_Subst = combo(Panel4, "CB_Forma_Entr_Subst", {"1 - Mensal", "2 - Anual"});
    CB_Justif_Codigo = combo(Panel4, "CB_Justif_Codigo",
                             {"1 - Reativação de Atividade de Contribuínte",
                              "2 - Início de Atividade após Início do Período",
                              "3 - Mudança na Forma de Entrega"});
    r->addWidget(new ui::Label(Panel4, "lblTipoGiaSubstituta", "Tipo GIA Substituta"), 0, 0);
    r->addWidget(CB_Tipo_GIA_Substituta, 0, 1);
    r->addWidget(new ui::Label(Panel4, "lblTipoGiaSubstituida", "Tipo GIA Substituida"), 0, 2);
    r->addWidget(CB_Tipo_GIA_Substituida, 0, 3);
    r->addWidget(new ui::Label(Panel4, "lblFormaEntrSubst", "Forma Entr. Substituida"), 1, 0);
    r->addWidget(CB_Forma_Entr_Subst, 1, 1);
    r->addWidget(new ui::Label(Panel4, "lblJustifCodigo", "Justif. Código"), 2, 0);
    r->addWidget(CB_Justif_Codigo, 2, 1, 1, 3);

    auto *substituida = new ui::GroupBox(Panel4, "gbSubstituida", "Substituida");
    auto *s = new QHBoxLayout(substituida);
    s->setContentsMargins(4, 0, 4, 0);
    cxSEMesISubstituida = editorNumero(substituida, "cxSEMesISubstituida", 2, "01");
    cxSEMesFSubstituida = editorNumero(substituida, "cxSEMesFSubstituida", 2, "01");
    edtAnoSubstituida = editorNumero(substituida, "edtAnoSubstituida", 4, "0000");
    s->addWidget(new ui::Label(substituida, "lblMesInicial", "Mês Inicial"));
    s->addWidget(cxSEMesISubstituida);
    s->addWidget(new ui::Label(substituida, "lblMesFinal", "Mês Final"));
    s->addWidget(cxSEMesFSubstituida);
    s->addWidget(new ui::Label(substituida, "lblAnoSubstituida", "Ano"));
    s->addWidget(edtAnoSubstituida);
    r->addWidget(substituida, 3, 0, 1, 2);

    auto *mudanca = new ui::GroupBox(Panel4, "gbMudanca", "Mudança");
    auto *mu = new QHBoxLayout(mudanca);
    mu->setContentsMargins(4, 0, 4, 0);
    cxSEMesMudanca = editorNumero(mudanca, "cxSEMesMudanca", 2, "01");
    cxSEAnoMudanca = editorNumero(mudanca, "cxSEAnoMudanca", 4, "0000");
    mu->addWidget(new ui::Label(mudanca, "lblMesMudanca", "Mês"));
    mu->addWidget(cxSEMesMudanca);
    mu->addWidget(new ui::Label(mudanca, "lblAnoMudanca", "Ano"));
    mu->addWidget(cxSEAnoMudanca);
    r->addWidget(mudanca, 3, 2, 1, 2);
    v->addWidget(Panel4);
    Panel4->hide();
    v->addStretch(1);

    edtAnoSubstituida->onExit = [this] { edtAnoSubstituidaExit(); };
    cxSEAnoMudanca->onExit = [this] { cxSEAnoMudancaExit(); };
    for (ui::Edit *e : {cxSEMesISubstituida, cxSEMesFSubstituida, cxSEMesMudanca})
        e->onExit = [this, e] { cxSEMesFSubstituidaPropertiesValidate(e); };
}

std::string TF_ExportacaoNovaGIA::AbreEmpresa() {
    Q_Empresa.close();
    Q_Empresa.paramByName("codigo_empresa").setAsFloat(v_empresa);
    Q_Empresa.open();
    return Q_Empresa.isEmpty() ? std::string() : Q_Empresa.fieldByName("UF").asString();
}

void TF_ExportacaoNovaGIA::AjustaAltura(bool retificadora) {
    int altura = alturaSalva_ + (retificadora ? Panel4->height() : 0);
    if (Panel1->isHidden())
        altura -= Panel1->height();
    Panel4->setVisible(retificadora);
    setMinimumHeight(0);
    resize(kLargura, altura);
}

void TF_ExportacaoNovaGIA::FormShow() {
    TF_Print_Form5::FormShow();
    alturaSalva_ = kAlturaBase + Panel7->height() + Panel1->height();
    const QDate hoje = QDate::currentDate();
    for (ui::Edit *e : {edtAnoSubstituida, cxSEAnoMudanca})
        e->setValue(std::to_string(hoje.year()));
    for (ui::Edit *e : {cxSEMesISubstituida, cxSEMesFSubstituida, cxSEMesMudanca})
        e->setValue(doisDigitos(hoje.month()));
    for (int &m : mesValido_)
        m = hoje.month();
    for (QComboBox *c :
         {CB_Tipo_GIA_Substituta, CB_Tipo_GIA_Substituida, CB_Forma_Entr_Subst, CB_Justif_Codigo})
        c->setCurrentIndex(0);

    const std::string uf = AbreEmpresa();
    if (uf != "MS" && uf != "MT") {
        Panel1->hide();
        Panel7->hide();
        Panel4->hide();
        resize(kLargura, kAlturaBase);
        return;
    }
    Panel1->show();
    Panel7->show();
    for (QComboBox *c :
         {ComboBox_tipo, ComboBox_Motivo, ComboBox_Periodicidade, ComboBox_TipoContabilista,
          CB_Tipo_GIA_Substituta, CB_Tipo_GIA_Substituida, CB_Forma_Entr_Subst, CB_Justif_Codigo})
        c->setCurrentIndex(0);
    if (uf == "MS") {
        ComboBox_tipo->clear();
        ComboBox_tipo->addItems({"1 - Normal", "3 - Retificadora"});
        ComboBox_tipo->setCurrentIndex(0);
        Panel6->hide();
        Panel1->hide();
    }
    AjustaAltura(false);
}

void TF_ExportacaoNovaGIA::ComboBox_tipoChange() {
    AjustaAltura(ComboBox_tipo->currentText().startsWith('3'));
}

void TF_ExportacaoNovaGIA::edtAnoSubstituidaExit() {
    completaAno(edtAnoSubstituida);
}

void TF_ExportacaoNovaGIA::cxSEAnoMudancaExit() {
    completaAno(cxSEAnoMudanca);
}

void TF_ExportacaoNovaGIA::cxSEMesFSubstituidaPropertiesValidate(ui::Edit *editor) {
    const int i = editor == cxSEMesISubstituida ? 0 : editor == cxSEMesFSubstituida ? 1 : 2;
    const int mes = numero(editor->value());
    if (mes >= 1 && mes <= 12) {
        mesValido_[i] = mes;
        editor->setValue(doisDigitos(mes));
        return;
    }
    ui::messageBox("Mês inválido!", ui::MessageKind::Error);
    editor->setValue(doisDigitos(mesValido_[i]));
}

ParametrosGia TF_ExportacaoNovaGIA::ParametrosPreFormatada() const {
    ParametrosGia p;
    p.empresa = v_empresa;
    p.idApuracao = IdApuracao();
    p.dataInicial = v_data_inicial;
    p.dataFinal = v_data_final;
    p.v0210 = Layout0210();
    return p;
}

ParametrosGiaMS TF_ExportacaoNovaGIA::ParametrosMS() const {
    ParametrosGiaMS p;
    static_cast<ParametrosGia &>(p) = ParametrosPreFormatada();
    OpcoesGiaMS &o = p.opcoes;
    o.tipo = ComboBox_tipo->currentText().toStdString();
    o.tipoSubstituta = CB_Tipo_GIA_Substituta->currentText().toStdString();
    o.anoSubstituida = edtAnoSubstituida->value();
    o.mesISubstituida = cxSEMesISubstituida->value();
    o.mesFSubstituida = cxSEMesFSubstituida->value();
    o.tipoSubstituida = CB_Tipo_GIA_Substituida->currentText().toStdString();
    o.formaEntrega = CB_Forma_Entr_Subst->currentText().toStdString();
    o.anoMudanca = cxSEAnoMudanca->value();
    o.mesMudanca = cxSEMesMudanca->value();
    o.justificativa = CB_Justif_Codigo->currentText().toStdString();
    return p;
}

ParametrosGiaMT TF_ExportacaoNovaGIA::ParametrosMT() const {
    ParametrosGiaMT p;
    static_cast<ParametrosGia &>(p) = ParametrosPreFormatada();
    OpcoesGiaMT &o = p.opcoes;
    o.tipo = ComboBox_tipo->currentText().toStdString();
    o.motivo = ComboBox_Motivo->currentText().toStdString();
    o.periodicidade = ComboBox_Periodicidade->currentText().toStdString();
    o.tipoContabilista = ComboBox_TipoContabilista->currentText().toStdString();
    o.caixaInicio = CurrencyEdit_CaixaInicio->TextoExibido().toStdString();
    o.caixaFinal = CurrencyEdit_CaixaFinal->TextoExibido().toStdString();
    o.funcionariosInicio = CurrencyEdit_FuncionariosInicio->TextoExibido().toStdString();
    o.funcionariosFinal = CurrencyEdit_FuncionariosFinal->TextoExibido().toStdString();
    o.movimentacaoPeriodo = RadioButton1->isChecked();
    o.movimentacaoExercicio = RadioButton3->isChecked();
    return p;
}

// The XML's errors reach the user with their own message; a general block that cannot be
// filled is refused before the file is touched.
void TF_ExportacaoNovaGIA::GeraGiaMT() {
    const ParametrosGiaMT p = ParametrosMT();
    GiaMT gia(p);
    if (const std::string falta = gia.Falta(); !falta.empty()) {
        ui::messageBox(falta, ui::MessageKind::Warning);
        return;
    }
    ArquivoDeclaracao arquivo(v_arquivo);
    gia.escreve(arquivo);
    arquivo.conclui();
    arquivoGerado_ = true;
    ui::messageBox("Processamento Concluído!", ui::MessageKind::Information);
}

// Record 01 declares the company's version: a file of this form's queries under another
// version is one the state's program refuses.
void TF_ExportacaoNovaGIA::ExigeVersaoDoLayout() {
    db::Query q;
    q.setSql(kSqlVersaoPref);
    q.paramByName("codigo_empresa").setAsFloat(v_empresa);
    q.open();
    if (q.isEmpty())
        return;
    const std::string versao = q.fieldByName("VERSAO_PREF").asString();
    const LayoutGia deste = Layout0210() ? LayoutGia::V0210 : LayoutGia::V0208;
    if (layoutOuRecusa(versao) != deste)
        recusaVersao("A empresa declara a versão \"" + versao +
                     "\" do leiaute pré-formatado da GIA, e este gerador escreve a versão " +
                     nomeDoLayout(deste) + ".");
}

void TF_ExportacaoNovaGIA::B_VisualizaClick() {
    TF_Print_Form5::B_VisualizaClick();
    arquivoGerado_ = false;
    const bool ms = Q_Empresa.active() && !Q_Empresa.isEmpty() &&
                    Q_Empresa.fieldByName("UF").asString() == "MS";
    if (ms && numero(cxSEMesISubstituida->value()) > numero(cxSEMesFSubstituida->value())) {
        ui::messageBox("O Mês Inicial da GIA substituída não pode ser maior que o Mês Final!",
                       ui::MessageKind::Warning);
        cxSEMesISubstituida->setFocus();
        ui::silentAbort();
    }

    const std::string uf = AbreEmpresa();
    ExigeVersaoDoLayout();
    if (uf == "MT") {
        GeraGiaMT();
        return;
    }

    ArquivoDeclaracao arquivo(v_arquivo);
    try {
        if (uf == "MS")
            EscreveGiaMS(arquivo, ParametrosMS());
        else
            EscreveGiaPreFormatada(arquivo, ParametrosPreFormatada());
        arquivo.conclui();
    } catch (const ui::Abort &) {
        throw std::runtime_error("Erro na geração do arquivo!!!");
    } catch (const std::exception &e) {
        throw std::runtime_error("Erro na geração do arquivo!!!\n\n" +
                                 framework::MensagemUsuario(e.what()));
    }
    arquivoGerado_ = true;
    ui::messageBox("Processamento Concluído!", ui::MessageKind::Information);
}

} // namespace declaracoes
