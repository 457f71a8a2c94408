#pragma once

#include "appkit_export.h"

#include <QDateTime>
#include <QString>
#include <QTime>

// The work shift and date of the program's start: the shift is the one of section 工作班别 of
// sys/ZqOptions.ini (three shifts, each key a shift name, its value the start time) whose
// period holds the time of creation.
class APPKIT_EXPORT TWorkDateClass
{
public:
    TWorkDateClass();
    // For a given moment (tests).
    explicit TWorkDateClass(const QDateTime& now);

    QString WorkShift;
    QDateTime WorkDate;

    // The shift of `time` for the shifts of the file; "中班" when the file names fewer than
    // three shifts or a start time is no time.
    static QString ShiftAt(const QTime& time, const QString& optionsFile);
    // sys/ZqOptions.ini of the program folder.
    static QString OptionsFile();
};

// The shift and date of the program's start (made at the first call).
APPKIT_EXPORT TWorkDateClass* WorkDateClass();
