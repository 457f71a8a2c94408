#include "TfrmXxzl.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TBesidePlace.h"
#include "TBesideWork.h"
#include "TBlobField.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TEh_DbgFmt.h"
#include "TRefusal.h"
#include "TSubscriberRules.h"
#include "TUtils.h"
#include "TZqDBGrid.h"
#include "TZqDBImage.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcXxzl, "opsdesk.detail")

namespace {

const QString kPayLayout = QStringLiteral("详细资料_收费记录");
const QString kChangeLayout = QStringLiteral("详细资料_变更资料");
const QString kPhotoTable = QStringLiteral("DEZU_YW_YHZP");

} // namespace

TfrmXxzl::TfrmXxzl(QWidget* parent) : TZqForm(parent)
{
    // Titled after the action that opens it, so the window says what it shows.
    setWindowTitle(QStringLiteral("详细资料"));
    m_user = new DataSet(this);
    m_payments = new DataSet(this);
    m_changes = new DataSet(this);
    m_photo = new DataSet(this);
    m_photo->SetTableName(kPhotoTable);
    m_photo->SetKeyField(QStringLiteral("YHGL_ID"));

    m_pages = new QTabWidget(this);
    auto* basic = new QWidget;
    auto* grid = new QGridLayout(basic);
    const QList<QPair<QString, QString>> fields = {{QStringLiteral("用户编号："), QStringLiteral("YH_NO")},
                                                   {QStringLiteral("用户名称："), QStringLiteral("YH_NAME")},
                                                   {QStringLiteral("身 份 证："), QStringLiteral("SFZHM")},
                                                   {QStringLiteral("报装地址："), QStringLiteral("BZDZ")},
                                                   {QStringLiteral("报装日期："), QStringLiteral("BZ_DATE")},
                                                   {QStringLiteral("用户类别："), QStringLiteral("YHLB")},
                                                   {QStringLiteral("有效插数："), QStringLiteral("YXCS")},
                                                   {QStringLiteral("联系电话："), QStringLiteral("LXDH")},
                                                   {QStringLiteral("有效日期："), QStringLiteral("YX_DATE")},
                                                   {QStringLiteral("余    额："), QStringLiteral("YE")},
                                                   {QStringLiteral("状    态："), QStringLiteral("ZT")}};
    for (int i = 0; i < fields.size(); ++i) {
        auto* value = new QLabel(basic);
        value->setObjectName(fields[i].second);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(new QLabel(fields[i].first, basic), i / 2, (i % 2) * 2);
        grid->addWidget(value, i / 2, (i % 2) * 2 + 1);
        m_labels.insert(fields[i].second, value);
    }
    m_remark = new QPlainTextEdit(basic);
    m_remark->setObjectName(QStringLiteral("REMARK"));
    m_remark->setReadOnly(true);
    const int remarkRow = int(fields.size() + 1) / 2;
    grid->addWidget(new QLabel(QStringLiteral("附加说明："), basic), remarkRow, 0, Qt::AlignTop);
    grid->addWidget(m_remark, remarkRow, 1, 1, 3);
    grid->addWidget(MakePhotoPanel(basic), 0, 4, remarkRow + 1, 1);
    m_pages->addTab(basic, QStringLiteral("基本资料"));

    m_payGrid = MakeGrid(new DataSetModel(m_payments, this), kPayLayout);
    m_payGrid->setObjectName(QStringLiteral("dbgPay"));
    m_payGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pages->addTab(m_payGrid, QStringLiteral("缴费记录"));
    m_changeGrid = MakeGrid(new DataSetModel(m_changes, this), kChangeLayout);
    m_changeGrid->setObjectName(QStringLiteral("dbgChange"));
    m_pages->addTab(m_changeGrid, QStringLiteral("变更资料"));

    auto* quit = new QPushButton(QStringLiteral("退出[&C]"), this);
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(640, 420);
    FinishSetup();
}

