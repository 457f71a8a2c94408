#include "TOleView.h"

#include "MessageSeam.h"
#include "TBlobField.h"
#include "TDbError.h"
#include "TextCodec.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Texts larger than this are left to the desktop's application.
constexpr qint64 kMaxShownText = 1024 * 1024;

TOleView::Opener& CurrentOpener()
{
    static TOleView::Opener opener;
    return opener;
}

bool OpenWithDesktop(const QString& file)
{
    if (CurrentOpener())
        return CurrentOpener()(file);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

} // namespace

TOleView::TOleView(QWidget* parent) : QWidget(parent)
{
    m_picture = new QLabel;
    m_picture->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_picture);
    m_scroll->setWidgetResizable(true);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_name = new QLabel(this);
    m_name->setWordWrap(true);
    m_open = new QPushButton(QStringLiteral("打开[&O]"), this);
    m_open->setObjectName(QStringLiteral("btnOpenOle"));
    m_open->setAutoDefault(false);
    m_open->setToolTip(QStringLiteral("用桌面上关联的程序打开该文档"));
    connect(m_open, &QPushButton::clicked, this, &TOleView::Activate);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_name);
    layout->addWidget(m_open, 0, Qt::AlignLeft);
    Clear();
}

void TOleView::Clear()
{
    m_file.clear();
    m_kind = 0;
    m_picture->clear();
    m_text->clear();
    m_name->clear();
    m_scroll->hide();
    m_text->hide();
    m_open->setEnabled(false);
}

bool TOleView::LoadFile(const QString& file)
{
    Clear();
    m_file = file;
    m_name->setText(QFileInfo(file).fileName());
    m_open->setEnabled(true);
    QImageReader reader(file);
    const QImage image = reader.canRead() ? reader.read() : QImage();
    if (!image.isNull()) {
        m_picture->setPixmap(QPixmap::fromImage(image));
        m_scroll->show();
        m_kind = 1;
        return true;
    }
    const QFileInfo info(file);
    if (QMimeDatabase().mimeTypeForFile(info).inherits(QStringLiteral("text/plain")) &&
        info.size() <= kMaxShownText) {
        QFile text(file);
        if (text.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = text.readAll();
            m_text->setPlainText(TextCodec::IsValidUtf8(bytes) ? QString::fromUtf8(bytes)
                                                               : TextCodec::FromGb18030(bytes));
            m_text->show();
            m_kind = 2;
            return true;
        }
    }
    return false;
}

QString TOleView::ShownText() const
{
    return m_kind == 2 ? m_text->toPlainText() : QString();
}

void TOleView::Activate()
{
    if (m_file.isEmpty())
        return;
    if (!OpenWithDesktop(m_file))
        Msg::Warn(QStringLiteral("没有可以打开该文档的程序：") + QFileInfo(m_file).fileName(),
                  QStringLiteral("提示"), this);
}

QString TOleView::PrivateCopy(const QByteArray& bytes, const QString& extension)
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/opsdesk-ole-XXXXXX"));
    if (!folder.isValid())
        throw TDbError(QStringLiteral("无法建立临时文件夹：") + folder.errorString());
    // The extension comes from the row: only a plain one may become part of the name.
    static const QRegularExpression plain(QStringLiteral("^\\.[A-Za-z0-9_]{1,10}$"));
    const QString suffix = plain.match(extension.trimmed()).hasMatch() ? extension.trimmed() : QString();
    const QString file = folder.filePath(QStringLiteral("TmpBlob") + suffix);
    TBlobField::WriteFile(bytes, file);
    return file;
}

void TOleView::SetOpener(Opener opener)
{
    CurrentOpener() = std::move(opener);
}
