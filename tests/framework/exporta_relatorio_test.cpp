/*
 * Exports a query or a report to XLSX, XLS and PDF through TF_Print_Form5 and its export dialog,
 * then reads the files back with other tools. XLSX parts go through unzip and an XML reader, XLS
 * through FreeXL, and PDF text through pdftotext. The fixture owns a temporary folder, an open
 * query and the form, and turns message boxes, dialogs and requests to open a file into answers
 * that a test sets beforehand. Tests clear the recorded boxes between steps, because they check
 * how many appeared and in which order.
 */
#include "framework/exporta_relatorio.h"
#include "framework/print_form5.h"
#include "framework/relatorio_exportar.h"

#include "forms_fixture.h"

#include "report/printing.h"
#include "report/report.h"
#include "ui/application.h"

#include <QComboBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <dlfcn.h>
#include <freexl.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace framework;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes unchanged for before-and-after comparison. A file that cannot be
// opened gives an empty string.
std::string conteudo(const std::string &arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One entry of a zip file, through the system's unzip.
QByteArray entradaZip(const std::string &arquivo, const char *entrada) {
    // The arguments go as a list without a shell, so spaces, accents and "#" in the path need no
    // quoting. With no output the result is empty, and the XML readers then find no elements.
    QProcess p;
    p.start("unzip", {"-p", QString::fromStdString(arquivo), entrada});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// tipo is the cell's "t" attribute, empty for a number; formato is the format code already
// resolved from the style.
struct Celula {
    std::string tipo, valor, formato;
};

// The cells of an XLSX's first sheet by reference ("A1"), each with its number format.
std::map<std::string, Celula> leXlsx(const std::string &arquivo) {
    // Format 0 is built in and need not be listed in the styles part, so it is seeded here.
    // Another id that the part does not list resolves to an empty code.
    std::map<int, std::string> formatos = {{0, "General"}};
    // Indexed by a cell's "s" attribute: s="2" takes the third xf, whose numFmtId then leads to
    // the code in formatos.
    std::vector<int> xfs;
    QXmlStreamReader estilos(entradaZip(arquivo, "xl/styles.xml"));
    // Only the xf elements inside cellXfs count. Those of cellStyleXfs have the same name and
    // would shift the index if they were added too.
    for (bool emXfs = false; !estilos.atEnd();) {
        estilos.readNext();
        if (estilos.isStartElement() && estilos.name() == u"numFmt")
            formatos[estilos.attributes().value("numFmtId").toInt()] =
                estilos.attributes().value("formatCode").toString().toStdString();
        // Matches both the start and the end tag, so the flag goes on at the first and off at the
        // second.
        if (estilos.name() == u"cellXfs")
            emXfs = estilos.isStartElement();
        if (emXfs && estilos.isStartElement() && estilos.name() == u"xf")
            xfs.push_back(estilos.attributes().value("numFmtId").toInt());
    }
    std::map<std::string, Celula> celulas;
    QXmlStreamReader x(entradaZip(arquivo, "xl/worksheets/sheet1.xml"));
    std::string ref;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value("r").toString().toStdString();
            // A cell without "s" converts to 0, the first style.
            const auto s = static_cast<size_t>(x.attributes().value("s").toInt());
            celulas[ref] = {x.attributes().value("t").toString().toStdString(), "",
                            s < xfs.size() ? formatos[xfs[s]] : "General"};
        } else if (x.isStartElement() && (x.name() == u"v" || x.name() == u"t")) {
            // The value belongs to the last "c" seen, whether a number in "v" or inline text in
            // "t". A cell without either keeps an empty value but still counts as present.
            celulas[ref].valor = x.readElementText().toStdString();
        }
    }
    return celulas;
}

// The names of an XLSX's sheets.
std::vector<std::string> folhasXlsx(const std::string &arquivo) {
    std::vector<std::string> nomes;
    QXmlStreamReader x(entradaZip(arquivo, "xl/workbook.xml"));
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheet")
            nomes.push_back(x.attributes().value("name").toString().toStdString());
    return nomes;
}

