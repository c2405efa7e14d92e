// A month costs what the month holds: no statement of the computation or of the detail form
// reads a whole document table, and a month gives the same figures alone and among others.
#include "fixture.h"

#include "assessment/resumo_sql.h"
#include "erpdb/demo.h"
#include "erpdb/generator.h"
#include "erpdb/plans.h"

#include <functional>
#include <map>

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

namespace {

db::Bind num(const char *nome, double v) {
    return {nome, v, db::DataType::Float};
}
db::Bind dia(const char *nome, db::DateTime v) {
    return {nome, v, db::DataType::Date};
}

} // namespace

class Desempenho : public AssessmentFixture {
protected:
    long apuracao(int empresa, int mes) {
        return scalar("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE "
                      "CODIGO_EMPRESA = " +
                      std::to_string(empresa) + " AND ANO = 2024 AND MES = " + std::to_string(mes))
            .toInteger();
    }
    // The six procedures of the computation, called as the module calls them.
    void apura(int empresa, long id) {
        const db::Binds b{num("codigo_empresa", empresa), dia("i", data(2024, 3, 1)),
                          dia("f", data(2024, 3, 31)), num("id", id)};
        for (const char *p : {"apurar_feef", "apurar_fundersul"})
            conn().execute(std::string("begin korva_fis.pkg_apuracao_icms.") + p +
                               "(codigo_empresa => :codigo_empresa, p_data_inicio => :i, "
                               "p_data_fim => :f, p_id_apuracao_icms => :id, "
                               "p_id_apuracao_parcial => 0, p_consolidar_empresa_cnpj => 1); end;",
                           b);
        conn().execute("begin korva_fis.pkg_apuracao_icms.apurar_fundeinfra(codigo_empresa => "
                       ":codigo_empresa, p_data_inicio => :i, p_data_fim => :f, "
                       "p_id_apuracao_icms => :id, p_id_apuracao_parcial => 0, "
                       "p_data_vencimento => null); end;",
                       b);
        conn().execute("begin korva_fis.pkg_apuracao_icms.gerar_apuracao_icms("
                       "p_codigo_empresa => :codigo_empresa, p_data_inicio => :i, "
                       "p_data_final => :f, p_id_apuracao_icms => :id, "
                       "p_id_apuracao_parcial => 0, p_consolidar_empresa_cnpj => 1); end;",
                       b);
        for (const char *p :
             {"pkg_apuracao_icms_st.apurar_icms_st", "pkg_apuracao_difal.apurar_difal"})
            conn().execute(std::string("begin korva_fis.") + p +
                               "(p_id_apuracao_icms => :id); end;",
                           {num("id", id)});
    }
    // The closing page's summary of March, every column.
    std::map<std::string, std::string> resumo(int empresa, long id) {
        auto cur = conn().query(apuracao::kSqlQryResumo,
                                {num("CODIGO_EMPRESA", empresa), num("ID_APURACAO", id),
                                 dia("DATA_INICIAL", data(2024, 3, 1)),
                                 dia("DATA_FINAL", data(2024, 3, 31))});
        std::map<std::string, std::string> out;
        if (cur->next())
            for (int i = 0; i < cur->columnCount(); ++i)
                out[cur->column(i).name] = cur->value(i).toString();
        return out;
    }
    // What the procedures wrote for the assessment, keys left out.
    std::string lancamentos(long id) {
        std::string out;
        for (const char *sql :
             {"SELECT ID_HISTORICO_ICMS, CODIGO_AJUSTE, VALOR, ORIGEM FROM "
              "KORVA_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = :id ORDER BY "
              "ID_HISTORICO_ICMS, CODIGO_AJUSTE, VALOR",
              "SELECT UF, VALOR_SAIDA, VALOR_ENTRADA FROM KORVA_FIS.APURACAO_ICMS_ST WHERE "
              "ID_APURACAO_ICMS = :id ORDER BY UF",
              "SELECT UF, ORIGEM, VALOR_SAIDA_DIFAL, VALOR_SAIDA_FCP, VALOR_ENTRADA_DIFAL, "
              "VALOR_ENTRADA_FCP FROM KORVA_FIS.APURACAO_DIFAL WHERE ID_APURACAO_ICMS = :id "
              "ORDER BY UF, ORIGEM"}) {
            auto cur = conn().query(sql, {num("id", id)});
            while (cur->next()) {
                for (int i = 0; i < cur->columnCount(); ++i)
                    out += cur->value(i).toString() + " ";
                out += "\n";
            }
        }
        return out;
    }
    // The whole-table reads `planos` finds in the statements run, each with its statement.
    using Planos = std::function<std::vector<std::string>(const std::string &)>;
    std::vector<std::string> varreduras(const std::vector<std::string> &lidas,
                                        const Planos &planos) {
        std::vector<std::string> out;
        for (const std::string &sql : lidas) {
            const std::string inicio = sql.substr(0, 6);
            if (inicio != "SELECT" && inicio != "INSERT" && inicio != "UPDATE" &&
                inicio != "DELETE")
                continue;
            if (sql.ends_with(" WHERE 1 = 0")) // a column probe: it reads no row
                continue;
            for (const std::string &linha : planos(sql))
                out.push_back(linha + " in " + sql);
        }
        return out;
    }
};

