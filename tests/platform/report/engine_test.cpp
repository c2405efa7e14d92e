#include "platform/report/fixture.h"

#include "db/numtext.h"

#include "report/printing.h"
#include "report/report.h"

#include <QPrinter>
#include <QRegularExpression>

// Two companies with their documents: 70 for the first (two pages) and 25 for the second,
// which starts a page of its own.
class TwoGroupReport : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        native("CREATE TABLE \"KORVA_FIS.DOC\" (EMPRESA INTEGER, NOME VARCHAR2(40), "
               "CNPJ VARCHAR2(14), NUMERO INTEGER, VALOR NUMBER(15,2))");
        std::string values;
        for (int i = 1; i <= 95; ++i) {
            bool first = i <= 70;
            // 1.234,50 + i for the first company, 10,25 * i for the second.
            std::string valor = db::numbers::pointFixed(first ? 1234.5 + i : 10.25 * i, 2);
            values += std::string(values.empty() ? "" : ",") + "(" + (first ? "1" : "2") + ", '" +
                      (first ? "Frigorífico Norte" : "Frigorífico Sul") + "', '" +
                      (first ? "12345678000199" : "01234567000155") + "', " + std::to_string(i) +
                      ", " + valor + ")";
        }
        native("INSERT INTO \"KORVA_FIS.DOC\" VALUES " + values);
        q.sql().add("SELECT EMPRESA, NOME, CNPJ, NUMERO, VALOR FROM KORVA_FIS.DOC "
                    "ORDER BY EMPRESA, NUMERO");
        q.open();

        r.setDataset(&q);
        r.name = "Documentos";
        r.setNow(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
        r.title(30).label(0, 0, 500, 24, "Documentos por empresa").bold().size(14);
        r.pageHeader(20).label(0, 0, 200, 16, "Relação de documentos");
        auto &g = r.addGroup("EMPRESA");
        g.newPage = true;
        auto &gh = g.header(22);
        gh.field(0, 2, 300, 16, "NOME").bold();
        gh.field(320, 2, 200, 16, "CNPJ", "99.999.999/9999-99;0;_");
        auto &gf = g.footer(22);
        gf.label(0, 2, 200, 16, "Total da empresa:");
        gf.sum(500, 2, 150, 16, "VALOR", ",0.00;-,0.00").right();
        gf.count(300, 2, 100, 16, "###,000").right();
        auto &d = r.detail(17);
        d.field(0, 0, 80, 16, "NUMERO", "###,000");
        d.field(500, 0, 150, 16, "VALOR", ",0.00;-,0.00").right();
        auto &s = r.summary(24);
        s.label(0, 4, 200, 16, "Total geral:");
        s.sum(500, 4, 150, 16, "VALOR", ",0.00;-,0.00").right();
        auto &pf = r.pageFooter(20);
        pf.line(0, 0, r.bandWidth());
        pf.dateTime(0, 3, 200, 16, "dd/MM/yyyy hh:mm");
        pf.pageNumber(r.bandWidth() - 200, 3, 200, 16, "Página {page} de {pages}").right();
    }

    db::Query q;
    report::Report r;
};

TEST_F(TwoGroupReport, PdfCarriesGroupSumsTotalsMasksAndPageNumbers) {
    const QString file = path("docs.pdf");
    r.savePdf(file);
    const int pages = pdfPages(file);
    ASSERT_EQ(pages, r.pageCount());
    ASSERT_GE(pages, 3);
    const QString all = pdfText(file);

    // Sums: 70 * 1234,50 + (1 + ... + 70) = 88.900,00; 10,25 * (71 + ... + 95) = 21.268,75.
    EXPECT_TRUE(all.contains(QRegularExpression("Total da empresa:\\s+070\\s+88\\.900,00")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QRegularExpression("Total da empresa:\\s+025\\s+21\\.268,75")));
    EXPECT_TRUE(all.contains(QRegularExpression("Total geral:\\s+110\\.168,75")));
    // Text masks keep the leading zero of a document number held as text.
    EXPECT_TRUE(all.contains("12.345.678/0001-99"));
    EXPECT_TRUE(all.contains("01.234.567/0001-55"));
    EXPECT_TRUE(all.contains("1.264,50")); // the 30th document
    EXPECT_TRUE(all.contains("\n007") || all.contains(" 007")) << "number mask ###,000";

    for (int p = 1; p <= pages; ++p) {
        const QString text = pdfText(file, p);
        EXPECT_TRUE(text.contains(QString("Página %1 de %2").arg(p).arg(pages))) << p;
        EXPECT_TRUE(text.contains("05/03/2024 14:30")) << p;
        EXPECT_TRUE(text.contains("Relação de documentos")) << p;
        EXPECT_EQ(text.contains("Documentos por empresa"), p == 1) << p;
    }
    // The second company starts a page of its own, and no page mixes the two.
    for (int p = 1; p <= pages; ++p) {
        const QString text = pdfText(file, p);
        EXPECT_FALSE(text.contains("Frigorífico Norte") && text.contains("Frigorífico Sul")) << p;
    }
}

