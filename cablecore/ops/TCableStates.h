#pragma once

// The stored states of the cable business, one enum per state column family. Each value is the
// number the column holds (stored data keep their numbers): bind `int(state)` as a parameter.

// A subscriber's life (DEZU_YW_YHGL.STATE). Only YX counts as an active subscriber.
enum class TYwActionType_User : int {
    DPG = -3, // registered, installation construction not applied for
    DSG = -2, // installation construction applied
    SGZ = -1, // construction dispatched; new subscriber of a move or transfer
    DYS = 0,  // construction returned, awaiting acceptance
    YX = 1,   // active
    BT = 2,   // suspended
    QHZX = 3, // moved away
    GHZX = 4, // transferred away
    QZZX = 6, // cancellation construction completed
    DXZX = 5, // disconnected
    XHZX = 7, // cancellation applied
};

// A construction order's progress (DEZU_YW_SGGL.STATE).
enum class TYwActionType_Sggl : int {
    SGCB = -1,  // urged: no further step
    DPG_SG = 0, // applied, awaiting dispatch
    DSG_SG = 1, // dispatched, awaiting construction
    DYS_SG = 2, // returned, awaiting acceptance
    WC = 3,     // completed
};

// A service change record (STATE of DEZU_YW_BTKTGL, _YHBGGL, _ZJZDGL, _DXGL, _XHGL).
enum class TChangeState : int {
    SuspensionApplied = -3,  // suspension applied (suspension records only)
    Applied = -1,            // applied; for a suspension record: reopening applied
    ConstructionApplied = 0, // construction order raised on it
    Done = 1,                // construction completed
};

// Other business records (STATE of DEZU_YW_YHUIGL, _YSKGL, _TZFGL, _WLXCGL, _TKGL).
enum class TRecordState : int {
    Recorded = 0, // recorded, not approved
    Approved = 1, // approved
    Used = 2,     // a discount used by a registration (discounts only)
};

// A basic-data row offered for new work: business types and fee items (USE_FLAG), subscriber
// categories (IS_USE).
enum class TInUseFlag : int {
    Unused = 0,
    InUse = 1,
};

// Materials stock documents and purchase applications (STATE of their head rows).
enum class TQcState : int {
    Open = 0,    // recorded, may be edited
    Audited = 1, // audited or approved: no more changes
};

// A network-line job (DEZU_YW_WLXLGL.STATE).
enum class TLineJobState : int {
    Dispatched = 0,
    Returned = 1,
};

// The maintenance fee of this year (SF_State of V_DEZU_YW_YHGL).
enum class TMaintenanceFee : int {
    Due = 0,
    Paid = 1,
};

// A fee item (DEZU_YW_SFJJ.SF_FLAG): the fee frame lists open items only.
enum class TFeeItemFlag : int {
    Open = 0,
};

// A fee record's invoice (DEZU_YW_SFRECORD.KP_FLAG).
enum class TInvoicedFlag : int {
    None = 0,
    Issued = 1, // invoice issued
};

// An invoice row (DEZU_YW_FPGL.YX_FLAG).
enum class TInvoiceValidFlag : int {
    Void = 0, // voided: kept with its number, which is never issued again
    Valid = 1,
};
