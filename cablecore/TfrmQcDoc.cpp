/*
 * Builds the shared materials-document dialog: a head page whose controls a TSQLGenerator binds by
 * column name, and a lines page whose grid shows an in-memory TADOCachedControl through a proxy
 * that opens only the subclass's listed fields for editing. Prepare must run before the dialog is
 * shown: it binds the head columns, then loads the list's current document or previews a new
 * number, and finally loads the lines for the key and installs the grid model. Save gathers the
 * cached lines, hands them to the subclass's Write inside RunSave, and on success takes the
 * returned key and number, reopens the list on that key and accepts.
 */
#include "TfrmQcDoc.h"

#include "CableDb.h"
#include "ControlHelpers.h"
#include "DataSet.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "TADOCachedControl.h"
#include "TNumbering.h"
#include "TQcForms.h"
#include "TSQLGenerator.h"
#include "TZqDBGrid.h"

#include <QFormLayout>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The lines as the grid shows them: the listed fields can be edited in place.
class TQcLinesModel : public QIdentityProxyModel
{
public:
    // Each editable field name is turned into its column index once, so flags and setData compare
    // plain column numbers.
    TQcLinesModel(TADOCachedControl* lines, const QStringList& editable, QObject* parent)
        : QIdentityProxyModel(parent), m_lines(lines)
    {
        for (const QString& field : editable)
            m_editable << lines->FieldIndex(field);
        setSourceModel(lines->Model());
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = QIdentityProxyModel::flags(index);
        // Only valid cells in a listed column gain ItemIsEditable; every other cell keeps the
        // source model's flags.
        if (index.isValid() && m_editable.contains(index.column()))
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Other roles and unlisted columns are refused with false, so the view keeps the old
        // value.
        if (role != Qt::EditRole || !index.isValid() || !m_editable.contains(index.column()))
            return false;
        // The value is written into the cached lines by the field name at that column, since the
        // proxy's columns are the source's columns.
        GuardedSlot(
            [&] { m_lines->SetRowValue(index.row(), m_lines->FieldNames().value(index.column()), value); });
        return true;
    }

private:
    TADOCachedControl* m_lines;
    QList<int> m_editable;
};

} // namespace

