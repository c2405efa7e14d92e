#include "assessment/apuracao_inserir_documentos.h"

#include "assessment/apuracao_cad_historico.h"
#include "assessment/apuracao_inserir_cad_historico.h"
#include "assessment/lancamentos_comum.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "framework/pesquisa_global5.h"
#include "platform/db/numtext.h"
#include "ui/application.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace apuracao {

TF_ApuracaoICMSInserirDocumentos *F_ApuracaoICMSInserirDocumentos = nullptr;

using lancamentos::editando;
using lancamentos::gravaJa;
using lancamentos::reabre;

namespace {

const char *const kSqlQ_Itens = R"(SELECT I.ID_DOC_ITEM,
       I.ID_HISTORICO_ICMS_DOC,
       I.CODIGO_MATERIAL,
       M.NOME NOME_MATERIAL,
       I.VALOR_AJUSTE
  FROM KORVA_FIS.HISTORICO_ICMS_DOC_ITENS I
  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
 WHERE I.ID_HISTORICO_ICMS_DOC = :ID_HISTORICO_ICMS_DOC
 ORDER BY I.ID_DOC_ITEM)";

const char *const kSqlInsItem = R"(INSERT INTO KORVA_FIS.HISTORICO_ICMS_DOC_ITENS
      (ID_DOC_ITEM, ID_HISTORICO_ICMS_DOC, CODIGO_MATERIAL)
VALUES (:ID_DOC_ITEM, :ID_HISTORICO_ICMS_DOC, :CODIGO_MATERIAL))";

const char *const kSqlModItem = R"(UPDATE KORVA_FIS.HISTORICO_ICMS_DOC_ITENS
   SET CODIGO_MATERIAL = :CODIGO_MATERIAL,
       VALOR_AJUSTE = :VALOR_AJUSTE
 WHERE ID_DOC_ITEM = :OLD_ID_DOC_ITEM)";

const char *const kSqlDelItem =
    "DELETE FROM KORVA_FIS.HISTORICO_ICMS_DOC_ITENS WHERE ID_DOC_ITEM = :OLD_ID_DOC_ITEM";

const char *const kSqlFornecedores = R"(SELECT F.CODIGO_FORNECEDOR "Código",
       F.RAZAO_SOCIAL "Razão Social",
       F.UF "UF",
       F.ID_ENTIDADE "Cód. Entidade"
  FROM KORVA_MAT.FORNECEDOR F
 WHERE F.SITUACAO = 'A')";

const char *const kSqlClientes = R"(SELECT C.CODIGO_CLIENTE "Código",
       C.RAZAO_SOCIAL "Razão Social",
       C.UF "UF",
       C.ID_ENTIDADE "Cód. Entidade"
  FROM KORVA_FIN.CLIENTE C
 WHERE C.SITUACAO = 'A')";

const char *const kSqlModelos = R"(SELECT M.ID_MODELO_DOCUMENTO_EFD "Id.",
       M.CODIGO "Código",
       M.DESCRICAO "Descrição"
  FROM KORVA_FIS.MODELO_DOCUMENTO_EFD M)";

// The search cannot bind: the document's key, a number read from its row, is written in.
std::string SqlMateriaisLivres(long long documento) {
    return R"(SELECT M.CODIGO_MATERIAL,
       M.NOME
  FROM KORVA_MAT.MATERIAL M
 WHERE M.SITUACAO <> 'B'
   AND NOT EXISTS (SELECT 1
                     FROM KORVA_FIS.HISTORICO_ICMS_DOC_ITENS I
                    WHERE I.ID_HISTORICO_ICMS_DOC = )" +
           std::to_string(documento) + R"(
                      AND I.CODIGO_MATERIAL = M.CODIGO_MATERIAL))";
}

const char *const kSqlMaterialLivre = R"(SELECT M.CODIGO_MATERIAL
  FROM KORVA_MAT.MATERIAL M
 WHERE M.CODIGO_MATERIAL = :CODIGO_MATERIAL
   AND M.SITUACAO <> 'B'
   AND NOT EXISTS (SELECT 1
                     FROM KORVA_FIS.HISTORICO_ICMS_DOC_ITENS I
                    WHERE I.ID_HISTORICO_ICMS_DOC = :ID_HISTORICO_ICMS_DOC
                      AND I.CODIGO_MATERIAL = M.CODIGO_MATERIAL))";

const char *const kSqlModeloEletronico = R"(SELECT M.ELETRONICO
  FROM KORVA_FIS.MODELO_DOCUMENTO_EFD M
 WHERE M.ID_MODELO_DOCUMENTO_EFD = :CODIGO)";

