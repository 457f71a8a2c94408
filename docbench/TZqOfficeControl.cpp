/*
 * Drives the office editor: it opens and saves document files, adds the header, signatures and
 * seals, and prints or exports. m_opened records whether the current file was read successfully. A
 * refused file leaves an empty read-only document and m_opened false, so saving and changes are
 * then refused. Each addition of a record checks the document's bounds first, so the document will
 * still open. Saving writes a side file, reads and decodes it back, then renames it over the
 * target.
 */
#include "TZqOfficeControl.h"

#include "DateFormats.h"
#include "MessageSeam.h"
#include "TBlobField.h"
#include "TDbError.h"
#include "TOfficeBounds.h"
#include "TOfficeContainer.h"
#include "TSealDigest.h"
#include "TSealImage.h"
#include "TUtils.h"
#include "TZqOfficeDocument.h"
#include "TZqOfficeEditor.h"
#include "TfrmSignPad.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocumentWriter>

#include <cstdio>

namespace {

QString now()
{
    return DateFormats::DateTimeText(QDateTime::currentDateTime());
}

} // namespace

TZqOfficeControl::TZqOfficeControl(TZqOfficeEditor* control, QObject* parent)
    : QObject(parent), m_control(control)
{}

TZqOfficeControl::~TZqOfficeControl() = default;

void TZqOfficeControl::SetUserName(const QString& name)
{
    m_control->SetUserName(name);
}

TZqOfficeDocument* TZqOfficeControl::GetActiveDocument() const
{
    return m_control->OfficeDocument();
}

bool TZqOfficeControl::OpenLocalFile(const QString& fileName)
{
    // The name is kept even if the file is refused, but m_opened stays false, so Save writes
    // nothing.
    m_fileName = fileName;
    m_opened = false;
    const auto refuse = [this](const QString& why) {
        m_control->SetOfficeDocument(std::make_unique<TZqOfficeDocument>());
        m_control->SetEditable(false);
        Msg::Error(why);
        return false;
    };
    QByteArray bytes;
    QString error;
    bool pastBound = false;
    // By its size before it is read: a file beyond the bound is neither read nor hashed.
    if (QFileInfo::exists(fileName) &&
        !TOfficeBounds::ReadFile(fileName, TOfficeBounds::kMaxFileBytes, QStringLiteral("文档文件"), &bytes,
                                 &error, &pastBound))
        return refuse((pastBound ? QStringLiteral("文档超出限制，不能打开：") : QString()) + error);
    std::unique_ptr<TZqOfficeDocument> document;
    // A missing file reaches here with no bytes and opens as a new empty document. So does an
    // existing empty file.
    if (bytes.isEmpty()) {
        document = std::make_unique<TZqOfficeDocument>();
    } else {
        // pastBound chooses the prefix of the message: beyond the bounds, or damaged.
        document = TZqOfficeDocument::FromBytes(bytes, &error, &pastBound);
        if (!document)
            return refuse((pastBound ? QStringLiteral("文档超出限制，不能打开：")
                                     : QStringLiteral("文档已损坏，不能打开：")) +
                          error);
    }
    m_control->SetOfficeDocument(std::move(document));
    m_control->SetEditable(true);
    m_opened = true;
    return true;
}

bool TZqOfficeControl::Save()
{
    return SaveAs(m_fileName);
}

