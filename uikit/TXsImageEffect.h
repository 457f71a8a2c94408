#pragma once

#include "uikit_export.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

class QTimer;

// A picture with simple effects: rotation, mirroring, a rubber-band or automatic selection that can
// be cut out, and dragging around its form.
class UIKIT_EXPORT TXsImageEffect : public QWidget
{
    Q_OBJECT
public:
    explicit TXsImageEffect(QWidget* parent = nullptr);

    QImage Picture() const { return m_picture; }
    // Also becomes the saved picture that rotations start from.
    void SetPicture(const QImage& picture);

    int RotateDegree() const { return m_degree; }
    // Right angles turn the picture as it is; other angles start from the saved picture and fill
    // the uncovered corners with Color; 0 restores the saved picture.
    void SetRotateDegree(int degree);
    void MirrorLeftRight();
    void MirrorTopBottom();

    bool SelectArea() const { return m_selectArea; }
    void SetSelectArea(bool on);
    bool DragInForm() const { return m_dragInForm; }
    void SetDragInForm(bool on);
    int BaseColor() const { return m_baseColor; }
    void SetBaseColor(int level) { m_baseColor = level; }
    int ColorArea() const { return m_colorArea; }
    void SetColorArea(int range) { m_colorArea = range; }
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color) { m_color = color; }

    // The selection in picture coordinates; empty when nothing is selected.
    QRect Selection() const { return m_selection; }
    void SetSelection(const QRect& area);
    void SelectAll();
    // Selects the bounding box of all pixels whose colour differs from Color.
    void AutoSelect();
    // The picture becomes the selected part.
    void CutSelection();
    // Whether every channel of the pixel lies within ColorArea of the BaseColor level.
    bool InColorArea(QRgb pixel) const;

    int DashOffset() const { return m_dashOffset; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowPicture(const QImage& picture);
    QImage Rotated(const QImage& source, int degree) const;

    QImage m_saved;
    QImage m_picture;
    int m_degree = 0;
    bool m_selectArea = false;
    bool m_dragInForm = false;
    int m_baseColor = 80;
    int m_colorArea = 20;
    QColor m_color{Qt::white};
    QRect m_selection;
    QPoint m_pressPoint;
    bool m_pressed = false;
    int m_dashOffset = 0;
    QTimer* m_ants;
};