void emEdicao(db::Query &q) {
    if (!editando(q))
        q.edit();
}

// A number as the platform's default conversion writes it ("100", "100,5"), "0" for none.
std::string numero(const db::Value &v) {
    if (v.isNull())
        return "0";
    return db::numbers::toText(v.toFloat());
}

} // namespace

TF_ApuracaoICMSInserirDocumentos::TF_ApuracaoICMSInserirDocumentos(
    TF_ApuracaoICMSInserirCadHistorico &AOwner)
    : TF_DetailGrid5(&AOwner, "F_ApuracaoICMSInserirDocumentos"), Lancamento(AOwner),
      Q_Itens(own<db::Query>("Q_Itens")), UPD_Itens(own<db::UpdateSql>("UPD_Itens")),
      DS_Itens(own<db::DataSource>("DS_Itens", &Q_Itens)) {
    setCaption("Detalhes Documentos");
    resize(700, 520);
    db::DataSource *ds = &AOwner.DS_Documentos;
    auto *corpo = new QVBoxLayout(Corpo);
    auto *g = new QGridLayout;
    auto rotulo = [&](const char *nome, const char *texto, int linha, int coluna) {
        auto *l = new ui::Label(Corpo, nome, texto);
        g->addWidget(l, linha, coluna);
        return l;
    };
    auto edit = [&](const char *nome, const char *campo, int tamanho) {
        auto *e = new ui::DBEdit(Corpo, nome);
        e->bind(ds, campo);
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        return e;
    };
    rotulo("lblDocumento", "Documento", 0, 0);
    DBEDocumento = edit("DBEDocumento", "NUMERO_DOCUMENTO", 0);
    g->addWidget(DBEDocumento, 0, 1);
    DBRDG_Tipo = new ui::DBRadioGroup(Corpo, "DBRDG_Tipo", "Tipo");
    DBRDG_Tipo->setItems({"Entrada", "Saída"}, {"E", "S"});
    DBRDG_Tipo->bind(ds, "TIPO");
    g->addWidget(DBRDG_Tipo, 0, 2, 2, 2);
    LBLEmitente = rotulo("LBLEmitente", "Emitente", 2, 0);
    DBEEmitente = edit("DBEEmitente", "ID_ENTIDADE_EMITENTE", 0);
    B_Emitente = new ui::SpeedButton(Corpo, "B_Emitente", "...");
    DBTEmitente = new ui::DBText(Corpo, "DBTEmitente");
    DBTEmitente->bind(ds, "RAZAO_SOCIAL");
    auto *linhaEmitente = new QHBoxLayout;
    linhaEmitente->addWidget(DBEEmitente);
    linhaEmitente->addWidget(B_Emitente);
    linhaEmitente->addWidget(DBTEmitente, 1);
    g->addLayout(linhaEmitente, 2, 1, 1, 3);
    rotulo("lblSerie", "Série", 3, 0);
    DBESerie = edit("DBESerie", "SERIE", 4);
    g->addWidget(DBESerie, 3, 1);
    rotulo("lblSubSerie", "SubSérie", 3, 2);
    DBESubSerie = edit("DBESubSerie", "SUBSERIE", 3);
    g->addWidget(DBESubSerie, 3, 3);
    rotulo("lblModelo", "Modelo", 4, 0);
    DBEModelo = edit("DBEModelo", "MODELO", 0);
    B_Modelo = new ui::SpeedButton(Corpo, "B_Modelo", "...");
    DBTModelo = new ui::DBText(Corpo, "DBTModelo");
    DBTModelo->bind(ds, "MODELO_DESCRICAO");
    auto *linhaModelo = new QHBoxLayout;
    linhaModelo->addWidget(DBEModelo);
    linhaModelo->addWidget(B_Modelo);
    linhaModelo->addWidget(DBTModelo, 1);
    g->addLayout(linhaModelo, 4, 1, 1, 3);
    rotulo("lblEmissao", "Emissão", 5, 0);
    CXD_Emissao = new ui::DBDateEdit(Corpo, "CXD_Emissao");
    CXD_Emissao->bind(ds, "EMISSAO");
    g->addWidget(CXD_Emissao, 5, 1);
    rotulo("lblChaveAcesso", "Chave Acesso", 6, 0);
    DBEChaveAcesso = edit("DBEChaveAcesso", "CHAVE_ACESSO", 44);
    g->addWidget(DBEChaveAcesso, 6, 1, 1, 3);
    corpo->addLayout(g);

    GB_Itens = new ui::GroupBox(Corpo, "GB_Itens", "Itens");
    auto *gi = new QVBoxLayout(GB_Itens);
    auto *botoes = new QHBoxLayout;
    B_Add = new ui::SpeedButton(GB_Itens, "B_Add", "Adiciona");
    B_Remove = new ui::SpeedButton(GB_Itens, "B_Remove", "Remove");
    botoes->addWidget(B_Add);
    botoes->addWidget(B_Remove);
    botoes->addStretch();
    gi->addLayout(botoes);
    CXG_Itens = new ui::DBGrid(GB_Itens, "CXG_Itens");
    CXG_Itens->addColumn("CODIGO_MATERIAL", "Código Material", 110).onValidate =
        [this](ui::CellValidation &v) { CXG_ItensDBTableView1Column1PropertiesValidate(v); };
    CXG_Itens->addColumn("NOME_MATERIAL", "Descrição", 330).setReadOnly(true);
    ui::GridColumn &valor = CXG_Itens->addColumn("VALOR_AJUSTE", "Valor Ajuste", 110);
    valor.setDisplayMask("##0.00");
    valor.setSummary(ui::SummaryKind::Sum, "##0.00");
    valor.onValidate = [this](ui::CellValidation &v) {
        CXG_ItensDBTableView1Column3PropertiesValidate(v);
    };
    CXG_Itens->setFooterVisible(true);
    CXG_Itens->setDataSource(&DS_Itens);
    gi->addWidget(CXG_Itens, 1);
    corpo->addWidget(GB_Itens, 1);

    Q_Itens.setSql(kSqlQ_Itens);
    UPD_Itens.insertSql().setText(kSqlInsItem);
    UPD_Itens.modifySql().setText(kSqlModItem);
    UPD_Itens.deleteSql().setText(kSqlDelItem);
    Q_Itens.setCachedUpdates(true);
    Q_Itens.setUpdateObject(&UPD_Itens);
    Q_Itens.beforeOpen = [this](db::Query &) { Q_ItensBeforeOpen(); };
    Q_Itens.afterOpen = [this](db::Query &) { Q_ItensAfterOpen(); };

    DBRDG_Tipo->onClick = [this] { DBRDG_TipoClick(); };
    DBEEmitente->onExit = [this] { DBEEmitenteExit(); };
    DBEModelo->onExit = [this] { DBEModeloExit(); };
    B_Emitente->onClick = [this] { B_EmitenteClick(); };
    B_Modelo->onClick = [this] { B_ModeloClick(); };
    B_Add->onClick = [this] { B_AddClick(); };
    B_Remove->onClick = [this] { B_RemoveClick(); };
    created();
}

