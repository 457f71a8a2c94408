#pragma once

#include "Money.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The writes and checks of the fee-standard module that are not a dialog's own.
class TFeeStandards
{
public:
    TFeeStandards() = delete;

    // The business words the program collects fees under; the fee frame finds its standards
    // by them.
    static const QStringList& ProgramWords();

    // An amount typed as yuan: none for text that is no amount or is negative.
    static std::optional<Money> ParseAmount(const QString& text);
    static QString AmountMessage(const QString& caption);

    // Gives every category in use the item's standard for the business type. The item's
    // standards of the categories in use are replaced in one transaction, so a failure keeps
    // the old ones; standards of categories no longer in use stay. Errors pass to the caller.
    static void AddBzToAllYhlb(qint64 ywlbId, qint64 sfbzId, Money amount, bool byFormula,
                               const QString& formula);

    // Why the business type may not be deleted (empty when it may): one of the program's
    // words, or referred to by standards or fee records.
    static QString WhyNotDeleteYwlb(qint64 ywlbId);
    // Why the business type may not be renamed from `oldName` to `newName` (empty when it
    // may): the program's words and words on fee records keep their name.
    static QString WhyNotRenameYwlb(const QString& oldName, const QString& newName);
    // Why the fee item may not be deleted: standards or fee items refer to it.
    static QString WhyNotDeleteSfbz(qint64 sfbzId);
};