// The column widths an XLSX gives, by first column (1-based).
std::map<int, double> largurasXlsx(const std::string &arquivo) {
    // A "col" element spanning several columns is entered under its first one only, so looking up
    // a later column of the span gives 0.
    std::map<int, double> l;
    QXmlStreamReader x(entradaZip(arquivo, "xl/worksheets/sheet1.xml"));
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"col")
            l[x.attributes().value("min").toInt()] = x.attributes().value("width").toDouble();
    return l;
}

// An XLS read back with the system's FreeXL, loaded at run time.
class LeitorXls {
public:
    // If the library is absent the constructor leaves ok_ false and the function pointers null, so
    // a caller checks ok() before reading a cell.
    explicit LeitorXls(const std::string &arquivo) : lib_(dlopen("libfreexl.so.1", RTLD_NOW)) {
        if (!lib_)
            return;
        open_ = reinterpret_cast<decltype(open_)>(dlsym(lib_, "freexl_open"));
        close_ = reinterpret_cast<decltype(close_)>(dlsym(lib_, "freexl_close"));
        select_ =
            reinterpret_cast<decltype(select_)>(dlsym(lib_, "freexl_select_active_worksheet"));
        cell_ = reinterpret_cast<decltype(cell_)>(dlsym(lib_, "freexl_get_cell_value"));
        dims_ = reinterpret_cast<decltype(dims_)>(dlsym(lib_, "freexl_worksheet_dimensions"));
        // The order matters: selecting needs the handle that opening fills, and the dimensions are
        // those of the selected sheet. The chain stops at the first failure.
        ok_ = open_(arquivo.c_str(), &h_) == FREEXL_OK && select_(h_, 0) == FREEXL_OK &&
              dims_(h_, &linhas_, &colunas_) == FREEXL_OK;
    }
    // The workbook is closed before the library is unloaded, because close_ points into the
    // library.
    ~LeitorXls() {
        if (h_)
            close_(h_);
        if (lib_)
            dlclose(lib_);
    }
    bool ok() const { return ok_; }
    unsigned linhas() const { return linhas_; }
    unsigned colunas() const { return colunas_; }
    // Both indexes start at 0, so celula(1, 4) is the cell that XLSX calls E2.
    FreeXL_CellValue celula(unsigned linha, unsigned short coluna) const {
        FreeXL_CellValue v{};
        // The marker stays if the call fills nothing, so a failed read does not match the integer
        // or text types the tests look for.
        v.type = 0xFF;
        cell_(h_, linha, coluna, &v);
        return v;
    }

private:
    void *lib_;
    const void *h_ = nullptr;
    bool ok_ = false;
    unsigned linhas_ = 0;
    unsigned short colunas_ = 0;
    // The constructor casts each symbol to the type of its member, so these signatures must match
    // those of the library.
    int (*open_)(const char *, const void **) = nullptr;
    int (*close_)(const void *) = nullptr;
    int (*select_)(const void *, unsigned short) = nullptr;
    int (*cell_)(const void *, unsigned, unsigned short, FreeXL_CellValue *) = nullptr;
    int (*dims_)(const void *, unsigned *, unsigned short *) = nullptr;
};

} // namespace

