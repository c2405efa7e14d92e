#pragma once

#include "builders.h"

// Builders of the rows the state declarations read beyond the documents.
namespace erpdb {

struct CityData {
    int code = 0; // CODIGO_MUNICIPIO, also ID_CIDADE, CODIGO and the IBGE code
    std::string name;
    std::string uf;
    std::optional<int> giaCode;     // CODIGO_GIA (São Paulo municipalities)
    std::optional<int> taxDomicile; // CODIGO_DOMICILIO_TRIBUTARIO (free-trade areas)
    std::string cep;                // also a KORVA_FIN.CEP row, when given
};

// A city (replacing a row of the same code) and its postal code.
void addCity(Builder &b, const CityData &c);

struct FiscalYearData {
    long id = 0;
    int company = 1;
    db::DateTime start{}, end{};
    std::string accountant, accountantCpf, accountantCrc, accountantPhone, accountantEmail,
        accountantUf;
    std::string officeCep, officeAddress, officeNumber, officeDistrict, officePhone, officeEmail;
};

void addFiscalYear(Builder &b, const FiscalYearData &f);

// A customer and supplier of the declarations' demos: legal entity unless `person` says "F".
long declarationEntity(Builder &b, const std::string &name, const std::string &doc,
                       const std::string &uf, int city, const std::string &stateReg,
                       const std::string &person = "J");

} // namespace erpdb
