/*
 * Shows who has received an entry and who has not, side by side. The left grid holds rows with
 * Read_Flag 0. The right grid holds rows with Read_Flag 1 and also shows their read time. Each
 * list is its own DataSet, opened once while the dialog is built and owned by it. The lists
 * therefore reflect the data at that moment. The dialog only offers a quit button, which rejects
 * it.
 */
#include "TfrmReadInfo.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "FormWidgets.h"
#include "OaFormParts.h"
#include "TZqADOConnection.h"

#include <QGridLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Opens a parameterised query for one object type, object id and read flag, in SendToObjList_Id
// order. The left join keeps rows whose reader has no employee record, and their name is empty.
// The returned DataSet is already open and parented to owner.
DataSet* Readers(QWidget* owner, IZqDbConnection* connection, const QString& objType, const QVariant& objId,
                 int readFlag)
{
    auto* rows = new DataSet(connection->GetConnection(), owner);
    rows->SetSQL(
        QStringLiteral("select e.eNAME,s.ReadTime from OA_SendToObjList s "
                       "left join OFFICEFLOW_Employee e on e.Employee_ID=s.ReaderId "
                       "where s.ObjType=? and s.ObjId=? and s.Read_Flag=? order by s.SendToObjList_Id"),
        {objType, objId, readFlag});
    rows->Open();
    return rows;
}

// Column 0 is eNAME and column 1 is ReadTime, following the select list, so hiding column 1 drops
// the time from the unread grid.
QTableView* ReadersGrid(QWidget* owner, const QString& name, DataSet* rows, bool withTime)
{
    auto* model = new DataSetModel(rows, owner);
    model->SetCaption(QStringLiteral("eNAME"), QStringLiteral("姓名"));
    model->SetCaption(QStringLiteral("ReadTime"), QStringLiteral("查看时间"));
    QTableView* grid = OaListGrid(owner, name);
    grid->setModel(model);
    grid->setColumnHidden(1, !withTime);
    return grid;
}

} // namespace

TfrmReadInfo::TfrmReadInfo(IZqDbConnection* connection, const QString& objType, const QVariant& objId,
                           QWidget* parent)
    : TZqForm(parent)
{
    setWindowTitle(QStringLiteral("接收信息"));
    // Flag 0 feeds the unread list and flag 1 the read list.
    m_unread = Readers(this, connection, objType, objId, 0);
    m_read = Readers(this, connection, objType, objId, 1);
    auto* grids = new QGridLayout;
    grids->addWidget(new QLabel(QStringLiteral("未收到人员列表"), this), 0, 0);
    grids->addWidget(new QLabel(QStringLiteral("已收到人员列表"), this), 0, 1);
    grids->addWidget(ReadersGrid(this, QStringLiteral("dbgUnread"), m_unread, false), 1, 0);
    grids->addWidget(ReadersGrid(this, QStringLiteral("dbgRead"), m_read, true), 1, 1);
    QPushButton* quit = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出[&C]"));
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids);
    layout->addLayout(ButtonRow({quit}));
    resize(560, 360);
    FinishSetup();
}

TfrmReadInfo::~TfrmReadInfo() = default;
