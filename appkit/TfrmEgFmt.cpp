/*
 * Builds the display-options dialog over one grid. Each list entry stands for a column, with a
 * check for whether it is visible, and the grid is changed live as checks change or entries move.
 * Fill loads the entries, the role and the INI flag under m_filling, so that the itemChanged
 * signals it causes do not write back to the grid. ItemChanged and MoveSelected keep list row i
 * matched to grid column i. Both save slots close with accept whether or not a file was written.
 */
#include "TfrmEgFmt.h"

#include "MessageSeam.h"
#include "TEh_DbgFmt.h"
#include "TIniFile.h"
#include "TUtils.h"
#include "TZqDBGrid.h"
#include "TZqPro_Fun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// INI section that holds "Y" or "N" per command item.
const QString kPerRole = QStringLiteral("权限区分");

// Creates the folder first so a save into a new subfolder can succeed; on failure it warns with
// the path and returns false.
bool saveLayout(TZqDBGrid* grid, const QString& file)
{
    QDir().mkpath(QFileInfo(file).path());
    if (grid->SaveColumnsToFile(file))
        return true;
    Msg::Warn(QStringLiteral("表格格式没有保存：") + file, QStringLiteral("提示"));
    return false;
}

} // namespace

TfrmEgFmt::TfrmEgFmt(const QString& item, TZqDBGrid* grid, QWidget* parent)
    : TZqForm(parent), m_item(item), m_grid(grid)
{
    setObjectName(QStringLiteral("frmEgFmt"));
    setWindowTitle(QStringLiteral("显示选项"));

    m_captions = new QListWidget(this);
    m_captions->setObjectName(QStringLiteral("cbTCaption"));
    m_up = new QPushButton(QStringLiteral("∧"), this);
    m_up->setObjectName(QStringLiteral("Button4"));
    m_down = new QPushButton(QStringLiteral("∨"), this);
    m_down->setObjectName(QStringLiteral("Button5"));
    m_qx = new QCheckBox(QStringLiteral("区分权限级别："), this);
    m_qx->setObjectName(QStringLiteral("Qx"));
    m_cbQx = new QComboBox(this);
    m_cbQx->setObjectName(QStringLiteral("cbQx"));
    // Index plus one gives the role, 1 to 3, as both Fill and SaveByRole assume.
    m_cbQx->addItems({QStringLiteral("负责人"), QStringLiteral("高级业务员"), QStringLiteral("一般操作员")});
    m_saveByRole = new QPushButton(QStringLiteral("根据权限保存"), this);
    m_saveByRole->setObjectName(QStringLiteral("Button1"));
    m_saveByRole->setDefault(true);
    m_saveCurrent = new QPushButton(QStringLiteral("保存到当前文件"), this);
    m_saveCurrent->setObjectName(QStringLiteral("Button2"));

    auto* right = new QVBoxLayout;
    right->addWidget(m_up);
    right->addWidget(m_down);
    right->addSpacing(12);
    right->addWidget(m_qx);
    right->addWidget(m_cbQx);
    right->addStretch();
    right->addWidget(m_saveByRole);
    right->addWidget(m_saveCurrent);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_captions, 1);
    layout->addLayout(right);

    connect(m_up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(m_saveByRole, &QPushButton::clicked, this, &TfrmEgFmt::SaveByRole);
    connect(m_saveCurrent, &QPushButton::clicked, this, &TfrmEgFmt::SaveToCurrentFile);
    connect(m_captions, &QListWidget::itemChanged, this, &TfrmEgFmt::ItemChanged);

    Fill();
    FinishSetup();
    // At least 360 by 300, or larger if the layout needs it.
    setFixedSize(sizeHint().expandedTo(QSize(360, 300)));
}

TfrmEgFmt::~TfrmEgFmt() = default;

void TfrmEgFmt::Fill()
{
    // While set, ItemChanged ignores the signals raised by adding and checking entries.
    m_filling = true;
    m_captions->clear();
    if (m_grid) {
        // One entry per column in grid order, using the field name when the title is empty.
        for (const TGridColumn& column : m_grid->Columns()) {
            auto* entry =
                new QListWidgetItem(column.title.isEmpty() ? column.fieldName : column.title, m_captions);
            entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
            entry->setCheckState(column.visible ? Qt::Checked : Qt::Unchecked);
        }
    }
    // For example, role 2 selects index 1 ("高级业务员"), while roles outside 1 to 3 give -1, which
    // means no selection.
    m_filling = false;
    // Role 0 (the administrator) selects nothing.
    m_cbQx->setCurrentIndex(TZqPro_Fun::CurrentRole() - 1 >= 0 && TZqPro_Fun::CurrentRole() <= 3
                                ? TZqPro_Fun::CurrentRole() - 1
                                : -1);
    // Only the exact value "Y" checks the box; a missing key leaves it unchecked.
    m_qx->setChecked(TIniFile(TUtils::MainIni()).ReadString(kPerRole, m_item) == QLatin1String("Y"));
}

void TfrmEgFmt::ItemChanged()
{
    // The QPointer is null once the grid has been deleted.
    if (m_filling || !m_grid)
        return;
    // The visibility follows the check of each entry at its position.
    for (int i = 0; i < m_captions->count() && i < m_grid->ColumnCount(); ++i) {
        // Only columns whose state differs are touched; entries past the shorter of the two counts
        // are skipped.
        const bool visible = m_captions->item(i)->checkState() == Qt::Checked;
        if (m_grid->Column(i).visible != visible)
            m_grid->SetColumnVisible(i, visible);
    }
}

void TfrmEgFmt::MoveSelected(int step)
{
    const int from = m_captions->currentRow();
    // Warns when there is no selection, no grid, or a row beyond the grid's columns.
    if (from < 0 || !m_grid || from >= m_grid->ColumnCount()) {
        Msg::Warn(QStringLiteral("请选择移动项目！"), QStringLiteral("提示"));
        return;
    }
    const int to = from + step;
    // Stepping past either end does nothing: "∧" on row 0 gives -1.
    if (to < 0 || to >= m_captions->count())
        return;
    // The list row is moved under m_filling, then the grid column is moved with the same from and
    // to, so the two stay matched.
    m_filling = true;
    m_captions->insertItem(to, m_captions->takeItem(from));
    m_captions->setCurrentRow(to);
    m_filling = false;
    m_grid->MoveColumn(from, to);
}

void TfrmEgFmt::SaveByRole()
{
    if (m_grid) {
        const int role = m_cbQx->currentIndex() + 1; // 0 when no role is selected
        // For example, item "X" with index 1 selected saves to LayoutFile("X2").
        saveLayout(m_grid, TEh_DbgFmt::LayoutFile(m_item + QString::number(role)));
        // The flag is written even when the layout save failed.
        TIniFile(TUtils::MainIni())
            .WriteString(kPerRole, m_item, m_qx->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    accept();
}

void TfrmEgFmt::SaveToCurrentFile()
{
    const QString file = TEh_DbgFmt::LayoutFile(m_item);
    // Writes only over an existing common layout; otherwise nothing is written, yet the dialog
    // still closes.
    if (m_grid && QFile::exists(file))
        saveLayout(m_grid, file);
    accept();
}

void TZqPro_Fun::RunEgFmtTool(const QString& item, TZqDBGrid*& grid)
{
    if (!grid)
        return;
    // Its parent is the grid's window, so the dialog sits over it.
    TfrmEgFmt dialog(item, grid, grid->window());
    Msg::Exec(&dialog);
}
