#pragma once

#include "cableops_export.h"

#include <QString>

// Rules of the materials' master data, checked inside the save's transaction after the row was
// written (so that two workstations saving one name at once cannot both pass).
namespace TMaterialsOps {

// A goods code used by another goods item; empty when the code is free (or empty).
CABLEOPS_EXPORT QString GoodsCodeRefusal(const QString& code);
// A supplier name used by another supplier: two of one name cannot be told apart in any
// drop-down. Empty when the name is free.
CABLEOPS_EXPORT QString SupplierNameRefusal(const QString& name);

} // namespace TMaterialsOps
