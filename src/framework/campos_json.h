#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace framework {

// The JSON type of a boleto API field.
enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One correspondence between a column of the ERP's boleto data and a field of the boleto web
// API's JSON messages.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(std::string ANomeColunaDataSet, std::string ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon)
        : NomeColunaDataSet_(std::move(ANomeColunaDataSet)),
          NomeColunaAPI_(std::move(ANomeColunaAPI)), TipoDoCampoJSON_(ATipoDoCampoJSon) {}

    // Empty when the API field has no source column.
    const std::string &NomeColunaDataSet() const { return NomeColunaDataSet_; }
    const std::string &NomeColunaAPI() const { return NomeColunaAPI_; }
    TJSONTipoCampo TipoDoCampoJSON() const { return TipoDoCampoJSON_; }
    void SetNomeColunaDataSet(const std::string &v) { NomeColunaDataSet_ = v; }
    void SetNomeColunaAPI(const std::string &v) { NomeColunaAPI_ = v; }
    void SetTipoDoCampoJSON(TJSONTipoCampo v) { TipoDoCampoJSON_ = v; }

private:
    std::string NomeColunaDataSet_;
    std::string NomeColunaAPI_;
    TJSONTipoCampo TipoDoCampoJSON_;
};

// Key texts in insertion order, each with the correspondence the list owns. Keys compare
// exactly (letter case included) and may repeat; a lookup finds the first.
class ListaCamposJSON {
public:
    int Count() const { return static_cast<int>(itens_.size()); }
    void Add(std::string chave, std::unique_ptr<TDeDadosParaJSON> objeto) {
        itens_.emplace_back(std::move(chave), std::move(objeto));
    }
    // Position of the first entry with this key, -1 when none.
    int IndexOf(std::string_view chave) const;
    const std::string &Chave(int i) const { return itens_.at(static_cast<size_t>(i)).first; }
    TDeDadosParaJSON &Objeto(int i) const { return *itens_.at(static_cast<size_t>(i)).second; }
    // The first entry with this key, nullptr when none.
    TDeDadosParaJSON *Busca(std::string_view chave) const;

private:
    std::vector<std::pair<std::string, std::unique_ptr<TDeDadosParaJSON>>> itens_;
};

// Built by CriaCamposJSON at load, freed by LiberaCamposJSON at unload; null in between.
extern std::unique_ptr<ListaCamposJSON> CamposTitulo;
extern std::unique_ptr<ListaCamposJSON> CamposTipoImpressao;
extern std::unique_ptr<ListaCamposJSON> CamposCedente;
extern std::unique_ptr<ListaCamposJSON> CamposConta;
extern std::unique_ptr<ListaCamposJSON> CamposConvenio;

// Frees the list with its objects and clears the variable.
void LiberaLista(std::unique_ptr<ListaCamposJSON> &lista);
// Creates the five lists (again, when they exist).
void CriaCamposJSON();
void LiberaCamposJSON();

} // namespace framework
