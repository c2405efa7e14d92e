#include "assessment/apuracao_icms_ipi.h"

#include "assessment/apuracao_detalhe.h"
#include "assessment/colunas_apuracao.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "ui/application.h"
#include "ui/datalink.h"
#include "ui/dbcontrols.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace apuracao {

TF_ApuracaoIcmsIPI *F_ApuracaoIcmsIPI = nullptr;
TF_ApuracaoIcmsIPIDetalhe *F_ApuracaoIcmsIPIDetalhe = nullptr;

namespace {

// One row per CNPJ, under its lowest company code; the right is tested on that code only.
const char *const kSqlQryEmpresa = R"(SELECT E.CODIGO_EMPRESA,
       '(' || CASE WHEN E.CODIGO_EMPRESA < 10 THEN '0' END || E.CODIGO_EMPRESA || ') ' ||
       E.RAZAO_SOCIAL RAZAO,
       '(CNPJ: ' || G.CGC || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL,
       E.UF,
       E.VERSAO_PREF,
       G.CGC,
       E.DATA_VIGENCIA_BLOCO_K,
       G.QTDE_CGC,
       SUBSTR(G.LISTA_EMPRESA, 1, 60) LISTA_EMPRESA
  FROM (SELECT MIN(CODIGO_EMPRESA) CODIGO_EMPRESA,
               SUBSTR(KORVA.FORMATA_CNPJ(TRIM(CGC)), 1, 22) CGC,
               COUNT(*) QTDE_CGC,
               KORVA.LISTA_EMPRESAS_CNPJ(TRIM(CGC)) LISTA_EMPRESA
          FROM KORVA_FIS.EMPRESA
         GROUP BY TRIM(CGC)) G
  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = G.CODIGO_EMPRESA
 WHERE KORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1
 ORDER BY RAZAO)";

const char *const kSqlMainTableExtras = R"(       E.NOME,
       T.CODIGO_OBRIGACAO,
       T.DESCRICAO DESCRICAO_OBRIGACAO_ICMS,
       H.DESCRICAO DESCRICAO_HISTORICO_ICMS,
       EMP.PERFIL_EFD,
       EMP.GERA_BLOCO_1010_EFD_FISCAL,
       DECODE(EMP.GERA_BLOCO_1010_EFD_FISCAL, 1, 'Sim', 'Não') GERA_BLOCO_1010,
       SUBSTR(KORVA_FIS.PKG_APURACAO_ICMS.BUSCAVERSAOEFDFISCAL(A.DATA_INICIAL), 1, 3) VERSAO_EFD,
       SUBSTR(KORVA_FIS.PKG_APURACAO_ICMS.BUSCAVERSAOPGVAT(A.DATA_INICIAL), 1, 3) VERSAO_PGVAT,
       SUBSTR(KORVA_FIS.PKG_APURACAO_ICMS.BUSCAVERSAODIEF(TRUNC(A.DATA_INICIAL)), 1, 8) VERSAO_DIEF
  FROM KORVA_FIS.APURACAO_ICMS A
  LEFT JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = A.ID_ENTIDADE_ESCRITORIO
  LEFT JOIN KORVA_FIS.TABELA_OBRIGACAO_ICMS T
    ON T.ID_TABELA_OBRIGACAO_ICMS = A.ID_TABELA_OBRIGACAO_ICMS
  LEFT JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = A.ID_HISTORICO_ICMS
  LEFT JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = A.CODIGO_EMPRESA
 WHERE A.CODIGO_EMPRESA = :codigo_empresa
   AND A.TIPO = 'P'
   AND NOT EXISTS (SELECT 1
                     FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R
                    WHERE R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS)
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY A.DATA_INICIAL DESC)";

// The company's newest assessment, partials included, whose settings a new one copies.
const char *const kSqlQryUltimaApuracao = R"(/*PRG# 8794*/
SELECT *
  FROM (SELECT A.ATIVIDADE_PREPONDERANTE, A.NOME_CONTADOR, A.CPF_CONTADOR, A.CRC_CONTADOR,
               A.ID_ENTIDADE_ESCRITORIO, A.GERA_REGISTRO_C197, A.SAIDA_CREDITO_REGISTRO_E110,
               A.SAIDA_REGISTRO_E111, A.DEVOLUCAO_SAIDA_DEBITO_E110,
               A.DEVOLUCAO_SAIDA_CREDITO_E110, A.ID_HISTORICO_ICMS, A.DEVOLUCAO_SAIDA_E111,
               H.DESCRICAO DESCRICAO_HISTORICO_ICMS
          FROM KORVA_FIS.APURACAO_ICMS A
          LEFT JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = A.ID_HISTORICO_ICMS
         WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA
           AND A.TIPO = 'P'
         ORDER BY A.DATA_INICIAL DESC)
 WHERE ROWNUM = 1)";