TF_ApuracaoICMSInserirDocumentos::~TF_ApuracaoICMSInserirDocumentos() {
    Q_Itens.beforeOpen = Q_Itens.afterOpen = nullptr;
}

db::Query &TF_ApuracaoICMSInserirDocumentos::Documento() const {
    return Lancamento.Q_Documentos;
}

void TF_ApuracaoICMSInserirDocumentos::FormShow() {
    TF_DetailGrid5::FormShow();
    reabre(Q_Itens);
    HabilitaChaveAcesso(Documento().fieldByName("MODELO").value());
}

void TF_ApuracaoICMSInserirDocumentos::Q_ItensBeforeOpen() {
    Q_Itens.paramByName("ID_HISTORICO_ICMS_DOC")
        .setValue(Documento().fieldByName("ID_HISTORICO_ICMS_DOC").value());
}

void TF_ApuracaoICMSInserirDocumentos::Q_ItensAfterOpen() {
    Q_Itens.setFieldDisplayFormat("VALOR_AJUSTE", "##0.00");
}

void TF_ApuracaoICMSInserirDocumentos::HabilitaChaveAcesso(const db::Value &Modelo) {
    bool eletronico = false;
    if (!Modelo.isNull() && !Modelo.toString().empty()) {
        db::Query q("Data_Base");
        q.setSql(kSqlModeloEletronico);
        q.paramByName("CODIGO").setValue(Modelo);
        q.open();
        eletronico = !q.isEmpty() && q.field(0).asInteger() == 1;
    }
    DBEChaveAcesso->setEnabled(eletronico);
    QPalette p = DBEChaveAcesso->palette();
    p.setColor(QPalette::Base, eletronico ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
    DBEChaveAcesso->setPalette(p);
}

void TF_ApuracaoICMSInserirDocumentos::DBRDG_TipoClick() {
    const bool saida = DBRDG_Tipo->itemIndex() == 1;
    LBLEmitente->setCaption(saida ? "Destinatário" : "Emitente");
}

void TF_ApuracaoICMSInserirDocumentos::DBEEmitenteExit() {
    db::Query &d = Documento();
    if (common::AllTrim(DBEEmitente->value()).empty()) {
        if (!d.fieldByName("RAZAO_SOCIAL").isNull()) {
            emEdicao(d);
            d.fieldByName("RAZAO_SOCIAL").clear();
        }
        return;
    }
    const db::Value nome = common::BuscaValor("KORVA_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", "",
                                              d.fieldByName("ID_ENTIDADE_EMITENTE").value());
    emEdicao(d);
    if (nome.isNull()) {
        ui::messageBox("Emitente/Destinatário não encontrado, Por Favor, Verifique!",
                       ui::MessageKind::Warning);
        setActiveControl(DBEEmitente);
        d.fieldByName("ID_ENTIDADE_EMITENTE").clear();
        d.fieldByName("RAZAO_SOCIAL").clear();
        ui::silentAbort();
    }
    d.fieldByName("RAZAO_SOCIAL").setValue(nome);
}

void TF_ApuracaoICMSInserirDocumentos::DBEModeloExit() {
    db::Query &d = Documento();
    if (common::AllTrim(DBEModelo->value()).empty()) {
        if (!d.fieldByName("MODELO_DESCRICAO").isNull()) {
            emEdicao(d);
            d.fieldByName("MODELO_DESCRICAO").clear();
        }
        HabilitaChaveAcesso(db::Value());
        return;
    }
    const db::Value descricao =
        common::BuscaValor("KORVA_FIS.MODELO_DOCUMENTO_EFD", "DESCRICAO", "ID_MODELO_DOCUMENTO_EFD",
                           "", d.fieldByName("MODELO").value());
    emEdicao(d);
    if (descricao.isNull()) {
        ui::messageBox("Modelo de Documento não encontrado. Por Favor, Verifique!",
                       ui::MessageKind::Warning);
        setActiveControl(DBEModelo);
        d.fieldByName("MODELO").clear();
        d.fieldByName("MODELO_DESCRICAO").clear();
        HabilitaChaveAcesso(db::Value());
        return;
    }
    d.fieldByName("MODELO_DESCRICAO").setValue(descricao);
    HabilitaChaveAcesso(d.fieldByName("MODELO").value());
}

void TF_ApuracaoICMSInserirDocumentos::B_EmitenteClick() {
    const bool saida = Documento().fieldByName("TIPO").asString() == "S";
    const db::Value v = framework::F_PesquisaGlobal5->Open(saida ? kSqlClientes : kSqlFornecedores,
                                                           4, 2, 1, framework::pgWordSearch);
    if (v.isNull())
        return;
    emEdicao(Documento());
    Documento().fieldByName("ID_ENTIDADE_EMITENTE").setValue(v);
    DBEEmitenteExit();
}

void TF_ApuracaoICMSInserirDocumentos::B_ModeloClick() {
    const db::Value v =
        framework::F_PesquisaGlobal5->Open(kSqlModelos, 1, 3, 1, framework::pgWordSearch);
    if (v.isNull())
        return;
    emEdicao(Documento());
    Documento().fieldByName("MODELO").setValue(v);
    DBEModeloExit();
}

void TF_ApuracaoICMSInserirDocumentos::B_AddClick() {
    db::Query &d = Documento();
    const long long chave = d.fieldByName("ID_HISTORICO_ICMS_DOC").asInteger();
    const db::Value material = framework::F_PesquisaGlobal5->Open(SqlMateriaisLivres(chave), 1, 2,
                                                                  1, framework::pgWordSearch);
    if (material.isNull())
        return;
    if (editando(d)) {
        // Parents first: the entry, then the document, before the item.
        Lancamento.GravaLancamentoAntes();
        gravaJa(d);
        d.edit();
    }
    if (!Q_Itens.active())
        Q_Itens.open();
    const double item = common::ProximoSequencial("KORVA_FIS.SQ_HIST_ICMS_DOC_ITENS");
    Q_Itens.append();
    Q_Itens.fieldByName("ID_DOC_ITEM").setAsFloat(item);
    Q_Itens.fieldByName("ID_HISTORICO_ICMS_DOC").setValue(db::Value(chave));
    Q_Itens.fieldByName("CODIGO_MATERIAL").setValue(material);
    gravaJa(Q_Itens);
    reabre(Q_Itens);
    if (Q_Itens.locate("ID_DOC_ITEM", db::Value(item)))
        Q_Itens.edit();
}

void TF_ApuracaoICMSInserirDocumentos::B_RemoveClick() {
    if (ui::messageBox("Tem Certeza que deseja excluir esse Material?",
                       ui::MessageKind::Confirmation, ui::Buttons::YesNo) != ui::ModalResult::Yes)
        ui::silentAbort();
    if (!Q_Itens.active())
        Q_Itens.open();
    if (editando(Q_Itens))
        Q_Itens.cancel();
    if (Q_Itens.isEmpty())
        return;
    Q_Itens.deleteRecord();
    Q_Itens.applyUpdates();
    Q_Itens.commitUpdates();
}

void TF_ApuracaoICMSInserirDocumentos::CXG_ItensDBTableView1Column1PropertiesValidate(
    ui::CellValidation &v) {
    if (v.text.empty())
        return;
    db::Query q("Data_Base");
    q.setSql(kSqlMaterialLivre);
    q.paramByName("CODIGO_MATERIAL").setValue(db::Value(v.text));
    q.paramByName("ID_HISTORICO_ICMS_DOC")
        .setValue(Documento().fieldByName("ID_HISTORICO_ICMS_DOC").value());
    q.open();
    if (q.isEmpty()) {
        ui::messageBox("Material não cadastrado ou já existe no Documento Histórico de ICMS",
                       ui::MessageKind::Warning);
        v.refuse = true;
        return;
    }
    emEdicao(Q_Itens);
    Q_Itens.fieldByName("CODIGO_MATERIAL").setValue(q.field(0).value());
    gravaJa(Q_Itens);
    reabre(Q_Itens);
    v.stored = true;
}

double TF_ApuracaoICMSInserirDocumentos::SomaItens() const {
    const int coluna = Q_Itens.fieldByName("VALOR_AJUSTE").index();
    double soma = 0;
    for (int i = 0; i < Q_Itens.recordCount(); ++i)
        soma += Q_Itens.valueAt(i, coluna).toFloat();
    return db::numbers::roundDecimal(soma, 2);
}

void TF_ApuracaoICMSInserirDocumentos::CXG_ItensDBTableView1Column3PropertiesValidate(
    ui::CellValidation &v) {
    std::string texto = common::AllTrim(v.text);
    const std::optional<double> valor = db::numbers::parse(texto);
    if (texto.empty() || !valor || *valor <= 0) {
        ui::messageBox("O Valor não pode ser zero ou negativo, Por favor, Verifique!",
                       ui::MessageKind::Warning);
        v.refuse = true;
        return;
    }
    emEdicao(Q_Itens);
    Q_Itens.fieldByName("VALOR_AJUSTE").setAsFloat(*valor);
    Q_Itens.post();
    const double soma = SomaItens();
    const db::Value ajuste = Lancamento.Lista.MainTable.fieldByName("Valor").value();
    if (soma <= ajuste.toFloat() + 0.0000001) {
        Q_Itens.applyUpdates();
        Q_Itens.commitUpdates();
        v.stored = true;
        return;
    }
    ui::messageBox("A Soma dos Itens (R$" + numero(db::Value(soma)) +
                       ") Não pode ser maior do que o Valor do Ajuste (R$" + numero(ajuste) + ")",
                   ui::MessageKind::Error);
    Q_Itens.edit();
    Q_Itens.fieldByName("VALOR_AJUSTE").clear();
    Q_Itens.post();
    CXG_Itens->setSelectedColumn(0);
    setActiveControl(CXG_Itens->tableView());
    v.refuse = true;
}

void TF_ApuracaoICMSInserirDocumentos::ValidaValorAjusteItens() {
    if (!Q_Itens.active())
        return;
    const int coluna = Q_Itens.fieldByName("VALOR_AJUSTE").index();
    const bool emCurso = editando(Q_Itens);
    for (int i = 0; i < Q_Itens.recordCount(); ++i) {
        const db::Value v = emCurso && i == Q_Itens.recNo() - 1
                                ? Q_Itens.fieldByName("VALOR_AJUSTE").value()
                                : Q_Itens.valueAt(i, coluna);
        if (v.isNull()) {
            ui::messageBox("Existem itens sem Valor de Ajuste. Por Favor, Verifique!",
                           ui::MessageKind::Error);
            ui::silentAbort();
        }
    }
}

void TF_ApuracaoICMSInserirDocumentos::B_GravaClick() {
    ValidaValorAjusteItens();
    Lancamento.GravaLancamentoAntes();
    TF_DetailGrid5::B_GravaClick();
}

void TF_ApuracaoICMSInserirDocumentos::B_SairClick() {
    ValidaValorAjusteItens();
    TF_DetailGrid5::B_SairClick();
}

} // namespace apuracao
