#include "common/logotipo.h"

#include "platform/db/query.h"

#include <QImage>

namespace common {

std::unique_ptr<QImage> LogotipoEmpresa() {
    try {
        db::Query q("Data_Base");
        q.sql().add("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA");
        q.sql().add(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA");
        q.open();
        if (q.isEmpty())
            return nullptr;
        const db::Value v = q.fieldByName("LOGOTIPO").value();
        if (v.isNull())
            return nullptr;
        std::string bytes = v.toString();
        auto imagem = std::make_unique<QImage>();
        if (!imagem->loadFromData(reinterpret_cast<const uchar *>(bytes.data()),
                                  static_cast<int>(bytes.size()), "BMP"))
            return nullptr;
        return imagem;
    } catch (const std::exception &) {
        // A report prints without its logo rather than fail.
        return nullptr;
    }
}

} // namespace common