const char *const kSqlBuscaPeriodo = R"(/*PRG# 8794*/
SELECT ADD_MONTHS(MAX(A.DATA_INICIAL), 1) DATA
  FROM KORVA_FIS.APURACAO_ICMS A
 WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND A.TIPO = 'P')";

const char *const kSqlVerificaSeDataDisponivel = R"(/*PRG# 8794*/
SELECT COUNT(1) TOTAL
  FROM KORVA_FIS.APURACAO_ICMS A
 WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND A.TIPO = 'P'
   AND (:PRIMEIRO BETWEEN A.DATA_INICIAL AND A.DATA_FINAL
        OR :ULTIMO BETWEEN A.DATA_INICIAL AND A.DATA_FINAL
        OR A.DATA_INICIAL BETWEEN :PRIMEIRO AND :ULTIMO
        OR A.DATA_FINAL BETWEEN :PRIMEIRO AND :ULTIMO))";

const char *const kSqlFornecedorAtivo = R"(/*PRG# 8794*/
SELECT COUNT(1) TOTAL
  FROM KORVA_MAT.FORNECEDOR F
 WHERE F.ID_ENTIDADE = :ID_ENTIDADE
   AND F.SITUACAO = 'A')";

const char *const kSqlHistorico = R"(SELECT H.DESCRICAO, H.TIPO, H.ESTORNO
  FROM KORVA_FIS.HISTORICO_ICMS H
 WHERE H.ID_HISTORICO_ICMS = :ID_HISTORICO_ICMS)";

// Besides the rows the original cascade named, the assessment's own DIFAL rows and
// adjustment entries (with what hangs on them) go too: nothing else would ever point at them.
// The partial assessments are deleted first, with what hangs on them.
const char *const kSqlExcluiDependentes = R"(BEGIN
  DELETE FROM KORVA_FIS.APURACAO_IPI_ITEM WHERE ID_APURACAO_IPI = :p_id_Apuracao_Icms;
  DELETE FROM KORVA_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = :p_id_Apuracao_Icms;
  DELETE FROM KORVA_FIS.APURACAO_ICMS_ST_ITEM
   WHERE ID_APURACAO_ICMS_ST IN (SELECT ID_APURACAO_ICMS_ST
                                   FROM KORVA_FIS.APURACAO_ICMS_ST
                                  WHERE ID_APURACAO_ICMS = :p_id_Apuracao_Icms);
  DELETE FROM KORVA_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS = :p_id_Apuracao_Icms;
  DELETE FROM KORVA_FIS.APURACAO_DIFAL_ITEM
   WHERE ID_APURACAO_DIFAL IN (SELECT ID_APURACAO_DIFAL
                                 FROM KORVA_FIS.APURACAO_DIFAL
                                WHERE ID_APURACAO_ICMS = :p_id_Apuracao_Icms);
  DELETE FROM KORVA_FIS.APURACAO_DIFAL WHERE ID_APURACAO_ICMS = :p_id_Apuracao_Icms;
  DELETE FROM KORVA_FIS.RESSARCIMENTO
   WHERE ID_APURACAO_ICMS_ITEM IN (SELECT ID_APURACAO_ICMS_ITEM
                                     FROM KORVA_FIS.APURACAO_ICMS_ITEM
                                    WHERE ID_APURACAO_ICMS = :p_id_Apuracao_Icms);
  DELETE FROM KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS
   WHERE ID_APURACAO_ICMS_ITEM IN (SELECT ID_APURACAO_ICMS_ITEM
                                     FROM KORVA_FIS.APURACAO_ICMS_ITEM
                                    WHERE ID_APURACAO_ICMS = :p_id_Apuracao_Icms);
  DELETE FROM KORVA_FIS.HISTORICO_ICMS_DOC_ITENS
   WHERE ID_HISTORICO_ICMS_DOC IN
         (SELECT D.ID_HISTORICO_ICMS_DOC
            FROM KORVA_FIS.HISTORICO_ICMS_DOC D
           WHERE D.ID_APURACAO_ICMS_ITEM IN (SELECT ID_APURACAO_ICMS_ITEM
                                               FROM KORVA_FIS.APURACAO_ICMS_ITEM
                                              WHERE ID_APURACAO_ICMS = :p_id_Apuracao_Icms));
  DELETE FROM KORVA_FIS.HISTORICO_ICMS_DOC
   WHERE ID_APURACAO_ICMS_ITEM IN (SELECT ID_APURACAO_ICMS_ITEM
                                     FROM KORVA_FIS.APURACAO_ICMS_ITEM
                                    WHERE ID_APURACAO_ICMS = :p_id_Apuracao_Icms);
  DELETE FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = :p_id_Apuracao_Icms;
