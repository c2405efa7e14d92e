// The bills and coupons of a generated month and its sales to consumers of other states, placed
// by index after the other cases: power bills (model 06) and communication bills (models 21 and
// 22) bought by the plant, the coupons of the plant's shop (an ECF under its reductions Z in
// the layouts from 2011, an NFC-e from 2014, a CF-e SAT from 2016) and, from 2016, sales to
// consumers of other states with the rate difference shared between the states and the
// destination's poverty fund, and a sale inside the state with the fund.
#include "generator_cases.h"

#include "completion.h"
#include "functions.h"

#include "db/datetime.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <tuple>

namespace erpdb {
namespace {

enum : int {
    kEnergy = 2091, // the power bought
    kTelecom = 2092 // the communication service bought
};

// The first layout codes that write the ECF's records, the NFC-e, and the CF-e SAT and the
// rate difference shared with the destination.
constexpr const char *kFirstEcf = "004", *kFirstNfce = "008", *kFirstDifal = "010";

// The entry and sales categories of the first generation's books: a bill's records and the
// coupons' ones, with their EFD model.
struct Category {
    // Used three ways: the row's key in the category table, the guard against inserting it twice,
    // and the value category() hands to the notes.
    long id;
    // Chooses the table and its key column in registrations(): true goes to the entry categories,
    // false to the sales ones.
    bool incoming;
    const char *description, *model;
    // Suffixes of flag columns: "C500" makes registrations() set EFD_REGISTROC500 to 1, so an
    // entry here needs a column of that name in the category table.
    std::initializer_list<const char *> records;
};
// The order matters: category() takes a position in this list, 0 for power, 1 for model 22, 2 for
// model 21 and 3 for the ECF coupons. Add new entries at the end.
const Category kCategories[] = {
    {500001, true, "Energia elétrica gerada", "06", {"0150", "C500", "C590"}},
    {500002, true, "Telefonia gerada", "22", {"0150", "D500", "D590"}},
    {500003, true, "Comunicação de dados gerada", "21", {"0150", "D500", "D590"}},
    {500004, false, "Cupons de ECF gerados", "2D", {"0190", "0200", "C400"}},
};

// The first digit of a CFOP tells the direction and the place: 1 is a purchase inside the state, 2
// a purchase from another state, 6 a sale to another state. bills() picks between the 1 and 2
// forms, and difal() uses 6107.
constexpr std::pair<int, const char *> kNatures[] = {
    {1252, "Compra de energia elétrica por estabelecimento industrial"},
    {2252, "Compra de energia elétrica por estabelecimento industrial"},
    {1303, "Aquisição de serviço de comunicação por estabelecimento industrial"},
    {2303, "Aquisição de serviço de comunicação por estabelecimento industrial"},
    {6107, "Venda de produção do estabelecimento, destinada a não contribuinte"},
};

// The consumers' states: the destination's internal rate and its poverty fund's.
struct Destination {
    const char *uf;
    int municipality;
    // Both are percentages, so difal() divides by 100; a fund of 0 means the state's sale carries
    // a fund value of zero.
    double internal, fund;
};
constexpr Destination kDestinations[] = {{"RJ", 3304557, 18, 2}, {"PR", 4106902, 18, 0}};

// The destination's share of the rate difference by year.
double destinationShare(int year) {
    // Years before 2017 all give 0.4, but difal() is reached only from layout 010 on, so the
    // earlier ones do not come into play.
    return year >= 2019 ? 1.0 : year == 2018 ? 0.8 : year == 2017 ? 0.6 : 0.4;
}

// The next key of a table's column, from 500001 on.
long nextKey(db::Connection &c, const char *table, const char *column) {
    // An empty table gives 0 + 1, which the floor lifts to 500001; a highest key of 500001 gives
    // 500002. Nothing is reserved: insert the row before asking for the next key, or both calls
    // return the same one. Table and column are joined into the SQL text, so pass only fixed
    // names.
    return std::max(500001L, static_cast<long>(scalar(c, std::string("SELECT NVL(MAX(") + column +
                                                             "), 0) + 1 FROM " + table)
                                                   .toInteger()));
}

// The company's state and city.
struct Place {
    std::string uf;
    int municipality;
};

Place placeOf(db::Connection &c, int company) {
    auto q = c.query("SELECT UF, CODIGO_MUNICIPIO FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :c",
                     {{"c", company, db::DataType::Float}});
    // Without a row for the company the place falls back to a city of Mato Grosso do Sul, the same
    // one supplier() falls back to.
    if (!q->next())
        return {"MS", 5002704};
    return {q->value(0).toString(), static_cast<int>(q->value(1).toInteger())};
}

// Writes the cases through the Builder, one method for each kind and k as the index of the round.
// registrations() has to run first, since it sets the supplier ids that bills() puts on its notes.
// The object keeps references to the builder and the options, so both must outlive it.
class Bills {
public:
    Bills(Builder &b, const GeneratorOptions &o)
        : b_(b), c_(b.connection()), o_(o), home_(placeOf(c_, o.companyCode)) {}

