/*
 * Keeps a column's maximum length applied to whichever control it is bound to, and copies one
 * column's binding into another.
 */
#include "TBinderColumn.h"

#include "TControlValue.h"

TBinderColumn::~TBinderColumn() = default;

void TBinderColumn::SetMaxLength(int length)
{
    m_maxLength = length;
    TControlValue::ApplyMaxLength(m_control, length);
}

void TBinderColumn::Bind(QWidget* control)
{
    m_control = control;
    TControlValue::ApplyMaxLength(control, m_maxLength);
}

void TBinderColumn::AssignFrom(const TBinderColumn& other)
{
    m_value = other.m_value;
    // Binding applies this column's own maximum length to the copied control, because the length
    // and caption are not copied.
    Bind(other.m_control);
    m_name = other.m_name;
    m_dataType = other.m_dataType;
}