// m_kind is kept as a reference, so the kind passed in must outlive the dialog.
TfrmQcDoc::TfrmQcDoc(const TQcDocKind& kind, QWidget* parent)
    : TZqForm(parent), m_kind(kind), m_lines(new TADOCachedControl(this)), m_head(new TSQLGenerator(this))
{
    m_pages = new QTabWidget(this);
    auto* head = new QWidget;
    m_headForm = new QFormLayout(head);
    m_pages->addTab(head, QStringLiteral("基本资料"));
    auto* linesPage = new QWidget;
    m_grid = new TZqDBGrid(linesPage);
    m_grid->setObjectName(QStringLiteral("dbgDetail"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Left empty here; LineButton appends to it, and that row sits under the grid.
    m_lineButtons = new QHBoxLayout;
    auto* linesLayout = new QVBoxLayout(linesPage);
    linesLayout->addWidget(m_grid, 1);
    linesLayout->addLayout(m_lineButtons);
    m_pages->addTab(linesPage, QStringLiteral("详细列表"));

    auto* save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    auto* quit = NamedButton(this, QStringLiteral("btnQuit"), QStringLiteral("退出[&C]"));
    connect(save, &QPushButton::clicked, this, &TfrmQcDoc::Save);
    // Quit only rejects: nothing cached in memory is written.
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(ButtonRow({save, quit}));
    resize(640, 420);
}

TfrmQcDoc::~TfrmQcDoc() = default;

QString TfrmQcDoc::HeadValue(const QString& column) const
{
    const TSQLColumnItem* item = m_head->ColumnByName(column);
    // Empty for a new document even when the control already shows text, and empty for a column
    // the generator does not know.
    return m_editing && item ? item->Value() : QString();
}

QPushButton* TfrmQcDoc::LineButton(const QString& name, const QString& caption)
{
    auto* button = NamedButton(this, name, caption);
    m_lineButtons->addWidget(button);
    return button;
}

void TfrmQcDoc::AddDeleteLineButton()
{
    connect(LineButton(QStringLiteral("btnDel"), QStringLiteral("删除[&D]")), &QPushButton::clicked, this,
            [this] {
                // The delete acts only when the cached control could be moved to the grid's
                // current row, so it never drops a row the operator did not select.
                if (ToCurrentLine())
                    m_lines->DelData();
            });
}

TGridColumn TfrmQcDoc::LineColumn(const char* field, const char* title, TFooterKind footer, bool money)
{
    TGridColumn column;
    // fromUtf8 is used so that the Chinese titles in the literals decode correctly.
    column.fieldName = QString::fromUtf8(field);
    column.title = QString::fromUtf8(title);
    column.footer = footer;
    column.money = money;
    return column;
}

bool TfrmQcDoc::ToCurrentLine()
{
    const QModelIndex current = m_grid->currentIndex();
    // The proxy is an identity model, so the grid's row number is the cached control's row number.
    return current.isValid() && m_lines->MoveTo(current.row());
}

QString TfrmQcDoc::NumberEditName() const
{
    // The number's edit is found by the field name plus "W", e.g. a field "X_NO" is looked up as
    // "X_NOW".
    return m_kind.numberField + QStringLiteral("W");
}

bool TfrmQcDoc::Prepare(DataSet* list, bool editing)
{
    // Held in a QPointer, so Save sees null if the list is destroyed while the dialog is open.
    m_list = list;
    m_editing = editing;
    try {
        SetComboboxItems(this);
        m_head->SetControlOwner(this);
        m_head->SetTableName(m_kind.headTable);
        // The columns must be added before SetAllControl, which binds each column to its control.
        for (const auto& [column, type] : HeadColumns())
            m_head->Columns().Add(column, type);
        m_head->SetAllControl();
        auto* number = findChild<QLineEdit*>(NumberEditName());
        if (editing) {
            // Editing puts the generator in modify mode and fills the controls from the list's
            // current row; the key comes from the head key column.
            m_head->SetUpdateKind(ukModify);
            m_head->SetDataSet(list);
            m_head->ToControl();
            m_key = list->Value(m_kind.headKey).toString();
        } else {
            TNumbering numbering;
            // Without a numbering rule for this kind, a new document cannot be numbered, so the
            // dialog does not open.
            if (!numbering.RuleExists(m_kind.numberFlag)) {
                Msg::Error(QStringLiteral("没有指定标识为“") + m_kind.numberFlag +
                           QStringLiteral("”编号，不能添加〖") + windowTitle() + QStringLiteral("〗!"));
                return false;
            }
            // The key and the number are drawn by the save; the number shown is the one it is
            // expected to take.
            m_key = QStringLiteral("0");
            if (number)
                number->setText(numbering.PreviewNumber(m_kind.numberFlag));
            NewDocument();
        }
        // The lines are read with the head key as the one parameter, which is 0 for a new
        // document.
        m_lines->InitData(m_key, m_kind.detailTable, m_kind.detailKey, LinesSql(), {m_key.toLongLong()});
        m_grid->setModel(new TQcLinesModel(m_lines, EditableLineFields(), this));
        SetGridColumns(m_grid);
        // AnyKeyPressed lets typing in a cell start editing without a double-click.
        m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
        // Runs last, so subclasses see the head and lines fully loaded.
        DocumentShown();
    } catch (const std::exception& e) {
        Msg::Error(ErrorText(e));
        return false;
    }
    return true;
}

QList<TQcLine> TfrmQcDoc::CachedLines() const
{
    const auto field = [this](const QString& name) {
        // An empty field name gives -1, which text() reads as an empty string, so a kind without a
        // price or remark field yields empty values there.
        return name.isEmpty() ? -1 : m_lines->FieldIndex(name);
    };
    const int key = field(m_kind.detailKey);
    const int goods = field(QStringLiteral("GOODS_ID"));
    // The "Depart" column is read only for kinds that have a price field; otherwise the model text
    // stays empty.
    const int model = m_kind.priceField.isEmpty() ? -1 : field(QStringLiteral("Depart"));
    const int quantity = field(m_kind.quantityField);
    const int price = field(m_kind.priceField);
    const int remark = field(m_kind.remarkField);
    const auto text = [this](int row, int column) {
        return column < 0 ? QString() : m_lines->RowValue(row, column).toString();
    };
    QList<TQcLine> lines;
    // One TQcLine per cached record, in record order; an empty key or goods text becomes 0 through
    // toLongLong.
    for (int row = 0; row < m_lines->RecordCount(); ++row)
        lines << TQcLine{text(row, key).toLongLong(),
                         text(row, goods).toLongLong(),
                         text(row, model),
                         text(row, quantity),
                         text(row, price),
                         text(row, remark)};
    return lines;
}

void TfrmQcDoc::Save()
{
    const QList<TQcLine> lines = CachedLines();
    TQcSaved saved;
    // A new document is written with adding true and id 0, from the "0" key Prepare set.
    if (!RunSave([&] { saved = Write(!m_editing, m_key.toLongLong(), lines); }, this)) {
        // On failure the dialog stays open with its lines; when editing, CloseWhenGone also gets
        // the list, kind and key.
        if (m_editing)
            CloseWhenGone(this, m_list, m_kind, m_key.toLongLong());
        return;
    }
    // From here on the dialog carries the key and number the save drew, e.g. a new document's "0"
    // becomes the new id.
    m_key = QString::number(saved.id);
    if (auto* number = findChild<QLineEdit*>(NumberEditName()); number && !saved.number.isEmpty())
        number->setText(saved.number);
    if (m_list) {
        // The list is reopened on the saved id, with the call wrapped in GuardedSlot.
        GuardedSlot([&] { ReopenOn(m_list, m_kind.headKey, saved.id); });
    }
    accept();
}