END;)";

const char *const kSqlParciais = R"(SELECT R.ID_APURACAO_ICMS_PARCIAL
  FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R
 WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :ID_APURACAO_ICMS)";

const char *const kSqlExcluiParcial =
    "DELETE FROM KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = :ID_APURACAO_ICMS";

bool vazio(const db::Field &f) {
    return f.isNull() || common::AllTrim(f.asString()).empty();
}

void focaSePuder(ui::Form &form, QWidget *w) {
    if (w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
        form.setActiveControl(w);
}

[[noreturn]] void recusa(const std::string &texto, ui::MessageKind tipo) {
    ui::messageBox(texto, tipo);
    ui::silentAbort();
}

std::string entreAspas(const std::string &t) {
    return "\"" + t + "\"";
}

} // namespace

// ---------------------------------------------------------------------------------------------

TLookupCombo::TLookupCombo(QWidget *parent, const std::string &name) : QComboBox(parent) {
    setObjectName(QString::fromStdString(name));
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { userChose(i); });
}

TLookupCombo::~TLookupCombo() {
    if (listSource_)
        listSource_->removeListener(listener_);
}

void TLookupCombo::setList(db::DataSource *listSource, std::string keyField,
                           std::string listField) {
    if (listSource_)
        listSource_->removeListener(listener_);
    listSource_ = listSource;
    keyField_ = std::move(keyField);
    listField_ = std::move(listField);
    if (listSource_)
        listener_ = listSource_->addListener([this](db::DataEvent e, db::Field *) {
            if (e == db::DataEvent::DatasetChanged && !ui::walking(listSource_->dataSet()))
                ui::guarded([this] { reloadList(); });
        });
    reloadList();
}

void TLookupCombo::reloadList() {
    loading_ = true;
    const db::Value atual = KeyValue();
    clear();
    keys_.clear();
    db::Query *q = listSource_ ? listSource_->dataSet() : nullptr;
    if (q && q->active()) {
        const int chave = q->fieldByName(keyField_).index();
        const int lista = q->fieldByName(listField_).index();
        for (int i = 0; i < q->recordCount(); ++i) {
            keys_.push_back(q->valueAt(i, chave));
            addItem(QString::fromStdString(q->valueAt(i, lista).toString()));
        }
    }
    loading_ = false;
    setKeyValue(atual);
}

db::Value TLookupCombo::KeyValue() const {
    const int i = currentIndex();
    return i >= 0 && i < static_cast<int>(keys_.size()) ? keys_[static_cast<size_t>(i)]
                                                        : db::Value();
}

void TLookupCombo::setKeyValue(const db::Value &key) {
    loading_ = true;
    int achado = -1;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (!key.isNull() && keys_[i].toString() == key.toString())
            achado = static_cast<int>(i);
    setCurrentIndex(achado);
    loading_ = false;
}

void TLookupCombo::chooseKey(const db::Value &key) {
    setKeyValue(key);
    userChose(currentIndex());
}

void TLookupCombo::userChose(int index) {
    if (loading_ || !listSource_ || index < 0)
        return;
    ui::guarded([&] {
        if (db::Query *q = listSource_->dataSet(); q && q->active())
            q->locate(keyField_, keys_.at(static_cast<size_t>(index)));
    });
}

// ---------------------------------------------------------------------------------------------

