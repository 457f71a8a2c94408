#include <QDialog>

#include "TDbTransaction.h"
