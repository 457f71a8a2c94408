#include "TMSearchCondition.h"

#include "DateFormats.h"

namespace {

const QString kSearchCaption = QStringLiteral("检索");

// The operator of a plain comparison; none for a range.
QString plainOperator(const QString& comparison)
{
    return TSearchDefinitions::IsRange(comparison) ? QString() : TSearchDefinitions::SqlOperator(comparison);
}

QString between(const QString& comparison)
{
    return u' ' + TSearchDefinitions::SqlOperator(comparison) + QStringLiteral(" ? and ?");
}

} // namespace

QString TMSearchCondition::NoConditionMessage()
{
    return QStringLiteral(
        "  您还没有输入查询条件。检索通配符：百分号“%”代表一个字符串，下横线“_”代表一个汉字 ");
}

QString TMSearchCondition::RowCondition(const TMSearchRow& row, SqlParams& params, QString& message)
{
    const QString value = row.value.trimmed();
    if (value.isEmpty())
        return {};
    const QString& column = row.field.column;
    const bool range = TSearchDefinitions::IsRange(row.comparison);
    if (row.field.IsNumber()) {
        // A range holds its bounds as "lower,upper"; without a comma both are the whole value.
        const qsizetype comma = range ? value.indexOf(u',') : -1;
        const auto lower = TSearchDefinitions::NumberValue(comma < 0 ? value : value.left(comma));
        const auto upper = TSearchDefinitions::NumberValue(comma < 0 ? value : value.mid(comma + 1));
        if (!lower || !upper) {
            message = QStringLiteral("〖") + row.field.caption + QStringLiteral("〗的检索值“") + value +
                      QStringLiteral("”不是数字，请输入数字（范围用逗号分开，如 10,20）。");
            return {};
        }
        if (range) {
            params << *lower << *upper;
            return column + between(row.comparison);
        }
        const QString op = plainOperator(row.comparison);
        if (op.isEmpty())
            return {};
        params << *lower;
        return column + u' ' + op + QStringLiteral(" ?");
    }
    if (row.field.IsDate()) {
        const qsizetype comma = value.indexOf(u',');
        const QDate first = DateFormats::ParseDate(comma < 0 ? value : value.left(comma));
        const QDate second = comma < 0 ? first : DateFormats::ParseDate(value.mid(comma + 1));
        if (!first.isValid() || !second.isValid()) {
            message = QStringLiteral("〖") + row.field.caption + QStringLiteral("〗的检索值“") + value +
                      QStringLiteral("”不是日期，请按 2024-01-31 的格式输入（范围用逗号分开）。");
            return {};
        }
        // One date goes with a plain comparison, two dates with a range; other pairs give none.
        if (comma < 0) {
            const QString op = plainOperator(row.comparison);
            if (op.isEmpty())
                return {};
            params << DateFormats::DateText(first);
            return column + u' ' + op + QStringLiteral(" ?");
        }
        if (!range)
            return {};
        params << DateFormats::DateText(first) << DateFormats::DateText(second);
        return column + between(row.comparison);
    }
    // Text: the operator's own "%" and "_" are wildcards.
    params << value + u'%';
    return column + QStringLiteral(" like ?");
}

TSearchBuild TMSearchCondition::Build(const QString& table, const QList<TMSearchRow>& rows)
{
    TSearchBuild build;
    // Rows are read from the top, as the dialog shows them: each row's connector joins it to
    // everything above it, so "A 同时 B 或者 C" means (A and B) or C and "A 或者 B 同时 C" means
    // (A or B) and C. The parentheses are written out, whatever SQL's own precedence would do.
    QString text;
    SqlParams params;
    int conditions = 0;
    for (const TMSearchRow& row : rows) {
        if (!row.value.trimmed().isEmpty() && (!TSearchDefinitions::IsTableText(table) ||
                                               !TSearchDefinitions::IsColumnName(row.field.column))) {
            build.message = QStringLiteral("  查询条件错误。检索通配符：百分号“%”代表一个字符串。 ");
            build.caption = QStringLiteral("查询");
            return build;
        }
        QString message;
        const QString condition = RowCondition(row, params, message);
        if (!message.isEmpty()) {
            build.message = message;
            build.caption = kSearchCaption;
            return build;
        }
        if (condition.isEmpty())
            continue;
        if (conditions == 0) {
            text = u'(' + condition + u')';
        } else {
            const QString joint =
                row.connector == QStringLiteral("或者") ? QStringLiteral(" or ") : QStringLiteral(" and ");
            if (conditions > 1)
                text = u'(' + text + u')';
            text += joint + u'(' + condition + u')';
        }
        ++conditions;
    }
    if (conditions == 0) {
        build.message = NoConditionMessage();
        build.caption = kSearchCaption;
        return build;
    }
    build.statement.Text = QStringLiteral("select * from ") + table + QStringLiteral(" where ") + text;
    build.statement.Params = params;
    return build;
}
