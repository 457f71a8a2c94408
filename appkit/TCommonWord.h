#pragma once

#include "TZqForm.h"
#include "appkit_export.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "DataSet.h"
class QListWidget;

// The phrase service: picks predefined phrases of a category into a memo, and opens the
// phrase manager.
class APPKIT_EXPORT TCommonWord : public QObject
{
    Q_OBJECT
public:
    explicit TCommonWord(QObject* owner = nullptr);
    ~TCommonWord() override;

    // Kept for callers that hand a query over; the operations do not use it.
    DataSet* AdoQr() const { return m_adoQr; }
    void SetAdoQr(DataSet* query) { m_adoQr = query; }

    // The checked phrases of the category, each followed by "\r\n", in list order; empty when
    // the category has no phrase or the picker was cancelled.
    QString SelectCommonWord(const QString& type);
    // Shows the phrase manager.
    void ManageTool();

    // The phrases of a category in their order.
    static QStringList Phrases(const QString& type);
    // Joins picked phrases as SelectCommonWord returns them.
    static QString JoinPicked(const QStringList& phrases);

private:
    QPointer<DataSet> m_adoQr;
};

// Shows the phrase manager modally.
APPKIT_EXPORT void RunManageTool();

// The phrase picker: a check list of the category's phrases.
class APPKIT_EXPORT TfrmCommonWord_Select : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmCommonWord_Select(const QString& type, QWidget* parent = nullptr);
    ~TfrmCommonWord_Select() override;

    QListWidget* List() const { return m_list; }
    // "选中(&Y)": closes when the category has phrases.
    void Choose();
    // "取消(&C)": nothing is returned.
    void Cancel();
    // The checked phrases as SelectCommonWord returns them.
    QString Result() const;

private:
    QListWidget* m_list;
    bool m_cancelled = false;
};
