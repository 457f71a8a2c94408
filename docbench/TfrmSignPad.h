#pragma once

#include "docbench_export.h"

#include <QDialog>
#include <QPolygonF>
#include <QWidget>

// Where a signature is written with the mouse: each press-drag-release is one stroke.
class DOCBENCH_EXPORT TSignCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit TSignCanvas(QWidget* parent = nullptr);

    QList<QPolygonF> Strokes() const { return m_strokes; }
    void Clear();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<QPolygonF> m_strokes;
    bool m_drawing = false;
};

// The hand-written signature dialog ("手写签名"): the canvas with "确定", "重写" and "取消".
class DOCBENCH_EXPORT TfrmSignPad : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSignPad(const QString& userName, QWidget* parent = nullptr);

    TSignCanvas* Canvas() const { return m_canvas; }

private:
    TSignCanvas* m_canvas;
};
