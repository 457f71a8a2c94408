#pragma once

#include "TZqForm.h"
#include "appkit_export.h"

#include <QPointer>

class QListWidget;
class QPlainTextEdit;
class QTableWidget;
struct TFlagValue;
class TZqPuFlag;

// The parameter dialog ("参数设置"): the account-set values and the other parameters edited in
// place, the on/off options as a check list. "确定[&S]" writes them; closing otherwise writes
// nothing.
class APPKIT_EXPORT TfrmZqParameter : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmZqParameter(TZqPuFlag* puFlag, QWidget* parent = nullptr);
    ~TfrmZqParameter() override;

    // Reads the three lists.
    void LoadLists();
    // "确定[&S]": writes the options and the edited values, then closes.
    void SaveAll();
    bool ValuesFit(QTableWidget* grid, const QString& group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* MakeGrid(const char* name);
    void LoadGrid(QTableWidget* grid, const QString& group);
    void ChangedValues(QTableWidget* grid, QList<TFlagValue>& values) const;
    void DeleteCurrent(QTableWidget* grid, bool ask);
    void ShowRule(QTableWidget* grid, QPlainTextEdit* memo);

    QPointer<TZqPuFlag> m_puFlag;
    QTableWidget* m_account;
    QPlainTextEdit* m_accountRule;
    QListWidget* m_options;
    QTableWidget* m_other;
    QPlainTextEdit* m_otherRule;
};
