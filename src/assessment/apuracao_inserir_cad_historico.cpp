#include "assessment/apuracao_inserir_cad_historico.h"

#include "assessment/apuracao_cad_historico.h"
#include "assessment/apuracao_icms_ipi.h"
#include "assessment/apuracao_inserir_documentos.h"
#include "assessment/lancamentos_comum.h"

#include "common/controles.h"
#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "framework/pesquisa_global5.h"
#include "platform/db/datetime.h"
#include "platform/db/numtext.h"
#include "ui/application.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace apuracao {

TF_ApuracaoICMSInserirCadHistorico *F_ApuracaoICMSInserirCadHistorico = nullptr;
TF_ApuracaoICMSInserirInfoAdicional *F_ApuracaoICMSInserirInfoAdicional = nullptr;

using lancamentos::editando;
using lancamentos::gravaJa;
using lancamentos::pintaHabilitado;
using lancamentos::reabre;

namespace {

const char *const kCamposHistorico = R"(SELECT H.ID_HISTORICO_ICMS ID_HISTORICO,
       H.DESCRICAO "Descrição",
       TO_CHAR(H.CODIGO_SUBITEM, 'FM990.00') "Código SubItem",
       H.DESCRICAO_FUNDAMENTACAO_LEGAL "Descrição Fundamentação Legal",
       H.CODIGO_AJUSTE,
       H.EFD_GIA,
       H.DIEF,
       NVL(H.EXTRA_APURACAO, 0) EXTRA_APURACAO
  FROM KORVA_FIS.HISTORICO_ICMS H
 WHERE H.ID_HISTORICO_ICMS = :ID_HISTORICO
)";

const char *const kSqlHistoricoIPI = R"(SELECT H.ID_HISTORICO_IPI ID_HISTORICO,
       H.DESCRICAO "Descrição",
       H.CODIGO_SUBITEM "Código SubItem",
       H.DESCRICAO_FUNDAMENTACAO_LEGAL "Descrição Fundamentação Legal"
  FROM KORVA_FIS.HISTORICO_IPI H
 WHERE H.ID_HISTORICO_IPI = :ID_HISTORICO
   AND H.TIPO = :TIPO
   AND H.ESTORNO = :ESTORNO)";

const char *const kConsultaICMS = R"(SELECT H.ID_HISTORICO_ICMS "Código",
       H.DESCRICAO "Descrição",
       H.DESCRICAO_FUNDAMENTACAO_LEGAL "Descrição Fundamentação Legal",
       TO_CHAR(H.CODIGO_SUBITEM, 'FM990.00') "Código SubItem"
  FROM KORVA_FIS.HISTORICO_ICMS H
 WHERE )";

const char *const kConsultaIPI = R"(SELECT H.ID_HISTORICO_IPI "Código",
       H.DESCRICAO "Descrição",
       H.DESCRICAO_FUNDAMENTACAO_LEGAL "Descrição Fundamentação Legal",
       H.CODIGO_SUBITEM "Código SubItem"
  FROM KORVA_FIS.HISTORICO_IPI H
 WHERE )";

const char *const kSqlQ_Ressarcimento = R"(SELECT R.*
  FROM KORVA_FIS.RESSARCIMENTO R
 WHERE R.ID_APURACAO_ICMS_ITEM = :ID_APURACAO_ICMS_ITEM)";

const char *const kSqlInsRessarcimento = R"(INSERT INTO KORVA_FIS.RESSARCIMENTO
      (ID_RESSARCIMENTO, ID_APURACAO_ICMS_ITEM, TIPO_TABELA, IE, NOTA_FISCAL, DATA_INICIAL,
       DATA_FINAL, CODIGO_AUTORIZACAO, VALOR)
VALUES (:ID_RESSARCIMENTO, :ID_APURACAO_ICMS_ITEM, :TIPO_TABELA, :IE, :NOTA_FISCAL, :DATA_INICIAL,
        :DATA_FINAL, :CODIGO_AUTORIZACAO, :VALOR))";

const char *const kSqlModRessarcimento = R"(UPDATE KORVA_FIS.RESSARCIMENTO
   SET IE = :IE,
       NOTA_FISCAL = :NOTA_FISCAL,
       DATA_INICIAL = :DATA_INICIAL,
       DATA_FINAL = :DATA_FINAL,
       VALOR = :VALOR,
       CODIGO_AUTORIZACAO = :CODIGO_AUTORIZACAO
 WHERE ID_RESSARCIMENTO = :OLD_ID_RESSARCIMENTO)";

const char *const kSqlDelRessarcimento =
    "DELETE FROM KORVA_FIS.RESSARCIMENTO WHERE ID_RESSARCIMENTO = :OLD_ID_RESSARCIMENTO";

const char *const kSqlQ_Adicional = R"(SELECT A.*
  FROM KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS A
 WHERE A.ID_APURACAO_ICMS_ITEM = :ID_APURACAO_ICMS_ITEM)";

const char *const kSqlInsAdicional = R"(INSERT INTO KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS
      (ID_HIST_ICMS_ADICIONAIS, ID_APURACAO_ICMS_ITEM, DOCUMENTO_ARRECADACAO, NUMERO_PROCESSO,
       ORIGEM_PROCESSO, DESCRICAO, DESCRICAO_COMPLEMENTAR)
VALUES (:ID_HIST_ICMS_ADICIONAIS, :ID_APURACAO_ICMS_ITEM, :DOCUMENTO_ARRECADACAO,
        :NUMERO_PROCESSO, :ORIGEM_PROCESSO, :DESCRICAO, :DESCRICAO_COMPLEMENTAR))";

const char *const kSqlModAdicional = R"(UPDATE KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS
   SET DOCUMENTO_ARRECADACAO = :DOCUMENTO_ARRECADACAO,
       NUMERO_PROCESSO = :NUMERO_PROCESSO,
       ORIGEM_PROCESSO = :ORIGEM_PROCESSO,
       DESCRICAO = :DESCRICAO,
       DESCRICAO_COMPLEMENTAR = :DESCRICAO_COMPLEMENTAR
 WHERE ID_HIST_ICMS_ADICIONAIS = :OLD_ID_HIST_ICMS_ADICIONAIS)";

const char *const kSqlDelAdicional = "DELETE FROM KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS WHERE "
                                     "ID_HIST_ICMS_ADICIONAIS = :OLD_ID_HIST_ICMS_ADICIONAIS";

