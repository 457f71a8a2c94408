#include "TfrmFlash.h"

#include "TUtils.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

TfrmFlash::TfrmFlash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(new QLabel(this))
{
    setObjectName(QStringLiteral("frmFlash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setScaledContents(true);

    const QString file = TUtils::ResolvePath(QStringLiteral("SYS\\ZqLogin.gif"));
    QPixmap picture;
    if (QFileInfo::exists(file) && picture.load(file)) {
        m_picture->setPixmap(picture);
        m_hasPicture = true;
    }
    resize(420, 240);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}
