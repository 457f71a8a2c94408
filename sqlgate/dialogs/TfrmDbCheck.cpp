#include "TfrmDbCheck.h"

#include "WaitShown.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDbCheck::TfrmDbCheck(const QString& text, Work work, QWidget* parent) : QDialog(parent)
{
    const bool upgrading = work == Upgrading;
    setObjectName(upgrading ? QStringLiteral("frmDbUpgrade") : QStringLiteral("frmDbCheck"));
    setWindowTitle(upgrading ? QStringLiteral("升级数据库") : QStringLiteral("检查数据库"));
    m_label = new QLabel(text, this);
    m_label->setObjectName(QStringLiteral("lbCheck"));
    m_label->setWordWrap(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbCheck"));
    m_progress->setRange(0, 100);
    m_progress->setFormat(upgrading ? QStringLiteral("%p%") : QStringLiteral("已检查 %p%"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    connect(cancel, &QPushButton::clicked, this, &TfrmDbCheck::reject);
}

void TfrmDbCheck::reject()
{
    m_cancelled = true;
    QDialog::reject();
}

void TfrmDbCheck::SetText(const QString& text)
{
    m_label->setText(text);
}

bool TfrmDbCheck::Pause(int ms, int percent)
{
    // A range of nothing makes the bar move by itself while no share is known.
    m_progress->setRange(0, percent < 0 ? 0 : 100);
    if (percent >= 0)
        m_progress->setValue(percent);
    if (!m_cancelled && !isVisible()) {
        show();
        raise();
    }
    return WaitShown(this, m_cancelled, ms);
}
