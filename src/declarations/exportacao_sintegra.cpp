#include "declarations/exportacao_sintegra.h"

#include "declarations/arquivo_declaracao.h"
#include "declarations/parametros_consulta.h"
#include "declarations/sintegra_registros.h"
#include "declarations/sintegra_sql.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "common/texto_arquivo.h"
#include "framework/exporta_relatorio.h"
#include "framework/grupo_opcoes.h"

#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <tuple>

namespace declaracoes {

const char *const TF_ExportacaoSintegra::kLogRegistro54 = "Inconsistência Registro54.txt";
const char *const TF_ExportacaoSintegra::kLogRegistro71 = "Inconsistência Registro71.txt";

namespace {

// The five developer settings of record 88-SF, with what a user calls them.
struct Desenvolvedor {
    const char *coluna, *nome;
};
constexpr Desenvolvedor kDesenvolvedor[] = {
    {"SINTEGRA_DESENVOLVEDOR_NOME", "o nome da empresa desenvolvedora"},
    {"SINTEGRA_DESENVOLVEDOR_CNPJ", "o CNPJ da empresa desenvolvedora"},
    {"SINTEGRA_DESENVOLVEDOR_CPF", "o CPF do técnico responsável"},
    {"SINTEGRA_DESENVOLVEDOR_FONE", "o telefone da empresa desenvolvedora"},
    {"SINTEGRA_DESENVOLVEDOR_EMAIL", "o e-mail de suporte"},
};

std::string total(int n) {
    std::string s = std::to_string(n);
    return std::string(s.size() < 8 ? 8 - s.size() : 0, '0') + s;
}

std::string ajusta14(const std::string &texto) {
    const std::string s = common::TextoDeCampo(texto);
    return s.size() >= 14 ? s.substr(0, 14) : s + std::string(14 - s.size(), ' ');
}

} // namespace

// One record of the run: its query, its field table and the lines written.
struct TF_ExportacaoSintegra::Execucao {
    struct Registro {
        const char *codigo;
        const sintegra::Tabela *tabela;
        std::unique_ptr<db::Query> q;
        int linhas = 0;
    };

    TF_ExportacaoSintegra &f;
    ArquivoDeclaracao &arquivo;
    bool grf = false;
    std::string entrada, saida, uf;
    std::optional<db::DateTime> dataBase;
    int natureza = 3, finalidade = 1;

    Registro abre(const char *codigo, const char *sql, const sintegra::Tabela &tabela,
                  bool grfRestringe = false) {
        Registro r{codigo, &tabela, std::make_unique<db::Query>()};
        db::Query &q = *r.q;
        q.setSql(sql);
        DefineParametro(q, "codigo_empresa", f.v_empresa);
        DefineParametro(q, "data_inicial", db::Value(f.v_data_inicial));
        DefineParametro(q, "data_final", db::Value(f.v_data_final));
        DefineParametro(q, "entrada", entrada);
        DefineParametro(q, "saida", saida);
        DefineParametro(q, "uf", uf);
        // The restricting records take 1 in GRF mode, the excluded ones 1 outside it.
        DefineParametro(q, "registro_88_grf", grfRestringe == grf ? 1 : 0);
        DefineParametro(q, "data_base", dataBase ? db::Value(*dataBase) : db::Value());
        DefineParametro(q, "registro_74", f.inventario_);
        DefineParametro(q, "ident_natureza", natureza);
        DefineParametro(q, "FINALIDADE", finalidade);
        q.open();
        return r;
    }

    std::string linhaDe(Registro &r) {
        const std::string l = sintegra::Linha(*r.q, *r.tabela, r.codigo);
        const std::string bytes = common::Utf8ParaWindows1252(l);
        if (static_cast<int>(bytes.size()) != sintegra::kTamanhoLinha)
            throw db::Error("Registro " + std::string(r.codigo) + ": a linha tem " +
                            std::to_string(bytes.size()) + " caracteres em vez de 126.");
        return l;
    }

    // Every row of the record's query as one line.
    void escreve(Registro &r, const std::function<void(const std::string &)> &depois = {}) {
        for (r.q->first(); !r.q->eof(); r.q->next()) {
            const std::string l = linhaDe(r);
            arquivo.escreveLinha(l);
            ++r.linhas;
            if (depois)
                depois(l);
        }
    }

