#include "TSettingChecks.h"

#include "TRefusal.h"

namespace {

const QString kLockFlag = QStringLiteral("程序自动挂起时间(分钟)");
const QString kOptionGroup = QStringLiteral("选项参数设置");
constexpr int kValueLength = 50;

} // namespace

void TSettingChecks::CheckFlagValue(const QString& group, const QString& flag, const QString& value)
{
    const QString text = value.trimmed();
    if (flag.trimmed().compare(kLockFlag, Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const int minutes = text.toInt(&ok);
        if (!ok || minutes < 0 || minutes > kLongestLockMinutes)
            throw TRefusal(QStringLiteral("对不起，〖%1〗必须是0到%2之间的整数（0表示不自动挂起）！")
                               .arg(flag.trimmed())
                               .arg(kLongestLockMinutes));
    } else if (group.trimmed() == kOptionGroup && text != QStringLiteral("1") &&
               text != QStringLiteral("0")) {
        throw TRefusal(QStringLiteral("对不起，〖%1〗的值只能是1（是）或0（否）！").arg(flag.trimmed()));
    }
    if (value.size() > kValueLength)
        throw TRefusal(
            QStringLiteral("对不起，〖%1〗的值不能超过%2个字符！").arg(flag.trimmed()).arg(kValueLength));
}

void TSettingChecks::CheckDateFormat(const QString& pattern)
{
    const QString text = pattern.trimmed().toLower();
    const QString refusal = QStringLiteral("对不起，日期格式只能由年yyyy或yy、月mm、日dd组成！");
    if (text.isEmpty())
        throw TRefusal(refusal);
    bool hasPiece = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'-' || c == u'/' || c == u'.' || c == u'_') {
            ++i;
            continue;
        }
        qsizetype n = 0;
        while (i + n < text.size() && text[i + n] == c)
            ++n;
        const bool piece = (c == u'y' && (n == 2 || n == 4)) || ((c == u'm' || c == u'd') && n == 2);
        if (!piece)
            throw TRefusal(refusal);
        hasPiece = true;
        i += n;
    }
    if (!hasPiece)
        throw TRefusal(refusal);
}
