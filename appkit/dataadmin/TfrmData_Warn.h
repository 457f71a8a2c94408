#pragma once

#include "appdataadmin_export.h"

#include "TZqForm.h"

class DataSet;
class DataSetModel;
class QCheckBox;
class QLabel;
class TEh_DbgFmt;
class TZqDBGrid;
class TZqPuFlag;
class TmxOutlookBarPro;

// Lists the rows of the installation's reminders (named queries of Sys/DbTips.ini), chosen
// on an outlook bar.
class APPDATAADMIN_EXPORT TfrmData_Warn : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmData_Warn(QWidget* parent = nullptr);

    // Opens reminder `name` into the list, its rows read beside the window: the title, the
    // layout and the count follow once the first rows are there. A reminder without a
    // statement changes nothing.
    void OpenReminder(const QString& name);
    QString CurrentReminder() const;

    static QString DbTipsFile();

private:
    void OpenStartReminder();
    void ListOpened();
    void PrintList();

    TmxOutlookBarPro* m_bar;
    QLabel* m_title;
    QLabel* m_count;
    DataSet* m_list;
    DataSetModel* m_model;
    TZqDBGrid* m_grid;
    TEh_DbgFmt* m_fmt;
    QCheckBox* m_showAtStart;
    TZqPuFlag* m_flags;
    // The reminder being opened, until its first rows are there.
    QString m_opening;
};

// Shows the reminder window modally.
APPDATAADMIN_EXPORT void RunKcWarnData();
