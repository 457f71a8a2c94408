/*
 * Runs single-condition searches built from the caller's combos and edits, and opens the
 * multi-condition dialog. After Init, changing the subject refills the fields, changing the field
 * refills the comparisons, and changing the comparison switches between the value edit and the
 * date edits. Each step reads the definition file again through TSearchDefinitions. ExcuteSearch
 * gathers a TSearchInput, lets TSearchDefinitions::Build make the statement, and hands it to
 * ExeSQL, which opens it in Target and then runs the optional calculated-fields export. Bound
 * widgets are held by QPointer, so any of them may be absent or destroyed.
 */
#include "TZqSearch.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "OutsideLibrary.h"
#include "TIniFile.h"
#include "TSearchDefinitions.h"
#include "TUtils.h"
#include "TZqADOConnection.h"
#include "TfrmMSearch.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>

// m_own is parented to the search, so it lives as long as the search. Target falls back to it when
// no result set was given or the given one was destroyed, which makes the QPointer null.
TZqSearch::TZqSearch(QObject* owner)
    : QObject(owner), m_paramFileName(MainSearchFile()), m_own(new DataSet(this))
{}

TZqSearch::~TZqSearch() = default;

QString TZqSearch::MainSearchFile()
{
    return TUtils::ResolvePath(QStringLiteral("Sys/MainSearch.ini"));
}

DataSet* TZqSearch::Target() const
{
    return m_result ? m_result.data() : m_own;
}

void TZqSearch::Init()
{
    // Disconnecting first lets Init be called again without doubling the handlers on the same
    // combos.
    for (QComboBox* combo : {m_subject.data(), m_condition.data(), m_expression.data()}) {
        if (combo)
            disconnect(combo, nullptr, this, nullptr);
    }
    if (m_subject)
        connect(m_subject, &QComboBox::currentIndexChanged, this, &TZqSearch::SubjectChanged);
    if (m_condition)
        connect(m_condition, &QComboBox::currentIndexChanged, this, &TZqSearch::ConditionChanged);
    if (m_expression)
        connect(m_expression, &QComboBox::currentIndexChanged, this, &TZqSearch::ExpressionChanged);
    // The hook is enabled only here, so RunCaclFields does nothing for searches made before the
    // first Init.
    m_calcHooked = true;
    if (m_connectLabel)
        m_connectLabel->hide();
    for (QDateEdit* date : {m_startDate.data(), m_endDate.data()}) {
        if (date)
            date->setDate(QDate::currentDate());
    }
    if (m_subject) {
        // Signals are blocked while filling so that SubjectChanged runs once, at the end, rather
        // than on each added item. A combo that already has items keeps them.
        const QSignalBlocker block(m_subject);
        if (m_subject->count() == 0) {
            // Only the section's keys become subject captions; the table of a subject is looked up
            // later through Table(subject).
            for (const auto& [subject, table] :
                 TIniFile(m_paramFileName).ReadSectionValues(QStringLiteral("数据库定义")))
                m_subject->addItem(subject);
        }
        m_subject->setCurrentIndex(m_subject->count() > 0 ? 0 : -1);
    }
    SubjectChanged();
}

