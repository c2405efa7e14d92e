#include "common/exporta_grid.h"

#include "fixture.h"

#include "platform/db/error.h"
#include "platform/db/numtext.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

#include <QFileDialog>
#include <QXmlStreamReader>

#include <freexl.h>
#include <minizip/unzip.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using namespace common;
namespace fs = std::filesystem;

namespace {

// The rows every export test shows: a whole number, a text, an amount with its mask, a date,
// a date with time and a Null.
constexpr const char *kSqlGrid =
    "SELECT 1 ID, 'Alcatra' NOME, 1234.5 VALOR, TO_DATE('01/02/2024', 'dd/mm/yyyy') DATA, "
    "TO_DATE('01/02/2024 13:45:10', 'dd/mm/yyyy hh24:mi:ss') MOMENTO, 'oculto' ESCONDIDA "
    "FROM DUAL UNION ALL "
    "SELECT 2, 'Ação & <Cia>', -0.25, TO_DATE('29/02/2024', 'dd/mm/yyyy'), NULL, 'x' FROM DUAL "
    "UNION ALL SELECT 3, NULL, NULL, NULL, NULL, 'y' FROM DUAL";

// Answers the save dialog with a file and type, and the questions with a button.
struct Respostas {
    std::string arquivo;
    std::string tipo = "Excel XLSX (*.xlsx)";
    ui::ModalResult dialogo = ui::ModalResult::Ok;
    ui::ModalResult substituir = ui::ModalResult::Yes;
    std::vector<ui::DialogRequest> mensagens = {};
    std::string tituloDialogo = {};
    QStringList tipos = {};

    ui::ModalResult operator()(const ui::DialogRequest &r) {
        if (r.type == ui::DialogRequest::Type::Form) {
            auto *fd = r.form->findChild<QFileDialog *>();
            if (!fd)
                return ui::ModalResult::Cancel;
            tituloDialogo = r.form->caption();
            tipos = fd->nameFilters();
            fd->selectNameFilter(QString::fromStdString(tipo));
            fd->selectFile(QString::fromStdString(arquivo));
            return dialogo;
        }
        mensagens.push_back(r);
        return r.buttons == ui::Buttons::YesNo ? substituir : ui::ModalResult::Ok;
    }
};

class Exportacao : public BancoFixture {
protected:
    void SetUp() override {
        BancoFixture::SetUp();
        dir = fs::temp_directory_path() / ("exporta_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        form = std::make_unique<ui::Form>(nullptr, "F_Teste");
        grid = new ui::DBGrid(form.get(), "cxGrid1");
        consulta(kSqlGrid);
        grid->setDataSource(&ds);
        grid->addColumn("ID", "Código", 50);
        grid->addColumn("NOME", "Nome", 200);
        grid->addColumn("VALOR", "Valor", 90).setDisplayMask(",0.00");
        grid->addColumn("DATA", "Data", 80);
        grid->addColumn("MOMENTO", "Momento", 120);
        grid->addColumn("ESCONDIDA", "Escondida").setVisible(false);
    }
    void TearDown() override {
        form.reset();
        fs::remove_all(dir);
        BancoFixture::TearDown();
    }
    void consulta(const std::string &sql) {
        q.close();
        q.setSql(sql);
        ds.setDataSet(&q);
        q.open();
    }
    // Runs the export with the answers; the exception it ended with, if any.
    std::string exporta(Respostas &r) {
        ui::ScopedResponder responder([&r](const ui::DialogRequest &req) { return r(req); });
        try {
            ExportaGridExcel(*grid);
        } catch (const ui::Abort &) {
            return "abort";
        } catch (const std::exception &e) {
            return e.what();
        }
        return {};
    }
    std::string caminho(const std::string &nome) const { return (dir / nome).string(); }

    fs::path dir;
    db::Query q;
    db::DataSource ds;
    std::unique_ptr<ui::Form> form;
    ui::DBGrid *grid = nullptr;
};

// --- Reading an XLSX back: the sheet's cells, with the number format of each.
struct CelulaXlsx {
    std::string tipo, valor, formato;
};

std::string entradaZip(const std::string &arquivo, const char *nome) {
    unzFile z = unzOpen(arquivo.c_str());
    if (!z)
        return {};
    std::string out;
    if (unzLocateFile(z, nome, 0) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
        char buf[8192];
        for (int n; (n = unzReadCurrentFile(z, buf, sizeof buf)) > 0;)
            out.append(buf, static_cast<size_t>(n));
        unzCloseCurrentFile(z);
    }
    unzClose(z);
    return out;
}

std::map<std::string, CelulaXlsx> leXlsx(const std::string &arquivo) {
    std::map<int, std::string> formatos = {{0, "General"}, {14, "m/d/yyyy"}};
    std::vector<int> xfs;
    {
        QXmlStreamReader x(QByteArray::fromStdString(entradaZip(arquivo, "xl/styles.xml")));
        bool emCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"numFmt")
                formatos[x.attributes().value("numFmtId").toInt()] =
                    x.attributes().value("formatCode").toString().toStdString();
            if (x.name() == u"cellXfs")
                emCellXfs = x.isStartElement();
            if (emCellXfs && x.isStartElement() && x.name() == u"xf")
                xfs.push_back(x.attributes().value("numFmtId").toInt());
        }
    }
    std::map<std::string, CelulaXlsx> celulas;
    QXmlStreamReader x(QByteArray::fromStdString(entradaZip(arquivo, "xl/worksheets/sheet1.xml")));
    std::string ref;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value("r").toString().toStdString();
            CelulaXlsx &c = celulas[ref];
            c.tipo = x.attributes().value("t").toString().toStdString();
            const int s = x.attributes().value("s").toInt();
            c.formato = s < static_cast<int>(xfs.size()) ? formatos[xfs[static_cast<size_t>(s)]]
                                                         : "General";
        } else if (x.isStartElement() && (x.name() == u"v" || x.name() == u"t")) {
            celulas[ref].valor = x.readElementText().toStdString();
        }
    }
    return celulas;
}

