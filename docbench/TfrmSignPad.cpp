/*
 * Collects a hand-written signature: each left-button press starts a polygon, moves extend it and
 * release ends it. The strokes are painted over a white background with a dashed baseline by
 * TSealImage::DrawStrokes. The dialog refuses 确定 until at least one stroke exists, and 重写 empties
 * the canvas. The caller reads Canvas()->Strokes() after the dialog is accepted.
 */
#include "TfrmSignPad.h"

#include "FormWidgets.h"
#include "MessageSeam.h"
#include "TSealImage.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

TSignCanvas::TSignCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SignCanvas"));
    setFixedSize(360, 150);
    // paintEvent fills the whole rect, so no background needs to be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

void TSignCanvas::Clear()
{
    m_strokes.clear();
    update();
}

void TSignCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::lightGray, 1, Qt::DashLine));
    // The baseline sits 25 px above the bottom with 10 px insets: at 360x150 it runs from (10,125)
    // to (350,125).
    p.drawLine(10, height() - 25, width() - 10, height() - 25);
    TSealImage::DrawStrokes(p, m_strokes);
}

void TSignCanvas::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a stroke; its first point is the press position.
    if (event->button() != Qt::LeftButton)
        return;
    m_drawing = true;
    m_strokes << QPolygonF({event->position()});
    update();
}

void TSignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // Moves while no stroke is being drawn are ignored.
    if (!m_drawing || m_strokes.isEmpty())
        return;
    m_strokes.last() << event->position();
    update();
}

void TSignCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drawing && !m_strokes.isEmpty())
        m_strokes.last() << event->position();
    m_drawing = false;
    update();
}

TfrmSignPad::TfrmSignPad(const QString& userName, QWidget* parent)
    : QDialog(parent), m_canvas(new TSignCanvas(this))
{
    setWindowTitle(QStringLiteral("手写签名"));
    auto* ok = NamedButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"));
    auto* again = NamedButton(this, QStringLiteral("btnClear"), QStringLiteral("重写"));
    auto* cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"));
    connect(again, &QPushButton::clicked, m_canvas, &TSignCanvas::Clear);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Accepting with no strokes is refused with a prompt.
        if (m_canvas->Strokes().isEmpty()) {
            Msg::Warn(QStringLiteral("请先用鼠标在框中签名。"), QStringLiteral("提示"), this);
            return;
        }
        accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("签名人：") + userName, this));
    layout->addWidget(m_canvas);
    layout->addLayout(ButtonRow({ok, again, cancel}));
}
