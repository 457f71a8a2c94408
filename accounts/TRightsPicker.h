#pragma once

#include "accounts_export.h"

#include <QGroupBox>
#include <QList>
#include <QString>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// The rights picker of the operator and role dialogs: the groups of the rights catalogue,
// the rights of the group shown with their ticks, "全选(&A)" and "全不选(&C)". The ticks of
// every right of the system flag are kept aside, so ticks made in one group survive
// switching to another.
class ACCOUNTS_EXPORT TRightsPicker : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRightsPicker(QWidget* parent = nullptr);

    // Reads the groups and the rights of the system flag; database errors pass to the caller.
    void Load(const QString& softFlag);
    // Ticks exactly these rights (SN_QX) and shows the first group.
    void SetTicked(const QList<int>& rights);
    QList<int> Ticked() const;
    void ShowGroup(const QString& group);

private:
    struct Right
    {
        int sn = 0;
        QString name;
        QString group;
        bool ticked = false;
    };

    void CopyShownTicks();
    void TickShown(bool ticked);

    QList<Right> m_rights;
    QString m_group;
    QListWidget* m_groups;
    QListWidget* m_shown;
    QPushButton* m_all;
    QPushButton* m_none;
};