    // A record opened when its lines are due, written and closed.
    int escreveAgora(const char *codigo, const char *sql, const sintegra::Tabela &tabela) {
        Registro r = abre(codigo, sql, tabela);
        escreve(r);
        return r.linhas;
    }
};

TF_ExportacaoSintegra::TF_ExportacaoSintegra(QWidget *AOwner)
    : TF_Print_Form5(AOwner, "F_ExportacaoSintegra") {
    setCaption("Sintegra");
    B_Visualiza->setCaption("&Gerar Arquivo");
    B_Visualiza->setHint("Gera o arquivo");
    B_Visualiza->setFixedWidth(110);
    B_Imprime->hide();
    b_Inconsistencia = Barra.botao("b_Inconsistencia", "&Inconsistência", "");
    b_Inconsistencia->setAutoRaise(true);
    b_Inconsistencia->setFixedWidth(110);
    b_Inconsistencia->onClick = [this] { b_InconsistenciaClick(); };
    MontaOpcoes();
    resize(620, 420);
    created();
}

TF_ExportacaoSintegra::~TF_ExportacaoSintegra() = default;

void TF_ExportacaoSintegra::MontaOpcoes() {
    auto *v = new QVBoxLayout(Corpo);
    Label1 = new ui::Label(Corpo, "Label1", "UF");
    Edit1 = new ui::Edit(Corpo, "Edit1");
    Edit1->setFixedWidth(40);
    Edit1->setMaxLength(2);
    Edit1->onChange = [this] {
        const QString t = Edit1->text();
        if (t != t.toUpper()) {
            const int p = Edit1->cursorPosition();
            Edit1->setText(t.toUpper());
            Edit1->setCursorPosition(p);
        }
    };
    CheckBox1 = new ui::CheckBox(Corpo, "CheckBox1", "Tipo 54, 75");
    CheckBox2 = new ui::CheckBox(Corpo, "CheckBox2", "Tipo 74");
    CheckBox2->onClick = [this] { CheckBox2Click(); };
    Label7 = new ui::Label(Corpo, "Label7", "Data Base");
    Edit_Data_Base = new ui::Edit(Corpo, "Edit_Data_Base");
    Edit_Data_Base->setInputMask("99/99/9999;_");
    Edit_Data_Base->setFixedWidth(100);
    CheckBox3 = new ui::CheckBox(Corpo, "CheckBox3", "Tipo 88 GRF");
    CheckBox3->onClick = [this] { CheckBox3Click(); };
    v->addWidget(framework::LinhaDeControles(
        Corpo, {Label1, Edit1, CheckBox1, CheckBox2, Label7, Edit_Data_Base}));
    v->addWidget(framework::LinhaDeControles(Corpo, {CheckBox3}));
    Label7->hide();
    Edit_Data_Base->hide();

    rdgCodigoOperacao = new framework::GrupoOpcoes(
        Corpo, "rdgCodigoOperacao", "Código Operação",
        {"1 - Interestaduais - Somente Operações Sujeitas ao Regime de Substituição Tributária.",
         "2 - Interestaduais - Operações com ou sem Substituição Tributária.",
         "3 - Totalidade das Operações do Informante"},
        1);
    rdgCodigoOperacao->setItemIndex(2);
    v->addWidget(rdgCodigoOperacao);

    Label2 = new ui::Label(Corpo, "Label2", "Finalidade");
    ComboBox1 = new QComboBox(Corpo);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems({"1 - Normal", "2 - Retificação"});
    ComboBox1->setCurrentIndex(0);
    v->addWidget(framework::LinhaDeControles(Corpo, {Label2, ComboBox1}));

    tpArquivo = new framework::GrupoOpcoes(Corpo, "tpArquivo", "Gerar Arquivos",
                                           {"Entrada", "Saída", "Ambos"}, 3);
    tpArquivo->setItemIndex(2);
    v->addWidget(tpArquivo);
    v->addStretch(1);
}

void TF_ExportacaoSintegra::FormCreate() {
    TF_Print_Form5::FormCreate();
    db::Query q;
    q.setSql(sintegra::kSqlCategoriaGrf);
    q.open();
    if (!q.isEmpty()) {
        CheckBox3->show();
    } else {
        CheckBox3->setChecked(false);
        CheckBox3->hide();
    }
}

void TF_ExportacaoSintegra::FormShow() {
    TF_Print_Form5::FormShow();
    ComboBox1->setCurrentIndex(0);
    b_Inconsistencia->hide();
    CheckBox2->setChecked(false);
    CheckBox2Click();
}

void TF_ExportacaoSintegra::CheckBox2Click() {
    Label7->setVisible(CheckBox2->isChecked());
    Edit_Data_Base->setVisible(CheckBox2->isChecked());
}

void TF_ExportacaoSintegra::CheckBox3Click() {
    const bool grf = CheckBox3->isChecked();
    if (grf) {
        CheckBox2->setChecked(false);
        CheckBox1->setChecked(true);
    }
    CheckBox2->setEnabled(!grf);
    CheckBox1->setEnabled(!grf);
    tpArquivo->setItemIndex(0);
    tpArquivo->setEnabled(!grf);
    CheckBox2Click();
}

std::string TF_ExportacaoSintegra::PastaArquivo() const {
    return std::filesystem::path(v_arquivo).parent_path().string();
}

void TF_ExportacaoSintegra::b_InconsistenciaClick() {
    DiretorioSalvo = PastaArquivo();
    for (const auto &[log, registro] :
         {std::pair{kLogRegistro54, "54"}, std::pair{kLogRegistro71, "71"}}) {
        const std::filesystem::path p = std::filesystem::path(DiretorioSalvo) / log;
        if (std::filesystem::exists(p))
            framework::AbridorArquivo::abre(p.string());
        else
            ui::messageBox(std::string("Arquivo de Inconsistência do Registro") + registro +
                               " não encontrado!",
                           ui::MessageKind::Information);
    }
}

void TF_ExportacaoSintegra::RegistraInconsistencia(const std::string &log,
                                                   const std::string &texto) {
    struct Mostra {
        ui::SpeedButton *b;
        ~Mostra() { b->show(); }
    } mostra{b_Inconsistencia};
    common::TextFile arquivo((std::filesystem::path(PastaArquivo()) / log).string(),
                             common::TextFile::Modo::Acrescenta);
    arquivo.escreveLinha(texto);
    arquivo.fecha();
}

void TF_ExportacaoSintegra::ConfereDesenvolvedor() {
    for (const Desenvolvedor &d : kDesenvolvedor) {
        if (!common::AllTrim(common::ValorConfiguracao(d.coluna).toString()).empty())
            continue;
        ui::messageBox(std::string("Para gerar o registro 88-SF do Sintegra é necessário "
                                   "informar ") +
                           d.nome + " na configuração do sistema (KORVA.CONFIG_KORVA, campo " +
                           d.coluna + ")! Por favor, verifique!",
                       ui::MessageKind::Warning);
        ui::silentAbort();
    }
}

void TF_ExportacaoSintegra::B_VisualizaClick() {
    TF_Print_Form5::B_VisualizaClick();
    contador54_ = contador74_ = contador75_ = contador88_ = 0;
    inventario_ = "N";
    arquivoGerado_ = false;

    if (v_uf_empresa == "MS")
        ConfereDesenvolvedor();
    if (CheckBox2->isChecked() && !db::dates::parse(Edit_Data_Base->value())) {
        ui::messageBox("Informe uma Data Base válida para o registro 74!",
                       ui::MessageKind::Warning);
        Edit_Data_Base->setFocus();
        ui::silentAbort();
    }

    ArquivoDeclaracao arquivo(v_arquivo, ArquivoDeclaracao::UltimaLinha::SemQuebra);
    EscreveArquivo(arquivo);
    arquivo.conclui();
    arquivoGerado_ = true;
    ui::messageBox("Processamento Concluído!", ui::MessageKind::Information);
}

void TF_ExportacaoSintegra::EscreveArquivo(ArquivoDeclaracao &arquivo) {
    Execucao e{*this, arquivo};
    e.grf = CheckBox3->isChecked();
    const int direcao = tpArquivo->itemIndex();
    e.entrada = direcao == 1 ? "N" : "S";
    e.saida = direcao == 0 ? "N" : "S";
    e.uf = common::AllTrim(Edit1->value());
    e.dataBase = db::dates::parse(Edit_Data_Base->value());
    e.natureza = rdgCodigoOperacao->itemIndex() + 1;
    e.finalidade = ComboBox1->currentIndex() == 0 ? 1 : 2;
    const bool tipo5475 = CheckBox1->isChecked();
    const bool tipo74 = CheckBox2->isChecked();
    using Registro = Execucao::Registro;

    // Every record query is open before the first line, in the file's order.
    Registro r10 = e.abre("10", sintegra::kSqlRegistro10, sintegra::kRegistro10);
    Registro r11 = e.abre("11", sintegra::kSqlRegistro11, sintegra::kRegistro11);
    Registro r50 = e.abre("50", sintegra::kSqlRegistro50, sintegra::kRegistro50, true);
    Registro r51 = e.abre("51", sintegra::kSqlRegistro51, sintegra::kRegistro51, true);
    Registro r53 = e.abre("53", sintegra::kSqlRegistro53, sintegra::kRegistro53);
    std::optional<Registro> r54;
    if (tipo5475)
        r54 = e.abre("54", sintegra::kSqlRegistro54, sintegra::kRegistro54, true);
    Registro r61 = e.abre("61", sintegra::kSqlRegistro61, sintegra::kRegistro61);
    Registro r70 = e.abre("70", sintegra::kSqlRegistro70, sintegra::kRegistro70);
    Registro r71 = e.abre("71", sintegra::kSqlRegistro71, sintegra::kRegistro71);
    std::optional<Registro> r74;
    if (tipo74) {
        r74 = e.abre("74", sintegra::kSqlRegistro74, sintegra::kRegistro74);
        inventario_ = r74->q->isEmpty() ? "N" : "S";
    }
    std::optional<Registro> r75;
    if (tipo5475)
        r75 = e.abre("75", sintegra::kSqlRegistro75, sintegra::kRegistro75, true);
    Registro r76 = e.abre("76", sintegra::kSqlRegistro76, sintegra::kRegistro76);
    Registro r77 = e.abre("77", sintegra::kSqlRegistro77, sintegra::kRegistro77);
    Registro r85 = e.abre("85", sintegra::kSqlRegistro85, sintegra::kRegistro85);
    // Record 86 lists the items of the export notes whose nature is not "1".
    common::LimpaClausulaIN(3);
    for (r85.q->first(); !r85.q->eof(); r85.q->next())
        if (sintegra::Formata(*r85.q, sintegra::kRegistro85[3], "85") != "1")
            common::GravaClausulaIN(3, sintegra::Formata(*r85.q, sintegra::kRegistro85[12], "85"));
    Registro r86 = e.abre("86", sintegra::kSqlRegistro86, sintegra::kRegistro86);
    Registro r8801 = e.abre("88", sintegra::kSqlRegistro8801, sintegra::kRegistro8801);
    Registro r8802 = e.abre("88", sintegra::kSqlRegistro8802, sintegra::kRegistro8802);
    Registro r88ST = e.abre("88", sintegra::kSqlRegistro88ST, sintegra::kRegistro88ST);

    for (Registro *r : {&r10, &r11, &r50, &r51, &r53})
        e.escreve(*r);
    const std::filesystem::path pasta = PastaArquivo();
    if (r54) {
        std::filesystem::remove(pasta / kLogRegistro54);
        db::Query &q = *r54->q;
        e.escreve(*r54, [&](const std::string &) {
            ++contador54_;
            auto campo = [&](int i) {
                return sintegra::Formata(q, sintegra::kRegistro54[static_cast<size_t>(i)], "54");
            };
            if (campo(5) == "0000")
                RegistraInconsistencia(kLogRegistro54,
                                       "REGISTRO: " + campo(0) + " " +
                                           "ORIGEM: " + q.fieldByName("ORIGEM").asString() + " " +
                                           "NOTA: " + campo(4) + " " + "SERIE: " + campo(3) + " " +
                                           "NATUREZA OPERAÇÃO: " + campo(5) + " " +
                                           "SITUAÇÃO TRIBUTÁRIA: " + campo(6));
        });
    }
    e.escreve(r61);
    e.escreve(r70);
    std::filesystem::remove(pasta / kLogRegistro71);
    e.escreve(r71, [&](const std::string &) {
        db::Query &q = *r71.q;
        if (q.fieldByName("SEQUENCIAL_NOTA").isNull())
            RegistraInconsistencia(
                kLogRegistro71, "CTRC SEM NOTA FISCAL(" + q.fieldByName("TIPO_MOV").asString() +
                                    ") QUE ACOBERTA A CARGA TRANSPORTADA" + " " + "NÚMERO CTRC: " +
                                    sintegra::Formata(q, sintegra::kRegistro71[8], "71"));
    });
    if (r74)
        e.escreve(*r74, [&](const std::string &) { ++contador74_; });
    if (r75)
        e.escreve(*r75, [&](const std::string &) { ++contador75_; });
    for (Registro *r : {&r76, &r77, &r85, &r86})
        e.escreve(*r);

    if (v_uf_empresa == "MS") {
        for (Registro *r : {&r8801, &r8802, &r88ST})
            e.escreve(*r);
        contador88_ += r8801.linhas + r8802.linhas + r88ST.linhas;
        // "No movement" lines for a direction the file declares nothing of.
        for (const auto &[direcao, existe, sql, tabela] :
             {std::tuple{e.entrada, sintegra::kSqlExisteEntrada, sintegra::kSqlSME,
                         &sintegra::kRegistroSME},
              std::tuple{e.saida, sintegra::kSqlExisteSaida, sintegra::kSqlSMS,
                         &sintegra::kRegistroSMS}}) {
            bool movimento = false;
            if (direcao == "S") {
                db::Query q;
                q.setSql(existe);
                DefineParametro(q, "codigo_empresa", v_empresa);
                DefineParametro(q, "data_inicial", db::Value(v_data_inicial));
                DefineParametro(q, "data_final", db::Value(v_data_final));
                q.open();
                movimento = !q.isEmpty();
            }
            if (!movimento)
                contador88_ += e.escreveAgora("88", sql, *tabela);
        }
        contador88_ += e.escreveAgora("88", sintegra::kSqlRegistro88EC, sintegra::kRegistro88EC);
        contador88_ += e.escreveAgora("88", sintegra::kSqlRegistro88SF, sintegra::kRegistro88SF);
    }
    if (e.grf) {
        Registro c = e.abre("88", sintegra::kSqlRegistro88C_GRF, sintegra::kRegistro88C);
        if (!c.q->isEmpty()) {
            e.escreve(c);
            contador88_ += c.linhas;
            contador88_ +=
                e.escreveAgora("88", sintegra::kSqlRegistro88D_GRF, sintegra::kRegistro88D);
            contador88_ +=
                e.escreveAgora("88", sintegra::kSqlRegistro88E_GRF, sintegra::kRegistro88E);
            contador88_ +=
                e.escreveAgora("88", sintegra::kSqlRegistro88T_GRF, sintegra::kRegistro88T);
        } else {
            Registro m = e.abre("88", sintegra::kSqlRegistro88M_GRF, sintegra::kRegistro88M);
            if (m.q->isEmpty())
                throw db::Error("Registro 88-M: a empresa não tem matriz no grupo do CNPJ.");
            m.q->first();
            arquivo.escreveLinha(e.linhaDe(m));
            ++contador88_;
        }
    }

    // Record 90: the totals of each record type, in two lines; the file ends without CR LF.
    db::Query q90;
    q90.setSql(sintegra::kSqlRegistro90);
    DefineParametro(q90, "codigo_empresa", v_empresa);
    q90.open();
    if (q90.isEmpty())
        throw db::Error("Registro 90: a empresa não tem matriz no grupo do CNPJ.");
    const std::string cabeca = "90" + ajusta14(q90.fieldByName("CGC").asString()) +
                               ajusta14(q90.fieldByName("INSCRICAO_ESTADUAL").asString());
    const std::pair<const char *, int> totais1[] = {
        {"50", r50.linhas}, {"51", r51.linhas}, {"53", r53.linhas}, {"54", contador54_}, {"60", 0},
        {"61", r61.linhas}, {"70", r70.linhas}, {"71", r71.linhas}, {"74", contador74_}};
    const std::pair<const char *, int> totais2[] = {{"75", contador75_}, {"76", r76.linhas},
                                                    {"77", r77.linhas},  {"85", r85.linhas},
                                                    {"86", r86.linhas},  {"88", contador88_}};
    int soma = r10.linhas + r11.linhas + 2;
    std::string linha1 = cabeca, linha2 = cabeca;
    for (const auto &[tipo, n] : totais1) {
        linha1 += tipo + total(n);
        soma += n;
    }
    for (const auto &[tipo, n] : totais2) {
        linha2 += tipo + total(n);
        soma += n;
    }
    linha1 += std::string(5, ' ') + "2";
    linha2 += "99" + total(soma) + std::string(25, ' ') + "2";
    arquivo.escreveLinha(linha1);
    arquivo.escreveLinha(linha2);
}

} // namespace declaracoes