TEST_F(Exportacao, xlsxGuardaNumerosComoNumerosEDatasComoDatas) {
    Respostas r{.arquivo = caminho("grid.xlsx")};
    EXPECT_EQ(exporta(r), "");
    EXPECT_EQ(r.tituloDialogo, "Exportar dados do grid");
    EXPECT_EQ(r.tipos, (QStringList{"Excel XLSX (*.xlsx)", "Excel XLS (*.xls)"}));
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(r.mensagens[0].text, "Exportação do grid concluída.");
    EXPECT_EQ(r.mensagens[0].kind, ui::MessageKind::Information);

    auto c = leXlsx(caminho("grid.xlsx"));
    EXPECT_EQ(c["A1"].valor, "Código");
    EXPECT_EQ(c["E1"].valor, "Momento");
    EXPECT_EQ(c.count("F1"), 0u); // the hidden column stays out
    EXPECT_EQ(c["A2"].tipo, "");
    EXPECT_EQ(c["A2"].valor, "1");
    EXPECT_EQ(c["B2"].tipo, "inlineStr");
    EXPECT_EQ(c["B2"].valor, "Alcatra");
    EXPECT_EQ(c["B3"].valor, "Ação & <Cia>");
    EXPECT_EQ(c["C2"].valor, "1234.5");
    EXPECT_EQ(c["C2"].formato, "#,##0.00");
    EXPECT_EQ(c["C3"].valor, "-0.25");
    EXPECT_EQ(c["D2"].valor, "45323"); // 01/02/2024
    EXPECT_EQ(c["D2"].formato, "dd/mm/yyyy");
    EXPECT_EQ(c["E2"].formato, "dd/mm/yyyy hh:mm:ss");
    EXPECT_NEAR(db::numbers::readPoint(c["E2"].valor).value(),
                45323 + (13 * 3600 + 45 * 60 + 10) / 86400.0, 1e-9);
    EXPECT_EQ(c.count("B4"), 0u); // Null is an empty cell
    EXPECT_EQ(c["A4"].valor, "3");
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 1); // the grid stays on its row
}

struct CelulaXls {
    unsigned char tipo;
    std::string texto;
    double numero = 0;
};

