/*
 * A one-line search bar that reads the field captions of TableName from the search definition
 * file. It builds a parameterised statement from the typed value or dates and opens it beside the
 * window into the caller's DataSet. Init fills the field combo. FieldChanged refills the
 * comparisons and picks the value edit or the dates. ComparisonChanged shows the end date only for
 * range comparisons. DoSearch runs PreSearch and then StartSearch. The bar then waits on the data
 * set's Opened, OpenFailed and Closed signals, with m_searching marking the wait, and pressing the
 * button during the wait cancels it by closing the set.
 */
#include "TZqSearchPanel.h"

#include "DataSet.h"
#include "DateFormats.h"
#include "MessageSeam.h"
#include "TDateKeys.h"
#include "TDbError.h"
#include "TZqADOConnection.h"
#include "TfrmSearchSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <stdexcept>

namespace {

// Makes a date edit set to today, with the fixed date format and a calendar popup, at least 88
// pixels wide or as wide as its size hint if that is larger.
QDateEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QString::fromLatin1(kDateFormat));
    edit->setCalendarPopup(true);
    TDateKeys::Attach(edit);
    edit->setMinimumWidth(qMax(88, edit->sizeHint().width()));
    return edit;
}

} // namespace

TZqSearchPanel::TZqSearchPanel(QWidget* parent)
    : QFrame(parent), m_searchFile(TSearchDefinitions::DefaultFile())
{
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(26);
    setMinimumWidth(518);

    m_fieldName = new QComboBox(this);
    m_fieldName->setObjectName(QStringLiteral("CBFieldName"));
    m_fieldName->setFixedWidth(100);
    // A custom menu policy lets a right-click on the field combo pop up FieldSetMenu through the
    // handler wired below.
    m_fieldName->setContextMenuPolicy(Qt::CustomContextMenu);
    m_expression = new QComboBox(this);
    m_expression->setObjectName(QStringLiteral("CBExpresstion"));
    m_expression->setFixedWidth(80);
    m_dateStart = dateEdit(this, QStringLiteral("DateStart"));
    m_dateLabel = new QLabel(QStringLiteral("至"), this);
    m_dateLabel->setObjectName(QStringLiteral("DateLabel"));
    m_dateLabel->setFixedWidth(16);
    m_dateLabel->setAlignment(Qt::AlignCenter);
    m_dateEnd = dateEdit(this, QStringLiteral("DateEnd"));
    m_searchParam = new QLineEdit(this);
    m_searchParam->setObjectName(QStringLiteral("SearchParam"));
    m_searchParam->setFixedWidth(210);
    m_searchButton = new QToolButton(this);
    m_searchButton->setObjectName(QStringLiteral("SearchButton"));
    m_searchButton->setText(QStringLiteral("查找"));
    m_searchButton->setFixedWidth(60);
    m_searchButton->setCursor(Qt::PointingHandCursor);
    m_mistiness = new QCheckBox(QStringLiteral("模糊"), this);
    m_mistiness->setObjectName(QStringLiteral("Mistiness"));
    m_fieldSetMenu = new QMenu(this);
    m_fieldSetMenu->setObjectName(QStringLiteral("FieldSetMenu"));
    m_fieldSetMenu->addAction(QStringLiteral("查询项顺序设置"), this, &TZqSearchPanel::RunFieldOrder);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 1, 0, 1);
    layout->setSpacing(0);
    layout->addWidget(m_fieldName);
    layout->addWidget(m_expression);
    layout->addWidget(m_dateStart);
    layout->addWidget(m_dateLabel);
    layout->addWidget(m_dateEnd);
    layout->addWidget(m_searchParam);
    layout->addSpacing(2);
    layout->addWidget(m_searchButton);
    layout->addSpacing(6);
    layout->addWidget(m_mistiness);
    layout->addStretch();
    setTabOrder(m_searchParam, m_searchButton);

    connect(m_fieldName, &QComboBox::currentIndexChanged, this, &TZqSearchPanel::FieldChanged);
    connect(m_expression, &QComboBox::currentIndexChanged, this, &TZqSearchPanel::ComparisonChanged);
    connect(m_searchButton, &QToolButton::clicked, this, &TZqSearchPanel::SearchButtonClicked);
    // Enter searches directly, skipping the button's cancel toggle.
    connect(m_searchParam, &QLineEdit::returnPressed, this, &TZqSearchPanel::DoSearch);
    connect(m_fieldName, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_fieldSetMenu->popup(m_fieldName->mapToGlobal(at)); });

    // The starting view assumes a non-date field until Init and FieldChanged decide from the
    // field's type.
    m_searchParam->show();
    m_dateStart->hide();
    m_dateLabel->hide();
    m_dateEnd->hide();
}

