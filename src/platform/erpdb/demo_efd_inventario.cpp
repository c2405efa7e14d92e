// Demo rows of the saved inventory: company 3's March 2024 inventory as a user left it, for the
// base date 31/03/2024 (the stock of its Goiânia cold store, the rump counted again by hand)
// and for 29/02/2024. Company 3 has no block K start date, so both stay editable.
#include "demo.h"

#include "db/datetime.h"

#include <tuple>

namespace erpdb::detail {

void addEfdInventarioDemo(db::Connection &conn) {
    using T = db::DataType;
    const db::DateTime inicio = db::dates::encode(2024, 3, 1), fim = db::dates::encode(2024, 3, 31);
    // base date, item, quantity, unit value
    const std::tuple<db::DateTime, const char *, double, double> linhas[] = {
        {db::dates::encode(2024, 2, 29), "1003", 1020, 31.6},
        {db::dates::encode(2024, 2, 29), "1005", 1450, 19.5},
        {fim, "1003", 975.5, 31.85},
        {fim, "1005", 1500, 19.73},
        {fim, "M1008", 1200, 0.8512}};
    for (const auto &[base, item, qtd, unitario] : linhas)
        conn.execute(
            "INSERT INTO KORVA_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, "
            "DATA_FINAL, DATA_BASE, COD_ITEM, DESCRICAO, UNID, QTD, VL_UNIT, VL_ITEM, IND_PROP) "
            "SELECT KORVA_FIS.SQ_INVENTARIO_EFD.NEXTVAL, '3', :inicio, :fim, :base, :item, "
            "NVL(P.DESCRICAO, M.NOME), M.UNIDADE_MEDIDA, :qtd, :vl_unit, ROUND(:qtd * :vl_unit, "
            "2), 0 "
            "FROM KORVA_MAT.MATERIAL M "
            "LEFT JOIN KORVA_VEN.PRODUTO P ON TO_CHAR(P.CODIGO_PRODUTO) = :item "
            "WHERE M.CODIGO_MATERIAL = NVL(P.CODIGO_MATERIAL, TO_NUMBER(SUBSTR(:item, 2)))",
            {{"inicio", db::Value(inicio), T::Date},
             {"fim", db::Value(fim), T::Date},
             {"base", db::Value(base), T::Date},
             {"item", db::Value(std::string(item)), T::Text},
             {"qtd", db::Value(qtd), T::Float},
             {"vl_unit", db::Value(unitario), T::Float}});
}

} // namespace erpdb::detail
