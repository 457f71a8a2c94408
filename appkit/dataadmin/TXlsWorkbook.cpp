#include "TXlsWorkbook.h"

#include "XlsReaderProtocol.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <atomic>

namespace {

const QString kNotAWorkbook = QStringLiteral("无法读取该Excel文件，请确认它是Excel 97-2003工作簿(.xls)。");
const QString kReaderName = QStringLiteral("opsdesk-xlsreader");

std::atomic<int> readWait{20000};
QString readerOverride; // set by tests before any read

QString Damaged(const QString& what)
{
    return QStringLiteral("读取该Excel文件时%1，文件可能已损坏，不予读取。").arg(what);
}

// The reader's answer, each count held against the bytes that remain before anything is made
// for it: the answer is read like an outside file.
class Answer
{
public:
    explicit Answer(const QByteArray& bytes) : m_bytes(bytes), m_in(bytes)
    {
        m_in.setVersion(QDataStream::Qt_6_4);
    }

    bool Good() const { return m_in.status() == QDataStream::Ok; }
    bool AtEnd() const { return m_in.atEnd(); }
    template <typename T> T Get()
    {
        T value{};
        m_in >> value;
        return value;
    }
    QString Text() { return QString::fromUtf8(Get<QByteArray>()); }
    // A count of items of at least `smallest` bytes each, or -1 when the rest cannot hold them.
    qint64 Count(qint64 smallest)
    {
        const quint32 count = Get<quint32>();
        const qint64 rest = m_bytes.size() - m_in.device()->pos();
        return Good() && qint64(count) * smallest <= rest ? qint64(count) : -1;
    }
    QVariant Cell()
    {
        using namespace XlsReaderProtocol;
        switch (Get<quint8>()) {
        case kNull:
            return QVariant();
        case kInteger:
            return Get<qint64>();
        case kDouble:
            return Get<double>();
        case kText:
            return Text();
        case kDate:
            return QDate::fromString(Text(), Qt::ISODate);
        case kDateTime:
            return QDateTime::fromString(Text(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case kTime:
            return QTime::fromString(Text(), QStringLiteral("HH:mm:ss"));
        default:
            m_in.setStatus(QDataStream::ReadCorruptData);
            return QVariant();
        }
    }

private:
    const QByteArray& m_bytes;
    QDataStream m_in;
};

} // namespace

const quint64 TXlsWorkbook::kMaxCells = XlsReaderProtocol::kMaxCells;
const qint64 TXlsWorkbook::kMaxFileBytes = XlsReaderProtocol::kMaxFileBytes;

TXlsWorkbook::TXlsWorkbook(const QString& fileName)
{
    Read(fileName);
    if (!m_open && m_problem.isEmpty())
        m_problem = kNotAWorkbook;
}

QString TXlsWorkbook::ReaderProgram()
{
    if (!readerOverride.isEmpty())
        return readerOverride;
    return QCoreApplication::applicationDirPath() + u'/' + kReaderName;
}

void TXlsWorkbook::SetReaderProgram(const QString& path)
{
    readerOverride = path;
}

int TXlsWorkbook::ReadWait()
{
    return readWait;
}

void TXlsWorkbook::SetReadWait(int ms)
{
    readWait = ms;
}

QList<QVariantList> TXlsWorkbook::Rows(const QString& sheetName) const
{
    const qsizetype index = m_names.indexOf(sheetName);
    return index < 0 ? QList<QVariantList>() : m_sheets.value(index);
}

void TXlsWorkbook::Read(const QString& fileName)
{
    // A pipe or device would never end: only regular files are given to the reader.
    if (!QFileInfo(fileName).isFile())
        return;
    const QString reader = ReaderProgram();
    if (!QFileInfo(reader).isExecutable()) {
        m_problem = QStringLiteral("找不到Excel读取程序%1，请与开发商联系！").arg(kReaderName);
        return;
    }
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(reader, {fileName}, QIODevice::ReadOnly);
    if (!process.waitForStarted(ReadWait())) {
        m_problem = QStringLiteral("无法启动Excel读取程序%1，请与开发商联系！").arg(kReaderName);
        return;
    }
    QByteArray answer;
    QString stopped;
    for (;;) {
        answer += process.readAllStandardOutput();
        if (answer.size() > XlsReaderProtocol::kMaxAnswerBytes) {
            stopped = QStringLiteral("该Excel文件的内容超过%1 MB，不予读取。")
                          .arg(XlsReaderProtocol::kMaxAnswerBytes / (1024 * 1024));
            break;
        }
        if (process.state() == QProcess::NotRunning)
            break;
        const qint64 left = ReadWait() - clock.elapsed();
        if (left <= 0) {
            stopped = Damaged(QStringLiteral("超过了%1秒").arg(ReadWait() / 1000.0));
            break;
        }
        process.waitForReadyRead(int(qMin<qint64>(left, 200)));
    }
    if (!stopped.isEmpty()) {
        process.kill();
        process.waitForFinished(5000);
        m_problem = stopped;
        return;
    }
    answer += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_problem = Damaged(QStringLiteral("读取程序异常终止"));
        return;
    }
    Parse(answer);
}

void TXlsWorkbook::Parse(const QByteArray& bytes)
{
    Answer in(bytes);
    const QString damaged = Damaged(QStringLiteral("读取程序的回答不完整"));
    if (in.Get<quint32>() != XlsReaderProtocol::kMagic) {
        m_problem = damaged;
        return;
    }
    const qint32 status = in.Get<qint32>();
    if (status == XlsReaderProtocol::kRefused) {
        m_problem = in.Text();
        if (!in.Good() || m_problem.isEmpty())
            m_problem = damaged;
        return;
    }
    const qint64 sheetCount = status == XlsReaderProtocol::kRead ? in.Count(4) : -1;
    for (qint64 i = 0; i < sheetCount && in.Good(); ++i)
        m_names << in.Text();
    // A reader never sends more cells (nor rows) than a workbook may declare; each costs this
    // process far more than its bytes in the answer.
    qint64 cells = 0;
    qint64 rowsTaken = 0;
    const auto tooMany = [this](qint64& taken, qint64 more) {
        taken += qMax<qint64>(more, 0);
        if (taken <= qint64(kMaxCells))
            return false;
        m_problem = Damaged(QStringLiteral("读取程序的回答超过了%1个单元格").arg(kMaxCells));
        m_names.clear();
        m_sheets.clear();
        return true;
    };
    for (qint64 i = 0; i < sheetCount && in.Good(); ++i) {
        QList<QVariantList> rows;
        const qint64 rowCount = in.Count(4);
        if (tooMany(rowsTaken, rowCount))
            return;
        rows.reserve(qMax<qint64>(rowCount, 0));
        for (qint64 r = 0; r < rowCount && in.Good(); ++r) {
            QVariantList row;
            const qint64 cellCount = in.Count(1);
            if (tooMany(cells, cellCount))
                return;
            row.reserve(qMax<qint64>(cellCount, 0));
            for (qint64 c = 0; c < cellCount && in.Good(); ++c)
                row << in.Cell();
            if (cellCount < 0)
                break;
            rows << row;
        }
        if (rowCount < 0)
            break;
        m_sheets << rows;
    }
    if (sheetCount < 0 || !in.Good() || !in.AtEnd() || m_sheets.size() != m_names.size()) {
        m_names.clear();
        m_sheets.clear();
        m_problem = damaged;
        return;
    }
    m_open = true;
}