const char *const kSqlQ_Documentos = R"(SELECT H.ID_HISTORICO_ICMS_DOC,
       H.ID_APURACAO_ICMS_ITEM,
       H.ID_ENTIDADE_EMITENTE,
       H.NUMERO_DOCUMENTO,
       H.TIPO,
       H.SERIE,
       H.SUBSERIE,
       H.EMISSAO,
       H.CHAVE_ACESSO,
       H.MODELO,
       E.NOME RAZAO_SOCIAL,
       M.DESCRICAO MODELO_DESCRICAO,
       (SELECT M2.CODIGO
          FROM KORVA_FIS.MODELO_DOCUMENTO_EFD M2
         WHERE M2.ID_MODELO_DOCUMENTO_EFD = H.MODELO) COD_MODELO,
       DECODE(H.TIPO, 'E', 'Entrada', 'S', 'Saída') DESC_TIPO
  FROM KORVA_FIS.HISTORICO_ICMS_DOC H
  LEFT JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = H.ID_ENTIDADE_EMITENTE
  LEFT JOIN KORVA_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = H.MODELO
 WHERE H.ID_APURACAO_ICMS_ITEM = :ID_APURACAO_ICMS_ITEM)";

const char *const kSqlInsDocumento = R"(INSERT INTO KORVA_FIS.HISTORICO_ICMS_DOC
      (ID_HISTORICO_ICMS_DOC, ID_APURACAO_ICMS_ITEM, ID_ENTIDADE_EMITENTE, NUMERO_DOCUMENTO, TIPO,
       SERIE, SUBSERIE, EMISSAO, CHAVE_ACESSO, MODELO)
VALUES (:ID_HISTORICO_ICMS_DOC, :ID_APURACAO_ICMS_ITEM, :ID_ENTIDADE_EMITENTE, :NUMERO_DOCUMENTO,
        :TIPO, :SERIE, :SUBSERIE, :EMISSAO, :CHAVE_ACESSO, :MODELO))";

const char *const kSqlModDocumento = R"(UPDATE KORVA_FIS.HISTORICO_ICMS_DOC
   SET ID_ENTIDADE_EMITENTE = :ID_ENTIDADE_EMITENTE,
       NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO,
       TIPO = :TIPO,
       SERIE = :SERIE,
       SUBSERIE = :SUBSERIE,
       EMISSAO = :EMISSAO,
       CHAVE_ACESSO = :CHAVE_ACESSO,
       MODELO = :MODELO
 WHERE ID_HISTORICO_ICMS_DOC = :OLD_ID_HISTORICO_ICMS_DOC)";

const char *const kSqlDelDocumento = "DELETE FROM KORVA_FIS.HISTORICO_ICMS_DOC WHERE "
                                     "ID_HISTORICO_ICMS_DOC = :OLD_ID_HISTORICO_ICMS_DOC";

const char *const kSqlExcluiItensDocumento =
    "DELETE FROM KORVA_FIS.HISTORICO_ICMS_DOC_ITENS WHERE ID_HISTORICO_ICMS_DOC = :ID";

const char *const kSqlQ_Origem = R"(SELECT 0 CODIGO, '0 - Sefaz' DESCRICAO FROM DUAL
UNION ALL SELECT 1, '1 - Justiça Federal' FROM DUAL
UNION ALL SELECT 2, '2 - Justiça Estadual' FROM DUAL
UNION ALL SELECT 9, '9 - Outros' FROM DUAL)";

db::DateTime hoje() {
    const QDate d = QDate::currentDate();
    return db::dates::encode(d.year(), d.month(), d.day());
}

bool contem(const std::string &texto, const char *palavra) {
    return texto.find(palavra) != std::string::npos;
}

// The refund records and the sub-items (× 100) that take them.
struct GrupoRessarcimento {
    const char *registro;
    std::initializer_list<int> subitens;
};
const GrupoRessarcimento kGruposRessarcimento[] = {
    {"Q25", {218, 219, 704, 705, 706, 707, 729, 730}},
    {"Q26", {210, 211}},
    {"Q27", {701, 702}},
    {"Q28", {220, 221, 223, 740, 741, 744, 745}},
};

void colunas(ui::DBGrid &g, std::initializer_list<const char *> visiveis) {
    for (int i = 0; i < g.columnCount(); ++i) {
        bool v = false;
        for (const char *c : visiveis)
            v = v || g.column(i).fieldName() == c;
        g.column(i).setVisible(v);
    }
}

// Creates one of the entry's small forms into its global for one action, and frees it after.
template <class Forma, class Acao>
void comForma(Forma *&global, TF_ApuracaoICMSInserirCadHistorico &dono, Acao acao) {
    auto f = std::make_unique<Forma>(dono);
    global = f.get();
    struct Limpa {
        Forma *&g;
        ~Limpa() { g = nullptr; }
    } limpa{global};
    acao(*f);
}

} // namespace