TF_ApuracaoIcmsIPI::TF_ApuracaoIcmsIPI(QWidget *owner)
    : TF_EntryGrid5(owner, "F_ApuracaoIcmsIPI"),
      QryEmpresa(own<db::Query>("QryEmpresa", "Data_Base")),
      DsEmpresa(own<db::DataSource>("DsEmpresa", &QryEmpresa)),
      QryUltimaApuracao(own<db::Query>("QryUltimaApuracao", "Data_Base")) {
    setCaption("Apuração ICMS e IPI");
    resize(900, 560);
    QryEmpresa.setSql(kSqlQryEmpresa);
    QryUltimaApuracao.setSql(kSqlQryUltimaApuracao);
    MainTable.setSql(SqlSelectApuracao(kSqlMainTableExtras));
    MontaUpdateApuracao(UPD_MainTable);

    auto *corpo = new QVBoxLayout(Corpo);
    corpo->setContentsMargins(4, 4, 4, 4);
    pnlEmpresa = new ui::Panel(Corpo, "pnlEmpresa");
    auto *linha = new QHBoxLayout(pnlEmpresa);
    linha->setContentsMargins(4, 2, 4, 2);
    lblEmpresa = new ui::Label(pnlEmpresa, "lblEmpresa", "Empresa");
    cmbEmpresa = new TLookupCombo(pnlEmpresa, "cmbEmpresa");
    cmbEmpresa->setMinimumWidth(520);
    cmbEmpresa->setList(&DsEmpresa, "CODIGO_EMPRESA", "RAZAO_SOCIAL");
    linha->addWidget(lblEmpresa);
    linha->addWidget(cmbEmpresa);
    linha->addStretch();
    corpo->addWidget(pnlEmpresa);

    cxGrid1 = new ui::DBGrid(Corpo, "cxGrid1");
    cxGrid1->setDataSource(&DS_MainTable);
    cxGrid1->setReadOnly(true);
    cxGrid1->addColumn("ID_APURACAO_ICMS", "Código", 80);
    cxGrid1->addColumn("VERSAO_EFD", "Versão EFD", 90);
    cxGrid1->addColumn("DATA_INICIAL", "Data Inicial", 100);
    cxGrid1->addColumn("DATA_FINAL", "Data Final", 100);
    cxGrid1->addColumn("DATA_FECHAMENTO", "Data Fechamento", 160);
    cxGrid1->addColumn("USUARIO_FECHAMENTO", "Usuário Fechamento", 160);
    cxGrid1->tableView()->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->tableView()->horizontalHeader()->setMinimumSectionSize(70);
    cxGrid1->onDblClick = [this] { B_Altera->click(); };
    // Enter on a row opens it, as Alt+Enter does.
    cxGrid1->onKeyDown = [this](int &key, Qt::KeyboardModifiers modificadores) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modificadores == Qt::NoModifier &&
            B_Altera->isEnabled()) {
            key = 0;
            B_Altera->click();
        }
    };
    corpo->addWidget(cxGrid1, 1);
    cxGridTV = cxGrid1;

    B_Localiza->setVisible(false);
    B_Filtro->setVisible(false);
    B_Print->setVisible(false);
    Filtro1->setVisible(false);
    Imprime1->setVisible(false);

    MainTable.beforeOpen = [this](db::Query &) { MainTableBeforeOpen(); };
    MainTable.onNewRecord = [this](db::Query &) { MainTableNewRecord(); };
    MainTable.afterInsert = [this](db::Query &) { MainTableAfterInsert(); };
    MainTable.beforePost = [this](db::Query &) { MainTableBeforePost(); };
    MainTable.beforeDelete = [this](db::Query &) { MainTableBeforeDelete(); };
    QryEmpresa.afterScroll = [this](db::Query &) { QryEmpresaAfterScroll(); };
    created();
}

TF_ApuracaoIcmsIPI::~TF_ApuracaoIcmsIPI() {
    MainTable.beforeOpen = MainTable.onNewRecord = MainTable.afterInsert = nullptr;
    MainTable.beforePost = MainTable.beforeDelete = nullptr;
    QryEmpresa.afterScroll = nullptr;
    if (F_ApuracaoIcmsIPI == this)
        F_ApuracaoIcmsIPI = nullptr;
    if (F_ApuracaoIcmsIPIDetalhe == Detalhe_)
        F_ApuracaoIcmsIPIDetalhe = nullptr;
}

