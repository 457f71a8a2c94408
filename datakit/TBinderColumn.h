#pragma once

#include "TColumnRules.h"
#include "TDataType.h"
#include "datakit_export.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

// What a column of either binder holds: the table column, its value as text, its caption in
// messages, its type, a maximum length and the bound control. A destroyed control is unbound.
class DATAKIT_EXPORT TBinderColumn
{
public:
    virtual ~TBinderColumn();

    QString Value() const { return m_value; }
    void SetValue(const QString& value) { m_value = value; }
    // The column's caption in messages.
    QString Msg() const { return m_msg; }
    void SetMsg(const QString& msg) { m_msg = msg; }
    TDataType DataType() const { return m_dataType; }
    void SetDataType(TDataType type) { m_dataType = type; }
    // The table column.
    QString Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    // A positive length is copied into the bound control's own maximum length.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);
    bool BoundTo(const QWidget* control) const { return control && m_control == control; }

protected:
    QWidget* BoundControl() const { return m_control; }
    void Bind(QWidget* control);
    // Copies value, control, name and data type.
    void AssignFrom(const TBinderColumn& other);

private:
    QPointer<QWidget> m_control;
    QString m_value;
    QString m_msg;
    TDataType m_dataType = dtString;
    QString m_name;
    int m_maxLength = 0;
};

// The columns of a binder, addressed from 0; each item knows its list.
template <class Item, class List> class TBinderColumns
{
public:
    TBinderColumns() = default;
    TBinderColumns(const TBinderColumns&) = delete;
    TBinderColumns& operator=(const TBinderColumns&) = delete;

    Item* Add()
    {
        m_items.push_back(std::make_unique<Item>(static_cast<List*>(this)));
        return m_items.back().get();
    }
    // A column with its name, type and caption in one call.
    Item* Add(const QString& name, TDataType type, const QString& msg = QString())
    {
        Item* item = Add();
        item->SetName(name);
        item->SetDataType(type);
        item->SetMsg(msg);
        return item;
    }
    int Count() const { return int(m_items.size()); }
    Item* Items(int index) const { return m_items.at(size_t(index)).get(); }
    Item* operator[](int index) const { return Items(index); }
    int IndexOf(const Item* item) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == item)
                return int(i);
        return -1;
    }
    // The first column with the name, case ignored; none when absent.
    Item* ByName(const QString& name) const
    {
        for (const auto& item : m_items)
            if (item->Name().compare(name, Qt::CaseInsensitive) == 0)
                return item.get();
        return nullptr;
    }
    // The column the control shows; empty when it shows none.
    QString NameBoundTo(const QWidget* control) const
    {
        for (const auto& item : m_items)
            if (item->BoundTo(control))
                return item->Name();
        return QString();
    }
    // Gives a column the dialog fills itself and shows nowhere (key, state, owner, a date) its
    // value; the statement writes it as the column's type writes any value. A column the table
    // lacks is passed over. Such a column has no control, so reading the controls keeps it.
    void SetFixedValue(const QString& name, const QVariant& value)
    {
        if (Item* item = ByName(name))
            item->SetValue(TColumnRules::FixedText(value));
    }
    // The column's value as loaded or set; empty when the table lacks the column.
    QString ValueOf(const QString& name) const
    {
        const Item* item = ByName(name);
        return item ? item->Value() : QString();
    }
    void Delete(int index) { m_items.erase(m_items.begin() + index); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<Item>> m_items;
};
