#pragma once

#include "datakit_export.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QListWidget;

// "查询设置": the order of a search's fields in Config/Search.ini and whether the search is
// fuzzy by default (main INI section "默认查询").
class DATAKIT_EXPORT TfrmSearchSet : public QDialog
{
    Q_OBJECT
public:
    // Reads the fields of section `key` in file order and the fuzzy default.
    explicit TfrmSearchSet(const QString& key, QWidget* parent = nullptr);
    ~TfrmSearchSet() override;

    QString Key() const { return m_key; }
    QListWidget* lbItem() const { return m_items; }
    QListWidget* lbValue() const { return m_values; }
    QCheckBox* cbMh() const { return m_fuzzy; }
    // Captions in the dialog's current order.
    QStringList Captions() const;

    // Swaps the selected field with its neighbour above (-1) or below (+1).
    void MoveSelected(int step);
    // Rewrites section Key in the list order and the fuzzy default, then closes.
    void Save();

    // Runs the dialog for section `key`; afterwards, saved or not, the combo lists the
    // dialog's captions in their current order with the first one selected.
    static void RunSearchSet(const QString& key, QComboBox* fields);

private:
    QString m_key;
    QListWidget* m_items;
    QListWidget* m_values;
    QCheckBox* m_fuzzy;
};