// The first page as an image: ink where the title, the rows and the footer are, white margins.
TEST_F(TwoGroupReport, PageImageHasInkInsideTheMarginsOnly) {
    QImage img = r.pageImage(1, 96);
    ASSERT_EQ(img.size(), QSize(794, 1123));
    if (qEnvironmentVariableIsSet("REPORT_PNG"))
        img.save(qEnvironmentVariable("REPORT_PNG"));
    auto inkInRows = [&img](int y0, int y1, int x0, int x1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    const int margin = static_cast<int>(report::mmToPixels(10));
    EXPECT_FALSE(inkInRows(0, margin - 2, 0, img.width()));
    EXPECT_FALSE(inkInRows(0, img.height(), 0, margin - 2));
    EXPECT_TRUE(inkInRows(margin, margin + 20, margin, img.width() - margin)); // header
    EXPECT_TRUE(inkInRows(img.height() - margin - 20, img.height() - margin, margin,
                          img.width() - margin)); // footer
}

TEST_F(TwoGroupReport, CallbacksHideBandsAndSeeTheAbsolutePage) {
    std::vector<int> footerPages;
    r.pageFooterBand()->beforePrint = [&](report::Band &, report::PrintContext &ctx) {
        footerPages.push_back(ctx.page);
    };
    // Odd documents stay out of the listing but still count in the sums.
    r.detailBand()->beforePrint = [](report::Band &b, report::PrintContext &ctx) {
        b.visible = ctx.dataset->fieldByName("NUMERO").asInteger() % 2 == 0;
    };
    r.summaryBand()->item("")->setText("Soma final:");
    const auto &doc = r.generate();
    ASSERT_EQ(static_cast<int>(footerPages.size()), doc.pageCount());
    for (size_t i = 0; i < footerPages.size(); ++i)
        EXPECT_EQ(footerPages[i], static_cast<int>(i) + 1);
    QString all;
    for (int p = 0; p < doc.pageCount(); ++p)
        all += doc.pages[static_cast<size_t>(p)].text(p + 1, doc.pageCount()) + "\n";
    EXPECT_FALSE(all.contains("\n1.235,50\n")); // document 1
    EXPECT_TRUE(all.contains("\n1.236,50\n"));  // document 2
    EXPECT_TRUE(all.contains("Soma final:\n110.168,75"));
}

TEST_F(TwoGroupReport, PrintingToAFileWritesThePdfThroughTheSeam) {
    const QString file = path("impresso.pdf");
    int offered = 0;
    report::ScopedPrintResponder seam([&](QPrinter &printer, int pages) {
        offered = pages;
        printer.setOutputFileName(file);
        printer.setFromTo(2, 2);
        return true;
    });
    ASSERT_TRUE(r.print());
    EXPECT_EQ(offered, r.pageCount());
    ASSERT_EQ(pdfPages(file), 1);
    EXPECT_TRUE(pdfText(file).contains(QString("Página 2 de %1").arg(r.pageCount())));

    report::ScopedPrintResponder cancel([](QPrinter &, int) { return false; });
    EXPECT_FALSE(r.print());
}

TEST_F(TwoGroupReport, LandscapeTurnsThePage) {
    r.setOrientation(report::Orientation::Landscape);
    const QString file = path("paisagem.pdf");
    r.savePdf(file);
    QProcess p;
    p.start("pdfinfo", {file});
    p.waitForFinished(30000);
    // A4 landscape: 842 x 595 points.
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12][.\\d]* x 595")))
        << info.toStdString();
    EXPECT_GT(r.bandWidth(), r.pageSize().height() - 100);
}

