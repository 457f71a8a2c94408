/*
 * Dialog input checks: when the text fails, each one shows its message through Msg::Info and
 * returns true, so the caller can stop.
 */
#include "InputChecks.h"

#include "DateFormats.h"
#include "MessageSeam.h"

#include <QLocale>

#include <cmath>

namespace {

bool fail(const QString& msg)
{
    Msg::Info(msg);
    return true;
}

} // namespace

bool IsNotNumber(const QString& s, const QString& msg)
{
    // The C locale reads '.' as the decimal point whatever the system locale is. Rejecting the
    // group separator makes "1,000" fail.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(s.trimmed(), &ok);
    // Non-finite results are refused even when the parse succeeds.
    return ok && std::isfinite(value) ? false : fail(msg);
}

bool IsNotDate(const QString& s, const QString& msg)
{
    return DateFormats::ParseDate(s).isValid() ? false : fail(msg);
}

bool IsNullString(const QString& s, const QString& msg)
{
    return s.trimmed().isEmpty() ? fail(msg) : false;
}
