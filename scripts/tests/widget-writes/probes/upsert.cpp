/*
 * Dialog source holding a mixed-case upsert as a UTF-16 literal.
 */
#include <QDialog>

const char16_t* const kWrite = u"UpSeRt T (A) values (?)";
