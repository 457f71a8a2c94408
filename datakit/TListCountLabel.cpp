/*
 * Writes a list's count into a label and adds a "changed" mark once the list reports a change. The
 * flag lives as a property on a helper child of the label, which is also the context of every
 * connection, so all of them end with the label.
 */
#include "TListCountLabel.h"

#include "DataSet.h"

#include <QLabel>

void TListCountLabel::Follow(QLabel& label, DataSet& list)
{
    // Whether the count shown says the list changed; kept with the label.
    auto* changed = new QObject(&label);
    changed->setProperty("changed", false);
    const auto reset = [changed] { changed->setProperty("changed", false); };
    QObject::connect(&list, &DataSet::Opened, changed, reset);
    QObject::connect(&list, &DataSet::Closed, changed, reset);
    // While the flag is set, a newly known count does not overwrite the marked text.
    QObject::connect(&list, &DataSet::CountKnown, changed, [&label, changed](int count) {
        if (!changed->property("changed").toBool())
            label.setText(QStringLiteral("共〖%1〗").arg(count));
    });
    QObject::connect(&list, &DataSet::ListChanged, changed, [&label, changed](int count) {
        changed->setProperty("changed", true);
        label.setText(QStringLiteral("共〖%1〗（已变动）").arg(count));
    });
}
