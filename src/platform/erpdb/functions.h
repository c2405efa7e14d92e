#pragma once

#include "db/value.h"

#include <optional>
#include <string>
#include <string_view>

// The rules behind the stand-in's stored functions, callable from C++ as well.
namespace erpdb {

// Text functions of the KORVA schema.
std::string onlyDigits(std::string_view text);           // KORVA.SO_NUMERO
std::string onlyLetters(std::string_view text);          // KORVA.SO_CARACTER
std::string withoutAccents(std::string_view text);       // KORVA.TIRA_ACENTO, KORVA.SEM_ACENTO
std::string collapseBlanks(std::string_view text);       // KORVA.RETIRA_ESPACOS
std::string collapseBlanksAndBreaks(std::string_view t); // KORVA.RETIRA_ESPACOS_ENTER
// "12.345.678/0001-95" for 14 digits, "123.456.789-09" for 11; anything else unchanged.
std::string formatCnpj(std::string_view text); // korva.formata_cnpj

// Check digits of Brazilian taxpayer numbers. The base has 12 digits (CNPJ) or 9 (CPF); the
// result is the whole number, digits only.
std::string cnpjWithCheckDigits(std::string_view base12);
std::string cpfWithCheckDigits(std::string_view base9);
bool isValidCnpj(std::string_view text);
bool isValidCpf(std::string_view text);
// A state registration number with its check digits, for the states the demo data uses
// (MS, SP, GO, MT, PR); the base lacks the check digits.
std::string stateRegistrationWithCheckDigits(std::string_view uf, std::string_view base);
bool isValidStateRegistration(std::string_view uf, std::string_view text);

// korva.pkg_erro.mensagem_erro: a user text for a database error.
std::string userErrorMessage(std::string_view rawMessage);

// Layout codes by the start of the period; nullopt before the first layout.
std::optional<std::string> efdLayoutCode(db::DateTime periodStart);
std::optional<std::string> pgvatLayoutCode(db::DateTime periodStart);
std::optional<std::string> diefLayoutCode(db::DateTime periodStart);
db::DateTime fundeinfraDueDate(int dueDay, db::DateTime periodEnd);

// A function argument read as a date: dates, day numbers and "dd/mm/yyyy" texts.
std::optional<db::DateTime> dateArg(const db::Value &v);

} // namespace erpdb
