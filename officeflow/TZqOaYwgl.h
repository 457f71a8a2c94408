#pragma once

#include "TZqForm.h"
#include "TZqOaApp.h"

// The information entries: internal messages, notices and news (sent to employees, with read
// tracking), schedule entries and the address book. Each opens its dialog for the host's list
// and deletes entries together with their recipient rows.
class OFFICEFLOW_EXPORT TZqOaYwgl : public TZqOaApp
{
    Q_OBJECT
public:
    explicit TZqOaYwgl(QObject* owner = nullptr);
    ~TZqOaYwgl() override;

    void NbSmsGl(TFormEntityAction action);
    void NoticeGl(TFormEntityAction action);
    void NewsGl(TFormEntityAction action);
    void SchemeGl(TFormEntityAction action);
    void TxBookGl(TFormEntityAction action);

    void NbSms_DeleteAll(DataSet* dataSet);
    void NbSms_DeleteMul(QTableView* grid);
    void Notice_DeleteAll(DataSet* dataSet);
    void Notice_DeleteMul(QTableView* grid);
    void News_DeleteAll(DataSet* dataSet);
    void News_DeleteMul(QTableView* grid);
    void Scheme_DeleteAll(DataSet* dataSet);
    void Scheme_DeleteMul(QTableView* grid);
    void TxBook_DeleteAll(DataSet* dataSet);
    void TxBook_DeleteMul(QTableView* grid);

    // One kind of entry: its dialog caption, recipient type (empty: none), table and key.
    struct Kind
    {
        QString caption;
        QString objType;
        QString table;
        QString key;
    };
    static const Kind& NbSms();
    static const Kind& Notice();
    static const Kind& News();
    static const Kind& Scheme();
    static const Kind& TxBook();

private:
    template <typename Form> void Manage(const Kind& kind, TFormEntityAction action);
};
