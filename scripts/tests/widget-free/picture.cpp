#include <QImage>

// Qt Gui: what a core library must not need.
bool ProbePictureIsEmpty()
{
    return QImage(1, 1, QImage::Format_RGB32).isNull();
}