TF_ApuracaoICMSInserirCadHistorico::TF_ApuracaoICMSInserirCadHistorico(
    TF_ApuracaoICMSCadHistorico &AOwner, const std::string &Tipo, const std::string &Detalhe,
    int CodigoEmpresa, long long IdApuracao)
    : TF_DetailGrid5(&AOwner, "F_ApuracaoICMSInserirCadHistorico"), Lista(AOwner),
      Q_Historico(own<db::Query>("Q_Historico")),
      DS_Historico(own<db::DataSource>("DS_Historico", &Q_Historico)),
      Q_Ressarcimento(own<db::Query>("Q_Ressarcimento")),
      Upd_Ressarcimento(own<db::UpdateSql>("Upd_Ressarcimento")),
      DS_Ressarcimento(own<db::DataSource>("DS_Ressarcimento", &Q_Ressarcimento)),
      Q_Adicional(own<db::Query>("Q_Adicional")),
      UPD_Adicional(own<db::UpdateSql>("UPD_Adicional")),
      DS_Adicional(own<db::DataSource>("DS_Adicional", &Q_Adicional)),
      Q_Documentos(own<db::Query>("Q_Documentos")),
      UPD_Documentos(own<db::UpdateSql>("UPD_Documentos")),
      DS_Documentos(own<db::DataSource>("DS_Documentos", &Q_Documentos)) {
    setCaption("Detalhes " + Detalhe);
    vTipoApuracao = Tipo;
    vDetalhe = Detalhe;
    vCodigoEmpresa = CodigoEmpresa;
    vIdApuracao = IdApuracao;
    db::DataSource *ds = &Lista.DS_MainTable;

    // The entry.
    auto *corpo = new QVBoxLayout(Corpo);
    corpo->setContentsMargins(6, 4, 6, 4);
    auto *topo = new QGridLayout;
    lblCodigo = new ui::Label(Corpo, "lblCodigo", "Código");
    edt_Codigo = new ui::DBEdit(Corpo, "edt_Codigo");
    edt_Codigo->bind(ds, "Código");
    edt_Codigo->setCaption("Código");
    edt_Codigo->setFixedWidth(90);
    b_Historico = new ui::SpeedButton(Corpo, "b_Historico", "...");
    txt_DescricaoHistorico = new ui::DBText(Corpo, "txt_DescricaoHistorico");
    txt_DescricaoHistorico->bind(&DS_Historico, "Descrição Fundamentação Legal");
    txt_DescricaoHistorico->setStyleSheet("color: navy; font-weight: bold");
    txt_DescricaoHistorico->setWordWrap(true);
    auto *linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(edt_Codigo);
    linhaCodigo->addWidget(b_Historico);
    linhaCodigo->addWidget(txt_DescricaoHistorico, 1);
    topo->addWidget(lblCodigo, 0, 0);
    topo->addLayout(linhaCodigo, 0, 1, 1, 5);
    Label2 = new ui::Label(Corpo, "Label2", "Observação");
    memo_Observacao = new ui::DBMemo(Corpo, "memo_Observacao");
    memo_Observacao->bind(ds, "Observação");
    memo_Observacao->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_Observacao->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_Observacao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_Observacao->setFixedHeight(86);
    topo->addWidget(Label2, 1, 0, Qt::AlignTop);
    topo->addWidget(memo_Observacao, 1, 1, 1, 5);
    Label3 = new ui::Label(Corpo, "Label3", "Valor");
    edt_Valor = new ui::DBEdit(Corpo, "edt_Valor");
    edt_Valor->bind(ds, "Valor");
    edt_Valor->setCaption("Valor");
    edt_Valor->setAlignment(Qt::AlignRight);
    edt_Valor->setFixedWidth(120);
    lblCodAjuste = new ui::Label(Corpo, "lblCodAjuste", "Código Ajuste");
    edtCodAjuste = new ui::DBEdit(Corpo, "edtCodAjuste");
    edtCodAjuste->bind(ds, "CODIGO_AJUSTE");
    edtCodAjuste->setCaption("Código Ajuste");
    edtCodAjuste->setFixedWidth(110);
    edtCodAjuste->setToolTip(QString::fromUtf8(
        "Código do ajuste da apuração e dedução, conforme a tabela 5.1.1 de Códigos de Ajustes da "
        "Apuração do ICMS"));
    lblSubItem = new ui::Label(Corpo, "lblSubItem", "SubItem");
    txtSubItem = new ui::DBText(Corpo, "txtSubItem");
    txtSubItem->bind(&DS_Historico, "Código SubItem");
    txtSubItem->setMinimumWidth(60);
    topo->addWidget(Label3, 2, 0);
    topo->addWidget(edt_Valor, 2, 1);
    topo->addWidget(lblCodAjuste, 2, 2);
    topo->addWidget(edtCodAjuste, 2, 3);
    topo->addWidget(lblSubItem, 2, 4);
    topo->addWidget(txtSubItem, 2, 5);
    topo->setColumnStretch(5, 1);
    corpo->addLayout(topo);

    // The entry's details.
    PGC_Informacoes = new ui::PageControl(Corpo, "PGC_Informacoes");
    TBS_Ressarcimento = &PGC_Informacoes->addPage("TBS_Ressarcimento", "Ressarcimento");
    TBS_InfoAdicional = &PGC_Informacoes->addPage("TBS_InfoAdicional", "Informações Adicionais");
    TBS_Documentos = &PGC_Informacoes->addPage("TBS_Documentos", "Documentos");
    corpo->addWidget(PGC_Informacoes, 1);

    auto *lr = new QVBoxLayout(TBS_Ressarcimento);
    GroupBox1 = new ui::GroupBox(TBS_Ressarcimento, "GroupBox1", "Ressarcimento");
    lr->addWidget(GroupBox1);
    auto *gr = new QGridLayout(GroupBox1);
    auto editR = [&](const char *nome, const char *campo, const char *rotulo, int linha,
                     int coluna) -> ui::DBEdit * {
        ui::DBEdit *e = std::string(campo).rfind("DATA_", 0) == 0
                            ? new ui::DBDateEdit(GroupBox1, nome)
                            : new ui::DBEdit(GroupBox1, nome);
        e->bind(&DS_Ressarcimento, campo);
        auto *l = new ui::Label(GroupBox1, std::string("lbl") + nome, rotulo);
        gr->addWidget(l, linha * 2, coluna);
        gr->addWidget(e, linha * 2 + 1, coluna);
        if (std::string(nome) == "edt_IE")
            lbl_IE = l;
        return e;
    };
    edt_IE = editR("edt_IE", "IE", "I.E.", 0, 0);
    edt_NF = editR("edt_NF", "NOTA_FISCAL", "NF", 0, 1);
    edt_NF->setMaxLength(6);
    dte_Inicial =
        static_cast<ui::DBDateEdit *>(editR("dte_Inicial", "DATA_INICIAL", "Inicial", 0, 2));
    dte_Final = static_cast<ui::DBDateEdit *>(editR("dte_Final", "DATA_FINAL", "Final", 0, 3));
    edt_CodAutorizacao =
        editR("edt_CodAutorizacao", "CODIGO_AUTORIZACAO", "Código de Autorização", 1, 0);
    edt_ValorRessarcimento = editR("edt_ValorRessarcimento", "VALOR", "Valor", 1, 1);
    auto *botoes = new QHBoxLayout;
    B_Adiciona = new ui::SpeedButton(GroupBox1, "B_Adiciona", "+", "Inclui Ressarcimento");
    B_Exclui = new ui::SpeedButton(GroupBox1, "B_Exclui", "-", "Exclui Ressarcimento");
    B_GravaRessarcimento =
        new ui::SpeedButton(GroupBox1, "B_GravaRessarcimento", "Gravar", "Gravar Ressarcimento");
    botoes->addWidget(B_Adiciona);
    botoes->addWidget(B_Exclui);
    botoes->addWidget(B_GravaRessarcimento);
    botoes->addStretch();
    gr->addLayout(botoes, 3, 2, 1, 2);
    DBGrid1 = new ui::DBGrid(GroupBox1, "DBGrid1");
    DBGrid1->addColumn("IE", "I.E.", 110).setDisplayMask("999.999.999.999");
    DBGrid1->addColumn("NOTA_FISCAL", "Nota Fiscal", 80);
    DBGrid1->addColumn("DATA_INICIAL", "Data", 80);
    DBGrid1->addColumn("CODIGO_AUTORIZACAO", "Código Autorização", 120);
    DBGrid1->addColumn("VALOR", "Valor", 100).setAlignment(ui::Alignment::Right);
    DBGrid1->setDataSource(&DS_Ressarcimento);
    gr->addWidget(DBGrid1, 4, 0, 1, 3);
    auto *obs = new ui::Label(GroupBox1, "lblObsRessarcimento",
                              "Obs: SubItens com ressarcimento:\n"
                              "2.18, 2.19, 7.04, 7.05, 7.06, 7.07, 7.29, 7.30 - CR25\n"
                              "2.10, 2.11 - CR26\n"
                              "7.01, 7.02 - CR27\n"
                              "2.20, 2.21, 2.23, 7.40, 7.41, 7.44, 7.45 - CR28");
    obs->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    gr->addWidget(obs, 4, 3);

    auto grade = [](QWidget *pagina, ui::DBGrid *&g, const char *nome, db::DataSource *fonte,
                    std::initializer_list<std::pair<const char *, const char *>> cols,
                    std::array<ui::SpeedButton **, 3> bs, std::array<const char *, 3> nomes) {
        auto *l = new QVBoxLayout(pagina);
        auto *linha = new QHBoxLayout;
        const char *rotulos[] = {"Adiciona", "Altera", "Exclui"};
        for (int i = 0; i < 3; ++i) {
            *bs[static_cast<size_t>(i)] =
                new ui::SpeedButton(pagina, nomes[static_cast<size_t>(i)], rotulos[i]);
            linha->addWidget(*bs[static_cast<size_t>(i)]);
        }
        linha->addStretch();
        l->addLayout(linha);
        g = new ui::DBGrid(pagina, nome);
        for (const auto &[campo, titulo] : cols)
            g->addColumn(campo, titulo, 110);
        g->setReadOnly(true);
        g->setDataSource(fonte);
        l->addWidget(g, 1);
    };
    grade(TBS_InfoAdicional, CXG_InfoAdicional, "CXG_InfoAdicional", &DS_Adicional,
          {{"DOCUMENTO_ARRECADACAO", "Documento Arrecadação"},
           {"NUMERO_PROCESSO", "Número Processo"},
           {"ORIGEM_PROCESSO", "Origem Processo"},
           {"DESCRICAO", "Descrição"}},
          {&B_AddInfo, &B_AlteraInfo, &B_ExcluiInfo},
          {"B_AddInfo", "B_AlteraInfo", "B_ExcluiInfo"});
    grade(TBS_Documentos, CXG_Documentos, "CXG_Documentos", &DS_Documentos,
          {{"NUMERO_DOCUMENTO", "Documento"},
           {"DESC_TIPO", "Tipo"},
           {"COD_MODELO", "Modelo"},
           {"SERIE", "Série"},
           {"EMISSAO", "Emissão"},
           {"ID_ENTIDADE_EMITENTE", "Emitente"},
           {"RAZAO_SOCIAL", "Razão Social"}},
          {&B_AddDoc, &B_AlteraDoc, &B_RemoveDoc}, {"B_AddDoc", "B_AlteraDoc", "B_RemoveDoc"});

    // Datasets.
    Q_Ressarcimento.setSql(kSqlQ_Ressarcimento);
    Upd_Ressarcimento.insertSql().setText(kSqlInsRessarcimento);
    Upd_Ressarcimento.modifySql().setText(kSqlModRessarcimento);
    Upd_Ressarcimento.deleteSql().setText(kSqlDelRessarcimento);
    Q_Ressarcimento.setCachedUpdates(true);
    Q_Ressarcimento.setUpdateObject(&Upd_Ressarcimento);
    Q_Ressarcimento.afterOpen = [this](db::Query &) { Q_RessarcimentoAfterOpen(); };
    Q_Ressarcimento.afterInsert = [this](db::Query &) { Q_RessarcimentoAfterInsert(); };
    Q_Ressarcimento.beforePost = [this](db::Query &) { Q_RessarcimentoBeforePost(); };
    Q_Adicional.setSql(kSqlQ_Adicional);
    UPD_Adicional.insertSql().setText(kSqlInsAdicional);
    UPD_Adicional.modifySql().setText(kSqlModAdicional);
    UPD_Adicional.deleteSql().setText(kSqlDelAdicional);
    Q_Adicional.setCachedUpdates(true);
    Q_Adicional.setUpdateObject(&UPD_Adicional);
    Q_Adicional.afterInsert = [this](db::Query &) { Q_AdicionalAfterInsert(); };
    Q_Documentos.setSql(kSqlQ_Documentos);
    UPD_Documentos.insertSql().setText(kSqlInsDocumento);
    UPD_Documentos.modifySql().setText(kSqlModDocumento);
    UPD_Documentos.deleteSql().setText(kSqlDelDocumento);
    Q_Documentos.setCachedUpdates(true);
    Q_Documentos.setUpdateObject(&UPD_Documentos);
    Q_Documentos.beforeOpen = [this](db::Query &) { Q_DocumentosBeforeOpen(); };
    Q_Documentos.afterInsert = [this](db::Query &) { Q_DocumentosAfterInsert(); };
    Q_Documentos.beforePost = [this](db::Query &) { Q_DocumentosBeforePost(); };

    // Handlers.
    edt_Codigo->onExit = [this] { edt_CodigoExit(); };
    edt_Valor->onEnter = [this] { edt_ValorEnter(); };
    edtCodAjuste->onEnter = [this] { edt_ValorEnter(); };
    b_Historico->onClick = [this] { b_HistoricoClick(); };
    B_Adiciona->onClick = [this] { B_AdicionaClick(); };
    B_Exclui->onClick = [this] { B_ExcluiClick(); };
    B_GravaRessarcimento->onClick = [this] { B_GravaRessarcimentoClick(); };
    B_AddInfo->onClick = [this] { B_AddInfoClick(); };
    B_AlteraInfo->onClick = [this] { B_AlteraInfoClick(); };
    B_ExcluiInfo->onClick = [this] { B_ExcluiInfoClick(); };
    CXG_InfoAdicional->onDblClick = [this] { B_AlteraInfoClick(); };
    B_AddDoc->onClick = [this] { B_AddDocClick(); };
    B_AlteraDoc->onClick = [this] { B_AlteraDocClick(); };
    B_RemoveDoc->onClick = [this] { B_RemoveDocClick(); };
    CXG_Documentos->onDblClick = [this] { B_AlteraDocClick(); };
    onKeyDown = [this](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && activeControl() == edt_Codigo) {
            key = 0;
            if (b_Historico->isEnabled())
                b_Historico->click();
        }
    };

    // Creation: the lookup and the search by kind and group.
    Q_Historico.close();
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblCodAjuste, edtCodAjuste, lblSubItem, txtSubItem})
        w->setVisible(false);
    const bool ipi = contem(vTipoApuracao, "IPI") && !contem(vTipoApuracao, "ICMS") &&
                     !contem(vTipoApuracao, "FEEF");
    if (ipi) {
        SQLHistorico = kSqlHistoricoIPI;
    } else {
        std::string cond = R"(   AND H.TIPO = :TIPO
   AND H.ESTORNO = :ESTORNO
)";
        if (contem(vTipoApuracao, "ICMS") &&
            contem(vDetalhe, "Valores recolhidos ou a recolher extra-apuração"))
            cond += "   AND H.TIPO IN ('D', 'E')\n   AND H.EFD_GIA = 1\n"
                    "   AND NVL(H.EXTRA_APURACAO,0) = 1";
        else if (contem(vTipoApuracao, "FEEF") && !contem(vTipoApuracao, "ICMS"))
            cond = R"(   AND (H.TIPO = :TIPO OR H.TIPO = 'E')
   AND H.ESTORNO = :ESTORNO
   AND H.EFD_GIA = 1)";
        else
            cond += "   AND H.EFD_GIA = 1";
        SQLHistorico = std::string(kCamposHistorico) + cond;
        for (QWidget *w :
             std::initializer_list<QWidget *>{lblCodAjuste, edtCodAjuste, lblSubItem, txtSubItem})
            w->setVisible(true);
    }
    Q_Historico.setSql(SQLHistorico);

    struct Grupo {
        const char *texto, *condicao, *tipo;
        int estorno;
    };
    if (!ipi) {
        const Grupo grupos[] = {
            {"Outros Débitos", "H.TIPO = 'D' AND H.ESTORNO = 0 AND H.EFD_GIA = 1", "D", 0},
            {"Valores recolhidos ou a recolher extra-apuração",
             "H.TIPO IN ('D','E') AND H.ESTORNO = 0 AND H.EFD_GIA = 1 AND H.EXTRA_APURACAO = 1",
             "D", 0},
            {"Estorno de Créditos", "H.TIPO = 'C' AND H.ESTORNO = 1 AND H.EFD_GIA = 1", "C", 1},
            {"Outros Créditos", "H.TIPO = 'C' AND H.ESTORNO = 0 AND H.EFD_GIA = 1", "C", 0},
            {"Estorno de Débitos", "H.TIPO = 'D' AND H.ESTORNO = 1 AND H.EFD_GIA = 1", "D", 1},
            {"Deduções", "H.TIPO = 'E' AND H.ESTORNO = 0 AND H.EFD_GIA = 1", "E", 0},
        };
        for (const Grupo &g : grupos)
            if (contem(vDetalhe, g.texto)) {
                SQLConsulta = std::string(kConsultaICMS) + g.condicao;
                vTipo = g.tipo;
                vEstorno = g.estorno;
                break;
            }
    } else {
        const Grupo grupos[] = {
            {"Outros Débitos", "H.TIPO = 'D' AND H.ESTORNO = 0", "D", 0},
            {"Estorno de Créditos", "H.TIPO = 'C' AND H.ESTORNO = 1", "C", 1},
            {"Outros Créditos", "H.TIPO = 'C' AND H.ESTORNO = 0", "C", 0},
            {"Estorno de Débitos", "H.TIPO = 'D' AND H.ESTORNO = 1", "D", 1},
        };
        const Grupo *escolhido = nullptr;
        for (const Grupo &g : grupos)
            if (!escolhido && contem(vDetalhe, g.texto))
                escolhido = &g;
        static const Grupo kDeducao{"", "H.TIPO = 'E' AND H.ESTORNO = 0", "E", 0};
        if (!escolhido)
            escolhido = &kDeducao;
        SQLConsulta = std::string(kConsultaIPI) + escolhido->condicao;
        vTipo = escolhido->tipo;
        vEstorno = escolhido->estorno;
    }
    DesabilitaRessarcimento();
    created();
}

