/*
 * Dialog source holding a replace-into statement as a constant.
 */
#include <QDialog>

const QString kWrite = QStringLiteral("replace into T (A) values (?)");