// A table with a field of each type and a print form to export it, every box and every file
// handed to the desktop answered and recorded.
class Exportacao : public FormsFixture {
protected:
    // The base fixture is set up first and torn down last; the form and the query live in between.
    void SetUp() override {
        FormsFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        native("CREATE TABLE \"KORVA_FIS.EXPORTA\" (ID INTEGER, CODIGO VARCHAR2(10), "
               "VALOR NUMBER(15,2), DATA DATE, OBS VARCHAR2(200))");
        // Dates are stored as day counts: 45323.5 carries half a day and must export as a date
        // with time, 45351 is a whole day and exports as a date. The second row has NULL in both
        // text columns.
        native("INSERT INTO \"KORVA_FIS.EXPORTA\" VALUES (7, '0123', 1234.5, 45323.5, "
               "'Ação & <Cia>'), (8, NULL, -0.25, 45351, NULL)");
        q.sql().add("SELECT ID, CODIGO, VALOR, DATA, OBS FROM KORVA_FIS.EXPORTA ORDER BY ID");
        q.open();
        // Leaves the query on the row with ID 8, so a test can see whether an export puts the
        // cursor back.
        q.last();
        form = std::make_unique<TF_Print_Form5>();
        form->created();
        // Forms go to dialogo, or are cancelled when no test set it. A Yes/No box gets resposta
        // and any other box gets Ok.
        responde = [this](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form)
                return dialogo ? dialogo(r) : ui::ModalResult::Cancel;
            return r.buttons == ui::Buttons::YesNo ? resposta : ui::ModalResult::Ok;
        };
    }
    void TearDown() override {
        // The form goes before the query it exported is closed.
        form.reset();
        q.close();
        FormsFixture::TearDown();
    }
    std::string caminho(const std::string &nome) const {
        return dir.filePath(nome.c_str()).toStdString();
    }
    // Returns copies in the order shown, without the forms, so the result stays usable after the
    // record is cleared.
    std::vector<ui::DialogRequest> caixas() const {
        std::vector<ui::DialogRequest> r;
        for (const auto &d : ui::DialogSeam::recorded())
            if (d.type == ui::DialogRequest::Type::Message)
                r.push_back(d);
        return r;
    }

    QTemporaryDir dir;
    db::Query q;
    std::unique_ptr<TF_Print_Form5> form;
    // With this default nothing is opened and no file is overwritten unless a test answers Yes.
    ui::ModalResult resposta = ui::ModalResult::No;
    std::function<ui::ModalResult(const ui::DialogRequest &)> dialogo;
    std::vector<QUrl> abertos;
    bool abridorAceita = true;
    // Declared after the two members its function uses, so it is built after them and destroyed
    // before them.
    ScopedAbridorArquivo abridor{[this](const QUrl &u) {
        abertos.push_back(u);
        return abridorAceita;
    }};
};

TEST_F(Exportacao, Excel2WritesEachFieldAsItsTypeToOneSheet) {
    // The space, the accent and the "#" check that the name is used as a plain path.
    const std::string arquivo = caminho("relatório #1.xlsx");
    form->exportar_excel2(q, arquivo);

    EXPECT_EQ(folhasXlsx(arquivo), std::vector<std::string>{"Relatório"});
    // Indexing this map inserts a missing cell as an empty one, so absence is tested with count(),
    // which inserts nothing.
    auto c = leXlsx(arquivo);
    const char *titulos[][2] = {
        {"A1", "ID"}, {"B1", "CODIGO"}, {"C1", "VALOR"}, {"D1", "DATA"}, {"E1", "OBS"}};
    for (const auto &t : titulos)
        EXPECT_EQ(c[t[0]].valor, t[1]) << t[0];
    // An empty tipo means the cell is stored as a number. The text "0123" would lose its zero if
    // it were written that way.
    struct Caso {
        const char *ref, *tipo, *valor;
    } casos[] = {
        {"A2", "", "7"},             // integer
        {"B2", "inlineStr", "0123"}, // text keeps its leading zero
        {"C2", "", "1234.5"},        // float
        {"C3", "", "-0.25"},         //
        {"D2", "", "45323.5"},       // date-time, as the day count
        {"D3", "", "45351"},         // date
        {"E2", "inlineStr", "Ação & <Cia>"},
    };
    for (const Caso &k : casos) {
        EXPECT_EQ(c[k.ref].tipo, k.tipo) << k.ref;
        EXPECT_EQ(c[k.ref].valor, k.valor) << k.ref;
    }
    EXPECT_EQ(c["D2"].formato, "dd/mm/yyyy hh:mm:ss");
    EXPECT_EQ(c["D3"].formato, "dd/mm/yyyy");
    EXPECT_EQ(c.count("B3"), 0u); // Null: an empty cell
    // Title row plus two records end at row 3.
    EXPECT_EQ(c.count("A4"), 0u);
    // The export walks through all rows, yet the query is back on the last one, where SetUp left
    // it.
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 8); // the query stays on its row

    // The question, answered No: nothing is opened.
    auto b = caixas();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].title, ".:: Processo Concluído ::.");
    EXPECT_EQ(b[0].text, "Exportação concluída! \nDeseja visualizar a planilha?");
    EXPECT_EQ(b[0].kind, ui::MessageKind::Confirmation);
    EXPECT_TRUE(abertos.empty());
}

