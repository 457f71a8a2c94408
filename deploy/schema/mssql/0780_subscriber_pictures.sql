-- A subscriber's picture (JPEG bytes), one per subscriber. Kept apart from the subscriber row so
-- that the lists and views over subscribers never read the pictures.
IF OBJECT_ID(N'DEZU_YW_YHZP', N'U') IS NULL
CREATE TABLE DEZU_YW_YHZP (
    YHGL_ID INT NOT NULL PRIMARY KEY,
    YHZP VARBINARY(MAX)
);
GO
