#pragma once

#include "TZqForm.h"
#include "datakit_export.h"

#include <QPointer>

#include <functional>

class TADOCachedControl;
class TSQLGenerator;

enum TCachedAction { caAdd, caEdit };

// The base of the detail-row dialogs: binds the controls named column + "W" to the cached
// row's columns and puts the row into the cache on submit. The row reaches the table only
// when the owner applies the cache.
class DATAKIT_EXPORT TADOCachedForm : public TZqForm
{
    Q_OBJECT
public:
    explicit TADOCachedForm(QWidget* parent = nullptr);
    ~TADOCachedForm() override;

    // Makes the dialog, prepares it (InitForm, then FormShow), runs it modally and frees it.
    static int ShowForm(const std::function<TADOCachedForm*()>& formClass, TADOCachedControl* cachedControl,
                        TCachedAction action);

    TADOCachedControl* CachedControl() const { return m_cachedControl; }
    TCachedAction FormAction() const { return m_formAction; }
    TSQLGenerator* SQLGenerator() const { return m_generator; }

    // Fills the option-list combo boxes, binds the columns and, when editing, shows the current
    // row; the caption gets "[添加]" or "[修改]". Runs once.
    void InitForm();
    // Checks the controls and puts the row into the cache (a new row with a new key and the
    // master key, or the current row); false when a check failed.
    bool SubmitForm();
    void CloseForm();

protected:
    // The dialog's own preparation after InitForm (defaults, hints); nothing by default.
    virtual void FormShow() {}

private:
    QPointer<TADOCachedControl> m_cachedControl;
    TCachedAction m_formAction = caAdd;
    TSQLGenerator* m_generator = nullptr;
    bool m_initialised = false;
};
