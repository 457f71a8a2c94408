#pragma once

#include <QDialog>

class QListWidget;
class TSkinData;

// The skin choice: clicking a skin previews it over the whole program; "确定[&M]" keeps it
// for this machine's login dialog and for the operator; "取消[&C]" brings back the
// operator's own skin.
class Tfrm_SkinSelect : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_SkinSelect(TSkinData* skins, QWidget* parent = nullptr);
    ~Tfrm_SkinSelect() override;

    QListWidget* SkinList() const { return m_list; }

public slots:
    void OnSkinClicked(int number);
    void OnOk();
    void OnCancel();
    void reject() override;

private:
    TSkinData* m_skins;
    QListWidget* m_list;
};
