/*
 * Lists the adjustment entries of one kind and group of an assessment and guards each change to
 * them. The constructor turns the two texts it receives into a kind and a filter, which choose the
 * SQL, the key columns and the checks used from then on. The button handlers first refuse a closed
 * assessment, then pass MainTable to the entry form, and the dataset's events fill in keys,
 * validate and clear dependent rows on the way to the database. The entry form lives as long as
 * the list, because the check before a post reads its controls and its history query.
 */
#include "assessment/apuracao_cad_historico.h"

#include "assessment/apuracao_cad_historico_sql.h"
#include "assessment/apuracao_inserir_cad_historico.h"
#include "assessment/lancamentos_comum.h"

#include "common/controles.h"
#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "platform/db/error.h"
#include "ui/application.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace apuracao {

TF_ApuracaoICMSCadHistorico *F_ApuracaoICMSCadHistorico = nullptr;

using lancamentos::editando;

namespace {

const char *const kFechada = "Apuração já está fechada.";
const char *const kHistoricoExtraApuracao =
    "Este histórico é de valores recolhidos ou a recolher extra-apuração: lance-o em "
    "\"Valores recolhidos ou a recolher extra-apuração\".";

// Each kind has its own set of four statements. DIFAL leaves the switch by break and takes the
// final return, so the function returns a valid reference on every path.
const SqlLancamentos &sqlDe(TF_ApuracaoICMSCadHistorico::Especie e) {
    using E = TF_ApuracaoICMSCadHistorico::Especie;
    switch (e) {
    case E::ICMS:
        return kSqlLancamentosICMS;
    case E::FEEF:
        return kSqlLancamentosFEEF;
    case E::IPI:
        return kSqlLancamentosIPI;
    case E::ST:
        return kSqlLancamentosST;
    case E::DIFAL:
        break;
    }
    return kSqlLancamentosDIFAL;
}

bool contem(const std::string &texto, const char *palavra) {
    return texto.find(palavra) != std::string::npos;
}

// Binds a value only if the statement has a parameter of that name. The constructor can therefore
// offer the same five values to the SELECT of any kind, and a statement that lacks one of them is
// not an error.
void liga(db::Query &q, const char *nome, const db::Value &v) {
    if (db::Param *p = q.params().find(nome))
        p->setValue(v);
}

} // namespace

TF_ApuracaoICMSCadHistorico::Especie
TF_ApuracaoICMSCadHistorico::EspecieDe(const std::string &Tipo) {
    // The order of the tests decides texts that hold more than one word: "ICMS ST" gives ICMS,
    // because "ICMS" is looked for before "ST". The text is put in upper case first, so "Difal"
    // and "DIFAL" are the same. FCP has no kind of its own and shares DIFAL's statements and keys.
    const std::string t = db::upper(Tipo);
    if (contem(t, "ICMS"))
        return Especie::ICMS;
    if (contem(t, "FEEF"))
        return Especie::FEEF;
    if (contem(t, "IPI"))
        return Especie::IPI;
    if (contem(t, "ST"))
        return Especie::ST;
    if (contem(t, "DIFAL") || contem(t, "FCP"))
        return Especie::DIFAL;
    throw std::runtime_error(
        "Os Tipos de Apuração só podem ser :\"ICMS,ST,IPI,DIFAL\". Por favor verifique!");
}

TF_ApuracaoICMSCadHistorico::Filtro
TF_ApuracaoICMSCadHistorico::FiltroDe(const std::string &Detalhe) {
    // The titles are matched with their accents and case as written here, anywhere in the text.
    // "Estorno de Créditos" gives C with ESTORNO 1, while "Outros Créditos" gives C with ESTORNO
    // 0. A title that matches none of the five gives E with both flags at 0 and raises no error.
    if (contem(Detalhe, "Outros Débitos"))
        return {"D", 0, 0};
    if (contem(Detalhe, "Estorno de Créditos"))
        return {"C", 1, 0};
    if (contem(Detalhe, "Outros Créditos"))
        return {"C", 0, 0};
    if (contem(Detalhe, "Estorno de Débitos"))
        return {"D", 1, 0};
    if (contem(Detalhe, "Valores recolhidos ou a recolher extra-apuração"))
        return {"D", 0, 1};
    return {"E", 0, 0};
}