TEST_F(Desempenho, NoStatementOfTheComputationOrOfTheDetailFormReadsAWholeDocumentTable) {
    erpdb::buildDemoDatabase(conn());
    const long marco = apuracao(1, 3);
    std::vector<std::string> lidas;
    {
        erpdb::StatementRecorder gravador(conn());
        apura(1, marco);
        apura(3, apuracao(3, 3));
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        l.cmbEmpresa->chooseKey(db::Value(1));
        ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(marco)));
        bool mostrado = false;
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && !mostrado) {
                mostrado = true;
                TF_ApuracaoIcmsIPIDetalhe &d = l.Detalhe();
                d.PageControl1->setActivePage(d.TabSheet4);
                d.TabSheet4Show();
            }
            return ui::ModalResult::No;
        };
        l.B_Altera->click();
        ASSERT_TRUE(mostrado);
        lidas = gravador.statements();
    }
    int documentos = 0;
    for (const std::string &sql : lidas)
        if (sql.find("KORVA_FIS.V_NOTA_") != std::string::npos)
            ++documentos;
    // The computation and the form read the document views many times, never a whole table.
    EXPECT_GT(documentos, 20);
    EXPECT_EQ(varreduras(lidas,
                         [&](const std::string &sql) { return erpdb::documentScans(conn(), sql); }),
              std::vector<std::string>{});
}

// The assessment's own tables grow by a month's rows every month: a month's computation and
// its closing page find their rows by key, never by reading a table whole.
TEST_F(Desempenho, NoStatementOfTheComputationOrOfTheSummaryReadsAWholeAssessmentTable) {
    erpdb::buildDemoDatabase(conn());
    const long marco = apuracao(1, 3);
    std::vector<std::string> lidas;
    {
        erpdb::StatementRecorder gravador(conn());
        apura(1, marco);
        apura(1, marco); // again: the entries of the first run are found and kept
        resumo(1, marco);
        lidas = gravador.statements();
    }
    const std::vector<std::string> tabelas = {
        "KORVA_FIS.APURACAO_ICMS_ITEM",
        "KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS",
        "KORVA_FIS.APURACAO_ICMS_ST",
        "KORVA_FIS.APURACAO_DIFAL",
        "KORVA_FIS.APURACAO_DIFAL_ITEM",
        "KORVA_FIS.APURACAO_IPI",
        "KORVA_FIS.APURACAO_IPI_ITEM",
        "KORVA_FIS.RESSARCIMENTO",
        "KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS",
        "KORVA_FIS.HISTORICO_ICMS_DOC",
        "KORVA_FIS.HISTORICO_ICMS_DOC_ITENS",
        "KORVA_FIS.APURACAO_ICMS",
    };
    EXPECT_GT(lidas.size(), 30u);
    EXPECT_EQ(
        varreduras(lidas,
                   [&](const std::string &sql) { return erpdb::tableScans(conn(), sql, tabelas); }),
        std::vector<std::string>{});
}

TEST_F(Desempenho, TheDemoMonthKeepsItsClosingFigures) {
    erpdb::buildDemoDatabase(conn());
    const long marco = apuracao(1, 3);
    apura(1, marco);
    auto r = resumo(1, marco);
    // The notes' debits and credits with March's entries: 615,40 + 1.860,00 + 327,90 and the
    // documents' rate differential 1.152,00; 2.480,00 + 1.200,00 + 410,00 and the documents'
    // presumed credit 222,00; less 250,00 deducted.
    EXPECT_EQ(r["TOTAL_DEBITO_IMPOSTO_ICMS"], "110376,31");
    EXPECT_EQ(r["SUBTOTAL_ICMS"], "52204,6");
    EXPECT_EQ(r["SALDO_CREDOR_ICMS"], "18432,17");
    EXPECT_EQ(r["IMPOSTO_RECOLHER_ICMS"], "39489,54");
}

// March generated alone, then the same March with the eleven other months of the year around
// it: the summary and the procedures' entries do not change.
TEST_F(Desempenho, AMonthGivesTheSameFiguresAloneAndAmongTheOthersOfItsYear) {
    erpdb::GeneratorOptions g;
    g.seed = 7;
    g.documents = 40;
    g.itemsPerDocument = 3;
    erpdb::generateMonth(conn(), g);
    const long marco = builder().addAssessment(1, 2024, 3);
    apura(1, marco);
    const auto sozinho = resumo(1, marco);
    const std::string lancado = lancamentos(marco);

    for (int mes = 1; mes <= 12; ++mes) {
        if (mes == 3)
            continue;
        g.seed = 100 + static_cast<unsigned>(mes);
        g.documents = 12;
        g.month = mes;
        erpdb::generateMonth(conn(), g);
    }
    ASSERT_GT(conta("KORVA_MAT.NOTA_SAIDA", "DATA_EMISSAO < TO_DATE('01/03/2024', 'DD/MM/YYYY')"),
              0);
    apura(1, marco);
    EXPECT_EQ(resumo(1, marco), sozinho);
    EXPECT_EQ(lancamentos(marco), lancado);
    // The month's own figures, as the views gave them before they were reshaped.
    EXPECT_EQ(sozinho.at("VALOR_IMPOSTO_ICMS_DEBITO"), "817857,2");
    EXPECT_EQ(sozinho.at("VALOR_IMPOSTO_ICMS_CREDITO"), "402649,42");
    EXPECT_EQ(sozinho.at("IMPOSTO_RECOLHER_ICMS"), "415207,78");
}