TZqSearchPanel::~TZqSearchPanel() = default;

DataSet* TZqSearchPanel::SearchResult() const
{
    return m_searchResult.data();
}

void TZqSearchPanel::SetSearchResult(DataSet* dataset)
{
    // Setting the same set again is a no-op, so a search that is waiting is not cancelled.
    if (dataset == m_searchResult)
        return;
    // Cancelling before the switch closes a pending search on the old set rather than leaving it
    // to report later.
    CancelSearch();
    // Dropping the old set's connections keeps its later signals from ending or reporting searches
    // on the new set.
    if (m_searchResult)
        disconnect(m_searchResult, nullptr, this, nullptr);
    m_searchResult = dataset;
    if (!dataset)
        return;
    // Each handler acts only while m_searching, so the set's other opens and closes neither end a
    // search nor raise OnSearch.
    connect(dataset, &DataSet::Opened, this, [this] {
        if (!m_searching)
            return;
        SearchEnded();
        emit OnSearch();
    });
    connect(dataset, &DataSet::OpenFailed, this, [this] {
        if (!m_searching)
            return;
        SearchEnded();
        Msg::Info(QStringLiteral("查询条件错误!"), QStringLiteral("查询"), this);
    });
    connect(dataset, &DataSet::Closed, this, [this] {
        // A close while the set is still opening is treated as part of that open. Any other close
        // during the wait ends the search without OnSearch.
        if (m_searching && !m_searchResult->Opening())
            SearchEnded();
    });
}

void TZqSearchPanel::Init()
{
    const TSearchDefinitions definitions = Definitions();
    // When non-empty, the substitute section is the one RunFieldOrder edits.
    m_substitute = definitions.Substitute(m_tableName);
    // A bar made ready for a list starts empty: a value typed for an earlier search would read
    // as the search of a list that is not its result.
    m_searchParam->clear();
    m_dateStart->setDate(QDate::currentDate());
    m_dateEnd->setDate(QDate::currentDate());
    // The blocker stops each added item from calling FieldChanged, which then runs once
    // explicitly.
    const QSignalBlocker block(m_fieldName);
    m_fieldName->clear();
    m_fieldName->addItems(definitions.Captions(m_tableName));
    m_fieldName->setCurrentIndex(m_fieldName->count() > 0 ? 0 : -1);
    FieldChanged();
}

TSearchField TZqSearchPanel::CurrentField() const
{
    return Definitions().Field(m_tableName, m_fieldName->currentText());
}

void TZqSearchPanel::FieldChanged()
{
    const TSearchField field = CurrentField();
    {
        const QSignalBlocker block(m_expression);
        m_expression->clear();
        m_expression->addItems(TSearchDefinitions::Comparisons(field.type));
        m_expression->setCurrentIndex(0);
    }
    // The value edit's visibility doubles as the date-field flag that ComparisonChanged reads
    // back, so it must be set before that call.
    m_searchParam->setVisible(!field.IsDate());
    ComparisonChanged();
}

void TZqSearchPanel::ComparisonChanged()
{
    // isHidden is true only after an explicit hide, so this holds even while the panel itself is
    // not shown.
    const bool date = m_searchParam->isHidden();
    const bool range = TSearchDefinitions::IsRange(m_expression->currentText());
    m_dateStart->setVisible(date);
    m_dateLabel->setVisible(date && range);
    m_dateEnd->setVisible(date && range);
}

SqlStatement TZqSearchPanel::PreSearch()
{
    const TSearchDefinitions definitions = Definitions();
    TSearchInput input;
    input.comparison = m_expression->currentText();
    input.value = m_searchParam->text();
    input.fuzzy = m_mistiness->isChecked();
    input.dateStart = m_dateStart->date();
    input.dateEnd = m_dateEnd->date();
    const QString table = definitions.Table(m_tableName);
    const TSearchField field = CurrentField();
    // When a whole list is set, a blank value on a non-date field returns that statement
    // unchanged. For example, clearing the text after a narrowed search brings back all rows.
    if (!m_wholeList.Text.isEmpty() && !field.IsDate() && input.value.trimmed().isEmpty())
        return m_wholeList;
    // Whether the column holds text on SQLite is passed to Build along with the other inputs.
    input.prefixRange = HoldsText(table, field.column);
    const TSearchBuild build = TSearchDefinitions::Build(table, field, input);
    if (!build.HasStatement()) {
        Msg::Info(build.message, build.caption, this);
        // An empty statement tells DoSearch not to start a search.
        return {};
    }
    return build.statement;
}

