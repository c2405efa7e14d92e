// The block H options of the EFD writer form: the base date and its block K lock, the unit-value
// basis with its price table, the account, and how the inventory query is bound for the run.
#include "efd/forms/exportacao.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "framework/pesquisa_global5.h"

#include "ui/dbgrid.h"
#include "ui/dialogs.h"
#include "ui/menu.h"

#include "platform/db/datetime.h"

#include <functional>

namespace efd {

namespace {

const char *const kSqlApuracaoEmpresa = R"(SELECT GERA_BLOCO_K
  FROM KORVA_FIS.APURACAO_ICMS
 WHERE ID_APURACAO_ICMS = :id_apuracao_icms
   AND CODIGO_EMPRESA = :codigo_empresa)";

// The block K start of the company's row in the assessment list: the lowest company code of
// its CNPJ, as the list shows each CNPJ.
const char *const kSqlVigenciaBlocoK = R"(SELECT E.DATA_VIGENCIA_BLOCO_K
  FROM KORVA_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA =
       (SELECT MIN(G.CODIGO_EMPRESA)
          FROM KORVA_FIS.EMPRESA G
         WHERE TRIM(G.CGC) = (SELECT TRIM(X.CGC) FROM KORVA_FIS.EMPRESA X
                               WHERE X.CODIGO_EMPRESA = :codigo_empresa)))";

const char *const kSqlPesquisaTabelaPreco = R"(SELECT NUMERO_TABELA "Número Tabela",
       DESCRICAO "Descrição"
  FROM KORVA_VEN.TABELA_PRECO
 WHERE CANCELADO = 0)";

// The active accounts of the company and of the companies whose branch it is.
#define EFD_CONTAS_ATIVAS(empresa)                                                                 \
    "  FROM KORVA_FIS.CONTA_CONTABIL C\n"                                                          \
    " WHERE C.ATIVA = 1\n"                                                                         \
    "   AND (C.CODIGO_EMPRESA = " empresa "\n"                                                     \
    "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F\n"            \
    "                                 WHERE F.CODIGO_EMPRESA_FILIAL = " empresa "))"

const char *const kSqlConta = R"(SELECT C.CODIGO_CONTA_CONTABIL, C.DESCRICAO
)" EFD_CONTAS_ATIVAS(":codigo_empresa") R"(
   AND C.CONTA = :conta)";

// The search gets its statement without binds: the company is the form's own number.
std::string SqlPesquisaConta(int empresa) {
    const std::string e = std::to_string(empresa);
    return "SELECT C.CONTA \"Conta Contábil\", C.DESCRICAO \"Descrição\"\n" +
           common::SubstituiTexto(EFD_CONTAS_ATIVAS("#E#"), "#E#", e) + "\n ORDER BY C.CONTA";
}

bool existe(const char *sql, const std::function<void(db::Query &)> &liga) {
    db::Query q("Data_Base");
    q.setSql(sql);
    liga(q);
    q.open();
    return !q.isEmpty();
}

} // namespace

std::optional<db::DateTime> TF_ExportacaoEFD316::DataBase() const {
    const std::string texto = common::AllTrim(cxdDataBase->value());
    if (texto.empty())
        return std::nullopt;
    const auto base = db::dates::parse(texto);
    auto recusa = [this](const std::string &mensagem) {
        ui::messageBox(mensagem, ui::MessageKind::Error);
        cxdDataBase->setFocus();
        ui::silentAbort();
    };
    if (!base)
        recusa("Data Base: '" + texto + "' não é uma data válida.");
    RecusaDataBaseAposPeriodo(*base, v_DataFinal, cxdDataBase);
    return db::dates::truncDay(*base);
}

void RecusaDataBaseAposPeriodo(db::DateTime base, db::DateTime fim, QWidget *campo) {
    // The inventory is of a day of the file's period or before it, never after its end.
    if (db::dates::truncDay(base).days <= db::dates::truncDay(fim).days)
        return;
    ui::messageBox("A Data Base do inventário (" + db::dates::formatDate(base) +
                       ") não pode ser posterior ao fim do período (" + db::dates::formatDate(fim) +
                       ").",
                   ui::MessageKind::Error);
    campo->setFocus();
    ui::silentAbort();
}

bool TF_ExportacaoEFD316::InventarioBloqueado() const {
    // Layout 2.0.13 never locks it.
    if (Leiaute213OuAnterior())
        return false;
    // Layouts 2.0.18 and 2.0.14 lock the inventory of an assessment that writes block K.
    if (versao_.codigo == kVersao218.codigo || Leiaute214OuAnterior()) {
        db::Query q("Data_Base");
        q.setSql(kSqlApuracaoEmpresa);
        q.paramByName("id_apuracao_icms").setAsFloat(v_idApuracaoIcms);
        q.paramByName("codigo_empresa").setAsFloat(v_CodigoEmpresa);
        q.open();
        return !q.isEmpty() && q.field(0).asInteger() == 1;
    }
    const auto base = DataBase();
    if (!base)
        return false;
    db::Query q("Data_Base");
    q.setSql(kSqlVigenciaBlocoK);
    q.paramByName("codigo_empresa").setAsFloat(v_CodigoEmpresa);
    q.open();
    if (q.isEmpty() || q.field(0).isNull())
        return false;
    return base->days >= db::dates::truncDay(q.field(0).asDateTime()).days;
}

