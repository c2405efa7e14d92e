// "&Gerar Arquivo" of the DIEF form: the accountant check, the parameter save, the ST operation
// check, the record queries in their order, the file, its copy in the assessment row and the
// stamp in the detail form's record.
#include "declarations/exportacao_dief.h"

#include "declarations/arquivo_declaracao.h"
#include "declarations/dief_registros.h"
#include "declarations/dief_sql.h"
#include "declarations/parametros_consulta.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "common/texto_arquivo.h"
#include "framework/erro.h"

#include "platform/db/database.h"
#include "platform/db/numtext.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace declaracoes {

namespace {

std::vector<db::Value> Coluna(db::Query &q, const char *campo) {
    std::vector<db::Value> valores;
    for (q.first(); !q.eof(); q.next())
        valores.push_back(q.fieldByName(campo).value());
    return valores;
}

// The sum of amounts, exact in decimal.
db::Value Soma(const std::vector<db::Value> &valores) {
    double total = 0;
    for (const db::Value &v : valores)
        total = db::numbers::add(total, v.isNull() ? 0.0 : v.toFloat());
    return db::Value(total);
}

} // namespace

// The record queries of one generation, bound from the assessment and opened in their order.
struct TF_ExportacaoDIEF::Geracao {
    explicit Geracao(TF_ExportacaoDIEF &form) : f(form) {}
    TF_ExportacaoDIEF &f;
    // Record 15 writes the final balances of the rows of 14.
    db::Query r21, r23, r10, r11, r13, r14, apuracao, soma;

    void abre(db::Query &q, const char *sql) {
        q.setSql(sql);
        DefineParametro(q, "codigo_empresa", db::Value(f.CodigoEmpresa()));
        DefineParametro(q, "CODIGO_EMPRESA_GIA", db::Value(f.CodigoEmpresa()));
        DefineParametro(q, "APURACAO", db::Value(f.IdApuracao()));
        DefineParametro(q, "ID_APURACAO", db::Value(f.IdApuracao()));
        DefineParametro(q, "ID_APURACAO_ICMS", db::Value(f.IdApuracao()));
        DefineParametro(q, "DATA_INICIAL", db::Value(f.DataInicial()));
        DefineParametro(q, "DATA_FINAL", db::Value(f.DataFinal()));
        q.open();
    }
    void abreAnoAnterior(db::Query &q, const char *sql) {
        q.setSql(sql);
        f.AbreAnoAnterior(q);
        q.open();
    }

    // AbreConsultas: key 55 refilled first; 21 before 10, which tells whether it has rows.
    void AbreConsultas() {
        f.CarregaFiliais();
        abre(r21, dief::kSqlAnexoIII);
        abre(r23, dief::kSqlRegistro23);
        abre(r10, dief::kSqlRegistro10);
        abre(r11, dief::kSqlRegistro11);
        abreAnoAnterior(r13, dief::kSqlDespesas);
        abreAnoAnterior(r14, dief::kSqlEstoque);
        abre(apuracao, dief::kSqlApuracaoDief);
        abreAnoAnterior(soma, dief::kSqlSomaEstoque);
    }
};

bool TF_ExportacaoDIEF::ValidaOperacaoSTDIEF() {
    db::Query q;
    q.setSql(dief::kSqlValidaRegistro88A2);
    DefineParametro(q, "codigo_empresa", db::Value(CodigoEmpresa()));
    DefineParametro(q, "CODIGO_EMPRESA_GIA", db::Value(CodigoEmpresa()));
    DefineParametro(q, "DATA_INICIAL", db::Value(DataInicial()));
    DefineParametro(q, "DATA_FINAL", db::Value(DataFinal()));
    q.open();
    std::set<std::string> cfops;
    for (q.first(); !q.eof(); q.next())
        cfops.insert(common::AllTrim(q.fieldByName("CFOP").asString()));
    if (cfops.empty())
        return false;
    std::string lista;
    for (const std::string &c : cfops)
        lista += (lista.empty() ? "" : ",") + c;
    ui::messageBox("Atenção! Encontramos CFOPs no registros do tipo 88 - Subtipo 23 - Anexo II com "
                   "o campo \"Operação ST DIEF\" sem preenchimento! Por favor, verifique os "
                   "códigos (" +
                       lista + ")",
                   ui::MessageKind::Error);
    return true;
}

namespace {

// The file is in place and whole; what failed is the record of it in the database. The
// database's reason without its own "nothing was saved", which the file belies.
std::string ArquivoSemRegistro(const std::string &caminho, const std::string &erro) {
    std::string motivo = framework::MensagemUsuario(erro);
    if (const size_t nada = motivo.find(": nada da operação foi gravado");
        nada != std::string::npos)
        motivo = motivo.substr(0, nada) + ".";
    return "O arquivo DIEF " + caminho +
           " foi gravado por inteiro, mas a sua geração não foi registrada no banco de dados: a "
           "cópia do arquivo, o usuário e a data da geração não foram gravados. " +
           motivo + " Gere o arquivo novamente para registrá-la.";
}

} // namespace

