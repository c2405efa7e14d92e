#pragma once

#include <memory>

class QImage;

namespace common {

// The session company's logo; nullptr when it has none or it does not decode.
std::unique_ptr<QImage> LogotipoEmpresa();

} // namespace common