TEST_F(Exportacao, Excel2OpensTheSheetWithTheDesktopsProgramOnYes) {
    resposta = ui::ModalResult::Yes;
    const std::string arquivo = caminho("aberta #1 ção.xlsx");
    form->exportar_excel2(q, arquivo);
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_TRUE(abertos[0].isLocalFile());
    // The URL has to convert back to the same path; a "#" taken as a fragment would cut the name
    // short.
    EXPECT_EQ(abertos[0].toLocalFile().toStdString(), arquivo);
    EXPECT_EQ(caixas().size(), 1u);

    // No program for the file: the warning, the file still there.
    abridorAceita = false;
    ui::DialogSeam::clearRecorded();
    // The file already exists, but this route replaces it without asking, so the two boxes are the
    // final question and the warning.
    form->exportar_excel2(q, arquivo);
    auto b = caixas();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1].title, ".:: Advertência ::.");
    EXPECT_EQ(b[1].kind, ui::MessageKind::Warning);
    EXPECT_EQ(b[1].text, "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique "
                         "se algum destes softwares estão instalado!");
    EXPECT_TRUE(fs::exists(arquivo));
}

TEST_F(Exportacao, Excel2OfAnEmptyQueryHasTheTitleRowOnly) {
    db::Query vazia;
    vazia.sql().add("SELECT ID, CODIGO FROM KORVA_FIS.EXPORTA WHERE ID < 0");
    vazia.open();
    const std::string arquivo = caminho("vazia.xlsx");
    form->exportar_excel2(vazia, arquivo);
    auto c = leXlsx(arquivo);
    // Checked before any indexing, which could add an entry. Two cells are the two titles, so no
    // record was written.
    EXPECT_EQ(c.size(), 2u);
    EXPECT_EQ(c["B1"].valor, "CODIGO");
}

TEST_F(Exportacao, Excel2FailureNamesItsCauseAndKeepsTheOldFile) {
    const std::string arquivo = caminho("antiga.xlsx");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // export starts.
    std::ofstream(arquivo) << "antigo";
    // A number column holding a text the sheet cannot take as a number.
    native("INSERT INTO \"KORVA_FIS.EXPORTA\" VALUES (9, 'x', 'abc', NULL, NULL)");
    // Opened again so that the new row is part of the result.
    q.close();
    q.open();
    form->exportar_excel2(q, arquivo);
    auto b = caixas();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].kind, ui::MessageKind::Information);
    // rfind with position 0 succeeds only if the text begins with this prefix; the rest of the
    // message varies with the cause.
    EXPECT_EQ(b[0].text.rfind("Erro ao Gerar Arquivo!\n", 0), 0u) << b[0].text;
    EXPECT_NE(b[0].text.find("abc"), std::string::npos) << b[0].text;
    // Two good rows come before the bad one, so a partly finished export must not reach the
    // existing file.
    EXPECT_EQ(conteudo(arquivo), "antigo");

    // A folder that does not exist: the box, and no file.
    ui::DialogSeam::clearRecorded();
    const std::string semPasta = caminho("nao/existe.xlsx");
    form->exportar_excel2(q, semPasta);
    ASSERT_EQ(caixas().size(), 1u);
    EXPECT_EQ(caixas()[0].text.rfind("Erro ao Gerar Arquivo!\n", 0), 0u);
    EXPECT_FALSE(fs::exists(semPasta));
    // The only entry is antiga.xlsx: neither failure leaves a temporary file behind in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path().toStdString()), {}), 1);
}

