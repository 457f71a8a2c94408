/*
 * Keeps one process-wide paper size, set from hundredths of a millimetre and copied onto printers;
 * a default QPageSize is invalid, so nothing applies until a valid size is set.
 */
#include "PrinterPageSize.h"

#include <QPrinter>

namespace {

QPageSize& chosenSize()
{
    static QPageSize size;
    return size;
}

} // namespace

bool SetPrinterPageSize(const QPoint& size)
{
    try {
        if (size.x() <= 0 || size.y() <= 0)
            return false;
        // For example, 21000 by 29700 becomes 210 by 297 mm.
        const QPageSize page(QSizeF(size.x() / 100.0, size.y() / 100.0), QPageSize::Millimeter);
        if (!page.isValid())
            return false;
        chosenSize() = page;
        return true;
    } catch (...) {
        return false;
    }
}

QPageSize CurrentPrinterPageSize()
{
    return chosenSize();
}

void ApplyPrinterPageSize(QPrinter& printer)
{
    if (chosenSize().isValid())
        printer.setPageSize(chosenSize());
}
