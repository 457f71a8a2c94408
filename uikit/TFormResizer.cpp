/*
 * Scales freely placed child widgets with their form. InitializeForm records the form's size and
 * the geometry of each child whose parent has no layout. ResizeAll, which does nothing before
 * InitializeForm, recomputes every rectangle from those records rather than from current geometry,
 * so rounding errors do not build up.
 */
#include "TFormResizer.h"

#include <QLayout>
#include <QWidget>

TFormResizer::TFormResizer(QWidget* form) : m_form(form) {}

void TFormResizer::InitializeForm()
{
    m_bounds.clear();
    m_designedSize = m_form->size();
    const QList<QWidget*> children = m_form->findChildren<QWidget*>();
    for (QWidget* child : children) {
        QWidget* parent = child->parentWidget();
        if (child->isWindow() || !parent || parent->layout())
            continue;
        m_bounds.append({child, child->geometry()});
    }
}

void TFormResizer::ResizeAll()
{
    if (!IsInitialized() || m_designedSize.width() <= 0 || m_designedSize.height() <= 0)
        return;
    const QSize now = m_form->size();
    // Both edges are scaled and then subtracted, so neighbours that touched still touch. For
    // example, with designed width 400 and now 600, an edge at 10 becomes 15. The qint64 keeps the
    // product from overflowing.
    const auto scaleX = [&](int v) { return int(qint64(v) * now.width() / m_designedSize.width()); };
    const auto scaleY = [&](int v) { return int(qint64(v) * now.height() / m_designedSize.height()); };
    for (const Placed& placed : m_bounds) {
        if (!placed.control)
            continue;
        const QRect& r = placed.bounds;
        const int left = scaleX(r.left());
        const int top = scaleY(r.top());
        placed.control->setGeometry(left, top, scaleX(r.left() + r.width()) - left,
                                    scaleY(r.top() + r.height()) - top);
    }
}