    void registrations();
    void bills(int k);
    void ecf(int k);
    void nfce(int k);
    void sat(int k);
    void difal(int k);

private:
    // The index wraps at the month's end, so any k of zero or more gives a valid date: in March
    // day(0) is the 1st, day(30) the 31st and day(31) the 1st again.
    db::DateTime day(int k, int hour = 0) const {
        return db::dates::encode(o_.year, o_.month,
                                 1 + k % db::dates::daysInMonth(o_.year, o_.month), hour, 0, 0);
    }
    // A company of the plant's state (Mato Grosso do Sul's where the registration of its own
    // state is not made here).
    long supplier(const std::string &name, long base);
    long consumer(const std::string &name, const std::string &uf, int municipality, long base);
    // Fills what the notes share; series, entry date, category and extra columns are left to the
    // caller. Each call uses up a number, so adding or moving a call shifts the numbers of the
    // notes after it.
    NoteData note(long entity, const char *model, int k) {
        NoteData n;
        n.company = o_.companyCode;
        n.entity = entity;
        n.model = model;
        // Incremented before use, so the first note is 500001. One counter serves all models,
        // incoming and outgoing; only the ECF coupons are numbered apart, by their COO.
        n.number = ++number_;
        n.issued = day(k);
        return n;
    }
    // Empty when the option is off, because registrations() then creates no category rows for the
    // notes to point to.
    std::optional<long> category(size_t i) const {
        return o_.bookCategories ? std::optional<long>(kCategories[i].id) : std::nullopt;
    }
    long pdv(int kind, const char *model, const char *series, const Columns &extra);

