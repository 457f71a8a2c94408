-- Indexes for the search-bar fields of the large lists that had none. A text search is a
-- prefix match (LIKE 'x%') on a NOCASE column, sorted by that column, so an index on it
-- gives the first screen and the count without reading the table: measured on 200,000
-- subscribers and 3.2 million fee records (bench/, `make bench`).

-- Subscriber list: telephone and identity-card number.
CREATE INDEX IF NOT EXISTS IX_DEZU_YW_YHGL_LXDH ON DEZU_YW_YHGL (LXDH);
CREATE INDEX IF NOT EXISTS IX_DEZU_YW_YHGL_SFZHM ON DEZU_YW_YHGL (SFZHM);

-- Fee records: the clerk who took the fee.
CREATE INDEX IF NOT EXISTS IX_DEZU_YW_SFRECORD_SF_JBR ON DEZU_YW_SFRECORD (SF_JBR);

-- Invoices: the payer on the invoice.
CREATE INDEX IF NOT EXISTS IX_DEZU_YW_FPGL_CPR ON DEZU_YW_FPGL (CPR);

-- Construction orders: dispatch date.
CREATE INDEX IF NOT EXISTS IX_DEZU_YW_SGGL_PG_DATE ON DEZU_YW_SGGL (PG_DATE);
