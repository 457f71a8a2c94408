#pragma once

#include "TZqForm.h"
#include "appkit_export.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class TZqDBGrid;

// The display-options dialog "显示选项" of a module list: shows or hides the grid's columns and
// moves them, then saves the layout for a role (Sys/<command><role>.fmt, with the main INI's
// "权限区分") or into the command's common layout file when it exists. Changes stay on the
// grid even when nothing is saved.
class APPKIT_EXPORT TfrmEgFmt : public TZqForm
{
    Q_OBJECT
public:
    TfrmEgFmt(const QString& item, TZqDBGrid* grid, QWidget* parent = nullptr);
    ~TfrmEgFmt() override;

    QListWidget* cbTCaption() const { return m_captions; }
    QCheckBox* Qx() const { return m_qx; }
    QComboBox* cbQx() const { return m_cbQx; }
    QPushButton* Button1() const { return m_saveByRole; }
    QPushButton* Button2() const { return m_saveCurrent; }

    // "∧" (-1) and "∨" (+1).
    void MoveSelected(int step);
    // "根据权限保存" and "保存到当前文件".
    void SaveByRole();
    void SaveToCurrentFile();

private:
    void Fill();
    void ItemChanged();

    QString m_item;
    QPointer<TZqDBGrid> m_grid;
    QListWidget* m_captions;
    QPushButton* m_up;
    QPushButton* m_down;
    QCheckBox* m_qx;
    QComboBox* m_cbQx;
    QPushButton* m_saveByRole;
    QPushButton* m_saveCurrent;
    bool m_filling = false;
};