TfrmXxzl::~TfrmXxzl() = default;

TZqDBGrid* TfrmXxzl::MakeGrid(DataSetModel* model, const QString& layoutName)
{
    auto* grid = new TZqDBGrid;
    grid->setModel(model);
    AddSettingsMenu(grid, [grid, layoutName] {
        TEh_DbgFmt tool;
        tool.SetResultDbgrid(grid);
        tool.RunFmtTool(layoutName);
    });
    return grid;
}

QWidget* TfrmXxzl::MakePhotoPanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    m_image = new TZqDBImage(panel);
    m_image->setObjectName(QStringLiteral("YHZP"));
    m_image->setFixedSize(132, 160);
    m_image->SetStretch(false);
    m_image->SetDataField(QStringLiteral("YHZP"));
    m_image->SetDataSource(m_photo);
    m_image->setToolTip(QStringLiteral("用户照片（JPEG）：Ctrl+C 复制，Ctrl+V 粘贴"));
    connect(m_image, &TZqDBImage::PictureChanged, this, [this] { GuardedSlot([this] { SavePhoto(); }); });
    m_image->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(m_image);
    connect(menu->addAction(QStringLiteral("复制照片")), &QAction::triggered, m_image,
            &TZqDBImage::CopyToClipboard);
    connect(menu->addAction(QStringLiteral("粘贴照片")), &QAction::triggered, m_image,
            &TZqDBImage::PasteFromClipboard);
    connect(m_image, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& at) { menu->popup(m_image->mapToGlobal(at)); });
    m_loadPhoto = new QPushButton(QStringLiteral("载入照片..."), panel);
    m_loadPhoto->setObjectName(QStringLiteral("btnLoadPhoto"));
    m_loadPhoto->setAutoDefault(false);
    connect(m_loadPhoto, &QPushButton::clicked, this, [this] { GuardedSlot([this] { LoadPhotoFile(); }); });
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("照    片："), panel));
    layout->addWidget(m_image);
    layout->addWidget(m_loadPhoto);
    m_savingPhoto = new QLabel(QStringLiteral("正在保存照片…"), panel);
    m_savingPhoto->setObjectName(QStringLiteral("lbSavingPhoto"));
    m_savingPhoto->hide();
    layout->addWidget(m_savingPhoto);
    layout->addStretch();
    return panel;
}

void TfrmXxzl::LoadPhotoFile()
{
    const QString file = Msg::OpenFileName(QStringLiteral("选择用户照片"), QString(),
                                           QStringLiteral("JPEG 图片 (*.jpg *.jpeg);;所有文件 (*)"), this);
    if (file.isEmpty() || !CurDBAction)
        return;
    // A file found damaged takes no more writes; that is told here, in the window's thread.
    CurDBAction->AwaitIntegrityCheck();
    const TBesidePlace place = TBesidePlace::Of(*CurDBAction);
    const qint64 key = m_key;
    m_loadPhoto->setEnabled(false);
    m_savingPhoto->show();
    // The window may close meanwhile: the photo is then stored unseen.
    const QPointer<TfrmXxzl> self(this);
    TBesideWork::Run([self, place, file, key] {
        QString warning;
        QString error;
        try {
            QByteArray bytes;
            try {
                bytes = TBlobField::ReadFile(file);
            } catch (const TDbError& e) {
                throw TRefusal(e.ShownText());
            }
            if (const QString fault = TBlobField::JpegFault(bytes); !fault.isEmpty())
                throw TRefusal(QStringLiteral("文件") + fault + QStringLiteral("，没有保存：") +
                               QFileInfo(file).fileName());
            TDBAction db;
            place.Open(db);
            TSubscriberRules::SavePhoto(db, key, bytes);
        } catch (const TRefusal& refusal) {
            warning = refusal.Message();
        } catch (const TDbError& e) {
            qCWarning(lcXxzl) << "photo not stored:" << e.DriverText() << e.Statement();
            warning = QStringLiteral("对不起,数据保存失败!\n") + e.ShownText();
        } catch (const std::exception& e) {
            error = ErrorText(e);
        }
        TBesideWork::Post(self, [self, warning, error] {
            GuardedSlot([&] { self->PhotoFileStored(warning, error); }, self);
        });
    });
}