void TF_ExportacaoEFD316::CheckBox2Click() {
    if (!CheckBox2->isChecked()) {
        cxdDataBase->setEnabled(false);
        cxdDataBase->setValue("");
        chkRegistroH010->setEnabled(false);
        chkRegistroH010->setChecked(false);
        SpeedButton1->setEnabled(false);
        lblOpcaoInclusao->hide();
        cxRadioGroup3->hide();
        cxRadioGroup2ValorUnitario->hide();
        lblValorUnitario->hide();
        chkItensInativos->setEnabled(false);
        // The account shown and the account bound go together.
        DBEdtConta->setEnabled(false);
        DBEdtConta->setValue("");
        DBEdtConta->setReadOnly(true);
        lblContaContabil->setCaption("");
        vconta_contabil.reset();
        b_conta_contabil->setEnabled(false);
        ajustaTela(false);
        return;
    }
    cxdDataBase->setEnabled(true);
    chkRegistroH010->setEnabled(true);
    // Layouts 2.0.18 and older put the period's end back each time; the later ones keep a
    // typed date.
    if (ComoLeiaute218() || common::AllTrim(cxdDataBase->value()).empty())
        cxdDataBase->setValue(db::Value(v_DataFinal).toString());
    SpeedButton1->setEnabled(false);
    cxRadioGroup2ValorUnitario->setVisible(!SemValorUnitario());
    lblValorUnitario->setVisible(!SemValorUnitario());
    DBEdtConta->setEnabled(true);
    DBEdtConta->setReadOnly(false);
    b_conta_contabil->setEnabled(true);
    chkItensInativos->setEnabled(true);
    if (Leiaute213OuAnterior()) {
        // Layout 2.0.13 leaves the editing to its check box; ticked, the file waits for a load.
        B_Imprime->setEnabled(!chkRegistroH010->isChecked());
        return;
    }

    if (!existe(kSqlApuracaoEmpresa, [this](db::Query &q) {
            q.paramByName("id_apuracao_icms").setAsFloat(v_idApuracaoIcms);
            q.paramByName("codigo_empresa").setAsFloat(v_CodigoEmpresa);
        }))
        return;
    if (InventarioBloqueado()) {
        // Under block K the saved inventory is shown and can be rebuilt, not edited.
        chkRegistroH010->setChecked(false);
        chkRegistroH010->setEnabled(false);
        b_AdicionaProduto->hide();
        b_ExcluiProduto->hide();
        cxGrid1->setReadOnly(true);
        PopupMenu1->attachTo(nullptr);
        ReabreInventarioEFD();
        ajustaTela(true);
        lblOpcaoInclusao->show();
        cxRadioGroup3->show();
        SpeedButton1->setEnabled(true);
        return;
    }
    chkRegistroH010->setEnabled(true);
    chkRegistroH010->setChecked(true);
    chkRegistroH010Click();
    b_AdicionaProduto->show();
    b_ExcluiProduto->show();
    cxGrid1->setReadOnly(false);
    SpeedButton1->setEnabled(chkRegistroH010->isChecked());
    PopupMenu1->attachTo(cxGrid1);
}

void TF_ExportacaoEFD316::chkRegistroH010Click() {
    const bool editar = chkRegistroH010->isChecked();
    if (Leiaute213OuAnterior())
        B_Imprime->setEnabled(!editar);
    if (editar)
        ReabreInventarioEFD();
    ajustaTela(editar);
    lblOpcaoInclusao->setVisible(editar);
    cxRadioGroup3->setVisible(editar);
    SpeedButton1->setEnabled(editar);
    b_AdicionaProduto->setEnabled(false);
    b_ExcluiProduto->setEnabled(false);
    cxdDataBase->setEnabled(true);
}

void TF_ExportacaoEFD316::DefineOpcoesInventario(Execucao &e) const {
    const auto base = DataBase();
    e.define("data_base", base ? db::Value(*base) : db::Value());
    e.define("custo", db::Value(cxRadioGroup2ValorUnitario->itemIndex()));
    e.define("sequencial_tabela_preco", db::Value(nSeq_TabelaPreco));
    // The account's key, not the number shown: the edit shows CONTA, H010 names the key.
    e.define("codigo_conta_contabil", vconta_contabil ? db::Value(*vconta_contabil) : db::Value());
    e.define("situacao", db::Value(chkItensInativos->isChecked() ? "B" : "T"));
    // The saved inventory is read only while its items are edited and the option asks for it.
    const bool salvo = chkRegistroH010->isChecked() && cxRadioGroup3->itemIndex() != 0;
    e.define("ultimo_processamento", db::Value(salvo ? "S" : "N"));
    e.define("empresa", db::Value(std::to_string(v_CodigoEmpresa)));
}