bool TZqOfficeControl::SaveAs(const QString& fileName)
{
    if (!m_opened || fileName.isEmpty())
        return false;
    // A document beyond its bounds would not open again.
    const QJsonObject payload = GetActiveDocument()->Payload();
    if (const QString beyond = TOfficeBounds::Problem(TOfficeBounds::OfPayload(payload)); !beyond.isEmpty()) {
        Msg::Warn(beyond + QStringLiteral("，不能保存。"), QStringLiteral("提示"), m_control);
        return false;
    }
    // Written aside and read back whole before it replaces the old file: what would not open
    // again is not saved.
    const QByteArray bytes = TOfficeContainer::Encode(payload);
    const QString aside = fileName + QStringLiteral(".saving");
    try {
        TBlobField::WriteFile(bytes, aside);
    } catch (const TDbError& e) {
        Msg::Error(e.Message());
        return false;
    }
    QByteArray back;
    QString error;
    // Three checks: the read keeps to the open bound, the bytes equal those written, and FromBytes
    // accepts them. An empty error means only the comparison failed.
    if (!TOfficeBounds::ReadFile(aside, TOfficeBounds::kMaxFileBytes, QStringLiteral("文档文件"), &back,
                                 &error) ||
        back != bytes || !TZqOfficeDocument::FromBytes(back, &error)) {
        QFile::remove(aside);
        Msg::Warn(QStringLiteral("文档保存后不能再打开（%1），不能保存，原文件未改动。")
                      .arg(error.isEmpty() ? QStringLiteral("读出的内容与写入的不符") : error),
                  QStringLiteral("提示"), m_control);
        return false;
    }
    // On failure the side file is removed and the old file stays as it was.
    if (std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(fileName).constData()) != 0) {
        QFile::remove(aside);
        Msg::Error(QStringLiteral("无法写入文件：") + fileName);
        return false;
    }
    // Only a completed save clears the modified flag.
    GetActiveDocument()->setModified(false);
    return true;
}

bool TZqOfficeControl::CanChange()
{
    if (m_control->Editable())
        return true;
    // Not editable with a file open means revisions are hidden; with no file open there is nothing
    // to change.
    Msg::Warn(m_opened ? QStringLiteral("隐藏痕迹时不能修改文档，请先显示痕迹。")
                       : QStringLiteral("没有打开可以修改的文档。"),
              QStringLiteral("提示"));
    return false;
}

void TZqOfficeControl::AddDocHeader(const QString& title)
{
    if (!CanChange())
        return;
    TZqOfficeDocument* document = GetActiveDocument();
    QTextCharFormat red;
    red.setFontFamilies({QStringLiteral("Arial")});
    red.setFontPointSize(12);
    red.setForeground(QColor(255, 0, 0));
    red.setFontStretch(100);
    red.setFontWeight(QFont::Normal);
    red.setFontItalic(false);
    red.setFontUnderline(false);
    red.setFontStrikeOut(false);

    QTextCursor cursor(document);
    // One edit block, so the whole header is undone in a single step.
    cursor.beginEditBlock();
    // The first paragraph's formats are kept so that the original text after the header keeps
    // them.
    const QTextBlockFormat original = cursor.blockFormat();
    const QTextCharFormat originalChars = cursor.blockCharFormat();
    // The tracked insertions go through the editor, so its cursor is set before each one and read
    // back after it.
    m_control->setTextCursor(cursor);
    m_control->InsertTracked(title, red);
    cursor = m_control->textCursor();
    cursor.insertBlock(original, red);
    m_control->setTextCursor(cursor);
    const QString half(30, QLatin1Char('_'));
    // A rule of 30 underscores, a star and 30 more underscores: 61 characters, inserted as a
    // tracked change like the title.
    m_control->InsertTracked(half + QChar(0x2605) + half, red);
    cursor = m_control->textCursor();
    // The paragraph after the rule returns to the original character format, so the existing text
    // does not turn red.
    cursor.insertBlock(original, originalChars);
    // The title and the rule are centred; the text after them keeps its own paragraph format.
    QTextBlockFormat centred = original;
    centred.setAlignment(Qt::AlignHCenter);
    // Paragraphs 0 and 1 are the title and the rule, because the header was inserted at the start
    // of the document.
    for (int n : {0, 1}) {
        QTextCursor header(document->findBlockByNumber(n));
        header.setBlockFormat(centred);
    }
    cursor.endEditBlock();
    m_control->setTextCursor(cursor);
}

void TZqOfficeControl::TrackRevisions(bool on)
{
    m_control->SetTracking(on);
}

void TZqOfficeControl::ShowRevisions(bool show)
{
    m_control->SetShowRevisions(show);
}