class LeitorXls {
public:
    explicit LeitorXls(const std::string &arquivo) {
        erro_ = freexl_open(arquivo.c_str(), &h_);

        if (erro_ == FREEXL_OK)
            erro_ = freexl_select_active_worksheet(h_, 0);
        if (erro_ == FREEXL_OK)
            erro_ = freexl_worksheet_dimensions(h_, &linhas_, &colunas_);
    }
    ~LeitorXls() {
        if (h_)
            freexl_close(h_);
    }
    bool ok() const { return erro_ == FREEXL_OK; }
    int erro() const { return erro_; }
    unsigned linhas() const { return linhas_; }
    unsigned colunas() const { return colunas_; }
    CelulaXls celula(unsigned linha, unsigned coluna) const {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(h_, linha, static_cast<unsigned short>(coluna), &v) != FREEXL_OK)
            return {0xFF, "erro"};
        CelulaXls c{v.type, {}, 0};
        switch (v.type) {
        case FREEXL_CELL_INT:
            c.numero = v.value.int_value;
            break;
        case FREEXL_CELL_DOUBLE:
            c.numero = v.value.double_value;
            break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            c.texto = v.value.text_value;
            break;
        default:
            break;
        }
        return c;
    }

private:
    const void *h_ = nullptr;
    int erro_ = FREEXL_OK;
    unsigned linhas_ = 0;
    unsigned short colunas_ = 0;
};

TEST_F(Exportacao, xlsGuardaOsTiposDasCelulas) {
    Respostas r{.arquivo = caminho("grid.xls"), .tipo = "Excel XLS (*.xls)"};
    EXPECT_EQ(exporta(r), "");
    LeitorXls x(caminho("grid.xls"));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.linhas(), 4u);
    EXPECT_EQ(x.colunas(), 5u);
    EXPECT_EQ(x.celula(0, 0).texto, "Código");
    EXPECT_EQ(x.celula(0, 0).tipo, FREEXL_CELL_SST_TEXT);
    EXPECT_EQ(x.celula(1, 0).numero, 1);
    EXPECT_EQ(x.celula(1, 1).texto, "Alcatra");
    EXPECT_EQ(x.celula(2, 1).texto, "Ação & <Cia>");
    const CelulaXls valor = x.celula(1, 2);
    EXPECT_TRUE(valor.tipo == FREEXL_CELL_DOUBLE || valor.tipo == FREEXL_CELL_INT);
    EXPECT_EQ(valor.numero, 1234.5);
    EXPECT_EQ(x.celula(2, 2).numero, -0.25);
    EXPECT_EQ(x.celula(1, 3).tipo, FREEXL_CELL_DATE);
    EXPECT_EQ(x.celula(1, 3).texto, "2024-02-01");
    EXPECT_EQ(x.celula(2, 3).texto, "2024-02-29");
    EXPECT_EQ(x.celula(1, 4).tipo, FREEXL_CELL_DATETIME);
    EXPECT_EQ(x.celula(1, 4).texto, "2024-02-01 13:45:10");
    EXPECT_EQ(x.celula(3, 1).tipo, FREEXL_CELL_NULL);
}

TEST_F(Exportacao, nomeSemExtensaoTomaADoTipoEscolhido) {
    Respostas r{.arquivo = caminho("sem_extensao"), .tipo = "Excel XLS (*.xls)"};
    EXPECT_EQ(exporta(r), "");
    EXPECT_TRUE(LeitorXls(caminho("sem_extensao.XLS")).ok());
    Respostas r2{.arquivo = caminho("outro")};
    EXPECT_EQ(exporta(r2), "");
    EXPECT_FALSE(leXlsx(caminho("outro.XLSX")).empty());
}

TEST_F(Exportacao, extensaoNaoSuportadaNaoEscreve) {
    Respostas r{.arquivo = caminho("grid.csv")};
    EXPECT_EQ(exporta(r), "Extensão de arquivo não suportada!");
    EXPECT_FALSE(fs::exists(caminho("grid.csv")));
    EXPECT_TRUE(r.mensagens.empty());
}

