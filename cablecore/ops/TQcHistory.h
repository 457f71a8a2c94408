#pragma once

#include "SqlStatement.h"
#include "cableops_export.h"

// The statements of the materials history windows, with the goods or supplier key as their
// parameter.
namespace TQcDocOps {

CABLEOPS_EXPORT SqlStatement GoodsInHistory(qint64 goodsId);
CABLEOPS_EXPORT SqlStatement GoodsOutHistory(qint64 goodsId);
CABLEOPS_EXPORT SqlStatement SupplierInHistory(qint64 supplierId);

} // namespace TQcDocOps
