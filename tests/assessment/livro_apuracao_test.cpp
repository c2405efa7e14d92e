#include "fixture_apuracao.h"

#include "assessment/apuracao_parcial.h"
#include "assessment/livro_apuracao.h"
#include "erpdb/demo.h"

#include "report/document.h"
#include "report/printing.h"
#include "report/report.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

#include <cstdlib>
#include <filesystem>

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
        pdf = QString::fromStdString(::testing::TempDir()) + "livro_" + caso->name() + "_" +
              QString::number(getpid()) + ".pdf";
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

// Three registers ticked ask the print dialog once; its Cancel prints none of them.
TEST_F(LivroApuracao, RegistersPrintedTogetherAskThePrintDialogOnce) {
    lancamentos();
    auto f = livro("2", {"chkICMS", "chkIPI", "chkST"});
    std::vector<int> pedidos;
    {
        report::ScopedPrintResponder r([&](QPrinter &p, int paginas) {
            pedidos.push_back(paginas);
            p.setOutputFileName(QString::fromStdString(::testing::TempDir()) + "cancelado.pdf");
            return false;
        });
        ui::guarded([&] { f->Imprimir_Relatorio(f->B_Imprime); });
    }
    const int paginas =
        f->ppReportIcms().pageCount() + f->ppReportIpi().pageCount() + f->ppReportST().pageCount();
    EXPECT_EQ(pedidos, std::vector<int>{paginas});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(::testing::TempDir()) + "cancelado.pdf"));
}