void TfrmXxzl::PhotoFileStored(const QString& warning, const QString& error)
{
    m_savingPhoto->hide();
    m_loadPhoto->setEnabled(!m_user->IsEmpty());
    if (!error.isEmpty()) {
        Msg::Error(error, QStringLiteral("错误"), this);
        return;
    }
    if (!warning.isEmpty()) {
        Msg::Warn(warning, QStringLiteral("提示"), this);
        return;
    }
    m_photo->Close();
    m_photo->Open();
    m_image->DataChange();
}

void TfrmXxzl::SavePhoto()
{
    // The image put the picture into the row; the core stores it, and the row is read again.
    const QByteArray bytes = m_photo->Value(QStringLiteral("YHZP")).toByteArray();
    if (m_photo->CurrentState() != DataSet::Browse)
        m_photo->Cancel();
    RunSave([&] { TSubscriberRules::SavePhoto(m_key, bytes); }, this);
    m_photo->Close();
    m_photo->Open();
    m_image->DataChange();
}

void TfrmXxzl::Load(const QString& userId)
{
    if (!CurDBAction)
        return;
    const qint64 key = userId.trimmed().toLongLong();
    m_key = key;
    CurDBAction->SelectDataSet(QStringLiteral("select * from V_DEZU_YW_YHGL where YHGL_ID=?"), {key}, m_user);
    CurDBAction->SelectDataSet(QStringLiteral("select * from V_DEZU_YW_SFRECORD where YHGL_ID=?"), {key},
                               m_payments);
    CurDBAction->SelectDataSet(QStringLiteral("select * from V_DEZU_YW_YHBG_HIS where YHGL_ID=?"), {key},
                               m_changes);
    // A missing or damaged layout file leaves the grid with its default columns.
    m_payGrid->LoadColumnsFromFile(TEh_DbgFmt::LayoutFile(kPayLayout));
    m_changeGrid->LoadColumnsFromFile(TEh_DbgFmt::LayoutFile(kChangeLayout));

    m_user->First();
    const bool found = !m_user->IsEmpty();
    m_photo->SetConnection(CurDBAction);
    m_photo->SetSQL(QStringLiteral("select YHGL_ID, YHZP from DEZU_YW_YHZP where YHGL_ID=?"), {key});
    m_photo->Open();
    m_loadPhoto->setEnabled(found);
    m_image->SetReadOnly(!found);
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it)
        it.value()->setText(found && m_user->HasField(it.key()) ? m_user->FieldByName(it.key()).AsString()
                                                                : QString());
    if (found) // the balance reads as money
        m_labels.value(QStringLiteral("YE"))
            ->setText(TZqDBGrid::CellMoney(m_user->Value(QStringLiteral("YE"))).value_or(Money()).ToString());
    m_remark->setPlainText(found ? m_user->FieldByName(QStringLiteral("REMARK")).AsString() : QString());
    m_pages->setCurrentIndex(0);
}

QString TfrmXxzl::ShownText(const QString& column) const
{
    if (column.compare(QStringLiteral("REMARK"), Qt::CaseInsensitive) == 0)
        return m_remark->toPlainText();
    const QLabel* label = m_labels.value(column.toUpper());
    return label ? label->text() : QString();
}

void RunShowXxzl(const QString& userId)
{
    TfrmXxzl window;
    try {
        window.Load(userId);
    } catch (const TDbError& e) {
        qCWarning(lcXxzl) << "detail read failed:" << e.Message() << e.DriverText();
        Msg::Warn(e.ShownText(), QStringLiteral("提示"), &window);
        return;
    }
    Msg::Exec(&window);
}
