#pragma once

#include "TZqForm.h"
#include "appoledocs_export.h"

#include <QPointer>
#include <QString>

class DataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TOleView;
class TSQLControl;
class TZqDateEdit;
class TZqOle;

// The record dialog of a document in Jb_OleData, captioned "添加" or "编辑". The attached file
// is chosen on the page "合同附件" when editing and stored with the record.
class APPOLEDOCS_EXPORT TfrmZqOle : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmZqOle(TZqOle* ole, QWidget* parent = nullptr);
    ~TfrmZqOle() override;

    // Fills the combos, and when editing shows the current row and its attachment. False
    // (after a message) when the row cannot be read.
    bool Prepare();
    bool Editing() const;
    // The file chosen with "导入[&D]"; empty when none.
    QString ChosenFile() const { return m_fileName; }

private:
    void ImportFile();
    void Save();
    // Saves the record with the chosen file, read first, in one save beneath the window; false
    // (after its message) when nothing was saved.
    bool WriteRecord();

    QPointer<TZqOle> m_ole;
    QString m_fileName;
    TSQLControl* m_sqlOle;
    DataSet* m_adoOle;
    QTabWidget* m_pages;
    QWidget* m_attachPage;
    QComboBox* m_jbr;
    QComboBox* m_type;
    QLineEdit* m_name;
    TZqDateEdit* m_date;
    QPlainTextEdit* m_remark;
    QLabel* m_path;
    TOleView* m_oleMain;
};
