/*
 * Dialog source holding a delete split over adjacent literals.
 */
#include <QDialog>

const char* const kWrite = "DELETE"
                           " FROM T";
