#pragma once

#include "fixture.h"

#include "common/rotinas_texto.h"
#include "db/routines.h"
#include "db/sqlite/functions.h"
#include "ui/application.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

// Records the calls of some stored procedures (name and arguments) and then runs them.
class EspiaoProcedimentos {
public:
    explicit EspiaoProcedimentos(std::vector<std::string> nomes) : nomes_(std::move(nomes)) {
        db::Routines &r = db::Routines::instance();
        for (const std::string &n : nomes_) {
            originais_[n] = *r.procedure(n);
            r.addProcedure(n, [this, n](db::ProcedureCall &c) {
                std::string chamada = curto(n);
                for (const db::CallArg &a : c.args())
                    if (a.name == "P_ID_APURACAO_PARCIAL" || a.name == "P_DATA_VENCIMENTO")
                        chamada +=
                            " " + a.name + "=" +
                            (a.value.isNull()       ? std::string("null")
                             : a.value.isDateTime() ? db::dates::formatDate(a.value.toDateTime())
                                                    : a.value.toString());
                chamadas.push_back(chamada);
                auto &valores = argumentos.emplace_back();
                for (const db::CallArg &a : c.args())
                    valores[a.name] = a.value;
                if (antes.count(n))
                    antes[n]();
                originais_[n](c);
                if (depois.count(n))
                    depois[n]();
            });
        }
    }
    ~EspiaoProcedimentos() {
        for (auto &[n, p] : originais_)
            db::Routines::instance().addProcedure(n, p);
    }
    // The procedure's last name: "APURAR_FEEF".
    static std::string curto(const std::string &n) { return n.substr(n.rfind('.') + 1); }
    std::vector<std::string> nomesChamados() const {
        std::vector<std::string> r;
        for (const std::string &c : chamadas)
            r.push_back(c.substr(0, c.find(' ')));
        return r;
    }

    std::vector<std::string> chamadas;
    // Every argument of each call, as the procedure received it.
    std::vector<std::map<std::string, db::Value>> argumentos;
    std::map<std::string, std::function<void()>> antes, depois;

private:
    std::vector<std::string> nomes_;
    std::map<std::string, db::Procedure> originais_;
};

inline const std::vector<std::string> kProcedimentosApuracao = {
    "KORVA_FIS.PKG_APURACAO_ICMS.APURAR_FEEF",
    "KORVA_FIS.PKG_APURACAO_ICMS.APURAR_FUNDERSUL",
    "KORVA_FIS.PKG_APURACAO_ICMS.APURAR_FUNDEINFRA",
    "KORVA_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST",
    "KORVA_FIS.PKG_APURACAO_DIFAL.APURAR_DIFAL",
    "KORVA_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS",
};

