#pragma once

#include "uikit_export.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

// Every message box, question, file dialog and modal dialog of the system passes through
// this seam, so that a headless test can answer in advance and read what was shown.
class UIKIT_EXPORT IMessageSeam
{
public:
    virtual ~IMessageSeam();

    virtual QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& caption, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) = 0;
    virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString ExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) = 0;
    // Runs a modal dialog and returns its result code.
    virtual int ExecDialog(QDialog* dialog) = 0;
};

// The message functions every window calls.
class UIKIT_EXPORT Msg
{
public:
    Msg() = delete;

    static void Info(const QString& text, const QString& caption = QStringLiteral("提示"),
                     QWidget* parent = nullptr);
    static void Warn(const QString& text, const QString& caption = QStringLiteral("警告"),
                     QWidget* parent = nullptr);
    static void Error(const QString& text, const QString& caption = QStringLiteral("错误"),
                      QWidget* parent = nullptr);
    static QMessageBox::StandardButton
    Ask(const QString& text, const QString& caption = QStringLiteral("询问"),
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
        QMessageBox::StandardButton defaultButton = QMessageBox::No, QWidget* parent = nullptr);
    // True when the answer to a Yes/No question is Yes.
    static bool Confirm(const QString& text, const QString& caption = QStringLiteral("询问"),
                        QWidget* parent = nullptr);

    static QString OpenFileName(const QString& caption, const QString& dir = QString(),
                                const QString& filter = QString(), QWidget* parent = nullptr);
    static QString SaveFileName(const QString& caption, const QString& dir = QString(),
                                const QString& filter = QString(), QWidget* parent = nullptr);
    static QString ExistingDirectory(const QString& caption, const QString& dir = QString(),
                                     QWidget* parent = nullptr);
    static int Exec(QDialog* dialog);

    // Replaces the seam (tests); nullptr restores the interactive one.
    static void Install(IMessageSeam* seam);
    static IMessageSeam& Current();
};

// Shows real Qt dialogs.
class UIKIT_EXPORT InteractiveMessageSeam : public IMessageSeam
{
public:
    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString ExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) override;
    int ExecDialog(QDialog* dialog) override;
};

// For tests: answers from queues filled in advance and keeps everything shown.
// Without a queued answer a message gets its default button (or Ok), a file dialog an
// empty name (cancelled) and a modal dialog is rejected.
class UIKIT_EXPORT RecordingMessageSeam : public IMessageSeam
{
public:
    struct Shown
    {
        QMessageBox::Icon icon;
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    QList<Shown> shown;
    QList<QMessageBox::StandardButton> answers;
    QStringList fileAnswers;
    QStringList dialogsShown; // window titles of the modal dialogs run
    // Drives a modal dialog (fill its widgets, accept or reject) and returns its result.
    std::function<int(QDialog*)> dialogHandler;

    QString LastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void Clear();

    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString ExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) override;
    int ExecDialog(QDialog* dialog) override;

private:
    QString NextFileAnswer();
};