TF_ApuracaoICMSInserirCadHistorico::~TF_ApuracaoICMSInserirCadHistorico() {
    for (db::Query *q : {&Q_Ressarcimento, &Q_Adicional, &Q_Documentos}) {
        q->afterOpen = q->afterInsert = q->beforePost = q->beforeOpen = nullptr;
        q->close();
    }
}

db::Field &TF_ApuracaoICMSInserirCadHistorico::Campo(const char *nome) const {
    return Lista.MainTable.fieldByName(nome);
}

long long TF_ApuracaoICMSInserirCadHistorico::IdLancamento() const {
    return Campo("ID_APURACAO_ICMS_ITEM").asInteger();
}

void TF_ApuracaoICMSInserirCadHistorico::FormCreate() {
    TF_DetailGrid5::FormCreate();
    PGC_Informacoes->setActivePage(TBS_Ressarcimento);
}

void TF_ApuracaoICMSInserirCadHistorico::FormShow() {
    memo_Observacao->setReadOnly(false);
    edt_Codigo->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{edt_Valor, edtCodAjuste})
        w->setEnabled(edt_Codigo->isEnabled());
    Grava1->setEnabled(edt_Codigo->isEnabled());
    TF_DetailGrid5::FormShow();
    // The row's code stands as it was stored; only a history chosen now brings its own.
    ajusteDoHistorico_.reset();
    edt_CodigoExit();
    ajusteDoHistorico_ =
        Q_Historico.active() && !Q_Historico.isEmpty() ? AjusteDoHistorico() : std::string();
    setActiveControl(edt_Codigo);

    if (!Icms()) {
        GroupBox1->setVisible(false);
        PGC_Informacoes->setVisible(false);
        setFixedSize(642, 245);
    } else {
        setFixedSize(699, 606);
        GroupBox1->setVisible(true);
        PGC_Informacoes->setVisible(true);
        const db::Value origem =
            common::BuscaValor("KORVA_FIS.APURACAO_ICMS_ITEM", "ORIGEM", "ID_APURACAO_ICMS_ITEM",
                               "", Campo("ID_APURACAO_ICMS_ITEM").value());
        const bool detalhes = origem.toString() != "U";
        TBS_InfoAdicional->setTabVisible(detalhes);
        TBS_Documentos->setTabVisible(detalhes);
        for (db::Query *q : {&Q_Ressarcimento, &Q_Adicional, &Q_Documentos}) {
            q->close();
            if (db::Param *p = q->params().find("ID_APURACAO_ICMS_ITEM"))
                p->setValue(Campo("ID_APURACAO_ICMS_ITEM").value());
            q->open();
        }
        if (Lista.parcial() == 1 || Campo("ID_APURACAO_ICMS_ITEM_PARCIAL").isNull()) {
            common::HabilitaControles(this, true);
            Grava1->setEnabled(true);
            pintaHabilitado(dte_Inicial, false);
            pintaHabilitado(dte_Final, false);
        } else {
            common::HabilitaControles(this, false);
            B_Sair->setEnabled(true);
            Sair1->setEnabled(true);
            Grava1->setEnabled(false);
        }
    }
    if (Campo("AUTOMATICO").asInteger() == 1) {
        common::HabilitaControles(this, false);
        B_Sair->setEnabled(true);
        Sair1->setEnabled(true);
        for (QWidget *w : std::initializer_list<QWidget *>{edt_Codigo, edt_Valor, edtCodAjuste})
            w->setEnabled(false);
        Grava1->setEnabled(false);
        memo_Observacao->setEnabled(true);
        memo_Observacao->setReadOnly(true);
    }
}