TEST_F(Exportacao, arquivoExistentePerguntaUmaVez) {
    const std::string arquivo = caminho("existe.xlsx");
    std::ofstream(arquivo) << "antigo";

    Respostas nao{.arquivo = arquivo, .substituir = ui::ModalResult::No};
    EXPECT_EQ(exporta(nao), "");
    ASSERT_EQ(nao.mensagens.size(), 1u);
    EXPECT_EQ(nao.mensagens[0].text, "Arquivo já existe. Deseja substituí-lo?");
    EXPECT_EQ(nao.mensagens[0].kind, ui::MessageKind::Confirmation);
    EXPECT_EQ(fs::file_size(arquivo), 6u);

    Respostas sim{.arquivo = arquivo};
    EXPECT_EQ(exporta(sim), "");
    ASSERT_EQ(sim.mensagens.size(), 2u);
    EXPECT_EQ(sim.mensagens[1].text, "Exportação do grid concluída.");
    EXPECT_EQ(leXlsx(arquivo)["B2"].valor, "Alcatra");
}

TEST_F(Exportacao, cancelarNaoFazNada) {
    Respostas r{.arquivo = caminho("cancelado.xlsx"), .dialogo = ui::ModalResult::Cancel};
    EXPECT_EQ(exporta(r), "");
    EXPECT_TRUE(r.mensagens.empty());
    EXPECT_FALSE(fs::exists(caminho("cancelado.xlsx")));
}

TEST_F(Exportacao, gridMaiorQueUmaPlanilhaXlsAvisaENaoCorta) {
    conn().executeNative("CREATE TABLE \"KORVA.T_LINHAS\" AS WITH RECURSIVE c(n) AS "
                         "(SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 65536) "
                         "SELECT n AS N FROM c");
    grid->clearColumns();
    grid->addColumn("N", "N");

    // 65,535 records and the title row fill the sheet exactly.
    consulta("SELECT N FROM KORVA.T_LINHAS WHERE N < 65536 ORDER BY N");
    Respostas cabe{.arquivo = caminho("cabe.xls"), .tipo = "Excel XLS (*.xls)"};
    EXPECT_EQ(exporta(cabe), "");
    {
        LeitorXls x(caminho("cabe.xls"));
        ASSERT_TRUE(x.ok());
        EXPECT_EQ(x.linhas(), 65536u);
        EXPECT_EQ(x.celula(65535, 0).numero, 65535);
    }

    consulta("SELECT N FROM KORVA.T_LINHAS ORDER BY N");
    Respostas grande{.arquivo = caminho("grande.xls"), .tipo = "Excel XLS (*.xls)"};
    EXPECT_EQ(exporta(grande), "abort");
    ASSERT_EQ(grande.mensagens.size(), 1u);
    EXPECT_EQ(grande.mensagens[0].kind, ui::MessageKind::Warning);
    EXPECT_NE(grande.mensagens[0].text.find("65537 linhas"), std::string::npos);
    EXPECT_FALSE(fs::exists(caminho("grande.xls")));

    // XLSX takes it whole.
    Respostas xlsx{.arquivo = caminho("grande.xlsx")};
    EXPECT_EQ(exporta(xlsx), "");
    EXPECT_EQ(leXlsx(caminho("grande.xlsx"))["A65537"].valor, "65536");
}

