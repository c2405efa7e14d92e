/*
 * Prints the list of accounting inconsistencies from its form into a PDF and checks the text of
 * the result, then the two ways in which nothing is printed. The fixture fills an in-memory
 * database and saves the global printer check, which each test replaces with its own answer. A
 * click on the print button then goes through that check and on to the print responder, which
 * stands for the print dialog and sets the output file.
 */
#include "framework/erro.h"

#include "db/database.h"
#include "db/query.h"
#include "db/session.h"
#include "erpdb/schema.h"
#include "report/printing.h"
#include "report/report.h"
#include "ui/dialogs.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace framework;

namespace {

// The final "-" sends the text to standard output, and -layout keeps the cells of a row on one
// line, which the row patterns rely on. If the tool can't be started the result is empty, so the
// text checks fail.
QString pdfText(const QString &file) {
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The stand-in database with recorded accounting inconsistencies, one of them with an error text
// long enough to run over a page.
class ListaImpressa : public ::testing::Test {
protected:
    void SetUp() override {
        // The data lives in memory and is gone once the handle is closed.
        handle = db::Session::defaultSession().openHandle({"SERVER NAME=:memory:"});
        auto &conn = db::Session::defaultSession().connection(handle);
        erpdb::createSchema(conn);
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setHandle(handle);
        // With company 0 set, the list is expected to show <Todas> in its heading and to include
        // rows of both companies 1 and 2.
        conn.execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(0); END;", {});
        // The 120 lines are numbered so that the test can tell whether one was lost at a page
        // break.
        QString longo;
        for (int i = 1; i <= 120; ++i)
            longo += QString("linha %1 sem contrapartida\n").arg(i);
        struct Linha {
            int empresa;
            const char *data, *chave, *especie, *documento;
            QString descricao;
        } linhas[] = {
            {1, "02/01/2024", "4711", "NFE", "10", "Conta contábil não informada"},
            {2, "03/01/2024", "4712", "CTE", "22", longo},
            {1, "05/01/2024", "4713", "NFS", "31", "Centro de custo inativo"},
        };
        for (const Linha &l : linhas)
            conn.execute("insert into KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, "
                         "DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) values (:e, "
                         "to_date(:d, 'dd/mm/yyyy'), :c, :s, :n, :x)",
                         {{"e", std::to_string(l.empresa), db::DataType::Integer},
                          {"d", l.data, db::DataType::Text},
                          {"c", l.chave, db::DataType::Text},
                          {"s", l.especie, db::DataType::Text},
                          {"n", l.documento, db::DataType::Text},
                          {"x", l.descricao.trimmed().toStdString(), db::DataType::Text}});
        // Tests overwrite this function through the returned reference, so the previous one is
        // kept and put back in TearDown. It is saved before the assertion, because TearDown also
        // runs when that fails.
        anterior = ImpressoraDisponivel();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        ImpressoraDisponivel() = anterior;
        database.reset();
        db::Session::defaultSession().closeHandle(handle);
    }

    db::Handle handle = 0;
    std::unique_ptr<db::Database> database;
    std::function<bool()> anterior;
    QTemporaryDir dir;
};

TEST_F(ListaImpressa, PrintsTheListStraightToThePrinter) {
    const QString arquivo = dir.filePath("lista.pdf");
    ImpressoraDisponivel() = [] { return true; };
    int dialogos = 0;
    // Takes the place of the print dialog: it sends the output to a PDF and returns true, as if
    // the user had confirmed. The counter shows that it was asked exactly once.
    report::ScopedPrintResponder impressora([&](QPrinter &p, int) {
        ++dialogos;
        p.setOutputFileName(arquivo);
        return true;
    });
    // Any other dialog, a preview included, fails the test and is cancelled so that the run can go
    // on.
    ui::ScopedResponder seam([](const ui::DialogRequest &r) {
        ADD_FAILURE() << "nothing but the printer should be asked: " << r.formName << r.text;
        return ui::ModalResult::Cancel;
    });
    TF_ProcessarContabilizacaoInconsistencia f;
    f.B_Imprime->click();
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(ui::DialogSeam::recorded().empty()); // no preview

    // The temporary directory disappears with the fixture, so this variable names a path where a
    // copy is kept for viewing. An existing file there is not overwritten.
    if (qEnvironmentVariableIsSet("INCONSISTENCIAS_PDF"))
        QFile::copy(arquivo, qEnvironmentVariable("INCONSISTENCIAS_PDF"));
    const QString texto = pdfText(arquivo);
    EXPECT_TRUE(texto.contains("Relação Inconsistências Contabilização"));
    EXPECT_TRUE(texto.contains(QRegularExpression("Empresa:\\s+<Todas>")));
    // The period is taken from the form, not fixed here, and escaped because it becomes part of a
    // pattern.
    const QString periodo = QString::fromStdString(f.sPeriodoContabil);
    EXPECT_TRUE(
        texto.contains(QRegularExpression("Período:\\s+" + QRegularExpression::escape(periodo))));
    EXPECT_TRUE(texto.contains(
        QRegularExpression("Empresa\\s+Data\\s+Chave\\s+Espécie\\s+Documento\\s+Descrição")));
    EXPECT_TRUE(texto.contains(QRegularExpression(
        "1\\s+02/01/2024\\s+4711\\s+NFE\\s+10\\s+Conta contábil não informada")));
    EXPECT_TRUE(texto.contains(
        QRegularExpression("1\\s+05/01/2024\\s+4713\\s+NFS\\s+31\\s+Centro de custo inativo")));
    // The long text runs over the page and loses no line.
    for (int i : {1, 60, 119, 120})
        EXPECT_TRUE(texto.contains(QString("linha %1 sem contrapartida").arg(i))) << i;
    // pdftotext ends each page with a form feed, so two of them mean at least two pages.
    EXPECT_GE(texto.count("\f"), 2);
    EXPECT_TRUE(texto.contains("Korva - Sistemas Corporativos - RB"));
    EXPECT_TRUE(texto.contains(QRegularExpression("Emissão:\\s+\\d\\d/\\d\\d/\\d{4}")));
    EXPECT_TRUE(texto.contains(QRegularExpression("Pag.:\\s+2")));
}

TEST_F(ListaImpressa, WithoutAPrinterTheUserIsToldAndNothingPrints) {
    // The printer check fails first, so the print responder must not be reached at all; the
    // counter has to stay at 0 although the responder would accept.
    ImpressoraDisponivel() = [] { return false; };
    int dialogos = 0;
    report::ScopedPrintResponder impressora([&](QPrinter &, int) {
        ++dialogos;
        return true;
    });
    ui::ScopedResponder seam([](const ui::DialogRequest &) { return ui::ModalResult::Ok; });
    TF_ProcessarContabilizacaoInconsistencia f;
    f.B_Imprime->click();
    EXPECT_EQ(dialogos, 0);
    // The size is asserted, not just expected, because the next lines read the first element.
    ASSERT_EQ(ui::DialogSeam::recorded().size(), 1u);
    EXPECT_EQ(ui::DialogSeam::recorded()[0].text, kSemImpressora);
    EXPECT_EQ(ui::DialogSeam::recorded()[0].kind, ui::MessageKind::Warning);
}

TEST_F(ListaImpressa, CancellingThePrintDialogPrintsNothing) {
    ImpressoraDisponivel() = [] { return true; };
    const QString arquivo = dir.filePath("cancelado.pdf");
    // The file name is set before the refusal, so if printing went ahead anyway the PDF would turn
    // up under the path checked below.
    report::ScopedPrintResponder impressora([&](QPrinter &p, int) {
        p.setOutputFileName(arquivo);
        return false;
    });
    ui::ScopedResponder seam([](const ui::DialogRequest &) { return ui::ModalResult::Ok; });
    TF_ProcessarContabilizacaoInconsistencia f;
    f.B_Imprime->click();
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(ui::DialogSeam::recorded().empty());
}

} // namespace
