#include "TWorkDateClass.h"

#include "TIniFile.h"
#include "TUtils.h"

#include <memory>

namespace {

const QString kMiddle = QStringLiteral("中班");

QTime startTime(const QString& text)
{
    for (const QString& format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(text.trimmed(), format);
        if (time.isValid())
            return time;
    }
    return {};
}

} // namespace

TWorkDateClass::TWorkDateClass() : TWorkDateClass(QDateTime::currentDateTime()) {}

TWorkDateClass::TWorkDateClass(const QDateTime& now) : WorkShift(kMiddle), WorkDate(now)
{
    WorkShift = ShiftAt(now.time(), OptionsFile());
}

QString TWorkDateClass::OptionsFile()
{
    return TUtils::ResolvePath(QStringLiteral("sys/ZqOptions.ini"));
}

QString TWorkDateClass::ShiftAt(const QTime& time, const QString& optionsFile)
{
    const auto shifts = TIniFile(optionsFile).ReadSectionValues(QStringLiteral("工作班别"));
    // Three start times in the day's order are needed to tell the shifts apart.
    if (shifts.size() < 3)
        return kMiddle;
    QTime starts[3];
    for (int i = 0; i < 3; ++i) {
        starts[i] = startTime(shifts.at(i).second);
        if (!starts[i].isValid())
            return kMiddle;
    }
    if (time > starts[0] && time < starts[1])
        return shifts.at(0).first;
    if (time > starts[1] && time < starts[2])
        return shifts.at(1).first;
    return shifts.at(2).first;
}

TWorkDateClass* WorkDateClass()
{
    // Made on first use: the program asks for it right after its start, when the program
    // folder is known.
    static const std::unique_ptr<TWorkDateClass> instance = std::make_unique<TWorkDateClass>();
    return instance.get();
}
