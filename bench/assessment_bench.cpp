// The assessment of one month, in a database holding that month alone and in one holding it
// among twelve such months: the six assessment procedures, the closing page's summary
// (QryResumo), the opening of the detail form and a mark and unmark of all its outgoing items,
// against the plain indexed sum of the month's item ICMS through the base tables. Prints times,
// ratios and each step's peak memory, and checks that both databases give the same figures.
//
//   assessment_bench [--documents N] [--items N] [--seed N] [--dir DIR] [--keep]
//                    [--detail-only]
//
// N documents a month (default 10,000; 100,000 for a large company); --keep leaves the
// generated files in DIR (default the temporary directory) and reuses them on the next run;
// --detail-only builds the month alone and times the detail form's opening, the reading of
// the outgoing grid's last rows and the footers' totals.
#include "assessment/apuracao_detalhe.h"
#include "assessment/apuracao_icms_ipi.h"
#include "assessment/resumo_sql.h"
#include "erpdb/builders.h"
#include "erpdb/generator.h"
#include "erpdb/schema.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/session.h"
#include "ui/dialogs.h"

#include "proc_status.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Options {
    int documents = 10000;
    int items = 3;
    unsigned seed = 11;
    std::string dir = std::filesystem::temp_directory_path().string();
    bool keep = false;
    bool detailOnly = false;
};

constexpr int kCompany = 1, kYear = 2024, kMonth = 3;

// Peak resident memory of a step above what was resident when it began, in KiB. Freed heap
// goes back to the system first; Linux then starts a new peak from what is resident now
// (writing 5 to clear_refs).
long resetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusKb("VmRSS:");
}
long peakKb(long base) {
    return statusKb("VmHWM:") - base;
}

struct Figure {
    double seconds = 0; // the best of the measured passes, wall clock
    long peakKb = 0;    // the highest peak of those passes
};

// One warm-up pass, then the best of three.
Figure measure(const std::function<void()> &step) {
    step();
    Figure f;
    f.seconds = 1e30;
    for (int i = 0; i < 3; ++i) {
        const long base = resetPeak();
        const auto t0 = std::chrono::steady_clock::now();
        step();
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        f.seconds = std::min(f.seconds, d.count());
        f.peakKb = std::max(f.peakKb, peakKb(base));
    }
    return f;
}

db::Bind num(const char *name, double v) {
    return {name, v, db::DataType::Float};
}
db::Bind day(const char *name, db::DateTime v) {
    return {name, v, db::DataType::Date};
}

// Every value of every row, as text, one row a line.
std::string rowsText(db::Connection &c, const std::string &sql, const db::Binds &b = {}) {
    std::string out;
    auto cur = c.query(sql, b);
    while (cur->next()) {
        for (int i = 0; i < cur->columnCount(); ++i)
            out += cur->column(i).name + "=" + cur->value(i).toString() + " ";
        out += "\n";
    }
    return out;
}

class Month {
public:
    Month(const std::string &file) {
        auto &s = db::Session::defaultSession();
        handle_ = s.openHandle({"SERVER NAME=" + file, "USER NAME=KORVA"});
        erpdb::createSchema(conn());
        auto cur = conn().query("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE "
                                "CODIGO_EMPRESA = :e AND ANO = :a AND MES = :m",
                                {num("e", kCompany), num("a", kYear), num("m", kMonth)});
        if (!cur->next())
            throw std::runtime_error("the month has no assessment");
        id_ = static_cast<long>(cur->value(0).toInteger());
    }
    ~Month() { db::Session::defaultSession().closeHandle(handle_); }
    db::Connection &conn() { return db::Session::defaultSession().connection(handle_); }
    db::Handle handle() const { return handle_; }
    long id() const { return id_; }

