#pragma once

#include "TSearchCondition.h"

#include <QDialog>
#include <QList>
#include <QPair>

class QComboBox;
class QLabel;
class QLineEdit;

// The extra-condition dialog of the statistics module: up to five rows of field, comparison
// and value, joined by "同时" (and) or "或者" (or). Every typed value travels as a bound
// parameter.
class TfrmMultiSearch : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMultiSearch(const QString& report, QWidget* parent = nullptr);
    ~TfrmMultiSearch() override;

    // One filled row: the field's column expression and type, the comparison, the typed value
    // and (rows 2 to 5) the join.
    struct Row
    {
        QString column;
        QString type;
        QString comparison;
        QString value;
        QString join;
    };
    // The condition of the rows; error is set when a value cannot be read for its type.
    static TSearchCondition BuildCondition(const QList<Row>& rows, QString* error);
    static QStringList Comparisons(const QString& type);

    TSearchCondition Result() const { return m_result; }

private:
    void FillComparisons(int row);
    void Accept();

    QString m_report;
    QList<QPair<QString, QString>> m_fields; // label, "column$type"
    QLabel* m_lbTips;
    QComboBox* m_jsk;
    QList<QComboBox*> m_cdition;
    QList<QComboBox*> m_exp;
    QList<QLineEdit*> m_input;
    QList<QComboBox*> m_andor; // rows 2 to 5; index 0 is null
    TSearchCondition m_result;
};

// Shows the dialog for the report and returns its condition; empty when cancelled.
TSearchCondition MSearch(const QString& report);
