#pragma once

#include "docbench_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

class TZqOfficeDocument;
class TZqOfficeEditor;

// The one interface through which the editor window works its document control: open and save
// the working file, the red header, revision marks, hand-written signatures, seals and their
// verification, printing and export.
class DOCBENCH_EXPORT TZqOfficeControl : public QObject
{
    Q_OBJECT
public:
    explicit TZqOfficeControl(TZqOfficeEditor* control, QObject* parent = nullptr);
    ~TZqOfficeControl() override;

    TZqOfficeEditor* Control() const { return m_control; }
    void SetUserName(const QString& name);

    // An empty file opens an empty document. A damaged file is reported and not opened: the
    // control then shows an empty document that cannot be changed or saved.
    bool OpenLocalFile(const QString& fileName);
    bool Opened() const { return m_opened; }
    TZqOfficeDocument* GetActiveDocument() const;
    // Writes the document to the file it was opened from, or to another one (owner-only).
    bool Save();
    bool SaveAs(const QString& fileName);

    // The red header in front of the text: the title and a starred rule, centred, red 12-point Arial.
    void AddDocHeader(const QString& title);
    void TrackRevisions(bool on);
    void ShowRevisions(bool show);
    // A signature drawn with the mouse in its own dialog, put at the cursor; false when cancelled.
    bool DoHandDraw2(const QString& userName);
    // A seal from the seal file (asked for when empty), carrying the digest of the content now.
    bool AddSignFromLocal(const QString& userName, const QString& sealFile);
    // Verifies every seal, shows and returns the result.
    QString DoCheckSign(const QString& userName);

    // The document as it reads with every change accepted.
    bool PrintOut();
    bool SaveAsPdf(const QString& fileName);
    bool ExportOdf(const QString& fileName);

private:
    bool CanChange();

    QPointer<TZqOfficeEditor> m_control;
    QString m_fileName;
    bool m_opened = false;
};