    void floorSum() {
        auto cur = conn().query(
            "SELECT SUM(I.VALOR_ICMS) FROM KORVA_MAT.NOTA_SAIDA N JOIN "
            "KORVA_VEN.ITEM_SAIDA_PRODUTO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA "
            "WHERE N.CODIGO_EMPRESA = :e AND N.DATA_EMISSAO BETWEEN :i AND :f",
            {num("e", kCompany), day("i", start()), day("f", end())});
        cur->next();
    }
    void procedures() {
        const db::Binds period{num("codigo_empresa", kCompany), day("i", start()), day("f", end()),
                               num("id", id_)};
        for (const char *p : {"apurar_feef", "apurar_fundersul"})
            conn().execute(std::string("begin korva_fis.pkg_apuracao_icms.") + p +
                               "(codigo_empresa => :codigo_empresa, p_data_inicio => :i, "
                               "p_data_fim => :f, p_id_apuracao_icms => :id, "
                               "p_id_apuracao_parcial => 0, p_consolidar_empresa_cnpj => 1); end;",
                           period);
        conn().execute("begin korva_fis.pkg_apuracao_icms.apurar_fundeinfra(codigo_empresa => "
                       ":codigo_empresa, p_data_inicio => :i, p_data_fim => :f, "
                       "p_id_apuracao_icms => :id, p_id_apuracao_parcial => 0, "
                       "p_data_vencimento => null); end;",
                       period);
        conn().execute("begin korva_fis.pkg_apuracao_icms.gerar_apuracao_icms("
                       "p_codigo_empresa => :codigo_empresa, p_data_inicio => :i, "
                       "p_data_final => :f, p_id_apuracao_icms => :id, "
                       "p_id_apuracao_parcial => 0, p_consolidar_empresa_cnpj => 1); end;",
                       period);
        for (const char *p :
             {"pkg_apuracao_icms_st.apurar_icms_st", "pkg_apuracao_difal.apurar_difal"})
            conn().execute(std::string("begin korva_fis.") + p +
                               "(p_id_apuracao_icms => :id); end;",
                           {num("id", id_)});
    }
    std::string summary() {
        return rowsText(conn(), apuracao::kSqlQryResumo,
                        {num("CODIGO_EMPRESA", kCompany), num("ID_APURACAO", id_),
                         day("DATA_INICIAL", start()), day("DATA_FINAL", end())});
    }
    // What the procedures wrote, without the keys.
    std::string entries() {
        const db::Binds b{num("id", id_)};
        return rowsText(conn(),
                        "SELECT ID_HISTORICO_ICMS, CODIGO_AJUSTE, VALOR, ORIGEM "
                        "FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = :id ORDER BY "
                        "ID_HISTORICO_ICMS, CODIGO_AJUSTE, VALOR",
                        b) +
               rowsText(conn(),
                        "SELECT UF, VALOR_SAIDA, VALOR_ENTRADA FROM KORVA_FIS.APURACAO_ICMS_ST "
                        "WHERE ID_APURACAO_ICMS = :id ORDER BY UF",
                        b) +
               rowsText(conn(),
                        "SELECT UF, ORIGEM, VALOR_SAIDA_DIFAL, VALOR_SAIDA_FCP, "
                        "VALOR_ENTRADA_DIFAL, VALOR_ENTRADA_FCP FROM KORVA_FIS.APURACAO_DIFAL "
                        "WHERE ID_APURACAO_ICMS = :id ORDER BY UF, ORIGEM",
                        b);
    }
    // Opens the month in the detail form as the list's "Altera" does; the time until the form
    // is shown with its pages filled. `onShown`, when given, runs on the form once it shows.
    double
    openDetail(const std::function<void(apuracao::TF_ApuracaoIcmsIPIDetalhe &)> &onShown = {}) {
        db::Database database;
        database.setDatabaseName("Data_Base");
        database.setHandle(handle_);
        std::chrono::steady_clock::time_point t0, shown;
        ui::ScopedResponder responder([&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form) {
                shown = std::chrono::steady_clock::now();
                if (onShown)
                    onShown(*dynamic_cast<apuracao::TF_ApuracaoIcmsIPIDetalhe *>(r.form));
            }
            return r.type == ui::DialogRequest::Type::Form ? ui::ModalResult::Cancel
                                                           : ui::ModalResult::Ok;
        });
        apuracao::TF_ApuracaoIcmsIPI list;
        list.showModeless();
        list.cmbEmpresa->chooseKey(db::Value(kCompany));
        if (!list.MainTable.locate("ID_APURACAO_ICMS", db::Value(id_)))
            throw std::runtime_error("the assessment is not in the list");
        t0 = std::chrono::steady_clock::now();
        list.B_Altera->click();
        const std::chrono::duration<double> d = shown - t0;
        return d.count();
    }

    // "Marcar todas" then "Desmarcar todas" on the outgoing documents: every item of the month
    // posted twice.
    double markAll() {
        double seconds = 0;
        openDetail([&](apuracao::TF_ApuracaoIcmsIPIDetalhe &d) {
            const auto t0 = std::chrono::steady_clock::now();
            d.MarcaItensNotas(0, "S");
            d.MarcaItensNotas(1, "S");
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        });
        return seconds;
    }

