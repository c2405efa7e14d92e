#include "builders_declaracoes.h"

namespace erpdb {

namespace {

db::Value optional(const std::optional<int> &v) {
    return v ? db::Value(*v) : db::Value();
}

db::Value text(const std::string &s) {
    return s.empty() ? db::Value() : db::Value(s);
}

} // namespace

void addCity(Builder &b, const CityData &c) {
    b.connection().execute("DELETE FROM KORVA_FIN.CIDADE WHERE CODIGO_MUNICIPIO = :m",
                           {{"m", c.code, db::DataType::Integer}});
    b.insert("KORVA_FIN.CIDADE", {{"CODIGO_MUNICIPIO", c.code},
                                  {"ID_CIDADE", c.code},
                                  {"CODIGO", c.code},
                                  {"CODIGO_MUNICIPIO_IBGE", c.code},
                                  {"NOME", c.name},
                                  {"DESCRICAO", c.name},
                                  {"UF", c.uf},
                                  {"CODIGO_GIA", optional(c.giaCode)},
                                  {"CODIGO_DOMICILIO_TRIBUTARIO", optional(c.taxDomicile)}});
    if (!c.cep.empty()) {
        b.connection().execute("DELETE FROM KORVA_FIN.CEP WHERE CEP = :c",
                               {{"c", c.cep, db::DataType::Text}});
        b.insert("KORVA_FIN.CEP",
                 {{"CEP", c.cep}, {"CODIGO_MUNICIPIO", c.code}, {"ID_CIDADE", c.code}});
    }
}

void addFiscalYear(Builder &b, const FiscalYearData &f) {
    b.insert("KORVA_FIS.CONFIGURACAO_EXERCICIO",
             {{"ID_CONFIGURACAO_EXERCICIO", f.id},
              {"CODIGO_EMPRESA", f.company},
              {"DATA_INICIO", f.start},
              {"DATA_FINAL", f.end},
              {"CONTADOR_NOME", text(f.accountant)},
              {"CONTADOR_CPF", text(f.accountantCpf)},
              {"CONTADOR_CRC", text(f.accountantCrc)},
              {"CONTADOR_FONE", text(f.accountantPhone)},
              {"CONTADOR_EMAIL", text(f.accountantEmail)},
              {"CONTADOR_UF", text(f.accountantUf)},
              {"CEP_ESCRITORIO_CONTABIL", text(f.officeCep)},
              {"END_ESCRITORIO_CONTABIL", text(f.officeAddress)},
              {"NUM_ESCRITORIO_CONTABIL", text(f.officeNumber)},
              {"BAIRRO_ESCRITORIO_CONTABIL", text(f.officeDistrict)},
              {"FONE_ESCRITORIO_CONTABIL", text(f.officePhone)},
              {"EMAIL_ESCRITORIO_CONTABIL", text(f.officeEmail)}});
}

long declarationEntity(Builder &b, const std::string &name, const std::string &doc,
                       const std::string &uf, int city, const std::string &stateReg,
                       const std::string &person) {
    EntityData e;
    e.name = name;
    e.cpfCnpj = doc;
    e.uf = uf;
    e.municipality = city;
    e.stateReg = stateReg;
    e.personType = person;
    e.customer = true;
    e.supplier = true;
    return b.addEntity(e);
}

} // namespace erpdb
