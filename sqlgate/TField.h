#pragma once

#include "sqlgate_export.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// One field of a data set's current row, as FieldByName hands it out.
class SQLGATE_EXPORT TField
{
public:
    TField(const QString& name, const QVariant& value) : m_name(name), m_value(value) {}

    QString FieldName() const { return m_name; }
    QVariant Value() const { return m_value; }
    bool IsNull() const;
    // Empty text for null; numbers in their shortest decimal form.
    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;
    // Reads yyyy-MM-dd (with or without a time part); invalid when empty.
    QDate AsDate() const;
    QDateTime AsDateTime() const;

private:
    QString m_name;
    QVariant m_value;
};
