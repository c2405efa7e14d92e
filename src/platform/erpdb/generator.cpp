// Synthetic months for benchmarks and large-file tests. A fixed-algorithm generator
// (std::mt19937 with explicit arithmetic, no distributions whose output varies between
// standard libraries) keeps a seed's rows the same on every platform.
#include "generator.h"

#include "builders.h"
#include "builders_declaracoes.h"
#include "completion.h"
#include "functions.h"
#include "generator_cases.h"
#include "schema.h"

#include "db/datetime.h"
#include "db/error.h"

#include <algorithm>
#include <random>

namespace erpdb {
namespace {

class Dice {
public:
    explicit Dice(unsigned seed) : rng_(seed) {}
    int upTo(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    double cents(int minimum, int maximum) // a price between two whole amounts
    {
        return (minimum * 100 + upTo((maximum - minimum) * 100 + 1)) / 100.0;
    }

private:
    std::mt19937 rng_;
};

struct Product {
    int material;
    const char *name, *ncm;
    int minPrice, maxPrice;
};

constexpr Product kProducts[] = {
    {2001, "Carcaça bovina resfriada", "02012010", 18, 24},
    {2002, "Alcatra bovina resfriada", "02013000", 35, 45},
    {2003, "Picanha bovina congelada", "02023000", 60, 80},
    {2004, "Costela bovina congelada", "02022090", 20, 28},
    {2005, "Sebo bovino industrial", "15021011", 3, 6},
};

// The natures of the CFOPs the documents carry.
constexpr std::pair<int, const char *> kNatures[] = {
    {1101, "Compra para industrialização"},
    {2101, "Compra para industrialização"},
    {5101, "Venda de produção do estabelecimento"},
    {6101, "Venda de produção do estabelecimento"},
};

constexpr const char *kStates[] = {"MS", "SP", "PR", "MT", "GO", "RJ", "MG"};
// Each state's capital (IBGE code), the participants' city.
constexpr int kCapitals[] = {5002704, 3550308, 4106902, 5103403, 5208707, 3304557, 3106200};

// The states a generated company can be of, other than MS: a registration of the state's form
// (empty: made with its check digits), its capital with the code the state's declaration reads
// (São Paulo's GIA code, Salvador's DMA code, Belém's DIEF code) and whether a fiscal year with
// its accountant is kept (DMA and MT's GIA read it).
struct StateCompany {
    const char *uf, *stateReg;
    int municipality;
    const char *city, *cep;
    std::optional<int> cityCode;
    bool fiscalYear;
};
const StateCompany kStateCompanies[] = {
    {"MT", "", 5103403, "Cuiabá", "78005-000", std::nullopt, true},
    {"SP", "110.042.490.114", 3550308, "São Paulo", "01001-000", 100, false},
    {"SC", "254.123.456", 4205407, "Florianópolis", "88010-000", std::nullopt, false},
    {"BA", "52.871.406", 2927408, "Salvador", "40020-000", 7, true},
    {"PA", "15.123.456-7", 1501402, "Belém", "66093-000", 427, false},
    {"GO", "10.600.001-2", 5208707, "Goiânia", "74000-000", std::nullopt, false},
};

void addCompanyOf(Builder &b, const GeneratorOptions &o) {
    CompanyData c;
    c.code = o.companyCode;
    c.name = "Frigorífico Sintético " + std::to_string(o.companyCode);
    c.cnpj = cnpjWithCheckDigits("5" + std::to_string(10000000 + o.seed % 9000000) + "0001");
    // The address block 0 and the state declarations read.
    if (o.everyCase)
        c.extra = {{"ENDERECO", "Rodovia Sintética, km 7"},
                   {"NUMERO", "7"},
                   {"BAIRRO", "Distrito Industrial"},
                   {"FONE", "(67) 3321-0000"},
                   {"E_MAIL", "fiscal@sintetico.com.br"}};
    if (o.state == "MS") {
        c.stateReg =
            stateRegistrationWithCheckDigits("MS", "28" + std::to_string(100000 + o.seed % 900000));
        b.addCompany(c);
        return;
    }
    const auto s = std::find_if(std::begin(kStateCompanies), std::end(kStateCompanies),
                                [&](const StateCompany &x) { return o.state == x.uf; });
    if (s == std::end(kStateCompanies))
        throw db::Error("The generator makes no company of state " + o.state);
    c.uf = s->uf;
    c.stateReg = *s->stateReg ? s->stateReg
                              : stateRegistrationWithCheckDigits(
                                    s->uf, "0013" + std::to_string(100000 + o.seed % 900000));
    c.municipality = s->municipality;
    c.city = s->city;
    c.cep = s->cep;
    // DIEF prints the address.
    if (o.state == "PA")
        c.extra = {{"ENDERECO", "Avenida Almirante Barroso, 1500"},
                   {"BAIRRO", "Marco"},
                   {"FONE", "(91) 3222-1234"},
                   {"NOME_FANTASIA", "Frigopará"}};
    b.addCompany(c);
    addCity(b, {c.municipality, c.city, c.uf, s->cityCode, std::nullopt, c.cep});
    if (s->fiscalYear)
        addFiscalYear(b, {.id = o.companyCode,
                          .company = o.companyCode,
                          .start = db::dates::encode(o.year, 1, 1),
                          .end = db::dates::encode(o.year, 12, 31),
                          .accountant = "Rosângela Matos Figueiredo",
                          .accountantCpf = "284.619.375-03",
                          .accountantCrc = "BA-023456/O-8",
                          .officeCep = c.cep,
                          .officeAddress = "Rua Chile",
                          .officeNumber = "22",
                          .officeDistrict = "Centro",
                          .officePhone = "(71) 3321-4455"});
}

} // namespace

void generateMonth(db::Connection &conn, const GeneratorOptions &o) {
    if (o.documents < 0 || o.itemsPerDocument < 1 || o.month < 1 || o.month > 12)
        throw db::Error("Invalid generator options");
    if (o.year < kFirstGeneratedYear || o.year > kLastGeneratedYear)
        throw db::Error("The generator makes months of " + std::to_string(kFirstGeneratedYear) +
                        " to " + std::to_string(kLastGeneratedYear) + ", not of " +
                        std::to_string(o.year));
    createSchema(conn);
    Dice dice(o.seed);
    runInTransaction(conn, [&] {
        Builder b(conn);
        auto cur = conn.query("SELECT COUNT(*) FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :c",
                              {{"c", o.companyCode, db::DataType::Float}});
        const bool hasCompany = cur->next() && cur->value(0).toInteger() > 0;
        cur.reset();
        if (!hasCompany)
            addCompanyOf(b, o);
        for (const auto &p : kProducts) {
            auto have = conn.query("SELECT COUNT(*) FROM KORVA_MAT.MATERIAL WHERE "
                                   "CODIGO_MATERIAL = :m",
                                   {{"m", p.material, db::DataType::Float}});
            const bool exists = have->next() && have->value(0).toInteger() > 0;
            have.reset();
            if (!exists)
                b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", p.material},
                                                {"NOME", p.name},
                                                {"NCM", p.ncm},
                                                {"UNIDADE_MEDIDA", "KG"},
                                                {"SITUACAO", "A"}});
        }
        auto missing = [&](const std::string &sql, const db::Value &key) {
            auto q = conn.query(sql, {{"k", key}});
            return q->next() && q->value(0).toInteger() == 0;
        };
        if (missing("SELECT COUNT(*) FROM KORVA_MAT.UNIDADE_MEDIDA WHERE UNIDADE_MEDIDA = :k",
                    std::string("KG")))
            b.insert("KORVA_MAT.UNIDADE_MEDIDA",
                     {{"UNIDADE_MEDIDA", "KG"}, {"DESCRICAO", "Quilograma"}});
        for (const auto &[cfop, text] : kNatures)
            if (missing("SELECT COUNT(*) FROM KORVA_MAT.NATUREZA_OPERACAO WHERE CFOP = :k",
                        db::Value(cfop)))
                b.insert("KORVA_MAT.NATUREZA_OPERACAO", {{"CFOP", cfop}, {"DESCRICAO", text}});
        // A pool of participants, one per twenty documents.
        std::vector<std::pair<long, std::string>> parties;
        const int partyCount = std::max(4, o.documents / 20);
        for (int i = 0; i < partyCount; ++i) {
            EntityData e;
            const int state = dice.upTo(7);
            e.uf = kStates[state];
            e.municipality = kCapitals[state];
            e.name = "Participante " + std::to_string(i + 1) + " " + e.uf;
            e.cpfCnpj =
                cnpjWithCheckDigits(std::to_string(20000000 + dice.upTo(79999999)) + "0001");
            e.stateReg = "ISENTO";
            e.supplier = e.customer = true;
            parties.emplace_back(b.addEntity(e), e.uf);
        }
        if (o.bookCategories) {
            const Columns records{{"DESCRICAO", "Gerada"},  {"LIVRO_FISCAL", 1},
                                  {"REGISTRO_50", 1},       {"REGISTRO_54", 1},
                                  {"REGISTRO_75", 1},       {"TIPO_REGISTRO_54", "I"},
                                  {"TIPO_REGISTRO_75", "I"}};
            Columns sale = records, entry = records;
            // The records of the first generation's books their notes feed.
            if (o.everyCase)
                for (const char *r : {"0150", "0190", "0200", "0400", "C100", "C170", "C190"})
                    sale[std::string("EFD_REGISTRO") + r] = entry[std::string("EFD_REGISTRO") + r] =
                        1;
            sale["CATEGORIA"] = kBookCategory;
            entry["SEQUENCIAL_CATEGORIA_ENTRADA"] = kBookCategory;
            if (missing("SELECT COUNT(*) FROM KORVA_VEN.CATEGORIA_PEDIDO WHERE CATEGORIA = :k",
                        db::Value(kBookCategory)))
                b.insert("KORVA_VEN.CATEGORIA_PEDIDO", sale);
            if (missing("SELECT COUNT(*) FROM KORVA_MAT.CATEGORIA_NOTA_ENTRADA WHERE "
                        "SEQUENCIAL_CATEGORIA_ENTRADA = :k",
                        db::Value(kBookCategory)))
                b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", entry);
        }
        const int days = db::dates::daysInMonth(o.year, o.month);
        for (int d = 0; d < o.documents; ++d) {
            const auto &[party, uf] = parties[static_cast<size_t>(dice.upTo(partyCount))];
            const bool incoming = dice.upTo(3) == 0;
            const bool interstate = uf != o.state;
            NoteData n;
            n.company = o.companyCode;
            n.entity = party;
            n.number = 100000 + d;
            n.issued = db::dates::encode(o.year, o.month, 1 + dice.upTo(days));
            n.situation = dice.upTo(50) == 0 ? "C" : "N";
            n.extra = {{"ORIGEM", "NF"}}; // the ERP's ordinary note
            if (o.bookCategories)
                n.category = kBookCategory;
            std::vector<ItemData> items(static_cast<size_t>(1 + dice.upTo(2 * o.itemsPerDocument)));
            for (auto &it : items) {
                const Product &p = kProducts[dice.upTo(5)];
                it.material = p.material;
                it.description = p.name;
                it.ncm = p.ncm;
                it.quantity = 10 + dice.upTo(5000);
                it.unitPrice = dice.cents(p.minPrice, p.maxPrice);
                it.icmsRate = interstate ? 12 : 17;
                it.cfop = incoming ? (interstate ? 2101 : 1101) : (interstate ? 6101 : 5101);
            }
            if (incoming)
                b.addIncoming(n, items);
            else
                b.addOutgoing(n, items);
        }
        if (o.everyCase)
            addEveryCase(b, o, parties, !hasCompany);
        if (o.everyCase && o.state == "PA")
            completeDiefNatures(conn);
        completeRegistrations(conn);
    });
}

} // namespace erpdb
