/*
 * Dialog source holding an insert inside a raw string literal.
 */
#include <QDialog>

const char* const kWrite = R"sql(
    INSERT INTO T (A)
    VALUES (?))sql";