// The spreadsheet writer follows the name: ".xls" (any case) is BIFF8, anything else XLSX.
TEST_F(Exportacao, ExcelWritesTheFirstColumnsByTheNamesFormat) {
    struct Caso {
        const char *nome;
        bool xls;
    } casos[] = {{"tres.xls", true}, {"tres.XLS", true}, {"tres.xlsx", false}, {"tres", false}};
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        ui::DialogSeam::clearRecorded();
        const std::string arquivo = caminho(k.nome);
        // The last argument limits the columns to ID, CODIGO and VALOR, so DATA must not appear.
        form->exportar_excel(q, arquivo, 3);
        // One box also means no overwrite question: the names "tres.xls" and "tres.XLS" count as
        // two files where case matters.
        ASSERT_EQ(caixas().size(), 1u);
        EXPECT_EQ(caixas()[0].text, "Relatório exportado com sucesso");
        if (k.xls) {
            LeitorXls x(arquivo);
            ASSERT_TRUE(x.ok());
            EXPECT_STREQ(x.celula(0, 2).value.text_value, "VALOR");
            // An XLS number may be read back as an integer or as a double, so the value is taken
            // from the field its type names.
            EXPECT_EQ(x.celula(1, 0).type == FREEXL_CELL_INT ? x.celula(1, 0).value.int_value
                                                             : x.celula(1, 0).value.double_value,
                      7);
            EXPECT_TRUE(x.celula(1, 1).type == FREEXL_CELL_SST_TEXT ||
                        x.celula(1, 1).type == FREEXL_CELL_TEXT);
            EXPECT_STREQ(x.celula(1, 1).value.text_value, "0123");
            EXPECT_EQ(x.celula(2, 2).value.double_value, -0.25);
            EXPECT_EQ(x.colunas(), 3u);
            EXPECT_EQ(x.linhas(), 3u);
        } else {
            auto c = leXlsx(arquivo);
            EXPECT_EQ(c["B2"].tipo, "inlineStr");
            EXPECT_EQ(c["B2"].valor, "0123");
            EXPECT_EQ(c["C2"].valor, "1234.5");
            EXPECT_EQ(c.count("D1"), 0u);
        }
    }
    // Every field with 0; a column as wide as its longest text plus 10.
    const std::string todas = caminho("todas.xlsx");
    form->exportar_excel(q, todas, 0);
    auto c = leXlsx(todas);
    EXPECT_EQ(c["E2"].valor, "Ação & <Cia>");
    // "Ação & <Cia>" has 12 characters, so column 5 should be 12 + 10 = 22 wide. Counting its 14
    // UTF-8 bytes would give 24 and break the upper bound.
    auto l = largurasXlsx(todas);
    // The sheet's own padding comes on top of the characters.
    EXPECT_GT(l[5], 22 - 0.5);
    EXPECT_LT(l[5], 22 + 1);
    // The number column is not widened: "ID" plus 10 would give 12. A column without a width entry
    // passes too, as the lookup then gives 0.
    EXPECT_LT(l[1], 8.43 + 1);
}

