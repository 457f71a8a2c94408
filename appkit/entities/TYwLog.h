#pragma once

#include "TZqForm.h"
#include "appentities_export.h"

#include <QString>

class DataSet;
class QPlainTextEdit;

// The business log: notes kept in Jb_YwLog against a business record (its type and key).
class APPENTITIES_EXPORT TYwLog
{
public:
    // Writes one entry by the logged-in operator, dated today, in a transaction (a savepoint
    // inside the caller's, so the caller's rollback takes it back too). False after the save
    // message when nothing was written.
    static bool Add(const QString& ywType, const QString& caption, const QString& typeId,
                    const QString& note);
};

// The entry window: note, operator and date; "保存[&S]" writes the entry.
class APPENTITIES_EXPORT TfrmYwLog_Add : public TZqForm
{
    Q_OBJECT
public:
    TfrmYwLog_Add(const QString& ywType, const QString& caption, const QString& typeId,
                  QWidget* parent = nullptr);
    ~TfrmYwLog_Add() override;

private:
    void Save();

    QString m_type;
    QString m_caption;
    QString m_typeId;
    QPlainTextEdit* m_note;
};

// The viewer of a record's entries ("日志列表").
class APPENTITIES_EXPORT TfrmYwLog_Show : public TZqForm
{
    Q_OBJECT
public:
    TfrmYwLog_Show(const QString& ywType, const QString& typeId, QWidget* parent = nullptr);
    ~TfrmYwLog_Show() override;

    DataSet* Rows() const { return m_rows; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_type;
    QString m_typeId;
    DataSet* m_rows;
    QPlainTextEdit* m_note;
};

APPENTITIES_EXPORT void RunAddYwLog(const QString& ywType, const QString& caption, const QString& typeId);
APPENTITIES_EXPORT void RunShowYwLog(const QString& ywType, const QString& caption, const QString& typeId);