void TF_ApuracaoICMSInserirCadHistorico::FormClose(ui::CloseAction &Action) {
    TF_DetailGrid5::FormClose(Action);
    if (Action == ui::CloseAction::None)
        return;
    reabre(Lista.MainTable);
}

bool TF_ApuracaoICMSInserirCadHistorico::HistoricoCadastrado() {
    const db::Field &codigo = Campo("Código");
    Q_Historico.close();
    if (codigo.isNull())
        return false;
    Q_Historico.paramByName("TIPO").setValue(db::Value(vTipo));
    Q_Historico.paramByName("ESTORNO").setValue(db::Value(static_cast<long long>(vEstorno)));
    Q_Historico.paramByName("ID_HISTORICO").setValue(db::Value(codigo.asFloat()));
    Q_Historico.open();
    return !Q_Historico.isEmpty();
}

void TF_ApuracaoICMSInserirCadHistorico::edt_CodigoExit() {
    if (edt_Codigo->value().empty() || Campo("Código").isNull()) {
        Q_Historico.close();
        return;
    }
    if (!HistoricoCadastrado()) {
        AvisaHistoricoNaoCadastrado();
        if (edt_Codigo->isVisible() && edt_Codigo->isEnabled())
            setActiveControl(edt_Codigo);
        return;
    }
    PreencheCodigoAjuste();
}

