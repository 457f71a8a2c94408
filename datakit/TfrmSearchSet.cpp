/*
 * Lets the operator reorder the search items of one key in the default search file and mark that
 * key for fuzzy search in the main ini. Captions show in m_items, while their values sit at the
 * same rows of the hidden m_values, and each move shifts both lists together. Save rewrites the
 * key's section in the shown order and stores the flag. RunSearchSet opens the dialog and then
 * refills a combo with the captions.
 */
#include "TfrmSearchSet.h"

#include "MessageSeam.h"
#include "TIniFile.h"
#include "TSearchDefinitions.h"
#include "TUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString kFuzzySection = QStringLiteral("默认查询");

} // namespace

TfrmSearchSet::TfrmSearchSet(const QString& key, QWidget* parent) : QDialog(parent), m_key(key)
{
    setWindowTitle(QStringLiteral("查询设置"));
    m_items = new QListWidget(this);
    m_items->setObjectName(QStringLiteral("lbItem"));
    m_values = new QListWidget(this);
    m_values->setObjectName(QStringLiteral("lbValue"));
    m_values->hide();
    m_fuzzy = new QCheckBox(QStringLiteral("将该模块的查询设置为默认模糊查询"), this);
    m_fuzzy->setObjectName(QStringLiteral("cbMh"));
    auto* up = new QPushButton(QStringLiteral("↑(上移)"), this);
    up->setObjectName(QStringLiteral("btnUp"));
    auto* down = new QPushButton(QStringLiteral("↓(下移)"), this);
    down->setObjectName(QStringLiteral("btnDown"));
    auto* save = new QPushButton(QStringLiteral("保存[&S]"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    auto* cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(save, &QPushButton::clicked, this, &TfrmSearchSet::Save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_items, 0, 0, 4, 1);
    layout->addWidget(up, 0, 1);
    layout->addWidget(down, 1, 1);
    layout->setRowStretch(2, 1);
    layout->addWidget(m_fuzzy, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 5, 0, 1, 2);

    // Pairs are read in file order, and each value lands at the same row as its caption.
    for (const auto& [caption, value] : TIniFile(TSearchDefinitions::DefaultFile()).ReadSectionValues(key)) {
        m_items->addItem(caption);
        m_values->addItem(value);
    }
    // Only the exact text Y checks the box; a missing entry reads as N.
    m_fuzzy->setChecked(TIniFile(TUtils::MainIni()).ReadString(kFuzzySection, key, QStringLiteral("N")) ==
                        QLatin1String("Y"));
}

TfrmSearchSet::~TfrmSearchSet() = default;

QStringList TfrmSearchSet::Captions() const
{
    QStringList captions;
    for (int i = 0; i < m_items->count(); ++i)
        captions << m_items->item(i)->text();
    return captions;
}

void TfrmSearchSet::MoveSelected(int step)
{
    const int from = m_items->currentRow();
    const int to = from + step;
    // With no current row, or a move past either end, nothing happens. For example, with three
    // rows, step 1 from row 2 gives 3 and is ignored.
    if (from < 0 || to < 0 || to >= m_items->count())
        return;
    m_items->insertItem(to, m_items->takeItem(from));
    m_values->insertItem(to, m_values->takeItem(from));
    m_items->setCurrentRow(to);
}

void TfrmSearchSet::Save()
{
    TIniFile search(TSearchDefinitions::DefaultFile());
    // Auto-save is off so that the erase and the rewrites reach the file only once, through
    // UpdateFile.
    search.SetAutoSave(false);
    // Erasing first lets the section be written again in list order.
    search.EraseSection(m_key);
    for (int i = 0; i < m_items->count(); ++i)
        search.WriteString(m_key, m_items->item(i)->text(), m_values->item(i)->text());
    // Because of &&, the fuzzy flag is written only after the search file has been saved. Either
    // failure shows a warning and keeps the dialog open.
    const bool saved = search.UpdateFile() &&
                       TIniFile(TUtils::MainIni())
                           .WriteString(kFuzzySection, m_key,
                                        m_fuzzy->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    if (!saved) {
        Msg::Warn(QStringLiteral("查询设置没有保存。"), QStringLiteral("提示"), this);
        return;
    }
    accept();
}

void TfrmSearchSet::RunSearchSet(const QString& key, QComboBox* fields)
{
    TfrmSearchSet dialog(key, fields ? fields->window() : nullptr);
    Msg::Exec(&dialog);
    if (!fields)
        return;
    // The combo is refilled whether the dialog was saved or cancelled, using the captions in the
    // dialog's order. Signals are blocked so that clearing and refilling trigger no change
    // handlers, and the first item is selected, or none when the list is empty.
    const QSignalBlocker block(fields);
    fields->clear();
    fields->addItems(dialog.Captions());
    fields->setCurrentIndex(fields->count() > 0 ? 0 : -1);
}
