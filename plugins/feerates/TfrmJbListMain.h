#pragma once

#include "TZqForm_Jb.h"
#include "TZqGridLayout.h"

#include <QDialog>

#include <functional>

class DataSet;
class TZqDBGrid;

// A basic-data list window of the module: the rows of one table with "添加", "修改", "删除"
// through the entity dialog, and "退出[&C]".
class TfrmJbListMain : public QDialog
{
    Q_OBJECT
public:
    struct Spec
    {
        QString caption; // window caption and entity section
        QString sql;     // the list
        QList<TGridColumn> columns;
        TZqForm_JbClass formClass;
        // Deletes the row of that key (a business operation that refuses a row in use).
        std::function<void(qint64)> deleteRow;
    };

    explicit TfrmJbListMain(const Spec& spec, QWidget* parent = nullptr);
    ~TfrmJbListMain() override;

    DataSet* Query() const { return m_query; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Run(TFormRunAction action);

    Spec m_spec;
    DataSet* m_query;
    TZqDBGrid* m_grid;
};