TEST_F(LivroApuracao, TheIcmsAndIpiRegistersShowTheBooksFiguresAndAPdfIsWritten) {
    lancamentos();
    auto f = livro("2", {"chkICMS", "chkIPI"});
    imprime(*f);
    EXPECT_TRUE(QFile::exists(pdf));
    const QString icms = texto(f->ppReportIcms());
    for (const char *linha :
         {"Registro de Apuração do ICMS", "Por Saídas com Débito do Imposto\n1.234,56",
          "Outros Débitos\n20,00", "2.00 DIFERENCIAL DE ALÍQUOTA\n20,00", "TOTAL\n1.254,56",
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

// The demo's March of company 1, computed on the detail form, and its partial of the first
// half, each book printed from its own form's "&Imprimir" with every register ticked. With
// ARTIFACT_DIR set the PDF files are copied there.
class LivroDemonstracao : public ApuracaoFixture {
protected:
    void SetUp() override {
        ApuracaoFixture::SetUp();
        erpdb::buildDemoDatabase(conn());
        marco = scalar("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE "
                       "CODIGO_EMPRESA = 1 AND ANO = 2024 AND MES = 3")
                    .toInteger();
    }
    // Answers the book form: book 3, first page 2, every register, printed to `nome`.
    ui::ModalResult livro(const ui::DialogRequest &r, const std::string &nome) {
        auto *f = dynamic_cast<TF_Apuracao_icms_ipi *>(r.form);
        if (!f)
            return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::Yes : ui::ModalResult::No;
        f->NumLivro->setText("3");
        f->NumFolha->setText("2");
        for (ui::CheckBox *c : {f->chkICMS, f->chkIPI, f->chkST, f->chkDifal})
            c->setChecked(true);
        // One print dialog for the four registers, one file holding them all.
        std::vector<int> paginas;
        const std::string arquivo =
            ::testing::TempDir() + nome + "_" + std::to_string(getpid()) + ".pdf";
        std::remove(arquivo.c_str());
        report::ScopedPrintResponder p([&](QPrinter &printer, int n) {
            paginas.push_back(n);
            printer.setOutputFileName(QString::fromStdString(arquivo));
            return true;
        });
        ui::guarded([f] { f->B_Imprime->click(); });
        for (size_t i = 0; i < textos.size(); ++i)
            textos[i] = textoRegistro(*f, i);
        int total = 0;
        for (report::Report *r :
             {&f->ppReportIcms(), &f->ppReportIpi(), &f->ppReportST(), &f->ppReportDifal()})
            total += r->pageCount();
        EXPECT_EQ(paginas, std::vector<int>{total});
        EXPECT_TRUE(std::filesystem::exists(arquivo)) << arquivo;
        if (const char *dir = std::getenv("ARTIFACT_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            std::filesystem::copy_file(arquivo, std::filesystem::path(dir) / (nome + ".pdf"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        std::remove(arquivo.c_str());
        impresso = paginas.size() == 1;
        return ui::ModalResult::Cancel;
    }
    static QString textoRegistro(TF_Apuracao_icms_ipi &f, size_t i) {
        report::Report *r[] = {&f.ppReportIcms(), &f.ppReportIpi(), &f.ppReportST(),
                               &f.ppReportDifal()};
        const report::Document &d = r[i]->document();
        QString t;
        for (int p = 0; p < d.pageCount(); ++p)
            t += d.pages[static_cast<size_t>(p)].text(p + 1, d.pageCount()) + "\n";
        return t;
    }
    void contem(size_t registro, std::initializer_list<const char *> linhas) {
        for (const char *linha : linhas) {
            SCOPED_TRACE(linha);
            EXPECT_TRUE(textos[registro].contains(QString::fromUtf8(linha)))
                << textos[registro].toStdString();
        }
    }
    long marco = 0;
    bool impresso = false; // one print dialog, the four registers in its file
    std::array<QString, 4> textos;
};

TEST_F(LivroDemonstracao, TheComputedMonthsBookFromTheDetailForm) {
    abreDetalhe(1, marco, [&](apuracao::TF_ApuracaoIcmsIPIDetalhe &d) {
        respostaDialogo = [](const ui::DialogRequest &r) {
            return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::Yes : ui::ModalResult::No;
        };
        clica(d.btnApurar);
        d.PageControl1->setActivePage(d.TabSheet4);
        respostaDialogo = [this](const ui::DialogRequest &r) { return livro(r, "livro-demo-03"); };
        clica(d.btnImprimirApuracao);
        respostaDialogo = nullptr;
    });
    ASSERT_TRUE(impresso);
    // The closing page's debits, credits and February's credit; the FUNDERSUL entry on a line
    // of its own, outside the other debits, as on the closing page.
    // The documents' adjustments among them: the rate differential of the gloves and their
    // freight (1.110,00 + 42,00), the gloves' presumed credit and the first sale's FUNDERSUL
    // (718,20 + 933,75).
    contem(0, {"Por Saídas com Débito do Imposto\n106.421,01",
               "Outros Débitos\n3.627,40\n"
               "1.02 DEVOLUÇÃO DE VENDAS - AJUSTE DE DÉBITO\n615,40\n"
               "1.03 DIFERENCIAL DE ALÍQUOTA - USO E CONSUMO\n1.152,00\n"
               "2.02 OUTROS DÉBITOS - SAÍDA DE AMOSTRAS E BRINDES\n1.860,00",
               "Estorno de Créditos\n327,90", "TOTAL\n110.376,31",
               "Por entradas com Crédito do Imposto\n47.892,60", "Outros Créditos\n3.902,00",
               "2.02 Crédito presumido - aquisições\n222,00", "Estorno de Débitos\n410,00",
               "Saldo Credor do Período Anterior\n18.432,17", "Deduções\n250,00",
               "Imposto a Recolher\n39.489,54",
               "Valores recolhidos ou a recolher extra-apuração\n33.530,40\n"
               "1.60 FUNDERSUL - CONTRIBUIÇÃO SOBRE BOVINOS\n33.530,40",
               "Inscrição Estadual:\n283.456.787\n", "Livro:\n003", "Folha:\n002"});
    // The payment slip: its number, the printing date, and the tax to pay (not the 47.892,60
    // of credits).
    EXPECT_TRUE(textos[0].contains(QRegularExpression(
        "Guia de Recolhimento \\(GA\\)\n.*\nLocal Entrega\n\\d+\n\\d\\d/\\d\\d/\\d{4}\n39\\.489,54\n",
        QRegularExpression::DotMatchesEverythingOption)))
        << textos[0].toStdString();
    // March's IPI entries: 540,00 + 90,00 against 320,00 + 60,00, less 50,00 deducted.
    contem(1, {"Imposto a Recolher\n200,00"});
    contem(2, {"Registro de Apuração do ICMS ST (SP)", "Imposto a Recolher\n21.912,00"});
    // The state's DIFAL and its FCP, each a register of its own.
    contem(3, {"Registro de Apuração do DIFAL (SP)", "Imposto a Recolher\n95,88",
               "Registro de Apuração do DIFAL - FCP (SP)", "Imposto a Recolher\n31,96"});
}

TEST_F(LivroDemonstracao, APartialsBookFromThePartialForm) {
    const long parcial = builder().addPartial(marco, 1, data(2024, 3, 1), data(2024, 3, 15));
    abreDetalhe(1, marco, [&](apuracao::TF_ApuracaoIcmsIPIDetalhe &d) {
        ASSERT_TRUE(d.Q_ApuracaoParcial.locate("ID_APURACAO_ICMS", db::Value(parcial)));
        bool mostrado = false;
        respostaDialogo = [&](const ui::DialogRequest &r) {
            if (r.type != ui::DialogRequest::Type::Form || mostrado)
                return livro(r, "livro-demo-parcial");
            mostrado = true;
            apuracao::TF_ApuracaoIcmsIPIDetalheApuracaoParcial &p = d.ApuracaoParcial();
            clica(p.btnApurar);
            clica(p.btnImprimirApuracao);
            return ui::ModalResult::Cancel;
        };
        clica(d.B_ModificaApuracaoParcial);
        respostaDialogo = nullptr;
        EXPECT_TRUE(mostrado);
    });
    ASSERT_TRUE(impresso);
    // February's credit once, though February is also the latest assessment before the 1st.
    contem(0, {"Período:\n01/03/2024 a 15/03/2024", "Livro:\n003",
               "Saldo Credor do Período Anterior\n18.432,17"});
}

TEST_F(LivroApuracao, APartialCarriesTheMonthBeforeOnceAndTheEarlierPartialAfterIt) {
    erpdb::Builder b = builder();
    const long primeira = b.addPartial(marco, 1, data(2024, 3, 1), data(2024, 3, 15));
    const long segunda = b.addPartial(marco, 1, data(2024, 3, 16), data(2024, 3, 31));
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET SALDO_CREDOR_TRANSPORTAR = 35 WHERE "
                   "ID_APURACAO_ICMS = " +
                       std::to_string(primeira),
                   {});
    struct Caso {
        long id;
        db::DateTime inicio, fim;
        const char *saldo; // February's 150,00; the first half's 35,00
    };
    const Caso casos[] = {{primeira, data(2024, 3, 1), data(2024, 3, 15), "150,00"},
                          {segunda, data(2024, 3, 16), data(2024, 3, 31), "35,00"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.saldo);
        auto f = livro("2", {"chkICMS"});
        f->setCodigoApuracao(static_cast<double>(c.id));
        f->setDataInicial(c.inicio);
        f->setDataFinal(c.fim);
        imprime(*f);
        const QString t = texto(f->ppReportIcms());
        EXPECT_TRUE(t.contains(QString("Saldo Credor do Período Anterior\n") + c.saldo))
            << t.toStdString();
    }
}

// Two states of ICMS ST, the second with a debit entry: each state its own pages numbered on,
// its own figures and its own observation page.
TEST_F(LivroApuracao, EachStStateHasItsOwnPagesFiguresAndObservations) {
    erpdb::Builder b = builder();
    erpdb::HistoryData h;
    h.description = "Complemento ST";
    h.subitem = "3";
    const long historico = b.addHistory(h);
    b.insert("KORVA_FIS.APURACAO_ICMS_ST", {{"ID_APURACAO_ICMS_ST", 1},
                                            {"ID_APURACAO_ICMS", marco},
                                            {"UF", "PR"},
                                            {"VALOR_SAIDA", 310},
                                            {"VALOR_ENTRADA", 45}});
    b.insert("KORVA_FIS.APURACAO_ICMS_ST", {{"ID_APURACAO_ICMS_ST", 2},
                                            {"ID_APURACAO_ICMS", marco},
                                            {"UF", "SP"},
                                            {"VALOR_SAIDA", 520},
                                            {"VALOR_DEVOLUCAO_ICMS_ST", 17}});
    b.insert("KORVA_FIS.APURACAO_ICMS_ST_ITEM", {{"ID_APURACAO_ICMS_ST_ITEM", 1},
                                                 {"ID_APURACAO_ICMS_ST", 2},
                                                 {"ID_APURACAO_ICMS", marco},
                                                 {"ID_HISTORICO_ICMS", historico},
                                                 {"VALOR", 8}});
    auto f = livro("7", {"chkST"});
    imprime(*f);
    const report::Document &d = f->ppReportST().document();
    ASSERT_EQ(d.pageCount(), 3);
    std::vector<QString> paginas;
    for (int i = 0; i < d.pageCount(); ++i)
        paginas.push_back(d.pages[static_cast<size_t>(i)].text(i + 1, d.pageCount()));
    EXPECT_EQ(folhas(f->ppReportST()), (std::vector<std::string>{"001/007", "001/008", "001/009"}));
    for (const char *linha :
         {"Registro de Apuração do ICMS ST (PR)", "Por Saídas com Débito do Imposto\n310,00",
          "Por entradas com Crédito do Imposto\n45,00", "Saldo Devedor\n265,00"}) {
        SCOPED_TRACE(linha);
        EXPECT_TRUE(paginas[0].contains(QString::fromUtf8(linha))) << paginas[0].toStdString();
    }
    EXPECT_FALSE(paginas[0].contains(QString::fromUtf8("OBSERVAÇÕES")));
    for (const char *linha :
         {"Registro de Apuração do ICMS ST (SP)", "Outros Débitos\n8,00", "TOTAL\n528,00",
          "Devolução de Notas de Saída\n17,00", "Imposto a Recolher\n511,00"}) {
        SCOPED_TRACE(linha);
        EXPECT_TRUE(paginas[1].contains(QString::fromUtf8(linha))) << paginas[1].toStdString();
    }
    EXPECT_TRUE(paginas[2].contains(QString::fromUtf8("Registro de Apuração do ICMS ST (SP)")));
    for (const char *linha : {"OBSERVAÇÕES\nOutros Débitos\n8,00", "3.00 COMPLEMENTO ST"}) {
        SCOPED_TRACE(linha);
        EXPECT_TRUE(paginas[2].contains(QString::fromUtf8(linha))) << paginas[2].toStdString();
    }
    EXPECT_FALSE(paginas[2].contains(QString::fromUtf8("Outros Créditos")));
}
