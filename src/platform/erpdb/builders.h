#pragma once

#include "db/connection.h"
#include "db/value.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Builders of stand-in rows for tests, the demo database and the generator. Every builder
// writes through the engine's Oracle SQL, so what they leave is what the module would read.
namespace erpdb {

// Column name (upper case) to value; names the builder's own fields do not cover.
using Columns = std::map<std::string, db::Value>;

struct CompanyData {
    int code = 1;
    std::string name = "Empresa";
    std::string cnpj;     // digits or formatted
    std::string stateReg; // inscrição estadual
    std::string uf = "MS";
    int municipality = 5002704; // IBGE code
    std::string city = "Campo Grande";
    std::string cep = "79002-000"; // also a KORVA_FIN.CEP row of the city, when missing
    std::string personType = "J";  // J company, F person
    Columns extra;
};

struct EntityData {
    std::string name;
    std::string cpfCnpj;
    std::string stateReg; // "ISENTO" for non-taxpayers
    std::string uf;
    int municipality = 0;
    std::string personType = "J"; // J company, F person, E abroad
    bool supplier = false;        // also a KORVA_MAT.FORNECEDOR row (active)
    bool customer = false;        // also a KORVA_FIN.CLIENTE row (active)
    Columns extra;
};

// One item. Totals left empty are derived: TOTAL_ITEM = quantity × unit price − discount,
// the ICMS base the item total, each tax value base × rate, VALOR_CONTABIL the item total plus
// IPI, ST and expenses. The note's VALOR_TOTAL is the sum of its items' VALOR_CONTABIL.
struct ItemData {
    int material = 1;
    std::string description = "Item";
    std::string ncm = "02013000";
    int cfop = 5101;
    double quantity = 1;
    std::string unit = "KG";
    double unitPrice = 0;
    double discount = 0;
    std::string cstIcms = "000";
    double icmsRate = 0;
    std::optional<double> icmsBase, icmsValue;
    double ipiRate = 0;
    std::optional<double> ipiValue;
    double stValue = 0;
    Columns extra; // any item column, e.g. VALOR_ICMS_INTER_UF_DESTINO
};

struct NoteData {
    int company = 1;
    long entity = 0; // ID_ENTIDADE
    std::string model = "55";
    std::string series = "1";
    long number = 1;
    db::DateTime issued{};
    std::optional<db::DateTime> entered; // incoming: entry date (default the issue date)
    std::string situation = "N";         // N normal, C cancelled, G denied, I voided number
    bool ownIssue = false;               // incoming notes the company issued itself
    std::optional<long> category;        // entry or order category
    Columns extra;
};

struct HistoryData {
    long id = 0; // 0: next of KORVA_FIS.SQ_HISTORICO_ICMS
    std::string description;
    std::string type = "D"; // D debit, C credit, E deduction
    bool reversal = false;
    bool extraAssessment = false;
    bool efdGia = true;
    std::string subitem; // a number: "2.18", "002.99"
    std::string adjustmentCode;
};

class Builder {
public:
    explicit Builder(db::Connection &conn) : conn_(conn) {}

    void addCompany(const CompanyData &c);
    long addEntity(const EntityData &e);
    // Returns the note's SEQUENCIAL_NOTA_ENTRADA / SEQUENCIAL_NOTA_SAIDA.
    long addIncoming(const NoteData &n, const std::vector<ItemData> &items);
    long addOutgoing(const NoteData &n, const std::vector<ItemData> &items,
                     const std::vector<ItemData> &services = {});
    long addHistory(const HistoryData &h);
    // An open main assessment of the month (ID_APURACAO_ICMS from SQ_APURACAO_ICMS), with the
    // defaults a new record gets.
    long addAssessment(int company, int year, int month, const Columns &extra = {});
    // A partial assessment of [start, end] linked to its month's main assessment.
    long addPartial(long mainId, int company, db::DateTime start, db::DateTime end,
                    const std::string &uf = {});
    long addAdjustment(long assessment, long history, double value, const Columns &extra = {});
    // A database user's rights; companies empty and allCompanies false: sees none.
    void addUser(const std::string &user, bool noInsert, bool noUpdate, bool noDelete,
                 const std::vector<int> &companies, bool allCompanies = false);

    // INSERT of the given columns into an object ("KORVA_FIS.EMPRESA").
    void insert(const std::string &table, const Columns &columns);
    long nextval(const std::string &sequence);
    db::Connection &connection() { return conn_; }

private:
    long addNote(const std::string &header, const std::string &key, const std::string &seq,
                 const NoteData &n, bool incoming, double total);
    void addItem(const std::string &table, const std::string &key, long note, int index,
                 const ItemData &item);

    db::Connection &conn_;
};

double round2(double v);

// The first column of a lookup the demo depends on; no row, or NULL, is a broken demo.
db::Value demoValue(db::Connection &c, const std::string &sql, const db::Binds &binds = {});
inline long demoKey(db::Connection &c, const std::string &sql) {
    return static_cast<long>(demoValue(c, sql).toInteger());
}

} // namespace erpdb
