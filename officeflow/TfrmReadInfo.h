#pragma once

#include "TZqForm.h"
#include "officeflow_export.h"

#include <QVariant>

class DataSet;
class IZqDbConnection;

// "接收信息": the recipients of an entry who have not read it and those who have, with when.
class OFFICEFLOW_EXPORT TfrmReadInfo : public TZqForm
{
    Q_OBJECT
public:
    TfrmReadInfo(IZqDbConnection* connection, const QString& objType, const QVariant& objId,
                 QWidget* parent = nullptr);
    ~TfrmReadInfo() override;

    DataSet* Unread() const { return m_unread; }
    DataSet* Read() const { return m_read; }

private:
    DataSet* m_unread;
    DataSet* m_read;
};
