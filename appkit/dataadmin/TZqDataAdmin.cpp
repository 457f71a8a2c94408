/*
 * Defines only the constructor; each window-opening method is defined in its window's own file.
 */
#include "TZqDataAdmin.h"

TZqDataAdmin::TZqDataAdmin(QObject* parent) : QObject(parent) {}