void TF_ExportacaoEFD316::PreparaInventario() {
    if (!CheckBox2->isChecked())
        return;
    // A base date the file cannot carry ends the run before anything is written.
    (void)DataBase();
    if (chkRegistroH010->isChecked() && Q_InventarioEFD.active() &&
        (Q_InventarioEFD.state() == db::DataSetState::Edit ||
         Q_InventarioEFD.state() == db::DataSetState::Insert))
        Q_InventarioEFD.post();
    if (!TabelaPrecoNaExecucao())
        ConfereTabelaPreco();
}

bool TF_ExportacaoEFD316::TabelaPrecoNaExecucao() const {
    return versao_.codigo == kVersao221.codigo || versao_.codigo == kVersao301.codigo;
}

void TF_ExportacaoEFD316::ConfereTabelaPreco() {
    if (CheckBox2->isChecked() && cxRadioGroup2ValorUnitario->itemIndex() == 2 &&
        nSeq_TabelaPreco == 0)
        Ed_TabelaPrecoExit();
}

void TF_ExportacaoEFD316::cxRadioGroup2ValorUnitarioClick() {
    const bool tabela = cxRadioGroup2ValorUnitario->itemIndex() == 2;
    for (QWidget *w : std::initializer_list<QWidget *>{lblTabelaPreco, Ed_TabelaPreco,
                                                       Btn_TabelaPreco, L_DescricaoTabela})
        w->setVisible(tabela);
    if (!tabela)
        Ed_TabelaPreco->setValue("");
    Ed_TabelaPreco->setValue("0");
}

void TF_ExportacaoEFD316::Btn_TabelaPrecoClick() {
    Ed_TabelaPreco->setFocus();
    const db::Value numero = framework::F_PesquisaGlobal5->Open(kSqlPesquisaTabelaPreco, 1, 2, 3,
                                                                framework::pgWordSearch);
    if (numero.isNull())
        return;
    Ed_TabelaPreco->setValue(numero.toString());
    Ed_TabelaPrecoExit();
}

void TF_ExportacaoEFD316::Ed_TabelaPrecoExit() {
    const std::string numero = common::AllTrim(Ed_TabelaPreco->value());
    if (numero.empty() || numero == "0") {
        L_DescricaoTabela->setCaption("<Nenhuma>");
        Ed_TabelaPreco->setValue("0");
        // 2.0.11 keeps the table chosen before.
        if (versao_.codigo != kVersao211.codigo)
            nSeq_TabelaPreco = 0;
        return;
    }
    const db::Value descricao = common::BuscaValor(
        "KORVA_VEN.TABELA_PRECO", "DESCRICAO", "NUMERO_TABELA", "CANCELADO = 0", db::Value(numero));
    if (descricao.isNull()) {
        ui::messageBox("Tabela de Preço não cadastrada ou está cancelada!", ui::MessageKind::Error);
        Ed_TabelaPreco->setValue("");
        // Layouts 2.0.14 and 2.0.13 keep the table chosen before; 2.0.11 chooses none.
        if (!Leiaute214OuAnterior() || versao_.codigo == kVersao211.codigo)
            nSeq_TabelaPreco = 0;
        Ed_TabelaPreco->setFocus();
        ui::silentAbort();
    }
    L_DescricaoTabela->setCaption(descricao.toString());
    nSeq_TabelaPreco = common::BuscaValor("KORVA_VEN.TABELA_PRECO", "SEQUENCIAL_TABELA_PRECO",
                                          "NUMERO_TABELA", "CANCELADO = 0", db::Value(numero))
                           .toFloat();
}

void TF_ExportacaoEFD316::b_conta_contabilClick() {
    DBEdtConta->setFocus();
    const db::Value conta = framework::F_PesquisaGlobal5->Open(SqlPesquisaConta(v_CodigoEmpresa), 1,
                                                               2, 3, framework::pgWordSearch);
    if (conta.isNull())
        return;
    DBEdtConta->setValue(conta.toString());
    DBEdtContaExit();
}

void TF_ExportacaoEFD316::DBEdtContaExit() {
    const std::string conta = common::AllTrim(DBEdtConta->value());
    if (conta.empty() || conta == "0") {
        // No account: the inventory lines take the default.
        lblContaContabil->setCaption("");
        vconta_contabil.reset();
        return;
    }
    db::Query q("Data_Base");
    q.setSql(kSqlConta);
    q.paramByName("codigo_empresa").setAsFloat(v_CodigoEmpresa);
    q.paramByName("conta").setAsString(conta);
    q.open();
    if (q.isEmpty()) {
        ui::messageBox("Conta Contábil inexistente, inativa ou não pertence à empresa "
                       "selecionada! Por favor, verifique!",
                       ui::MessageKind::Warning);
        DBEdtConta->setValue("");
        lblContaContabil->setCaption("");
        vconta_contabil.reset();
        ui::silentAbort();
    }
    lblContaContabil->setCaption(q.fieldByName("DESCRICAO").asString());
    vconta_contabil = q.fieldByName("CODIGO_CONTA_CONTABIL").asString();
}

} // namespace efd