// A failing export leaves the file that was there as it was, on both formats: a text longer
// than a cell is refused with a warning before anything is written, a file that cannot be
// written (its temporary name taken) fails with the cause.
TEST_F(Exportacao, exportacaoQueFalhaNaoDestroiOArquivoExistente) {
    conn().executeNative("CREATE TABLE \"KORVA.T_TEXTO\" AS SELECT 1 AS ID, 'curto' AS OBS "
                         "UNION ALL SELECT 2, printf('%.*c', 40000, 'x')");
    grid->clearColumns();
    grid->addColumn("ID", "Código");
    grid->addColumn("OBS", "Observação");
    struct Tipo {
        const char *arquivo, *tipo;
    } tipos[] = {{"velho.xls", "Excel XLS (*.xls)"}, {"velho.xlsx", "Excel XLSX (*.xlsx)"}};
    for (const Tipo &t : tipos) {
        SCOPED_TRACE(t.arquivo);
        const std::string arquivo = caminho(t.arquivo);
        std::ofstream(arquivo) << "antigo";
        auto antigo = [&arquivo] {
            std::ifstream in(arquivo);
            return std::string((std::istreambuf_iterator<char>(in)), {}) == "antigo";
        };

        consulta("SELECT ID, OBS FROM KORVA.T_TEXTO ORDER BY ID");
        Respostas longo{.arquivo = arquivo, .tipo = t.tipo};
        EXPECT_EQ(exporta(longo), "abort");
        ASSERT_EQ(longo.mensagens.size(), 2u); // the overwrite question, the warning
        EXPECT_EQ(longo.mensagens[1].kind, ui::MessageKind::Warning);
        EXPECT_EQ(longo.mensagens[1].text,
                  "O texto da linha 3, coluna \"Observação\", tem 40000 caracteres; uma célula "
                  "de planilha comporta até 32767. Nada foi exportado.");
        EXPECT_TRUE(antigo());

        consulta("SELECT ID, OBS FROM KORVA.T_TEXTO WHERE ID = 1");
        const fs::path parcial = dir / ("." + std::string(t.arquivo) + ".parcial");
        fs::create_directories(parcial / "ocupado");
        Respostas bloqueado{.arquivo = arquivo, .tipo = t.tipo};
        const std::string erro = exporta(bloqueado);
        EXPECT_EQ(erro.rfind("Não foi possível gravar o arquivo " + arquivo, 0), 0u) << erro;
        EXPECT_TRUE(antigo());
        fs::remove_all(parcial);

        Respostas certo{.arquivo = arquivo, .tipo = t.tipo};
        EXPECT_EQ(exporta(certo), "");
        EXPECT_FALSE(antigo());
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), &t - tipos + 1);
    }
}

TEST(PlanilhaXls, arquivoGrandePassaDaTabelaDeSetoresDoCabecalho) {
    // About 9 MB: more allocation sectors than the compound file's header lists.
    Planilha p;
    for (int c = 0; c < 10; ++c)
        p.colunas.push_back({"C" + std::to_string(c), "", 80});
    p.linhas.assign(65535, std::vector<db::Value>(10, db::Value(0.5)));
    p.linhas.back()[9] = db::Value(42.25);
    const std::string arquivo =
        (fs::temp_directory_path() / ("grande_" + std::to_string(::getpid()) + ".xls")).string();
    GravaPlanilhaXls(p, arquivo);
    EXPECT_GT(fs::file_size(arquivo), 109u * 128 * 512);
    {
        LeitorXls x(arquivo);
        ASSERT_TRUE(x.ok());
        EXPECT_EQ(x.linhas(), 65536u);
        EXPECT_EQ(x.celula(65535, 9).numero, 42.25);
        EXPECT_EQ(x.celula(1, 0).numero, 0.5);
    }
    fs::remove(arquivo);
}

TEST(PlanilhaXls, textosLongosAtravessamRegistros) {
    // The string table continues across records, also in the middle of a text.
    Planilha p;
    p.colunas.push_back({"Texto", "", 80});
    std::vector<std::string> textos;
    for (int i = 0; i < 300; ++i) {
        textos.push_back(std::to_string(i) + ":" + std::string(static_cast<size_t>(i * 7), 'x') +
                         "é");
        p.linhas.push_back({db::Value(textos.back())});
    }
    p.linhas.push_back({db::Value(std::string(3000, 'y'))});
    const std::string arquivo =
        (fs::temp_directory_path() / ("textos_" + std::to_string(::getpid()) + ".xls")).string();
    GravaPlanilhaXls(p, arquivo);
    {
        LeitorXls x(arquivo);
        ASSERT_TRUE(x.ok()) << x.erro();
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(x.celula(static_cast<unsigned>(i + 1), 0).texto,
                      textos[static_cast<size_t>(i)])
                << i;
        EXPECT_EQ(x.celula(301, 0).texto, std::string(3000, 'y'));
    }
    fs::remove(arquivo);
}

// --- What a cell holds, read back the same way from both formats.
struct Lida {
    std::string tipo; // "numero", "data", "texto" or "" for an empty cell
    std::string texto;
    double numero = 0;
};

