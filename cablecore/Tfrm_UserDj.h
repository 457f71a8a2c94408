#pragma once

#include "TRegistration.h"
#include "TZqForm_Jb.h"
#include "cablecore_export.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class TCommonWordMemo;
class TFrameSf;
class TSQLGenerator;
class TTvDbgCombobox;
class TZqDateEdit;
class TZqTvTree;

// The subscriber fields of the registration and legacy-registration dialogs, with the area
// drop-down filled from the area tree: choosing an area stores its node and, when the
// address is still empty, writes the area's full path into it.
class CABLECORE_EXPORT TUserDjFields : public QObject
{
    Q_OBJECT
public:
    // Builds the fields into `page` (which gets a layout). `dateEditable`: the date may change.
    TUserDjFields(QWidget* page, bool dateEditable);

    // The area tree, key, number edit, category list and, on add, clerk and date.
    void Show(TZqForm_Jb* form);
    // The registration as the fields stand.
    TRegistrationInput Input() const;
    // The required fields (name, area, address); false after the message, with the focus in
    // the field missing.
    bool CheckRequired() const;
    // Saves the registration through its operation, with the fee page's save when there is one,
    // and closes the form; false after the message.
    bool Register(TZqForm_Jb* form, TRegistrationInput input, TFrameSf* frame);
    // The dialog's check of name, address and category.
    bool CheckValue();

    QLineEdit* YH_NO;
    QLineEdit* YH_NAME;
    TZqDateEdit* BZ_DATE;
    TTvDbgCombobox* Area;
    QTreeWidget* AreaTree;
    QLineEdit* SFZHM;
    QComboBox* YHLB;
    QLineEdit* LXDH;
    QLineEdit* BZDZ;
    QSpinBox* BZCS;
    TCommonWordMemo* REMARK;
    QLineEdit* JBR;
    TZqTvTree* Tree;
    qint64 userId = 0; // the subscriber's key: drawn when the dialog opened, the stored one after
    qint64 areaId = 0; // the area node chosen; 0 none

private:
    void AreaChosen();

    TSQLGenerator* m_check;
};

// The registration of a new subscriber: page 1 the subscriber, page 2 the installation fees;
// subscriber, number, fee items, fee record and invoice are saved in one transaction.
class CABLECORE_EXPORT Tfrm_UserDj : public TZqForm_Jb
{
    Q_OBJECT
public:
    explicit Tfrm_UserDj(QWidget* parent = nullptr);
    ~Tfrm_UserDj() override;

    TUserDjFields* Fields() const { return m_fields; }
    TFrameSf* FeeFrame() const { return m_frame; }
    QStackedWidget* Pages() const { return m_pages; }
    QPushButton* PriorButton() const { return m_prior; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* ExitButton() const { return m_exit; }
    QPushButton* DiscountButton() const { return m_discount; }

    void Prior();
    // "下一步[&N]" on page 1, "保存[&S]" on page 2.
    void Next();
    void PickDiscount();

protected:
    void FormShow() override;

private:
    void Save();

    TUserDjFields* m_fields;
    QStackedWidget* m_pages;
    QWidget* m_feePage;
    TFrameSf* m_frame = nullptr;
    qint64 m_discountId = 0; // the discount application picked; 0 none
    QPushButton* m_prior;
    QPushButton* m_next;
    QPushButton* m_exit;
    QPushButton* m_discount;
};

// The registration of a subscriber connected before the system: active at once, no fees.
class CABLECORE_EXPORT Tfrm_UserOld : public TZqForm_Jb
{
    Q_OBJECT
public:
    explicit Tfrm_UserOld(QWidget* parent = nullptr);
    ~Tfrm_UserOld() override;

    TUserDjFields* Fields() const { return m_fields; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* ExitButton() const { return m_exit; }

    void Save();

protected:
    void FormShow() override;

private:
    TUserDjFields* m_fields;
    QPushButton* m_save;
    QPushButton* m_exit;
};
