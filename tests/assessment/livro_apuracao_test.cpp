#include "fixture_apuracao.h"

#include "assessment/livro_apuracao.h"

#include "report/document.h"
#include "report/printing.h"
#include "report/report.h"

#include <QFile>
#include <QPrinter>

using apuracao::TF_Apuracao_icms_ipi;

// March 2024 of company 1: sales with ICMS 1.234,56 and IPI 80,00, purchases with ICMS 400,00
// and IPI 30,00, February's ICMS credit of 150,00, other debits of 20,00 and an IPI deduction
// of 70,00 above the IPI balance of 50,00.
class LivroApuracao : public ApuracaoFixture {
protected:
    void SetUp() override {
        ApuracaoFixture::SetUp();
        empresa(1);
        erpdb::Builder b = builder();
        b.insert("KORVA.CONFIG_KORVA", {{"ID_CONFIG", 1},
                                        {"NUMERO_PAGINA_LIVRO_ENTRADA", 0},
                                        {"PAGINA_INICIAL_LIVRO_ENTRADA", 2}});
        erpdb::NoteData saida;
        saida.issued = data(2024, 3, 10);
        erpdb::ItemData vendido;
        vendido.unitPrice = 10288;
        vendido.icmsRate = 12;
        vendido.ipiValue = 80;
        b.addOutgoing(saida, {vendido});
        erpdb::NoteData entrada = saida;
        entrada.number = 2;
        erpdb::ItemData comprado;
        comprado.cfop = 2101;
        comprado.unitPrice = 5000;
        comprado.icmsRate = 8;
        comprado.ipiValue = 30;
        b.addIncoming(entrada, {comprado});
        b.addAssessment(1, 2024, 2, {{"SALDO_CREDOR_TRANSPORTAR", 150}});
        marco = b.addAssessment(1, 2024, 3);
    }
    void lancamentos() {
        erpdb::Builder b = builder();
        erpdb::HistoryData debito;
        debito.description = "Diferencial de alíquota";
        debito.subitem = "2";
        b.addAdjustment(marco, b.addHistory(debito), 20);
        b.insert(
            "KORVA_FIS.HISTORICO_IPI",
            {{"ID_HISTORICO_IPI", 5}, {"DESCRICAO", "Dedução IPI"}, {"TIPO", "E"}, {"ESTORNO", 0}});
        b.insert("KORVA_FIS.APURACAO_IPI_ITEM", {{"ID_APURACAO_IPI_ITEM", 1},
                                                 {"ID_APURACAO_IPI", marco},
                                                 {"ID_HISTORICO_IPI", 5},
                                                 {"VALOR", 70}});
    }
    // The book form on March with book 1, first page `folha` and the registers ticked.
    std::unique_ptr<TF_Apuracao_icms_ipi> livro(const std::string &folha,
                                                std::initializer_list<const char *> registros) {
        auto f = std::make_unique<TF_Apuracao_icms_ipi>(nullptr);
        f->setCodigoEmpresa(1);
        f->setCodigoApuracao(static_cast<double>(marco));
        f->setDataInicial(data(2024, 3, 1));
        f->setDataFinal(data(2024, 3, 31));
        f->showModeless();
        f->NumLivro->setText("1");
        f->NumFolha->setText(QString::fromStdString(folha));
        for (const char *r : registros)
            ui::require<ui::CheckBox>(*f, r).setChecked(true);
        return f;
    }
    // Prints to a PDF file, as the print dialog's "print to file" does.
    void imprime(TF_Apuracao_icms_ipi &f) {
        // ctest runs the cases side by side: each writes its own file.
        const auto *caso = ::testing::UnitTest::GetInstance()->current_test_info();
        pdf = QString::fromStdString(::testing::TempDir()) + "livro_" + caso->name() + ".pdf";
        QFile::remove(pdf);
        report::ScopedPrintResponder r([this](QPrinter &p, int) {
            p.setOutputFileName(pdf);
            return true;
        });
        ui::guarded([&] { f.Imprimir_Relatorio(f.B_Imprime); });
    }
    static QString texto(report::Report &r) {
        const report::Document &d = r.document();
        QString t;
        for (int i = 0; i < d.pageCount(); ++i)
            t += d.pages[static_cast<size_t>(i)].text(i + 1, d.pageCount()) + "\n";
        return t;
    }
    // The book and page shown on each page of a register ("001/002").
    static std::vector<std::string> folhas(report::Report &r) {
        std::vector<std::string> out;
        const report::Document &d = r.document();
        for (int i = 0; i < d.pageCount(); ++i) {
            const QString t = d.pages[static_cast<size_t>(i)].text(i + 1, d.pageCount());
            const int l = t.indexOf("Livro:"), f = t.indexOf("Folha:");
            out.push_back(t.mid(l + 6, f - l - 6).trimmed().toStdString() + "/" +
                          t.mid(f + 6, 4).trimmed().toStdString());
        }
        return out;
    }
    long marco = 0;
    QString pdf;
};

