#pragma once

#include "accounts_export.h"

#include <QWidget>

class QLabel;

// The splash window shown after the start-up login until the main window is ready: a
// borderless white window on top of the others, centred, showing Sys/ZqLogin.gif stretched
// when the file exists. Closing it frees it.
class ACCOUNTS_EXPORT TfrmFlash : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmFlash(QWidget* parent = nullptr);

    // True when the picture was found and shown.
    bool HasPicture() const { return m_hasPicture; }

private:
    QLabel* m_picture;
    bool m_hasPicture = false;
};
