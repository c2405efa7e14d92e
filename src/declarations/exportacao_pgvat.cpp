#include "declarations/exportacao_pgvat.h"

#include "declarations/arquivo_declaracao.h"
#include "declarations/parametros_periodo.h"
#include "declarations/pgvat_sql.h"

#include "common/inscricao_estadual.h"
#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "framework/grupo_opcoes.h"

#include "platform/db/database.h"

#include "ui/application.h"
#include "ui/dialogs.h"

#include <QVBoxLayout>

namespace declaracoes {

// The block and file counters of one run.
struct TF_ExportacaoPGVAT::Contadores {
    int bloco = 0, arquivo = 0;
};

namespace {

std::string numero(double n) {
    return db::Value(n).toString();
}

void texto(db::Query &q, const char *parametro, const std::string &valor) {
    q.paramByName(parametro).setValue(db::Value(valor));
    q.paramByName(parametro).setDataType(db::DataType::Text);
}

} // namespace

TF_ExportacaoPGVAT::TF_ExportacaoPGVAT(QWidget *AOwner, int CodigoEmpresa, int IdApuracao,
                                       db::DateTime dataInicial, db::DateTime dataFinal,
                                       const std::string &caminhoArquivo)
    : TF_Print_Form5(AOwner, "F_ExportacaoPGVAT"), Q_Registro0000(own<db::Query>("Q_Registro0000")),
      Q_Registro0001(own<db::Query>("Q_Registro0001")),
      Q_Registro0150(own<db::Query>("Q_Registro0150")),
      Q_Registro0300(own<db::Query>("Q_Registro0300")),
      Q_Registro5001(own<db::Query>("Q_Registro5001")),
      Q_Registro5200(own<db::Query>("Q_Registro5200")),
      Q_Registro5220(own<db::Query>("Q_Registro5220")),
      Q_Registro5400(own<db::Query>("Q_Registro5400")),
      Q_Registro5440(own<db::Query>("Q_Registro5440")),
      Q_Registro5800(own<db::Query>("Q_Registro5800")),
      Q_Registro9001(own<db::Query>("Q_Registro9001")),
      Q_Registro9900(own<db::Query>("Q_Registro9900")),
      Q_Inscricao_0150(own<db::Query>("Q_Inscricao_0150")),
      Q_Inscricao(own<db::Query>("Q_Inscricao")) {
    setCaption("PGVAT Versão 1.0.0.2");
    B_Visualiza->hide();
    B_Imprime->setCaption("&Gerar Arquivo");
    B_Imprime->setFixedWidth(110);
    auto *v = new QVBoxLayout(Corpo);
    cxRadioGroup1 = new framework::GrupoOpcoes(
        Corpo, "cxRadioGroup1", "Finalidade do Arquivo",
        {"Remessa do Arquivo Original", "Remessa do Arquivo Substituto"}, 1);
    cxRadioGroup1->setItemIndex(0);
    v->addWidget(cxRadioGroup1);
    v->addStretch();
    for (const auto &[q, sql] : {std::pair{&Q_Registro0000, kSqlPgvatRegistro0000},
                                 {&Q_Registro0001, kSqlPgvatRegistro0001},
                                 {&Q_Registro0150, kSqlPgvatRegistro0150},
                                 {&Q_Registro0300, kSqlPgvatRegistro0300},
                                 {&Q_Registro5001, kSqlPgvatRegistro5001},
                                 {&Q_Registro5200, kSqlPgvatRegistro5200},
                                 {&Q_Registro5220, kSqlPgvatRegistro5220},
                                 {&Q_Registro5400, kSqlPgvatRegistro5400},
                                 {&Q_Registro5440, kSqlPgvatRegistro5440},
                                 {&Q_Registro5800, kSqlPgvatRegistro5800},
                                 {&Q_Registro9001, kSqlPgvatRegistro9001},
                                 {&Q_Registro9900, kSqlPgvatRegistro9900},
                                 {&Q_Inscricao_0150, kSqlPgvatInscricao0150},
                                 {&Q_Inscricao, kSqlPgvatInscricao}})
        q->setSql(sql);
    MontaRelatorio();
    resize(420, 170);
    created();
    v_CodigoEmpresa = CodigoEmpresa;
    v_idApuracaoIcms = IdApuracao;
    v_DataInicial = dataInicial;
    v_DataFinal = dataFinal;
    v_caminhoArquivo = common::AllTrim(caminhoArquivo);
}

TF_ExportacaoPGVAT::~TF_ExportacaoPGVAT() = default;

void TF_ExportacaoPGVAT::IncluirClausulaIN(int chave, const std::string &caracter, double numero) {
    common::IncluirClausulaIN(chave, caracter, numero);
}

void TF_ExportacaoPGVAT::Periodo(db::Query &q) {
    q.close();
    DefineEmpresaPeriodo(q, v_CodigoEmpresa, v_DataInicial, v_DataFinal);
}

// A counted line: the block, the file and the register's own count.
void TF_ExportacaoPGVAT::Escreve(db::Query &q, int campos, double &registro, Contadores &c,
                                 common::TextFile &arquivo) {
    common::GravaLinhaRegistro(q, campos, "|", arquivo, 0);
    ++c.bloco;
    ++c.arquivo;
    ++registro;
}

void TF_ExportacaoPGVAT::Composta(const std::string &linha, Contadores &c,
                                  common::TextFile &arquivo) {
    arquivo.escreveLinha(linha);
    ++c.arquivo;
}

// Each participant's registration is chosen (and checked when the configuration asks for it),
// then its work-table row is inserted; the table is emptied and filled in one transaction.
void TF_ExportacaoPGVAT::Participantes() {
    db::Query &q = Q_Inscricao_0150;
    db::Database &banco = q.database();
    const bool propria = !banco.inTransaction();
    if (propria)
        banco.startTransaction();
    try {
        db::Query apaga;
        apaga.setSql(kSqlPgvatDeleteTable0150);
        apaga.execSql();
        v_inscricao_estadual.clear();
        Periodo(q);
        q.open();
        db::Query inclui;
        inclui.setSql(kSqlPgvatIncluirInscricao0150);
        for (; !q.eof(); q.next()) {
            v_inscricao_estadual = common::DecideInscricaoEstadual(
                {q.fieldByName("TIPO").asString(), q.fieldByName("ORIGEM").asString(),
                 q.fieldByName("UF").asString(), q.fieldByName("IE").asString(),
                 q.fieldByName("ID_ENTIDADE").value()});
            texto(inclui, "INSCRICAO_ESTADUAL_DEST", v_inscricao_estadual);
            for (const auto &[parametro, coluna] : {std::pair{"TIPO_DEST", "TIPO"},
                                                    {"ID_ENTIDADE_DEST", "COD_PART"},
                                                    {"NOME_DEST", "NOME"},
                                                    {"CODIGO_PAIS_DEST", "COD_PAIS"},
                                                    {"CNPJ_DEST", "CNPJ"},
                                                    {"CPF_DEST", "CPF"},
                                                    {"CODIGO_MUNICIPIO_DEST", "COD_MUN"},
                                                    {"SUFRAMA_DEST", "SUFRAMA"},
                                                    {"LOGRADOURO_DEST", "END_"},
                                                    {"NUMERO_DEST", "NUM"},
                                                    {"BAIRRO_DEST", "BAIRRO"},
                                                    {"CODIGO_CLIENTE", "CODIGO_CLIENTE"},
                                                    {"UF_DEST", "UF"},
                                                    {"CEP", "CEP_DEST"},
                                                    {"FONE", "FONE"}})
                texto(inclui, parametro, q.fieldByName(coluna).asString());
            inclui.execSql();
        }
        q.close();
        if (propria)
            banco.commit();
    } catch (...) {
        q.close();
        if (propria && banco.inTransaction())
            banco.rollback();
        throw;
    }
}

void TF_ExportacaoPGVAT::Gera(common::TextFile &arquivo) {
    Contadores c;
    for (double *r : {&v_Registro0000, &v_Registro0001, &v_Registro0150, &v_Registro0300,
                      &v_Registro5001, &v_Registro5200, &v_Registro5220, &v_Registro5400,
                      &v_Registro5440, &v_Registro5800, &v_Registro9001, &v_Registro9900})
        *r = 0;
    common::LimpaClausulaIN(2);
    common::LimpaClausulaIN(7);

    // Block 0.
    Q_Registro0000.close();
    Q_Registro0000.paramByName("id_apuracao_icms").setAsInteger(v_idApuracaoIcms);
    Q_Registro0000.paramByName("codigo_finalidade").setAsInteger(cxRadioGroup1->itemIndex() + 1);
    Q_Registro0000.open();
    if (!Q_Registro0000.isEmpty())
        Escreve(Q_Registro0000, 8, v_Registro0000, c, arquivo);
    IncluirClausulaIN(2, "0000", v_Registro0000);
    Q_Registro0001.close();
    Q_Registro0001.open();
    Escreve(Q_Registro0001, 2, v_Registro0001, c, arquivo);
    IncluirClausulaIN(2, "0001", v_Registro0001);
    Participantes();
    Q_Registro0150.close();
    for (Q_Registro0150.open(); !Q_Registro0150.eof(); Q_Registro0150.next())
        Escreve(Q_Registro0150, 14, v_Registro0150, c, arquivo);
    IncluirClausulaIN(2, "0150", v_Registro0150);
    Periodo(Q_Registro0300);
    for (Q_Registro0300.open(); !Q_Registro0300.eof(); Q_Registro0300.next())
        Escreve(Q_Registro0300, 5, v_Registro0300, c, arquivo);
    IncluirClausulaIN(2, "0300", v_Registro0300);
    // Every block's closing line counts itself.
    Composta("0990|" + std::to_string(c.bloco + 1), c, arquivo);
    IncluirClausulaIN(2, "0990", 1);
    for (db::Query *q : {&Q_Registro0000, &Q_Registro0001, &Q_Registro0150, &Q_Registro0300})
        q->close();

    // Block 5.
    Periodo(Q_Registro5200);
    Q_Registro5200.open();
    Periodo(Q_Registro5400);
    Q_Registro5400.open();
    Q_Registro5001.close();
    Q_Registro5001.paramByName("tem_movimento")
        .setAsInteger(Q_Registro5200.isEmpty() && Q_Registro5400.isEmpty() ? 0 : 1);
    Q_Registro5001.open();
    c.bloco = 0;
    Escreve(Q_Registro5001, 2, v_Registro5001, c, arquivo);
    IncluirClausulaIN(2, "5001", v_Registro5001);
    // The items of every document come from one query in the documents' own order: each
    // document's lines are the run of rows that carry its key.
    auto documentos = [&](db::Query &nota, int camposNota, double &registroNota, db::Query &itens,
                          int camposItem, double &registroItem) {
        Periodo(itens);
        itens.open();
        for (; !nota.eof(); nota.next()) {
            Escreve(nota, camposNota, registroNota, c, arquivo);
            const db::Value id = nota.fieldByName("ID_NOTA_FISCAL").value();
            for (; !itens.eof() && itens.fieldByName("ID_NOTA_FISCAL").value() == id; itens.next())
                Escreve(itens, camposItem, registroItem, c, arquivo);
        }
        nota.close();
        itens.close();
    };
    documentos(Q_Registro5200, 12, v_Registro5200, Q_Registro5220, 7, v_Registro5220);
    IncluirClausulaIN(2, "5200", v_Registro5200);
    IncluirClausulaIN(2, "5220", v_Registro5220);
    documentos(Q_Registro5400, 11, v_Registro5400, Q_Registro5440, 8, v_Registro5440);
    IncluirClausulaIN(2, "5400", v_Registro5400);
    IncluirClausulaIN(2, "5440", v_Registro5440);
    Q_Registro5800.close();
    Q_Registro5800.paramByName("codigo_empresa").setAsInteger(v_CodigoEmpresa);
    Q_Registro5800.paramByName("id_apuracao").setAsInteger(v_idApuracaoIcms);
    for (Q_Registro5800.open(); !Q_Registro5800.eof(); Q_Registro5800.next())
        Escreve(Q_Registro5800, 3, v_Registro5800, c, arquivo);
    Q_Registro5800.close();
    IncluirClausulaIN(2, "5800", v_Registro5800);
    Composta("5990|" + std::to_string(c.bloco + 1), c, arquivo);
    IncluirClausulaIN(2, "5990", 1);

    // Block 9.
    c.bloco = 0;
    Q_Registro9001.close();
    Q_Registro9001.paramByName("tem_movimento").setAsInteger(1);
    Q_Registro9001.open();
    Escreve(Q_Registro9001, 2, v_Registro9001, c, arquivo);
    Q_Registro9001.close();
    IncluirClausulaIN(2, "9001", v_Registro9001);
    Q_Registro9900.close();
    for (Q_Registro9900.open(); !Q_Registro9900.eof(); Q_Registro9900.next())
        Escreve(Q_Registro9900, 3, v_Registro9900, c, arquivo);
    Q_Registro9900.close();
    for (const std::string &l : {"9900|9900|" + numero(v_Registro9900 + 3),
                                 std::string("9900|9990|1"), std::string("9900|9999|1")}) {
        Composta(l, c, arquivo);
        ++c.bloco;
    }
    Composta("9990|" + std::to_string(c.bloco + 1), c, arquivo);
    Composta("9999|" + std::to_string(c.arquivo + 1), c, arquivo);
}

void TF_ExportacaoPGVAT::B_ImprimeClick() {
    TF_Print_Form5::B_ImprimeClick();
    arquivoGerado_ = false;
    // A company whose postal code or city is not found gets no file without its opening line.
    Q_Registro0000.close();
    Q_Registro0000.paramByName("id_apuracao_icms").setAsInteger(v_idApuracaoIcms);
    Q_Registro0000.paramByName("codigo_finalidade").setAsInteger(1);
    Q_Registro0000.open();
    const bool semAbertura = Q_Registro0000.isEmpty();
    Q_Registro0000.close();
    if (semAbertura) {
        ui::messageBox("O CEP ou a cidade da empresa " + std::to_string(v_CodigoEmpresa) +
                           " não está cadastrado. O arquivo PGVAT não foi gerado.",
                       ui::MessageKind::Warning);
        ui::silentAbort();
    }
    try {
        ArquivoDeclaracao arquivo(v_caminhoArquivo);
        Gera(arquivo.texto());
        arquivo.conclui();
        arquivoGerado_ = true;
        Relatorio();
    } catch (const ui::Abort &) {
        throw;
    } catch (...) {
        ui::messageBox("Erro ao tentar gerar o arquivo!", ui::MessageKind::Information);
        throw;
    }
    ui::messageBox("Processamento Concluído!", ui::MessageKind::Information);
}

void TF_ExportacaoPGVAT::Relatorio() {
    Periodo(Q_Inscricao);
    Q_Inscricao.open();
    if (!Q_Inscricao.isEmpty() &&
        ui::messageBox("O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?",
                       ui::MessageKind::Information, ui::Buttons::YesNo) == ui::ModalResult::Yes)
        Preview(RB_Inscricao);
    Q_Inscricao.close();
}

// A4 portrait, 6.35 mm margins; a group per section title with its captions and its count.
void TF_ExportacaoPGVAT::MontaRelatorio() {
    RB_Inscricao.setDataset(&Q_Inscricao);
    RB_Inscricao.setMargins(6.35, 6.35, 6.35, 6.35);
    const double w = RB_Inscricao.bandWidth();
    report::Group &g = RB_Inscricao.addGroup("RELATORIO");
    report::Band &cabecalho = g.header(48);
    cabecalho.field(0, 0, w, 18, "RELATORIO").bold().size(10).right();
    cabecalho.line(0, 20, w);
    cabecalho.field(0, 26, 90, 16, "COLUNA_CODIGO").bold().size(8);
    cabecalho.field(95, 26, 330, 16, "COLUNA_NOME").bold().size(8);
    cabecalho.field(430, 26, 200, 16, "COLUNA_DETALHE").bold().size(8);
    cabecalho.field(640, 26, 60, 16, "COLUNA_UF").bold().size(8);
    report::Band &detalhe = RB_Inscricao.detail(17);
    detalhe.field(0, 0, 90, 16, "CODIGO").size(8);
    detalhe.field(95, 0, 330, 16, "NOME").size(8);
    detalhe.field(430, 0, 200, 16, "RG_INSCRICAO").size(8);
    detalhe.field(640, 0, 60, 16, "UF").size(8);
    report::Band &rodape = g.footer(30);
    rodape.line(0, 2, w);
    rodape.label(0, 6, 300, 16, "Número de inconsistências encontradas: ").size(8);
    rodape.sum(300, 6, 100, 16, "CONTADOR").size(8);
}

} // namespace declaracoes