// Both report routes write the format the name says and refuse, with the grid export's warning
// and before touching the file, a sheet the format cannot hold.
TEST_F(Exportacao, BothRoutesWriteTheNamedFormatAndRefuseWhatItCannotHold) {
    struct Rota {
        const char *nome;
        std::function<void(db::Query &, const std::string &)> exporta;
    } rotas[] = {
        {"excel2", [&](db::Query &c, const std::string &a) { form->exportar_excel2(c, a); }},
        {"excel", [&](db::Query &c, const std::string &a) { form->exportar_excel(c, a, 0); }},
    };
    // Yes lets the route that asks before overwriting go on to the size check.
    resposta = ui::ModalResult::Yes;
    abridorAceita = true;
    // One character more than the 32767 a cell can hold.
    native("CREATE TABLE \"KORVA_FIS.LONGO\" AS SELECT 1 AS ID, printf('%.*c', 32768, 'x') AS OBS");
    // 65536 records and the title row make 65537 rows, one above the XLS limit, with a single
    // column.
    native("CREATE TABLE \"KORVA_FIS.LINHAS\" AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL "
           "SELECT n + 1 FROM c WHERE n < 65536) SELECT n AS N FROM c");
    db::Query longo, linhas;
    longo.sql().add("SELECT ID, OBS FROM KORVA_FIS.LONGO");
    longo.open();
    linhas.sql().add("SELECT N FROM KORVA_FIS.LINHAS");
    linhas.open();
    for (const Rota &r : rotas)
        for (const char *extensao : {".xls", ".xlsx"}) {
            SCOPED_TRACE(std::string(r.nome) + extensao);
            const bool xls = std::string(extensao) == ".xls";
            const std::string arquivo = caminho(std::string(r.nome) + extensao);
            // A valid export comes first, so each refusal below has a real file that it must leave
            // alone.
            r.exporta(q, arquivo);
            if (xls) {
                LeitorXls x(arquivo);
                ASSERT_TRUE(x.ok());
                EXPECT_STREQ(x.celula(1, 4).value.text_value, "Ação & <Cia>");
            } else {
                EXPECT_EQ(leXlsx(arquivo)["E2"].valor, "Ação & <Cia>");
            }
            const std::string antes = conteudo(arquivo);

            // A null aviso skips the case: the long list fits in XLSX, while the long text is
            // refused in both formats.
            struct Recusa {
                db::Query *consulta;
                const char *aviso;
            } recusas[] = {
                {&longo, "O texto da linha 2, coluna \"OBS\", tem 32768 caracteres; uma célula de "
                         "planilha comporta até 32767. Nada foi exportado."},
                {&linhas, xls ? "A planilha teria 65537 linhas e 1 colunas; um arquivo XLS "
                                "comporta até 65536 linhas e 256 colunas. Exporte em XLSX."
                              : nullptr},
            };
            for (const Recusa &k : recusas) {
                if (!k.aviso)
                    continue;
                ui::DialogSeam::clearRecorded();
                // A route may end a refusal by throwing ui::Abort or by returning; both are
                // accepted, and the warning is what counts.
                try {
                    r.exporta(*k.consulta, arquivo);
                } catch (const ui::Abort &) {
                }
                const auto b = caixas();
                ASSERT_FALSE(b.empty());
                // The last box is examined because an overwrite question may come before the
                // warning.
                EXPECT_EQ(b.back().kind, ui::MessageKind::Warning);
                EXPECT_EQ(b.back().text, k.aviso);
                // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary
                // files.
                EXPECT_TRUE(conteudo(arquivo) == antes);
            }
        }
}

