#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The SQLite command-line engine (sqlite3) timing statements on a database file: each run starts the
// program once, runs the statements with ".timer on" and writes their rows to /dev/null, so the time
// is the engine's own, from the first step to the last row.
class TEngineTimer
{
public:
    explicit TEngineTimer(const QString& databaseFile, const QString& program = QStringLiteral("sqlite3"));

    bool Available() const;
    QString Version() const;

    // Milliseconds per statement, in order; an empty list when the program failed. The engine's
    // timer counts whole milliseconds.
    QList<double> Time(const QStringList& statements, QString* error = nullptr) const;

    // The statement with its `?` placeholders replaced by literals, for the command-line engine.
    static QString Inline(const QString& sql, const QVariantList& params);
    // The statement cut to its first screen of rows.
    static QString FirstRows(const QString& sql, int rows);

private:
    QString m_file;
    QString m_program;
};