void TF_ExportacaoDIEF::B_VisualizaClick() {
    TF_Print_Form5::B_VisualizaClick();
    arquivoGerado_ = false;
    // The original platform drops a name's trailing blanks; ours would keep them.
    const std::string caminho = common::AllTrim(Origem.caminho);
    if (Q_Dief.fieldByName("NOME_CONTADOR_DIEF").isNull() ||
        common::AllTrim(dbeContador->value()).empty()) {
        ui::messageBox("É necessário informar o responsável. Por favor, verifique!",
                       ui::MessageKind::Warning);
        dbeContador->setFocus();
        setActiveControl(dbeContador);
        ui::silentAbort();
    }
    AtualizaDIEF();
    if (ValidaOperacaoSTDIEF())
        ui::silentAbort();
    GeraArquivoDIEF(caminho);
}

void TF_ExportacaoDIEF::GeraArquivoDIEF(const std::string &caminho) {
    Geracao g(*this);
    g.AbreConsultas();
    const db::Value usuario(common::UsuarioBanco());
    const db::Value agora(common::DataHoraServidor());
    bool arquivoNoLugar = false;
    try {
        ArquivoDeclaracao arquivo(caminho);
        std::string bytes;
        const auto escreve = [&](const std::string &linha) {
            arquivo.escreveLinha(linha);
            bytes += common::Utf8ParaWindows1252(linha) + "\r\n";
        };
        const bool anexoIII = !g.r21.isEmpty();
        for (g.r10.first(); !g.r10.eof(); g.r10.next())
            escreve(dief::LinhaRegistro10(g.r10, anexoIII));
        for (g.r11.first(); !g.r11.eof(); g.r11.next())
            escreve(dief::Linha("11", g.r11));
        escreve("8812" + std::string(42, '0'));
        if (cbxGeraDados->isChecked()) {
            std::vector<db::Value> despesas = Coluna(g.r13, "SALDO_ATUAL");
            despesas.push_back(Soma(despesas));
            escreve(dief::LinhaValores("8813", despesas));
            g.soma.first();
            std::vector<db::Value> inicial = Coluna(g.r14, "SALDO_ANTERIOR");
            inicial.push_back(g.soma.fieldByName("V_TOTAL_ANTERIOR").value());
            escreve(dief::LinhaValores("8814", inicial));
            std::vector<db::Value> final = Coluna(g.r14, "SALDO_ATUAL");
            final.push_back(g.soma.fieldByName("V_TOTAL_ATUAL").value());
            escreve(dief::LinhaValores("8815", final));
        } else {
            escreve("8813" + std::string(154, '0'));
            escreve("8814" + std::string(56, '0'));
            escreve("8815" + std::string(56, '0'));
        }
        for (const char *subtipo : {"18", "19", "20"})
            for (g.apuracao.first(); !g.apuracao.eof(); g.apuracao.next())
                escreve(dief::Linha(subtipo, g.apuracao));
        for (g.r21.first(); !g.r21.eof(); g.r21.next())
            escreve(dief::Linha("21", g.r21));
        for (g.r23.first(); !g.r23.eof(); g.r23.next())
            escreve(dief::Linha("23", g.r23));

        // The stored copy and the generation columns go with the file: all three or none.
        db::Database &banco = Q_Dief.database();
        const bool propria = !banco.inTransaction();
        if (propria)
            banco.startTransaction();
        try {
            db::Query grava;
            grava.setSql(dief::kSqlGravaArquivo);
            grava.paramByName("ARQUIVO").setAsBlob(db::Blob(bytes.begin(), bytes.end()));
            grava.paramByName("USUARIO_GERACAO_DIEF").setValue(usuario);
            grava.paramByName("DATA_GERACAO_DIEF").setAsDateTime(agora.toDateTime());
            grava.paramByName("ID_APURACAO_ICMS").setValue(db::Value(IdApuracao()));
            grava.execSql();
            Origem.MainTable->recordSavedHere();
            arquivo.conclui();
            arquivoNoLugar = true;
            if (propria)
                banco.commit();
        } catch (...) {
            if (propria && banco.inTransaction())
                banco.rollback();
            throw;
        }
    } catch (const ui::Abort &) {
        throw;
    } catch (const std::exception &e) {
        if (arquivoNoLugar)
            throw std::runtime_error(ArquivoSemRegistro(caminho, e.what()));
        throw std::runtime_error(std::string("Houve uma falha na geração do Arquivo DIEF: ") +
                                 e.what());
    }
    arquivoGerado_ = true;
    db::Query &registro = *Origem.MainTable;
    if (registro.state() != db::DataSetState::Edit && registro.state() != db::DataSetState::Insert)
        registro.edit();
    registro.fieldByName("USUARIO_GERACAO_DIEF").setValue(usuario);
    registro.fieldByName("DATA_GERACAO_DIEF").setValue(agora);
    ui::DialogRequest sucesso;
    sucesso.kind = ui::MessageKind::Information;
    sucesso.title = "Exportação DIEF";
    sucesso.text = "Arquivo DIEF gerado com sucesso!";
    ui::DialogSeam::show(sucesso);
}

} // namespace declaracoes
