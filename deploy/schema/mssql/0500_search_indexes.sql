-- Indexes for the search-bar fields of the large lists that had none. A text search is a
-- prefix match (LIKE 'x%') sorted by its column, so an index on it gives the first screen
-- and the count without reading the table: measured on 200,000 subscribers and 3.2 million
-- fee records (bench/, `make bench`).

-- Subscriber list: telephone and identity-card number.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_YW_YHGL_LXDH' AND object_id = OBJECT_ID(N'DEZU_YW_YHGL'))
CREATE INDEX IX_DEZU_YW_YHGL_LXDH ON DEZU_YW_YHGL (LXDH);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_YW_YHGL_SFZHM' AND object_id = OBJECT_ID(N'DEZU_YW_YHGL'))
CREATE INDEX IX_DEZU_YW_YHGL_SFZHM ON DEZU_YW_YHGL (SFZHM);
GO

-- Fee records: the clerk who took the fee.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_YW_SFRECORD_SF_JBR' AND object_id = OBJECT_ID(N'DEZU_YW_SFRECORD'))
CREATE INDEX IX_DEZU_YW_SFRECORD_SF_JBR ON DEZU_YW_SFRECORD (SF_JBR);
GO

-- Invoices: the payer on the invoice.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_YW_FPGL_CPR' AND object_id = OBJECT_ID(N'DEZU_YW_FPGL'))
CREATE INDEX IX_DEZU_YW_FPGL_CPR ON DEZU_YW_FPGL (CPR);
GO

-- Construction orders: dispatch date.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_YW_SGGL_PG_DATE' AND object_id = OBJECT_ID(N'DEZU_YW_SGGL'))
CREATE INDEX IX_DEZU_YW_SGGL_PG_DATE ON DEZU_YW_SGGL (PG_DATE);
GO
