/*
 * Routes every message box, file dialog and modal dialog through one replaceable seam. Msg's
 * static functions ask Current for the installed seam, or, when none is installed, for a
 * process-wide InteractiveMessageSeam that shows real Qt dialogs. RecordingMessageSeam can take
 * its place: it records what would have been shown and answers from queues filled beforehand.
 */
#include "MessageSeam.h"

#include <QDialog>
#include <QFileDialog>

namespace {

// A function-local static pointer that Install and Current share; it stays null until Install sets
// it.
IMessageSeam*& installedSeam()
{
    static IMessageSeam* seam = nullptr;
    return seam;
}

} // namespace

IMessageSeam::~IMessageSeam() = default;

void Msg::Install(IMessageSeam* seam)
{
    // Only the pointer is kept, so the seam must outlive its installation; Install(nullptr)
    // returns to interactive dialogs.
    installedSeam() = seam;
}

IMessageSeam& Msg::Current()
{
    static InteractiveMessageSeam interactive;
    return installedSeam() ? *installedSeam() : interactive;
}

void Msg::Info(const QString& text, const QString& caption, QWidget* parent)
{
    Current().Message(parent, QMessageBox::Information, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void Msg::Warn(const QString& text, const QString& caption, QWidget* parent)
{
    Current().Message(parent, QMessageBox::Warning, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void Msg::Error(const QString& text, const QString& caption, QWidget* parent)
{
    Current().Message(parent, QMessageBox::Critical, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton Msg::Ask(const QString& text, const QString& caption,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton, QWidget* parent)
{
    return Current().Message(parent, QMessageBox::Question, caption, text, buttons, defaultButton);
}

bool Msg::Confirm(const QString& text, const QString& caption, QWidget* parent)
{
    // Only Yes gives true. The default is No, so a recording seam with no queued answer declines.
    return Ask(text, caption, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, parent) ==
           QMessageBox::Yes;
}

QString Msg::OpenFileName(const QString& caption, const QString& dir, const QString& filter, QWidget* parent)
{
    return Current().OpenFileName(parent, caption, dir, filter);
}

QString Msg::SaveFileName(const QString& caption, const QString& dir, const QString& filter, QWidget* parent)
{
    return Current().SaveFileName(parent, caption, dir, filter);
}

QString Msg::ExistingDirectory(const QString& caption, const QString& dir, QWidget* parent)
{
    return Current().ExistingDirectory(parent, caption, dir);
}

int Msg::Exec(QDialog* dialog)
{
    return Current().ExecDialog(dialog);
}

QMessageBox::StandardButton InteractiveMessageSeam::Message(QWidget* parent, QMessageBox::Icon icon,
                                                            const QString& caption, const QString& text,
                                                            QMessageBox::StandardButtons buttons,
                                                            QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // For standard buttons, exec returns the clicked button's value, which is cast back to the
    // enum.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString InteractiveMessageSeam::OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                             const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString InteractiveMessageSeam::SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                             const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString InteractiveMessageSeam::ExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

int InteractiveMessageSeam::ExecDialog(QDialog* dialog)
{
    // dialog must not be null.
    return dialog->exec();
}

void RecordingMessageSeam::Clear()
{
    shown.clear();
    answers.clear();
    fileAnswers.clear();
    dialogsShown.clear();
    // The dialog handler is reset as well, so later dialogs are rejected until a new handler is
    // set.
    dialogHandler = nullptr;
}

QMessageBox::StandardButton RecordingMessageSeam::Message(QWidget*, QMessageBox::Icon icon,
                                                          const QString& caption, const QString& text,
                                                          QMessageBox::StandardButtons buttons,
                                                          QMessageBox::StandardButton defaultButton)
{
    // Each message is recorded before it is answered. Queued answers are used in order; with the
    // queue empty, the default button is returned, or Ok when no default was given.
    shown.append({icon, caption, text, buttons});
    if (!answers.isEmpty())
        return answers.takeFirst();
    return defaultButton != QMessageBox::NoButton ? defaultButton : QMessageBox::Ok;
}

QString RecordingMessageSeam::NextFileAnswer()
{
    // Open, save and directory requests share one queue and are answered in the order asked; an
    // empty queue gives an empty string, as a cancelled dialog would.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString RecordingMessageSeam::OpenFileName(QWidget*, const QString&, const QString&, const QString&)
{
    return NextFileAnswer();
}

QString RecordingMessageSeam::SaveFileName(QWidget*, const QString&, const QString&, const QString&)
{
    return NextFileAnswer();
}

QString RecordingMessageSeam::ExistingDirectory(QWidget*, const QString&, const QString&)
{
    return NextFileAnswer();
}

int RecordingMessageSeam::ExecDialog(QDialog* dialog)
{
    // The title is recorded even when no handler is set; without a handler, every dialog counts as
    // rejected.
    dialogsShown.append(dialog->windowTitle());
    return dialogHandler ? dialogHandler(dialog) : int(QDialog::Rejected);
}
