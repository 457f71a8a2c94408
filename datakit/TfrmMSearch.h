#pragma once

#include "TMSearchCondition.h"
#include "TZqForm.h"
#include "datakit_export.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class TZqSearch;

// The multi-condition search ("多从查询"): up to five conditions on the fields of a subject
// of Sys/MainSearch.ini, joined by "同时" (and) or "或者" (or), run through a TZqSearch.
class DATAKIT_EXPORT TfrmMSearch : public TZqForm
{
    Q_OBJECT
public:
    static constexpr int kRows = 5;

    TfrmMSearch(const QString& subject, TZqSearch* search, QWidget* parent = nullptr);
    ~TfrmMSearch() override;

    // The rows as they stand.
    QList<TMSearchRow> Rows() const;
    // "确定": builds and runs the search; the dialog stays open after a message.
    void Search();

private:
    void FieldChanged(int row);
    TSearchField FieldOf(int row) const;

    QString m_subject;
    QPointer<TZqSearch> m_search;
    TSearchDefinitions m_definitions;
    QList<TSearchField> m_subjectFields; // in the order of the field lists
    QComboBox* m_fields[kRows];
    QComboBox* m_comparisons[kRows];
    QLineEdit* m_values[kRows];
    QComboBox* m_connectors[kRows] = {};
    QComboBox* m_jsk;
};