TEST_F(LivroApuracao, TheIcmsAndIpiRegistersShowTheBooksFiguresAndAPdfIsWritten) {
    lancamentos();
    auto f = livro("2", {"chkICMS", "chkIPI"});
    imprime(*f);
    EXPECT_TRUE(QFile::exists(pdf));
    const QString icms = texto(f->ppReportIcms());
    for (const char *linha :
         {"Registro de Apuração do ICMS", "Por Saídas com Débito do Imposto\n1.234,56",
          "Outros Débitos\n20,00", "2 DIFERENCIAL DE ALÍQUOTA\n20,00", "TOTAL\n1.254,56",
          "Por entradas com Crédito do Imposto\n400,00", "Subtotal\n400,00",
          "Saldo Credor do Período Anterior\n150,00", "TOTAL\n550,00", "Saldo Devedor\n704,56",
          "Imposto a Recolher\n704,56", "Período:\n01/03/2024 a 31/03/2024", "ENTRADAS", "SAÍDAS",
          "OBSERVAÇÕES", "DORVELIN Software"}) {
        SCOPED_TRACE(linha);
        EXPECT_TRUE(icms.contains(QString::fromUtf8(linha))) << icms.toStdString();
    }
    EXPECT_EQ(icms.count("ENTRADAS"), 1);
    EXPECT_EQ(icms.count("SAÍDAS"), 1);
    const QString ipi = texto(f->ppReportIpi());
    for (const char *linha :
         {"Registro de Apuração do IPI", "Por Saídas com Débito do Imposto\n80,00",
          "Por entradas com Crédito do Imposto\n30,00", "Saldo Devedor\n50,00", "Deduções\n70,00",
          "Imposto a Recolher\n0,00"}) {
        SCOPED_TRACE(linha);
        EXPECT_TRUE(ipi.contains(QString::fromUtf8(linha))) << ipi.toStdString();
    }
    EXPECT_EQ(ipi.count("ENTRADAS"), 1);
    EXPECT_FALSE(ipi.contains(QString::fromUtf8("OBSERVAÇÕES"))); // no IPI debit or credit entries
}

TEST_F(LivroApuracao, PagesCountOnFromTheTypedFirstPageIntoTheNextRegister) {
    auto f = livro("2", {"chkICMS", "chkIPI"});
    imprime(*f);
    const auto icms = folhas(f->ppReportIcms());
    ASSERT_GE(icms.size(), 2u);
    EXPECT_EQ(icms[0], "001/002");
    EXPECT_EQ(icms[1], "001/003");
    const auto ipi = folhas(f->ppReportIpi());
    ASSERT_FALSE(ipi.empty());
    EXPECT_EQ(ipi[0], "001/" + std::string(icms.size() + 2 < 10 ? "00" : "0") +
                          std::to_string(icms.size() + 2));
}

TEST_F(LivroApuracao, ABookRollsOverToItsFirstPageAfterItsLastOne) {
    struct Caso {
        double n, p, primeira;
        std::vector<std::pair<double, double>> esperado; // book, page of pages 1..5
    };
    const Caso casos[] = {
        {50, 2, 49, {{1, 49}, {1, 50}, {2, 2}, {2, 3}, {2, 4}}},
        {0, 2, 49, {{1, 49}, {1, 50}, {1, 51}, {1, 52}, {1, 53}}},
        {50, 5, 49, {{1, 49}, {1, 50}, {1, 51}, {1, 52}, {1, 53}}}, // P above 2 and not reached
    };
    for (const Caso &c : casos) {
        conn().execute(
            "UPDATE KORVA.CONFIG_KORVA SET NUMERO_PAGINA_LIVRO_ENTRADA = " +
                std::to_string(static_cast<int>(c.n)) +
                ", PAGINA_INICIAL_LIVRO_ENTRADA = " + std::to_string(static_cast<int>(c.p)),
            {});
        auto f = livro("49", {"chkICMS"});
        f->InicioRegistro(true);
        f->livro_rel = 1;
        f->folha_inicio_rel = c.primeira;
        for (int pagina = 1; pagina <= 5; ++pagina) {
            SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.p) + " página " +
                         std::to_string(pagina));
            f->NumeraPagina(pagina);
            EXPECT_EQ(f->livro, c.esperado[static_cast<size_t>(pagina - 1)].first);
            EXPECT_EQ(f->folha, c.esperado[static_cast<size_t>(pagina - 1)].second);
        }
    }
}

TEST_F(LivroApuracao, TheInputsAreCheckedInOrder) {
    struct Caso {
        const char *livro, *folha, *data;
        bool registro;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"", "2", "01/04/2024", true, "Número do Livro deve ser informado."},
        {"0", "2", "01/04/2024", true, "Número do Livro deve ser maior que 0 (zero)."},
        {"1", "", "01/04/2024", true, "Número da Folha deve ser informada."},
        {"1", "1", "01/04/2024", true, "Número da Folha deve ser maior que 1 (um)."},
        {"1", "2", "", true, "Data da Impressão deve ser informada."},
        {"1", "2", "01/04/2024", false, "Informe um relatório para imprimir."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        auto f = livro("2", {});
        f->NumLivro->setText(c.livro);
        f->NumFolha->setText(c.folha);
        f->dtedtImpressao->setValue(c.data);
        f->chkICMS->setChecked(c.registro);
        mensagens.clear();
        imprime(*f);
        EXPECT_EQ(mensagens, std::vector<std::string>{c.mensagem});
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(LivroApuracao, AnAssessmentWithoutEntriesPrintsNoObservationPage) {
    auto f = livro("2", {"chkICMS"});
    imprime(*f);
    EXPECT_FALSE(texto(f->ppReportIcms()).contains(QString::fromUtf8("OBSERVAÇÕES")));
    EXPECT_TRUE(mensagens.empty());
}

TEST_F(LivroApuracao, NoRowsInEveryTickedRegisterIsReported) {
    auto f = livro("2", {"chkICMS", "chkST", "chkDifal"});
    f->setCodigoApuracao(999);
    mensagens.clear();
    imprime(*f);
    EXPECT_EQ(mensagens, std::vector<std::string>{"Nenhum registro para o período."});
}