private:
    static db::DateTime start() { return db::dates::encode(kYear, kMonth, 1); }
    static db::DateTime end() { return db::dates::encode(kYear, kMonth, 31); }
    db::Handle handle_ = 0;
    long id_ = 0;
};

void generate(const std::string &file, const Options &o, const std::vector<int> &months,
              bool addAssessment) {
    auto &s = db::Session::defaultSession();
    const db::Handle h = s.openHandle({"SERVER NAME=" + file, "USER NAME=KORVA", "CREATE=1"});
    db::Connection &c = s.connection(h);
    for (int m : months) {
        erpdb::GeneratorOptions g;
        g.seed = o.seed + static_cast<unsigned>(m == kMonth ? 0 : 100 + m);
        g.documents = o.documents;
        g.itemsPerDocument = o.items;
        g.year = kYear;
        g.month = m;
        g.companyCode = kCompany;
        const auto t0 = std::chrono::steady_clock::now();
        erpdb::generateMonth(c, g);
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        std::printf("  month %02d/%d: %d documents in %.1f s\n", m, kYear, o.documents, d.count());
        std::fflush(stdout);
    }
    if (addAssessment)
        erpdb::runInTransaction(c,
                                [&] { erpdb::Builder(c).addAssessment(kCompany, kYear, kMonth); });
    s.closeHandle(h);
}

// Builds (or, with --keep, reuses) the one-month file and the twelve-month file, whose March
// is the one-month file's.
std::string stemOf(const Options &o) {
    return o.dir + "/korva_assessment_bench_" + std::to_string(o.documents) + "x" +
           std::to_string(o.items) + "_" + std::to_string(o.seed);
}

std::pair<std::string, std::string> databases(const Options &o) {
    const std::string stem = stemOf(o);
    const std::string one = stem + "_1.db", twelve = stem + "_12.db";
    if (o.keep && std::filesystem::exists(one) && std::filesystem::exists(twelve))
        return {one, twelve};
    std::filesystem::remove(one);
    std::filesystem::remove(twelve);
    std::printf("generating one month...\n");
    generate(one, o, {kMonth}, true);
    std::filesystem::copy_file(one, twelve);
    std::printf("generating the eleven other months...\n");
    std::vector<int> others;
    for (int m = 1; m <= 12; ++m)
        if (m != kMonth)
            others.push_back(m);
    generate(twelve, o, others, false);
    return {one, twelve};
}

struct Results {
    Figure floor, procedures, summary;
    double detail = 0, marking = 0;
    long detailPeakKb = 0;
    std::string figures;
};

Results run(const std::string &file) {
    Month m(file);
    Results r;
    r.floor = measure([&] { m.floorSum(); });
    r.procedures = measure([&] { m.procedures(); });
    r.summary = measure([&] { m.summary(); });
    r.figures = m.summary() + m.entries();
    m.openDetail(); // warm-up
    r.detail = 1e30;
    for (int i = 0; i < 3; ++i) {
        const long base = resetPeak();
        r.detail = std::min(r.detail, m.openDetail());
        r.detailPeakKb = std::max(r.detailPeakKb, peakKb(base));
    }
    r.marking = m.markAll();
    return r;
}