std::string TF_ApuracaoICMSInserirCadHistorico::AjusteDoHistorico() {
    const db::Field *f = Q_Historico.findField("CODIGO_AJUSTE");
    return f ? common::AllTrim(f->asString()) : std::string();
}

void TF_ApuracaoICMSInserirCadHistorico::PreencheCodigoAjuste() {
    if (!ajusteDoHistorico_)
        return;
    const std::string doHistorico = AjusteDoHistorico();
    db::Field &codigo = Campo("CODIGO_AJUSTE");
    const std::string atual = common::AllTrim(codigo.asString());
    // A code typed over the history's stays; one the last history brought follows the new one.
    const bool doAnterior = atual.empty() || atual == *ajusteDoHistorico_;
    ajusteDoHistorico_ = doHistorico;
    if (doHistorico.empty() || !doAnterior || atual == doHistorico || !edtCodAjuste->isEnabled())
        return;
    if (!editando(Lista.MainTable))
        Lista.MainTable.edit();
    codigo.setAsString(doHistorico);
}

void TF_ApuracaoICMSInserirCadHistorico::AvisaHistoricoNaoCadastrado() {
    const std::string codigo = Campo("Código").asString();
    if (codigo == historicoAvisado_)
        return;
    historicoAvisado_ = codigo;
    lancamentos::caixa("Advertência", "Histórico não cadastrado.", ui::MessageKind::Information);
}

void TF_ApuracaoICMSInserirCadHistorico::b_HistoricoClick() {
    setActiveControl(edt_Codigo);
    if (SQLConsulta.empty())
        return;
    const db::Value v =
        framework::F_PesquisaGlobal5->Open(SQLConsulta, 1, 3, 2, framework::pgWordSearch);
    if (!v.isNull()) {
        if (!editando(Lista.MainTable))
            Lista.MainTable.edit();
        Campo("Código").setValue(v);
    }
    edt_CodigoExit();
}

void TF_ApuracaoICMSInserirCadHistorico::edt_ValorEnter() {
    Lista.MainTable.setFieldDisplayFormat("Valor", "0.00;-0.00");
}

void TF_ApuracaoICMSInserirCadHistorico::GravaLancamentoAntes() {
    db::Query &m = Lista.MainTable;
    if (!editando(m))
        return;
    gravaJa(m);
    m.edit();
}

// --- refunds ----------------------------------------------------------------------------------

long long TF_ApuracaoICMSInserirCadHistorico::SubItemEscalado(const std::string &SubItem) {
    std::string t = SubItem;
    for (char &c : t)
        if (c == ',')
            c = '.';
    const std::optional<double> v = db::numbers::readPointPrefix(t);
    if (!v)
        return 0;
    // × 100, kept with four decimals: an exact integer count of ten-thousandths.
    return std::llround(*v * 1000000.0);
}

std::string TF_ApuracaoICMSInserirCadHistorico::RegistroRessarcimento(long long CodSubItem) {
    for (const GrupoRessarcimento &g : kGruposRessarcimento)
        for (int s : g.subitens)
            if (CodSubItem == static_cast<long long>(s) * 10000)
                return g.registro;
    return {};
}

void TF_ApuracaoICMSInserirCadHistorico::DesabilitaRessarcimento() {
    for (QWidget *w : std::initializer_list<QWidget *>{edt_IE, edt_NF, dte_Inicial, dte_Final,
                                                       edt_CodAutorizacao, edt_ValorRessarcimento})
        pintaHabilitado(w, false);
}

void TF_ApuracaoICMSInserirCadHistorico::MostraColunasRessarcimento(const std::string &registro) {
    if (registro == "Q25") {
        DBGrid1->column(0).setCaption("I.E.");
        colunas(*DBGrid1, {"IE", "VALOR"});
    } else if (registro == "Q26") {
        DBGrid1->column(0).setCaption("I.E.Substituído");
        colunas(*DBGrid1, {"IE", "NOTA_FISCAL", "DATA_INICIAL", "VALOR"});
    } else if (registro == "Q27") {
        DBGrid1->column(0).setCaption("I.E.Substituído");
        colunas(*DBGrid1, {"IE", "NOTA_FISCAL", "VALOR"});
    } else if (registro == "Q28") {
        colunas(*DBGrid1, {"CODIGO_AUTORIZACAO", "VALOR"});
    } else {
        colunas(*DBGrid1, {});
    }
}

void TF_ApuracaoICMSInserirCadHistorico::Q_RessarcimentoAfterOpen() {
    Q_Ressarcimento.setFieldDisplayFormat("VALOR", ",0.00");
    MostraColunasRessarcimento(Q_Ressarcimento.isEmpty()
                                   ? std::string()
                                   : Q_Ressarcimento.fieldByName("TIPO_TABELA").asString());
    B_Adiciona->setEnabled(true);
    B_Exclui->setEnabled(true);
}

void TF_ApuracaoICMSInserirCadHistorico::Q_RessarcimentoAfterInsert() {
    Q_Ressarcimento.fieldByName("ID_RESSARCIMENTO")
        .setAsFloat(common::ProximoSequencial("KORVA_FIS.SQ_RESSARCIMENTO"));
    Q_Ressarcimento.fieldByName("ID_APURACAO_ICMS_ITEM")
        .setValue(Campo("ID_APURACAO_ICMS_ITEM").value());
    if (F_ApuracaoIcmsIPI && F_ApuracaoIcmsIPI->MainTable.active() &&
        !F_ApuracaoIcmsIPI->MainTable.isEmpty()) {
        db::Query &a = F_ApuracaoIcmsIPI->MainTable;
        Q_Ressarcimento.fieldByName("DATA_INICIAL").setValue(a.fieldByName("DATA_INICIAL").value());
        Q_Ressarcimento.fieldByName("DATA_FINAL").setValue(a.fieldByName("DATA_FINAL").value());
    }
    if (editando(Lista.MainTable)) {
        // The entry is stored (and committed) before its first refund.
        try {
            Grava();
        } catch (...) {
            Q_Ressarcimento.cancel();
            throw;
        }
        Altera();
    }
}

