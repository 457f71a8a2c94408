#pragma once

#include "TDataType.h"
#include "TQcDocOps.h"
#include "TZqForm.h"
#include "TZqGridLayout.h"
#include "cablecore_export.h"

#include <QPointer>
#include <QStringList>

class DataSet;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TADOCachedControl;
class TSQLGenerator;
class TZqDBGrid;

// The base of the materials document dialogs: page "基本资料" with the head fields, page
// "详细列表" with the lines, "保存[&S]" and "退出[&C]". The lines stay in memory until the
// document is saved; the save hands head and lines to the business core, which writes them
// with a new document's key and number in one transaction. A refused or failed save keeps the
// dialog open with its lines.
class CABLECORE_EXPORT TfrmQcDoc : public TZqForm
{
    Q_OBJECT
public:
    TfrmQcDoc(const TQcDocKind& kind, QWidget* parent = nullptr);
    ~TfrmQcDoc() override;

    // Prepares a new document, or the list's current one when editing. False after a message
    // when the dialog cannot open.
    bool Prepare(DataSet* list, bool editing);
    void Save();

    QTabWidget* Pages() const { return m_pages; }
    TADOCachedControl* Lines() const { return m_lines; }
    TZqDBGrid* LineGrid() const { return m_grid; }
    QString HeadKey() const { return m_key; }
    // The lines as they stand in memory.
    QList<TQcLine> CachedLines() const;

protected:
    const TQcDocKind& Kind() const { return m_kind; }
    QFormLayout* HeadForm() const { return m_headForm; }
    // A head column's value as the document was loaded; empty for a new document.
    QString HeadValue(const QString& column) const;
    // A button under the lines.
    QPushButton* LineButton(const QString& name, const QString& caption);
    // "删除[&D]" under the lines: drops the line the grid shows as current.
    void AddDeleteLineButton();
    // A column of the line grid.
    static TGridColumn LineColumn(const char* field, const char* title,
                                  TFooterKind footer = TFooterKind::None, bool money = false);
    // The line that the grid shows as current; false when there is none.
    bool ToCurrentLine();

    // The head's columns: name, kind, as stored.
    virtual QList<QPair<QString, TDataType>> HeadColumns() const = 0;
    // The statement that reads the lines of the head key (its one parameter).
    virtual QString LinesSql() const = 0;
    // The grid's columns, and the line columns the operator edits in the grid.
    virtual void SetGridColumns(TZqDBGrid* grid) = 0;
    virtual QStringList EditableLineFields() const { return {}; }
    // Fields of a new document (date, clerk, state), and after a document was loaded.
    virtual void NewDocument() = 0;
    virtual void DocumentShown() {}
    // Hands the head fields with the lines to the core's save of the document.
    virtual TQcSaved Write(bool adding, qint64 id, const QList<TQcLine>& lines) = 0;

private:
    QString NumberEditName() const;

    const TQcDocKind& m_kind;
    QTabWidget* m_pages;
    QFormLayout* m_headForm;
    QHBoxLayout* m_lineButtons;
    TZqDBGrid* m_grid;
    TADOCachedControl* m_lines;
    TSQLGenerator* m_head;
    QPointer<DataSet> m_list;
    QString m_key;
    bool m_editing = false;
};
