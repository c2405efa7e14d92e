#include "efd/versoes.h"

#include "efd/codes/003.h"
#include "efd/codes/007.h"
#include "efd/codes/008.h"
#include "efd/codes/011.h"
#include "efd/codes/012.h"
#include "efd/codes/014.h"
#include "efd/codes/016.h"
#include "efd/codes/017.h"
#include "efd/v004/layout.h"
#include "efd/v018/layout.h"

#include "platform/db/datetime.h"

namespace efd {

namespace {

// The last month the newest code is written for; each older code's period ends where the next
// one's begins.
constexpr MesEfd kUltimoMes{2024, 12};

} // namespace

const VersaoEfd kVersao316{
    "018",    "TF_ExportacaoEFD316", "Escrituração Fiscal Digital - V. 3.1.6", Layout316, "",
    {2024, 1}};
const VersaoEfd kVersao312{
    "017",    "TF_ExportacaoEFD312", "Escrituração Fiscal Digital - V. 3.1.2", Layout312, "018",
    {2023, 1}};
const VersaoEfd kVersao308{
    "016",    "TF_ExportacaoEFD308", "Escrituração Fiscal Digital - V. 3.0.8", Layout308, "017",
    {2022, 1}};
const VersaoEfd kVersao301{
    "013",    "TF_ExportacaoEFD301", "Escrituração Fiscal Digital - V. 3.0.1", Layout301, "012",
    {2019, 1}};
const VersaoEfd kVersao221{
    "012",    "TF_ExportacaoEFD221", "Escrituração Fiscal Digital - V. 2.0.21", Layout221, "011",
    {2018, 1}};
const VersaoEfd kVersao219{
    "011",    "TF_ExportacaoEFD219", "Escrituração Fiscal Digital - V. 2.0.19", Layout219, "010",
    {2017, 1}};
const VersaoEfd kVersao218{
    "010",    "TF_ExportacaoEFD218", "Escrituração Fiscal Digital - V. 2.0.18", Layout218, "017",
    {2016, 1}};
const VersaoEfd kVersao306{
    "015",    "TF_ExportacaoEFD306", "Escrituração Fiscal Digital - V. 3.0.6", Layout306, "016",
    {2021, 1}};
const VersaoEfd kVersao303{
    "014",    "TF_ExportacaoEFD303", "Escrituração Fiscal Digital - V. 3.0.3", Layout303, "015",
    {2020, 1}};
const VersaoEfd kVersao214{
    "009",    "TF_ExportacaoEFD214", "Escrituração Fiscal Digital - V. 2.0.14", Layout214, "010",
    {2015, 1}};
const VersaoEfd kVersao213{
    "008",    "TF_ExportacaoEFD213", "Escrituração Fiscal Digital - V. 2.0.13", Layout213, "009",
    {2014, 1}};
const VersaoEfd kVersao211{
    "007",    "TF_ExportacaoEFD211", "Escrituração Fiscal Digital - V. 2.0.11", Layout211, "006",
    {2013, 1}};
const VersaoEfd kVersao209B{
    "006",    "TF_ExportacaoEFD209B", "Escrituração Fiscal Digital - V. 2.0.9B", Layout209B, "005",
    {2012, 7}};
const VersaoEfd kVersao204B{
    "005",    "TF_ExportacaoEFD204B", "Escrituração Fiscal Digital - V. 2.0.4B", Layout204B, "008",
    {2012, 1}};
const VersaoEfd kVersao203{
    "004",    "TF_ExportacaoEFD203", "Escrituração Fiscal Digital - V. 2.0.3", Layout004, "",
    {2011, 1}};
const VersaoEfd kVersao003{"003", "TF_ExportacaoEFD", "Escrituração Fiscal Digital", Layout003,
                           "004", {2010, 1}};
const VersaoEfd kVersao002{
    "002",    "TF_ExportacaoEFD202", "Escrituração Fiscal Digital  - V. 2.0.2", Layout002, "003",
    {2009, 1}};

const std::vector<VersaoEfd> &VersoesEfd() {
    static const std::vector<VersaoEfd> versoes = {
        kVersao316,  kVersao312,  kVersao308, kVersao306, kVersao303, kVersao301,
        kVersao221,  kVersao219,  kVersao218, kVersao214, kVersao213, kVersao211,
        kVersao209B, kVersao204B, kVersao203, kVersao003, kVersao002};
    return versoes;
}

bool PrimeiraGeracao(const VersaoEfd &v) {
    return v.codigo <= "004";
}

const VersaoEfd *EncontraVersaoEfd(const std::string &codigo) {
    for (const VersaoEfd &v : VersoesEfd())
        if (v.codigo == codigo)
            return &v;
    return nullptr;
}

db::DateTime InicioDaVigencia(const VersaoEfd &v) {
    return db::dates::encode(v.desde.ano, v.desde.mes, 1);
}

db::DateTime AposAVigencia(const VersaoEfd &v) {
    const auto &versoes = VersoesEfd();
    for (std::size_t i = 1; i < versoes.size(); ++i)
        if (versoes[i].codigo == v.codigo)
            return InicioDaVigencia(versoes[i - 1]);
    return db::dates::encode(kUltimoMes.ano + kUltimoMes.mes / 12, kUltimoMes.mes % 12 + 1, 1);
}

MesEfd UltimoMesDaVigencia(const VersaoEfd &v) {
    const auto &versoes = VersoesEfd();
    for (std::size_t i = 1; i < versoes.size(); ++i)
        if (versoes[i].codigo == v.codigo) {
            const MesEfd &seguinte = versoes[i - 1].desde;
            return seguinte.mes == 1 ? MesEfd{seguinte.ano - 1, 12}
                                     : MesEfd{seguinte.ano, seguinte.mes - 1};
        }
    return kUltimoMes;
}

std::string UltimoPeriodoEfd() {
    return (kUltimoMes.mes < 10 ? "0" : "") + std::to_string(kUltimoMes.mes) + "/" +
           std::to_string(kUltimoMes.ano);
}

} // namespace efd