bool TZqOfficeControl::DoHandDraw2(const QString& userName)
{
    if (!CanChange())
        return false;
    TfrmSignPad pad(userName, m_control);
    if (Msg::Exec(&pad) != QDialog::Accepted)
        return false;
    TZqOfficeDocument* document = GetActiveDocument();
    // The canvas size is stored with the strokes, which are in the canvas's pixels.
    const TOfficeSignature signature{document->NewId(), userName, now(), pad.Canvas()->size(),
                                     pad.Canvas()->Strokes()};
    // A document beyond its bounds would not open again.
    if (const QString beyond = document->BeyondBounds(&signature, 0); !beyond.isEmpty()) {
        Msg::Warn(beyond + QStringLiteral("，不能再添加签名。"), QStringLiteral("提示"), m_control);
        return false;
    }
    // Added to Signatures before the image is placed, so that its image name refers to an existing
    // record.
    document->Signatures.insert(signature.id, signature);
    // Shown at half the canvas size: a 600 by 240 canvas appears as 300 by 120.
    m_control->InsertObject(TZqOfficeDocument::ImageName(TZqOfficeDocument::kSignScheme, signature.id),
                            QSizeF(signature.size) / 2);
    return true;
}

bool TZqOfficeControl::AddSignFromLocal(const QString& userName, const QString& sealFile)
{
    if (!CanChange())
        return false;
    QString file = sealFile;
    if (file.isEmpty())
        file = Msg::OpenFileName(QStringLiteral("选择印章"), TUtils::AppPath() + QStringLiteral("ntko"),
                                 QStringLiteral("印章文件 (*.esp)"), m_control);
    if (file.isEmpty())
        return false;
    TZqOfficeDocument* document = GetActiveDocument();
    // Checked before the seal file is read, so a full document is refused without opening the
    // file.
    if (const QString beyond = document->BeyondBounds(nullptr, 1); !beyond.isEmpty()) {
        Msg::Warn(beyond + QStringLiteral("，不能再加盖印章。"), QStringLiteral("提示"), m_control);
        return false;
    }
    TOfficeSeal seal;
    QString error;
    if (!TSealImage::ReadSealFile(file, &seal, &error)) {
        Msg::Error(error);
        return false;
    }
    seal.author = userName;
    seal.time = now();
    // The digest covers the content before the seal is placed. The id is not part of it, so the id
    // can be assigned afterwards.
    seal.digest = TSealDigest::Compute(*document, seal);
    if (seal.digest.isEmpty()) {
        Msg::Error(QStringLiteral("无法取得印章密钥（部署设置文件不能写入），不能加盖印章。"));
        return false;
    }
    seal.id = document->NewId();
    document->Seals.insert(seal.id, seal);
    // 160 × 0.75 gives a square of 120 on each side.
    const double side = TSealImage::kSealPixels * 0.75;
    m_control->InsertObject(TZqOfficeDocument::ImageName(TZqOfficeDocument::kSealScheme, seal.id),
                            QSizeF(side, side));
    return true;
}

QString TZqOfficeControl::DoCheckSign(const QString&)
{
    // The report is both shown and returned to the caller.
    const QString report = TSealDigest::Report(TSealDigest::Verify(*GetActiveDocument()));
    Msg::Info(report, QStringLiteral("印章验证"), m_control);
    return report;
}

bool TZqOfficeControl::PrintOut()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, m_control);
    if (Msg::Exec(&dialog) != QDialog::Accepted)
        return false;
    GetActiveDocument()->FinalCopy()->print(&printer);
    return true;
}

bool TZqOfficeControl::SaveAsPdf(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    {
        // The writer lives in its own scope, so it is destroyed and the file finished before the
        // file's existence is checked.
        QPdfWriter writer(fileName);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // A4 at 300 dpi.
        writer.setResolution(300);
        GetActiveDocument()->FinalCopy()->print(&writer);
    }
    if (!QFile::exists(fileName)) {
        Msg::Error(QStringLiteral("无法写入文件：") + fileName);
        return false;
    }
    return true;
}

bool TZqOfficeControl::ExportOdf(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    QTextDocumentWriter writer(fileName, "odf");
    if (!writer.write(GetActiveDocument()->FinalCopy().get())) {
        Msg::Error(QStringLiteral("无法写入文件：") + fileName);
        return false;
    }
    return true;
}
