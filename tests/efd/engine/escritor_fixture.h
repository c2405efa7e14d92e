/*
 * Provides the base for tests that run the EFD export form from end to end. It gives each test its
 * own folder and output path, records the dialogs and answers them, and offers helpers that insert
 * a company, its assessment and other rows. A test usually calls empresa, then apuracao, then gera
 * or geraVersao, and afterwards reads the file through linhas, linha or de and the dialogs through
 * mensagens and formularios.
 */
#pragma once

#include "efd/engine/motor_fixture.h"
#include "efd/expect_valida_efd.h"

#include "efd/forms/exportacao.h"

#include "common/rotinas_texto.h"

#include "erpdb/builders.h"
#include "erpdb/schema.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// The names of the steps a layout puts into block 0, in walk order.
inline std::vector<std::string> nomesDoBloco0(const efd::Layout &l) {
    std::vector<std::string> out;
    for (const efd::Bloco &b : l.blocos)
        for (const efd::PassoEncaixado &p : b.noBloco0) {
            // Pre-passes and actions are listed by their name, records by their code.
            if (const auto *pp = std::get_if<efd::PrePasso>(&p.passo))
                out.push_back(pp->nome);
            else if (const auto *a = std::get_if<efd::Acao>(&p.passo))
                out.push_back(a->nome);
            else if (const auto *r = std::get_if<efd::Registro>(&p.passo))
                out.push_back(r->codigo);
        }
    return out;
}

// Company 1 "Frigorífico Teste" in Campo Grande/MS with an accountant, and its assessment of
// a month; the writer form runs as a user runs it, every dialog answered through the seam.
class EscritorFixture : public MotorFixture {
protected:
    void SetUp() override {
        MotorFixture::SetUp();
        // The name of a parameterized test contains a slash, which would make a nested folder:
        // "Shows/SemCep" becomes "Shows_SemCep". The process id keeps parallel runs of the same
        // test apart.
        std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(nome.begin(), nome.end(), '/', '_');
        pasta = std::filesystem::path(::testing::TempDir()) /
                ("efd_" + nome + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(pasta);
        caminho = (pasta / "EFD-02.txt").string();
        // Dialogs are recorded before they are answered, so a test's own answer function does not
        // affect the lists. Messages go by text and the others by form name.
        responder = std::make_unique<ui::ScopedResponder>([this](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Message)
                mensagens.push_back(r.text);
            else
                formularios.push_back(r.formName);
            // Looked up at each dialog, so a test can set its answers at any time after SetUp.
            // Once set, it answers for all dialogs and the defaults below no longer apply.
            if (responde)
                return responde(r);
            if (r.type == ui::DialogRequest::Type::Form)
                return ui::ModalResult::Cancel;
            // By default questions get No and plain messages Ok, so no report is opened unless a
            // test asks for it.
            return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::No : ui::ModalResult::Ok;
        });
    }
    // The responder goes first because its function uses this fixture's members. Removing the
    // folder with an error code keeps a failed cleanup from throwing.
    void TearDown() override {
        responder.reset();
        MotorFixture::TearDown();
        std::error_code e;
        std::filesystem::remove_all(pasta, e);
    }
    erpdb::Builder builder() { return erpdb::Builder(conn()); }
    // An SP supplier, and its gloves for use and consumption with a DIFAL adjustment code.
    long fornecedorSp() {
        return builder().addEntity({.name = "Fornecedor SP",
                                    .cpfCnpj = "60701190000104",
                                    .stateReg = "110042490114",
                                    .uf = "SP",
                                    .municipality = 3550308,
                                    .supplier = true});
    }
    // The DIFAL amount is stored exactly as passed; it is not worked out from the price of 100,
    // the rate of 10 or the quantity, so a caller must choose figures that agree.
    static erpdb::ItemData luvasComDifal(double difal, double quantidade = 1) {
        erpdb::ItemData luvas;
        luvas.cfop = 2556;
        luvas.quantity = quantidade;
        luvas.unitPrice = 100;
        luvas.extra = {{"DIFERENCIAL_ALIQUOTA_ICMS", 10.0},
                       {"VALOR_ICMS_DIFERENCIAL", difal},
                       {"COD_AJUSTE_DIFAL", "MS70000001"}};
        return luvas;
    }
    // Gives the first field of the first row, or a default Value when the query returns no rows.
    db::Value escalar(const std::string &sql) {
        db::Query q;
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? db::Value() : q.field(0).value();
    }
    // The condition is pasted into the SQL as it stands, so text values need their own quotes, as
    // in CARACTER = 'ANTERIOR'.
    long long chaves(const std::string &onde) {
        return escalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE " + onde).toInteger();
    }
    void executa(const std::string &sql) {
        db::Query q;
        q.setSql(sql);
        q.execSql();
    }

