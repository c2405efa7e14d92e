// The month's assessment as a user leaves it before computing: its accountant, the entries typed
// on it (ICMS, ST and DIFAL), an extra-assessment entry, and the state funds the company opted
// into with the documents they are computed on. Placed by index, not drawn.
#include "builders_declaracoes.h"
#include "functions.h"
#include "generator_cases.h"

#include "db/datetime.h"
#include "db/numtext.h"

#include <tuple>
#include <vector>

namespace erpdb {
namespace {

constexpr long kFirstNumber = 600000; // the notes' numbers and the rows' keys of these cases
constexpr int kCattle = 6001;         // live cattle bought with the ICMS deferred
constexpr long kFundeinfraCategory = 600001;
// The first years of FUNDEINFRA, of the FEEF on the sales' benefits and of the FUNDERSUL the
// computation books (on the purchases and on the sales that declare it).
constexpr int kFirstFundeinfraYear = 2023, kFirstFeefYear = 2017, kFirstFundersulYear = 2019;

// An entry's history: the one of the code and kind when the database has it, else a new one.
struct Kind {
    const char *type; // D, C or E
    bool reversal, extra;
    const char *subitem;
};

long historyOf(Builder &b, const std::string &code, const std::string &description, Kind k) {
    const db::Value found = scalar(
        b.connection(),
        "SELECT MIN(ID_HISTORICO_ICMS) FROM KORVA_FIS.HISTORICO_ICMS "
        "WHERE TRIM(CODIGO_AJUSTE) = :c AND TIPO = :t AND "
        "NVL(ESTORNO, 0) = :r AND NVL(EXTRA_APURACAO, 0) = :x",
        {{"c", code}, {"t", std::string(k.type)}, number("r", k.reversal), number("x", k.extra)});
    if (!found.isNull())
        return static_cast<long>(found.toInteger());
    return b.addHistory({.description = description,
                         .type = k.type,
                         .reversal = k.reversal,
                         .extraAssessment = k.extra,
                         .subitem = k.subitem,
                         .adjustmentCode = code});
}

// The entries typed on the assessment, one of each group of its adjustment code (the code's
// fourth character), each of its own amount.
struct Typed {
    char group;
    Kind kind;
    double value;
    const char *text;
};
constexpr Typed kIcmsEntries[] = {
    {'0', {"D", false, false, "002.99"}, 1234.56, "Outros débitos - saída de amostras"},
    {'1', {"C", true, false, "003.99"}, 345.67, "Estorno de crédito - mercadoria perecida"},
    {'2', {"C", false, false, "007.99"}, 456.78, "Outros créditos - transferência de saldo"},
    {'3', {"D", true, false, "008.99"}, 210.98, "Estorno de débito - venda cancelada"},
    {'4', {"E", false, false, "014.99"}, 98.76, "Dedução - incentivo à industrialização"},
};
constexpr Typed kStEntries[] = {
    {'0', {"D", false, false, ""}, 54.32, "Outros débitos ST - complemento do retido"},
    {'2', {"C", false, false, ""}, 43.21, "Outros créditos ST - mercadoria devolvida"},
    {'4', {"E", false, false, ""}, 12.34, "Dedução ST - imposto pago antecipadamente"},
};

// The code of `uf`, tax `tax` ('0' ICMS, '1' ST, '2' DIFAL, '3' FCP) and group, number 6001.
std::string codeOf(const std::string &uf, char tax, char group, int n = 6001) {
    return uf + tax + group + std::to_string(n);
}

// The month's main assessment, made with its accountant when the month has none.
long assessmentOf(Builder &b, const GeneratorOptions &o, const std::string &uf, int city,
                  const std::string &cep) {
    db::Connection &c = b.connection();
    const db::Value found =
        scalar(c,
               "SELECT MIN(A.ID_APURACAO_ICMS) FROM KORVA_FIS.APURACAO_ICMS A WHERE "
               "A.CODIGO_EMPRESA = :e AND A.ANO = :a AND A.MES = :m AND A.TIPO = 'P' AND NOT "
               "EXISTS (SELECT 1 FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE "
               "R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS)",
               {number("e", o.companyCode), number("a", o.year), number("m", o.month)});
    if (!found.isNull())
        return static_cast<long>(found.toInteger());
    // The accounting office, in the company's city.
    EntityData office;
    office.name = "Escritório Contábil Sintético Ltda";
    office.cpfCnpj = cnpjWithCheckDigits("600000010001");
    office.stateReg = "ISENTO";
    office.uf = uf;
    office.municipality = city;
    office.supplier = true; // the computation asks it of the office
    office.extra = {{"CEP", cep},
                    {"ENDERECO", "Rua das Contas"},
                    {"NUMERO", "60"},
                    {"BAIRRO", "Centro"},
                    {"FONE", "(67) 3325-6000"},
                    {"E_MAIL", "contador@escritoriosintetico.com.br"}};
    const long officeId = b.addEntity(office);
    const std::string cpf = cpfWithCheckDigits("600123457");
    const std::string crc = uf + "-060001/O-6";
    // The first generation's 0100 reads the fiscal year's accountant.
    if (scalar(c,
               "SELECT COUNT(*) FROM KORVA_FIS.CONFIGURACAO_EXERCICIO WHERE CODIGO_EMPRESA = :e "
               "AND DATA_INICIO <= :i AND DATA_FINAL >= :i",
               {number("e", o.companyCode),
                {"i", db::dates::encode(o.year, o.month, 1), db::DataType::Date}})
            .toInteger() == 0)
        addFiscalYear(b, {.id = kFirstNumber + 100L * o.companyCode + o.year % 100,
                          .company = o.companyCode,
                          .start = db::dates::encode(o.year, 1, 1),
                          .end = db::dates::encode(o.year, 12, 31),
                          .accountant = "Helena Prates Monteiro",
                          .accountantCpf = formatCnpj(cpf),
                          .accountantCrc = crc,
                          .accountantPhone = "(67) 3325-6000",
                          .accountantEmail = "contador@escritoriosintetico.com.br",
                          .accountantUf = uf,
                          .officeCep = cep,
                          .officeAddress = "Rua das Contas",
                          .officeNumber = "60",
                          .officeDistrict = "Centro",
                          .officePhone = "(67) 3325-6000",
                          .officeEmail = "contador@escritoriosintetico.com.br"});
    // The history the computation books the returned sales' presumed credit under.
    const long returns = historyOf(b, codeOf(uf, '0', '0', 6002),
                                   "Devolução de vendas - estorno do crédito presumido",
                                   {"D", false, false, "002.95"});
    return b.addAssessment(o.companyCode, o.year, o.month,
                           {{"ID_HISTORICO_ICMS", returns},
                            {"NOME_CONTADOR", "Helena Prates Monteiro"},
                            {"CPF_CONTADOR", db::numbers::readPoint(cpf).value()},
                            {"CRC_CONTADOR", crc},
                            {"ID_ENTIDADE_ESCRITORIO", officeId}});
}

// A sale of the month of one item, with the book note its document adjustment lines follow.
long saleWith(Builder &b, const NoteData &n, const ItemData &i, const char *noteText) {
    const long seq = b.addOutgoing(n, {i});
    const db::Value id = scalar(b.connection(),
                                "SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_SAIDA WHERE "
                                "SEQUENCIAL_NOTA_SAIDA = :s",
                                {number("s", seq)});
    b.insert("KORVA_FIS.OBSERVACAO_LIVRO",
             {{"ID_OBSERVACAO_LIVRO", kFirstNumber + 1000L * n.company + n.number % 1000},
              {"ID_NOTA_FISCAL", id},
              {"DESCRICAO", std::string(noteText)}});
    return seq;
}

// The fund parameters of the company, kept when it has them.
void fundParameters(Builder &b, int company, const Columns &columns) {
    Columns row = columns;
    row["CODIGO_EMPRESA"] = company;
    insertOnce(b, "KORVA_FIS.PARAMETRO_LIVROS", "CODIGO_EMPRESA", row);
}

} // namespace

void addAssessmentCases(Builder &b, const GeneratorOptions &o) {
    db::Connection &c = b.connection();
    std::string uf, cep;
    int city = 0;
    {
        auto q = c.query("SELECT UF, CODIGO_MUNICIPIO, CEP FROM KORVA_FIS.EMPRESA WHERE "
                         "CODIGO_EMPRESA = :e",
                         {number("e", o.companyCode)});
        if (!q->next())
            return;
        uf = q->value(0).toString();
        city = static_cast<int>(q->value(1).toInteger());
        cep = q->value(2).toString();
    }
    const long assessment = assessmentOf(b, o, uf, city, cep);
    const int days = db::dates::daysInMonth(o.year, o.month);
    long next = kFirstNumber;
    auto note = [&](long entity, int day) {
        NoteData n;
        n.company = o.companyCode;
        n.entity = entity;
        n.number = ++next;
        n.issued = db::dates::encode(o.year, o.month, 1 + day % days);
        n.extra = {{"ORIGEM", "NF"}};
        return n;
    };
    // A customer inside the state, for the internal sales below.
    EntityData shop;
    shop.name = "Casa de Carnes Sintética Ltda";
    shop.cpfCnpj = cnpjWithCheckDigits("600000030001");
    shop.stateReg = "ISENTO";
    shop.uf = uf;
    shop.municipality = city;
    shop.customer = true;
    shop.extra = {
        {"CEP", cep}, {"ENDERECO", "Rua do Comércio"}, {"NUMERO", "600"}, {"BAIRRO", "Centro"}};
    const long customer = b.addEntity(shop);

    // The ICMS entries typed on the assessment.
    for (const Typed &t : kIcmsEntries) {
        const std::string code = codeOf(uf, '0', t.group);
        b.addAdjustment(assessment, historyOf(b, code, t.text, t.kind), t.value,
                        {{"CODIGO_AJUSTE", code}, {"OBSERVACAO", std::string(t.text) + " do mês"}});
    }
    // A debit typed among the extra-assessment values, under the ordinary origin: outside the
    // balance, a special debit due with the ICMS.
    b.addAdjustment(assessment,
                    historyOf(b, codeOf(uf, '0', '5', 6002), "Extra-apuração - ICMS de autuação",
                              {"D", false, true, "002.95"}),
                    67.89,
                    {{"CODIGO_AJUSTE", codeOf(uf, '0', '5', 6002)},
                     {"OBSERVACAO", "ICMS recolhido fora da apuração do mês"}});
    // The ST and DIFAL entries on the rows the computation keeps for each state: ST for the
    // state of the sale with ST, DIFAL and FCP from their first year.
    for (const char *p : {"pkg_apuracao_icms_st.apurar_icms_st", "pkg_apuracao_difal.apurar_difal"})
        if (std::string(p).find("difal") == std::string::npos || o.year >= 2016)
            c.execute(std::string("begin korva_fis.") + p + "(p_id_apuracao_icms => :id); end;",
                      {number("id", assessment)});
    {
        auto rows = c.query("SELECT ID_APURACAO_ICMS_ST, UF FROM KORVA_FIS.APURACAO_ICMS_ST WHERE "
                            "ID_APURACAO_ICMS = :id ORDER BY UF",
                            {number("id", assessment)});
        std::vector<std::pair<long, std::string>> st;
        while (rows->next())
            st.emplace_back(static_cast<long>(rows->value(0).toInteger()),
                            rows->value(1).toString());
        rows.reset();
        for (const auto &[row, state] : st)
            for (const Typed &t : kStEntries) {
                const std::string code = codeOf(state, '1', t.group);
                b.insert(
                    "KORVA_FIS.APURACAO_ICMS_ST_ITEM",
                    {{"ID_APURACAO_ICMS_ST_ITEM", b.nextval("KORVA_FIS.SQ_APURACAO_ICMS_ST_ITEM")},
                     {"ID_APURACAO_ICMS_ST", row},
                     {"ID_APURACAO_ICMS", assessment},
                     {"ID_HISTORICO_ICMS", historyOf(b, code, t.text, t.kind)},
                     {"OBSERVACAO", std::string(t.text)},
                     {"VALOR", t.value},
                     {"CODIGO_AJUSTE", code}});
            }
    }
    {
        auto rows = c.query("SELECT ID_APURACAO_DIFAL, UF, ORIGEM FROM KORVA_FIS.APURACAO_DIFAL "
                            "WHERE ID_APURACAO_ICMS = :id ORDER BY UF, ORIGEM",
                            {number("id", assessment)});
        std::vector<std::tuple<long, std::string, char>> difal;
        while (rows->next())
            difal.emplace_back(static_cast<long>(rows->value(0).toInteger()),
                               rows->value(1).toString(),
                               rows->value(2).toString() == "F" ? '3' : '2');
        rows.reset();
        for (const auto &[row, state, tax] : difal)
            for (const auto &[group, kind, value, text] :
                 {Typed{'0', {"D", false, false, ""}, 23.45, "Outros débitos - complemento"},
                  Typed{
                      '2', {"C", false, false, ""}, 12.35, "Outros créditos - venda cancelada"}}) {
                const std::string code = codeOf(state, tax, group);
                b.insert("KORVA_FIS.APURACAO_DIFAL_ITEM",
                         {{"ID_APURACAO_DIFAL_ITEM", b.nextval("KORVA_FIS.SQ_APURACAO_DIFAL_ITEM")},
                          {"ID_APURACAO_DIFAL", row},
                          {"ID_HISTORICO_ICMS", historyOf(b, code, text, kind)},
                          {"OBSERVACAO", std::string(text)},
                          {"VALOR", value},
                          {"CODIGO_AJUSTE", code}});
            }
    }

    if (uf == "MS") {
        // FEEF on the sales' presumed credit and FUNDERSUL on the deferred cattle purchases
        // and, from its year, on the sales that declare it.
        const std::string feefCode = codeOf(uf, '0', '5', 6003),
                          fundersulCode = codeOf(uf, '0', '5', 6004);
        fundParameters(b, o.companyCode,
                       {{"ID_HISTORICO_FEEF",
                         historyOf(b, feefCode, "FEEF - Fundo Estadual de Equilíbrio Fiscal",
                                   {"D", false, true, "002.97"})},
                        {"PERCENTUAL_FEEF", 10.0},
                        {"ID_HISTORICO_FUNDERSUL",
                         historyOf(b, fundersulCode, "FUNDERSUL - contribuição sobre bovinos",
                                   {"D", false, true, "002.96"})},
                        {"PERCENTUAL_FUNDERSUL", 1.5}});
        insertMaterialOnce(b, kCattle, "Boi gordo para abate", "01022990", "KG");
        EntityData farm;
        farm.name = "Agropecuária Sintética Ltda";
        farm.cpfCnpj = cnpjWithCheckDigits("600000020001");
        farm.stateReg = stateRegistrationWithCheckDigits("MS", "28600002");
        farm.uf = "MS";
        farm.municipality = city;
        farm.supplier = true;
        ItemData cattle =
            caseItem(kCattle, "Boi gordo para abate", 1101, 12, 3100.00, 0, "01022990");
        cattle.cstIcms = "051";
        b.addIncoming(note(b.addEntity(farm), 4), {cattle});
        // The company declares its sales' benefits and funds on the documents.
        c.execute("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_C197 = 1 WHERE CODIGO_EMPRESA = :e",
                  {number("e", o.companyCode)});

        // The FUNDERSUL of last month's purchases, typed under the company's history, due later
        // than this month's.
        if (o.year >= kFirstFundersulYear) {
            auto q = c.query("SELECT P.ID_HISTORICO_FUNDERSUL, TRIM(H.CODIGO_AJUSTE) FROM "
                             "KORVA_FIS.PARAMETRO_LIVROS P JOIN KORVA_FIS.HISTORICO_ICMS H ON "
                             "H.ID_HISTORICO_ICMS = P.ID_HISTORICO_FUNDERSUL WHERE "
                             "P.CODIGO_EMPRESA = :e",
                             {number("e", o.companyCode)});
            if (q->next()) {
                const long history = static_cast<long>(q->value(0).toInteger());
                const db::Value code = q->value(1);
                q.reset();
                b.addAdjustment(
                    assessment, history, 76.54,
                    {{"CODIGO_AJUSTE", code},
                     {"ORIGEM", "U"},
                     {"DATA_VENCIMENTO",
                      db::dates::addMonths(db::dates::encode(o.year, o.month, 25), 1)},
                     {"OBSERVACAO", "FUNDERSUL das aquisições de bovinos do mês anterior"}});
            }
        }
        if (o.year < kFirstFeefYear)
            return;
        const db::Value presumedHistory =
            historyOf(b, codeOf(uf, '0', '2', 6005), "Crédito presumido - carne bovina",
                      {"C", false, false, "007.98"});
        ItemData presumed = caseItem(2002, "Alcatra bovina resfriada", 5101, 200, 41.00, 0);
        presumed.cstIcms = "090";
        presumed.extra = {{"ID_HISTORICO_CRED_PRESUMIDO", presumedHistory},
                          {"COD_AJUSTE_CREDITO_PRESUMIDO", uf + "10006001"},
                          {"COD_AJUSTE_PRESUMIDO_APURACAO", codeOf(uf, '0', '2', 6005)},
                          {"BASE_CREDITO_PRESUMIDO", 8200.0},
                          {"ALIQUOTA_CREDITO_PRESUMIDO", 3.0},
                          {"VALOR_CREDITO_PRESUMIDO", 246.00}};
        saleWith(b, note(customer, 6), presumed, "Crédito presumido das saídas de carne bovina");
        {
            ItemData sale =
                caseItem(2003, "Picanha bovina congelada", 5101, 150, 59.80, 17, "02023000");
            sale.extra = {{"VALOR_FUNDERSUL", 134.55}};
            saleWith(b, note(customer, 8), sale,
                     "Recolhimento da contribuição destinada ao FUNDERSUL: 134,55");
        }
        {
            // An own CT-e of a cattle freight declaring its FUNDERSUL, numbered apart.
            NoteData n;
            n.company = o.companyCode;
            n.entity = customer;
            n.model = "57";
            n.number = kFirstNumber + 900;
            n.issued = db::dates::encode(o.year, o.month, 1 + 9 % days);
            ItemData freight = caseItem(2005, "Frete de bovinos", 5353, 1, 1000.00, 12, "00000000");
            freight.unit = "UN";
            freight.extra = {{"VALOR_FUNDERSUL", 15.00}};
            saleWith(b, n, freight, "Recolhimento da contribuição destinada ao FUNDERSUL: 15,00");
        }
    }
    if (uf == "GO" && o.year >= kFirstFundeinfraYear) {
        // FUNDEINFRA on the sales of the category that carries it, for the company opted in.
        const std::string code = codeOf(uf, '0', '5', 6006);
        const long history =
            historyOf(b, code, "FUNDEINFRA - contribuição", {"D", false, true, ""});
        fundParameters(b, o.companyCode,
                       {{"ID_HISTORICO_FUNDEINFRA", history},
                        {"PERCENTUAL_FUNDEINFRA", 1.65},
                        {"DIA_VENCIMENTO_FUNDEINFRA", 10}});
        insertOnce(b, "KORVA_VEN.PARAMETROS", "CODIGO_EMPRESA",
                   {{"CODIGO_EMPRESA", o.companyCode},
                    {"GERAR_CONTRIBUICAO_FUNDEINFRA", 1},
                    {"RECOLHIMENTO_FUNDEINFRA", "A"}});
        if (insertOnce(b, "KORVA_VEN.CATEGORIA_PEDIDO", "CATEGORIA",
                       {{"CATEGORIA", kFundeinfraCategory},
                        {"DESCRICAO", "Venda com FUNDEINFRA"},
                        {"LIVRO_FISCAL", 1},
                        {"DEVOLUCAO", 0},
                        {"EXPORTACAO", 0}})) {
            b.insert("KORVA_VEN.CATEGORIA_AJUSTES_EFD",
                     {{"ID_CATEGORIA_AJUSTES_EFD", kFundeinfraCategory},
                      {"CATEGORIA", kFundeinfraCategory},
                      {"UF", uf},
                      {"FINALIDADE", "FI"},
                      {"ID_HISTORICO_ICMS", history},
                      {"CODIGO_AJUSTE_DOC_FISCAL", code}});
        }
        NoteData n = note(customer, 10);
        n.category = kFundeinfraCategory;
        b.addOutgoing(
            n, {caseItem(2004, "Costela bovina congelada", 5101, 400, 24.00, 17, "02022090")});
    }
}

} // namespace erpdb