void TF_ApuracaoICMSInserirCadHistorico::Q_RessarcimentoBeforePost() {
    Q_Ressarcimento.fieldByName("TIPO_TABELA")
        .setValue(Tipo_Tabela.empty() ? db::Value() : db::Value(Tipo_Tabela));
}

void TF_ApuracaoICMSInserirCadHistorico::B_AdicionaClick() {
    const std::string subitem = Q_Historico.active() && !Q_Historico.isEmpty()
                                    ? Q_Historico.fieldByName("Código SubItem").asString()
                                    : std::string();
    CodSubItem = SubItemEscalado(subitem);
    if (CodSubItem == 0) {
        ui::messageBox("Não existe SubItem para ressarcimento!", ui::MessageKind::Error);
        return;
    }
    pintaHabilitado(edt_IE, true);
    pintaHabilitado(edt_ValorRessarcimento, true);
    setActiveControl(edt_IE);
    if (!Q_Ressarcimento.active())
        Q_Ressarcimento.open();
    Q_Ressarcimento.insert();

    Tipo_Tabela = RegistroRessarcimento(CodSubItem);
    auto liga = [](std::initializer_list<QWidget *> ws, bool on) {
        for (QWidget *w : ws)
            pintaHabilitado(w, on);
    };
    auto limpa = [this](std::initializer_list<const char *> campos) {
        for (const char *c : campos)
            Q_Ressarcimento.fieldByName(c).clear();
    };
    if (Tipo_Tabela == "Q25") {
        lbl_IE->setCaption("I.E.");
        liga({edt_IE, edt_ValorRessarcimento}, true);
        liga({edt_NF, dte_Inicial, dte_Final, edt_CodAutorizacao}, false);
        limpa({"NOTA_FISCAL", "DATA_INICIAL", "DATA_FINAL", "CODIGO_AUTORIZACAO"});
    } else if (Tipo_Tabela == "Q26") {
        lbl_IE->setCaption("I.E.Substituído");
        liga({edt_IE, edt_NF, dte_Inicial, dte_Final, edt_ValorRessarcimento}, true);
        liga({edt_CodAutorizacao}, false);
        limpa({"CODIGO_AUTORIZACAO"});
    } else if (Tipo_Tabela == "Q27") {
        lbl_IE->setCaption("I.E.Substituído");
        liga({edt_IE, edt_NF, edt_ValorRessarcimento}, true);
        liga({dte_Inicial, dte_Final, edt_CodAutorizacao}, false);
        limpa({"DATA_INICIAL", "DATA_FINAL", "CODIGO_AUTORIZACAO"});
    } else if (Tipo_Tabela == "Q28") {
        liga({edt_CodAutorizacao, edt_ValorRessarcimento}, true);
        liga({edt_NF, dte_Inicial, dte_Final, edt_IE}, false);
        limpa({"NOTA_FISCAL", "DATA_INICIAL", "DATA_FINAL"});
        setActiveControl(edt_CodAutorizacao);
    } else {
        lbl_IE->setCaption("I.E.");
        DesabilitaRessarcimento();
        Q_Ressarcimento.cancel();
        for (int i = 0; i < 4; ++i)
            DBGrid1->column(i).setVisible(false);
        return;
    }
    MostraColunasRessarcimento(Tipo_Tabela);
}

void TF_ApuracaoICMSInserirCadHistorico::B_GravaRessarcimentoClick() {
    setActiveControl(DBGrid1->tableView());
    if (editando(Q_Ressarcimento))
        gravaJa(Q_Ressarcimento);
    DesabilitaRessarcimento();
}

void TF_ApuracaoICMSInserirCadHistorico::B_ExcluiClick() {
    if (!Q_Ressarcimento.active() || Q_Ressarcimento.isEmpty())
        return;
    if (editando(Q_Ressarcimento))
        Q_Ressarcimento.cancel();
    if (Q_Ressarcimento.isEmpty())
        return;
    Q_Ressarcimento.deleteRecord();
    Q_Ressarcimento.applyUpdates();
    Q_Ressarcimento.commitUpdates();
    DesabilitaRessarcimento();
    reabre(Q_Ressarcimento);
}

// --- additional information -------------------------------------------------------------------

void TF_ApuracaoICMSInserirCadHistorico::Q_AdicionalAfterInsert() {
    Q_Adicional.fieldByName("ID_HIST_ICMS_ADICIONAIS")
        .setAsFloat(common::ProximoSequencial("KORVA_FIS.SQ_HIST_ICMS_INF_ADICIONAL"));
    Q_Adicional.fieldByName("ID_APURACAO_ICMS_ITEM")
        .setValue(Campo("ID_APURACAO_ICMS_ITEM").value());
    Q_Adicional.fieldByName("ORIGEM_PROCESSO").setValue(db::Value(0LL));
}

void TF_ApuracaoICMSInserirCadHistorico::B_AddInfoClick() {
    comForma(F_ApuracaoICMSInserirInfoAdicional, *this,
             [&](TF_ApuracaoICMSInserirInfoAdicional &f) {
                 if (!Q_Adicional.active())
                     Q_Adicional.open();
                 f.NovoRegistro(Q_Adicional);
             });
}

void TF_ApuracaoICMSInserirCadHistorico::B_AlteraInfoClick() {
    if (!Q_Adicional.active() || Q_Adicional.isEmpty())
        return;
    comForma(F_ApuracaoICMSInserirInfoAdicional, *this,
             [&](TF_ApuracaoICMSInserirInfoAdicional &f) { f.AlteraRegistro(Q_Adicional); });
}

void TF_ApuracaoICMSInserirCadHistorico::B_ExcluiInfoClick() {
    if (!Q_Adicional.active() || Q_Adicional.isEmpty())
        return;
    comForma(
        F_ApuracaoICMSInserirInfoAdicional, *this,
        [&](TF_ApuracaoICMSInserirInfoAdicional &f) { f.ExcluiRegistro(Q_Adicional, true, 0); });
}

// --- documents --------------------------------------------------------------------------------

void TF_ApuracaoICMSInserirCadHistorico::Q_DocumentosBeforeOpen() {
    Q_Documentos.paramByName("ID_APURACAO_ICMS_ITEM")
        .setValue(Campo("ID_APURACAO_ICMS_ITEM").value());
}

void TF_ApuracaoICMSInserirCadHistorico::Q_DocumentosAfterInsert() {
    Q_Documentos.fieldByName("ID_HISTORICO_ICMS_DOC")
        .setAsFloat(common::ProximoSequencial("KORVA_FIS.SQ_HIST_ICMS_DOCS"));
    Q_Documentos.fieldByName("ID_APURACAO_ICMS_ITEM")
        .setValue(Campo("ID_APURACAO_ICMS_ITEM").value());
    Q_Documentos.fieldByName("TIPO").setValue(db::Value("E"));
    Q_Documentos.fieldByName("EMISSAO").setValue(db::Value(hoje()));
}

