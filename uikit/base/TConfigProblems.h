#pragma once

#include "uikitbase_export.h"

#include <QObject>
#include <QStringList>

// Configuration files found damaged or unreadable while the program runs. The files are
// read deep inside the libraries, where nothing can be shown; the main window names them
// in its status bar.
class UIKITBASE_EXPORT TConfigProblems : public QObject
{
    Q_OBJECT
public:
    static TConfigProblems* Instance();

    // Notes a file once; `damaged` false means it could not be read at all.
    static void Report(const QString& file, bool damaged, const QString& detail = QString());
    // The sentence that names the file and what is wrong with it.
    static QString Describe(const QString& file, bool damaged, const QString& detail = QString());
    // The sentence noted for the file in this run; empty when none was.
    static QString NotedFor(const QString& file);
    // The sentences noted so far, in order.
    static QStringList All();
    // Forgets them (tests).
    static void Clear();

signals:
    void Reported(const QString& text);

private:
    TConfigProblems() = default;

    QStringList m_files;
    QStringList m_texts;
};
