/*
 * Dialog source holding a delete split by an escaped newline.
 */
#include <QDialog>

const QString kWrite = QStringLiteral("delete\nfrom T where A=?");