bool parse(int argc, char **argv, Options &o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--keep")
            o.keep = true;
        else if (a == "--detail-only")
            o.detailOnly = true;
        else if (a == "--documents" && hasValue)
            o.documents = std::atoi(argv[++i]);
        else if (a == "--items" && hasValue)
            o.items = std::atoi(argv[++i]);
        else if (a == "--seed" && hasValue)
            o.seed = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (a == "--dir" && hasValue)
            o.dir = argv[++i];
        else
            return false;
    }
    return o.documents > 0 && o.items > 0;
}

const char *verdict(bool ok) {
    return ok ? "ok" : "MISSED";
}

// The month alone: the detail form's opening (best of three, peak memory above the process
// before it), then on the form the outgoing grid's last screen of rows and the footers over
// every row.
int detailOnly(const Options &o) {
    const std::string file = stemOf(o) + "_1.db";
    if (!o.keep || !std::filesystem::exists(file)) {
        std::filesystem::remove(file);
        std::printf("generating one month...\n");
        generate(file, o, {kMonth}, true);
    }
    Month m(file);
    const long start = resetPeak(), startAnon = statusKb("RssAnon:");
    double open = 1e30;
    long peak = 0, anon = 0;
    for (int i = 0; i < 3; ++i) {
        const long base = resetPeak();
        open = std::min(open, m.openDetail([&](apuracao::TF_ApuracaoIcmsIPIDetalhe &) {
            anon = std::max(anon, statusKb("RssAnon:") - startAnon);
        }));
        peak = std::max(peak, peakKb(base));
    }
    double last = 0, footers = 0, outgoingPage = 0, incomingPage = 0, closingPage = 0, keys = 0;
    double outgoingTotals = 0, incomingTotals = 0;
    int rows = 0, incomingRows = 0;
    long lastPeak = 0;
    const auto since = [](std::chrono::steady_clock::time_point t0) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    // What a screen asks of a review grid when its page shows: a screen of rows (its summed
    // columns, and their footers, are off the screen to the right).
    const auto firstScreen = [](ui::DBGrid &g) {
        for (int r = 0; r < std::min(30, g.tableView()->model()->rowCount()); ++r)
            for (int c = 0; c < g.columnCount(); ++c)
                g.cellText(r, c);
    };
    // Every footer, as scrolling to the amounts shows them.
    const auto everyFooter = [&since](ui::DBGrid &g) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int c = 0; c < g.columnCount(); ++c)
            g.footerText(c);
        return since(t0);
    };
    m.openDetail([&](apuracao::TF_ApuracaoIcmsIPIDetalhe &d) {
        // The grids and the summary are read when their pages first show.
        auto t0 = std::chrono::steady_clock::now();
        d.PageControl1->setActivePage(d.TabSheet2);
        d.PageControl1Change();
        ui::DBGrid &g = *d.cxGrid1;
        firstScreen(g);
        outgoingPage = since(t0);
        outgoingTotals = everyFooter(g);
        t0 = std::chrono::steady_clock::now();
        rows = g.rowCount(); // the keys past the first window, as a scroll to the end reads them
        keys = since(t0);
        const long base = resetPeak();
        t0 = std::chrono::steady_clock::now();
        for (int r = std::max(0, rows - 40); r < rows; ++r)
            g.cellText(r, g.columnByField("DESCRICAO")->index());
        last = since(t0);
        lastPeak = peakKb(base);
        // Every row read once, as a filter reads them: the footers summed row by row.
        g.columnByField("DESCRICAO")->setFilterText(" ");
        g.columnByField("DESCRICAO")->setFilterText("");
        t0 = std::chrono::steady_clock::now();
        g.footerText(g.columnByField("VALOR_ICMS")->index());
        footers = since(t0);
        t0 = std::chrono::steady_clock::now();
        d.PageControl1->setActivePage(d.TabSheet3);
        d.PageControl1Change();
        firstScreen(*d.cxGrid4);
        incomingPage = since(t0);
        incomingTotals = everyFooter(*d.cxGrid4);
        incomingRows = d.cxGrid4->rowCount();
        t0 = std::chrono::steady_clock::now();
        d.PageControl1->setActivePage(d.TabSheet4);
        d.PageControl1Change();
        closingPage = since(t0);
    });
    std::printf("\n%d documents, %d outgoing items, %d incoming; resident at start %.1f MiB\n",
                o.documents, rows, incomingRows, start / 1024.0);
    std::printf("detail form open:        %8.3f s  +%.1f MiB peak (file pages read included), "
                "+%.1f MiB private once shown (target < 1 s, < 100 MiB) %s\n",
                open, peak / 1024.0, anon / 1024.0, verdict(open < 1 && anon < 100 * 1024));
    std::printf("pages first shown (a screen of rows; target < 1 s):\n");
    std::printf("  \"Débitos\"               %8.3f s %s\n", outgoingPage,
                verdict(outgoingPage < 1));
    std::printf("    its footers' totals  %8.3f s\n", outgoingTotals);
    std::printf("  \"Créditos\"              %8.3f s %s\n", incomingPage,
                verdict(incomingPage < 1));
    std::printf("    its footers' totals  %8.3f s\n", incomingTotals);
    std::printf("  \"Fechamento\"            %8.3f s %s\n", closingPage, verdict(closingPage < 1));
    std::printf("outgoing keys, the rest: %8.3f s\n", keys);
    std::printf("last 40 outgoing rows:   %8.3f s  +%.1f MiB\n", last, lastPeak / 1024.0);
    std::printf("footers, every row read: %8.3f s\n", footers);
    if (!o.keep)
        std::filesystem::remove(file);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: assessment_bench [--documents N] [--items N] [--seed N] "
                             "[--dir DIR] [--keep]\n");
        return 2;
    }
    try {
        if (o.detailOnly)
            return detailOnly(o);
        const auto [oneFile, twelveFile] = databases(o);
        std::printf("measuring (one warm-up, best of three)...\n");
        const Results one = run(oneFile);
        const Results twelve = run(twelveFile);

        std::printf("\n%d documents a month, about %d items each\n", o.documents, o.items);
        std::printf("%-22s %12s %12s %8s %14s %14s\n", "step", "1 month s", "12 months s", "ratio",
                    "1 month +MiB", "12 months +MiB");
        auto line = [](const char *name, double a, double b, long ka, long kb) {
            std::printf("%-22s %12.4f %12.4f %8.2f %14.1f %14.1f\n", name, a, b, b / a, ka / 1024.0,
                        kb / 1024.0);
        };
        line("floor (indexed sum)", one.floor.seconds, twelve.floor.seconds, one.floor.peakKb,
             twelve.floor.peakKb);
        line("six procedures", one.procedures.seconds, twelve.procedures.seconds,
             one.procedures.peakKb, twelve.procedures.peakKb);
        line("summary (QryResumo)", one.summary.seconds, twelve.summary.seconds, one.summary.peakKb,
             twelve.summary.peakKb);
        line("detail form open", one.detail, twelve.detail, one.detailPeakKb, twelve.detailPeakKb);
        line("mark + unmark all", one.marking, twelve.marking, 0, 0);

        const double procRatio = twelve.procedures.seconds / one.procedures.seconds;
        const double sumRatio = twelve.summary.seconds / one.summary.seconds;
        const double overFloor = twelve.summary.seconds / twelve.floor.seconds;
        const bool same = one.figures == twelve.figures;
        std::printf("\nprocedures, 12 months / 1 month: %.2f (target <= 1.3) %s\n", procRatio,
                    verdict(procRatio <= 1.3));
        std::printf("summary, 12 months / 1 month:    %.2f (target <= 1.3) %s\n", sumRatio,
                    verdict(sumRatio <= 1.3));
        std::printf("summary / floor, 12 months:      %.1f (target <= 20) %s\n", overFloor,
                    verdict(overFloor <= 20));
        std::printf("detail form open, 12 months:     %.3f s (target < 1 s) %s\n", twelve.detail,
                    verdict(twelve.detail < 1));
        std::printf("figures of both databases:       %s\n", same ? "identical" : "DIFFERENT");
        if (!same)
            std::printf("--- one month\n%s--- twelve months\n%s", one.figures.c_str(),
                        twelve.figures.c_str());
        if (!o.keep) {
            std::filesystem::remove(oneFile);
            std::filesystem::remove(twelveFile);
        }
        return same ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "assessment_bench: %s\n", e.what());
        return 1;
    }
}
