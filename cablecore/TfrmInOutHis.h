#pragma once

#include "TZqForm.h"
#include "cablecore_export.h"

class DataSet;
class QTabWidget;
class TZqDBGrid;

// The history windows of the materials store: a goods item's stock-in and stock-out lines
// (TfrmInOutHis) and a supplier's stock-in documents (TfrmGysInHis), each grid with its layout
// file and its "设置..." menu.
class CABLECORE_EXPORT TfrmQcHis : public TZqForm
{
    Q_OBJECT
public:
    ~TfrmQcHis() override;

    // Reads the rows of the key; raises TDbError when a statement fails.
    virtual void Load(const QString& key) = 0;
    QString Key() const { return m_key; }
    QTabWidget* Pages() const { return m_pages; }

protected:
    explicit TfrmQcHis(QWidget* parent);
    // A tab with a grid over its own rows, laid out by Sys/<layout>.fmt.
    TZqDBGrid* AddGrid(const QString& tab, const QString& name, const QString& layout, DataSet* rows);
    void LoadLayout(TZqDBGrid* grid, const QString& layout);

    QString m_key;

private:
    QTabWidget* m_pages;
};

class CABLECORE_EXPORT TfrmInOutHis : public TfrmQcHis
{
    Q_OBJECT
public:
    explicit TfrmInOutHis(QWidget* parent = nullptr);
    ~TfrmInOutHis() override;

    void Load(const QString& goodsId) override;
    DataSet* InRows() const { return m_in; }
    DataSet* OutRows() const { return m_out; }

private:
    DataSet* m_in;
    DataSet* m_out;
    TZqDBGrid* m_inGrid;
    TZqDBGrid* m_outGrid;
};

class CABLECORE_EXPORT TfrmGysInHis : public TfrmQcHis
{
    Q_OBJECT
public:
    explicit TfrmGysInHis(QWidget* parent = nullptr);
    ~TfrmGysInHis() override;

    void Load(const QString& supplierId) override;
    DataSet* InRows() const { return m_in; }

private:
    DataSet* m_in;
    TZqDBGrid* m_inGrid;
};

// Shows the window for the key modally; a failing read is said instead.
CABLECORE_EXPORT void RunQcHis(TfrmQcHis& window, const QString& key);