void TF_ApuracaoICMSInserirCadHistorico::Q_DocumentosBeforePost() {
    auto recusa = [](const char *texto) {
        ui::messageBox(texto, ui::MessageKind::Warning);
        ui::silentAbort();
    };
    const db::Field &numero = Q_Documentos.fieldByName("NUMERO_DOCUMENTO");
    if (numero.isNull() || numero.asFloat() <= 0)
        recusa("O Número do Documento é obrigatório e/ou não pode ser zero.");
    if (Q_Documentos.fieldByName("MODELO").isNull())
        recusa("Atenção. É obrigatório informar o Modelo do documento. Por Favor, Verifique!");
    if (Q_Documentos.fieldByName("ID_ENTIDADE_EMITENTE").isNull())
        recusa("É obrigatorio informar o Emitente/Destinatário. Por Favor, Verifique!");
    if (Q_Documentos.fieldByName("EMISSAO").isNull())
        recusa("É obrigatório informar a Data de Emissão. Por Favor, Verifique!");
}

void TF_ApuracaoICMSInserirCadHistorico::B_AddDocClick() {
    comForma(F_ApuracaoICMSInserirDocumentos, *this, [&](TF_ApuracaoICMSInserirDocumentos &f) {
        if (!Q_Documentos.active())
            Q_Documentos.open();
        f.NovoRegistro(Q_Documentos);
        reabre(Q_Documentos);
    });
}

void TF_ApuracaoICMSInserirCadHistorico::B_AlteraDocClick() {
    if (!Q_Documentos.active() || Q_Documentos.isEmpty())
        return;
    comForma(F_ApuracaoICMSInserirDocumentos, *this, [&](TF_ApuracaoICMSInserirDocumentos &f) {
        f.AlteraRegistro(Q_Documentos);
        reabre(Q_Documentos);
    });
}

void TF_ApuracaoICMSInserirCadHistorico::B_RemoveDocClick() {
    if (!Q_Documentos.active() || Q_Documentos.isEmpty())
        return;
    comForma(F_ApuracaoICMSInserirDocumentos, *this, [&](TF_ApuracaoICMSInserirDocumentos &f) {
        // The document's items go with it, in the delete's transaction.
        const db::Value documento = Q_Documentos.fieldByName("ID_HISTORICO_ICMS_DOC").value();
        f.OnCommit = [documento](bool excluindo) {
            if (!excluindo)
                return;
            db::Query q("Data_Base");
            q.setSql(kSqlExcluiItensDocumento);
            q.paramByName("ID").setValue(documento);
            q.execSql();
        };
        f.ExcluiRegistro(Q_Documentos, true, 0);
        reabre(Q_Documentos);
    });
}

// --- the additional-information form ----------------------------------------------------------

TF_ApuracaoICMSInserirInfoAdicional::TF_ApuracaoICMSInserirInfoAdicional(
    TF_ApuracaoICMSInserirCadHistorico &AOwner)
    : TF_DetailGrid5(&AOwner, "F_ApuracaoICMSInserirInfoAdicional"), Lancamento(AOwner),
      DS_Adicional(own<db::DataSource>("DS_Adicional", &AOwner.Q_Adicional)),
      Q_Origem(own<db::Query>("Q_Origem")), DS_Origem(own<db::DataSource>("DS_Origem", &Q_Origem)) {
    setCaption("Detalhes Informações Adicionais");
    resize(560, 380);
    auto *g = new QGridLayout(Corpo);
    auto rotulo = [&](const char *nome, const char *texto, int linha) {
        g->addWidget(new ui::Label(Corpo, nome, texto), linha, 0, Qt::AlignTop);
    };
    rotulo("lblDocArrecadacao", "Documento Arrecadação", 0);
    DBEDocArrecadacao = new ui::DBEdit(Corpo, "DBEDocArrecadacao");
    DBEDocArrecadacao->bind(&DS_Adicional, "DOCUMENTO_ARRECADACAO");
    g->addWidget(DBEDocArrecadacao, 0, 1);
    rotulo("lblNumeroProcesso", "Número Processo", 1);
    DBENumeroProcesso = new ui::DBEdit(Corpo, "DBENumeroProcesso");
    DBENumeroProcesso->bind(&DS_Adicional, "NUMERO_PROCESSO");
    g->addWidget(DBENumeroProcesso, 1, 1);
    rotulo("lblOrigem", "Origem Processo", 2);
    Q_Origem.setSql(kSqlQ_Origem);
    Q_Origem.open();
    RxDBCOrigem = new ui::DBLookupComboBox(Corpo, "RxDBCOrigem");
    RxDBCOrigem->bind(&DS_Adicional, "ORIGEM_PROCESSO");
    RxDBCOrigem->setList(&DS_Origem, "CODIGO", "DESCRICAO");
    g->addWidget(RxDBCOrigem, 2, 1);
    rotulo("lblDesc", "Descrição", 3);
    DBMDesc = new ui::DBMemo(Corpo, "DBMDesc");
    DBMDesc->bind(&DS_Adicional, "DESCRICAO");
    DBMDesc->setToolTip(
        QString::fromUtf8("Descrição resumida do processo que embasou o lançamento"));
    g->addWidget(DBMDesc, 3, 1);
    rotulo("lblComplementar", "Descrição Complementar", 4);
    DBMComplementar = new ui::DBMemo(Corpo, "DBMComplementar");
    DBMComplementar->bind(&DS_Adicional, "DESCRICAO_COMPLEMENTAR");
    g->addWidget(DBMComplementar, 4, 1);
    created();
}

void TF_ApuracaoICMSInserirInfoAdicional::B_GravaClick() {
    ExecutaOnExit();
    db::Query &q = Lancamento.Q_Adicional;
    auto vazio = [&q](const char *campo) {
        return common::AllTrim(q.fieldByName(campo).asString()).empty();
    };
    if (vazio("DOCUMENTO_ARRECADACAO") && vazio("NUMERO_PROCESSO")) {
        ui::messageBox("É obrigatório preencher o Documento Arrecadação ou o Número do Processo. "
                       "Por Favor, Verifique!",
                       ui::MessageKind::Warning);
        ui::silentAbort();
    }
    if (!vazio("NUMERO_PROCESSO") && vazio("DESCRICAO")) {
        ui::messageBox("É obrigatório informar uma descrição!", ui::MessageKind::Warning);
        setActiveControl(DBMDesc);
        ui::silentAbort();
    }
    Lancamento.GravaLancamentoAntes();
    TF_DetailGrid5::B_GravaClick();
}

} // namespace apuracao
