#pragma once

#include "db/connection.h"

#include <string>
#include <string_view>

namespace erpdb {

// The 44-digit access key of an NF-e or NFC-e with its check digit (modulo 11, weights 2 to 9
// from the right). `issuer` is the issuer's CNPJ or CPF (left-padded to 14 digits).
std::string accessKey(std::string_view uf, int year, int month, std::string_view issuer,
                      std::string_view model, int series, long number, int emission);

// The IBGE code of a state ("MS" 50); throws for an unknown one.
int ibgeStateCode(std::string_view uf);

// The 44-digit access key of a CT-e (model 57, normal emission) of the state of IBGE code
// `state`, issued in `year`/`month` by `issuer` (CNPJ), its own code the last eight digits of
// `id`.
std::string cteAccessKey(int state, int year, int month, std::string_view issuer, long series,
                         long number, long id);

// The 44-digit access key of a CF-e SAT (model 59) of the company of CNPJ `issuer` in `uf`,
// issued in `year`/`month` by the equipment of serial number `serial` (9 digits) under its
// coupon `number`.
std::string cfeAccessKey(std::string_view uf, int year, int month, std::string_view issuer,
                         std::string_view serial, long number);

// What an ERP's registrations always hold and the demo and generated rows may lack: every
// participant's address, number, district and city, and every NF-e and NFC-e (models 55 and 65,
// any situation but a voided number) an access key whose check digit holds. Throws when a
// CFOP an item carries has no nature of operation.
void completeRegistrations(db::Connection &conn);

} // namespace erpdb