    // The state registration and the CEP are stored with punctuation on purpose: the file must
    // show 283456780 and 79100000.
    void empresa(const std::string &tipoPessoa = "J") {
        erpdb::CompanyData c;
        c.code = 1;
        c.name = "Frigorífico Teste Ltda";
        c.cnpj = "11222333000181";
        c.stateReg = "28.345.678-0";
        c.cep = "79100-000";
        c.personType = tipoPessoa;
        builder().addCompany(c);
    }
    // Company 1's fiscal printer (ECF) of note series "E01".
    void ecf() {
        builder().insert("KORVA_FIN.PDV", {{"SEQUENCIAL_PDV", 1},
                                           {"CODIGO_EMPRESA", 1},
                                           {"CODIGO_PDV", "E01"},
                                           {"MODELO_ECF", "ECF-IF"},
                                           {"NUMERO_SERIE", "BE0917101000112398741234"},
                                           {"SERIE", "E01"},
                                           {"NUMERO_CAIXA", "0012"}});
    }
    // The defaults are untidy on purpose: repeated blanks in the name, a CPF stored as a number
    // without its leading zero, and a punctuated CRC. The file must show "Luiz Fernando Prado",
    // 01234567890 and MS012345O7. Values in extra replace a default of the same column.
    long apuracao(int ano, int mes, const erpdb::Columns &extra = {}) {
        erpdb::Columns c{{"NOME_CONTADOR", "Luiz  Fernando   Prado"},
                         {"CPF_CONTADOR", 1234567890.0},
                         {"CRC_CONTADOR", "MS-012345/O-7"},
                         {"ATIVIDADE_PREPONDERANTE", 0}};
        for (const auto &[k, v] : extra)
            c[k] = v;
        return builder().addAssessment(1, ano, mes, c);
    }

    // Runs the writer once on the assessment; `finalidade` is the item of "Finalidade do
    // Arquivo". Returns whether the form reports a written file.
    bool gera(long id, db::DateTime inicio, db::DateTime fim, int finalidade = 0) {
        // The path is given with blanks around it while the checks read the plain one, so a run
        // counts as written only if the form trims it.
        efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(id), 1, inicio, fim,
                                   "  " + caminho + " ", std::nullopt);
        f.showModeless();
        // The purpose is chosen after the form is shown and before the click, as a user would do
        // it.
        f.cxRadioGroup1->setItemIndex(finalidade);
        ui::guarded([&] { f.B_Imprime->click(); });
        guardaArtefato();
        return f.ArquivoGerado();
    }
    // Runs the writer of a layout version once, its caption the version's.
    bool geraVersao(long id, db::DateTime inicio, db::DateTime fim, const efd::VersaoEfd &versao) {
        efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(id), 1, inicio, fim, caminho,
                                   std::nullopt, versao);
        // Does not stop the run on a mismatch, so the file is still produced and kept for
        // inspection.
        EXPECT_EQ(f.caption(), versao.caption);
        f.showModeless();
        ui::guarded([&] { f.B_Imprime->click(); });
        guardaArtefato(versao.codigo);
        return f.ArquivoGerado();
    }
    // The written lines of a record, in UTF-8.
    std::vector<std::string> de(const std::string &codigo) const {
        // The closing bar is part of the match, and rfind from position 0 tests only the start of
        // the line, so a 9900 line that mentions the code is not taken.
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            if (l.rfind("|" + codigo + "|", 0) == 0)
                out.push_back(common::Windows1252ParaUtf8(l));
        return out;
    }
    // The version's writer run once as by geraVersao; the file's lines in UTF-8.
    std::vector<std::string> linhasDaVersao(const efd::VersaoEfd &versao, long id,
                                            db::DateTime inicio, db::DateTime fim) {
        // A fatal assertion cannot be used in a function that returns a value, so after a failed
        // run the caller still gets whatever lines exist.
        EXPECT_TRUE(geraVersao(id, inicio, fim, versao)) << versao.codigo;
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            out.push_back(common::Windows1252ParaUtf8(l));
        return out;
    }
    // The lines of a record among `linhas`.
    static std::vector<std::string> de(const std::vector<std::string> &linhas,
                                       const std::string &codigo) {
        // Unlike the overload above, this one reads no file and converts nothing; the lines come
        // back in the encoding they had.
        std::vector<std::string> out;
        for (const std::string &l : linhas)
            if (l.rfind("|" + codigo + "|", 0) == 0)
                out.push_back(l);
        return out;
    }
    // With ARTIFACT_DIR set, each written file is kept there under the test's name, and the
    // layout code of a test that writes several.
    void guardaArtefato(const std::string &codigo = {}) const {
        const char *dir = std::getenv("ARTIFACT_DIR");
        if (!dir || !*dir || !existe())
            return;
        std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(nome.begin(), nome.end(), '/', '_');
        std::filesystem::create_directories(dir);
        if (!codigo.empty())
            nome += "_" + codigo;
        // The copy overwrites, so of several runs under the same name and code the last one is
        // kept.
        std::filesystem::copy_file(caminho, std::filesystem::path(dir) / ("EFD_" + nome + ".txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    bool existe() const { return std::filesystem::exists(caminho); }
    std::string bytes() const {
        // Binary mode keeps CR LF as two bytes, which linhas relies on to split.
        std::ifstream in(caminho, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Text after the last CR LF is left out, so a final line without its ending would not appear.
    // "a\r\nb" gives just "a".
    std::vector<std::string> linhas() const {
        const std::string b = bytes();
        std::vector<std::string> out;
        size_t p = 0;
        for (size_t q; (q = b.find("\r\n", p)) != std::string::npos; p = q + 2)
            out.push_back(b.substr(p, q - p));
        return out;
    }
    // Returns the first match in the file's own Windows-1252 bytes, or an empty string. More than
    // a code can be passed: "9900|0005" finds the counter line of 0005.
    std::string linha(const std::string &registro) const {
        for (const std::string &l : linhas())
            if (l.rfind("|" + registro + "|", 0) == 0)
                return l;
        return {};
    }
    static db::DateTime data(int a, int m, int d) { return db::dates::encode(a, m, d); }

    std::unique_ptr<ui::ScopedResponder> responder;
    // Left empty, it makes the default answers apply.
    std::function<ui::ModalResult(const ui::DialogRequest &)> responde;
    // These grow over all runs of a test, so one that checks a second run by itself has to clear
    // them first.
    std::vector<std::string> mensagens, formularios;
    std::filesystem::path pasta;
};