    Builder &b_;
    db::Connection &c_;
    const GeneratorOptions &o_;
    // Must stay declared after c_: members are initialized in declaration order, and placeOf()
    // already queries through c_.
    const Place home_;
    long number_ = 500000;
    // Entity ids of the two suppliers, 0 until registrations() has run.
    long energy_ = 0, telecom_ = 0;
    // The printer's running total, carried from one ecf() call to the next, so rounds have to run
    // in ascending k for it to grow along with the reduction counter.
    double grandTotal_ = 250000.00;
};

long Bills::supplier(const std::string &name, long base) {
    // The same five states are listed in bills() to choose the CFOP. Change both together, or a
    // supplier's state and the CFOP of its bills disagree.
    const bool own = home_.uf == "MS" || home_.uf == "SP" || home_.uf == "GO" || home_.uf == "MT" ||
                     home_.uf == "PR";
    EntityData e;
    e.name = name;
    // An eight-digit base and branch 0001 make the twelve digits that the check digits complete:
    // seed 7 gives the power company 50000071, hence 500000710001.
    e.cpfCnpj = cnpjWithCheckDigits(std::to_string(base) + "0001");
    e.uf = own ? home_.uf : "MS";
    e.municipality = own ? home_.municipality : 5002704;
    // The remainder is 0 to 899999, so the sum stays within 100000 and 999999: 50000071 leaves
    // 500071 and gives 600071.
    const std::string reg = std::to_string(100000 + base % 900000); // six digits
    // Prefix and length depend on the state, so this reads e.uf, already replaced by MS where
    // needed, and not home_.uf. With 600071 the digits are 28600071 in MS and 1160007100 in SP,
    // before the check digits.
    e.stateReg = stateRegistrationWithCheckDigits(e.uf, e.uf == "MS"   ? "28" + reg
                                                        : e.uf == "SP" ? "11" + reg + "00"
                                                        : e.uf == "MT" ? "0013" + reg
                                                                       : "10" + reg);
    e.supplier = true;
    return b_.addEntity(e);
}

// Registers a natural person exempt from state registration. The base must have nine digits, to
// which the two check digits of the CPF are added; callers use separate ranges (5001, 5002 and
// 5003 followed by five digits) so that their consumers differ.
long Bills::consumer(const std::string &name, const std::string &uf, int municipality, long base) {
    EntityData e;
    e.name = name;
    e.cpfCnpj = cpfWithCheckDigits(std::to_string(base));
    e.uf = uf;
    e.municipality = municipality;
    e.stateReg = "ISENTO";
    e.personType = "F";
    e.customer = true;
    return b_.addEntity(e);
}

// Creates the rows the later methods refer to. What is already there is skipped, so a second month
// in the same database reuses it.
void Bills::registrations() {
    if (o_.bookCategories)
        for (const Category &k : kCategories) {
            const char *table =
                k.incoming ? "KORVA_MAT.CATEGORIA_NOTA_ENTRADA" : "KORVA_VEN.CATEGORIA_PEDIDO";
            const char *key = k.incoming ? "SEQUENCIAL_CATEGORIA_ENTRADA" : "CATEGORIA";
            if (hasRow(c_, table, key, k.id))
                continue;
            // modelId() may itself insert a model row here, which therefore exists before the
            // category that names it.
            Columns cat{{key, k.id},
                        {"DESCRICAO", k.description},
                        {"LIVRO_FISCAL", 1},
                        {"ID_MODELO_DOCUMENTO_EFD", modelId(b_, k.model)}};
            for (const char *r : k.records)
                cat[std::string("EFD_REGISTRO") + r] = 1;
            b_.insert(table, cat);
        }
    for (const auto &[cfop, text] : kNatures)
        insertOnce(b_, "KORVA_MAT.NATUREZA_OPERACAO", "CFOP",
                   {{"CFOP", cfop}, {"DESCRICAO", text}});
    const std::tuple<int, const char *, const char *, const char *> materials[] = {
        {kEnergy, "Energia elétrica", "27160000", "KWH"},
        {kTelecom, "Serviço de comunicação", "00000000", "UN"}};
    for (const auto &[code, name, ncm, unit] : materials)
        insertMaterialOnce(b_, code, name, ncm, unit);
    for (const auto &[unit, text] : {std::pair{"KWH", "Quilowatt-hora"}, {"UN", "Unidade"}})
        insertOnce(b_, "KORVA_MAT.UNIDADE_MEDIDA", "UNIDADE_MEDIDA",
                   {{"UNIDADE_MEDIDA", unit}, {"DESCRICAO", text}});
    // ecf() writes these same two codes in the reduction's items, so a code changed here has to
    // change there. Only the taxed totalizer has a number; the cancellation one gets null.
    const std::tuple<const char *, const char *, int> totals[] = {{"01T1700", "Tributado a 17%", 1},
                                                                  {"Can-T", "Cancelamentos", 0}};
    for (const auto &[code, text, taxed] : totals)
        insertOnce(b_, "KORVA_FIS.TIPO_TOTALIZADOR_ECF", "CODIGO_TOTALIZADOR",
                   {{"CODIGO_TOTALIZADOR", code},
                    {"DESCRICAO", text},
                    {"NUMERO_TOTALIZADOR", taxed ? db::Value("01") : db::Value()},
                    {"TRIBUTADO", taxed}});
    // Steps of ten leave room for the suppliers' +1 and +2 without meeting the next seed's. Seeds
    // 1000 apart share the same bases.
    const long base = 50000000 + static_cast<long>(o_.seed % 1000) * 10;
    energy_ = supplier("Distribuidora de Energia Sintética S.A.", base + 1);
    telecom_ = supplier("Telecomunicações Sintéticas S.A.", base + 2);
}

// A power bill with its ICMS credited, and a phone (22) and a data (21) bill without credit.
void Bills::bills(int k) {
    // True exactly where supplier() placed the companies in MS instead of the plant's state: a
    // plant in BA buys from MS and gets CFOP 2252 and 2303.
    const bool interstate = home_.uf != "MS" && home_.uf != "SP" && home_.uf != "GO" &&
                            home_.uf != "MT" && home_.uf != "PR";
    NoteData power = note(energy_, "06", k + 2);
    power.entered = day(k + 4);
    power.category = category(0);
    power.extra = {{"CLASSE_CONSUMO", "04"}, {"TIPO_LIGACAO", 3}, {"GRUPO_TENSAO", "05"}};
    // In the first round 18000 KWH at 0.62 make 11160.00, and 17% of that is 1897.20.
    b_.addIncoming(power, {caseItem(kEnergy, "Energia elétrica", interstate ? 2252 : 1252,
                                    18000 + 500 * k, 0.62, 17, "27160000", "KWH")});
    for (const char *model : {"22", "21"}) {
        NoteData bill = note(telecom_, model, k + 5);
        bill.series = "U";
        bill.entered = day(k + 6);
        // The second character tells "22" from "21"; 1 and 2 are positions in kCategories.
        bill.category = category(model[1] == '2' ? 1 : 2);
        ItemData service = caseItem(kTelecom, "Serviço de comunicação", interstate ? 2303 : 1303, 1,
                                    model[1] == '2' ? 389.9 : 1250.0, 0, "00000000", "UN");
        // Set after caseItem() so that the item with rate 0 carries situation 90, others, with
        // origin 0.
        service.cstIcms = "090";
        b_.addIncoming(bill, {service});
    }
}

// Returns the register's id, creating it on first use. An existing row is left untouched, so a
// change in extra has no effect on a register already stored.
long Bills::pdv(int kind, const char *model, const char *series, const Columns &extra) {
    // Company 1 gets 500011 for the ECF (kind 1) and 500012 for the SAT (kind 2). Keep kind below
    // ten, or it runs into the next company's ids.
    const long id = 500000 + o_.companyCode * 10L + kind;
    if (!hasRow(c_, "KORVA_FIN.PDV", "SEQUENCIAL_PDV", id)) {
        Columns cols{{"SEQUENCIAL_PDV", id},
                     {"CODIGO_EMPRESA", o_.companyCode},
                     {"CODIGO_PDV", "05" + std::to_string(kind)},
                     {"SERIE", series},
                     {"MODELO_EFD", model},
                     {"NUMERO_CAIXA", "05" + std::to_string(kind)}};
        // Goes last, so a column given in extra wins over the common one of the same name.
        for (const auto &[k, v] : extra)
            cols[k] = v;
        b_.insert("KORVA_FIN.PDV", cols);
    }
    return id;
}

// The shop's fiscal printer on one evening: a coupon taxed at 17%, a cancelled one, and the
// reduction Z after them with its taxed and cancelled totals.
void Bills::ecf(int k) {
    const std::string series = "G" + std::to_string(o_.companyCode % 100);
    const long register_ = pdv(1, "2D", series.c_str(),
                               {{"MODELO_ECF", "IF Sintética 1000"},
                                {"NUMERO_SERIE", "GS" + std::to_string(500000 + o_.companyCode)}});
    // Ten numbers a round: round 0 uses 1000 and 1001 for the coupons and 1002 for the reduction,
    // round 1 starts at 1010.
    const long coo = 1000 + 10L * k;
    const double prices[] = {42.9, 38.5};
    double taxed = 0, cancelled = 0;
    for (int i = 0; i < 2; ++i) {
        // Built without note(), since the number is the coupon's COO and the shared counter must
        // not advance.
        NoteData n;
        n.company = o_.companyCode;
        n.model = "2D";
        n.series = series;
        n.number = coo + i;
        // At 10 and 11 o'clock, ahead of the reduction at 22 on the same day.
        n.issued = day(k + 10, 10 + i);
        n.situation = i == 1 ? "C" : "N";
        n.category = category(3);
        n.extra = {{"SEQUENCIAL_PDV", register_}};
        const ItemData cut =
            caseItem(2002, "Alcatra bovina resfriada", 5101, 3 + k, prices[i], 17, "02013000");
        b_.addOutgoing(n, {cut});
        (i == 1 ? cancelled : taxed) += round2(cut.quantity * cut.unitPrice);
    }
    // The cancelled coupon counts too, as in the gross sale below. Round 0 sells 3 kg: 128.70
    // taxed and 115.50 cancelled make 244.20, and the total goes from 250000.00 to 250244.20.
    grandTotal_ += taxed + cancelled;
    const long z = nextKey(c_, "KORVA_FIS.REDUCAO_Z", "ID_REDUCAO_Z");
    b_.insert("KORVA_FIS.REDUCAO_Z", {{"ID_REDUCAO_Z", z},
                                      {"CODIGO_EMPRESA", o_.companyCode},
                                      {"SEQUENCIAL_PDV", register_},
                                      {"DATA_EMISSAO", day(k + 10, 22)},
                                      {"NUMERO_CRO", 1},
                                      {"NUMERO_CRZ", 100 + o_.month * 10 + k},
                                      {"NUMERO_COO", coo + 2},
                                      {"GRANDE_TOTAL", round2(grandTotal_)},
                                      {"VALOR_VENDA_BRUTA", round2(taxed + cancelled)}});
    // The key is asked for inside the loop because it depends on the row inserted just before. The
    // values are sale amounts, not the tax on them.
    for (const auto &[code, value] : {std::pair{"01T1700", taxed}, {"Can-T", cancelled}})
        b_.insert(
            "KORVA_FIS.REDUCAO_Z_ITEM",
            {{"ID_REDUCAO_Z_ITEM", nextKey(c_, "KORVA_FIS.REDUCAO_Z_ITEM", "ID_REDUCAO_Z_ITEM")},
             {"ID_REDUCAO_Z", z},
             {"CODIGO_TOTALIZADOR", code},
             {"VALOR", round2(value)}});
}

// An NFC-e to a consumer of the plant's city, taxed at the internal rate.
void Bills::nfce(int k) {
    // Seed 7 in round 3 gives the base 500100703: a hundred numbers for each seed, one for each
    // round.
    NoteData n = note(consumer("Consumidor NFC-e " + std::to_string(k + 1), home_.uf,
                               home_.municipality, 500100000L + o_.seed % 1000 * 100 + k),
                      "65", k + 12);
    n.series = "5";
    n.extra = {{"CONSUMIDOR_FINAL", 1}};
    b_.addOutgoing(n,
                   {caseItem(2003, "Picanha bovina congelada", 5101, 2 + k, 69.9, 17, "02023000")});
}

// A CF-e SAT of the shop with its coupon row naming the equipment.
void Bills::sat(int k) {
    // Depends on the company alone, so the access key agrees with the equipment row that pdv()
    // stored in an earlier round or month.
    const std::string serial = std::to_string(900500000 + o_.companyCode);
    const long equipment = pdv(2, "59", "1", {{"SAT_NUMERO_SERIE_EQUIPAMENTO", serial}});
    // Entity 0, as no consumer is registered for this coupon. The note comes before its extra
    // columns because the access key contains its number.
    NoteData n = note(0, "59", k + 13);
    n.extra = {
        {"SEQUENCIAL_PDV", equipment},
        {"CONSUMIDOR_FINAL", 1},
        {"CHAVE_ACESSO",
         cfeAccessKey(home_.uf, o_.year, o_.month,
                      scalar(c_, "SELECT CGC FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :c",
                             {{"c", o_.companyCode, db::DataType::Float}})
                          .toString(),
                      serial, n.number)}};
    const long seq = b_.addOutgoing(
        n, {caseItem(2004, "Costela bovina congelada", 5101, 4 + k, 26.9, 17, "02022090")});
    // Needs the note already stored: addOutgoing() returns its sequence, and the coupon refers to
    // it by another column, ID_NOTA_FISCAL, looked up from that sequence.
    b_.insert("KORVA_PDV.CUPOM",
              {{"ID_CUPOM", nextKey(c_, "KORVA_PDV.CUPOM", "ID_CUPOM")},
               {"CODIGO_EMPRESA", o_.companyCode},
               {"ID_NOTA_FISCAL", scalar(c_,
                                         "SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_SAIDA WHERE "
                                         "SEQUENCIAL_NOTA_SAIDA = :s",
                                         {{"s", seq, db::DataType::Float}})},
               {"DATA_EMISSAO", n.issued},
               {"STATUS", "A"},
               {"SEQUENCIAL_PDV", equipment},
               {"MODELO", "59"},
               {"NUMERO", n.number}});
}

// A sale of picanha to a consumer of each destination state, the rate difference shared and
// the destination's fund on the base; a sale inside the state with the fund.
void Bills::difal(int k) {
    for (size_t j = 0; j < std::size(kDestinations); ++j) {
        const Destination &d = kDestinations[j];
        // Compares text, as home_.uf is a std::string. A plant in PR sells only to RJ here, since
        // a sale inside its own state has no rate difference.
        if (d.uf == home_.uf)
            continue;
        const double quantity = 30 + 5 * k, price = 62.5, base = round2(quantity * price);
        // 12 is the interstate rate. For RJ in round 0 the base is 30 x 62.5 = 1875.00 and the
        // difference 6% of it, 112.50. In 2016 the destination gets 45.00 and the origin 67.50;
        // from 2019 the destination gets it all. The fund, 2% of the base, is 37.50 on top.
        const double difference = base * (d.internal - 12) / 100, share = destinationShare(o_.year);
        ItemData i =
            caseItem(2003, "Picanha bovina congelada", 6107, quantity, price, 12, "02023000");
        i.extra = {{"BASE_CALCULO_ICMS_UF_DESTINO", base},
                   {"ALIQUOTA_ICMS_INTER", 12.0},
                   {"ALIQ_ICMS_INTERNA_UF_DESTINO", d.internal},
                   {"ALIQUOTA_FCP_UF_DESTINO", d.fund},
                   {"VALOR_ICMS_INTER_UF_DESTINO", round2(difference * share)},
                   {"VALOR_ICMS_INTER_UF_REM", round2(difference * (1 - share))},
                   {"VALOR_COMBATE_POBREZA", round2(base * d.fund / 100)}};
        // k * 2 + j keeps the consumers apart for two destinations; a third one needs a larger
        // factor.
        NoteData n =
            note(consumer(std::string("Consumidor final ") + d.uf, d.uf, d.municipality,
                          500200000L + o_.seed % 1000 * 100 + k * 2 + static_cast<long>(j)),
                 "55", k + 15);
        n.extra = {{"ORIGEM", "NF"}, {"CONSUMIDOR_FINAL", 1}};
        b_.addOutgoing(n, {i});
    }
    ItemData fund = caseItem(2002, "Alcatra bovina resfriada", 5101, 40 + k, 41.0, 17, "02013000");
    // Here the fund is a fixed 2% of the sale: 40 x 41.00 = 1640.00 gives 32.80 in round 0.
    fund.extra = {{"VALOR_COMBATE_POBREZA", round2(fund.quantity * fund.unitPrice * 0.02)}};
    NoteData n = note(consumer("Consumidor com fundo " + std::to_string(k + 1), home_.uf,
                               home_.municipality, 500300000L + o_.seed % 1000 * 100 + k),
                      "55", k + 16);
    n.extra = {{"ORIGEM", "NF"}, {"CONSUMIDOR_FINAL", 1}};
    b_.addOutgoing(n, {fund});
}

} // namespace

// Finds the id of an EFD model by its code and inserts the model when absent. The electronic flag
// matters only for that insert; an existing row keeps its own.
long modelId(Builder &b, const char *code, bool electronic) {
    db::Connection &c = b.connection();
    // MIN returns one row even when nothing matches, with null in it, and settles on the lowest id
    // when a code is repeated.
    const db::Value id = scalar(
        c,
        "SELECT MIN(ID_MODELO_DOCUMENTO_EFD) FROM KORVA_FIS.MODELO_DOCUMENTO_EFD WHERE CODIGO = :k",
        {{"k", std::string(code)}});
    if (!id.isNull())
        return static_cast<long>(id.toInteger());
    const long next = static_cast<long>(
        scalar(
            c,
            "SELECT NVL(MAX(ID_MODELO_DOCUMENTO_EFD), 0) + 1 FROM KORVA_FIS.MODELO_DOCUMENTO_EFD")
            .toInteger());
    b.insert(
        "KORVA_FIS.MODELO_DOCUMENTO_EFD",
        {{"ID_MODELO_DOCUMENTO_EFD", next}, {"CODIGO", code}, {"ELETRONICO", electronic ? 1 : 0}});
    return next;
}

// Runs the registrations once and then the rounds, each adding the cases the month's layout can
// write.
void addBillsAndCoupons(Builder &b, const GeneratorOptions &o) {
    Bills bills(b, o);
    bills.registrations();
    // Layout codes are compared as text, which works because they are zero-padded to three digits.
    // Without a layout the empty string sorts before them all, and only the bills are written.
    // With "008" a round has bills, ECF and NFC-e, but neither SAT nor shared rate difference.
    const std::string layout = efdLayoutCode(db::dates::encode(o.year, o.month, 1)).value_or("");
    // One round for each hundred documents and at least one: 1000 give ten rounds, 50 give one.
    const int n = std::max(1, o.documents / 100);
    for (int k = 0; k < n; ++k) {
        bills.bills(k);
        if (layout >= kFirstEcf)
            bills.ecf(k);
        if (layout >= kFirstNfce)
            bills.nfce(k);
        if (layout >= kFirstDifal) {
            bills.sat(k);
            bills.difal(k);
        }
    }
}

} // namespace erpdb