// The stand-in fixture with a second connection to the same file, which sees only what was
// committed, and the server clock put back after each test.
class ApuracaoFixture : public AssessmentFixture {
protected:
    void TearDown() override {
        db::sqlite::setServerClockOffsetSeconds(0);
        AssessmentFixture::TearDown();
    }
    db::Connection &outra() { return outraSessao().conn(); }
    // What another session reads: the first column of the first row, as text ("" for none).
    std::string visto(const std::string &sql) { return outraSessao().visto(sql); }
    // The workstation's date `dias` days from now.
    static std::string hojeMais(int dias) {
        const std::time_t t = std::time(nullptr) + dias * 86400LL;
        std::tm local{};
        localtime_r(&t, &local);
        return db::dates::formatDate(
            db::dates::encode(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
    }

    // Opens the list on `empresa`, the detail form on assessment `id`, and runs `olha` while
    // the form is shown; dialogs are answered by `respostaDialogo` (default No).
    void abreDetalhe(int empresa, long id,
                     const std::function<void(apuracao::TF_ApuracaoIcmsIPIDetalhe &)> &olha) {
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        l.cmbEmpresa->chooseKey(db::Value(empresa));
        ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(id)));
        bool mostrado = false;
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && !mostrado) {
                mostrado = true;
                olha(l.Detalhe());
                return ui::ModalResult::No;
            }
            return respostaDialogo ? respostaDialogo(r) : ui::ModalResult::No;
        };
        l.B_Altera->click();
        EXPECT_TRUE(mostrado);
        responde = nullptr;
    }
    std::function<ui::ModalResult(const ui::DialogRequest &)> respostaDialogo;

    // Yes to the questions of the closing and the contingency; No to the inconsistency report.
    static ui::ModalResult respondeFechamento(const ui::DialogRequest &r) {
        return r.buttons == ui::Buttons::YesNo && r.text.find("nconsist") == std::string::npos
                   ? ui::ModalResult::Yes
                   : ui::ModalResult::No;
    }
    // Computes the assessment `id` on its detail form, fills the payment data the user types
    // on the closing page (the ST and DIFAL rows' too) and closes it.
    // An assessment of `mes` of `ano` (March unless told): its taxes due the month after.
    // The company's earlier open months are closed first, as a month closes after them.
    void calculaEFecha(apuracao::TF_ApuracaoIcmsIPIDetalhe &d, long id, int ano = 2024,
                       int mes = 3) {
        conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = SYSDATE, "
                       "USUARIO_FECHAMENTO = 'GERENTE' WHERE TIPO = 'P' AND DATA_FECHAMENTO IS "
                       "NULL AND (CODIGO_EMPRESA, ID_APURACAO_ICMS) IN (SELECT E.CODIGO_EMPRESA, "
                       "E.ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS E JOIN "
                       "KORVA_FIS.APURACAO_ICMS A ON A.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND "
                       "E.DATA_FINAL < A.DATA_INICIAL WHERE A.ID_APURACAO_ICMS = :id)",
                       {{"id", static_cast<double>(id), db::DataType::Float}});
        clica(d.btnApurar);
        lista->MainTable.fieldByName("DATA_VENCIMENTO_RECOLHER")
            .setValue(db::Value(db::dates::encode(ano + mes / 12, mes % 12 + 1, 10)));
        // The obligation a user picks where none is set: "999" for the ST, "003" for the DIFAL
        // and "006" for the FCP.
        for (const auto &[t, obrigacao] :
             {std::pair{"KORVA_FIS.APURACAO_ICMS_ST", "NVL(ID_TABELA_OBRIGACAO_ICMS, 9)"},
              std::pair{"KORVA_FIS.APURACAO_DIFAL",
                        "NVL(ID_TABELA_OBRIGACAO_ICMS, (SELECT MIN(T.ID_TABELA_OBRIGACAO_ICMS) "
                        "FROM KORVA_FIS.TABELA_OBRIGACAO_ICMS T WHERE T.CODIGO_OBRIGACAO = "
                        "DECODE(ORIGEM, 'F', '006', '003')))"}})
            conn().execute(
                std::string("UPDATE ") + t + " SET ID_TABELA_OBRIGACAO_ICMS = " + obrigacao +
                    ", CODIGO_RECEITA_EFD = NVL(CODIGO_RECEITA_EFD, '100099'), "
                    "DATA_VENCIMENTO_RECOLHER = NVL(DATA_VENCIMENTO_RECOLHER, :d) "
                    "WHERE ID_APURACAO_ICMS = :id",
                {{"d", db::dates::encode(ano + mes / 12, mes % 12 + 1, 9), db::DataType::Date},
                 {"id", static_cast<double>(id), db::DataType::Float}});
        d.PageControl1->setActivePage(d.TabSheet4);
        clica(d.btnReabrir);
    }

    // With ARTIFACT_DIR set, a written file's bytes are kept there under `nome` for the CI's
    // artifacts.
    static void guardaArtefato(const std::string &nome, const std::string &conteudo) {
        if (const char *dir = std::getenv("ARTIFACT_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            std::ofstream(std::filesystem::path(dir) / nome, std::ios::binary) << conteudo;
        }
    }
    static void copiaArtefato(const std::string &caminho, const std::string &nome) {
        std::ifstream in(caminho, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        guardaArtefato(nome, s.str());
    }
    // The lines of a written EFD file, in UTF-8; none when there is no file.
    static std::vector<std::string> linhasEfd(const std::string &caminho) {
        std::ifstream in(caminho, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        const std::string b = s.str();
        std::vector<std::string> out;
        for (size_t p = 0, q; (q = b.find("\r\n", p)) != std::string::npos; p = q + 2)
            out.push_back(common::Windows1252ParaUtf8(b.substr(p, q - p)));
        return out;
    }

    // The generated month's open assessment (made when the month has none), given the settings
    // of the company's demo month nearest in years (returned sales, block K, payment codes); its
    // accountant is the generated one, else the demo month's.
    long apuracaoDoMes(int empresa, int ano, int mes) {
        static const char *const kAjustes[] = {"NOME_CONTADOR",
                                               "CPF_CONTADOR",
                                               "CRC_CONTADOR",
                                               "ID_ENTIDADE_ESCRITORIO",
                                               "CODIGO_RECEITA_EFD",
                                               "ID_TABELA_OBRIGACAO_ICMS",
                                               "GERA_BLOCO_K",
                                               "TIPO_DOC_BLOCO_K",
                                               "BLOCO_K_COMPLETO",
                                               "EFD_CLAS_ESTAB_IND",
                                               "GERA_REGISTRO_C197",
                                               "SAIDA_CREDITO_REGISTRO_E110",
                                               "SAIDA_REGISTRO_E111",
                                               "DEVOLUCAO_SAIDA_DEBITO_E110",
                                               "DEVOLUCAO_SAIDA_CREDITO_E110",
                                               "ID_HISTORICO_ICMS",
                                               "DEVOLUCAO_SAIDA_E111"};
        constexpr size_t kContador = 4; // the accountant's columns come first
        const db::Binds mesDaEmpresa{{"e", empresa, db::DataType::Float},
                                     {"a", ano, db::DataType::Float},
                                     {"m", mes, db::DataType::Float}};
        long id = 0;
        if (auto q = conn().query("SELECT NVL(MAX(ID_APURACAO_ICMS), 0) FROM "
                                  "KORVA_FIS.APURACAO_ICMS WHERE TIPO = 'P' AND CODIGO_EMPRESA = "
                                  ":e AND ANO = :a AND MES = :m",
                                  mesDaEmpresa);
            q->next())
            id = static_cast<long>(q->value(0).toInteger());
        const bool gerada = id > 0;
        std::string colunas;
        for (const char *k : kAjustes)
            colunas += std::string(colunas.empty() ? "" : ", ") + k;
        erpdb::Columns extra;
        auto cur = conn().query(
            "SELECT " + colunas +
                " FROM KORVA_FIS.APURACAO_ICMS WHERE TIPO = 'P' AND ID_HISTORICO_ICMS IS NOT "
                "NULL AND CODIGO_RECEITA_EFD IS NOT NULL ORDER BY DECODE(CODIGO_EMPRESA, :e, 0, "
                "1), ABS(ANO - :a), ANO DESC",
            {{"e", empresa, db::DataType::Float}, {"a", ano, db::DataType::Float}});
        EXPECT_TRUE(cur->next());
        for (size_t i = gerada ? kContador : 0; i < std::size(kAjustes); ++i)
            if (!cur->value(static_cast<int>(i)).isNull())
                extra[kAjustes[i]] = cur->value(static_cast<int>(i));
        cur.reset();
        if (!gerada)
            return erpdb::Builder(conn()).addAssessment(empresa, ano, mes, extra);
        std::string atribuicoes;
        db::Binds valores;
        for (const auto &[coluna, valor] : extra) {
            atribuicoes += std::string(atribuicoes.empty() ? "" : ", ") + coluna + " = :" + coluna;
            valores.push_back({coluna, valor});
        }
        valores.push_back({"id", id, db::DataType::Float});
        if (!atribuicoes.empty())
            conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET " + atribuicoes +
                               " WHERE ID_APURACAO_ICMS = :id",
                           valores);
        return id;
    }
    // A click as the user makes it: an error reaches the error box, a silent abort nothing.
    template <class Botao> static void clica(Botao *b) {
        ui::guarded([b] { b->click(); });
    }
};
