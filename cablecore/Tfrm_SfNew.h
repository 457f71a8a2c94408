#pragma once

#include "TZqForm_Jb.h"
#include "cablecore_export.h"

#include <QHash>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TFrameSf;
class TZqDateEdit;

// The maintenance-fee collection: page 1 picks the subscriber (lookup of the active
// subscribers whose fee is due, or the number typed), page 2 collects through the fee frame.
// The save is the maintenance-fee collection of the business core, which checks again what
// the page showed (the subscriber's state, the year paid, the balance); a refused save shows
// the subscriber and the amounts as stored now.
class CABLECORE_EXPORT Tfrm_SfNew : public TZqForm_Jb
{
    Q_OBJECT
public:
    explicit Tfrm_SfNew(QWidget* parent = nullptr);
    ~Tfrm_SfNew() override;

    TFrameSf* FeeFrame() const { return m_frame; }
    QLineEdit* NumberEdit() const { return m_yhNo; }
    // The subscriber taken; 0 none.
    qint64 UserId() const { return m_userId; }
    QPushButton* FindButton() const { return m_find; }
    QPushButton* PriorButton() const { return m_prior; }
    QPushButton* NextButton() const { return m_next; }
    // The read-only value shown for a column of the chosen subscriber.
    QString Shown(const QString& field) const;

    // "查询[&F]": the lookup of the subscribers whose fee is due.
    void Find();
    // Enter in the number box.
    void NumberEntered();
    void Prior();
    // "下一步[&N]" on page 1, "保存[&S]" on page 2.
    void Next();

protected:
    void FormShow() override;

private:
    // Takes the subscriber of the row; false (after saying why) for one who cannot pay here.
    bool Take(const QHash<QString, QString>& row);
    // Shows the row's subscriber and keeps what the fee page reckons with.
    void Show(const QHash<QString, QString>& row);
    // After a refused save: the subscriber as stored now, and the fee page reckoned again; gives
    // the words telling what changed of what the clerk saw (empty: nothing).
    QString Refresh();
    // Prepares the fee page for the subscriber taken; what changed of the money it showed.
    QStringList InitFee();
    void Save();

    QStackedWidget* m_pages;
    QWidget* m_feePage;
    TFrameSf* m_frame = nullptr;
    QLineEdit* m_yhNo;
    QPushButton* m_find;
    QHash<QString, QLabel*> m_values;
    TZqDateEdit* m_date;
    QLineEdit* m_clerk;
    qint64 m_userId = 0;
    QString m_takenNo;
    QString m_yhlb;
    QString m_name;
    QString m_balance;
    QString m_paidYearSeen; // the last year paid the page showed
    QPushButton* m_prior;
    QPushButton* m_next;
    QPushButton* m_exit;
};
