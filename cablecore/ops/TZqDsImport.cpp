#include "TZqDsImport.h"

#include "CableDb.h"
#include "DateFormats.h"
#include "TAmountCheck.h"
#include "TCableStates.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TRefusal.h"
#include "TextCodec.h"

#include <QFile>
#include <QSqlQuery>
#include <QStringList>

namespace {

const QString kWord = QStringLiteral("收取维护费");
const QString kWay = QStringLiteral("代收预转");
const QString kImportedBefore = QStringLiteral("已导入过这些代收记录！");
const QString kColumns = QStringLiteral("用户编号、用户名称、收费金额、收费日期");
constexpr int kFields = 4;
constexpr qsizetype kProgressStep = 500;

// Reports every kProgressStep rows and at the end; false when the caller cancels.
bool Tick(const TZqDsImport::Progress& progress, qsizetype done, qsizetype total)
{
    return !progress || (done % kProgressStep != 0 && done != total) || progress(done, total);
}

QString Decode(const QByteArray& bytes)
{
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    return TextCodec::IsValidUtf8(text) ? QString::fromUtf8(text) : TextCodec::FromGb18030(text);
}

bool Binary(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return true;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\r' && u != '\n')
            return true;
    }
    return false;
}

} // namespace

const QString TZqDsImport::kCancelled = QStringLiteral("已取消导入，没有保存任何代收记录。");

bool TZqDsImport::ReadFile(const QString& fileName, QList<Row>* rows, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("不能打开导入文件：") + file.errorString();
        return false;
    }
    return ReadText(file.readAll(), rows, error);
}

bool TZqDsImport::ReadText(const QByteArray& bytes, QList<Row>* rows, QString* error)
{
    rows->clear();
    if (Binary(bytes)) {
        *error = QStringLiteral("导入文件不是代收费用的文本文件！");
        return false;
    }
    const QStringList lines = Decode(bytes).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || (rows->isEmpty() && line.startsWith(QStringLiteral("用户编号"))))
            continue;
        const QStringList fields = line.split(line.contains(u'\t') ? QChar(u'\t') : QChar(u','));
        if (fields.size() != kFields) {
            rows->clear();
            *error = QStringLiteral("导入文件第%1行的列不对：每行应为%2四列，以制表符或逗号分隔。")
                         .arg(i + 1)
                         .arg(kColumns);
            return false;
        }
        Row row;
        row.line = i + 1;
        row.yhNo = fields.at(0).trimmed();
        row.yhName = fields.at(1).trimmed();
        row.amountText = fields.at(2).trimmed();
        row.dateText = fields.at(3).trimmed();
        rows->append(row);
    }
    if (rows->isEmpty()) {
        *error = QStringLiteral("导入文件没有任何代收记录！");
        return false;
    }
    return true;
}

bool TZqDsImport::Check(QList<Row>& rows, const QDate& today, const Progress& progress)
{
    TDBAction& db = CableDb();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!Tick(progress, i, rows.size()))
            return false;
        Row& row = rows[i];
        QStringList faults;
        row.userId = 0;
        row.yhlb.clear();
        const auto user =
            db.Query(QStringLiteral("select YHGL_ID, YH_NAME, YHLB, STATE from DEZU_YW_YHGL where YH_NO=?"),
                     {row.yhNo});
        if (!user->next()) {
            faults << QStringLiteral("不存在该用户编号");
        } else {
            row.userId = user->value(0).toLongLong();
            row.yhlb = user->value(2).toString();
            if (static_cast<TYwActionType_User>(user->value(3).toInt()) != TYwActionType_User::YX)
                faults << QStringLiteral("用户不是正常状态");
            if (user->value(1).toString().trimmed() != row.yhName)
                faults << QStringLiteral("用户名称与档案不符");
        }
        row.amount = Money();
        const QString amountFault = TAmountCheck::Fault(row.amountText, QStringLiteral("收费金额"),
                                                        TAmountCheck::Sign::Positive, &row.amount);
        if (!amountFault.isEmpty())
            faults << amountFault;
        row.date = DateFormats::ParseDate(row.dateText);
        if (!row.date.isValid() || row.date > today)
            faults << QStringLiteral("收费日期不对");
        row.fault = faults.join(QStringLiteral("；"));
    }
    return Tick(progress, rows.size(), rows.size());
}

bool TZqDsImport::AllImportedBefore(const QList<Row>& rows)
{
    TDBAction& db = CableDb();
    bool any = false;
    for (const Row& row : rows) {
        if (!row.Good())
            continue;
        any = true;
        const QVariant found = db.Scalar(
            QStringLiteral("select count(*) from DEZU_YW_SFRECORD where YHID_SFRECORD=? and SF_DATE=? and "
                           "SFFS=? and Yw_Type=? and round(SFJE*100,0)=?"),
            {row.userId, DateFormats::DateText(row.date), kWay, kWord, row.amount.Fen()});
        if (found.toLongLong() == 0)
            return false;
    }
    return any;
}

TZqDsImport::Outcome TZqDsImport::Save(QList<Row>& rows, const QString& clerk, bool again,
                                       const Progress& progress)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    // The register may have changed since the rows were shown. The check is half the work and
    // the writing the other half.
    const qsizetype total = 2 * rows.size();
    const Progress checking =
        progress ? Progress([&](qsizetype done, qsizetype) { return progress(done, total); }) : Progress();
    if (!Check(rows, QDate::currentDate(), checking))
        throw TRefusal(kCancelled);
    if (!again && AllImportedBefore(rows))
        throw TRefusal(kImportedBefore);
    Outcome outcome;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!Tick(progress, rows.size() + i, total))
            throw TRefusal(kCancelled);
        const Row& row = rows.at(i);
        if (!row.Good()) {
            outcome.refused << row;
            continue;
        }
        const qint64 record = db.GetDialect()
                                  ->GetID(QStringLiteral("SFRECORD_ID"), QStringLiteral("DEZU_YW_SFRECORD"))
                                  .toLongLong();
        const QString date = DateFormats::DateText(row.date);
        db.Run(
            QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID,YHID_SFRECORD,SFJE,SFFS,SF_JBR,SF_DATE,"
                           "KP_FLAG,Yw_Type) values (?,?,?,?,?,?,?,?)"),
            {record, row.userId, row.amount.ToString(), kWay, clerk, date, int(TInvoicedFlag::None), kWord});
        db.Run(QStringLiteral(
                   "insert into DEZU_YW_SFJJ (SFJJ_ID,SFID_SFJJ,YHID_SFJJ,XH_SFJJ,SFXM_SFJJ,YSJE,JMJE,"
                   "YWLB,JJ_JBR,SF_FLAG) values (?,?,?,1,?,?,0,?,?,?)"),
               {db.GetTbId(QStringLiteral("DEZU_YW_SFJJ"), QStringLiteral("SFJJ_ID")).toLongLong(), record,
                row.userId, QStringLiteral("代收维护费"), row.amount.ToString(), kWord, clerk,
                int(TFeeItemFlag::Open)});
        ++outcome.imported;
    }
    if (!Tick(progress, total, total))
        throw TRefusal(kCancelled);
    transaction.Commit();
    return outcome;
}

QString TZqDsImport::Report(const Outcome& outcome)
{
    QString text = QStringLiteral("导入 %1 条代收记录。").arg(outcome.imported);
    if (outcome.refused.isEmpty())
        return text;
    text += QStringLiteral("\n%1 条没有导入：").arg(outcome.refused.size());
    for (const Row& row : outcome.refused)
        text += QStringLiteral("\n第%1行 %2：%3").arg(row.line).arg(row.yhNo, row.fault);
    return text;
}
