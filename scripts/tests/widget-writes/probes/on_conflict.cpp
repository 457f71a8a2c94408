/*
 * Dialog source holding a values tail with on-conflict clause.
 */
#include <QDialog>

const QString kTail = QStringLiteral(" values (?) on conflict (A) do nothing");
