#pragma once

#include "uikit_export.h"

#include <QDialog>

#include <functional>
#include <memory>

class TFormResizer;

// What an entity dialog is opened for; plug-ins pass 0, 1 and 2.
enum TFormEntityAction { faAdd = 0, faEdit = 1, faDelete = 2, faSelect = 3 };

// Base of every form of the system: hand cursors on what can be clicked.
//
// Qt builds a base before its descendant, so a descendant builds its widgets first and then
// calls FinishSetup(); what it sets after that call stays. A form that never calls it is set up
// when first shown.
class UIKIT_EXPORT TZqAppFrom : public QDialog
{
    Q_OBJECT
public:
    explicit TZqAppFrom(QWidget* parent = nullptr);
    ~TZqAppFrom() override;

    // Runs the set-up of the base classes once; later calls do nothing.
    void FinishSetup();
    bool IsSetUp() const { return m_setUp; }

    // Tool bars, tab widgets, tool buttons and push buttons that exist now get the hand cursor.
    void InitCursor();

protected:
    // The base classes' part of FinishSetup(), each calling its base first.
    virtual void SetupForm();
    void showEvent(QShowEvent* event) override;

private:
    bool m_setUp = false;
};

// Adds proportional rescaling: controls placed without a layout keep their share of the form
// when it is resized, measured against the layout recorded at set-up (or at the first show
// when the form had not been given a size by then).
class UIKIT_EXPORT TZqEasysizeFrom : public TZqAppFrom
{
    Q_OBJECT
public:
    explicit TZqEasysizeFrom(QWidget* parent = nullptr);
    ~TZqEasysizeFrom() override;

    TFormResizer* Resizer() const { return m_resizer.get(); }

protected:
    void SetupForm() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<TFormResizer> m_resizer;
    bool m_recordAtShow = false;
};

// The base of the main window and of the business, account and entity dialogs: the common
// background colour and font, three form events and an empty transaction frame for
// descendants.
class UIKIT_EXPORT TZqForm : public TZqEasysizeFrom
{
    Q_OBJECT
public:
    using NotifyEvent = std::function<void(QObject* sender)>;

    // $00D1A3A3 in BGR order: red A3, green A3, blue D1.
    static QColor FormColor();
    static QString FormFontName();
    // The background the forms show: the skin's window colour while a skin engine sets one,
    // else FormColor(). Setting it recolours the forms already open; an invalid colour goes
    // back to FormColor().
    static QColor WindowColor();
    static void SetSkinColor(const QColor& color);

    explicit TZqForm(QWidget* parent = nullptr);
    ~TZqForm() override;

    const NotifyEvent& OnInitForm() const { return m_onInitForm; }
    const NotifyEvent& OnSubmitForm() const { return m_onSubmitForm; }
    const NotifyEvent& OnCancelForm() const { return m_onCancelForm; }

    virtual void SetOnInitForm(NotifyEvent value);
    virtual void SetOnSubmitForm(NotifyEvent value);
    virtual void SetOnCancelForm(NotifyEvent value);
    virtual void DoBeforeTransaction(QObject* sender);
    virtual void DoTransaction(QObject* sender);
    virtual void DoAfterTransaction(QObject* sender);

protected:
    void SetupForm() override;

private:
    NotifyEvent m_onInitForm;
    NotifyEvent m_onSubmitForm;
    NotifyEvent m_onCancelForm;
};
