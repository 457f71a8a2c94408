/*
 * Reads one field value as text, numbers, a flag, bytes or dates. A null or invalid QVariant
 * counts as null, and each reader then returns its empty value. Numeric and flag readers fall back
 * to parsing the text form, and dates are parsed from the text when the value is no date type.
 */
#include "TField.h"

bool TField::IsNull() const
{
    return m_value.isNull() || !m_value.isValid();
}

QString TField::AsString() const
{
    if (IsNull())
        return QString();
    if (m_value.typeId() == QMetaType::Double)
        return QString::number(m_value.toDouble(), 'g', 15);
    if (m_value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(m_value.toByteArray());
    return m_value.toString();
}

qint64 TField::AsInteger() const
{
    if (IsNull())
        return 0;
    bool ok = false;
    const qint64 n = m_value.toLongLong(&ok);
    if (ok)
        return n;
    // Text that is no whole number is parsed as a decimal and rounded: "12.6" gives 13, and
    // unparsable text gives 0.
    return qRound64(m_value.toString().trimmed().toDouble());
}

double TField::AsFloat() const
{
    return IsNull() ? 0.0 : m_value.toString().trimmed().toDouble();
}

bool TField::AsBoolean() const
{
    if (IsNull())
        return false;
    const QString text = m_value.toString().trimmed();
    // "TRUE" in any case or any nonzero number is true; other text such as "yes" is false.
    return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || text.toDouble() != 0.0;
}

QByteArray TField::AsBytes() const
{
    if (IsNull())
        return QByteArray();
    if (m_value.typeId() == QMetaType::QByteArray)
        return m_value.toByteArray();
    return m_value.toString().toUtf8();
}

QDate TField::AsDate() const
{
    if (m_value.typeId() == QMetaType::QDate)
        return m_value.toDate();
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime().date();
    // The first ten characters of the text are read as yyyy-MM-dd, so a value with a time part
    // still parses. A null value gives an invalid date.
    return QDate::fromString(AsString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime TField::AsDateTime() const
{
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime();
    const QString text = AsString().trimmed();
    // Ten characters or fewer are taken as a date at midnight; an unparsable date gives an invalid
    // result.
    if (text.length() <= 10)
        return QDateTime(AsDate(), QTime(0, 0));
    // The space-separated form is tried first, then ISO with a 'T' separator.
    QDateTime value = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!value.isValid())
        value = QDateTime::fromString(text, Qt::ISODate);
    return value;
}
