#pragma once

#include "TZqForm.h"
#include "appsoftware_export.h"

#include <functional>

struct TNavFlags;

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;

// The navigation-item editor "参数设置": groups and items of Zq_Sys_Parameter for the
// navigation bar and the statistics tree, their use and membership flags, icons and order.
// It opens its work area once the installation's access code is typed.
class APPSOFTWARE_EXPORT TfrmSysCz : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmSysCz(QWidget* parent = nullptr);

    void GetXmList(const QString& itemType);
    void InitclbXm();

protected:
    // A double click on the icon opens the icon page.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Flags
    {
        QCheckBox* use;
        QCheckBox* hhb;
        QCheckBox* bzb;
        QCheckBox* jbb;
    };

    void OnAccess();
    void OnGroupChosen();
    void OnItemChosen();
    void OnGroupButton(QPushButton* button, bool add);
    void OnItemButton(QPushButton* button, bool add);
    void OnGroupDelete();
    void OnItemDelete();
    void Move(QListWidget* list, int by);
    void SaveOrder(QListWidget* list, bool groups);
    // Runs a write and shows its refusal or failure; true when it went through.
    bool Write(const std::function<void()>& write);
    static void ReadFlags(const Flags& flags, const QVariantMap& row);
    static TNavFlags FlagsOf(const Flags& flags);
    QString Type() const;
    QString Group() const;

    QLineEdit* m_mm;
    QTabWidget* m_main;
    QComboBox* m_type;
    QListWidget* m_groups;
    QListWidget* m_items;
    QLineEdit* m_lm;
    QLineEdit* m_xm;
    QComboBox* m_cbLm;
    QSpinBox* m_pic;
    QLabel* m_image;
    QStackedWidget* m_notebook;
    QListWidget* m_icons;
    QWidget* m_pnPic;
    // The kind of items shown: 0 navigation, 1 statistics.
    int m_itemType = 0;
    Flags m_lmFlags;
    Flags m_xmFlags;
};

APPSOFTWARE_EXPORT void RunSysParameter();
