#include "TfrmDsgl.h"

#include "FormWidgets.h"
#include "MessageSeam.h"
#include "TRefusal.h"
#include "TZqCzy.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kHint = QStringLiteral("提示");

} // namespace

TfrmDsgl::TfrmDsgl(QWidget* parent) : TZqForm(parent)
{
    setWindowTitle(QStringLiteral("代收管理"));
    m_file = NamedEdit(this, QStringLiteral("edFile"), QString(), true);
    m_open = NamedButton(this, QStringLiteral("btnOpen"), QStringLiteral("打开..."));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("  导入文件："), this));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_open);
    auto* group = new QGroupBox(QStringLiteral(" 用户列表 "), this);
    m_grid = new QTableWidget(0, 7, group);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("序"), QStringLiteral("用户编号"),
                                       QStringLiteral("用户名称"), QStringLiteral("收费金额"),
                                       QStringLiteral("收费日期"), QStringLiteral("用户类别"),
                                       QStringLiteral("检查结果")});
    m_grid->verticalHeader()->hide();
    ListGrid(m_grid);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_grid);
    m_save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    m_cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消[&C]"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(group, 1);
    layout->addLayout(ButtonRow({m_save, m_cancel}));
    resize(720, 480);

    connect(m_open, &QPushButton::clicked, this, &TfrmDsgl::Open);
    connect(m_save, &QPushButton::clicked, this, &TfrmDsgl::Save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    FinishSetup();
}

TfrmDsgl::~TfrmDsgl() = default;

void TfrmDsgl::Open()
{
    const QString fileName =
        Msg::OpenFileName(QStringLiteral("打开"), QString(), QStringLiteral("代收费用 (*.txt)"), this);
    if (fileName.isEmpty())
        return;
    m_file->setText(fileName);
    QString error;
    try {
        if (!TZqDsImport::ReadFile(fileName, &m_rows, &error)) {
            ShowRows();
            Msg::Warn(error, kHint, this);
            return;
        }
        TZqDsImport::Check(m_rows);
    } catch (const std::exception& e) {
        m_rows.clear();
        Msg::Error(QString::fromUtf8(e.what()), QStringLiteral("错误"), this);
    }
    ShowRows();
}

void TfrmDsgl::ShowRows()
{
    m_grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const TZqDsImport::Row& row = m_rows.at(i);
        const QStringList cells{QString::number(i + 1), row.yhNo, row.yhName,
                                // A checked amount reads with its two decimals.
                                row.Good() ? row.amount.ToString() : row.amountText, row.dateText, row.yhlb,
                                row.Good() ? QStringLiteral("可以导入") : row.fault};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            if (!row.Good())
                item->setForeground(Qt::red);
            m_grid->setItem(i, c, item);
        }
    }
    // Every column as wide as its texts, so that a check result reads whole.
    m_grid->resizeColumnsToContents();
    m_grid->horizontalHeader()->setStretchLastSection(true);
}

void TfrmDsgl::Save()
{
    const bool anyGood = std::any_of(m_rows.cbegin(), m_rows.cend(), [](const auto& r) { return r.Good(); });
    if (!anyGood) {
        Msg::Warn(m_rows.isEmpty() ? QStringLiteral("请先打开代收费用文件！")
                                   : QStringLiteral("没有可以导入的代收记录！"),
                  kHint, this);
        return;
    }
    try {
        const bool again = TZqDsImport::AllImportedBefore(m_rows);
        if (again && Msg::Ask(QStringLiteral("已导入过这些代收记录，是否再次导入？"), kHint,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes)
            return;
        const TZqDsImport::Outcome outcome = TZqDsImport::Save(m_rows, CurrentOperatorName(), again);
        Msg::Info(TZqDsImport::Report(outcome), kHint, this);
        accept();
    } catch (const TRefusal& e) {
        Msg::Warn(e.Message(), kHint, this);
        ShowRows();
    } catch (const std::exception& e) {
        Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + QString::fromUtf8(e.what()), kHint, this);
        ShowRows();
    }
}

void RunWhfDsManager()
{
    TfrmDsgl form;
    Msg::Exec(&form);
}
