#pragma once

#include "TZqForm.h"
#include "cablecore_export.h"

#include <QHash>

class DataSet;
class DataSetModel;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TZqDBGrid;
class TZqDBImage;

// The subscriber detail window: the subscriber's data, payments and change history.
class CABLECORE_EXPORT TfrmXxzl : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmXxzl(QWidget* parent = nullptr);
    ~TfrmXxzl() override;

    // Reads the subscriber, the payments and the changes, and the grids' layout files.
    void Load(const QString& userId);

    QTabWidget* Pages() const { return m_pages; }
    // The read-only text shown for a column of the subscriber row ("YH_NO", "ZT", ...).
    QString ShownText(const QString& column) const;
    TZqDBGrid* PaymentGrid() const { return m_payGrid; }
    TZqDBGrid* ChangeGrid() const { return m_changeGrid; }
    DataSet* Subscriber() const { return m_user; }
    DataSet* Payments() const { return m_payments; }
    DataSet* Changes() const { return m_changes; }
    // The subscriber's picture (table DEZU_YW_YHZP) and the image that shows it.
    DataSet* Photo() const { return m_photo; }
    TZqDBImage* PhotoImage() const { return m_image; }

private:
    TZqDBGrid* MakeGrid(DataSetModel* model, const QString& layoutName);
    QWidget* MakePhotoPanel(QWidget* parent);
    // Reads, checks and stores the chosen file beside the window (a camera's file takes
    // seconds); the window answers meanwhile and shows the photo once it is stored.
    void LoadPhotoFile();
    void PhotoFileStored(const QString& warning, const QString& error);
    // Writes the picture the image stored in the row; on failure the stored one shows again.
    void SavePhoto();

    QTabWidget* m_pages;
    DataSet* m_user;
    DataSet* m_payments;
    DataSet* m_changes;
    DataSet* m_photo;
    TZqDBImage* m_image = nullptr;
    QPushButton* m_loadPhoto = nullptr;
    QLabel* m_savingPhoto = nullptr;
    qint64 m_key = 0;
    TZqDBGrid* m_payGrid;
    TZqDBGrid* m_changeGrid;
    QHash<QString, QLabel*> m_labels;
    QPlainTextEdit* m_remark;
};

// Shows the detail window of one subscriber modally.
CABLECORE_EXPORT void RunShowXxzl(const QString& userId);
