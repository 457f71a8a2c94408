/*
 * Dialog source holding an update whose words a tab separates.
 */
#include <QDialog>

const char* const kWrite = "UPDATE\tT SET A=?";
