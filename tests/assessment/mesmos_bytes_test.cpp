// The same bytes whatever C library locale the host runs the module in: one generated month of
// every case, computed and closed, its EFD written by each layout code and, for the last code,
// the state files of its company's state (MS), each under C.UTF-8, pt_BR.UTF-8 (comma decimals)
// and a Turkish LC_CTYPE (its own case of "i").
#include "fixture_efd.h"

#include "declarations/exportacao_nova_gia.h"
#include "declarations/exportacao_sintegra.h"
#include "erpdb/generator.h"

#include <clocale>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Locale {
    const char *nome, *todas, *ctype;
};

const Locale kLocales[] = {{"C.UTF-8", "C.UTF-8", nullptr},
                           {"pt_BR.UTF-8", "pt_BR.UTF-8", nullptr},
                           {"LC_CTYPE=tr_TR.UTF-8", "C.UTF-8", "tr_TR.UTF-8"}};

// Sets a locale for its lifetime, the one before restored after.
class NoLocale {
public:
    explicit NoLocale(const Locale &l) : antes_(std::setlocale(LC_ALL, nullptr)) {
        ok_ = std::setlocale(LC_ALL, l.todas) && (!l.ctype || std::setlocale(LC_CTYPE, l.ctype));
    }
    ~NoLocale() { std::setlocale(LC_ALL, antes_.c_str()); }
    NoLocale(const NoLocale &) = delete;
    NoLocale &operator=(const NoLocale &) = delete;
    bool ok() const { return ok_; }

private:
    std::string antes_;
    bool ok_ = false;
};

struct Caso {
    const char *codigo;
    int ano, mes;
};

void PrintTo(const Caso &c, std::ostream *os) {
    *os << c.codigo;
}

class MesmosBytes : public EfdFixture, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        EfdFixture::SetUp();
        respostaEfd = respostaDialogo;
        respostaDialogo = [this](const ui::DialogRequest &r) {
            if (auto *f = dynamic_cast<declaracoes::TF_ExportacaoNovaGIA *>(r.form)) {
                ui::guarded([f] { f->B_Imprime->click(); });
                return ui::ModalResult::Ok;
            }
            if (auto *f = dynamic_cast<declaracoes::TF_ExportacaoSintegra *>(r.form)) {
                ui::guarded([f] { f->B_Visualiza->click(); });
                return ui::ModalResult::Ok;
            }
            return respostaEfd(r);
        };
    }
    // Runs `escreve` under each locale, the file removed before each run: what it wrote.
    std::vector<std::string> emCadaLocale(const std::function<void()> &escreve) {
        std::vector<std::string> out;
        for (const Locale &l : kLocales) {
            std::remove(caminho.c_str());
            {
                NoLocale em(l);
                EXPECT_TRUE(em.ok()) << l.nome << " is not installed: run scripts/setup";
                escreve();
            }
            out.push_back(std::filesystem::exists(caminho) ? escrito() : std::string());
            EXPECT_FALSE(out.back().empty()) << l.nome << ": " << junta(mensagens);
        }
        return out;
    }
    // Each locale's file is kept as an artifact, then compared with the first locale's.
    static void mesmos(const std::vector<std::string> &textos, const std::string &arquivo) {
        for (std::size_t i = 0; i < textos.size(); ++i)
            guardaArtefato("mesmos-bytes-" + arquivo + "-" + kLocales[i].nome + ".txt", textos[i]);
        for (std::size_t i = 1; i < textos.size(); ++i)
            EXPECT_TRUE(textos[i] == textos[0])
                << arquivo << " under " << kLocales[i].nome << " differs from " << kLocales[0].nome
                << " at byte "
                << std::mismatch(textos[0].begin(), textos[0].end(), textos[i].begin(),
                                 textos[i].end())
                           .first -
                       textos[0].begin();
    }
    std::function<ui::ModalResult(const ui::DialogRequest &)> respostaEfd;
};

TEST_P(MesmosBytes, InEveryLocale) {
    const Caso &c = GetParam();
    erpdb::GeneratorOptions g;
    g.seed = static_cast<unsigned>(std::stoi(c.codigo) * 10 + 7);
    g.documents = 30;
    g.itemsPerDocument = 2;
    g.year = c.ano;
    g.month = c.mes;
    g.companyCode = 1;
    g.state = "MS";
    g.everyCase = true;
    g.bookCategories = c.ano <= 2011;
    erpdb::generateMonth(conn(), g);
    const long id = apuracaoDoMes(1, c.ano, c.mes);
    abreDetalhe(1, id, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        parametrosDoCodigo(d, c.codigo, c.ano);
        calculaEFecha(d, id, c.ano, c.mes);
        mesmos(emCadaLocale([&] { gera(d); }), std::string("efd-") + c.codigo);
        if (std::string(c.codigo) != "018")
            return;
        mesmos(emCadaLocale([&] {
                   d.EdtSalvarEmGIA->setValue(caminho);
                   clica(d.b_GerarArquivoGIA);
               }),
               "gia-018");
        mesmos(emCadaLocale([&] {
                   d.EdtSalvarEmSintegra->setValue(caminho);
                   clica(d.SpeedButton12);
               }),
               "sintegra-018");
    });
}

INSTANTIATE_TEST_SUITE_P(
    Codigos, MesmosBytes,
    ::testing::Values(Caso{"002", 2009, 5}, Caso{"003", 2010, 5}, Caso{"004", 2011, 5},
                      Caso{"005", 2012, 5}, Caso{"006", 2012, 10}, Caso{"007", 2013, 5},
                      Caso{"008", 2014, 5}, Caso{"009", 2015, 5}, Caso{"010", 2016, 5},
                      Caso{"011", 2017, 5}, Caso{"012", 2018, 5}, Caso{"013", 2019, 5},
                      Caso{"014", 2020, 5}, Caso{"015", 2021, 5}, Caso{"016", 2022, 5},
                      Caso{"017", 2023, 5}, Caso{"018", 2024, 5}),
    [](const ::testing::TestParamInfo<Caso> &i) { return std::string("Codigo") + i.param.codigo; });

} // namespace