TF_ApuracaoICMSCadHistorico::TF_ApuracaoICMSCadHistorico(QWidget *AOwner, const std::string &Tipo,
                                                         const std::string &Detalhe,
                                                         int CodigoEmpresa, long long IdApuracao,
                                                         int Parcial)
    : TF_EntryGrid5(AOwner, "F_ApuracaoICMSCadHistorico") {
    // The arguments are checked before any control is built or any query is opened, so a bad call
    // ends in an exception with nothing on the screen. Zero and negative ids are refused as well
    // as empty texts.
    if (Tipo.empty())
        throw std::runtime_error("Campos não foram preenchidos.(Tipo)");
    if (Detalhe.empty())
        throw std::runtime_error("Campos não foram preenchidos.(Detalhe)");
    if (CodigoEmpresa <= 0)
        throw std::runtime_error("Código da empresa é obrigatório");
    if (IdApuracao <= 0)
        throw std::runtime_error("Id da Apuração é obrigatório");
    vTipo = db::upper(Tipo);
    setCaption("Detalhes " + Detalhe);
    vDetalhe = Detalhe;
    vCodigoEmpresa = CodigoEmpresa;
    vIdApuracao = IdApuracao;
    vParcial = Parcial;
    // From here on the kind, and not the text, drives the choices in this class, so it must be set
    // before the SQL is picked below.
    vEspecie = EspecieDe(vTipo);
    resize(900, 420);

    auto *corpo = new QVBoxLayout(Corpo);
    corpo->setContentsMargins(2, 2, 2, 2);
    dbgrid_Pricipal = new ui::DBGrid(Corpo, "dbgrid_Pricipal");
    dbgrid_Pricipal->setReadOnly(true);
    dbgrid_Pricipal->tableView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Fixed widths: a long text is cut and "Valor" stays in view.
    for (auto [campo, largura] : {std::pair{"Fundamentação Legal", 325},
                                  std::pair{"Observação", 343}, std::pair{"Valor", 190}})
        dbgrid_Pricipal->addColumn(campo, campo, largura).setFitsValues(false);
    QFont titulos = dbgrid_Pricipal->tableView()->horizontalHeader()->font();
    titulos.setBold(true);
    dbgrid_Pricipal->tableView()->horizontalHeader()->setFont(titulos);
    dbgrid_Pricipal->tableView()->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    dbgrid_Pricipal->setDataSource(&DS_MainTable);
    dbgrid_Pricipal->onDblClick = [this] { dbgrid_PricipalDblClick(); };
    dbgrid_Pricipal->onKeyDown = [this](int &, Qt::KeyboardModifiers) {
        // The key moves the row after this handler; the buttons follow the row it lands on.
        QMetaObject::invokeMethod(
            this, [this] { ui::guarded([this] { AjustaBotoesItemParcial(); }); },
            Qt::QueuedConnection);
    };
    QObject::connect(dbgrid_Pricipal->tableView(), &QTableView::clicked, this,
                     [this] { ui::guarded([this] { AjustaBotoesItemParcial(); }); });
    corpo->addWidget(dbgrid_Pricipal);
    Grid = dbgrid_Pricipal;

    for (ui::SpeedButton *b : {B_Localiza, B_Filtro, B_Print})
        b->setVisible(false);
    Imprime1->setVisible(false);

    // The SELECT, its parameters and the three update statements must belong to the same kind:
    // MainTableNewRecord fills the key columns of that kind by name.
    const SqlLancamentos &sql = sqlDe(vEspecie);
    MainTable.setSql(sql.select);
    liga(MainTable, "CODIGO_EMPRESA", db::Value(static_cast<long long>(vCodigoEmpresa)));
    liga(MainTable, "ID_APURACAO", db::Value(vIdApuracao));
    const Filtro f = FiltroDe(vDetalhe);
    liga(MainTable, "TIPO", db::Value(f.Tipo));
    liga(MainTable, "ESTORNO", db::Value(static_cast<long long>(f.Estorno)));
    liga(MainTable, "EXTRA_APURACAO", db::Value(static_cast<long long>(f.ExtraApuracao)));
    UPD_MainTable.modifySql().setText(sql.modify);
    UPD_MainTable.insertSql().setText(sql.insert);
    UPD_MainTable.deleteSql().setText(sql.remove);
    // These handlers use Inserir_, which is still null at this point. That holds because opening
    // the list neither adds, posts nor deletes a row; the entry form must exist before the first
    // of those happens.
    MainTable.onNewRecord = [this](db::Query &) { MainTableNewRecord(); };
    MainTable.beforePost = [this](db::Query &) { MainTableBeforePost(); };
    MainTable.beforeDelete = [this](db::Query &) { MainTableBeforeDelete(); };

    MainTable.open();
    // The entry form receives this list by reference, so it is created once the kind, the keys and
    // the open dataset are in place. This class owns it and deletes it in the destructor.
    Inserir_ =
        new TF_ApuracaoICMSInserirCadHistorico(*this, vTipo, vDetalhe, vCodigoEmpresa, vIdApuracao);
    F_ApuracaoICMSInserirCadHistorico = Inserir_;
    created();
}

