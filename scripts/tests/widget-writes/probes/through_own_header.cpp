/*
 * Source reaching QDialog only through ProbeWindow.h, holding a delete.
 */
#include "ProbeWindow.h"

const QString kWrite = QStringLiteral("delete from T where A=?");