// The workbook stream of an XLS: the compound file's sector chains followed from its header.
std::string fluxoWorkbook(const std::string &arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    const std::string f((std::istreambuf_iterator<char>(in)), {});
    auto u16 = [&f](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(f[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(f[at + 1])) << 8;
    };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    const size_t setor = size_t{1} << u16(0x1E);
    auto inicio = [&](unsigned s) { return (s + 1) * setor; };
    std::vector<unsigned> fat;
    for (unsigned i = 0; i < u32(0x2C) && i < 109; ++i)
        for (size_t e = 0; e < setor / 4; ++e)
            fat.push_back(u32(inicio(u32(0x4C + i * 4)) + e * 4));
    auto cadeia = [&](unsigned s) {
        std::string out;
        for (; s < fat.size(); s = fat[s])
            out += f.substr(inicio(s), setor);
        return out;
    };
    const std::string dir = cadeia(u32(0x30));
    for (size_t e = 0; e + 128 <= dir.size(); e += 128) {
        std::u16string nome;
        for (size_t i = 0; i < 16 && dir[e + i * 2]; ++i)
            nome += static_cast<char16_t>(dir[e + i * 2]);
        if (nome == u"Workbook") {
            auto d32 = [&](size_t at) {
                unsigned v = 0;
                for (int i = 3; i >= 0; --i)
                    v = v << 8 | static_cast<unsigned char>(dir[at + static_cast<size_t>(i)]);
                return v;
            };
            return cadeia(d32(e + 116)).substr(0, d32(e + 120));
        }
    }
    return {};
}

// Whether the XLS cell at the top left shows in a bold font: its XF's font's weight.
bool primeiraCelulaEmNegritoXls(const std::string &arquivo) {
    const std::string w = fluxoWorkbook(arquivo);
    auto u16 = [&w](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(w[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(w[at + 1])) << 8;
    };
    std::vector<unsigned> pesos, fontes;
    for (size_t at = 0; at + 4 <= w.size();) {
        const unsigned tipo = u16(at), tamanho = u16(at + 2);
        const size_t dados = at + 4;
        if (tipo == 0x0031)
            pesos.push_back(u16(dados + 6));
        else if (tipo == 0x00E0)
            fontes.push_back(u16(dados));
        else if (tipo == 0x00FD && u16(dados) == 0 && u16(dados + 2) == 0) {
            const unsigned fonte = fontes.at(u16(dados + 4));
            return pesos.at(fonte < 4 ? fonte : fonte - 1) >= 700; // index 4 does not exist
        }
        at = dados + tamanho;
    }
    return false;
}

// The shared texts of an XLS, each read across the CONTINUE records it spans (each of them
// starts again with the text's option byte).
std::vector<std::u16string> textosXls(const std::string &arquivo) {
    const std::string w = fluxoWorkbook(arquivo);
    auto byte = [&w](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(w[at]));
    };
    auto u16 = [&](size_t at) { return byte(at) | byte(at + 1) << 8; };
    std::vector<std::pair<size_t, size_t>> partes; // the SST and its CONTINUE records
    for (size_t at = 0; at + 4 <= w.size(); at += 4 + u16(at + 2)) {
        const unsigned tipo = u16(at);
        if (tipo == 0x00FC || (tipo == 0x003C && !partes.empty()))
            partes.emplace_back(at + 4, u16(at + 2));
        else if (!partes.empty())
            break;
    }
    std::vector<std::u16string> textos;
    if (partes.empty())
        return textos;
    size_t parte = 0, pos = partes[0].first + 8;
    auto fim = [&] { return pos >= partes[parte].first + partes[parte].second; };
    const unsigned quantos = u16(partes[0].first + 4) | u16(partes[0].first + 6) << 16;
    for (unsigned i = 0; i < quantos; ++i) {
        if (fim())
            pos = partes[++parte].first;
        const unsigned tamanho = u16(pos);
        pos += 3; // length, options (UTF-16 always)
        std::u16string t;
        while (t.size() < tamanho) {
            if (fim())
                pos = partes[++parte].first + 1;
            t += static_cast<char16_t>(u16(pos));
            pos += 2;
        }
        textos.push_back(t);
    }
    return textos;
}

// Whether the XLSX cell A1 shows in a bold font.
bool primeiraCelulaEmNegritoXlsx(const std::string &arquivo) {
    std::vector<bool> negrito;
    std::vector<int> fonteDoXf;
    QXmlStreamReader x(QByteArray::fromStdString(entradaZip(arquivo, "xl/styles.xml")));
    for (bool emFontes = false, emXfs = false; !x.atEnd();) {
        x.readNext();
        if (x.name() == u"fonts")
            emFontes = x.isStartElement();
        if (x.name() == u"cellXfs")
            emXfs = x.isStartElement();
        if (emFontes && x.isStartElement() && x.name() == u"font")
            negrito.push_back(false);
        if (emFontes && x.isStartElement() && x.name() == u"b")
            negrito.back() = true;
        if (emXfs && x.isStartElement() && x.name() == u"xf")
            fonteDoXf.push_back(x.attributes().value("fontId").toInt());
    }
    QXmlStreamReader f(QByteArray::fromStdString(entradaZip(arquivo, "xl/worksheets/sheet1.xml")));
    while (!f.atEnd())
        if (f.readNext() == QXmlStreamReader::StartElement && f.name() == u"c" &&
            f.attributes().value("r") == u"A1")
            return negrito.at(static_cast<size_t>(
                fonteDoXf.at(static_cast<size_t>(f.attributes().value("s").toInt()))));
    return false;
}

struct Formato {
    const char *nome;
    FormatoPlanilha formato;
    const char *extensao;
};
const Formato kFormatos[] = {{"xls", FormatoPlanilha::Xls, ".xls"},
                             {"xlsx", FormatoPlanilha::Xlsx, ".xlsx"}};

std::vector<Lida> linhaLida(const std::string &arquivo, FormatoPlanilha formato, unsigned linha,
                            unsigned colunas) {
    std::vector<Lida> out;
    if (formato == FormatoPlanilha::Xls) {
        LeitorXls x(arquivo);
        for (unsigned c = 0; c < colunas; ++c) {
            const CelulaXls k = x.celula(linha, c);
            const bool data = k.tipo == FREEXL_CELL_DATE || k.tipo == FREEXL_CELL_DATETIME;
            const bool texto = k.tipo == FREEXL_CELL_SST_TEXT || k.tipo == FREEXL_CELL_TEXT;
            const bool numero = k.tipo == FREEXL_CELL_INT || k.tipo == FREEXL_CELL_DOUBLE;
            out.push_back({data     ? "data"
                           : texto  ? "texto"
                           : numero ? "numero"
                                    : "",
                           k.texto, k.numero});
        }
        return out;
    }
    auto celulas = leXlsx(arquivo);
    for (unsigned c = 0; c < colunas; ++c) {
        const std::string ref =
            std::string(1, static_cast<char>('A' + c)) + std::to_string(linha + 1);
        if (!celulas.count(ref)) {
            out.push_back({});
            continue;
        }
        const CelulaXlsx &k = celulas[ref];
        if (k.tipo == "inlineStr" || k.tipo == "s")
            out.push_back({"texto", k.valor, 0});
        else
            out.push_back({k.formato.find("yy") != std::string::npos ? "data" : "numero", k.valor,
                           db::numbers::readPoint(k.valor).value()});
    }
    return out;
}

// Values no reader agrees on: what is not a finite number, and days before 01/03/1900, which
// the readers count apart (one keeps a 29/02/1900 that never was).
TEST(Planilha, valoresSemNumeroEDatasAntigasSaemComoTodoLeitorMostra) {
    Planilha p;
    for (const char *t : {"NaN", "+Inf", "-Inf", "Valor", "Dia 60", "Dia 61", "Dia 2"})
        p.colunas.push_back({t, "", 80});
    p.linhas.push_back({db::Value(std::nan("")), db::Value(HUGE_VAL), db::Value(-HUGE_VAL),
                        db::Value(87451.25), db::Value(db::DateTime{60}),
                        db::Value(db::DateTime{61}), db::Value(db::DateTime{2.5})});
    for (const Formato &f : kFormatos) {
        SCOPED_TRACE(f.nome);
        const std::string arquivo =
            (fs::temp_directory_path() / ("valores_" + std::to_string(::getpid()) + f.extensao))
                .string();
        GravaPlanilha(p, arquivo, f.formato);
        const std::vector<Lida> l = linhaLida(arquivo, f.formato, 1, 7);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(l[static_cast<size_t>(c)].tipo, "") << c;
        EXPECT_EQ(l[3].tipo, "numero");
        EXPECT_EQ(l[3].numero, 87451.25);
        EXPECT_EQ(l[4].tipo, "texto");
        EXPECT_EQ(l[4].texto, "28/02/1900");
        EXPECT_EQ(l[5].tipo, "data");
        if (f.formato == FormatoPlanilha::Xls)
            EXPECT_EQ(l[5].texto, "1900-03-01");
        else
            EXPECT_EQ(l[5].numero, 61);
        EXPECT_EQ(l[6].tipo, "texto");
        EXPECT_EQ(l[6].texto, "01/01/1900 12:00:00");
        // The title row is bold in both.
        EXPECT_TRUE(f.formato == FormatoPlanilha::Xls ? primeiraCelulaEmNegritoXls(arquivo)
                                                      : primeiraCelulaEmNegritoXlsx(arquivo));
        fs::remove(arquivo);
    }
}

TEST(Planilha, umTextoMaiorQueUmaCelulaRecusaAPlanilhaInteira) {
    Planilha p;
    p.colunas = {{"Código", "", 80}, {"Observação", "", 80}};
    p.linhas = {{db::Value(1), db::Value("curto")},
                // 32,767 characters fit, the euro sign counted once.
                {db::Value(2), db::Value(std::string(32766, 'x') + "€")},
                {db::Value(3), db::Value(std::string(32767, 'y') + "é")}};
    for (const Formato &f : kFormatos) {
        SCOPED_TRACE(f.nome);
        EXPECT_EQ(LimitesPlanilha(p, f.formato),
                  "O texto da linha 4, coluna \"Observação\", tem 32768 caracteres; uma célula de "
                  "planilha comporta até 32767. Nada foi exportado.");
        const std::string arquivo =
            (fs::temp_directory_path() / ("longo_" + std::to_string(::getpid()) + f.extensao))
                .string();
        std::ofstream(arquivo) << "antigo";
        try {
            GravaPlanilha(p, arquivo, f.formato);
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(std::string(e.what()).rfind("O texto da linha 4", 0), 0u) << e.what();
        }
        std::ifstream in(arquivo);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "antigo");
        fs::remove(arquivo);
        // The longest text that fits comes back whole.
        p.linhas.pop_back();
        GravaPlanilha(p, arquivo, f.formato);
        // FreeXL loses the end of a text that spans more than two continuation records: the
        // XLS one is read from the shared texts.
        if (f.formato == FormatoPlanilha::Xlsx) {
            EXPECT_TRUE(linhaLida(arquivo, f.formato, 2, 2)[1].texto ==
                        std::string(32766, 'x') + "€");
        } else {
            const auto textos = textosXls(arquivo);
            ASSERT_EQ(textos.size(), 4u); // the titles, "curto", the long one
            EXPECT_TRUE(textos[3] == std::u16string(32766, u'x') + u"€");
        }
        p.linhas.push_back({db::Value(3), db::Value(std::string(32767, 'y') + "é")});
        fs::remove(arquivo);
    }
}

TEST(FormatoNumero, mascarasDoGrid) {
    struct {
        const char *mascara, *formato;
    } casos[] = {
        {"", "General"},
        {",0.00", "#,##0.00"},
        {"#,0.00", "#,##0.00"},
        {" ,0.00;- ,0.00", "\" \"#,##0.00;\"- \"#,##0.00"},
        {" ,0.0000%", "\" \"#,##0.0000\"%\""},
        {"Total:,0", "\"Total:\"#,##0"},
        {"0", "0"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(detail::FormatoNumero(c.mascara), c.formato) << c.mascara;
}

} // namespace
