/*
 * Builds a search form of kRows rows on one subject. Each row has a field list, a comparison list
 * and a value box, and every row after the first also has an and/or connector. Fields come from
 * the search definitions, and changing a row's field refills its comparisons for that field's
 * type. Search collects Rows, has TMSearchCondition::Build turn them into a statement, and runs
 * that statement on the TZqSearch.
 */
#include "TfrmMSearch.h"

#include "MessageSeam.h"
#include "TZqSearch.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QComboBox* listCombo(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

} // namespace

// Without a search component, the definitions are read from the main search file.
TfrmMSearch::TfrmMSearch(const QString& subject, TZqSearch* search, QWidget* parent)
    : TZqForm(parent), m_subject(subject), m_search(search),
      m_definitions(search ? search->ParamFileName() : TZqSearch::MainSearchFile()),
      m_jsk(listCombo(this, QStringLiteral("JSK")))
{
    setWindowTitle(QStringLiteral("多从查询"));
    m_jsk->addItem(subject);
    m_jsk->hide();
    auto* tips = new QLabel(subject, this);
    tips->setObjectName(QStringLiteral("lbTips"));
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("查询资料库："), this));
    head->addWidget(tips, 1);

    // Captions follow the order of m_subjectFields, so a combo index is also an index into
    // m_subjectFields.
    m_subjectFields = m_definitions.Fields(subject);
    QStringList captions;
    for (const TSearchField& field : std::as_const(m_subjectFields))
        captions << field.caption;
    auto* grid = new QGridLayout;
    for (int row = 0; row < kRows; ++row) {
        const QString n = QString::number(row + 1);
        if (row > 0) {
            m_connectors[row] = listCombo(this, QStringLiteral("andor") + n);
            m_connectors[row]->addItems({QStringLiteral("同时"), QStringLiteral("或者")});
            grid->addWidget(m_connectors[row], row, 0);
        }
        m_fields[row] = listCombo(this, QStringLiteral("cdition") + n);
        m_comparisons[row] = listCombo(this, QStringLiteral("EXp") + n);
        m_values[row] = new QLineEdit(this);
        m_values[row]->setObjectName(QStringLiteral("input") + n);
        m_values[row]->setToolTip(QStringLiteral("检索值输入域（输入关键字）"));
        m_fields[row]->addItems(captions);
        // Row k starts on the k-th field when there is one, else on the first.
        m_fields[row]->setCurrentIndex(row < captions.size() ? row : 0);
        // Called directly because the field is set before the signal is connected. Connecting
        // afterwards also keeps the setup from filling the comparisons twice.
        FieldChanged(row);
        connect(m_fields[row], &QComboBox::currentIndexChanged, this, [this, row] { FieldChanged(row); });
        grid->addWidget(m_fields[row], row, 1);
        grid->addWidget(m_comparisons[row], row, 2);
        grid->addWidget(m_values[row], row, 3);
    }
    grid->setColumnStretch(3, 1);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    // With autoDefault off on both buttons, pressing Enter in a value box clicks neither.
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TfrmMSearch::Search);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(560, 260);
    m_values[0]->setFocus();
    FinishSetup();
}

TfrmMSearch::~TfrmMSearch() = default;

TSearchField TfrmMSearch::FieldOf(int row) const
{
    const int index = m_fields[row]->currentIndex();
    // An index outside the field list, as with a subject that has no fields, falls back to parsing
    // the shown text as a string field.
    if (index >= 0 && index < m_subjectFields.size())
        return m_subjectFields.at(index);
    return TSearchField::Parse(m_fields[row]->currentText(), QStringLiteral("string"));
}

void TfrmMSearch::FieldChanged(int row)
{
    const TSearchField field = FieldOf(row);
    m_comparisons[row]->clear();
    // The comparisons depend only on the field type, and the first one is selected after each
    // refill.
    m_comparisons[row]->addItems(TSearchDefinitions::Comparisons(field.type));
    m_comparisons[row]->setCurrentIndex(0);
}

QList<TMSearchRow> TfrmMSearch::Rows() const
{
    QList<TMSearchRow> rows;
    for (int row = 0; row < kRows; ++row) {
        TMSearchRow r;
        // Row 0 has no connector and gives an empty text. Every row is returned, including rows
        // with empty values.
        r.connector = m_connectors[row] ? m_connectors[row]->currentText() : QString();
        r.field = FieldOf(row);
        r.comparison = m_comparisons[row]->currentText();
        r.value = m_values[row]->text();
        rows << r;
    }
    return rows;
}

void TfrmMSearch::Search()
{
    const TSearchBuild build = TMSearchCondition::Build(m_definitions.Table(m_subject), Rows());
    // No statement means Build produced a message instead. The message is shown and the dialog
    // stays open.
    if (!build.HasStatement()) {
        Msg::Info(build.message, build.caption, this);
        return;
    }
    // m_search is a QPointer, so a search object destroyed in the meantime reads as null and the
    // dialog is rejected.
    if (!m_search) {
        reject();
        return;
    }
    const bool ran = m_search->ExeSQL(build.statement);
    // The subject is recorded on the search only when the statement ran; a failed run rejects the
    // dialog.
    if (ran)
        m_search->SetDBFName(m_subject);
    done(ran ? QDialog::Accepted : QDialog::Rejected);
}