// A memo far taller than a page: every line prints once, in order, over several pages.
TEST_F(ReportFixture, StretchingMemoSpillsToTheNextPageWithoutLosingLines) {
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QString("Linha %1 da observação").arg(i, 3, 10, QChar('0'));
    native("CREATE TABLE \"KORVA_FIS.OBS\" (ID INTEGER, TEXTO VARCHAR2(4000))");
    native("INSERT INTO \"KORVA_FIS.OBS\" VALUES (1, 'Antes'), (2, '" +
           lines.join('\n').toStdString() + "'), (3, 'Depois')");
    db::Query q;
    q.sql().add("SELECT ID, TEXTO FROM KORVA_FIS.OBS ORDER BY ID");
    q.open();
    report::Report r;
    r.setDataset(&q);
    auto &d = r.detail(18);
    d.field(0, 0, 40, 16, "ID");
    d.memo(50, 0, 400, 16, "TEXTO");
    r.pageFooter(20).pageNumber(0, 2, 200, 16, "Página {page}");

    const QString file = path("memo.pdf");
    r.savePdf(file);
    ASSERT_GE(r.pageCount(), 3);
    const QString all = pdfText(file);
    int at = all.indexOf("Antes");
    ASSERT_GE(at, 0);
    for (const QString &line : lines) {
        int next = all.indexOf(line, at);
        ASSERT_GT(next, at) << line.toStdString();
        EXPECT_EQ(all.count(line), 1) << line.toStdString();
        at = next;
    }
    EXPECT_GT(all.indexOf("Depois"), at);
    // Lines never run into the page footer.
    const auto &doc = r.document();
    const double footerTop = r.pageSize().height() - report::mmToPixels(10) - 20;
    for (const auto &page : doc.pages) {
        for (const auto &p : page.items) {
            if (p.text.startsWith("Linha")) {
                EXPECT_LE(p.rect.bottom(), footerTop + 0.01) << p.text.toStdString();
            }
        }
    }
}

// Master and detail datasets: each order lists its items, with the items' own footer sum.
TEST_F(ReportFixture, ChildSectionListsTheRowsOfEachMasterRow) {
    native("CREATE TABLE \"KORVA_FIS.PEDIDO\" (ID INTEGER, CLIENTE VARCHAR2(40))");
    native("CREATE TABLE \"KORVA_FIS.ITEM_PEDIDO\" (PEDIDO INTEGER, PRODUTO VARCHAR2(40), "
           "VALOR NUMBER(15,2))");
    native("INSERT INTO \"KORVA_FIS.PEDIDO\" VALUES (1, 'Açougue Central'), (2, 'Mercado Bom')");
    native("INSERT INTO \"KORVA_FIS.ITEM_PEDIDO\" VALUES (1, 'Alcatra', 10.5), "
           "(1, 'Picanha', 20.25), (2, 'Costela', 7)");
    db::Query master, items;
    master.sql().add("SELECT ID, CLIENTE FROM KORVA_FIS.PEDIDO ORDER BY ID");
    items.sql().add("SELECT PRODUTO, VALOR FROM KORVA_FIS.ITEM_PEDIDO WHERE PEDIDO = :ID "
                    "ORDER BY PRODUTO");
    master.open();
    report::Report r;
    r.setDataset(&master);
    r.detail(18).field(0, 0, 300, 16, "CLIENTE").bold();
    auto &child = r.addChild(&items, [&master](db::Query &c) {
        c.close();
        c.paramByName("ID").setValue(master.fieldByName("ID").value());
        c.open();
    });
    child.detail(16).field(20, 0, 200, 16, "PRODUTO");
    child.detailBand()->field(300, 0, 100, 16, "VALOR", ",0.00").right();
    child.footer(16).sum(300, 0, 100, 16, "VALOR", ",0.00").right();
    const auto &doc = r.generate();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].text(1, 1).toStdString(), "Açougue Central\nAlcatra\n10,50\nPicanha\n"
                                                     "20,25\n30,75\nMercado Bom\nCostela\n7,00\n"
                                                     "7,00");
}