TEST_F(Exportacao, AnsweringNoToTheOverwriteQuestionLeavesTheFile) {
    report::Report relatorio;
    relatorio.setDataset(&q);
    relatorio.detail(17).field(0, 0, 200, 16, "OBS");
    // nome is also the file extension; "existe.excel" does not end in ".xls", so it is written as
    // XLSX.
    struct Caso {
        const char *nome;
        std::function<void(const std::string &)> exporta;
    } casos[] = {
        {"excel", [&](const std::string &a) { form->exportar_excel(q, a, 0); }},
        {"pdf", [&](const std::string &a) { form->exportar_pdf(relatorio, a); }},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        const std::string arquivo = caminho(std::string("existe.") + k.nome);
        std::ofstream(arquivo) << "antigo";
        ui::DialogSeam::clearRecorded();
        resposta = ui::ModalResult::No;
        k.exporta(arquivo);
        ASSERT_EQ(caixas().size(), 1u);
        EXPECT_EQ(caixas()[0].kind, ui::MessageKind::Warning);
        EXPECT_EQ(caixas()[0].text,
                  "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
        EXPECT_EQ(conteudo(arquivo), "antigo");

        resposta = ui::ModalResult::Yes;
        k.exporta(arquivo);
        // The record is not cleared after the No, so it holds that question, the second question
        // and the success message, in that order.
        ASSERT_EQ(caixas().size(), 3u);
        EXPECT_EQ(caixas()[2].text, "Relatório exportado com sucesso");
        EXPECT_NE(conteudo(arquivo), "antigo");
    }
}

// The export dialog as the user fills it: format, path, "&Salvar".
TEST_F(Exportacao, TheDialogSavesTheChosenFormatAndRefusesAnEmptyPath) {
    report::Report relatorio;
    relatorio.setDataset(&q);
    relatorio.detail(17).field(0, 0, 300, 16, "OBS");
    // A null escrito marks the refused case. "rel" gains the extension of its format, while
    // "rel2.PDF" keeps its own in capitals.
    struct Caso {
        const char *formato, *digitado, *escrito, *mensagem;
    } casos[] = {
        {"PDF", "rel", "rel.pdf", "Relatório exportado com sucesso"},
        {"PDF", "rel2.PDF", "rel2.PDF", "Relatório exportado com sucesso"},
        {"Excel", "planilha.xlsx", "planilha.xlsx",
         "Exportação concluída! \nDeseja visualizar a planilha?"},
        {"Excel", "planilha.xls", "planilha.xls",
         "Exportação concluída! \nDeseja visualizar a planilha?"},
        {"Excel", "", nullptr,
         "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(std::string(k.formato) + " " + k.digitado);
        ui::DialogSeam::clearRecorded();
        bool focado = false, segundaInstancia = false;
        // Runs inside exportar_relatorio while the dialog is open and acts as the user. It
        // captures locals by reference, so it is set anew in each round.
        dialogo = [&](const ui::DialogRequest &r) {
            auto *d = qobject_cast<TF_RelatorioExportar *>(r.form);
            // EXPECT rather than ASSERT, since the lambda returns a value and a fatal assertion
            // can only leave a void function; the check below returns instead.
            EXPECT_NE(d, nullptr);
            if (!d)
                return ui::ModalResult::Cancel;
            EXPECT_EQ(d->caption(), "Exportar");
            EXPECT_EQ(d->B_Localiza->caption(), "&Salvar");
            EXPECT_FALSE(d->b_imprime->isVisibleTo(d));
            EXPECT_EQ(d->cxComboFormaExportar->currentText(), "Excel");
            EXPECT_EQ(d->Q_Registro, &q);
            EXPECT_EQ(d->ppRelatorio, &relatorio);
            EXPECT_EQ(d->NumeroTotalColunas, 2);
            // The dialog must hold a print form of its own, different from the one that opened it.
            segundaInstancia = d->Impressao() && d->Impressao() != form.get();
            d->cxComboFormaExportar->setCurrentText(k.formato);
            // An empty entry is passed on as empty; through caminho() it would become the folder's
            // path and no longer test the refusal.
            d->caminho->setValue(k.digitado[0] ? caminho(k.digitado) : "");
            d->B_Localiza->click();
            // Read here because the focus can only be checked while the dialog still exists.
            focado = d->focusWidget() == d->caminho;
            return ui::ModalResult::Cancel; // the dialog stays open until closed
        };
        form->exportar_relatorio(&q, &relatorio, 2);
        EXPECT_TRUE(segundaInstancia);
        auto b = caixas();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].text, k.mensagem);
        if (k.escrito) {
            EXPECT_TRUE(fs::exists(caminho(k.escrito)));
            // k refers into casos, so the pointer difference is its index: after the first case
            // one file is expected, after the second two. Each save adds exactly one.
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.path().toStdString()), {}),
                      &k - casos + 1);
        } else {
            EXPECT_TRUE(focado);
        }
    }
    // A name ending in ".xls" gets an XLS file.
    LeitorXls xls(caminho("planilha.xls"));
    ASSERT_TRUE(xls.ok());
    EXPECT_STREQ(xls.celula(1, 4).value.text_value, "Ação & <Cia>");
    QProcess p;
    // The "-" sends the extracted text to standard output.
    p.start("pdftotext", {QString::fromStdString(caminho("rel.pdf")), "-"});
    p.waitForFinished(30000);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains("Ação & <Cia>"));
}

TEST_F(Exportacao, TheFolderButtonPutsTheChosenFileIntoThePath) {
    // A name without extension gets ".xlsx", one with ".xls" stays as chosen, and an empty choice
    // leaves the path alone.
    struct Caso {
        QString escolhido;
        std::string caminho;
    } casos[] = {
        {"/tmp/saida", "/tmp/saida.xlsx"}, {"/tmp/saida.xls", "/tmp/saida.xls"}, {"", "antes"}};
    TF_RelatorioExportar d;
    for (const Caso &k : casos) {
        // Lives for one round and answers the file question with this case's name; no answer for
        // printing is given.
        report::ScopedPrintResponder salvar(
            nullptr, [&](const QString &, const QString &) { return k.escolhido; });
        // Reset in each round, so the empty choice is measured against a known value and not the
        // previous result.
        d.caminho->setValue("antes");
        d.b_arquivo->click();
        EXPECT_EQ(d.caminho->value(), k.caminho);
    }
}