namespace {

// The combo's items replaced, the first selected, without a change event.
void refill(QComboBox* combo, const QStringList& items)
{
    if (!combo)
        return;
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

} // namespace

void TZqSearch::SubjectChanged()
{
    // refill blocks signals, so the chain SubjectChanged, ConditionChanged, ExpressionChanged is
    // called explicitly. Without a subject combo the field list is emptied.
    refill(m_condition, m_subject ? TSearchDefinitions(m_paramFileName).Captions(m_subject->currentText())
                                  : QStringList());
    ConditionChanged();
}

void TZqSearch::ConditionChanged()
{
    refill(m_expression, TSearchDefinitions::Comparisons(CurrentField().type));
    ExpressionChanged();
}

TSearchField TZqSearch::CurrentField() const
{
    return TSearchDefinitions(m_paramFileName)
        .Field(m_subject ? m_subject->currentText() : QString(),
               m_condition ? m_condition->currentText() : QString());
}

void TZqSearch::ExpressionChanged()
{
    const TSearchField field = CurrentField();
    // For a date field with a range comparison, the value edit hides and both dates and the label
    // show. For a text field only the value edit shows.
    const bool range = m_expression && TSearchDefinitions::IsRange(m_expression->currentText());
    if (m_value)
        m_value->setVisible(!field.IsDate());
    if (m_startDate)
        m_startDate->setVisible(field.IsDate());
    if (m_endDate)
        m_endDate->setVisible(field.IsDate() && range);
    if (m_connectLabel)
        m_connectLabel->setVisible(field.IsDate() && range);
}

bool TZqSearch::ExcuteSearch(bool fuzzy)
{
    const TSearchDefinitions definitions(m_paramFileName);
    const QString subject = m_subject ? m_subject->currentText() : QString();
    const TSearchField field = CurrentField();
    TSearchInput input;
    input.comparison = m_expression ? m_expression->currentText() : QString();
    input.value = m_value ? m_value->text() : QString();
    input.fuzzy = fuzzy;
    // A missing start edit means today, and a missing end edit makes the end equal the start.
    input.dateStart = m_startDate ? m_startDate->date() : QDate::currentDate();
    input.dateEnd = m_endDate ? m_endDate->date() : input.dateStart;
    // Date fields never need a typed value.
    if (!field.IsDate() && input.value.trimmed().isEmpty()) {
        Msg::Info(QStringLiteral(
                      "  您还没有输入检索条件。检索通配符：百分号“%”代表一个字符串，下横线“_”代表一个汉字 "),
                  QStringLiteral("检索"));
        return false;
    }
    TSearchBuild build = TSearchDefinitions::Build(definitions.Table(subject), field, input);
    if (!build.HasStatement()) {
        Msg::Info(build.message, build.caption);
        return false;
    }
    // For text fields the built statement is replaced by a like query on the trimmed value: "abc"
    // gives "abc%" (begins with), or "%abc%" when fuzzy. The value is bound as a parameter; the
    // table and column come from the definition file.
    if (!field.IsDate() && !field.IsNumber()) {
        // Here the operator's "%" and "_" are wildcards, as the empty-value message tells.
        const QString value = input.value.trimmed();
        build.statement.Text = QStringLiteral("select * from ") + definitions.Table(subject) +
                               QStringLiteral("  where ") + field.column +
                               QStringLiteral(" like ? order by ") + field.column;
        build.statement.Params = {fuzzy ? u'%' + value + u'%' : value + u'%'};
    }
    // m_ifSearch is false while the query runs and true again afterwards whatever the result. The
    // subject is recorded in m_dbfName even when the search failed.
    m_ifSearch = false;
    const bool ok = ExeSQL(build.statement);
    m_dbfName = subject;
    m_ifSearch = true;
    return ok;
}

void TZqSearch::RunCaclFields()
{
    if (!m_calcHooked || m_calcDll.isEmpty() || m_calcFunction.isEmpty())
        return;
    QLibrary lib;
    if (!OutsideLibrary::Load(lib, m_calcDll))
        return;
    if (auto func =
            reinterpret_cast<TCaclFieldsFunc>(lib.resolve(m_calcFunction.toUpper().toLatin1().constData()))) {
        // Without a subject combo, the subject of the last search is passed.
        const QString subject = m_subject ? m_subject->currentText() : m_dbfName;
        func(&subject, this);
    }
    // The library is unloaded right after the call, so nothing from it may be used once the export
    // returns.
    lib.unload();
}

bool TZqSearch::ExeSQL(const SqlStatement& statement)
{
    DataSet* target = Target();
    m_ifSearch = false;
    try {
        // A target without a connection borrows the global one.
        if (!target->Connection() && GConnection())
            target->SetConnection(GConnection()->GetConnection());
        // Closing first lets SetSQL replace the statement of a set that is already open.
        target->Close();
        target->SetSQL(statement.Text, statement.Params);
        target->Open();
        m_ifSearch = true;
        RunCaclFields();
        return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "search failed:" << e.what();
        Msg::Warn(QStringLiteral("  查询条件错误。检索通配符：百分号“%”代表一个字符串。 "),
                  QStringLiteral("查询"));
        m_ifSearch = true;
        return false;
    }
}

bool TZqSearch::ExcuteMultiSearch(const QString& subject, QWidget* parent)
{
    return MSearch(subject, this, parent);
}

bool MSearch(const QString& subject, TZqSearch* search, QWidget* parent)
{
    // The form runs modally on the stack; Accepted is taken as a search having run.
    TfrmMSearch form(subject, search, parent);
    return Msg::Exec(&form) == QDialog::Accepted;
}
