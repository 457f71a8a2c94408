#pragma once

#include "DataSet.h"
#include "SqlStatement.h"
#include "TSearchDefinitions.h"
#include "datakit_export.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

// A search query over a file of search definitions (Sys/MainSearch.ini unless ParamFileName
// names another), driven by controls of the caller's form: subject, field, comparison, value or
// dates. It runs the statement of a search into ResultObject (or its own data set) and offers
// the multi-condition search dialog.
//
//     search.SetVCLTargetDBName(cbSubject); search.SetVCLCondition(cbField); ...
//     search.Init();                      // fills the field and comparison combos
//     search.ExcuteSearch(fuzzy);         // from the form's search button
class DATAKIT_EXPORT TZqSearch : public QObject
{
    Q_OBJECT
public:
    explicit TZqSearch(QObject* owner = nullptr);
    ~TZqSearch() override;

    QString ParamFileName() const { return m_paramFileName; }
    void SetParamFileName(const QString& name) { m_paramFileName = name; }
    // Receives the rows; when none is set the search's own data set does.
    DataSet* ResultObject() const { return m_result; }
    void SetResultObject(DataSet* dataset) { m_result = dataset; }
    DataSet* OwnDataSet() const { return m_own; }
    // The data set that holds the rows of the last search.
    DataSet* Target() const;
    QString DBFName() const { return m_dbfName; }
    bool IfSearch() const { return m_ifSearch; }

    // The bound controls; any of them may be left unset.
    QComboBox* VCLTargetDBName() const { return m_subject; }
    void SetVCLTargetDBName(QComboBox* combo) { m_subject = combo; }
    QComboBox* VCLCondition() const { return m_condition; }
    void SetVCLCondition(QComboBox* combo) { m_condition = combo; }
    QComboBox* VCLExpresstion() const { return m_expression; }
    void SetVCLExpresstion(QComboBox* combo) { m_expression = combo; }
    QLineEdit* VCLSearchValue() const { return m_value; }
    void SetVCLSearchValue(QLineEdit* edit) { m_value = edit; }
    QDateEdit* VCLStartDate() const { return m_startDate; }
    void SetVCLStartDate(QDateEdit* edit) { m_startDate = edit; }
    QDateEdit* VCLEndDate() const { return m_endDate; }
    void SetVCLEndDate(QDateEdit* edit) { m_endDate = edit; }
    // Held for the caller's form; the search itself does not use them.
    QComboBox* VCLUpConect() const { return m_upConnect; }
    void SetVCLUpConect(QComboBox* combo) { m_upConnect = combo; }
    QComboBox* VCLDownConect() const { return m_downConnect; }
    void SetVCLDownConect(QComboBox* combo) { m_downConnect = combo; }
    QLabel* VCLConectLabel() const { return m_connectLabel; }
    void SetVCLConectLabel(QLabel* label) { m_connectLabel = label; }

    // The calculated-fields hook: after Init, every search result that opens calls export
    // CaclFieldsFunctionName (upper-cased) of library CaclFieldsDllName as a TCaclFieldsFunc with
    // the subject and this search; the library is loaded for the call and released after it.
    QString CaclFieldsDllName() const { return m_calcDll; }
    void SetCaclFieldsDllName(const QString& name) { m_calcDll = name; }
    QString CaclFieldsFunctionName() const { return m_calcFunction; }
    void SetCaclFieldsFunctionName(const QString& name) { m_calcFunction = name; }

    // Wires the change events of the subject, field and comparison combos and the
    // calculated-fields hook, hides the label between the dates, selects the first subject (an
    // empty subject combo gets the subjects of the definition file), sets both dates to today,
    // and loads the subject's fields and the first field's comparisons.
    void Init();
    // The single-condition search from the bound controls: text fields find the values that
    // begin with the typed text, or contain it when `fuzzy` ("%" and "_" typed are wildcards);
    // numbers and dates as the comparison says. False after a message when nothing was typed or
    // the search failed.
    bool ExcuteSearch(bool fuzzy);
    bool ExcuteSearchFuzzy() { return ExcuteSearch(true); }

    // Runs the select statement into the target; false after "查询条件错误" when it fails.
    bool ExeSQL(const SqlStatement& statement);
    // Opens the multi-condition search of `subject` (Sys/MainSearch.ini); true when a search ran.
    bool ExcuteMultiSearch(const QString& subject, QWidget* parent = nullptr);

    // Sys/MainSearch.ini of the program folder.
    static QString MainSearchFile();

private:
    friend class TfrmMSearch;
    void SetDBFName(const QString& name) { m_dbfName = name; }
    void SubjectChanged();
    void ConditionChanged();
    void ExpressionChanged();
    TSearchField CurrentField() const;
    void RunCaclFields();

    QPointer<QComboBox> m_subject;
    QPointer<QComboBox> m_condition;
    QPointer<QComboBox> m_expression;
    QPointer<QLineEdit> m_value;
    QPointer<QDateEdit> m_startDate;
    QPointer<QDateEdit> m_endDate;
    QPointer<QComboBox> m_upConnect;
    QPointer<QComboBox> m_downConnect;
    QPointer<QLabel> m_connectLabel;
    QString m_calcDll;
    QString m_calcFunction;
    bool m_calcHooked = false;

    QString m_paramFileName;
    QPointer<DataSet> m_result;
    DataSet* m_own;
    QString m_dbfName;
    bool m_ifSearch = true;
};

// The export behind the calculated-fields hook.
using TCaclFieldsFunc = void (*)(const QString* subject, TZqSearch* search);

// Shows the multi-condition search of `subject` modally; true when `search` ran a search.
DATAKIT_EXPORT bool MSearch(const QString& subject, TZqSearch* search, QWidget* parent = nullptr);