bool TZqSearchPanel::HoldsText(const QString& table, const QString& column)
{
    TZqADOConnection* connection = GConnection()->GetConnection();
    // The table name must be a plain identifier before it is used to read the columns; without a
    // connection or a column the answer is false.
    if (!connection || column.isEmpty() || !TZqADOConnection::IsPlainIdentifier(table))
        return false;
    // TDbError from the engine query is caught and gives false.
    try {
        // Only the embedded SQLite engine is checked; every other engine gives false.
        if (connection->CurrentEngine() != TZqADOConnection::SQLite)
            return false;
        // Column names are matched case-insensitively and the first match decides; a table without
        // the column gives false.
        for (const TColumnInfo& info : connection->TableColumns(table)) {
            if (info.name.compare(column, Qt::CaseInsensitive) != 0)
                continue;
            // The engine's rule for a column of text.
            const QString type = info.declaredType.toUpper();
            // VARCHAR(20) contains CHAR and gives true; INTEGER gives false.
            return type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")) ||
                   type.contains(QLatin1String("CLOB"));
        }
    } catch (const TDbError&) {
    }
    return false;
}

bool TZqSearchPanel::ExecuteSearch(const SqlStatement& statement)
{
    // This path runs synchronously through the global connection and touches neither m_searching
    // nor OnSearch.
    if (!m_searchResult)
        throw std::logic_error("没有指定要返回的数据集。请先指定SearchResult属性。");
    try {
        GConnection()->SelectDataSet(statement.Text, statement.Params, m_searchResult);
        return true;
    } catch (const std::exception&) {
        Msg::Info(QStringLiteral("查询条件错误!"), QStringLiteral("查询"), this);
        return false;
    }
}

bool TZqSearchPanel::StartSearch(const SqlStatement& statement)
{
    if (!m_searchResult)
        throw std::logic_error("没有指定要返回的数据集。请先指定SearchResult属性。");
    // A search that is still waiting is closed before the new one starts.
    CancelSearch();
    try {
        m_searchResult->SetConnection(GConnection()->GetConnection());
        m_searchResult->SetSQL(statement.Text, statement.Params);
        // m_searching is set before OpenBeside so that Opened or OpenFailed, if they fire during
        // the call, see the search as pending.
        m_searching = true;
        m_searchButton->setText(QStringLiteral("取消"));
        m_searchResult->OpenBeside();
    } catch (const std::exception&) {
        // SearchEnded resets the flag and the button text, whether or not the flag had been set
        // yet.
        SearchEnded();
        Msg::Info(QStringLiteral("查询条件错误!"), QStringLiteral("查询"), this);
        return false;
    }
    // Where nothing is read beside the window the rows are there already.
    if (m_searching && !m_searchResult->Opening() && m_searchResult->Active()) {
        SearchEnded();
        emit OnSearch();
    }
    return true;
}

void TZqSearchPanel::SearchEnded()
{
    m_searching = false;
    m_searchButton->setText(QStringLiteral("查找"));
}

void TZqSearchPanel::CancelSearch()
{
    if (!m_searching)
        return;
    SearchEnded();
    // Closing empties the list. The Closed handler then finds m_searching already false and does
    // nothing.
    if (m_searchResult)
        m_searchResult->Close();
}

void TZqSearchPanel::SearchButtonClicked()
{
    // The button toggles: it cancels during a wait and searches otherwise.
    if (m_searching)
        CancelSearch();
    else
        DoSearch();
}

void TZqSearchPanel::DoSearch()
{
    // Exceptions from PreSearch or StartSearch, including the logic_error for a missing
    // SearchResult, become an error message.
    try {
        const SqlStatement statement = PreSearch();
        if (!statement.Text.isEmpty())
            StartSearch(statement);
    } catch (const std::exception& e) {
        Msg::Error(QString::fromUtf8(e.what()), QStringLiteral("查询"), this);
    }
}

void TZqSearchPanel::ShowWholeList()
{
    if (m_wholeList.Text.isEmpty())
        return;
    try {
        StartSearch(m_wholeList);
    } catch (const std::exception& e) {
        Msg::Error(QString::fromUtf8(e.what()), QStringLiteral("查询"), this);
    }
}

void TZqSearchPanel::RunFieldOrder()
{
    // The dialog reorders the field combo for the substitute section, or for TableName when there
    // is none. FieldChanged then refreshes the comparisons and the visible inputs for whichever
    // field is current.
    TfrmSearchSet::RunSearchSet(m_substitute.isEmpty() ? m_tableName : m_substitute, m_fieldName);
    FieldChanged();
}