void TF_ApuracaoIcmsIPI::FormCreate() {
    TF_EntryGrid5::FormCreate();
    F_ApuracaoIcmsIPI = this;
    // Owned by the list through Qt's parent chain: it lives exactly as long as the list.
    Detalhe_ = new TF_ApuracaoIcmsIPIDetalhe(*this);
    F_ApuracaoIcmsIPIDetalhe = Detalhe_;
    QryEmpresa.close();
    QryEmpresa.open();
}

void TF_ApuracaoIcmsIPI::FormShow() {
    TF_EntryGrid5::FormShow();
    setWindowState(windowState() | Qt::WindowMaximized);
    if (QryEmpresa.active() && !QryEmpresa.isEmpty())
        cmbEmpresa->setKeyValue(QryEmpresa.fieldByName("CODIGO_EMPRESA").value());
}

void TF_ApuracaoIcmsIPI::MainTableBeforeOpen() {
    db::Value codigo;
    if (QryEmpresa.active() && !QryEmpresa.isEmpty())
        codigo = QryEmpresa.fieldByName("CODIGO_EMPRESA").value();
    MainTable.paramByName("codigo_empresa").setDataType(db::DataType::Float);
    MainTable.paramByName("codigo_empresa").setValue(codigo);
}

void TF_ApuracaoIcmsIPI::QryEmpresaAfterScroll() {
    if (MainTable.active() && !MainTable.isEmpty() &&
        MainTable.fieldByName("CODIGO_EMPRESA").value().toString() ==
            QryEmpresa.fieldByName("CODIGO_EMPRESA").value().toString())
        return;
    MainTable.close();
    MainTable.open();
}

void TF_ApuracaoIcmsIPI::B_NovoClick() {
    Detalhe_->NovoRegistro(MainTable);
    B_Localiza->click();
}

void TF_ApuracaoIcmsIPI::B_LocalizaClick() {
    TF_EntryGrid5::B_LocalizaClick();
    MainTable.close();
    MainTable.open();
}

void TF_ApuracaoIcmsIPI::B_AlteraClick() {
    TF_EntryGrid5::B_AlteraClick();
    // The row is edited as the database holds it now, not as the list cached it: another user
    // may have saved it since, and a refused save leaves its typing in the cache.
    const db::Value id = MainTable.fieldByName("ID_APURACAO_ICMS").value();
    MainTable.cancelUpdates();
    MainTable.close();
    MainTable.open();
    if (!MainTable.locate("ID_APURACAO_ICMS", id)) {
        ui::messageBox("O registro não existe mais: foi excluído por outro usuário.",
                       ui::MessageKind::Information);
        return;
    }
    Detalhe_->AlteraRegistro(MainTable);
}

void TF_ApuracaoIcmsIPI::B_ExcluiClick() {
    TF_EntryGrid5::B_ExcluiClick();
    Detalhe_->ExcluiRegistro(MainTable);
}

void TF_ApuracaoIcmsIPI::MainTableNewRecord() {
    if (MainTable.state() != db::DataSetState::Insert)
        return;
    auto campo = [this](const char *n) -> db::Field & { return MainTable.fieldByName(n); };
    campo("CODIGO_EMPRESA").setValue(QryEmpresa.fieldByName("CODIGO_EMPRESA").value());
    IniciaApuracaoNova(MainTable);
    const db::DateTime d =
        BuscaPeriodoCadastrar(static_cast<int>(campo("CODIGO_EMPRESA").asInteger()));
    campo("DATA_INICIAL").setValue(db::Value(common::PrimeiroDiaMes(d)));
    campo("DATA_FINAL").setValue(db::Value(common::UltimoDiaMes(d)));
}