TF_ApuracaoICMSCadHistorico::~TF_ApuracaoICMSCadHistorico() {
    // MainTable belongs to the base class and outlives this body. Its handlers capture this object
    // and reach the entry form, so they are dropped before that form is deleted.
    MainTable.onNewRecord = MainTable.beforePost = MainTable.beforeDelete = nullptr;
    // The global is cleared only if it still points to this list's entry form. If another list has
    // put its own form there since, that pointer is left alone.
    if (F_ApuracaoICMSInserirCadHistorico == Inserir_)
        F_ApuracaoICMSInserirCadHistorico = nullptr;
    delete Inserir_;
    Inserir_ = nullptr;
}

void TF_ApuracaoICMSCadHistorico::MainTableAfterOpen() {
    TF_EntryGrid5::MainTableAfterOpen();
    // The part after the semicolon formats negative amounts: the same grouping and two decimals
    // with a minus in front. It is set after each opening, when the dataset's fields exist.
    MainTable.setFieldDisplayFormat("Valor", ",0.00;-,0.00");
}

void TF_ApuracaoICMSCadHistorico::FormShow() {
    TF_EntryGrid5::FormShow();
    AjustaBotoesItemParcial();
}

long long TF_ApuracaoICMSCadHistorico::ApuracaoDaChave() const {
    // An ST or DIFAL list is keyed by a row that belongs to an assessment, so the owner has to be
    // looked up. The result is 0 when no such row is found. The query runs on each call; nothing
    // is cached.
    if (vEspecie != Especie::ST && vEspecie != Especie::DIFAL)
        return vIdApuracao;
    db::Query q("Data_Base");
    q.setSql(vEspecie == Especie::ST ? kSqlApuracaoDaLinhaST : kSqlApuracaoDaLinhaDIFAL);
    q.paramByName("ID").setValue(db::Value(vIdApuracao));
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

// The answer is read from the database each time, so a closing made while the list is on the
// screen is noticed at the next click. Open means that the count QTDE is exactly 0.
bool TF_ApuracaoICMSCadHistorico::ApuracaoAberta(long long IdApuracao, int CodigoEmpresa) {
    db::Query q("Data_Base");
    q.setSql(kSqlApuracaoFechada);
    q.paramByName("ID_APURACAO_ICMS").setValue(db::Value(IdApuracao));
    q.paramByName("CODIGO_EMPRESA").setValue(db::Value(static_cast<long long>(CodigoEmpresa)));
    q.open();
    return q.fieldByName("QTDE").asInteger() == 0;
}

// Returns only when the assessment is open, and then with false. Otherwise it shows the message
// and leaves through silentAbort, which ends the caller's click as well; that is why the callers
// ignore the result.
bool TF_ApuracaoICMSCadHistorico::RecusaSeFechada() {
    if (ApuracaoAberta(ApuracaoDaChave(), vCodigoEmpresa))
        return false;
    ui::messageBox(kFechada, ui::MessageKind::Information);
    ui::silentAbort();
}

void TF_ApuracaoICMSCadHistorico::B_NovoClick() {
    TF_EntryGrid5::B_NovoClick();
    RecusaSeFechada();
    if (vEspecie == Especie::IPI) {
        // The list joins the period's IPI row: an entry made before the computation wrote it
        // would count in the figures and not show here.
        db::Query q("Data_Base");
        q.setSql(kSqlLinhaIPI);
        q.paramByName("ID").setValue(db::Value(vIdApuracao));
        q.open();
        if (q.fieldByName("QTDE").asInteger() == 0) {
            ui::messageBox("O IPI do período ainda não foi apurado. Apure o período antes de "
                           "lançar ajustes de IPI.",
                           ui::MessageKind::Information);
            ui::silentAbort();
        }
    }
    Inserir_->NovoRegistro(MainTable);
}

void TF_ApuracaoICMSCadHistorico::B_AlteraClick() {
    TF_EntryGrid5::B_AlteraClick();
    // The entry form works on the current row, so without one the click ends here quietly. This
    // comes before the closed check, which would otherwise query the database for nothing.
    if (!MainTable.active() || MainTable.isEmpty())
        ui::silentAbort();
    RecusaSeFechada();
    Inserir_->AlteraRegistro(MainTable);
    // The row may have been changed or another may now be current, so the buttons are worked out
    // again.
    AjustaBotoesItemParcial();
}

void TF_ApuracaoICMSCadHistorico::dbgrid_PricipalDblClick() {
    // The double click goes through the button, so it meets the same checks as B_AlteraClick.
    B_Altera->click();
}

void TF_ApuracaoICMSCadHistorico::B_ExcluiClick() {
    TF_EntryGrid5::B_ExcluiClick();
    if (!MainTable.active() || MainTable.isEmpty())
        ui::silentAbort();
    RecusaSeFechada();
    // Only rows with AUTOMATICO equal to 1 ask this question; any answer other than Yes cancels
    // the deletion. Rows added by hand carry 0, set in MainTableNewRecord.
    if (MainTable.fieldByName("AUTOMATICO").asInteger() == 1 &&
        ui::messageBox("Este registro foi gerado automaticamente pelo processo de apuração. "
                       "Confirma a exclusão?",
                       ui::MessageKind::Confirmation, ui::Buttons::YesNo) != ui::ModalResult::Yes)
        ui::silentAbort();
    Inserir_->ExcluiRegistro(MainTable, true, 0);
    AjustaBotoesItemParcial();
}

void TF_ApuracaoICMSCadHistorico::MainTableNewRecord() {
    // FEEF has no branch of its own here: it uses the ICMS key column and, below, the ICMS
    // sequence.
    db::Field &chave =
        MainTable.fieldByName(vEspecie == Especie::IPI     ? "ID_APURACAO_IPI_ITEM"
                              : vEspecie == Especie::ST    ? "ID_APURACAO_ICMS_ST_ITEM"
                              : vEspecie == Especie::DIFAL ? "ID_APURACAO_DIFAL_ITEM"
                                                           : "ID_APURACAO_ICMS_ITEM");
    const char *sequencia = vEspecie == Especie::IPI     ? "KORVA_FIS.SQ_APURACAO_IPI_ITEM"
                            : vEspecie == Especie::ST    ? "KORVA_FIS.SQ_APURACAO_ICMS_ST_ITEM"
                            : vEspecie == Especie::DIFAL ? "KORVA_FIS.SQ_APURACAO_DIFAL_ITEM"
                                                         : "KORVA_FIS.SQ_APURACAO_ICMS_ITEM";
    // The key is taken when the row is created, not when it is posted. MainTableBeforePost relies
    // on this: it passes the item's key to the repeated history query even for a new row.
    chave.setAsFloat(common::ProximoSequencial(sequencia));
    const db::Value id(vIdApuracao);
    switch (vEspecie) {
    case Especie::ICMS:
    case Especie::FEEF:
        MainTable.fieldByName("ID_APURACAO_ICMS").setValue(id);
        break;
    case Especie::IPI:
        MainTable.fieldByName("ID_APURACAO_IPI").setValue(id);
        break;
    // An ST entry stores two parents: the ST row the list is keyed by and the assessment that row
    // belongs to, which ApuracaoDaChave looks up. DIFAL stores just its own row.
    case Especie::ST:
        MainTable.fieldByName("ID_APURACAO_ICMS_ST").setValue(id);
        MainTable.fieldByName("ID_APURACAO_ICMS").setValue(db::Value(ApuracaoDaChave()));
        break;
    case Especie::DIFAL:
        MainTable.fieldByName("ID_APURACAO_DIFAL").setValue(id);
        break;
    }
    MainTable.fieldByName("AUTOMATICO").setValue(db::Value(0LL));
}

// Runs before each post, whether the row is new or changed. Each failed check shows its message,
// moves the focus to the field concerned and aborts, so the row is not written and the user can
// correct it. The order matters: the later checks need a code that exists and a history that was
// found.
void TF_ApuracaoICMSCadHistorico::MainTableBeforePost() {
    TF_ApuracaoICMSInserirCadHistorico &f = *Inserir_;
    // A hidden or disabled control cannot take the focus, so it is skipped.
    auto foca = [&f](QWidget *w) {
        if (w->isVisible() && w->isEnabled())
            f.setActiveControl(w);
    };
    // If "12a" was typed, the field is null while the box still shows the text, and the message
    // quotes '12a'. With an empty box the message says that the code is required.
    const db::Field &codigo = MainTable.fieldByName("Código");
    if (codigo.isNull() || codigo.asString().empty()) {
        // Letters typed in the field were refused as it was left and are still shown: the
        // save names them again, not a missing code.
        const std::string digitado = common::AllTrim(f.edt_Codigo->value());
        lancamentos::caixa("Advertência",
                           digitado.empty() ? std::string("Código é obrigatório.")
                                            : "'" + digitado + "' não é um valor numérico válido.",
                           ui::MessageKind::Information);
        foca(f.edt_Codigo);
        ui::silentAbort();
    }
    // The list shows only entries whose history its lookup finds: another code would be
    // counted in the figures and never listed.
    if (!f.HistoricoCadastrado()) {
        f.AvisaHistoricoNaoCadastrado();
        foca(f.edt_Codigo);
        ui::silentAbort();
    }
    // The ICMS lists part the histories by EXTRA_APURACAO, which the lookup does not test
    // outside the extra-assessment group: such a history would leave this list.
    if (vEspecie == Especie::ICMS && FiltroDe(vDetalhe).ExtraApuracao == 0 &&
        f.Q_Historico.fieldByName("EXTRA_APURACAO").asInteger() == 1) {
        lancamentos::caixa("Advertência", kHistoricoExtraApuracao, ui::MessageKind::Information);
        foca(f.edt_Codigo);
        ui::silentAbort();
    }
    // isHidden tells whether the control itself was hidden, whereas isVisible would also be false
    // when its window is not shown. The adjustment code is thus required whenever the entry form
    // offers the box.
    if (!f.edtCodAjuste->isHidden() && MainTable.fieldByName("CODIGO_AJUSTE").isNull()) {
        ui::messageBox("O campo Código Ajuste deve ser preenchido!", ui::MessageKind::Warning);
        foca(f.edtCodAjuste);
        ui::silentAbort();
    }
    // Only ICMS entries are tested for a repeated history. The query gets the assessment, the
    // history code and the item's own key, and any row it returns blocks the post.
    if (vEspecie == Especie::ICMS) {
        db::Query q("Data_Base");
        q.setSql(kSqlHistoricoRepetidoParcial);
        q.paramByName("id_apuracao_icms").setValue(db::Value(vIdApuracao));
        q.paramByName("id_historico_icms").setValue(codigo.value());
        q.paramByName("id_apuracao_icms_item")
            .setValue(MainTable.fieldByName("ID_APURACAO_ICMS_ITEM").value());
        q.open();
        if (!q.isEmpty()) {
            const std::string fundamentacao =
                f.Q_Historico.active() && !f.Q_Historico.isEmpty()
                    ? f.Q_Historico.fieldByName("Descrição Fundamentação Legal").asString()
                    : std::string();
            ui::messageBox("Já existe uma apuração parcial com esse Código do Histórico!, Código:" +
                               codigo.asString() + ", Histórico: " + fundamentacao,
                           ui::MessageKind::Warning);
            foca(f.edt_Codigo);
            ui::silentAbort();
        }
    }
}

void TF_ApuracaoICMSCadHistorico::MainTableBeforeDelete() {
    // ICMS and FEEF share the same item table key, so both run this statement with the id of the
    // item being deleted. It runs first, while the current row still gives that id.
    if (vEspecie != Especie::ICMS && vEspecie != Especie::FEEF)
        return;
    db::Query q("Data_Base");
    q.setSql(kSqlExcluiDetalhesLancamento);
    q.paramByName("ID_ITEM").setValue(MainTable.fieldByName("ID_APURACAO_ICMS_ITEM").value());
    q.execSql();
}

void TF_ApuracaoICMSCadHistorico::AjustaBotoesItemParcial() {
    if (vEspecie != Especie::ICMS)
        return;
    // A row counts as a copy when it carries the id of a partial item and the list was not opened
    // with vParcial equal to 1. An empty or closed list is never a copy, and takes the normal
    // branch below.
    const bool copia = vParcial != 1 && MainTable.active() && !MainTable.isEmpty() &&
                       !MainTable.fieldByName("ID_APURACAO_ICMS_ITEM_PARCIAL").isNull();
    if (copia) {
        // Everything is switched off first and the few exceptions are switched on after it; in the
        // other order this call would undo them. A copy can still be opened with Altera, but not
        // deleted.
        common::HabilitaControles(this, false);
        for (QWidget *w : std::initializer_list<QWidget *>{B_Sair, B_Altera, B_Novo})
            w->setEnabled(true);
        Sair1->setEnabled(true);
        Altera1->setEnabled(true);
        Novo1->setEnabled(true);
        Exclui1->setEnabled(false);
        Imprime1->setEnabled(false);
        Filtro1->setEnabled(false);
        // This comes after Novo was enabled above, so that NO_Insert has the last word.
        if (NO_Insert()) {
            B_Novo->setEnabled(false);
            Novo1->setEnabled(false);
        }
    } else {
        common::HabilitaControles(this, true);
        // The base's rule: rights, and Altera and Exclui only over a row.
        Ativa_Desativa_Botoes();
        Filtro1->setEnabled(true);
    }
    // A plain data grid is not among the controls the routine switches: the user still moves
    // to the other rows.
    dbgrid_Pricipal->setEnabled(true);
}

void MostraLancamentos(const std::string &Tipo, const std::string &Detalhe, int CodigoEmpresa,
                       long long IdApuracao, int Parcial) {
    auto lista = std::make_unique<TF_ApuracaoICMSCadHistorico>(nullptr, Tipo, Detalhe,
                                                               CodigoEmpresa, IdApuracao, Parcial);
    // The pointer is set just before the form is shown. The guard is declared after the list and
    // so is destroyed first: the global is null before the list is freed, even if showModal
    // throws.
    F_ApuracaoICMSCadHistorico = lista.get();
    struct Limpa {
        ~Limpa() { F_ApuracaoICMSCadHistorico = nullptr; }
    } limpa;
    lista->showModal();
}

} // namespace apuracao
