#include "TfrmDbCheck.h"

#include "OtherCopyPlace.h"
#include "WaitShown.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDbCheck::TfrmDbCheck(const QString& text, Work work, QWidget* parent) : QDialog(parent), m_work(work)
{
    const bool upgrading = work == Upgrading;
    switch (work) {
    case Checking:
        setObjectName(QStringLiteral("frmDbCheck"));
        setWindowTitle(QStringLiteral("检查数据库"));
        break;
    case Upgrading:
        setObjectName(QStringLiteral("frmDbUpgrade"));
        setWindowTitle(QStringLiteral("升级数据库"));
        break;
    case WaitingForOther:
        setObjectName(QStringLiteral("frmDbOtherCopy"));
        setWindowTitle(QStringLiteral("等待另一个程序"));
        break;
    }
    m_label = new QLabel(text, this);
    m_label->setObjectName(QStringLiteral("lbCheck"));
    m_label->setWordWrap(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbCheck"));
    m_progress->setRange(0, 100);
    m_progress->setFormat(upgrading ? QStringLiteral("%p%") : QStringLiteral("已检查 %p%"));
    // The other copy's share is not known here: the bar only shows that the wait goes on.
    m_progress->setTextVisible(work != WaitingForOther);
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

void TfrmDbCheck::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_work != WaitingForOther)
        return;
    // Below the other copy's window, which shows how far its work is.
    const QRect below = BelowOtherCopysWindow(screen());
    if (below.isNull())
        return;
    const QSize size = frameGeometry().size();
    move(below.center().x() - size.width() / 2, qMin(below.top(), below.bottom() + 1 - size.height()));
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