void TF_ApuracaoIcmsIPI::MainTableAfterInsert() {
    if (MainTable.state() != db::DataSetState::Insert)
        return;
    auto campo = [this](const char *n) -> db::Field & { return MainTable.fieldByName(n); };
    const db::Value codigo = QryEmpresa.fieldByName("CODIGO_EMPRESA").value();
    campo("GERA_BLOCO_1400")
        .setAsString(
            common::BuscaValor("KORVA_FIS.EMPRESA", "GERA_BLOCO_1400", "CODIGO_EMPRESA", "", codigo)
                .toString());
    for (const char *n :
         {"GERA_BLOCO_K", "BLOCO_K_COMPLETO", "TIPO_DOC_BLOCO_K", "UTILIZA_DATA_AVERBACAO_1100",
          "CONSIDERA_NOTA_CANCELADA_1100", "SAIDA_REGISTRO_E111"})
        campo(n).setValue(db::Value(0));
    campo("EFD_CLAS_ESTAB_IND").clear();
    for (const char *n :
         {"GERA_REGISTRO_C197", "SAIDA_CREDITO_REGISTRO_E110", "DEVOLUCAO_SAIDA_DEBITO_E110",
          "DEVOLUCAO_SAIDA_CREDITO_E110", "DEVOLUCAO_SAIDA_E111"})
        campo(n).setValue(db::Value(1));
    campo("CODIGO_EMPRESA").setValue(codigo);

    QryUltimaApuracao.close();
    QryUltimaApuracao.paramByName("CODIGO_EMPRESA").setAsFloat(campo("CODIGO_EMPRESA").asFloat());
    QryUltimaApuracao.open();
    struct Fecha {
        db::Query &q;
        ~Fecha() { q.close(); }
    } fecha{QryUltimaApuracao};
    if (QryUltimaApuracao.isEmpty())
        return;
    auto ultima = [this](const char *n) { return QryUltimaApuracao.fieldByName(n).value(); };
    auto copia = [&](const char *n) { campo(n).setValue(ultima(n)); };
    auto preenchido = [](const db::Value &v) { return !v.isNull() && v.toString() != "0"; };
    for (const char *n :
         {"ATIVIDADE_PREPONDERANTE", "NOME_CONTADOR", "CPF_CONTADOR", "CRC_CONTADOR"})
        copia(n);
    if (preenchido(ultima("ID_ENTIDADE_ESCRITORIO")))
        copia("ID_ENTIDADE_ESCRITORIO");
    for (const char *n :
         {"GERA_REGISTRO_C197", "SAIDA_CREDITO_REGISTRO_E110", "SAIDA_REGISTRO_E111",
          "DEVOLUCAO_SAIDA_DEBITO_E110", "DEVOLUCAO_SAIDA_CREDITO_E110"})
        copia(n);
    if (preenchido(ultima("ID_HISTORICO_ICMS"))) {
        copia("ID_HISTORICO_ICMS");
        copia("DESCRICAO_HISTORICO_ICMS");
    }
    copia("DEVOLUCAO_SAIDA_E111");
}

db::DateTime TF_ApuracaoIcmsIPI::BuscaPeriodoCadastrar(int vCodigoEmpresa) {
    const db::DateTime hoje = common::DataHoraServidor();
    if (VerificaSeDataDisponivel(vCodigoEmpresa, hoje))
        return hoje;
    db::Query q("Data_Base");
    q.setSql(kSqlBuscaPeriodo);
    q.paramByName("CODIGO_EMPRESA").setAsFloat(vCodigoEmpresa);
    q.open();
    return q.fieldByName("DATA").asDateTime();
}

bool TF_ApuracaoIcmsIPI::VerificaSeDataDisponivel(int vCodigoEmpresa, db::DateTime vData) {
    db::Query q("Data_Base");
    q.setSql(kSqlVerificaSeDataDisponivel);
    q.paramByName("CODIGO_EMPRESA").setAsFloat(vCodigoEmpresa);
    q.paramByName("PRIMEIRO").setAsDateTime(common::PrimeiroDiaMes(vData));
    q.paramByName("ULTIMO").setAsDateTime(common::UltimoDiaMes(vData));
    q.open();
    return q.fieldByName("TOTAL").asInteger() == 0;
}

