#pragma once

#include "SqlStatement.h"
#include "TSearchDefinitions.h"
#include "datakit_export.h"

#include <QFrame>
#include <QPointer>

class DataSet;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

// The one-line search bar above a list: field, comparison, value (or dates), "查找" and
// "模糊". The fields come from Config/Search.ini under TableName; a search runs its
// statement, with the typed values bound as parameters, into SearchResult.
class DATAKIT_EXPORT TZqSearchPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TZqSearchPanel(QWidget* parent = nullptr);
    ~TZqSearchPanel() override;

    QString TableName() const { return m_tableName; }
    void SetTableName(const QString& name) { m_tableName = name; }
    QComboBox* CBFieldName() const { return m_fieldName; }
    QComboBox* CBExpresstion() const { return m_expression; }
    QLineEdit* SearchParam() const { return m_searchParam; }
    QDateEdit* DateStart() const { return m_dateStart; }
    QDateEdit* DateEnd() const { return m_dateEnd; }
    QLabel* DateLabel() const { return m_dateLabel; }
    QToolButton* SearchButton() const { return m_searchButton; }
    QCheckBox* Mistiness() const { return m_mistiness; }
    QMenu* FieldSetMenu() const { return m_fieldSetMenu; }

    DataSet* SearchResult() const;
    void SetSearchResult(DataSet* dataset);

    // Reads the field list of TableName and empties the value and dates; call it again after
    // TableName changes.
    void Init();
    // The statement of the whole list the bar narrows. With one, a search without a value
    // shows the whole list again instead of asking for a value.
    void SetWholeList(const SqlStatement& statement) { m_wholeList = statement; }
    SqlStatement WholeList() const { return m_wholeList; }
    // Runs the whole list into SearchResult (then OnSearch); nothing without one.
    void ShowWholeList();
    // The statement for the current inputs; empty (after a message) when there is nothing to
    // search.
    SqlStatement PreSearch();
    // Runs the statement into SearchResult; false after the message "查询条件错误!".
    // Raises std::logic_error when SearchResult is not set.
    bool ExecuteSearch(const SqlStatement& statement);
    // Runs the statement into SearchResult beside the window: the rows show as they come and
    // OnSearch follows the first of them; until then the search button reads "取消". A search
    // started before is cancelled. False (after the message "查询条件错误!") when it did not
    // start. Raises std::logic_error when SearchResult is not set.
    bool StartSearch(const SqlStatement& statement);
    // Whether a search started is still waiting for its first rows.
    bool Searching() const { return m_searching; }
    // Stops the search waiting for its rows; the list stays empty.
    void CancelSearch();
    // Enter: PreSearch, then StartSearch (OnSearch once the rows come).
    void DoSearch();
    // The order dialog for the effective section of TableName.
    void RunFieldOrder();

signals:
    // After a successful search.
    void OnSearch();

private:
    void SearchButtonClicked();
    void SearchEnded();
    void FieldChanged();
    void ComparisonChanged();
    TSearchField CurrentField() const;
    // Whether the column of the table holds text by its declared type, on the embedded engine.
    static bool HoldsText(const QString& table, const QString& column);
    TSearchDefinitions Definitions() const { return TSearchDefinitions(m_searchFile); }

    QString m_tableName;
    QString m_substitute;
    const QString m_searchFile;
    QPointer<DataSet> m_searchResult;
    SqlStatement m_wholeList;
    bool m_searching = false;
    QComboBox* m_fieldName;
    QComboBox* m_expression;
    QLineEdit* m_searchParam;
    QDateEdit* m_dateStart;
    QDateEdit* m_dateEnd;
    QLabel* m_dateLabel;
    QToolButton* m_searchButton;
    QCheckBox* m_mistiness;
    QMenu* m_fieldSetMenu;
};
