// The review of the period's documents on the "Débitos" and "Créditos" grids: marks, the
// review stamp, the credit and relief codes typed in the grid and their write-back to the
// item tables.
#include "assessment/apuracao_detalhe.h"

#include "assessment/apuracao_icms_ipi.h"
#include "assessment/notas_sql.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "framework/pesquisa_global5.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <functional>

namespace apuracao {

namespace {

// The cells the user may correct while the period is open.
constexpr const char *kColunasCodigo[] = {
    "COD_AJUSTE_CREDITO_PRESUMIDO", "ID_HISTORICO_CRED_PRESUMIDO", "DESCRICAO_HIST_CRED_PRESUMIDO",
    "COD_AJUSTE_PRESUMIDO_APURACAO", "COD_AJUSTE_ICMS_DESONERADO"};

const QColor kCorPermiteAlteracao(0xFF, 0xFF, 0xC8);

bool editando(const db::Query &q) {
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

void executa(const char *sql, const std::vector<std::pair<const char *, db::Value>> &binds) {
    db::Query q("Data_Base");
    q.setSql(sql);
    for (const auto &[nome, valor] : binds) {
        db::Param &p = q.paramByName(nome);
        if (valor.isNull()) {
            p.setDataType(db::DataType::Text);
            p.clear();
        } else {
            p.setValue(valor);
        }
    }
    q.execSql();
}

db::Value textoOuNulo(const std::string &s) {
    return s.empty() ? db::Value() : db::Value(s);
}

// A whole number typed as a history code; nothing for any other text.
std::optional<long long> codigoHistorico(const std::string &texto) {
    char *fim = nullptr;
    const long long v = std::strtoll(texto.c_str(), &fim, 10);
    if (texto.empty() || *fim != '\0')
        return std::nullopt;
    return v;
}

// The dataset whose batch is posting rows: their posts leave the writes to the batch's end.
const db::Query *loteEmCurso = nullptr;

// Runs `lote`, which posts many rows of `q`, then writes them all in one transaction. A row
// whose post fails stays as it was; the rows posted before it are written.
void gravaLote(db::Query &q, const std::function<void()> &lote) {
    const bool externo = loteEmCurso == &q;
    const db::Query *antes = loteEmCurso;
    loteEmCurso = &q;
    q.disableControls();
    std::exception_ptr falha;
    try {
        lote();
    } catch (...) {
        falha = std::current_exception();
        if (editando(q))
            q.cancel();
    }
    loteEmCurso = antes;
    try {
        if (!externo) {
            q.applyUpdates();
            q.commitUpdates();
        }
    } catch (...) {
        if (!falha)
            falha = std::current_exception();
    }
    q.enableControls();
    if (falha)
        std::rethrow_exception(falha);
}

} // namespace

ui::DBGrid &TF_ApuracaoIcmsIPIDetalhe::GridNotas(const std::string &Grid) const {
    QueryNotas(Grid);
    return Grid == "S" ? *cxGrid1 : *cxGrid4;
}

// A step on a grid's rows reads them first.
db::Query &TF_ApuracaoIcmsIPIDetalhe::QueryNotas(const std::string &Grid) const {
    db::Query &q = Grid == "S" ? Q_NotaSaidaICMS : Q_NotaEntradaICMS;
    AbreNotas(q);
    return q;
}

void TF_ApuracaoIcmsIPIDetalhe::LigaRevisaoNotas() {
    for (auto [q, u] :
         {std::pair{&Q_NotaSaidaICMS, &Upd_NotasSaida}, {&Q_NotaEntradaICMS, &Upd_NotasEntrada}}) {
        u->modifySql().setText(kSqlUpd_Notas);
        q->setCachedUpdates(true);
        q->setUpdateObject(u);
    }
    Q_NotaSaidaICMS.afterOpen = [this](db::Query &) { Q_NotaSaidaICMSAfterOpen(); };
    Q_NotaEntradaICMS.afterOpen = [this](db::Query &) { Q_NotaEntradaICMSAfterOpen(); };
    Q_NotaSaidaICMS.afterPost = [this](db::Query &) { Q_NotaSaidaICMSAfterPost(); };
    Q_NotaEntradaICMS.afterPost = [this](db::Query &) { Q_NotaEntradaICMSAfterPost(); };
    b_SelecionarTodosEtqOV->onClick = [this] { MarcaItensNotas(0, "S"); };
    b_DesmarcarTodosEtqOv->onClick = [this] { MarcaItensNotas(1, "S"); };
    b_InverterSelecaoEtqOV->onClick = [this] { MarcaItensNotas(2, "S"); };
    SpeedButton3->onClick = [this] { MarcaItensNotas(0, "E"); };
    SpeedButton4->onClick = [this] { MarcaItensNotas(1, "E"); };
    SpeedButton5->onClick = [this] { MarcaItensNotas(2, "E"); };
    SpdB_CreditoPresumido_Debito->onClick = [this] { SpdB_CreditoPresumido_DebitoClick(); };
    SpdB_CreditoPresumido_Credito->onClick = [this] { SpdB_CreditoPresumido_CreditoClick(); };
    for (const char *grid : {"S", "E"}) {
        ui::DBGrid &g = GridNotas(grid);
        g.setReadOnly(false);
        const std::string direcao = grid;
        for (const char *campo : kColunasCodigo) {
            ui::GridColumn &c = *g.columnByField(campo);
            // A typed change of a code is written back once its row is posted.
            c.onValidate = [this, &c, direcao](ui::CellValidation &v) {
                db::Field &f = QueryNotas(direcao).fieldByName(c.fieldName());
                if (v.text != f.asString())
                    vAtualizaCreditoPresumidoManual = true;
            };
        }
        ui::GridColumn &historico = *g.columnByField("ID_HISTORICO_CRED_PRESUMIDO");
        historico.onValidate = [this, direcao](ui::CellValidation &v) {
            HistoricoCredPresumidoValidate(direcao, v);
        };
        historico.onButtonClick = [this, direcao] { HistoricoCredPresumidoButtonClick(direcao); };
    }
}

void TF_ApuracaoIcmsIPIDetalhe::RegrasEdicaoNotas() {
    const bool aberta = Campo("USUARIO_FECHAMENTO").isNull() ||
                        common::AllTrim(Campo("USUARIO_FECHAMENTO").asString()).empty();
    const bool saida = PageControl1->activePage() == TabSheet2;
    ui::DBGrid &g = GridNotas(saida ? "S" : "E");
    const QColor comum = g.columnByField("VALOR_CREDITO_PRESUMIDO")->background();
    for (const char *campo : kColunasCodigo) {
        ui::GridColumn &c = *g.columnByField(campo);
        c.setReadOnly(!aberta);
        c.setBackground(aberta ? kCorPermiteAlteracao : comum);
    }
    (saida ? SpdB_CreditoPresumido_Debito : SpdB_CreditoPresumido_Credito)->setEnabled(aberta);
}

void TF_ApuracaoIcmsIPIDetalhe::MarcaItensNotas(int Acao, const std::string &Grid) {
    ui::DBGrid &g = GridNotas(Grid);
    db::Query &q = QueryNotas(Grid);
    if (!q.active())
        return;
    const db::Field &marca = q.fieldByName("SELECIONADO");
    // The rows on show, as they are before any of them changes.
    std::vector<std::pair<int, int>> linhas;
    for (int r = 0; r < g.rowCount(); ++r) {
        const int registro = g.recordIndex(r);
        // A row not read yet is unmarked.
        if (registro < 0 || (Acao == 1 && !q.rowLoaded(registro)))
            continue;
        const db::Value &v = q.valueAt(registro, marca.index());
        const int atual = v.isNull() ? 0 : static_cast<int>(v.toFloat());
        int novo = atual;
        if (Acao == 0 && atual == 0)
            novo = 1;
        else if (Acao == 1 && atual == 1)
            novo = 0;
        else if (Acao == 2)
            novo = atual == 0 ? 1 : 0;
        if (novo != atual)
            linhas.emplace_back(registro, novo);
    }
    if (editando(q))
        q.post();
    gravaLote(q, [&] {
        for (const auto &[registro, novo] : linhas) {
            q.setRecNo(registro + 1);
            q.edit();
            q.fieldByName("SELECIONADO").setAsInteger(novo);
            q.post();
        }
    });
}

void TF_ApuracaoIcmsIPIDetalhe::HistoricoCredPresumidoButtonClick(const std::string &Grid) {
    db::Query &q = QueryNotas(Grid);
    const db::Value codigo = framework::F_PesquisaGlobal5->Open(kSqlPesquisaHistoricoIcms, 1, 2, 1,
                                                                framework::pgWordSearch);
    if (codigo.isNull())
        return;
    if (!editando(q))
        q.edit();
    q.fieldByName("ID_HISTORICO_CRED_PRESUMIDO").setValue(codigo);
    q.fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO")
        .setValue(common::BuscaValor("KORVA_FIS.HISTORICO_ICMS", "DESCRICAO", "ID_HISTORICO_ICMS",
                                     "", codigo));
    // A history chosen in the search is a change of the codes like a typed one.
    vAtualizaCreditoPresumidoManual = true;
}

void TF_ApuracaoIcmsIPIDetalhe::HistoricoCredPresumidoValidate(const std::string &Grid,
                                                               ui::CellValidation &v) {
    db::Query &q = QueryNotas(Grid);
    db::Field &codigo = q.fieldByName("ID_HISTORICO_CRED_PRESUMIDO");
    db::Field &descricao = q.fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO");
    const std::string digitado = common::AllTrim(v.text);
    v.stored = true;
    if (digitado.empty()) {
        if (codigo.isNull() && descricao.isNull())
            return;
        if (!editando(q))
            q.edit();
        codigo.clear();
        descricao.clear();
        vAtualizaCreditoPresumidoManual = true;
        return;
    }
    const std::optional<long long> numero = codigoHistorico(digitado);
    // The row's own history typed again changes nothing.
    if (numero && !codigo.isNull() && codigo.asFloat() == static_cast<double>(*numero))
        return;
    db::Query h("Data_Base");
    if (numero) {
        h.setSql(kSqlHistoricoIcms);
        h.paramByName("id_historico_icms").setAsFloat(static_cast<double>(*numero));
        h.open();
    }
    if (!numero || h.isEmpty()) {
        ui::messageBox("Código Histórico " + digitado + " inválido ou não cadastrado.",
                       ui::MessageKind::Warning);
        ui::DBGrid &g = GridNotas(Grid);
        g.setSelectedColumn(g.columnByField("ID_HISTORICO_CRED_PRESUMIDO")->index());
        setActiveControl(&g);
        ui::silentAbort();
    }
    if (!editando(q))
        q.edit();
    codigo.setAsFloat(static_cast<double>(*numero));
    descricao.setValue(h.fieldByName("DESCRICAO").value());
    vAtualizaCreditoPresumidoManual = true;
}

void TF_ApuracaoIcmsIPIDetalhe::Q_NotaSaidaICMSAfterOpen() {
    const db::Value qtde =
        Q_NotaSaidaICMS.isEmpty()
            ? db::Value(0)
            : Q_NotaSaidaICMS.fieldByName("QTDE_ESTORNO_DEBITO_INDEVIDO").value();
    cxGrid1->columnByField("VALOR_ESTORNO_DEBITO_INDEVIDO")
        ->setVisible(!qtde.isNull() && static_cast<long long>(qtde.toFloat()) > 0);
}

void TF_ApuracaoIcmsIPIDetalhe::Q_NotaEntradaICMSAfterOpen() {
    const db::Value qtde =
        Q_NotaEntradaICMS.isEmpty()
            ? db::Value(0)
            : Q_NotaEntradaICMS.fieldByName("QTDE_VALOR_DESONERACAO_ICMS").value();
    cxGrid4->columnByField("VALOR_DESONERACAO_ICMS")
        ->setVisible(!qtde.isNull() && std::llround(qtde.toFloat()) > 0);
}

void TF_ApuracaoIcmsIPIDetalhe::Q_NotaSaidaICMSAfterPost() {
    AposGravarNota("S");
}

void TF_ApuracaoIcmsIPIDetalhe::Q_NotaEntradaICMSAfterPost() {
    AposGravarNota("E");
}

void TF_ApuracaoIcmsIPIDetalhe::AposGravarNota(const std::string &Grid) {
    db::Query &q = QueryNotas(Grid);
    // Each post applies its own row, or a batch applies its rows at its end; the cache is then
    // forgotten.
    if (loteEmCurso != &q) {
        q.applyUpdates();
        q.commitUpdates();
    }
    if (!vAtualizaCreditoPresumidoManual)
        return;
    vAtualizaCreditoPresumidoManual = false;
    const double id = q.fieldByName("ID_ITEM_NOTA").asFloat();
    std::string doc, apuracao, desoneracao;
    double historico = 0, aliquota = 0, valor = 0, base = 0;
    BuscaDadosAlterados(id, doc, apuracao, desoneracao, historico, aliquota, valor, base);
    const std::string novoDoc = q.fieldByName("COD_AJUSTE_CREDITO_PRESUMIDO").asString();
    const std::string novaApuracao = q.fieldByName("COD_AJUSTE_PRESUMIDO_APURACAO").asString();
    const double novoHistorico = q.fieldByName("ID_HISTORICO_CRED_PRESUMIDO").asFloat();
    const std::string novaDesoneracao = q.fieldByName("COD_AJUSTE_ICMS_DESONERADO").asString();
    const bool credito = novoDoc != doc || novaApuracao != apuracao || novoHistorico != historico;
    if (credito) {
        if (Grid == "S")
            GravaCreditoPresumidoSaida(novoDoc, novaApuracao, novoHistorico, id);
        else
            GravaCreditoPresumidoEntrada(novoDoc, novaApuracao, novoHistorico, id);
        AtualizaItensMarcados(Grid, false);
    }
    if (novaDesoneracao != desoneracao) {
        if (Grid == "S")
            GravaAjusteDesoneradoSaida(novaDesoneracao, id);
        else
            GravaAjusteDesoneradoEntrada(novaDesoneracao, id);
        AtualizaItensMarcados(Grid, true);
    }
}

void TF_ApuracaoIcmsIPIDetalhe::GravaCreditoPresumidoSaida(const std::string &codAjusteDoc,
                                                           const std::string &codAjusteApuracao,
                                                           double historico, double idItemNota) {
    for (const char *sql :
         {kSqlCreditoPresumidoItemSaidaProduto, kSqlCreditoPresumidoItemNotaServico})
        executa(sql, {{"cod_ajuste_doc", textoOuNulo(codAjusteDoc)},
                      {"historico", historico == 0 ? db::Value() : db::Value(historico)},
                      {"cod_ajuste_apuracao", textoOuNulo(codAjusteApuracao)},
                      {"id_item_nota", db::Value(idItemNota)}});
}

void TF_ApuracaoIcmsIPIDetalhe::GravaCreditoPresumidoEntrada(const std::string &codAjusteDoc,
                                                             const std::string &codAjusteApuracao,
                                                             double historico, double idItemNota) {
    executa(kSqlCreditoPresumidoItemEntrada,
            {{"cod_ajuste_doc", textoOuNulo(codAjusteDoc)},
             {"historico", historico == 0 ? db::Value() : db::Value(historico)},
             {"cod_ajuste_apuracao", textoOuNulo(codAjusteApuracao)},
             {"id_item_nota", db::Value(idItemNota)}});
}

void TF_ApuracaoIcmsIPIDetalhe::GravaAjusteDesoneradoSaida(const std::string &codigo,
                                                           double idItemNota) {
    for (const char *sql :
         {kSqlAjusteDesoneradoItemSaidaProduto, kSqlAjusteDesoneradoItemNotaServico})
        executa(sql, {{"codigo", textoOuNulo(codigo)}, {"id_item_nota", db::Value(idItemNota)}});
}

void TF_ApuracaoIcmsIPIDetalhe::GravaAjusteDesoneradoEntrada(const std::string &codigo,
                                                             double idItemNota) {
    executa(kSqlAjusteDesoneradoItemEntrada,
            {{"codigo", textoOuNulo(codigo)}, {"id_item_nota", db::Value(idItemNota)}});
}

void TF_ApuracaoIcmsIPIDetalhe::BuscaDadosAlterados(double p_idnota, std::string &vCodAjusteDoc,
                                                    std::string &vCodAjusteApuracao,
                                                    std::string &vCodAjusteDesoneracao,
                                                    double &vHistorico, double &vAliquota,
                                                    double &vValor, double &vBase) {
    if (!(p_idnota > 0))
        return;
    db::Query q("Data_Base");
    q.setSql(kSqlBuscaDadosAlterados);
    q.paramByName("ID_ITEM_NOTA").setAsFloat(p_idnota);
    q.open();
    const bool linha = !q.isEmpty();
    auto texto = [&](const char *c) { return linha ? q.fieldByName(c).asString() : std::string(); };
    auto numero = [&](const char *c) { return linha ? q.fieldByName(c).asFloat() : 0.0; };
    vCodAjusteDoc = texto("COD_AJUSTE_CREDITO_PRESUMIDO");
    vCodAjusteApuracao = texto("COD_AJUSTE_PRESUMIDO_APURACAO");
    vCodAjusteDesoneracao = texto("COD_AJUSTE_ICMS_DESONERADO");
    vHistorico = numero("ID_HISTORICO_CRED_PRESUMIDO");
    vAliquota = numero("ALIQUOTA_CREDITO_PRESUMIDO");
    vValor = numero("VALOR_CREDITO_PRESUMIDO");
    vBase = numero("BASE_CREDITO_PRESUMIDO");
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaItensMarcados(const std::string &Grid, bool desoneracao) {
    ui::DBGrid &g = GridNotas(Grid);
    db::Query &q = QueryNotas(Grid);
    const db::Bookmark posicao = q.bookmark();
    const int marca = q.fieldByName("SELECIONADO").index();
    const int id = q.fieldByName("ID_ITEM_NOTA").index();
    std::vector<int> marcados;
    for (int r = 0; r < g.rowCount(); ++r) {
        const int registro = g.recordIndex(r);
        if (registro >= 0 && q.rowLoaded(registro) && !q.valueAt(registro, marca).isNull() &&
            q.valueAt(registro, marca).toFloat() == 1)
            marcados.push_back(registro);
    }
    gravaLote(q, [&] {
        for (const int registro : marcados) {
            std::string doc, apuracao, codDesoneracao;
            double historico = 0, aliquota = 0, valor = 0, base = 0;
            BuscaDadosAlterados(q.valueAt(registro, id).toFloat(), doc, apuracao, codDesoneracao,
                                historico, aliquota, valor, base);
            q.setRecNo(registro + 1);
            q.edit();
            q.fieldByName("SELECIONADO").setAsInteger(0);
            if (desoneracao) {
                q.fieldByName("COD_AJUSTE_ICMS_DESONERADO").setValue(textoOuNulo(codDesoneracao));
            } else {
                q.fieldByName("COD_AJUSTE_CREDITO_PRESUMIDO").setValue(textoOuNulo(doc));
                q.fieldByName("COD_AJUSTE_PRESUMIDO_APURACAO").setValue(textoOuNulo(apuracao));
                q.fieldByName("ID_HISTORICO_CRED_PRESUMIDO")
                    .setValue(historico > 0 ? db::Value(historico) : db::Value());
                q.fieldByName("ALIQUOTA_CREDITO_PRESUMIDO").setAsFloat(aliquota);
                q.fieldByName("VALOR_CREDITO_PRESUMIDO").setAsFloat(valor);
                q.fieldByName("BASE_CREDITO_PRESUMIDO").setAsFloat(base);
                q.fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO")
                    .setValue(historico > 0 ? common::BuscaValor("KORVA_FIS.HISTORICO_ICMS",
                                                                 "DESCRICAO", "ID_HISTORICO_ICMS",
                                                                 "", db::Value(historico))
                                            : db::Value());
            }
            q.post();
        }
    });
    if (q.recordCount() > 1 && q.bookmarkValid(posicao))
        q.gotoBookmark(posicao);
}

} // namespace apuracao