void TF_ApuracaoIcmsIPI::MainTableBeforePost() {
    auto campo = [this](const char *n) -> db::Field & { return MainTable.fieldByName(n); };
    TF_ApuracaoIcmsIPIDetalhe &d = *Detalhe_;

    const db::dates::Parts inicio = db::dates::decode(campo("DATA_INICIAL").asDateTime());
    campo("ANO").setAsInteger(inicio.year);
    campo("MES").setAsInteger(inicio.month);

    const bool industrial = campo("ATIVIDADE_PREPONDERANTE").asString() == "0";
    if (!vazio(campo("EFD_CLAS_ESTAB_IND")) && !industrial) {
        campo("EFD_CLAS_ESTAB_IND").clear();
    } else if (industrial && campo("VERSAO_EFD").asString() == "014" &&
               vazio(campo("EFD_CLAS_ESTAB_IND"))) {
        ui::messageBox("A Classificação Estabecimento não foi informada. Por favor verifique!",
                       ui::MessageKind::Information);
        focaSePuder(d, d.cmbClassificacaoEstabelecimento);
        ui::silentAbort();
    }

    if (!campo("ID_ENTIDADE_ESCRITORIO").isNull()) {
        db::Query q("Data_Base");
        q.setSql(kSqlFornecedorAtivo);
        q.paramByName("ID_ENTIDADE").setAsFloat(campo("ID_ENTIDADE_ESCRITORIO").asFloat());
        q.open();
        if (q.fieldByName("TOTAL").asInteger() == 0) {
            ui::messageBox(
                "Escritório de Contabilidade não cadastrado como fornecedor. Por favor verifique!",
                ui::MessageKind::Information);
            focaSePuder(d, d.edtEscritorioContabilidade);
            ui::silentAbort();
        }
    }

    if (MainTable.state() == db::DataSetState::Insert &&
        !VerificaSeDataDisponivel(static_cast<int>(campo("CODIGO_EMPRESA").asInteger()),
                                  campo("DATA_INICIAL").asDateTime()))
        recusa("Existem apurações no período informado, Verifique!", ui::MessageKind::Information);

    if (vazio(campo("CRC_CONTADOR")))
        recusa("É obrigatório informar o crc do contador! Verifique!",
               ui::MessageKind::Information);

    campo("GERA_BLOCO_K").setAsInteger(d.chkGeraBlocoK->isChecked() ? 1 : 0);

    if (campo("DEVOLUCAO_SAIDA_DEBITO_E110").asString() == "1" &&
        campo("DEVOLUCAO_SAIDA_CREDITO_E110").asString() == "1") {
        if (vazio(campo("ID_HISTORICO_ICMS"))) {
            ui::messageBox("O Histórico da Devoluções de Saída deve ser informado.",
                           ui::MessageKind::Warning);
            d.PageControl1->setActivePage(d.TbsParametros);
            focaSePuder(d, d.DBEdt_HistoricoDevolucaoSaida);
            ui::silentAbort();
        }
        db::Query q("Data_Base");
        q.setSql(kSqlHistorico);
        q.paramByName("ID_HISTORICO_ICMS").setAsFloat(campo("ID_HISTORICO_ICMS").asFloat());
        q.open();
        if (q.isEmpty())
            recusa("Código Histórico " + campo("ID_HISTORICO_ICMS").asString() +
                       " inválido ou não cadastrado.",
                   ui::MessageKind::Warning);
        const std::string descricao = entreAspas(q.fieldByName("DESCRICAO").asString());
        if (q.fieldByName("TIPO").asString() != "D")
            recusa("Atenção! O Histórico " + descricao + " Não é do tipo " + entreAspas("Débito") +
                       ".",
                   ui::MessageKind::Warning);
        if (q.fieldByName("ESTORNO").asFloat() > 0)
            recusa("Atenção! O Histórico " + descricao + " Não pode ser do tipo " +
                       entreAspas("Estorno") + ".",
                   ui::MessageKind::Warning);
        campo("DESCRICAO_HISTORICO_ICMS").setValue(q.fieldByName("DESCRICAO").value());
    }
}

void TF_ApuracaoIcmsIPI::MainTableBeforeDelete() {
    // The month's partial assessments go with it: left behind, hidden from the list, they
    // would keep its period taken for good.
    const long long id = MainTable.fieldByName("ID_APURACAO_ICMS").asInteger();
    db::Query parciais("Data_Base");
    parciais.setSql(kSqlParciais);
    parciais.paramByName("ID_APURACAO_ICMS").setAsFloat(static_cast<double>(id));
    parciais.open();
    for (parciais.first(); !parciais.eof(); parciais.next()) {
        const long long parcial = parciais.fieldByName("ID_APURACAO_ICMS_PARCIAL").asInteger();
        ExcluiDependentesParcial(parcial, id);
        db::Query exclui("Data_Base");
        exclui.setSql(kSqlExcluiParcial);
        exclui.paramByName("ID_APURACAO_ICMS").setAsFloat(static_cast<double>(parcial));
        exclui.execSql();
    }
    db::Query q("Data_Base");
    q.setSql(kSqlExcluiDependentes);
    q.paramByName("p_id_Apuracao_Icms")
        .setAsFloat(MainTable.fieldByName("ID_APURACAO_ICMS").asFloat());
    q.execSql();
}

} // namespace apuracao
